#include "forth/stackwords.h"

#include "forth/forthinterpreter.h"

#include <utility>

// Every rearranging word pops all the cells it moves, the top first, and
// then pushes them in their new order: a pop that fails leaves the cells
// popped before it removed, as everywhere in this interpreter. The most used
// words first take a short way that ends in the same stack when their
// operands are there, and the popping way otherwise.

void PDup::execute(ForthInterpreter &interpreter)
{
    ForthStack &stack = interpreter.dataStack;
    if (stack.depth() > 0) {
        stack.push(stack.top()); // full: -4 with the stack as it was, as below
        return;
    }
    const ForthCell x = interpreter.dataStack.pop();
    interpreter.dataStack.push(x);
    interpreter.dataStack.push(x);
}

void PDrop::execute(ForthInterpreter &interpreter)
{
    if (interpreter.dataStack.depth() > 0) {
        interpreter.dataStack.drop(1);
        return;
    }
    interpreter.dataStack.pop();
}

void PSwap::execute(ForthInterpreter &interpreter)
{
    ForthStack &stack = interpreter.dataStack;
    if (stack.depth() >= 2) {
        std::swap(stack.top(0), stack.top(1));
        return;
    }
    const auto [x1, x2] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(x2);
    interpreter.dataStack.push(x1);
}

void POver::execute(ForthInterpreter &interpreter)
{
    ForthStack &stack = interpreter.dataStack;
    if (stack.depth() >= 2) {
        stack.push(stack.top(1));
        return;
    }
    const ForthCell x1 = interpreter.dataStack.pick(1);
    interpreter.dataStack.push(x1);
}

void PRot::execute(ForthInterpreter &interpreter)
{
    const ForthCell x3 = interpreter.dataStack.pop();
    const auto [x1, x2] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(x2);
    interpreter.dataStack.push(x3);
    interpreter.dataStack.push(x1);
}

// The rotation opposite to ROT: ( x1 x2 x3 -- x3 x1 x2 ), so that ROT -ROT
// changes nothing.
void PMinusRot::execute(ForthInterpreter &interpreter)
{
    const ForthCell x3 = interpreter.dataStack.pop();
    const auto [x1, x2] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(x3);
    interpreter.dataStack.push(x1);
    interpreter.dataStack.push(x2);
}

void PNip::execute(ForthInterpreter &interpreter)
{
    const ForthCell x2 = interpreter.dataStack.popPair().second;
    interpreter.dataStack.push(x2);
}

void PTuck::execute(ForthInterpreter &interpreter)
{
    const auto [x1, x2] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(x2);
    interpreter.dataStack.push(x1);
    interpreter.dataStack.push(x2);
}

// Only the Integer 0 is kept single: every other kind differs from it.
void PQuestionDup::execute(ForthInterpreter &interpreter)
{
    const ForthCell x = interpreter.dataStack.pop();
    interpreter.dataStack.push(x);
    if (x != ForthCell(qint64(0)))
        interpreter.dataStack.push(x);
}

// u counts as a signed 32-bit number: 2^32 PICK is DUP.
void PPick::execute(ForthInterpreter &interpreter)
{
    const qint64 u = interpreter.dataStack.pop().toInteger();
    const qint32 distance = static_cast<qint32>(static_cast<quint32>(u));
    const ForthCell copy = interpreter.dataStack.pick(distance);
    interpreter.dataStack.push(copy);
}

void PDepth::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell(qint64(interpreter.dataStack.depth())));
}

void PTwoDup::execute(ForthInterpreter &interpreter)
{
    const auto [x1, x2] = interpreter.dataStack.popPair();
    for (int copy = 0; copy < 2; ++copy) {
        interpreter.dataStack.push(x1);
        interpreter.dataStack.push(x2);
    }
}

void PTwoDrop::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.popPair();
}

void PTwoSwap::execute(ForthInterpreter &interpreter)
{
    const ForthCell x4 = interpreter.dataStack.pop();
    const ForthCell x3 = interpreter.dataStack.pop();
    const auto [x1, x2] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(x3);
    interpreter.dataStack.push(x4);
    interpreter.dataStack.push(x1);
    interpreter.dataStack.push(x2);
}

// Reads again after the first push: the second copy is the cell that is
// then three below the top.
void PTwoOver::execute(ForthInterpreter &interpreter)
{
    for (int copy = 0; copy < 2; ++copy) {
        const ForthCell cell = interpreter.dataStack.pick(3);
        interpreter.dataStack.push(cell);
    }
}

void PToR::execute(ForthInterpreter &interpreter)
{
    interpreter.returnStack.push(interpreter.dataStack.pop());
}

void PRFrom::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(interpreter.returnStack.pop());
}

void PRFetch::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(interpreter.returnStack.pick(0));
}

void PTwoToR::execute(ForthInterpreter &interpreter)
{
    const auto [x1, x2] = interpreter.dataStack.popPair();
    interpreter.returnStack.push(x1);
    interpreter.returnStack.push(x2);
}

void PTwoRFrom::execute(ForthInterpreter &interpreter)
{
    const auto [x1, x2] = interpreter.returnStack.popPair();
    interpreter.dataStack.push(x1);
    interpreter.dataStack.push(x2);
}

void PTwoRFetch::execute(ForthInterpreter &interpreter)
{
    const ForthCell x1 = interpreter.returnStack.pick(1);
    const ForthCell x2 = interpreter.returnStack.pick(0);
    interpreter.dataStack.push(x1);
    interpreter.dataStack.push(x2);
}
