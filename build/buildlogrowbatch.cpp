/*
 * Gathers rows lacking children and repaint requests behind one single-shot timer; takeParents
 * empties the batch, and laidOut sets the wait for the next.
 */
#include "build/buildlogrowbatch.h"

#include <algorithm>

BuildLogRowBatch::BuildLogRowBatch(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BuildLogRowBatch::due);
}

void BuildLogRowBatch::addParent(QTreeWidgetItem *row)
{
    if (!row || m_lacking.contains(row))
        return;
    m_lacking.insert(row);
    m_parents.push_back(row);
    schedule();
}

void BuildLogRowBatch::forget(const QTreeWidgetItem *row)
{
    if (!m_lacking.remove(row))
        return;
    // The set and the vector hold the same rows, so the search succeeds here.
    m_parents.erase(std::find(m_parents.begin(), m_parents.end(), row));
}

void BuildLogRowBatch::requestRepaint()
{
    m_repaint = true;
    schedule();
}

std::vector<QTreeWidgetItem *> BuildLogRowBatch::takeParents()
{
    m_timer.stop();
    m_lacking.clear();
    m_repaint = false;
    return std::exchange(m_parents, {});
}

void BuildLogRowBatch::laidOut(qint64 nanoseconds)
{
    // A layout of 3 ms gives a wait of 300 ms, 0.5 ms gives 100 and 20 ms gives 1000.
    m_interval = int(std::clamp<qint64>(layoutsApart * nanoseconds / 1000000, shortestInterval, longestInterval));
}

void BuildLogRowBatch::clear()
{
    takeParents();
    m_interval = shortestInterval;
}

void BuildLogRowBatch::schedule()
{
    // A running timer is not restarted, or steady changes would keep putting the batch off.
    if (!m_timer.isActive())
        m_timer.start(m_interval);
}
