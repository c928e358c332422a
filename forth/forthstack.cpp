#include "forth/forthstack.h"

#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/pcode.h"

#include <algorithm>

void ForthStack::throwOverflow()
{
    throw ForthException(-4);
}

void ForthStack::throwUnderflow()
{
    throw ForthException(-3);
}

void ForthStack::setDepth(int depth)
{
    count = std::clamp(depth, 0, capacity);
}

const ForthCell &ForthStack::pick(qint64 u) const
{
    if (u < 0 || u >= count)
        throw ForthException(-24);
    return cells[count - 1 - u];
}

CSEntry::~CSEntry() = default;

CSOfSys::CSOfSys(ForthInterpreter &interpreter)
    : label(interpreter.make<PLabel>())
{
    interpreter.compile(interpreter.make<POfBranch>(label));
}

void ControlStack::push(CSEntry *entry)
{
    if (count == capacity)
        throw ForthException(-22, QStringLiteral("control stack overflow"));
    entries[count] = entry;
    ++count;
}

CSEntry *ControlStack::pop()
{
    if (count == 0)
        throw ForthException(-22, QStringLiteral("control stack underflow"));
    --count;
    return entries[count];
}

CSEntry *ControlStack::pick(qint64 u) const
{
    if (u < 0 || u >= count)
        throw ForthException(-22, QStringLiteral("CS-PICK outside stack"));
    return entries[count - 1 - u];
}

int ControlStack::findInner(const std::type_info &type, int n) const
{
    int found = 0;
    for (int distance = 0; distance < count; ++distance) {
        const CSEntry *entry = entries[count - 1 - distance];
        if (typeid(*entry) == type && ++found == n)
            return distance;
    }
    return -1;
}
