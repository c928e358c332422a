#pragma once

#include <QtGlobal>

// The receiver of SymbolicDebuggerInterface::dumpMemory: told once where the
// units start and how many will come (it may change the count), then handed
// each unit in ascending address order.
class MemoryDump
{
public:
    virtual ~MemoryDump();

    virtual void dumpStart(quint64 firstAddress, int addressDigits, int unitSize, quint32 &unitCount);
    virtual void dumpValue(quint64 address, quint64 value) = 0;
};
