#pragma once

#include "support/hexception.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

// The one stop discipline of everything that runs outside input: script and
// STAPL interpreters, Forth, the target links and child processes. A token
// carries a deadline, a budget of steps (instructions, packets, whatever the
// runner counts) and a cancel flag that any thread may raise; the runner polls
// it where a run can go on for ever (backward jumps, calls, waits for a peer).
//
// Copies share one state, as Qt's value types share theirs: the stop button
// holds a copy of the token the interpreter polls. A default token never
// stops anything by itself but can still be cancelled.
//
// poll() is cheap enough for an interpreter's backward jumps: it counts the
// steps and reads the atomic flag each time, and the clock only every
// clockInterval steps.
class Cancellation
{
public:
    enum class Reason { None, Cancelled, Deadline, StepBudget };
    using Clock = std::chrono::steady_clock;

    Cancellation();

    // A token that stops after `time` (0: no deadline) and `steps` counted
    // steps (0: unlimited). `what` names the run in the stop message.
    static Cancellation withBudget(std::chrono::milliseconds time, quint64 steps = 0,
                                   const QString &what = QString());

    void setDeadline(std::chrono::milliseconds fromNow);
    void setStepBudget(quint64 steps);
    void setWhat(const QString &what);

    // May be called from any thread; the run stops at its next poll.
    void cancel();

    // False once the run must stop (cancelled, past its deadline or out of
    // steps); from then on it stays false.
    bool poll(quint64 steps = 1)
    {
        State &s = *m_state;
        if (s.reason.load(std::memory_order_relaxed) != Reason::None)
            return false;
        s.steps += steps;
        if (s.stepBudget && s.steps > s.stepBudget)
            return stop(Reason::StepBudget);
        if (s.hasDeadline && (s.sinceClock += steps) >= clockInterval) {
            s.sinceClock = 0;
            if (Clock::now() >= s.deadline)
                return stop(Reason::Deadline);
        }
        return true;
    }
    // Like poll, but reads the clock now: for links waiting on a peer.
    bool check();
    // Time left before the deadline (for a wait), or `fallback` without one;
    // never negative.
    std::chrono::milliseconds remaining(std::chrono::milliseconds fallback) const;

    bool stopped() const { return reason() != Reason::None; }
    Reason reason() const { return m_state->reason.load(std::memory_order_relaxed); }
    quint64 stepsTaken() const { return m_state->steps; }
    // Steps the budget still allows; the largest number without a budget.
    quint64 stepsLeft() const
    {
        const State &s = *m_state;
        if (!s.stepBudget)
            return ~quint64(0);
        return s.steps >= s.stepBudget ? 0 : s.stepBudget - s.steps;
    }
    // Why the run stopped, naming the budget ("... stopped: its time budget of
    // 60 s ran out"); empty while it may go on.
    QString message() const;
    // Throws CancelledException with message() when stopped.
    void throwIfStopped() const;

    static constexpr quint64 clockInterval = 1024;

private:
    struct State
    {
        std::atomic<Reason> reason{Reason::None};
        quint64 steps = 0;
        quint64 stepBudget = 0;
        quint64 sinceClock = 0;
        bool hasDeadline = false;
        Clock::time_point deadline;
        std::chrono::milliseconds timeBudget{0};
        QString what;
    };
    bool stop(Reason reason);

    std::shared_ptr<State> m_state;
};

// A run ended by its Cancellation token: cancelled or out of budget.
class CancelledException : public HException
{
public:
    using HException::HException;
};
