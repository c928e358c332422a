/*
 * Counts the nested holds of one recursive mutex and bounds the waiting for the first of them. An
 * outermost take waits in turn for the status thread to end, for its answer to be handled and for
 * the mutex; all three share one deadline, 15000 ms from the start, rather than having that long
 * each. Nested takes skip the waits and add a level. m_depth has to match the number of locks this
 * thread has on the mutex, because release and abandon unlock by that count.
 */
#include "projectexplorer/core/sourcecontrollock.h"

#include "projectexplorer/core/sourcecontrolhandoff.h"

#include <QElapsedTimer>
#include <QRecursiveMutex>

SourceControlLockHost::~SourceControlLockHost() = default;

SourceControlLock::SourceControlLock(SourceControlLockHost &host, QRecursiveMutex &mutex, Clock clock)
    : m_host(host), m_mutex(mutex), m_clock(std::move(clock))
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

qint64 SourceControlLock::now() const
{
    return m_clock();
}

SourceControlLock::Result SourceControlLock::waitStep(qint64 deadline, const Cancellation &stop) const
{
    // Stop is asked before the clock, so a cancelled wait reports Stopped even when its deadline
    // has passed too. Taken means only that the caller may go on waiting.
    if (stop.stopped())
        return Result::Stopped;
    if (now() >= deadline)
        return Result::Hung;
    return Result::Taken;
}

SourceControlLock::Result SourceControlLock::lockMutex(qint64 deadline, const Cancellation &stop)
{
    for (;;) {
        // The lock is tried before the deadline is looked at, so a free mutex is taken even if the
        // earlier waits used up the time.
        if (m_mutex.tryLock(waitSlice)) {
            handoffAcquire(&m_mutex);
            return Result::Taken;
        }
        const Result step = waitStep(deadline, stop);
        if (step != Result::Taken)
            return step;
    }
}

SourceControlLock::Result SourceControlLock::take(const Cancellation &stop)
{
    if (m_depth > 0) {
        // Held by this thread already: the recursive mutex is ours at once.
        m_mutex.lock();
        handoffAcquire(&m_mutex);
        ++m_depth;
        return Result::Taken;
    }
    m_host.stopRefreshTimer();
    m_taking = true;
    const qint64 deadline = now() + waitLimit;
    Result result = Result::Taken;
    while (result == Result::Taken && !m_host.waitForStatusThread(waitSlice))
        result = waitStep(deadline, stop);
    // The thread's answer is an event: handling it clears the busy mark.
    while (result == Result::Taken && m_host.queryBusy()) {
        m_host.processPendingEvents(waitSlice);
        // Asked again after the events: an answer that has just been delivered ends the wait
        // without a deadline check.
        if (m_host.queryBusy())
            result = waitStep(deadline, stop);
    }
    if (result == Result::Taken)
        result = lockMutex(deadline, stop);
    m_taking = false;
    if (result != Result::Taken) {
        // A take that failed has no matching release, so the timer stopped above must be started
        // again here.
        m_host.restartRefreshTimer();
        return result;
    }
    m_depth = 1;
    m_timerStopped = true;
    return Result::Taken;
}

SourceControlLock::Result SourceControlLock::takeMutex(const Cancellation &stop)
{
    if (m_depth > 0) {
        m_mutex.lock();
        handoffAcquire(&m_mutex);
        ++m_depth;
        return Result::Taken;
    }
    m_taking = true;
    const Result result = lockMutex(now() + waitLimit, stop);
    m_taking = false;
    if (result == Result::Taken) {
        m_depth = 1;
        // Tells the outermost release to leave the refresh timer alone, since this path never
        // stopped it.
        m_timerStopped = false;
    }
    return result;
}

void SourceControlLock::release()
{
    if (m_depth <= 0)
        return;
    const bool outermost = m_depth == 1;
    if (outermost && m_timerStopped)
        m_host.restartRefreshTimer();
    // Must come before the unlock: afterwards another thread can lock the mutex and pass its
    // acquire first.
    handoffRelease(&m_mutex);
    m_mutex.unlock();
    --m_depth;
}

void SourceControlLock::abandon()
{
    for (; m_depth > 0; --m_depth) {
        handoffRelease(&m_mutex);
        m_mutex.unlock();
    }
}

// m_held is computed from m_result, so m_result must stay declared before it in the class.
SourceControlLockHolder::SourceControlLockHolder(SourceControlLock &lock, const Cancellation &stop, Mode mode)
    : m_lock(lock), m_result(mode == Full ? lock.take(stop) : lock.takeMutex(stop)), m_held(taken())
{
}

SourceControlLockHolder::~SourceControlLockHolder()
{
    release();
}

void SourceControlLockHolder::release()
{
    if (m_held)
        m_lock.release();
    m_held = false;
}
