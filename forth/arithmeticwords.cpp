#include "forth/arithmeticwords.h"

#include "forth/forthinterpreter.h"

#include <utility>

// The arithmetic itself, its kind rules and its wrap are the cell
// operations'; the words only pop, order the checks and push.

namespace {

// The operands of */ and */MOD, each checked right after its pop (x3 first),
// and the wrapped product x1 * x2 with the divisor x3.
std::pair<ForthCell, ForthCell> popScaleOperands(ForthInterpreter &interpreter)
{
    const ForthCell x3(interpreter.dataStack.pop().toInteger());
    const ForthCell x2(interpreter.dataStack.pop().toInteger());
    const ForthCell x1(interpreter.dataStack.pop().toInteger());
    return {x1 * x2, x3};
}

// Remainder, then quotient; the quotient is computed first so that a zero
// divisor throws before anything is pushed.
void pushRemainderAndQuotient(ForthInterpreter &interpreter, const ForthCell &dividend, const ForthCell &divisor)
{
    const ForthCell quotient = dividend / divisor;
    const ForthCell remainder = dividend % divisor;
    interpreter.dataStack.push(remainder);
    interpreter.dataStack.push(quotient);
}

// Two's complement wrap without signed overflow.
qint64 wrappedInteger(quint64 value)
{
    return static_cast<qint64>(value);
}

} // namespace

void PPlus::execute(ForthInterpreter &interpreter)
{
    ForthStack &stack = interpreter.dataStack;
    if (stack.integersOnTop()) {
        stack.top(1).setValue(wrappedInteger(quint64(stack.top(1).value()) + quint64(stack.top(0).value())));
        stack.drop(1);
        return;
    }
    const auto [first, second] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(first + second);
}

void PMinus::execute(ForthInterpreter &interpreter)
{
    ForthStack &stack = interpreter.dataStack;
    if (stack.integersOnTop()) {
        stack.top(1).setValue(wrappedInteger(quint64(stack.top(1).value()) - quint64(stack.top(0).value())));
        stack.drop(1);
        return;
    }
    const auto [first, second] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(first - second);
}

void PStar::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(first * second);
}

void PSlash::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(first / second);
}

void PMod::execute(ForthInterpreter &interpreter)
{
    ForthStack &stack = interpreter.dataStack;
    // 0 throws and -1 is the one divisor that can overflow: both the long way.
    if (stack.integersOnTop() && stack.top(0).value() != 0 && stack.top(0).value() != -1) {
        stack.top(1).setValue(stack.top(1).value() % stack.top(0).value());
        stack.drop(1);
        return;
    }
    const auto [first, second] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(first % second);
}

void PSlashMod::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    pushRemainderAndQuotient(interpreter, first, second);
}

void PStarSlash::execute(ForthInterpreter &interpreter)
{
    const auto [product, divisor] = popScaleOperands(interpreter);
    interpreter.dataStack.push(product / divisor);
}

void PStarSlashMod::execute(ForthInterpreter &interpreter)
{
    const auto [product, divisor] = popScaleOperands(interpreter);
    pushRemainderAndQuotient(interpreter, product, divisor);
}

void POnePlus::execute(ForthInterpreter &interpreter)
{
    const ForthCell x = interpreter.dataStack.pop();
    interpreter.dataStack.push(x + ForthCell(qint64(1)));
}

void POneMinus::execute(ForthInterpreter &interpreter)
{
    const ForthCell x = interpreter.dataStack.pop();
    interpreter.dataStack.push(x - ForthCell(qint64(1)));
}

void PTwoStar::execute(ForthInterpreter &interpreter)
{
    const ForthCell x = interpreter.dataStack.pop();
    interpreter.dataStack.push(ForthCell(x.toInteger()) * ForthCell(qint64(2)));
}

// An arithmetic shift: the quotient by 2 taken toward minus infinity.
void PTwoSlash::execute(ForthInterpreter &interpreter)
{
    const qint64 x = interpreter.dataStack.pop().toInteger();
    interpreter.dataStack.push(ForthCell(qint64(x >> 1)));
}

// The comparison with 0 takes integers only, so an address is refused.
void PAbs::execute(ForthInterpreter &interpreter)
{
    const ForthCell x = interpreter.dataStack.pop();
    const ForthCell zero(qint64(0));
    interpreter.dataStack.push(x < zero ? zero - x : x);
}

void PNegate::execute(ForthInterpreter &interpreter)
{
    const ForthCell x(interpreter.dataStack.pop().toInteger());
    interpreter.dataStack.push(ForthCell(qint64(0)) - x);
}

void PMax::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(first < second ? second : first);
}

void PMin::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(first > second ? second : first);
}
