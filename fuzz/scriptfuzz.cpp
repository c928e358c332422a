#include "fuzz/scriptfuzz.h"

#include "script/escontext.h"
#include "script/esexception.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <memory>

namespace {

// Stops a run after a budget of instructions or of time, whichever ends
// first; the budget is renewed for each input.
class BudgetedContext : public ESContext
{
public:
    static constexpr int InstructionBudget = 50000;
    static constexpr qint64 MillisecondBudget = 1000;

    void renew()
    {
        m_instructions = 0;
        m_clock.start();
    }

    bool shouldContinue() override
    {
        if (++m_instructions > InstructionBudget)
            return false;
        return (m_instructions & 63) != 0 || m_clock.elapsed() < MillisecondBudget;
    }

private:
    int m_instructions = 0;
    QElapsedTimer m_clock;
};

// A context serves a few hundred inputs, then a fresh one drops the objects
// and globals they left behind.
BudgetedContext *sharedContext()
{
    static std::unique_ptr<BudgetedContext> context;
    static int uses = 0;
    if (!context || ++uses > 200) {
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
