/*
 * Runs the docked help window, whose stack shows either the contents tree or the list of search
 * results. Text typed in the search box starts a timer, and the search that follows looks the
 * words up in the word index and brings up the results, or the contents when there are no words.
 * Clicks, the Return key and the topic commands meet in contentsClicked() and resultClicked(),
 * which hand the page to the host. m_ownSearch keeps what the user typed apart from text set by
 * the program, so a keyword look-up can be undone. The word index refers to entries of the tree,
 * so the two are read, cleared and torn down together.
 */
#include "help/help/helpcontentswindow.h"

#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "help/help/helpindexreader.h"
#include "help/historymanager.h"
#include "support/bookmark.h"
#include "support/gui/guihost.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/installation.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>

namespace {

// The guarded pointer turns null when the window is destroyed, so instance() then returns null and
// not a stale address.
QPointer<HelpContentsWindow> &theWindow()
{
    static QPointer<HelpContentsWindow> window;
    return window;
}

QAction *command(const char *name)
{
    Actions *table = Actions::current();
    return table ? table->findCommand(QLatin1String(name)) : nullptr;
}

// Only the last path segment is examined, so a dot in a folder name does not count: "a.b/Demo.KWP"
// gives the suffix "KWP", which matches without regard to case, while "a.kwp/readme" has no
// suffix.
bool isSolutionFile(const QString &url)
{
    const QString name = url.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    return suffix.compare(QLatin1String("kwp"), Qt::CaseInsensitive) == 0
           || suffix.compare(QLatin1String("qxProject"), Qt::CaseInsensitive) == 0;
}

// Whether the entry lies below one of the package group headings: its
// address came from a package, not from the installation.
bool isPackageEntry(const QTreeWidgetItem *item)
{
    // Climbs to the top-level ancestor, since only the group heading carries the mark. A null item
    // ends as false, because the cast of a null pointer is null.
    const QTreeWidgetItem *top = item;
    while (top && top->parent())
        top = top->parent();
    const auto *heading = dynamic_cast<const ContentsListViewItem *>(top);
    return heading && heading->isPackageGroup();
}

// An entry's page through the host: the installation's entries may do what
// the IDE's own links do; a package's own are untrusted.
void openEntry(const QTreeWidgetItem *item, const QString &url)
{
    if (isPackageEntry(item))
        guiHost()->openLink(url);
    else
        guiHost()->focusURL(url);
}

} // namespace

HelpContentsWindow::HelpContentsWindow(const QString &title, const QIcon &icon, const char *windowName,
                                       QWidget *parent, const char *objectName)
    : StudioDockWindow(title, icon, windowName, parent, objectName),
      m_searchAction(new StudioAction(this, "HelpSearch")),
      m_searchBox(nullptr),
      m_stack(new QStackedWidget(this)),
      m_contents(new ContentsListView(m_stack, "help-contents")),
      m_searchList(new HelpSearchList(m_stack, "help-search-results")),
      m_index(std::make_unique<HelpIndexList>(*m_contents))
{
    connect(m_searchAction, &StudioAction::activated, this, &HelpContentsWindow::focusSearchEdit);
    if (StudioAction *show = showCommand())
        connect(show, &StudioAction::activated, this, &HelpContentsWindow::showOwnSearch);
    // Creates m_searchBox, which is null until here, so it must run before the line edit is
    // fetched.
    buildToolBar();
    StudioLineEdit *edit = m_searchBox->lineEdit();
    // textChanged also reports text set by the program, while textEdited reports typing alone.
    // That is why the delayed search hangs on the first and m_ownSearch on the second.
    connect(edit, &QLineEdit::textChanged, this, &HelpContentsWindow::searchTextChanged);
    connect(edit, &QLineEdit::textEdited, this, [this](const QString &text) { m_ownSearch = text; });
    // Return searches at once. The line edit emits returnPressed before editingFinished, so the
    // focus then goes to the page that the search has brought up.
    connect(edit, &QLineEdit::returnPressed, this, qOverload<>(&HelpContentsWindow::doSearch));
    connect(edit, &QLineEdit::editingFinished, this, &HelpContentsWindow::editingFinished);
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, qOverload<>(&HelpContentsWindow::doSearch));

    boxLayout()->addWidget(m_stack, 100);
    m_stack->addWidget(m_contents);
    m_stack->addWidget(m_searchList);
    m_searchList->setEmptyMessage(tr("No results"), 0, 0.0);
    m_stack->setCurrentWidget(m_contents);

    connect(m_searchList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { resultClicked(item); });
    connect(m_contents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { contentsClicked(item); });
    connect(m_contents, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { contentsDoubleClicked(item); });
    // Return on a row acts as a click (the views' context menus are their own).
    m_contents->installEventFilter(this);
    m_searchList->installEventFilter(this);

    // The topic commands follow the row chosen, by the mouse or the keys.
    for (QTreeWidget *list : {static_cast<QTreeWidget *>(m_contents), static_cast<QTreeWidget *>(m_searchList)}) {
        // Both signals are needed because currentTopic() looks at the selection first and at the
        // current row second, and either can change without the other.
        connect(list, &QTreeWidget::currentItemChanged, this, &HelpContentsWindow::updateTopicActions);
        connect(list, &QTreeWidget::itemSelectionChanged, this, &HelpContentsWindow::updateTopicActions);
    }
    updateTopicActions();

    setFocusProxy(m_contents);
    toolBar()->setFocusProxy(m_contents);
    m_packageTimer.setSingleShot(true);
    connect(&m_packageTimer, &QTimer::timeout, this, &HelpContentsWindow::populatePackages);
    // With several windows, the one built last is the one instance() returns.
    theWindow() = this;
}

void HelpContentsWindow::buildToolBar()
{
    WidgetStrip *strip = toolBar();
    for (const char *name : {"HelpPrevTopic", "HelpNextTopic"}) {
        // A command that is not in the table, or is of another type, simply gets no button.
        if (auto *topic = qobject_cast<StudioAction *>(command(name)))
            topic->addTo(strip);
    }
    m_searchBox = new SearchBox(strip, "help-search-line-edit:flat", 2);
    m_searchBox->setHintText(tr("Search Help"));
    m_searchBox->setMinimumWidth(150);
    strip->rowLayout()->addSpacing(20);
    strip->rowLayout()->addStretch(100);
    strip->rowLayout()->addWidget(m_searchBox);
}

bool HelpContentsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_contents || watched == m_searchList)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_contents)
                contentsClicked(m_contents->currentItem());
            else
                resultClicked(m_searchList->currentItem());
            // The key is consumed here, so the view does not act on it a second time.
            return true;
        }
    }
    return StudioDockWindow::eventFilter(watched, event);
}

QString HelpContentsWindow::searchText() const
{
    return m_searchBox->lineEdit()->text();
}

void HelpContentsWindow::focusSearchEdit()
{
    guiHost()->focusWindow(this);
    // The toolbar has to be visible before the line edit can take the focus. Where a setting
    // governs it, the setting is changed so that the two agree.
    if (EnvironmentPropertyValue *setting = toolBarSetting())
        setting->setValue(true);
    else
        showToolbar();
    m_searchBox->lineEdit()->clear();
    // Clearing the box from code emits no textEdited, so the remembered text has to be emptied
    // separately.
    m_ownSearch.clear();
    m_searchBox->lineEdit()->setFocus();
}

// Brings back the user's own search after showHelpOnKeyword() replaced the text. If "timer" was
// typed and a keyword look-up put "printf" in the box, this restores "timer" and searches for it;
// if the box already shows the user's text, nothing happens.
void HelpContentsWindow::showOwnSearch()
{
    if (searchText() == m_ownSearch)
        return;
    {
        // Blocked signals keep the delayed search from starting, as the search is run directly
        // below.
        const QSignalBlocker quiet(m_searchBox->lineEdit());
        m_searchBox->lineEdit()->setText(m_ownSearch);
    }
    doSearch();
}

void HelpContentsWindow::searchTextChanged()
{
    // Another change restarts the wait, so the search runs half a second after the last one.
    m_searchTimer.start(500);
}

void HelpContentsWindow::editingFinished()
{
    if (QWidget *page = m_stack->currentWidget())
        page->setFocus();
}

HelpContentsWindow::~HelpContentsWindow()
{
    // The lists' rows go with them: the commands no longer follow them.
    disconnect(m_contents, nullptr, this, nullptr);
    disconnect(m_searchList, nullptr, this, nullptr);
    // The word index's pages look entries up in the view: they go first.
    m_index.reset();
}

HelpContentsWindow *HelpContentsWindow::instance()
{
    return theWindow().data();
}

bool HelpContentsWindow::showsSearchList() const
{
    return m_stack->currentWidget() == m_searchList;
}

// Both calls take their part from the same reader, one after the other, so their order must match
// the order of the data.
void HelpContentsWindow::readIndex(HelpIndexReader &reader, ContentsListViewItem *parent, const QString &directory)
{
    m_contents->readContents(reader, parent, directory);
    m_index->read(reader);
}

void HelpContentsWindow::clearContents()
{
    m_contents->clear();
    m_index->clear();
    // The headings were rows of the cleared view, so their pointers must not be kept.
    for (ContentsListViewItem *&heading : m_groups)
        heading = nullptr;
}

ContentsListViewItem *HelpContentsWindow::itemForUrl(const QString &url) const
{
    return m_contents->itemForUrl(normaliseHelpUrl(url));
}

bool HelpContentsWindow::hasItemForUrl(const QString &url) const
{
    return m_contents->itemForUrl(url) != nullptr;
}

// Lists title and URL in turn from the top-level entry down to the item: for B below A the result
// is A, A's URL, B, B's URL. The URL is prepended first so that the title ends up before it. A
// null item gives an empty list.
QStringList HelpContentsWindow::itemPath(QTreeWidgetItem *item)
{
    QStringList path;
    for (QTreeWidgetItem *at = item; at; at = at->parent()) {
        auto *entry = dynamic_cast<ContentsListViewItem *>(at);
        path.prepend(entry ? entry->url(true) : at->text(1));
        path.prepend(at->text(0));
    }
    return path;
}

void HelpContentsWindow::doSearch(const QString &text)
{
    // A search started by Return or by the program makes the waiting one needless.
    m_searchTimer.stop();
    ++m_searches;
    const QStringList words = splitSearchWords(text);
    if (words.isEmpty()) {
        m_stack->setCurrentWidget(m_contents);
        updateTopicActions();
        return;
    }
    m_searchList->clear();
    for (const QString &word : words) {
        // A word without a record adds nothing, and the other words still give their results.
        if (HelpIndexWord *record = m_index->find(word))
            record->addResults(m_searchList->results(), *m_contents);
    }
    m_searchList->showResults();
    // Selecting the row opens no page, but gives the topic commands a row to step from.
    if (QTreeWidgetItem *first = m_searchList->topLevelItemCount() ? m_searchList->topLevelItem(0) : nullptr)
        first->setSelected(true);
    m_stack->setCurrentWidget(m_searchList);
    // Must follow the change of page, because currentTopic() reads the list that is on top. The
    // update triggered by the selection above may still have looked at the contents.
    updateTopicActions();
}

// Matches the text as one piece anywhere in a title, without regard to case, and does not split it
// into words. An empty text therefore matches every entry that has a URL.
void HelpContentsWindow::search(const QString &text, HistoryManager *results)
{
    if (!results)
        return;
    const QString wanted = text.toLower();
    QList<ContentsListViewItem *> entries;
    m_contents->collectItems(m_contents->topLevelItemCount() ? m_contents->topLevelItem(0) : nullptr, entries);
    for (ContentsListViewItem *entry : std::as_const(entries)) {
        const QString url = entry->url(true);
        if (url.isEmpty() || !entry->title().toLower().contains(wanted))
            continue;
        QString title = entry->title();
        qsizetype skip = 0;
        // Removes leading chapter numbering: for "2.1 Clock  setup" three characters are skipped,
        // and simplified() turns the rest into "Clock setup". Digits of other scripts count as
        // part of the title.
        while (skip < title.size() && ((title.at(skip).isDigit() && title.at(skip).unicode() < 128)
                                       || title.at(skip) == QLatin1Char('.')))
            ++skip;
        title = title.mid(skip).simplified();
        Bookmark record(url, -1, -1, title, 1, 0, 0, QStringLiteral("Contents"), 0);
        results->add(record);
    }
}

QString HelpContentsWindow::dockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Help") || perspective == QLatin1String("Standard")
               ? QStringLiteral("*DockRightTop")
               : QStringLiteral("DockRightTop");
}

// Opens the first hit for the keyword. False means that no page was opened, either because the
// keyword held no words and the contents came up, or because nothing was found. m_ownSearch is
// left alone, so showOwnSearch() can go back to the user's text.
bool HelpContentsWindow::showHelpOnKeyword(const QString &keyword)
{
    guiHost()->showWindow(this, true);
    {
        // Setting the text is no typing: no second, later search.
        const QSignalBlocker quiet(m_searchBox->lineEdit());
        m_searchBox->lineEdit()->setText(keyword.simplified());
    }
    doSearch();
    if (!showsSearchList() || !m_searchList->topLevelItemCount())
        return false;
    resultClicked(m_searchList->topLevelItem(0));
    return true;
}

void HelpContentsWindow::resultClicked(QTreeWidgetItem *item)
{
    // The Return key passes the current row, which is null in an empty list.
    if (!item)
        return;
    guiHost()->focusURL(item->text(1));
    updateTopicActions();
}

bool HelpContentsWindow::solutionConfirmed(const QString &title) const
{
    const QString heading = tr("Change solution?");
    int answer = 0;
    // An answer queued under this heading settles the question without showing the box. As the
    // heading is the key and is translated, whoever queues an answer must use the same translated
    // text. In both paths 1 means yes.
    if (MessageBoxAnswerQueue::take(heading, &answer))
        return answer == 1;
    // The title may come from a package's own index file: shown as text.
    StudioMessageBox box(QString(), heading,
                         tr("You selected a solution file.  Continue and load '%1'?").arg(title), 2, 1, 0x302, 0,
                         nullptr, 0, const_cast<HelpContentsWindow *>(this));
    box.setTextFormat(Qt::PlainText);
    return box.exec() == 1;
}

void HelpContentsWindow::contentsClicked(QTreeWidgetItem *item)
{
    // Comes before the early returns, so the topic commands also follow a click on a row that
    // opens nothing.
    updateTopicActions();
    auto *entry = dynamic_cast<ContentsListViewItem *>(item);
    if (!entry)
        return;
    const QString url = entry->url(true);
    // Headings without a URL open nothing, and external entries wait for contentsDoubleClicked().
    if (url.isEmpty() || entry->isExternal())
        return;
    if (isSolutionFile(url) && !solutionConfirmed(entry->title()))
        return;
    openEntry(entry, url);
}

void HelpContentsWindow::contentsDoubleClicked(QTreeWidgetItem *item)
{
    auto *entry = dynamic_cast<ContentsListViewItem *>(item);
    // Other entries need nothing here, as the click that begins a double click has already opened
    // them.
    if (entry && entry->isExternal() && !entry->url(true).isEmpty())
        openEntry(entry, entry->url(true));
}

QTreeWidgetItem *HelpContentsWindow::currentTopic() const
{
    const QTreeWidget *list = m_stack->currentWidget() == m_contents ? static_cast<QTreeWidget *>(m_contents)
                                                                     : static_cast<QTreeWidget *>(m_searchList);
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    // The selection goes first because doSearch() selects the first result without making it the
    // current row.
    return selected.isEmpty() ? list->currentItem() : selected.first();
}

// Finds the neighbouring topic without moving to it. In the contents, rows without a URL are
// passed over: from A, across a bare heading, the step down reaches B. In the search results the
// adjacent row is taken as it is. Null means there is no topic in that direction.
QTreeWidgetItem *HelpContentsWindow::stepItem(bool down) const
{
    QTreeWidgetItem *at = currentTopic();
    if (m_stack->currentWidget() == m_contents) {
        while (at) {
            // These calls walk the rows as displayed, so entries below a closed heading are not
            // reached. Past either end they return null, which ends the loop.
            at = down ? m_contents->itemBelow(at) : m_contents->itemAbove(at);
            auto *entry = dynamic_cast<ContentsListViewItem *>(at);
            if (entry && !entry->url(true).isEmpty())
                return entry;
        }
        return nullptr;
    }
    return at ? (down ? m_searchList->itemBelow(at) : m_searchList->itemAbove(at)) : nullptr;
}

QTreeWidgetItem *HelpContentsWindow::nextItem() const
{
    return stepItem(true);
}

QTreeWidgetItem *HelpContentsWindow::previousItem() const
{
    return stepItem(false);
}

void HelpContentsWindow::setTopic(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The item must belong to the list on top; an item of the other list changes nothing.
    if (m_stack->currentWidget() == m_contents && item->treeWidget() == m_contents) {
        m_contents->setCurrentItem(item);
        m_contents->scrollToItem(item);
        // Going through the click handler gives a step the same checks as a click, including the
        // question before a solution is loaded.
        contentsClicked(item);
    } else if (m_stack->currentWidget() == m_searchList && item->treeWidget() == m_searchList) {
        m_searchList->setCurrentItem(item);
        m_searchList->scrollToItem(item);
        resultClicked(item);
    }
    updateTopicActions();
}

// Off, the commands say why: no topic is chosen to step from, or the one
// chosen is at the end the command steps to.
void HelpContentsWindow::updateTopicActions()
{
    // Tells the two reasons for a disabled command apart. Availability comes from nextItem() and
    // previousItem() themselves, so a command is on exactly when its step would find a row.
    const bool chosen = currentTopic() != nullptr;
    const QString none = tr("No help topic is chosen: open one in the Help Contents window (Help > Contents) first.");
    setCommandAvailable(command("HelpNextTopic"), nextItem() != nullptr,
                        chosen ? tr("The help topic chosen is the last one in the list.") : none);
    setCommandAvailable(command("HelpPrevTopic"), previousItem() != nullptr,
                        chosen ? tr("The help topic chosen is the first one in the list.") : none);
}

QString HelpContentsWindow::homeUrl()
{
    return installDirectory().toString() + QStringLiteral("/html/home.htm");
}

ContentsListViewItem *HelpContentsWindow::syncContents(const QString &url)
{
    ContentsListViewItem *entry = itemForUrl(url);
    // An anchor without an entry of its own falls back to its page: for "page.htm#part" the second
    // look-up is for "page.htm".
    if (!entry && url.contains(QLatin1Char('#')))
        entry = m_contents->itemForUrl(url.section(QLatin1Char('#'), 0, 0));
    if (entry) {
        // If the box held text, clearing it starts the delayed search, and that search, finding no
        // words, brings the contents back on top.
        m_searchBox->lineEdit()->clear();
        m_ownSearch.clear();
        // Changing the current row emits no itemClicked, so the page is not opened again by
        // following it here.
        m_contents->setCurrentItem(entry);
        m_contents->scrollToItem(entry);
    }
    updateTopicActions();
    return entry;
}
