/*
 * Browses a repository through a provider, with the tree rows themselves acting as the cache.
 * Opening a row goes through setOpen() to populateDirectory(), and selecting one goes to
 * directorySelected(); both end in listNames(), which differs only in the kind it asks for.
 * Subdirectories are kept as child rows and file names as a list on the row, so the file view can
 * be cleared and rebuilt at will. Menu choices reach the provider through runMenuChoice(). Each
 * provider call is made under the source-control mutex, and failures are reported before it is
 * released.
 */
#include "projectexplorer/sourcecontrol/sourcecodecontrolexplorer.h"

#include "icons/images.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolinterface.h"
#include "projectexplorer/tree/projectexplorerimages.h"
#include "projectexplorer/window/projectwindow.h"
#include "widgets/controls/studioframe.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMutexLocker>

namespace {

constexpr int explorerMargin = 20;
constexpr int explorerStretch = 100;

// A null pointer becomes a null QString. Latin-1 is used in this direction because paths are also
// sent to the provider with toLatin1(), so a listed name goes back as the same bytes.
QString explorerText(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

// Copies the shared picture, or gives an empty one, so a picture that is not there leaves a row
// without an icon instead of dereferencing null.
QPixmap explorerPicture(const QPixmap *pixmap)
{
    return pixmap ? *pixmap : QPixmap();
}

// Both lists start from the same settings. Sorting stays off because rows are inserted one after
// another in the provider's order, which sorting would undo.
StudioListView *makeExplorerView(QWidget *parent, const char *name, const QString &column)
{
    auto *view = new StudioListView(parent, name);
    view->addColumn(column);
    view->header()->hide();
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(true);
    view->setMinimumSize(200, 400);
    view->setSortingEnabled(false);
    view->setRootIsDecorated(true);
    return view;
}

// The last child of a row, after which the next one is appended.
QTreeWidgetItem *lastExplorerChild(QTreeWidgetItem *item)
{
    return item->childCount() > 0 ? item->child(item->childCount() - 1) : nullptr;
}

// Turns any tree item into a directory row or null. Null input is allowed, since dynamic_cast
// passes it through, so callers can hand over currentItem() or itemAt() unchecked. The static_cast
// relies on the rtti() test before it, so RTTI must stay distinct from the value of other row
// classes used in this tree.
SourceCodeControlExplorerDirectoryItem *explorerDirectoryRow(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<QTx::ListViewItem *>(item);
    return row && row->rtti() == SourceCodeControlExplorerDirectoryItem::RTTI
               ? static_cast<SourceCodeControlExplorerDirectoryItem *>(row)
               : nullptr;
}

} // namespace

// --- rows

SourceCodeControlExplorerDirectoryItem::SourceCodeControlExplorerDirectoryItem(SourceCodeControlExplorer *owner,
                                                                               StudioListView *view,
                                                                               const QString &root)
    : StudioListViewItem(view, view->topLevelItemCount() > 0 ? view->topLevelItem(view->topLevelItemCount() - 1)
                                                             : nullptr,
                         root),
      path(root), explorer(owner)
{
    // Marked expandable before anything is known about its children, so that the user can open it;
    // the provider is asked only then.
    setExpandable(true);
}

// The path is built once from the parent's: under a row with path "/repo", the name "src" gives
// "/repo/src". The explorer pointer is handed down too, so each descendant can ask for its own
// listing.
SourceCodeControlExplorerDirectoryItem::SourceCodeControlExplorerDirectoryItem(
    SourceCodeControlExplorerDirectoryItem *parent, QTreeWidgetItem *after, const QString &name)
    : StudioListViewItem(parent, after, name), path(parent->path + QLatin1Char('/') + name),
      explorer(parent->explorer)
{
    setExpandable(true);
}

// The root is recognised by having no parent row, so a second top-level row would also get the
// server picture.
QPixmap SourceCodeControlExplorerDirectoryItem::pixmap(int) const
{
    if (!parent())
        return explorerPicture(projectExplorerImage(QStringLiteral("serverPixmap")));
    return explorerPicture(isOpen() ? folderOpenPixmap() : folderPixmap());
}

// Safe to enter again, which happens: setExpanded(true) makes the view emit itemExpanded, whose
// handler calls this method once more. By then the row has children and is already expanded, so
// the second pass neither lists nor emits again.
void SourceCodeControlExplorerDirectoryItem::setOpen(bool open)
{
    if (!open) {
        setExpanded(false);
        return;
    }
    if (childCount() == 0 && explorer)
        explorer->populateDirectory(this);
    // Still no children means an empty directory, a failed listing or no provider. All three are
    // treated alike: the row loses its expandability, and the itemExpanded handler uses that to
    // avoid asking again.
    if (childCount() == 0) {
        setExpandable(false);
        setExpanded(false);
        return;
    }
    setExpanded(true);
}

SourceCodeControlExplorerFileItem::SourceCodeControlExplorerFileItem(StudioListView *view, QTreeWidgetItem *after,
                                                                     const QString &name)
    : StudioListViewItem(view, after, name)
{
}

QPixmap SourceCodeControlExplorerFileItem::pixmap(int) const
{
    return explorerPicture(filePixmap());
}

// --- the dialog

SourceCodeControlExplorer::SourceCodeControlExplorer(QWidget *parent, const QString &title,
                                                     SourceCodeControlSystemInterface *provider, bool browse)
    : StudioDialog(parent, "SourceCodeControlExplorer", false, nullptr), m_provider(provider)
{
    setCaption(QStringLiteral("Repository Explorer"));
    if (!title.isEmpty())
        addTitle(title);
    auto *row = new QHBoxLayout(mainFrame());
    row->setContentsMargins(explorerMargin, explorerMargin, explorerMargin, explorerMargin);
    m_directoryView = makeExplorerView(mainFrame(), "SourceCodeControlExplorerDirectories", QStringLiteral("Options"));
    m_fileView = makeExplorerView(mainFrame(), "SourceCodeControlExplorerFiles", QStringLiteral("Filename"));
    // Undoes the helper's setting for this list, since file rows have no children to open.
    m_fileView->setRootIsDecorated(false);
    row->addWidget(m_directoryView, explorerStretch);
    row->addWidget(m_fileView, explorerStretch);
    buttonFrame(true);
    if (browse)
        setButtons(int(Ok) | DefaultButton | Accepts, int(Cancel) | EscapeButton | Rejects);
    else
        setButtons(int(Ok) | DefaultButton | Accepts);

    // Qt opens a row on a click or key without asking the row: the row's
    // own opening runs then, listing its subdirectories first. A row found
    // to have none stays closed without asking again.
    connect(m_directoryView, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) {
        SourceCodeControlExplorerDirectoryItem *directory = explorerDirectoryRow(item);
        if (directory && !directory->isExpandable() && directory->childCount() == 0)
            directory->setExpanded(false);
        else if (directory)
            directory->setOpen(true);
    });
    connect(m_directoryView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { directorySelected(current); });
    m_directoryView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_directoryView, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        contextMenuRequested(m_directoryView->itemAt(point), m_directoryView->viewport()->mapToGlobal(point),
                             m_directoryView->columnAt(point.x()));
    });

    // The root text is copied inside the locked block, and the lock ends with the block. Without a
    // provider the root stays empty, and the root row then lists nothing and closes.
    QString root;
    if (m_provider) {
        QMutexLocker locker(&SourceControl::instance().mutex());
        root = explorerText(m_provider->explorerRoot());
    }
    auto *rootRow = new SourceCodeControlExplorerDirectoryItem(this, m_directoryView, root);
    // Done after the signals are connected and the root row exists, because opening it lists the
    // first level through this dialog.
    rootRow->setOpen(true);
    m_directoryView->setFocus();
    // Made current without the signal, so that the files are asked for once.
    {
        const QSignalBlocker blocker(m_directoryView);
        m_directoryView->setCurrentItem(rootRow);
    }
    // Called by hand because the blocked signal would otherwise have done it; without this the
    // file list would start out blank.
    directorySelected(rootRow);
}

SourceCodeControlExplorer::~SourceCodeControlExplorer() = default;

QString SourceCodeControlExplorer::selectedDirectory() const
{
    const SourceCodeControlExplorerDirectoryItem *row = explorerDirectoryRow(m_directoryView->currentItem());
    return row ? row->path : QString();
}

QString SourceCodeControlExplorer::selectedFile() const
{
    const QTreeWidgetItem *row = m_fileView->currentItem();
    return row ? row->text(0) : QString();
}

// Appends to names and leaves them untouched on failure. False means either no provider, which is
// silent, or a failed call, which has already been reported, so callers need not report it again.
bool SourceCodeControlExplorer::listNames(const QString &path, int kind, QStringList &names)
{
    if (!m_provider)
        return false;
    // Held in a named variable so that the pointer from constData() stays valid for the whole
    // provider call.
    const QByteArray directory = path.toLatin1();
    // The names are the provider's until its next call: copied under the
    // mutex, and a failure's texts are shown before the mutex goes.
    QMutexLocker locker(&SourceControl::instance().mutex());
    int count = 0;
    if (!m_provider->listDirectory(directory.constData(), kind, count)) {
        reportFailure();
        return false;
    }
    // The provider hands out names one at a time, so nextEntry() is called exactly count times
    // within the same lock as listDirectory(). With a count of 3 three names are appended; with 0
    // the call still succeeds and adds none.
    for (int i = 0; i < count; ++i)
        names.append(explorerText(m_provider->nextEntry()));
    return true;
}

// Only adds rows and never removes any, so calling it on a row that is already filled would list
// its children twice. setOpen() calls it only for a row without children, and makeDirectory()
// deletes them first.
void SourceCodeControlExplorer::populateDirectory(SourceCodeControlExplorerDirectoryItem *item)
{
    QStringList names;
    if (!item || !listNames(item->path, 1, names))
        return;
    // Each new row becomes the predecessor of the next, which keeps the provider's order; starting
    // from the last child puts the new rows behind existing ones.
    QTreeWidgetItem *after = lastExplorerChild(item);
    for (const QString &name : names)
        after = new SourceCodeControlExplorerDirectoryItem(item, after, name);
}

// Runs on each change of the current row. A null item, as when the view loses its current row,
// leaves the file list as it is.
void SourceCodeControlExplorer::directorySelected(QTreeWidgetItem *item)
{
    SourceCodeControlExplorerDirectoryItem *row = explorerDirectoryRow(item);
    if (!row)
        return;
    if (!row->filesLoaded) {
        QStringList names;
        if (listNames(row->path, 0, names))
            row->fileNames += names;
        // Asked once, whatever the answer: a failure is not shown again.
        row->filesLoaded = true;
    }
    // The view is rebuilt from the names kept on the row, so returning to a directory costs no
    // provider call.
    m_fileView->clear();
    QTreeWidgetItem *after = nullptr;
    for (const QString &name : std::as_const(row->fileNames))
        after = new SourceCodeControlExplorerFileItem(m_fileView, after, name);
}

// The menu lives on the stack and exec() blocks until it closes. The chosen action belongs to the
// menu, so its data is read before this method returns. m_menu is reset before the choice is
// carried out, so contextMenu() is already null while a command runs.
void SourceCodeControlExplorer::contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int)
{
    SourceCodeControlExplorerDirectoryItem *row = explorerDirectoryRow(item);
    if (!row)
        return;
    StudioPopupMenu menu(this, "SourceCodeControlExplorerMenu");
    QAction *newAction = menu.addAction(QStringLiteral("New"));
    newAction->setData(int(NewChoice));
    QAction *refreshAction = menu.addAction(QStringLiteral("Refresh"));
    refreshAction->setData(int(RefreshChoice));
    m_menu = &menu;
    QAction *chosen = menu.exec(point);
    m_menu = nullptr;
    if (chosen)
        runMenuChoice(row, chosen->data().toInt());
}

// Kept apart from the menu so that a choice can be run by its id alone; ids other than the two
// known ones do nothing.
void SourceCodeControlExplorer::runMenuChoice(SourceCodeControlExplorerDirectoryItem *item, int choice)
{
    if (!item)
        return;
    if (choice == RefreshChoice)
        refreshDirectory(item);
    else if (choice == NewChoice)
        makeDirectory(item);
}

// Passes the request to the provider only; child rows and kept file names are not changed here.
void SourceCodeControlExplorer::refreshDirectory(SourceCodeControlExplorerDirectoryItem *item)
{
    if (!m_provider)
        return;
    const QByteArray directory = item->path.toLatin1();
    QMutexLocker locker(&SourceControl::instance().mutex());
    if (!m_provider->refreshDirectory(directory.constData()))
        reportFailure();
}

void SourceCodeControlExplorer::makeDirectory(SourceCodeControlExplorerDirectoryItem *item)
{
    // The name is asked for before this method takes the mutex, so its own lock is not held while
    // the user types.
    bool accepted = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("New"), QStringLiteral("Name:"),
                                               QLineEdit::Normal, QString(), &accepted);
    if (!accepted || !m_provider)
        return;
    {
        // The block releases the lock once the directory is made. The new listing below takes it
        // again inside listNames().
        const QByteArray directory = item->path.toLatin1();
        const QByteArray child = name.toLatin1();
        QMutexLocker locker(&SourceControl::instance().mutex());
        if (!m_provider->makeDirectory(directory.constData(), child.constData())) {
            reportFailure();
            return;
        }
    }
    // The rows below are made again: their open states go with them.
    const bool wasCurrent = m_directoryView->currentItem() == item;
    // takeChildren() passes ownership to the caller, so the detached rows must be deleted here.
    // They have to be gone before the listing, which only appends.
    qDeleteAll(item->takeChildren());
    populateDirectory(item);
    // Needed because an earlier opening may have marked the row as not expandable: an empty
    // directory that gains its first child goes from 0 rows to 1 and can be opened again. If the
    // new listing fails, there are 0 rows and it cannot.
    item->setExpandable(item->childCount() > 0);
    if (wasCurrent)
        m_directoryView->setCurrentItem(item);
}

// Its callers still hold the mutex here, so the provider's last command and output are those of
// the failed call. Without a Project window nothing is shown.
void SourceCodeControlExplorer::reportFailure()
{
    if (ProjectWindow *window = ProjectWindow::instance())
        window->sourceControl().showSourceControlFailure();
}
