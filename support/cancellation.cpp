/*
 * Records why a run has to stop and words that reason for the user. The limits and the reason live
 * in a State held by pointer; cancel(), check() and throwIfStopped() work on it. The reason leaves
 * None once, through a compare-exchange, so the first cause is the one message() reports.
 */
#include "support/cancellation.h"

Cancellation::Cancellation() : m_state(std::make_shared<State>()) {}

Cancellation Cancellation::withBudget(std::chrono::milliseconds time, quint64 steps, const QString &what)
{
    Cancellation token;
    // Without a positive time no deadline is set; the step count is handed on as it is.
    if (time.count() > 0)
        token.setDeadline(time);
    token.setStepBudget(steps);
    token.setWhat(what);
    return token;
}

void Cancellation::setDeadline(std::chrono::milliseconds fromNow)
{
    // Zero or a negative time switches the deadline off.
    m_state->hasDeadline = fromNow.count() > 0;
    m_state->timeBudget = fromNow;
    m_state->deadline = Clock::now() + fromNow;
    m_state->sinceClock = 0;
}

void Cancellation::setStepBudget(quint64 steps) { m_state->stepBudget = steps; }

void Cancellation::setWhat(const QString &what) { m_state->what = what; }

void Cancellation::cancel()
{
    Reason expected = Reason::None;
    m_state->reason.compare_exchange_strong(expected, Reason::Cancelled);
}

bool Cancellation::stop(Reason reason)
{
    Reason expected = Reason::None;
    m_state->reason.compare_exchange_strong(expected, reason);
    // The constant false lets check() record the reason and return in one statement.
    return false;
}

bool Cancellation::check()
{
    // An earlier stop ends here, before the clock is read.
    if (!poll(0))
        return false;
    if (m_state->hasDeadline && Clock::now() >= m_state->deadline)
        return stop(Reason::Deadline);
    return true;
}

std::chrono::milliseconds Cancellation::remaining(std::chrono::milliseconds fallback) const
{
    if (!m_state->hasDeadline)
        return fallback;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_state->deadline - Clock::now());
    // Clamped, so an expired deadline gives 0 and not a negative wait.
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

static QString budgetText(std::chrono::milliseconds time)
{
    // 2000 ms reads "2 s", while 1500 ms stays "1500 ms".
    if (time.count() % 1000 == 0)
        return QStringLiteral("%1 s").arg(time.count() / 1000);
    return QStringLiteral("%1 ms").arg(time.count());
}

QString Cancellation::message() const
{
    const QString what = m_state->what.isEmpty() ? QStringLiteral("the run") : m_state->what;
    switch (reason()) {
    case Reason::None:
        return QString();
    case Reason::Cancelled:
        return QStringLiteral("%1 was cancelled").arg(what);
    case Reason::Deadline:
        return QStringLiteral("%1 stopped: its time budget of %2 ran out").arg(what, budgetText(m_state->timeBudget));
    case Reason::StepBudget:
        return QStringLiteral("%1 stopped: its budget of %2 steps ran out").arg(what).arg(m_state->stepBudget);
    }
    return QString();
}

void Cancellation::throwIfStopped() const
{
    if (stopped())
        throw CancelledException(message());
}
