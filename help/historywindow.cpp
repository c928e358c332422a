#include "help/historywindow.h"

#include "help/historymanager.h"

#include <QList>

namespace {

// Every waypoint; the list is small (one per jump), so a walk is enough.
QList<Bookmark> waypointsOf(const HistoryManager *manager)
{
    return manager ? manager->items({}, 9999) : QList<Bookmark>();
}

} // namespace

HistoryWindow::HistoryWindow(HistoryManager *manager, QObject *parent) : QObject(parent), m_manager(manager) {}

Bookmark HistoryWindow::previousItem() const
{
    Bookmark found;
    bool any = false;
    for (const Bookmark &waypoint : waypointsOf(m_manager)) {
        if (waypoint.serial() < m_current.serial() && (!any || waypoint.serial() > found.serial())) {
            found = waypoint;
            any = true;
        }
    }
    return found;
}

Bookmark HistoryWindow::nextItem() const
{
    Bookmark found;
    bool any = false;
    for (const Bookmark &waypoint : waypointsOf(m_manager)) {
        if (waypoint.serial() > m_current.serial() && (!any || waypoint.serial() < found.serial())) {
            found = waypoint;
            any = true;
        }
    }
    return found;
}

void HistoryWindow::setCurrentItem(const Bookmark &item)
{
    m_current = item;
}

void HistoryWindow::followEditor(const Bookmark &position)
{
    if (!m_manager || !m_manager->isEnabled() || position.url().isEmpty())
        return;
    if (!m_current.pinned()) {
        m_manager->removeFrom(m_current);
        storeAsCurrent(position);
        return;
    }
    if (m_current.url() == position.url()) {
        int newest = -1;
        for (const Bookmark &waypoint : waypointsOf(m_manager))
            newest = qMax(newest, waypoint.serial());
        if (m_current.serial() != newest) {
            // Stepped back to a pinned waypoint: it follows the caret in its
            // file instead of growing a trail.
            m_current.setLine(position.line());
            m_current.setTitle(position.title());
            m_manager->store(m_current);
            return;
        }
    }
    const Bookmark following = nextItem();
    if (!following.url().isEmpty() && following.url() != position.url())
        m_manager->removeFrom(following);
    storeAsCurrent(position);
}

void HistoryWindow::storeAsCurrent(Bookmark position)
{
    m_manager->store(position);
    m_current = position;
}
