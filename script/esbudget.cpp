// The budgets of a context: the Cancellation token its runs poll and the
// memory its scripts take.

#include "script/escontext.h"

#include "script/escode.h"
#include "script/esname.h"
#include "script/esobject.h"

namespace {

// Resets the flag when the budget's error object is made, also while the
// error unwinds.
class RaisingBudgetError
{
public:
    explicit RaisingBudgetError(bool *flag) : m_flag(flag) { *m_flag = true; }
    ~RaisingBudgetError() { *m_flag = false; }
    RaisingBudgetError(const RaisingBudgetError &) = delete;
    RaisingBudgetError &operator=(const RaisingBudgetError &) = delete;

private:
    bool *m_flag;
};

} // namespace

void ESContext::setCancellation(const Cancellation &token)
{
    m_cancellation = token;
    m_callerToken = true;
}

void ESContext::clearCancellation()
{
    m_cancellation = Cancellation();
    m_callerToken = false;
}

void ESContext::startOutermostRun()
{
    if (!m_callerToken)
        m_cancellation = Cancellation::withBudget(m_defaultTimeBudget, 0, QStringLiteral("the script"));
    // Growth between runs belongs to whoever ran then.
    m_propertyMark = ESPropertyArray::bytesAllocatedOnThread();
    m_nameMark = esNameBytes();
}

void ESContext::pollRun()
{
    if (!m_cancellation.poll()) [[unlikely]]
        throwError(ESErrorKind::Error, m_cancellation.message());
    charge(0);
}

void ESContext::charge(quint64 bytes)
{
    m_memoryUsed += bytes;
    const quint64 properties = ESPropertyArray::bytesAllocatedOnThread();
    const quint64 names = esNameBytes();
    // A context made or last run on another thread saw other counters: no
    // growth to charge then.
    m_memoryUsed += (properties >= m_propertyMark ? properties - m_propertyMark : 0)
                    + (names >= m_nameMark ? names - m_nameMark : 0);
    m_propertyMark = properties;
    m_nameMark = names;
    if (!m_memoryBudget || m_memoryUsed <= m_memoryBudget || m_raisingBudgetError) [[likely]]
        return;
    // The error object itself takes a few records beyond the budget.
    RaisingBudgetError raising(&m_raisingBudgetError);
    throwError(ESErrorKind::Error, QStringLiteral("the script stopped: its memory budget of %1 MiB ran out")
                                       .arg(double(m_memoryBudget) / double(1 << 20)));
}

quint64 ESCode::bytes() const
{
    return sizeof(ESCode) + code.capacity() + lines.capacity() * sizeof(qint32) + numbers.capacity() * sizeof(double)
           + variables.capacity() * sizeof(ESProperty) + names.capacity() * sizeof(ESName *);
}
