#pragma once

// A target memory over a host byte array for the memory-interface tests:
// every primitive call is recorded as "write 0x100 4" or "read 0x100 4", and
// a read that touches `failAt` fails without writing the buffer.

#include "support/memoryrange.h"
#include "target/targetmemoryinterface.h"

#include <QByteArray>
#include <QStringList>

#include <cstring>

class FakeMemory : public TargetMemoryInterface
{
public:
    static constexpr uint64_t NoFailure = ~uint64_t(0);

    FakeMemory(int byteOrder, int wordSize, int size = 4096)
        : TargetMemoryInterface(byteOrder, wordSize, true), bytes(size, '\0')
    {
    }

    QByteArray bytes;
    QStringList calls;
    uint64_t failAt = NoFailure;
    MemoryRangeList ranges;
    int rangeQueries = 0;

    void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) override
    {
        calls << QStringLiteral("write 0x%1 %2").arg(address, 0, 16).arg(length);
        std::memcpy(bytes.data() + address, data, length);
    }
    bool readBlock(uint64_t address, uint32_t length, unsigned char *buffer) override
    {
        calls << QStringLiteral("read 0x%1 %2").arg(address, 0, 16).arg(length);
        if (failAt >= address && failAt < address + length)
            return false;
        std::memcpy(buffer, bytes.constData() + address, length);
        return true;
    }
    const MemoryRangeList &memoryRanges() override
    {
        ++rangeQueries;
        return ranges;
    }

    // The bytes at the address as hexadecimal text.
    QByteArray hexAt(uint64_t address, int length) const { return bytes.mid(qsizetype(address), length).toHex(); }
};
