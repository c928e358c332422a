#pragma once

#include "support/bookmark.h"

#include <QObject>
#include <QPointer>

#include "help/historymanager.h"

// The waypoint side of the history window: the current waypoint of a
// waypoint list and the steps back and forward from it. Waypoints are kept
// in the order they were taken (their serial numbers), like a browser's
// history: previousItem and nextItem are the neighbours of the current one
// in that order, and followEditor keeps the list in step with the caret. The
// list itself is the history manager's; this object only points at it.
class HistoryWindow : public QObject
{
    Q_OBJECT
public:
    explicit HistoryWindow(HistoryManager *manager, QObject *parent = nullptr);

    HistoryManager *manager() const { return m_manager; }
    Bookmark currentItem() const { return m_current; }
    // The waypoint with the greatest serial below the current one's; an
    // empty record when there is none (or no list).
    Bookmark previousItem() const;
    // The waypoint with the least serial above the current one's; an empty
    // record when there is none.
    Bookmark nextItem() const;

public Q_SLOTS:
    void setCurrentItem(const Bookmark &item);
    // The edit position moved to `position`. While the list records: an
    // unpinned current waypoint is replaced by the position (it trails the
    // caret); a pinned one stepped back to in the same file takes the
    // position's line and title; otherwise the forward part is dropped when
    // it leads elsewhere and the position becomes a new current waypoint.
    void followEditor(const Bookmark &position);

private:
    void storeAsCurrent(Bookmark position);

    QPointer<HistoryManager> m_manager;
    Bookmark m_current;
};
