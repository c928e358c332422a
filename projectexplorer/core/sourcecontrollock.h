#pragma once

// The user-interface thread's hold on the source-control mutex around a
// provider call, made safe against the status thread and against itself.
//
// take() (the outermost holder only): stop the refresh timer, wait for the
// status thread to end, deliver pending events (never user input) while a
// status query is still busy, so that its answer is handled, then lock the
// mutex. Every wait is bounded: it polls the runner's cancellation token
// (the IDE's Stop) and gives up after waitLimit milliseconds of the
// injected clock, the runner's own command limit plus a grace. A wait that
// gives up means the provider does not answer; nothing is held then.
//
// A holder that takes the lock while it is already held (a dialog opened
// under the lock runs a hook that takes it again) only counts the depth
// and locks the recursive mutex again: it never waits for the thread,
// which may itself be waiting for this very mutex. release() undoes one
// take; only the outermost release restarts the refresh timer (0 ms) and
// clears the held mark. While depth() is above 0 the refresh queue's status
// steps must not launch a query (they note it and requeue).
//
// The object lives on the user-interface thread; the host reaches the
// timer, the thread and the event loop for it.
//
//     SourceControlLockHolder hold(window.sourceControlLock(), token);
//     if (!hold.taken())
//         return; // the provider counts as hung
//     provider->commit(...);

#include "support/cancellation.h"

#include <QtGlobal>

#include <functional>

class QRecursiveMutex;

class SourceControlLockHost
{
public:
    virtual ~SourceControlLockHost();
    virtual void stopRefreshTimer() = 0;
    // Starts the zero-delay single-shot refresh timer.
    virtual void restartRefreshTimer() = 0;
    // Waits at most `milliseconds` for the status thread to end, then
    // delivers pending events other than user input (a timer may cancel
    // the token); true when the thread is not running.
    virtual bool waitForStatusThread(int milliseconds) = 0;
    // A launched status query has not yet been answered.
    virtual bool queryBusy() const = 0;
    // Delivers pending events other than user input, waiting at most
    // `milliseconds` for one to come.
    virtual void processPendingEvents(int milliseconds) = 0;
};

class SourceControlLock
{
public:
    // Milliseconds since an arbitrary start.
    using Clock = std::function<qint64()>;
    enum class Result { Taken, Hung, Stopped };

    static constexpr int waitLimit = 10000 + 5000; // the runner's command limit plus a grace
    static constexpr int waitSlice = 10;

    // A null clock uses a monotonic one.
    SourceControlLock(SourceControlLockHost &host, QRecursiveMutex &mutex, Clock clock = Clock());
    SourceControlLock(const SourceControlLock &) = delete;
    SourceControlLock &operator=(const SourceControlLock &) = delete;

    // The full protocol (see above) when not held; else one level deeper.
    Result take(const Cancellation &stop);
    // The mutex alone: no timer stop, no wait for the thread (the login
    // dialog's connect); the wait for the mutex is bounded the same way.
    Result takeMutex(const Cancellation &stop);
    // Undoes one successful take or takeMutex.
    void release();
    // Unlocks every level without a word to the host (its owner is going).
    void abandon();

    int depth() const { return m_depth; }
    bool isHeld() const { return m_depth > 0; }
    // An outermost take is waiting (events run meanwhile; a status step
    // that comes due then must not start a second wait).
    bool isTaking() const { return m_taking; }

private:
    Result lockMutex(qint64 deadline, const Cancellation &stop);
    Result waitStep(qint64 deadline, const Cancellation &stop) const;
    qint64 now() const;

    SourceControlLockHost &m_host;
    QRecursiveMutex &m_mutex;
    Clock m_clock;
    int m_depth = 0;
    bool m_timerStopped = false;
    bool m_taking = false;
};

// Takes the lock for its scope (RAII): released by the destructor, also on
// an exception, when it was taken.
class SourceControlLockHolder
{
public:
    enum Mode { Full, MutexOnly };
    SourceControlLockHolder(SourceControlLock &lock, const Cancellation &stop, Mode mode = Full);
    ~SourceControlLockHolder();
    SourceControlLockHolder(const SourceControlLockHolder &) = delete;
    SourceControlLockHolder &operator=(const SourceControlLockHolder &) = delete;

    bool taken() const { return m_result == SourceControlLock::Result::Taken; }
    bool held() const { return m_held; }
    SourceControlLock::Result result() const { return m_result; }
    // Releases early; the destructor then does nothing.
    void release();

private:
    SourceControlLock &m_lock;
    SourceControlLock::Result m_result;
    bool m_held;
};
