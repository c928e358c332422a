/*
 * Builds the help contents tree from an index reader and finds its entries by id or URL. Each
 * entry keeps its title, URL and text in columns 0 to 2 and tells the view when it is added, gets
 * an id or goes. The view answers itemForId and itemForUrl from tables of raw entry pointers,
 * built on first use and dropped on those notices. URLs are compared in normalised form, which
 * each entry caches. The context menu and dragging both work on selectedEntry.
 */
#include "help/help/contentslistview.h"

#include "help/help/helpindexreader.h"
#include "icons/iconregistry.h"
#include "framework/documents/bookmarkdragobject.h"
#include "framework/documents/filetypes.h"
#include "support/gui/guihost.h"
#include "support/installation.h"
#include "support/path.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QUrl>

#include <algorithm>

QString installedHelpPath(const QString &relative)
{
    return QDir(installDirectory().toString()).absolutePath() + QStringLiteral("/html/") + relative;
}

QString normaliseHelpUrl(const QString &url)
{
    const QUrl parsed(url);
    if (!parsed.isLocalFile())
        return url;
    QString path = parsed.toLocalFile();
    if (path.isEmpty())
        path = parsed.path();
    if (!path.isEmpty() && QDir::isRelativePath(path))
        path = installedHelpPath(path);
    return QStringLiteral("file://") + QDir::cleanPath(path);
}

namespace {

bool externalByName(const QString &url)
{
    return url.startsWith(QLatin1String("external-file:")) || url.endsWith(QLatin1String(".pdf"));
}

// Serves as the sibling after which a new row is inserted, which keeps rows in the order they are
// made. Null for a parent without children.
QTreeWidgetItem *lastChildOf(QTreeWidgetItem *parent)
{
    return parent->childCount() ? parent->child(parent->childCount() - 1) : nullptr;
}

QTreeWidgetItem *lastTopLevel(QTreeWidget *view)
{
    return view->topLevelItemCount() ? view->topLevelItem(view->topLevelItemCount() - 1) : nullptr;
}

// The next entry of a display-order walk: the children first, then the
// next sibling, then the next sibling of the nearest ancestor that has one.
QTreeWidgetItem *nextInWalk(QTreeWidgetItem *item, bool intoChildren)
{
    if (intoChildren && item->childCount())
        return item->child(0);
    // The climb starts at the item itself. In a tree A(B, C), D the walk goes from C up to A and
    // on to D; after D no ancestor has a next sibling and the result is null.
    for (QTreeWidgetItem *at = item; at; at = at->parent()) {
        QTreeWidgetItem *parent = at->parent();
        QTreeWidget *view = at->treeWidget();
        const int index = parent ? parent->indexOfChild(at) : view->indexOfTopLevelItem(at);
        const int count = parent ? parent->childCount() : view->topLevelItemCount();
        if (index + 1 < count)
            return parent ? parent->child(index + 1) : view->topLevelItem(index + 1);
    }
    return nullptr;
}

} // namespace

// ---- ContentsListViewItem

ContentsListViewItem::ContentsListViewItem(ContentsListView *view, const Bookmark &bookmark, const QString &text)
    : StudioListViewItem(view, lastTopLevel(view)), m_bookmark(bookmark)
{
    initialise(bookmark.title(), bookmark.url(), text, TitleStyle, false);
}

ContentsListViewItem::ContentsListViewItem(ContentsListViewItem *parent, const Bookmark &bookmark,
                                           const QString &text)
    : StudioListViewItem(parent, lastChildOf(parent)), m_bookmark(bookmark)
{
    initialise(bookmark.title(), bookmark.url(), text, LinkStyle, false);
}

ContentsListViewItem::ContentsListViewItem(ContentsListView *view, const QString &title, const QString &url,
                                           const QString &text)
    : StudioListViewItem(view, lastTopLevel(view))
{
    // Unlike the bookmark constructors, this one leaves m_bookmark as default-constructed and
    // opens the entry at once.
    initialise(title, url, text, TitleStyle, true);
}

ContentsListViewItem::ContentsListViewItem(ContentsListViewItem *parent, QTreeWidgetItem *after,
                                           const QString &title, const QString &url, const QString &text)
    : StudioListViewItem(parent, after)
{
    initialise(title, url, text, TitleStyle, true);
}

ContentsListViewItem::ContentsListViewItem(ContentsListViewItem *parent, const QString &title, const QString &url,
                                           const QString &text)
    : StudioListViewItem(parent, lastChildOf(parent))
{
    initialise(title, url, text, LinkStyle, false);
}

ContentsListViewItem::~ContentsListViewItem()
{
    // Children go first, each telling the view itself.
    qDeleteAll(takeChildren());
    // The view has to be looked up here, while the entry is still in the tree, since the base
    // destructor takes it out. Its tables may point to this entry or to the children just deleted.
    if (ContentsListView *view = contentsView())
        view->entryRemoved();
}

// Shared by all constructors. The external flag set here is judged by the name alone; read()
// replaces it by a test of the scheme.
void ContentsListViewItem::initialise(const QString &title, const QString &url, const QString &text, int style,
                                      bool open)
{
    setText(0, title);
    setText(1, QString());
    setText(2, text);
    setText(1, url);
    m_packageGroup = false;
    m_external = externalByName(url);
    setStyle(style);
    if (open)
        setExpanded(true);
    if (ContentsListView *view = contentsView())
        view->entryAdded();
}

// Fills this entry and, recursively, everything below it from the reader. The fields must be taken
// in the order they are stored: child count, title, URL, id, then the children. False means that
// this node could not be entered or was cut inside its own fields, and the caller decides whether
// to keep it.
bool ContentsListViewItem::read(HelpIndexReader &reader, const QString &directory)
{
    if (!reader.enterNode())
        return false;
    qint32 children = reader.int32();
    setTitle(reader.string());
    QString url = reader.string();
    m_external = QUrl(url).scheme() == QLatin1String("http");
    // "intro.htm" read with the directory "/help" becomes "/help/intro.htm". An empty URL stays
    // empty, so that a plain heading does not point to the directory.
    if (!url.isEmpty() && !m_external)
        url = directory + QLatin1Char('/') + url;
    setUrl(url);
    m_normalisedUrl.clear();
    m_id = reader.int32();
    // Taken before the children are read: if the data ends within a child, this entry is still
    // whole and stays.
    const bool complete = !reader.stopped();
    // Each child takes at least a node's fixed bytes.
    children = reader.fitting(children, HelpIndexReader::nodeBytes, "contents entries");
    // The id was assigned directly rather than through setId, so the view's id table must be
    // dropped here.
    if (ContentsListView *view = contentsView())
        view->entryAdded();
    // The count comes from the data, so the loop also ends when the reader stops or refuses
    // another entry.
    for (qint32 i = 0; i < children && !reader.stopped(); ++i) {
        if (!reader.takeEntry())
            break;
        auto *child = new ContentsListViewItem(this, QString(), QString(), QString());
        // A child cut inside its own fields is no entry.
        if (!child->read(reader, directory))
            delete child;
    }
    // Pairs with enterNode above; the early return does not need it because no node was entered.
    reader.leaveNode();
    return complete;
}

void ContentsListViewItem::setId(qint32 id)
{
    m_id = id;
    if (ContentsListView *view = contentsView())
        view->entryAdded();
}

QString ContentsListViewItem::url(bool normalised) const
{
    if (!normalised)
        return text(1);
    // Worked out on first use, then kept; whoever changes the URL must clear the cache, as read()
    // does. An empty URL normalises to an empty text and is simply computed again.
    if (m_normalisedUrl.isEmpty())
        m_normalisedUrl = normaliseHelpUrl(text(1));
    return m_normalisedUrl;
}

// Climbs to the nearest entry whose URL has no anchor, the page that holds this one. If the chain
// ends first, the topmost entry reached is returned, so the result is never null.
ContentsListViewItem *ContentsListViewItem::topicItem()
{
    if (!hasAnchor())
        return this;
    auto *parentEntry = dynamic_cast<ContentsListViewItem *>(parent());
    return parentEntry ? parentEntry->topicItem() : this;
}

ContentsListViewItem *ContentsListViewItem::createChild(const QString &title, const QString &url,
                                                        const QString &text)
{
    return new ContentsListViewItem(this, title, url, text);
}

// The tests run from strong to weak: top-level rows have no icon, a row with children is a book
// whatever its URL, and then scheme and file name decide. The path excludes the anchor, so
// "guide.html#a" still counts as a page. "(file type)" is no icon name but a marker that pixmap()
// resolves.
QString ContentsListViewItem::iconName() const
{
    if (!parent())
        return QString();
    if (childCount())
        return QStringLiteral("Book");
    const QUrl parsed(text(1));
    const QString scheme = parsed.scheme();
    if (scheme == QLatin1String("dynamic"))
        return QStringLiteral("Dashboard");
    const QString path = parsed.path();
    if (path.endsWith(QLatin1String(".htm")) || path.endsWith(QLatin1String(".html")))
        return m_external ? QStringLiteral("Browser") : QStringLiteral("Page");
    if (path.endsWith(QLatin1String(".pdf")))
        return QStringLiteral("FilePrint");
    if (scheme.isEmpty() || scheme == QLatin1String("file")) {
        const FileTypes *types = FileTypes::instance();
        if (types && types->fileType(Path(parsed.isLocalFile() ? parsed.toLocalFile() : path), false))
            return QStringLiteral("(file type)");
    }
    return QStringLiteral("Note");
}

QPixmap ContentsListViewItem::pixmap(int column) const
{
    if (column != 0)
        return QPixmap();
    const QString name = iconName();
    if (name.isEmpty())
        return QPixmap();
    if (name == QLatin1String("(file type)")) {
        const QUrl parsed(text(1));
        // The instance needs no null test, because iconName() gives the marker only when there is
        // one. The path is derived just as it is there, so both ask about the same file.
        QPixmap *image = FileTypes::instance()->pixmapForFile(
            Path(parsed.isLocalFile() ? parsed.toLocalFile() : parsed.path()));
        return image ? *image : QPixmap();
    }
    QIcon *icon = iconForName(name);
    return icon ? icon->pixmap(16, 16) : QPixmap();
}

QString ContentsListViewItem::annotation(int column, int line) const
{
    if (column == 0 && line == 0 && m_packageGroup)
        return QStringLiteral("%1 installed").arg(childCount());
    return QString();
}

ContentsListView *ContentsListViewItem::contentsView() const
{
    return qobject_cast<ContentsListView *>(treeWidget());
}

// ---- ContentsListView

ContentsListView::ContentsListView(QWidget *parent, const char *name) : StudioListView(parent, name)
{
    addColumn(QStringLiteral("Title"));
    setSorting(-1);
    header()->hide();
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        // Over the empty area there is no item; the column is then -1.
        QTreeWidgetItem *item = itemAt(point);
        showContextMenu(item, viewport()->mapToGlobal(point), item ? columnAt(point.x()) : -1);
    });
}

ContentsListView::~ContentsListView()
{
    // The entries tell this view when they go: before it is gone.
    clear();
}

void ContentsListView::clear()
{
    clearSelection();
    StudioListView::clear();
    // The rows are gone by now, so both tables would hold dangling pointers.
    m_urlTable.clear();
    m_idTable.clear();
    ++m_generation;
}

// Drops both tables whole instead of searching them for the lost entry; the next lookup builds
// them again. The generation number changes whenever entries go, here and in clear().
void ContentsListView::entryRemoved()
{
    m_urlTable.clear();
    m_idTable.clear();
    ++m_generation;
}

void ContentsListView::entryAdded()
{
    // The URL table keeps to its entries until it is dropped; the id table
    // stands for a walk, which would see the new entry.
    m_idTable.clear();
}

// Reads one tree as a new entry under `parent`, or at the top level when that is null. Null comes
// back only when the reader grants no entry. The result of read() is ignored, so a root that was
// cut short stays in the view with what was read, whereas a child cut that way is deleted.
ContentsListViewItem *ContentsListView::readContents(HelpIndexReader &reader, ContentsListViewItem *parent,
                                                     const QString &directory)
{
    if (!reader.takeEntry())
        return nullptr;
    ContentsListViewItem *root = parent ? new ContentsListViewItem(parent, QString(), QString(), QString())
                                        : new ContentsListViewItem(this, QString(), QString(), QString());
    root->read(reader, directory);
    root->setExpanded(true);
    return root;
}

ContentsListViewItem *ContentsListView::itemForId(qint32 id) const
{
    // The first entry of the walk with each id, in one walk for all pages.
    if (m_idTable.isEmpty()) {
        QList<ContentsListViewItem *> entries;
        // Starting at the first top-level row is enough, since the walk goes on to the following
        // ones.
        collectItems(topLevelItemCount() ? topLevelItem(0) : nullptr, entries);
        for (ContentsListViewItem *entry : entries)
            if (entry->id() && !m_idTable.contains(*entry->id()))
                m_idTable.insert(*entry->id(), entry);
    }
    return m_idTable.value(id);
}

// Walks the live tree from `start` to the end of the view, not just the rows below `start`. An
// entry without an id matches nothing.
ContentsListViewItem *ContentsListView::findItemById(QTreeWidgetItem *start, qint32 id) const
{
    for (QTreeWidgetItem *at = start; at; at = nextInWalk(at, true)) {
        auto *entry = dynamic_cast<ContentsListViewItem *>(at);
        if (entry && entry->id() == id)
            return entry;
    }
    return nullptr;
}

// Slower than itemForUrl but without its table, so it also sees entries added since that was
// built. `url` must already be normalised, or a file URL may not match.
ContentsListViewItem *ContentsListView::findItemByUrl(QTreeWidgetItem *start, const QString &url) const
{
    for (QTreeWidgetItem *at = start; at; at = nextInWalk(at, true)) {
        auto *entry = dynamic_cast<ContentsListViewItem *>(at);
        if (entry && entry->url(true) == url)
            return entry;
    }
    return nullptr;
}

void ContentsListView::collectItems(QTreeWidgetItem *start, QList<ContentsListViewItem *> &list) const
{
    // The step is taken in the body because it depends on the kind of row just seen.
    for (QTreeWidgetItem *at = start; at;) {
        auto *entry = dynamic_cast<ContentsListViewItem *>(at);
        if (entry)
            list.append(entry);
        // Rows of other kinds are skipped with what is below them.
        at = nextInWalk(at, entry != nullptr);
    }
}

ContentsListViewItem *ContentsListView::itemForUrl(const QString &url) const
{
    if (m_urlTable.isEmpty()) {
        collectItems(topLevelItemCount() ? topLevelItem(0) : nullptr, m_urlTable);
        // The binary search below relies on this order, so no URL in the table may change while
        // the table stands. Entries with equal URLs have no fixed order among themselves, so any
        // of them may be the one found.
        std::sort(m_urlTable.begin(), m_urlTable.end(), [](const ContentsListViewItem *a, const ContentsListViewItem *b) {
            return a->url(true) < b->url(true);
        });
    }
    const auto found = std::lower_bound(m_urlTable.cbegin(), m_urlTable.cend(), url,
                                        [](const ContentsListViewItem *entry, const QString &text) {
                                            return entry->url(true) < text;
                                        });
    // lower_bound gives the first entry not below `url`: with "a" and "c" in the table, asking for
    // "b" lands on "c". Hence the test for equality.
    return found != m_urlTable.cend() && (*found)->url(true) == url ? *found : nullptr;
}

ContentsListViewItem *ContentsListView::selectedEntry() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    // Falls back to the current row when nothing is selected. The cast gives null for no row and
    // for rows of another kind.
    return selected.isEmpty() ? dynamic_cast<ContentsListViewItem *>(currentItem())
                              : dynamic_cast<ContentsListViewItem *>(selected.first());
}

QMimeData *ContentsListView::dragObject()
{
    ContentsListViewItem *entry = selectedEntry();
    // Headings without a URL and rows not enabled for dragging give no drag object, and startDrag
    // then does nothing.
    if (!entry || entry->url(true).isEmpty() || !(entry->flags() & Qt::ItemIsDragEnabled))
        return nullptr;
    return new BookmarkDragObject(this, "contents-drag", entry->bookmark());
}

void ContentsListView::startDrag(Qt::DropActions)
{
    if (auto *drag = qobject_cast<BookmarkDragObject *>(dragObject()))
        drag->dragCopy();
}

void ContentsListView::showContextMenu(QTreeWidgetItem *item, const QPoint &position, int)
{
    // The menu's action gets no item of its own but asks selectedEntry, so the clicked row has to
    // become the current one first.
    if (item)
        setCurrentItem(item);
    StudioPopupMenu menu(this);
    auto *entry = dynamic_cast<ContentsListViewItem *>(item);
    if (entry && !entry->url(true).isEmpty()) {
        const QString scheme = QUrl(entry->url(true)).scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("file"))
            menu.addAction(tr("&Open With External Browser"), this, &ContentsListView::openWithExternalBrowser);
    }
    // Rows with other schemes, such as "dynamic", add no action, and an empty menu is not shown.
    if (!menu.actions().isEmpty())
        menu.exec(position);
}

void ContentsListView::openWithExternalBrowser()
{
    if (ContentsListViewItem *entry = selectedEntry())
        if (GuiHost *host = guiHost())
            host->externalBrowserShowURL(entry->url(true));
}
