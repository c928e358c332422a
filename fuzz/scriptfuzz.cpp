#include "fuzz/scriptfuzz.h"

#include "script/escontext.h"
#include "script/esexception.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

namespace {

// Stops a run after a budget of polls (backward jumps and calls) or of time,
// whichever ends first, and bounds the memory its scripts take; the budget is
// renewed for each input.
class BudgetedContext : public ESContext
{
public:
    static constexpr quint64 StepBudget = 20000;
    static constexpr std::chrono::milliseconds TimeBudget{250};
    static constexpr quint64 MemoryBudget = quint64(64) << 20;

    void renew()
    {
        setCancellation(Cancellation::withBudget(TimeBudget, StepBudget, QStringLiteral("the fuzzed script")));
        setMemoryBudget(memoryUsed() + MemoryBudget);
    }
};

// A context serves a few hundred inputs, or fewer when they made it large,
// then a fresh one drops the objects, globals and texts they left behind.
BudgetedContext *sharedContext()
{
    static std::unique_ptr<BudgetedContext> context;
    static int uses = 0;
    if (!context || ++uses > 200 || context->memoryUsed() > BudgetedContext::MemoryBudget) {
        context.reset();
        context = std::make_unique<BudgetedContext>();
        ESContext::create(nullptr, context.get());
        uses = 0;
    }
    return context.get();
}

} // namespace

int fuzzScript(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    BudgetedContext *const context = sharedContext();
    context->renew();
    try {
        const ESCompletion completion = context->evaluate(QStringLiteral("fuzz.js"), QString::fromUtf8(bytes));
        (void)completion;
    } catch (const ESFatalError &) {
    }
    // Whatever happened, the next input starts from a clean state.
    if (context->stackTop() != 0 || context->nesting() != 0 || context->scopeChain())
        __builtin_trap();
    return 0;
}
