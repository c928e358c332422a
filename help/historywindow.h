#pragma once

#include "help/historymanager.h"
#include "help/historysortkeys.h"
#include "framework/docking/studiodockwindow.h"
#include "support/bookmark.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class AutoconfirmDeleteSetting;
class EnvironmentPropertyValue;
class HistoryListView;
class LocateInterface;
class QDropEvent;
class QMenu;
class QShowEvent;
class QTreeWidgetItem;
class RSSTip;

// The dock window of one history list (not owned): its records in a
// HistoryListView, in the group view (columns by field, group rows of the
// first key) or the flat view, with commands to open, edit, pin, rate and
// remove records and drops that add them. One record, the current bookmark,
// stays selected across every refill; changes of the list refill it 400 ms
// after they stop (within a second while they go on), and only while the
// window is shown.
//
// It is also the waypoint side of a waypoint list: the current waypoint,
// its neighbours by serial number and trackWaypoint, which keeps the list
// like a browser's history as the caret moves.
//
// Records are opened through locateBookmark, which the main window
// connects to its own locating.
class HistoryWindow : public StudioDockWindow
{
    Q_OBJECT
public:
    HistoryWindow(HistoryManager *manager, const QString &title, const QIcon &icon, const char *name,
                  QWidget *parent = nullptr, const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~HistoryWindow() override;

    HistoryManager *manager() const { return m_manager; }
    HistoryListView *listView() const { return m_listView; }
    // The tool tip of the list's viewport.
    RSSTip *tip() const { return m_tip; }
    QString dockSite(const QString &perspective) const override;
    virtual QString defaultDockSite() const { return QStringLiteral("DockLeftMiddle"); }

    void setFlatSortKeys(const HistorySortKeys &keys) { m_flatViewKeys = keys; }
    void setGroupSettings(const QList<int> &columns, const QList<int> &choices, const HistorySortKeys &keys);
    QList<int> groupViewColumns() const { return m_groupViewColumns; }
    QList<int> groupByChoices() const { return m_groupByChoices; }
    HistorySortKeys groupViewKeys() const { return m_groupViewKeys; }
    HistorySortKeys flatViewKeys() const { return m_flatViewKeys; }
    bool updatePending() const { return m_updatePending; }
    EnvironmentPropertyValue *autoconfirmDelete() const;

    // Makes a record the current bookmark and selects its row (by UUID).
    void selectBookmark(const Bookmark &record);
    Bookmark currentBookmark() const { return m_currentLocation; }
    // Rates the selected record (0 to 5) when it has an address.
    void setSelectedRating(int rating);
    void setEmptyText(const QString &text);
    // Refills now when shown (and reselects the current bookmark); marks
    // the refill as pending when hidden.
    void refresh();
    void clearHistory();
    // Keeps a copy of a record of severity 1 or more and lists it: a shown
    // list whose order puts it last gets its row at once; otherwise the
    // list is refilled once the records stop coming (400 ms, and at least
    // once a second while they keep coming), and a hidden
    // window refills when it is shown. Its cost does not grow with the
    // records already kept.
    void recordDiagnostic(const Bookmark &record);
    void locateNext();
    LocateInterface *locateInterface() const;

    // The waypoint side.
    Bookmark currentWaypoint() const { return m_currentLocation; }
    Bookmark previousWaypoint() const;
    Bookmark nextWaypoint() const;
    Bookmark previousPinnedWaypoint() const;
    Bookmark nextPinnedWaypoint() const;
    // The edit position moved to `position`. While the list records: an
    // unpinned current waypoint is replaced by the position (it trails the
    // caret); a pinned one stepped back to in the same file takes the
    // position's line and title; otherwise the forward part is dropped when
    // it leads elsewhere and the position becomes a new current waypoint.
    void trackWaypoint(const Bookmark &position);

    // Runs the context menus (tests replace it to look at a menu without
    // blocking); the menu is deleted after it returns.
    using MenuRunner = std::function<void(QMenu *menu, const QPoint &at)>;
    void setMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

public Q_SLOTS:
    void flatView();
    void groupView();
    void historyChanged();
    void updateHistory();
    void openBookmark();
    void editBookmark();
    void removeBookmark();
    void removeAllBookmarks();
    void removeUnpinnedBookmarks();
    void linkClicked(QTreeWidgetItem *row);
    void headerClicked(int section);
    void itemClicked(QTreeWidgetItem *row, const QPoint &position, int column);
    void itemPressed(QTreeWidgetItem *row, const QPoint &position, int column);
    void contextMenuRequested(QTreeWidgetItem *row, const QPoint &position, int column);
    void dropped(QDropEvent *event);

Q_SIGNALS:
    // A record to open in the IDE.
    void locateBookmark(const Bookmark &record);

protected:
    // A window over a list of its own, which it deletes (the Errors window).
    HistoryWindow(std::unique_ptr<HistoryManager> ownList, const QString &title, const QIcon &icon,
                  const char *name, QWidget *parent, const char *objectName, Qt::WindowFlags flags);

    void showEvent(QShowEvent *event) override;

private:
    // A refill 400 ms after the last change, and no later than a little
    // under a second after the first change since the last refill.
    void scheduleRefill();
    void cancelRefill();
    void storeAsCurrent(Bookmark position);
    bool askToDelete(const QString &heading, const QString &text);
    QTreeWidgetItem *rowAtViewport(const QPoint &viewportPos, int *column) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Declared first: it outlives everything of the window that uses it.
    std::unique_ptr<HistoryManager> m_ownList;
    bool m_updatePending = false;
    bool m_storingDiagnostic = false;
    HistoryListView *m_listView = nullptr;
    QPointer<HistoryManager> m_manager;
    QTimer m_updateTimer;
    QTimer m_refreshDeadline;
    QList<int> m_groupViewColumns;
    QList<int> m_groupByChoices;
    HistorySortKeys m_groupViewKeys;
    HistorySortKeys m_flatViewKeys;
    Bookmark m_currentLocation;
    std::unique_ptr<AutoconfirmDeleteSetting> m_autoconfirmDelete;
    MenuRunner m_menuRunner;
    RSSTip *m_tip = nullptr;
};
