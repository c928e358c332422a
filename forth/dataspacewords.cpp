/*
 * Moves cells between the data stack and memory regions through ForthCell::store and
 * ForthCell::fetch. The address is popped first, the value after it. PComma, PAllot and PHere get
 * their region from ensureDataSpace, and address steps are made by adding an Integer cell.
 */
#include "forth/dataspacewords.h"

#include "forth/forthinterpreter.h"
#include "forth/pmemory.h"

void PStore::execute(ForthInterpreter &interpreter)
{
    const ForthCell address = interpreter.dataStack.pop();
    const ForthCell value = interpreter.dataStack.pop();
    ForthCell::store(address, value);
}

void PFetch::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell::fetch(interpreter.dataStack.pop()));
}

void PPlusStore::execute(ForthInterpreter &interpreter)
{
    const ForthCell address = interpreter.dataStack.pop();
    const ForthCell amount = interpreter.dataStack.pop();
    // The fetched cell is the left operand, so a stored data address can be moved by an integer
    // amount.
    ForthCell::store(address, ForthCell::fetch(address) + amount);
}

void PTwoStore::execute(ForthInterpreter &interpreter)
{
    const ForthCell address = interpreter.dataStack.pop();
    // The top value goes to the address itself and the one below it to the next cell: 1 2 addr 2!
    // stores 2, then 1.
    ForthCell::store(address, interpreter.dataStack.pop());
    const ForthCell next = address + ForthCell(qint64(1));
    ForthCell::store(next, interpreter.dataStack.pop());
}

void PTwoFetch::execute(ForthInterpreter &interpreter)
{
    const ForthCell address = interpreter.dataStack.pop();
    // The second cell is pushed first, so 2@ restores the order that 2! took.
    interpreter.dataStack.push(ForthCell::fetch(address + ForthCell(qint64(1))));
    interpreter.dataStack.push(ForthCell::fetch(address));
}

void PComma::execute(ForthInterpreter &interpreter)
{
    const ForthCell cell = interpreter.ensureDataSpace()->allot(1);
    ForthCell::store(cell, interpreter.dataStack.pop());
}

void PAllot::execute(ForthInterpreter &interpreter)
{
    PMemory *region = interpreter.ensureDataSpace();
    // The region is made current before the count is popped, so it remains even if the pop fails.
    region->allot(interpreter.dataStack.pop().toInteger());
}

void PHere::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(interpreter.ensureDataSpace()->here());
}

void PCharPlus::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(interpreter.dataStack.pop() + ForthCell(qint64(1)));
}

void PChars::execute(ForthInterpreter &interpreter)
{
    // A character takes one address unit, so the count needs no scaling.
    interpreter.dataStack.push(interpreter.dataStack.pop());
}
