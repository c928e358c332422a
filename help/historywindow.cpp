#include "help/historywindow.h"

#include "help/historymanager.h"


HistoryWindow::HistoryWindow(HistoryManager *manager, QObject *parent) : QObject(parent), m_manager(manager) {}

Bookmark HistoryWindow::previousItem() const
{
    return m_manager ? m_manager->previous(m_current) : Bookmark();
}

Bookmark HistoryWindow::nextItem() const
{
    return m_manager ? m_manager->next(m_current) : Bookmark();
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
        if (m_current.serial() != m_manager->maximumSerial()) {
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
