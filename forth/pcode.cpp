/*
 * Implements the elements that compiled code is made of and the definitions that hold them in
 * linked lists. A definition is filled through append, closed by seal and then run from its first
 * element. Branch elements steer by overwriting the interpreter's ip, while calls and bodies hand
 * a chain to the interpreter. The base class answers unsupported requests with exceptions, which
 * subclasses override where they have something to give.
 */
#include "forth/pcode.h"

#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/threadedcode.h"

#include <utility>

pcode::pcode(QString name)
    : name(std::move(name))
{
}

pcode::~pcode() = default;

void pcode::execute(ForthInterpreter &)
{
    throw ForthException(-265, name);
}

pcode *pcode::pfa() const
{
    if (!body)
        throw ForthException(-1, name + QLatin1String(" does not have a PFA"));
    return body;
}

ForthCell pcode::cfa()
{
    throw ForthException(-1, QStringLiteral("no CFA"));
}

pcode *pcode::storeMethod() const
{
    throw ForthException(-268, name);
}

void PLabel::execute(ForthInterpreter &)
{
}

void PCFA::execute(ForthInterpreter &interpreter)
{
    interpreter.runBody(first);
}

ForthCell PCFA::cfa()
{
    return ForthCell::codeAddress(this);
}

pcode *PCFA::storeMethod() const
{
    // A definition without a store accessor, such as an ordinary colon word, throws -268 just as
    // the base class does.
    if (!privateCfa)
        throw ForthException(-268, name);
    return privateCfa;
}

void PCFA::append(pcode *element)
{
    if (sealed)
        throw ForthException(-270, name);
    // Appending changes the `next` of an element that another list (or this
    // one) may run through: neither list keeps an array that copies it.
    if (element->list) {
        element->list->dropThreaded();
        dropThreaded();
    }
    // The element now names this list as its owner, although its old list still links to it. Its
    // next is left as it was, so a reused element carries its old successors along.
    element->list = this;
    if (last)
        last->next = element;
    else
        first = element;
    last = element;
}

void PCFA::seal()
{
    if (sealed)
        return;
    // The exit label must go in before sealed is set, because append refuses a sealed list.
    // Sealing twice is harmless thanks to the early return.
    if (exitLabel)
        append(exitLabel);
    sealed = true;
}

void PCFA::dropThreaded()
{
    // Set even when no array exists yet, so that none is built later from a list that may change.
    threadingDone = true;
    if (threaded) {
        threaded->invalidate();
        threaded = nullptr;
    }
}

void PCFA::setImmediate(bool immediate)
{
    flags = immediate ? (flags | immediateFlag) : (flags & ~immediateFlag);
}

PBranch::PBranch(PLabel *target)
    : target(target)
{
}

void PBranch::execute(ForthInterpreter &interpreter)
{
    interpreter.ip = target;
}

PZBranch::PZBranch(PLabel *target)
    : target(target)
{
}

void PZBranch::execute(ForthInterpreter &interpreter)
{
    if (interpreter.dataStack.pop().toInteger() == 0)
        interpreter.ip = target;
}

PCall::PCall(pcode *target)
    : target(target)
{
}

void PCall::execute(ForthInterpreter &interpreter)
{
    interpreter.runChain(target);
}

PLiteralChild::PLiteralChild(ForthCell literal)
    : literal(std::move(literal))
{
}

void PLiteralChild::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(literal);
}

POfBranch::POfBranch(PLabel *target)
    : target(target)
{
}

void POfBranch::execute(ForthInterpreter &interpreter)
{
    // Two Integers: compared where they stand, leaving what the pops would.
    ForthStack &stack = interpreter.dataStack;
    // With selector 3 and test 5, the 5 is dropped, 3 stays for the next OF and ip moves to
    // target. With 5 and 5 both go and the branch body follows.
    if (stack.integersOnTop()) {
        if (stack.top(1).value() == stack.top(0).value()) {
            stack.drop(2);
        } else {
            stack.drop(1);
            interpreter.ip = target;
        }
        return;
    }
    // The test value lies above the selector, so it is popped first. Unequal cells of other kinds
    // leave the same stack as the fast path.
    const ForthCell test = interpreter.dataStack.pop();
    const ForthCell selector = interpreter.dataStack.pop();
    if (selector != test) {
        interpreter.dataStack.push(selector);
        interpreter.ip = target;
    }
}
