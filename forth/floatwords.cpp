/*
 * Replaces the Float on top of the data stack with the result of one C library function. The
 * lambdas capture nothing, so they convert to the plain function pointer the shared helper takes,
 * and they pick the double overload.
 */
#include "forth/floatwords.h"

#include "forth/forthinterpreter.h"

#include <cmath>

namespace {

void applyToFloat(ForthInterpreter &interpreter, double (*function)(double))
{
    const double r1 = interpreter.dataStack.pop().toFloat();
    interpreter.dataStack.push(ForthCell(function(r1)));
}

} // namespace

void PFloor::execute(ForthInterpreter &interpreter)
{
    applyToFloat(interpreter, [](double r) { return std::floor(r); });
}

void PFSin::execute(ForthInterpreter &interpreter)
{
    applyToFloat(interpreter, [](double r) { return std::sin(r); });
}

void PFCos::execute(ForthInterpreter &interpreter)
{
    applyToFloat(interpreter, [](double r) { return std::cos(r); });
}

void PFTan::execute(ForthInterpreter &interpreter)
{
    applyToFloat(interpreter, [](double r) { return std::tan(r); });
}
