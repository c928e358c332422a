/*
 * Pops the operands of a comparison, lets ForthCell or plain 64-bit operators decide, and leaves
 * an Integer flag. PEquals and PLessThan first try compareIntegersOnTop, which overwrites a cell
 * in place, and fall back to popPair for other kinds of cell. The comparisons with zero share
 * compareWithZero, and PUGreaterThan and PWithin cast their integers to quint64 first. Outside the
 * in-place path, flags go through pushFlag.
 */
#include "forth/comparisonwords.h"

#include "forth/forthinterpreter.h"

#include <functional>

namespace {

// The two true flags of this word set.
constexpr qint64 trueOne = 1;
constexpr qint64 trueAllBits = -1;

// True is 1 unless the caller passes trueAllBits, as PLessThan and PWithin do.
void pushFlag(ForthInterpreter &interpreter, bool condition, qint64 trueFlag = trueOne)
{
    interpreter.dataStack.push(ForthCell(condition ? trueFlag : qint64(0)));
}

// The top cell against the Integer 0 (x on the left).
template<class Compare>
void compareWithZero(ForthInterpreter &interpreter, Compare compare)
{
    const ForthCell x = interpreter.dataStack.pop();
    pushFlag(interpreter, compare(x, ForthCell(qint64(0))));
}

// Two Integers on top: replaced by the flag of compare(first, second) at
// once, with the stack the popping way would leave.
template<class Compare>
bool compareIntegersOnTop(ForthInterpreter &interpreter, Compare compare, qint64 trueFlag)
{
    ForthStack &stack = interpreter.dataStack;
    // A false return comes before any change to the stack, so the caller's popPair still finds
    // both operands.
    if (!stack.integersOnTop())
        return false;
    ForthCell &first = stack.top(1);
    // Both values are read before the lower cell is overwritten, and the drop comes last: 3 5
    // under std::less leaves a single -1.
    first.setValue(compare(first.value(), stack.top(0).value()) ? trueFlag : 0);
    stack.drop(1);
    return true;
}

} // namespace

void PEquals::execute(ForthInterpreter &interpreter)
{
    if (compareIntegersOnTop(interpreter, std::equal_to<>(), trueOne))
        return;
    const auto [first, second] = interpreter.dataStack.popPair();
    pushFlag(interpreter, first == second);
}

void PNotEquals::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    pushFlag(interpreter, first != second);
}

void PLessThan::execute(ForthInterpreter &interpreter)
{
    if (compareIntegersOnTop(interpreter, std::less<>(), trueAllBits))
        return;
    const auto [first, second] = interpreter.dataStack.popPair();
    pushFlag(interpreter, first < second, trueAllBits);
}

void PGreaterThan::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    pushFlag(interpreter, first > second);
}

void PGreaterEqual::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    pushFlag(interpreter, first >= second);
}

void PZeroEquals::execute(ForthInterpreter &interpreter)
{
    compareWithZero(interpreter, [](const ForthCell &x, const ForthCell &zero) { return x == zero; });
}

void PZeroNotEquals::execute(ForthInterpreter &interpreter)
{
    compareWithZero(interpreter, [](const ForthCell &x, const ForthCell &zero) { return x != zero; });
}

void PZeroLess::execute(ForthInterpreter &interpreter)
{
    // No trueFlag is passed on this path, so true is 1 here although PLessThan gives -1.
    compareWithZero(interpreter, [](const ForthCell &x, const ForthCell &zero) { return x < zero; });
}

void PZeroGreater::execute(ForthInterpreter &interpreter)
{
    compareWithZero(interpreter, [](const ForthCell &x, const ForthCell &zero) { return x > zero; });
}

void PZeroGreaterEqual::execute(ForthInterpreter &interpreter)
{
    compareWithZero(interpreter, [](const ForthCell &x, const ForthCell &zero) { return x >= zero; });
}

void PUGreaterThan::execute(ForthInterpreter &interpreter)
{
    // The top item is the right operand. Seen as unsigned, -1 is 2^64 - 1, so -1 against 1 gives
    // true.
    const auto u2 = static_cast<quint64>(interpreter.dataStack.pop().toInteger());
    const auto u1 = static_cast<quint64>(interpreter.dataStack.pop().toInteger());
    pushFlag(interpreter, u1 > u2);
}

// (n - lo) below (hi - lo), both wrapped and compared unsigned: lo <= n < hi,
// or outside [hi, lo) when lo is above hi.
void PWithin::execute(ForthInterpreter &interpreter)
{
    const auto hi = static_cast<quint64>(interpreter.dataStack.pop().toInteger());
    const auto lo = static_cast<quint64>(interpreter.dataStack.pop().toInteger());
    const auto n = static_cast<quint64>(interpreter.dataStack.pop().toInteger());
    // With lo 5 and hi 10, n = 7 gives 2 < 5, true, while n = 4 wraps to 2^64 - 1 and is false.
    // Equal bounds make the right side 0, so no n matches.
    pushFlag(interpreter, n - lo < hi - lo, trueAllBits);
}
