/*
 * Compares two line lists on a worker thread, which writes m_changes first and m_finished last, so
 * a reader that sees the flag set also sees the complete list.
 */
#include "editor/companions/diffcomparison.h"

#include <QThread>

DiffComparison::DiffComparison(const QStringList &left, const QStringList &right, QObject *parent)
    : QObject(parent), m_left(left), m_right(right), m_token(LineDiff::defaultToken(left.size(), right.size()))
{
}

DiffComparison::~DiffComparison()
{
    // The thread uses members of this object, so it must end before they are destroyed; cancelling
    // first lets it stop early.
    if (m_thread) {
        m_token.cancel();
        m_thread->wait();
    }
}

void DiffComparison::start()
{
    // One run per object: m_thread stays set after the end, so a second call does nothing.
    if (m_thread)
        return;
    // The lists are shared read-only with the thread; the result is read
    // only after the thread ended (isFinished, or its finished signal).
    m_thread.reset(QThread::create([this] {
        LineDiff diff;
        diff.setProgress([this](qint64 done, qint64 total) {
            m_percent.store(total > 0 ? int(done * 100 / total) : 100);
        });
        m_changes = diff.compare(m_left, m_right, &m_token);
        m_percent.store(100);
        m_finished.store(true);
    }));
    connect(m_thread.get(), &QThread::finished, this, &DiffComparison::finished);
    m_thread->start();
}

bool DiffComparison::wait(int milliseconds)
{
    if (m_thread)
        m_thread->wait(QDeadlineTimer(milliseconds));
    return isFinished();
}

void DiffComparison::cancel()
{
    m_token.cancel();
}
