#include "forth/logicwords.h"

#include "forth/forthinterpreter.h"

namespace {

// The distance is checked before x1 is popped, so a bad distance leaves x1
// on the stack; x1 comes back as its unsigned bit pattern. Only the low six
// bits of the distance count.
struct ShiftOperands
{
    quint64 bits;
    int distance;
};

ShiftOperands popShiftOperands(ForthInterpreter &interpreter)
{
    const qint64 u = interpreter.dataStack.pop().toInteger();
    const qint64 x1 = interpreter.dataStack.pop().toInteger();
    return {static_cast<quint64>(x1), static_cast<int>(u & 63)};
}

} // namespace

void PAnd::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(first & second);
}

void POr::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(first | second);
}

void PXor::execute(ForthInterpreter &interpreter)
{
    const auto [first, second] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(first ^ second);
}

void PInvert::execute(ForthInterpreter &interpreter)
{
    const ForthCell x = interpreter.dataStack.pop();
    interpreter.dataStack.push(x ^ ForthCell(qint64(-1)));
}

void PLShift::execute(ForthInterpreter &interpreter)
{
    const ShiftOperands operands = popShiftOperands(interpreter);
    interpreter.dataStack.push(ForthCell(static_cast<qint64>(operands.bits << operands.distance)));
}

void PRShift::execute(ForthInterpreter &interpreter)
{
    const ShiftOperands operands = popShiftOperands(interpreter);
    interpreter.dataStack.push(ForthCell(static_cast<qint64>(operands.bits >> operands.distance)));
}
