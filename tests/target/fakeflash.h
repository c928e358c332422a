#pragma once

// A flash memory for the programming tests: sparse bytes (0xFF where never
// written) anywhere in the 64-bit space, sectors of `sectorSize` bytes that
// erase whole, one chunk limit for every kind of access, and every call
// recorded as one line ("erase 0x1000 1024 -> 0x1000 4096", "program 0x1000
// 1024 last", "lock 0x1000 16", ...). A compare that touches `differAt`
// answers a difference whatever the bytes.

#include "support/memoryrange.h"
#include "target/targetmemoryinterface.h"

#include <QStringList>

#include <algorithm>
#include <map>

class FakeFlash : public TargetMemoryInterface
{
public:
    static constexpr uint64_t Nowhere = ~uint64_t(0);

    explicit FakeFlash(bool erasable = true, int byteOrder = 0, int wordSize = 4)
        : TargetMemoryInterface(byteOrder, wordSize, erasable)
    {
    }

    QStringList calls;
    std::map<uint64_t, unsigned char> bytes;
    uint32_t sectorSize = 4096;
    uint32_t chunkLimit = 1024;
    uint64_t differAt = Nowhere;
    bool differential = false;   // supportsDifferentialDownload
    bool eraseNeeded = true;     // needsErase
    MemoryRangeList ranges;

    unsigned char at(uint64_t address) const
    {
        const auto found = bytes.find(address);
        return found == bytes.end() ? 0xFF : found->second;
    }
    void store(uint64_t address, const QByteArray &data)
    {
        for (qsizetype i = 0; i < data.size(); ++i)
            bytes[address + uint64_t(i)] = uint8_t(data.at(i));
    }
    QByteArray load(uint64_t address, uint32_t length) const
    {
        QByteArray data;
        for (uint32_t i = 0; i < length; ++i)
            data.append(char(at(address + i)));
        return data;
    }

    bool supportsDifferentialDownload() const override { return differential; }
    bool needsErase() const override { return eraseNeeded; }

    void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) override
    {
        calls << QStringLiteral("write %1 %2").arg(hex(address)).arg(length);
        put(address, length, data);
    }
    bool readBlock(uint64_t address, uint32_t length, unsigned char *buffer) override
    {
        calls << QStringLiteral("read %1 %2").arg(hex(address)).arg(length);
        get(address, length, buffer);
        return true;
    }
    bool readChunk(uint64_t address, uint32_t length, unsigned char *buffer) override
    {
        calls << QStringLiteral("readChunk %1 %2").arg(hex(address)).arg(length);
        get(address, length, buffer);
        return true;
    }
    void writeChunk(uint64_t address, uint32_t length, const unsigned char *data, bool isLast) override
    {
        calls << QStringLiteral("writeChunk %1 %2%3").arg(hex(address)).arg(length).arg(isLast ? " last" : "");
        put(address, length, data);
    }
    void programChunk(uint64_t address, uint32_t length, const unsigned char *data, bool isLast) override
    {
        calls << QStringLiteral("program %1 %2%3").arg(hex(address)).arg(length).arg(isLast ? " last" : "");
        put(address, length, data);
    }
    void fillBlock(uint64_t address, uint32_t length, unsigned char byte) override
    {
        calls << QStringLiteral("fill %1 %2 %3").arg(hex(address)).arg(length).arg(byte);
        for (uint32_t i = 0; i < length; ++i)
            bytes[address + i] = byte;
    }
    bool compareBlock(uint64_t address, uint32_t length, const unsigned char *data) override
    {
        calls << QStringLiteral("compare %1 %2").arg(hex(address)).arg(length);
        if (differAt != Nowhere && differAt >= address && differAt - address < length)
            return false;
        for (uint32_t i = 0; i < length; ++i)
            if (at(address + i) != data[i])
                return false;
        return true;
    }
    void beginErase() override { calls << QStringLiteral("beginErase"); }
    void endErase() override { calls << QStringLiteral("endErase"); }
    // Erases the whole sectors that hold the range and reports them.
    void eraseRange(uint64_t address, uint32_t length, uint64_t *erasedAddress, uint32_t *erasedLength) override
    {
        const uint64_t first = address - address % sectorSize;
        const uint64_t end = length == 0 ? first : address + length - 1;
        const uint64_t last = end - end % sectorSize + (sectorSize - 1);
        const uint32_t size = uint32_t(last - first + 1);
        calls << QStringLiteral("erase %1 %2 -> %3 %4").arg(hex(address)).arg(length).arg(hex(first)).arg(size);
        for (uint64_t a = first;; ++a) {
            bytes.erase(a);
            if (a == last)
                break;
        }
        if (erasedAddress)
            *erasedAddress = first;
        if (erasedLength)
            *erasedLength = size;
    }
    void eraseAll() override { calls << QStringLiteral("eraseAll"); bytes.clear(); }
    void lockRange(uint64_t address, uint32_t length) override
    {
        calls << QStringLiteral("lock %1 %2").arg(hex(address)).arg(length);
    }
    void lockAll() override { calls << QStringLiteral("lockAll"); }
    void unlockRange(uint64_t address, uint32_t length) override
    {
        calls << QStringLiteral("unlock %1 %2").arg(hex(address)).arg(length);
    }
    void unlockAll() override { calls << QStringLiteral("unlockAll"); }
    const MemoryRangeList &memoryRanges() override { return ranges; }

    uint32_t maxWriteChunk() const override { return chunkLimit; }
    uint32_t maxReadChunk() const override { return chunkLimit; }
    uint32_t maxFillChunk() const override { return chunkLimit; }
    uint32_t maxEraseChunk() const override { return chunkLimit; }
    uint32_t maxLockChunk() const override { return chunkLimit; }
    uint32_t maxUnlockChunk() const override { return chunkLimit; }
    uint32_t maxCompareChunk() const override { return chunkLimit; }

    static QString hex(uint64_t value) { return QStringLiteral("0x%1").arg(value, 0, 16); }

private:
    void put(uint64_t address, uint32_t length, const unsigned char *data)
    {
        for (uint32_t i = 0; i < length; ++i)
            bytes[address + i] = data[i];
    }
    void get(uint64_t address, uint32_t length, unsigned char *buffer) const
    {
        for (uint32_t i = 0; i < length; ++i)
            buffer[i] = at(address + i);
    }
};
