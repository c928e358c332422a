#include "debugger/symbolic/lumoradebugger.h"

#include "debugger/symbolic/memorydump.h"
#include "support/byteorder.h"
#include "support/memoryrange.h"
#include "target/targetmemoryinterface.h"

#include <algorithm>
#include <memory>

namespace {

bool isAccessWidth(int size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// Reads `count` units of one width into values; false when the read fails.
template<class Unit>
bool readUnits(TargetMemoryInterface &memory, bool (TargetMemoryInterface::*read)(uint64_t, uint32_t, Unit *),
               quint64 address, quint32 count, quint64 *values)
{
    const auto units = std::make_unique<Unit[]>(count);
    if (!(memory.*read)(address, count, units.get()))
        return false;
    std::copy(units.get(), units.get() + count, values);
    return true;
}

// Reads `count` units with target accesses of the unit's width and hands
// them out; nothing is handed out when the read fails.
void dumpUnitAccesses(TargetMemoryInterface &memory, quint64 address, quint32 count, int unitSize,
                      MemoryDump &dump)
{
    const auto values = std::make_unique<quint64[]>(count);
    bool ok = false;
    switch (unitSize) {
    case 1:
        ok = readUnits<unsigned char>(memory, &TargetMemoryInterface::readBlock, address, count, values.get());
        break;
    case 2:
        ok = readUnits<uint16_t>(memory, &TargetMemoryInterface::readUint16s, address, count, values.get());
        break;
    case 4:
        ok = readUnits<uint32_t>(memory, &TargetMemoryInterface::readUint32s, address, count, values.get());
        break;
    case 8:
        ok = readUnits<uint64_t>(memory, &TargetMemoryInterface::readUint64s, address, count, values.get());
        break;
    default:
        return;
    }
    if (!ok)
        return;
    for (quint32 i = 0; i < count; ++i)
        dump.dumpValue(address + quint64(i) * quint64(unitSize), values[i]);
}

// Reads the units as one block of bytes and assembles each in the memory's
// byte order.
void dumpBlock(TargetMemoryInterface &memory, quint64 address, quint32 count, int unitSize, MemoryDump &dump)
{
    const quint32 length = count * quint32(unitSize);
    const auto bytes = std::make_unique<unsigned char[]>(length);
    if (!memory.readBlock(address, length, bytes.get()))
        return;
    for (quint32 i = 0; i < count; ++i) {
        const int offset = int(i) * unitSize;
        dump.dumpValue(address + quint64(offset), getUintN(bytes.get(), offset, unitSize, memory.isBigEndian()));
    }
}

} // namespace

LumoraDebugger::LumoraDebugger(StudioWindowDebuggerHelperFunctions *callbacks, void *concreteData)
    : SymbolicDebuggerInterface(callbacks), m_concreteData(concreteData)
{
}

quint32 LumoraDebugger::accessibleBytes(const QString &space, quint64 address)
{
    TargetMemoryInterface *memory = memoryInterfaceFor(space, address);
    if (!memory)
        return 0;
    const MemoryRange *range = memory->memoryRanges().findAddress(address);
    if (!range)
        return 0;
    // Inclusive bounds; a count beyond 32 bits is held at the largest one.
    const quint64 last = range->high() - address;
    return last >= 0xFFFFFFFFu ? 0xFFFFFFFFu : quint32(last + 1);
}

void LumoraDebugger::dumpMemory(const QString &space, quint64 address, quint32 byteCount, int unitSize,
                                bool aligned, MemoryDump *dump)
{
    TargetMemoryInterface *memory = memoryInterfaceFor(space, address);
    if (!memory || !dump || unitSize < 1 || unitSize > 8)
        return;
    const quint32 available = accessibleBytes(space, address);
    if (aligned && (unitSize == 2 || unitSize == 4 || unitSize == 8))
        address &= ~quint64(unitSize - 1);
    // A partial trailing unit counts as one.
    quint32 count = quint32((quint64(std::min(available, byteCount)) + quint64(unitSize) - 1) / quint64(unitSize));
    // Target addresses are shown with two digits per byte of address width.
    dump->dumpStart(address, 2 * memory->wordSize(), unitSize, count);
    if (count == 0 || quint64(count) * quint64(unitSize) > maximumDumpBytes)
        return;
    if (aligned) {
        if (isAccessWidth(unitSize))
            dumpUnitAccesses(*memory, address, count, unitSize, *dump);
        return;
    }
    dumpBlock(*memory, address, count, unitSize, *dump);
}

void LumoraDebugger::writeMemoryValue(const QString &space, quint64 address, quint64 value, int size,
                                      bool sizedAccess)
{
    TargetMemoryInterface *memory = memoryInterfaceFor(space, address);
    if (!memory)
        return;
    if (!sizedAccess) {
        if (size >= 1 && size <= 8)
            memory->pokeValue(address, size, value);
        return;
    }
    switch (size) {
    case 1:
        memory->pokeByte(address, static_cast<unsigned char>(value));
        break;
    case 2:
        memory->pokeUint16(address, static_cast<uint16_t>(value));
        break;
    case 4:
        memory->pokeUint32(address, static_cast<uint32_t>(value));
        break;
    case 8:
        memory->pokeUint64(address, value);
        break;
    default:
        break;
    }
}

quint32 LumoraDebugger::readMemory(const QString &space, quint64 address, quint32 count, unsigned char *buffer)
{
    TargetMemoryInterface *memory = memoryInterfaceFor(space, address);
    if (!memory || count == 0)
        return 0;
    // A failed read is no data: the caller must not take the buffer for memory.
    return memory->readBlock(address, count, buffer) ? count : 0;
}

quint32 LumoraDebugger::writeMemory(const QString &space, quint64 address, quint32 count,
                                    const unsigned char *buffer)
{
    TargetMemoryInterface *memory = memoryInterfaceFor(space, address);
    if (!memory || count == 0)
        return 0;
    memory->writeBlock(address, count, buffer);
    return count;
}
