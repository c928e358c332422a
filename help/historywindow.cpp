/*
 * Dock window that shows one history list in a HistoryListView and opens, edits, rates, pins and
 * removes its records. The manager's changed() starts two timers, and the first to fire leads to
 * refresh(), which fills the view while the window is visible and otherwise sets m_updatePending
 * for showEvent. User actions take the record of a row, change the manager and let a refill show
 * the result. m_currentLocation ties the parts together: opening or tracking a place sets it,
 * refills select it again, and the waypoint methods step from it.
 */
#include "help/historywindow.h"

#include "help/historylistview.h"
#include "help/historymanager.h"
#include "help/rsstip.h"
#include "framework/docking/autoconfirmdelete.h"
#include "framework/docking/widgetstrip.h"
#include "framework/documents/bookmarkeditdialog.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {

// Change notifications are gathered for this long before the list refills,
constexpr int refreshDelayMs = 400;
// yet no longer than this after the first of them: changes that keep coming
// (a build's flood of diagnostics) refill a shown list at least once a second.
constexpr int longestRefreshDelayMs = 750;
// Each star of the rating column is this wide.
constexpr int starWidth = 16;
// The empty-list message's style word.
constexpr int emptyTextStyle = 0xF21;

QToolButton *stripButton(WidgetStrip *strip, const QString &text)
{
    auto *button = new QToolButton(strip);
    button->setText(text);
    button->setAutoRaise(true);
    strip->rowLayout()->addWidget(button, 0);
    return button;
}

} // namespace

HistoryWindow::HistoryWindow(std::unique_ptr<HistoryManager> ownList, const QString &title, const QIcon &icon,
                             const char *name, QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : HistoryWindow(ownList.get(), title, icon, name, parent, objectName, flags)
{
    // Ownership moves only now, because the delegated constructor needed ownList.get(), which a
    // pointer moved from earlier would give as null.
    m_ownList = std::move(ownList);
}

HistoryWindow::HistoryWindow(HistoryManager *manager, const QString &title, const QIcon &icon, const char *name,
                             QWidget *parent, const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName ? objectName : name, flags),
      m_manager(manager),
      m_autoconfirmDelete(std::make_unique<AutoconfirmDeleteSetting>(title))
{
    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(refreshDelayMs);
    m_refreshDeadline.setSingleShot(true);
    m_refreshDeadline.setInterval(longestRefreshDelayMs);

    WidgetStrip *strip = toolBar();
    connect(stripButton(strip, tr("Flat View")), &QToolButton::clicked, this, &HistoryWindow::flatView);
    connect(stripButton(strip, tr("Group View")), &QToolButton::clicked, this, &HistoryWindow::groupView);
    strip->hide();

    m_listView = new HistoryListView(manager, this, nullptr);
    m_listView->setAllColumnsShowFocus(true);
    m_listView->setItemMargin(1);
    m_listView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listView->populate();

    connect(m_listView, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *row) { linkClicked(row); });
    // Qt's signal has no position, so an empty point goes along and the slot ignores it. The
    // rating column, which needs one, is served by the press in eventFilter.
    connect(m_listView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *row, int column) { itemClicked(row, QPoint(), column); });
    connect(m_listView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        int column = 0;
        // For a scroll area Qt gives this point in viewport coordinates, as itemAt and columnAt
        // expect; the menu needs it in global ones.
        QTreeWidgetItem *row = rowAtViewport(at, &column);
        contextMenuRequested(row, m_listView->viewport()->mapToGlobal(at), column);
    });
    connect(m_listView, &HistoryListView::dropped, this, &HistoryWindow::dropped);
    connect(m_listView, &HistoryListView::locateBookmark, this, &HistoryWindow::locateBookmark);
    connect(m_listView->header(), &QHeaderView::sectionClicked, this, &HistoryWindow::headerClicked);
    m_listView->header()->setSectionsClickable(true);
    // Presses carry their position: the rating column measures it.
    m_listView->viewport()->installEventFilter(this);
    if (manager)
        connect(manager, &HistoryManager::changed, this, &HistoryWindow::historyChanged);

    m_tip = new RSSTip(m_listView->viewport());
    boxLayout()->addWidget(m_listView, 100);
    setFocusProxy(m_listView);
    connect(&m_updateTimer, &QTimer::timeout, this, &HistoryWindow::updateHistory);
    connect(&m_refreshDeadline, &QTimer::timeout, this, &HistoryWindow::updateHistory);

    m_groupViewColumns = {NoField};
    m_groupByChoices = {NoField};
    // With no primary key the comparison goes on to the secondary one, so the rows start ordered
    // by title. The columns and keys must be set before groupView() hands them to the view.
    m_groupViewKeys = HistorySortKeys{NoField, TitleField, NoField};
    m_flatViewKeys = HistorySortKeys{};
    groupView();
}

HistoryWindow::~HistoryWindow()
{
    // A list of someone else's stays; only the connections go. The rows go
    // before a list of the window's own.
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    // Left to the base class, the view would be deleted only after this class's members, m_ownList
    // among them, were gone.
    delete m_listView;
}

QString HistoryWindow::dockSite(const QString &perspective) const
{
    Q_UNUSED(perspective);
    return defaultDockSite();
}

EnvironmentPropertyValue *HistoryWindow::autoconfirmDelete() const
{
    return m_autoconfirmDelete->value();
}

// The values are only stored here. Columns and keys reach the view with the next groupView(), the
// choices with the next click on the first header section.
void HistoryWindow::setGroupSettings(const QList<int> &columns, const QList<int> &choices,
                                     const HistorySortKeys &keys)
{
    m_groupViewColumns = columns;
    m_groupByChoices = choices;
    m_groupViewKeys = keys;
}

// ---- views and refills

void HistoryWindow::flatView()
{
    m_listView->setFlatView(m_flatViewKeys);
}

void HistoryWindow::groupView()
{
    // These are the stored keys: headerClicked gives its order to the view alone and does not
    // write it back to them.
    m_listView->setGroupView(m_groupViewKeys, m_groupViewColumns);
}

void HistoryWindow::historyChanged()
{
    // A diagnostic being recorded answers its own store (recordDiagnostic).
    if (!m_storingDiagnostic)
        scheduleRefill();
}

void HistoryWindow::scheduleRefill()
{
    // Each change restarts this timer but not the deadline. One change refills after 400 ms;
    // changes 100 ms apart keep pushing this timer back until the deadline fires 750 ms after the
    // first of them.
    m_updateTimer.start();
    if (!m_refreshDeadline.isActive())
        m_refreshDeadline.start();
}

void HistoryWindow::cancelRefill()
{
    m_updateTimer.stop();
    m_refreshDeadline.stop();
}

void HistoryWindow::updateHistory()
{
    refresh();
}

void HistoryWindow::refresh()
{
    // A direct call often follows a change that has just scheduled a refill, as in removeBookmark;
    // stopping both timers keeps the list from being filled twice.
    cancelRefill();
    // One flag stands for however many changes arrive while the window is hidden, and they cost a
    // single refill once it is shown.
    if (!isVisible()) {
        m_updatePending = true;
        return;
    }
    m_listView->populate();
    // This has to follow populate(), because it searches the filled rows for the place's UUID.
    selectBookmark(m_currentLocation);
    m_updatePending = false;
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    StudioDockWindow::showEvent(event);
    // The flag stays set until refresh() has filled the view, so recordDiagnostic does not append
    // to outdated rows in between.
    if (m_updatePending)
        scheduleRefill();
}

void HistoryWindow::setEmptyText(const QString &text)
{
    m_listView->setEmptyMessage(text, emptyTextStyle, -1.0);
}

void HistoryWindow::selectBookmark(const Bookmark &record)
{
    // Kept even when no row matches, so a later refill can still select it. refresh() passes
    // m_currentLocation itself as the argument, so the record is not read again after this line.
    m_currentLocation = record;
    const QUuid key = m_currentLocation.uuid();
    for (QTreeWidgetItemIterator it(m_listView); *it; ++it) {
        HyperlinkListViewItem *link = HistoryListView::linkRow(*it);
        if (link && link->bookmark().uuid() == key) {
            // This opens nothing: linkClicked is connected to activation and clicks, not to a
            // change of the current row.
            m_listView->setCurrentItem(link);
            m_listView->scrollToItem(link);
            // The row's copy can be newer than the one passed in, for example after its pin was
            // changed.
            m_currentLocation = link->bookmark();
            return;
        }
    }
}

void HistoryWindow::clearHistory()
{
    // The rows go at once instead of waiting for the refill. Unlike removeAllBookmarks, this asks
    // no question.
    m_listView->clear();
    if (m_manager)
        m_manager->clear();
}

void HistoryWindow::recordDiagnostic(const Bookmark &record)
{
    if (record.severity() <= 0 || !m_manager)
        return;
    // contains() and store() can give a record its UUID, so they get a copy and the caller's
    // record stays as it was. The question must come before the store, which would itself make the
    // answer yes.
    Bookmark copy = record;
    // Gives the copy its UUID when it has none (a new record then).
    const bool replaces = m_manager->contains(copy);
    {
        // The store's changed() arrives inside this block, while the flag is up, and schedules
        // nothing. The former value is back at the closing brace, before the choice between
        // appending and refilling.
        const QScopedValueRollback storing(m_storingDiagnostic, true);
        m_manager->store(copy);
    }
    // A build reports thousands of diagnostics in a burst: a shown list
    // takes a new last row where its order puts it at the end; anything
    // else (a hidden window, a grouped list, a record that sorts among the
    // rows or replaces one, a refill already due) is filled once, after
    // the burst (within a second while it goes on), and only while shown.
    const bool listedNow = isVisible() && !m_updatePending && !m_updateTimer.isActive();
    // With recording off the store kept nothing, so no row may appear. appendRecord comes last in
    // the condition because it is the one part that changes the view.
    if (listedNow && m_manager->isEnabled() && !replaces && m_listView->appendRecord(copy))
        return;
    scheduleRefill();
}

void HistoryWindow::locateNext()
{
    m_listView->locateNext();
}

LocateInterface *HistoryWindow::locateInterface() const
{
    return m_listView;
}

// ---- opening, editing, pinning and rating

void HistoryWindow::linkClicked(QTreeWidgetItem *row)
{
    HyperlinkListViewItem *link = HistoryListView::linkRow(row);
    if (!link)
        return;
    // Copied, because a receiver of the signal may cause a refill that deletes the row before the
    // selection below.
    const Bookmark record = link->bookmark();
    Q_EMIT locateBookmark(record);
    selectBookmark(record);
}

void HistoryWindow::openBookmark()
{
    linkClicked(m_listView->currentItem());
}

void HistoryWindow::editBookmark()
{
    HyperlinkListViewItem *link = HistoryListView::linkRow(m_listView->currentItem());
    if (!link || !m_manager)
        return;
    // The dialog's event loop lets the refill timers fire, which can delete the row while the
    // dialog is open, so it works on a copy. What it stores in the manager comes back through
    // changed().
    Bookmark copy = link->bookmark();
    BookmarkEditDialog dialog(m_manager, &copy, this);
    dialog.exec();
}

void HistoryWindow::headerClicked(int section)
{
    int primary = m_listView->columnField(section);
    if (section == 0) {
        // The first section steps through the grouping choices. With NoField, CategoryField and
        // SiteField, a primary of CategoryField is at 1 and moves to SiteField; from there (2 + 1)
        // % 3 leads back to NoField. A primary that is not among the choices starts at the first,
        // and an empty list of choices gives 0, no key.
        const qsizetype at = m_groupByChoices.indexOf(m_listView->order().primary);
        primary = m_groupByChoices.isEmpty() ? 0
                                             : m_groupByChoices.value(at < 0 ? 0 : (at + 1) % m_groupByChoices.size());
    }
    // The keys hold no direction, so a second click on the same column does not reverse it. Titles
    // decide between records that are equal in the chosen field.
    m_listView->setOrder(HistorySortKeys{primary, TitleField, NoField});
    cancelRefill();
    selectBookmark(m_currentLocation);
}

void HistoryWindow::itemClicked(QTreeWidgetItem *row, const QPoint &position, int column)
{
    Q_UNUSED(position);
    HyperlinkListViewItem *link = HistoryListView::linkRow(row);
    if (column != 0 || !link)
        return;
    // A row with a URL opens on a single click; one without a URL only folds or unfolds its
    // children.
    if (!link->bookmark().url().isEmpty())
        linkClicked(row);
    else if (row->childCount() > 0)
        row->setExpanded(!row->isExpanded());
}

void HistoryWindow::itemPressed(QTreeWidgetItem *row, const QPoint &position, int column)
{
    HyperlinkListViewItem *link = HistoryListView::linkRow(row);
    const int field = m_listView->columnField(column);
    if (!link || link->bookmark().url().isEmpty() || !m_manager || (field != PinField && field != RatingField))
        return;
    Bookmark record = link->bookmark();
    // Makes the refresh() below select the pressed row again, although the view itself has not
    // handled the press yet.
    m_currentLocation = record;
    if (field == PinField) {
        // The pin is read from the manager by UUID, since the row's copy can lag behind the list
        // until the next refill.
        m_manager->setPinned(record, !m_manager->isPinned(record));
    } else {
        // Measured from the left edge of the second header section.
        const int offset = position.x() - m_listView->header()->sectionViewportPosition(1);
        // setSelectedRating works on the current row, and the filter sees the press before the
        // view has moved it here.
        m_listView->setCurrentItem(row);
        // Each 16 pixels count one star: offsets 0 to 15 give 0, 40 gives 2, and 80 or more give
        // 5. The clamp also turns an offset left of the section into 0.
        setSelectedRating(std::clamp(offset / starWidth, 0, 5));
    }
    refresh();
}

void HistoryWindow::setSelectedRating(int rating)
{
    HyperlinkListViewItem *link = HistoryListView::linkRow(m_listView->currentItem());
    if (!link || link->bookmark().url().isEmpty() || !m_manager)
        return;
    // No refresh here: itemPressed does it at once, and for other callers changed() schedules it.
    m_manager->setRating(link->bookmark(), rating);
}

QTreeWidgetItem *HistoryWindow::rowAtViewport(const QPoint &viewportPos, int *column) const
{
    if (column)
        *column = m_listView->columnAt(viewportPos.x());
    return m_listView->itemAt(viewportPos);
}

bool HistoryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listView->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        int column = 0;
        const QPoint at = press->position().toPoint();
        if (QTreeWidgetItem *row = rowAtViewport(at, &column))
            itemPressed(row, at, column);
    }
    // itemPressed may have refilled the view, so the row found above must not be used from here
    // on. The press still goes to the base class.
    return StudioDockWindow::eventFilter(watched, event);
}

// ---- the context menu and removals

void HistoryWindow::contextMenuRequested(QTreeWidgetItem *row, const QPoint &position, int column)
{
    Q_UNUSED(column);
    // The menu's actions take no row and work on the current one, so the row under the pointer
    // must become current first. Over empty space the current row stays, and only the two
    // list-wide removals are offered.
    if (row)
        m_listView->setCurrentItem(row);
    auto *menu = new StudioPopupMenu(this, "HistoryMenu");
    HyperlinkListViewItem *link = HistoryListView::linkRow(row);
    if (link && !link->bookmark().url().isEmpty()) {
        menu->addAction(tr("&Open"), this, &HistoryWindow::openBookmark);
        menu->addAction(tr("&Edit..."), this, &HistoryWindow::editBookmark);
        // The main window's tools for the record's file; the menu stays the
        // window's (the action only shows it).
        if (QMenu *tools = guiHost() ? guiHost()->openWithMenu(link->bookmark()) : nullptr)
            menu->addAction(tr("Open Wit&h"))->setMenu(tools);
        menu->addAction(tr("&Remove"), this, &HistoryWindow::removeBookmark);
    } else if (link) {
        menu->addAction(tr("&Open Group"), this, &HistoryWindow::openBookmark);
        menu->addAction(tr("&Remove Group"), this, &HistoryWindow::removeBookmark);
    }
    menu->addSeparator();
    menu->addAction(tr("Remove &All"), this, &HistoryWindow::removeAllBookmarks);
    menu->addAction(tr("Remove &Unpinned"), this, &HistoryWindow::removeUnpinnedBookmarks);
    // A runner stands in for exec() and must be done with the menu when it returns, because the
    // menu is deleted right after.
    if (m_menuRunner)
        m_menuRunner(menu, position);
    else
        menu->exec(position);
    delete menu;
}

void HistoryWindow::removeBookmark()
{
    HyperlinkListViewItem *link = HistoryListView::linkRow(m_listView->currentItem());
    if (!link || !m_manager)
        return;
    Bookmark record = link->bookmark();
    m_manager->remove(record);
    refresh();
}

bool HistoryWindow::askToDelete(const QString &heading, const QString &text)
{
    const int answer = StudioMessageBox::message(StudioMessageBox::Warning, this, QString(), heading, text, 0x1001,
                                                 0x302, 0, m_autoconfirmDelete->value());
    // Only the answer 1 lets the deletion go on.
    return answer == 1;
}

void HistoryWindow::removeAllBookmarks()
{
    // An empty list is left alone without a question.
    if (!m_manager || m_manager->isEmpty())
        return;
    if (!askToDelete(tr("Delete all bookmarks"),
                     tr("Are you sure you wish to delete all bookmarks from the ") + windowTitle() + tr(" list?")))
        return;
    m_manager->clear();
    refresh();
}

void HistoryWindow::removeUnpinnedBookmarks()
{
    if (!m_manager || m_manager->items(HistorySortKeys{PinField, 0, 0}, 9999).isEmpty())
        return;
    if (!askToDelete(tr("Delete unpinned bookmarks"), tr("Are you sure you wish to delete all unpinned bookmarks "
                                                         "from the ")
                                                          + windowTitle() + tr(" list?")))
        return;
    // items() returns copies, so the manager can drop records during the loop. Each removal emits
    // changed(), and the timers gather these into few refills, which is why no refresh() follows.
    for (Bookmark record : m_manager->items(HistorySortKeys{PinField, 0, 0}, 9999)) {
        if (!record.pinned())
            m_manager->remove(record);
    }
}

void HistoryWindow::dropped(QDropEvent *event)
{
    m_listView->dropData(event->mimeData());
}

// ---- waypoints

Bookmark HistoryWindow::previousWaypoint() const
{
    // Only looks up the neighbour and leaves m_currentLocation alone. The next step goes on from
    // there only after the caller has selected or opened the record.
    return m_manager ? m_manager->previous(m_currentLocation) : Bookmark();
}

Bookmark HistoryWindow::nextWaypoint() const
{
    return m_manager ? m_manager->next(m_currentLocation) : Bookmark();
}

Bookmark HistoryWindow::previousPinnedWaypoint() const
{
    return m_manager ? m_manager->previousPinned(m_currentLocation) : Bookmark();
}

Bookmark HistoryWindow::nextPinnedWaypoint() const
{
    return m_manager ? m_manager->nextPinned(m_currentLocation) : Bookmark();
}

void HistoryWindow::trackWaypoint(const Bookmark &position)
{
    // Checked before anything is removed: with recording off store() keeps nothing, so a removal
    // below would take places away without putting one in.
    if (!m_manager || !m_manager->isEnabled() || position.url().isEmpty())
        return;
    // An unpinned place is provisional: it goes together with all later ones, and the new position
    // takes over. With serials 1, 2, 3 and the current place at 2, records 2 and 3 go. An empty
    // current place, as at the start, removes nothing.
    if (!m_currentLocation.pinned()) {
        m_manager->removeFrom(m_currentLocation);
        storeAsCurrent(position);
        return;
    }
    if (m_currentLocation.url() == position.url() && m_currentLocation.serial() != m_manager->maximumSerial()) {
        // Stepped back to a pinned waypoint: it follows the caret in its
        // file instead of growing a trail.
        m_currentLocation.setLine(position.line());
        m_currentLocation.setTitle(position.title());
        // Stored under its own UUID, the record replaces itself, so the trail gets no new entry.
        m_manager->store(m_currentLocation);
        return;
    }
    const Bookmark following = nextWaypoint();
    // The removal starts at the following place, so the pinned one stays. With the current place
    // in a.cpp and the next in b.cpp, a position in c.cpp drops b.cpp and all later places, while
    // a position in b.cpp drops none.
    if (!following.url().isEmpty() && following.url() != position.url())
        m_manager->removeFrom(following);
    storeAsCurrent(position);
}

void HistoryWindow::storeAsCurrent(Bookmark position)
{
    // store() gives the copy a UUID if it has none; taking the copy over afterwards lets
    // m_currentLocation find the kept record again.
    m_manager->store(position);
    m_currentLocation = position;
}
