#pragma once

#include "debugger/symbolic/symbolicdebuggerinterface.h"

class TargetMemoryInterface;

// The layer that all target debuggers of the product share: the memory
// operations of the debugger interface answered from the target memory
// interface that the concrete debugger chooses per memory space and address,
// so that the memory, register and variable windows read and write target
// memory the same way for every target.
class LumoraDebugger : public SymbolicDebuggerInterface
{
public:
    // The largest dump read at once: a receiver that raises the unit count
    // beyond it gets nothing rather than an allocation of that size.
    static constexpr quint64 maximumDumpBytes = 16 * 1024 * 1024;

    // `concreteData` is kept for the concrete debugger; this layer does not use it.
    LumoraDebugger(StudioWindowDebuggerHelperFunctions *callbacks, void *concreteData);

    quint32 accessibleBytes(const QString &space, quint64 address) override;
    void dumpMemory(const QString &space, quint64 address, quint32 byteCount, int unitSize, bool aligned,
                    MemoryDump *dump) override;
    void writeMemoryValue(const QString &space, quint64 address, quint64 value, int size,
                          bool sizedAccess) override;
    quint32 readMemory(const QString &space, quint64 address, quint32 count, unsigned char *buffer) override;
    quint32 writeMemory(const QString &space, quint64 address, quint32 count, const unsigned char *buffer) override;

    // The target memory interface that serves the address of the space, or null.
    virtual TargetMemoryInterface *memoryInterfaceFor(const QString &space, quint64 address) = 0;

protected:
    void *concreteData() const { return m_concreteData; }

private:
    void *m_concreteData;
};
