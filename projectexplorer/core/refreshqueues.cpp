#include "projectexplorer/core/refreshqueues.h"

#include <QElapsedTimer>

RefreshQueues::RefreshQueues(RefreshQueueHost *host, Clock clock) : m_host(host), m_clock(std::move(clock))
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

qint64 RefreshQueues::now() const
{
    return m_clock();
}

void RefreshQueues::append(void *item, Which which)
{
    std::list<void *> &list = queue(which);
    list.push_back(item);
    m_entries.insert(item, Entry{which, std::prev(list.end())});
}

void RefreshQueues::scheduleUrgent(void *item)
{
    if (!item || m_host->refreshFlags(item) == 0)
        return;
    auto found = m_entries.find(item);
    if (found != m_entries.end() && found->which == Background) {
        m_background.erase(found->position);
        m_entries.erase(found);
        found = m_entries.end();
    }
    if (found == m_entries.end())
        append(item, Urgent);
    m_host->startRefreshTimer();
}

void RefreshQueues::scheduleBackground(void *item)
{
    if (!item || m_entries.contains(item))
        return;
    append(item, Background);
    m_host->startRefreshTimer();
}

void RefreshQueues::unschedule(void *item)
{
    if (!item)
        return;
    const auto found = m_entries.find(item);
    if (found != m_entries.end()) {
        queue(found->which).erase(found->position);
        m_entries.erase(found);
    }
    m_host->startRefreshTimer();
}

void RefreshQueues::flagsAdded(void *item, int before, int after)
{
    if (!item || before == after)
        return;
    if (after & RefreshSourceControl)
        scheduleBackground(item);
    else
        scheduleUrgent(item);
}

void RefreshQueues::clear()
{
    m_urgent.clear();
    m_background.clear();
    m_entries.clear();
}

void *RefreshQueues::rotate(Which which)
{
    std::list<void *> &list = queue(which);
    // splice keeps the iterator stored in the entry valid.
    list.splice(list.end(), list, list.begin());
    return list.back();
}

void RefreshQueues::runPass()
{
    const qint64 start = now();
    qsizetype urgentLeft = qsizetype(m_urgent.size());
    qsizetype backgroundLeft = qsizetype(m_background.size());
    while (urgentLeft > 0 || backgroundLeft > 0) {
        const bool inBudget = now() - start <= passBudgetMs;
        if (urgentLeft > 0 && !m_urgent.empty() && inBudget) {
            // Moved to the end first: a row whose work leaves flags set
            // waits behind the others.
            void *item = rotate(Urgent);
            --urgentLeft;
            m_host->processRefreshItem(item);
        } else if (backgroundLeft > 0 && !m_background.empty() && inBudget) {
            void *item = rotate(Background);
            m_host->processRefreshItem(item);
            --backgroundLeft;
            m_host->startRefreshTimer();
        } else {
            break;
        }
    }
    if (!m_entries.isEmpty()) {
        m_host->startRefreshTimer();
        return;
    }
    if (!m_host->statusRefreshRunning())
        return;
    if (m_host->statusThreadBusy()) {
        m_host->startRefreshTimer();
        return;
    }
    m_host->statusRefreshFinished();
}

bool RefreshQueues::isUrgent(void *item) const
{
    const auto found = m_entries.constFind(item);
    return found != m_entries.constEnd() && found->which == Urgent;
}

bool RefreshQueues::isInBackground(void *item) const
{
    const auto found = m_entries.constFind(item);
    return found != m_entries.constEnd() && found->which == Background;
}

QList<void *> RefreshQueues::urgentItems() const
{
    return QList<void *>(m_urgent.begin(), m_urgent.end());
}

QList<void *> RefreshQueues::backgroundItems() const
{
    return QList<void *>(m_background.begin(), m_background.end());
}
