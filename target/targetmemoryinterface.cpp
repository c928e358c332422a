#include "target/targetmemoryinterface.h"

#include "support/byteorder.h"
#include "support/hexception.h"
#include "support/memoryrange.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The last address of an access. An access of a 32-bit address that runs
// past the top of the 32-bit space wraps to 0, as the target's bus does.
// An empty access counts as its first byte.
uint64_t accessEnd(uint64_t address, uint32_t length)
{
    const uint64_t end = address + (length ? length : 1) - 1;
    if (address <= 0xFFFFFFFFu && end > 0xFFFFFFFFu)
        return end & 0xFFFFFFFFu;
    return end;
}

bool isUsable(const MemoryRange *range, bool forReading)
{
    const int access = range->access();
    return access == MemoryRange::ReadWrite
        || access == (forReading ? MemoryRange::ReadOnly : MemoryRange::WriteOnly);
}

// Writes `count` values of `size` bytes, converted by `store`, in staging
// pieces through writeBlock.
template<typename Store>
void writeStaged(TargetMemoryInterface &memory, uint64_t address, uint32_t count, int size, Store store)
{
    unsigned char staging[TargetMemoryInterface::StagingSize];
    const uint32_t perPiece = TargetMemoryInterface::StagingSize / uint32_t(size);
    uint32_t done = 0;
    while (done < count) {
        const uint32_t n = std::min(perPiece, count - done);
        for (uint32_t i = 0; i < n; ++i)
            store(staging, int(i) * size, done + i);
        memory.writeBlock(address, n * uint32_t(size), staging);
        address += uint64_t(n) * uint32_t(size);
        done += n;
    }
}

// Reads `count` values of `size` bytes in staging pieces through readBlock,
// handing each to `load`; false as soon as a read fails.
template<typename Load>
bool readStaged(TargetMemoryInterface &memory, uint64_t address, uint32_t count, int size, Load load)
{
    unsigned char staging[TargetMemoryInterface::StagingSize];
    const uint32_t perPiece = TargetMemoryInterface::StagingSize / uint32_t(size);
    uint32_t done = 0;
    while (done < count) {
        const uint32_t n = std::min(perPiece, count - done);
        if (!memory.readBlock(address, n * uint32_t(size), staging))
            return false;
        for (uint32_t i = 0; i < n; ++i)
            load(staging, int(i) * size, done + i);
        address += uint64_t(n) * uint32_t(size);
        done += n;
    }
    return true;
}

void checkValueSize(int size)
{
    if (size < 1 || size > 8)
        throw HException("value size " + std::to_string(size) + " is not 1 to 8 bytes");
}

} // namespace

TargetMemoryInterface::TargetMemoryInterface(int byteOrder, int wordSize, bool erasable)
    : m_byteOrder(byteOrder), m_wordSize(wordSize), m_erasable(erasable), m_doubleWordSize(2 * wordSize)
{
}

TargetMemoryInterface::~TargetMemoryInterface() = default;

bool TargetMemoryInterface::supportsDifferentialDownload() const
{
    return false;
}

bool TargetMemoryInterface::needsErase() const
{
    return true;
}

void TargetMemoryInterface::throwReadFailed(const char *operation, uint64_t address)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s from address 0x%08llx failed", operation,
                  static_cast<unsigned long long>(address));
    throw HException(text);
}

QString TargetMemoryInterface::readString(uint64_t address, uint32_t maxLength, uint32_t chunkSize,
                                          uint32_t alignment)
{
    // Either would loop without end or divide by zero.
    if (chunkSize == 0 || alignment == 0)
        throw HException("readString needs a chunk size and an alignment above 0");
    std::vector<unsigned char> buffer(chunkSize);
    QString result;
    uint32_t left = maxLength;
    while (left > 0) {
        const uint64_t toBoundary = alignment - address % alignment;
        const uint32_t n = uint32_t(std::min<uint64_t>({toBoundary, chunkSize, left}));
        if (!readChunk(address, n, buffer.data()))
            throwReadFailed("readString", address);
        for (uint32_t i = 0; i < n; ++i) {
            if (buffer[i] == 0)
                return result;
            result.append(QChar(buffer[i]));
        }
        address += n;
        left -= n;
    }
    return result;
}

void TargetMemoryInterface::writeChunk(uint64_t address, uint32_t length, const unsigned char *data, bool)
{
    writeBlock(address, length, data);
}

void TargetMemoryInterface::programChunk(uint64_t address, uint32_t length, const unsigned char *data,
                                         bool isLast)
{
    writeChunk(address, length, data, isLast);
}

bool TargetMemoryInterface::readChunk(uint64_t address, uint32_t length, unsigned char *buffer)
{
    return readBlock(address, length, buffer);
}

void TargetMemoryInterface::fillBlock(uint64_t address, uint32_t length, unsigned char byte)
{
    unsigned char staging[StagingSize];
    std::memset(staging, byte, sizeof staging);
    while (length > 0) {
        const uint32_t n = std::min(length, StagingSize);
        writeBlock(address, n, staging);
        address += n;
        length -= n;
    }
}

bool TargetMemoryInterface::compareBlock(uint64_t address, uint32_t length, const unsigned char *data)
{
    std::vector<unsigned char> piece(std::min(length, ComparePieceSize));
    while (length > 0) {
        const uint32_t n = std::min(length, ComparePieceSize);
        if (!readChunk(address, n, piece.data()) || std::memcmp(piece.data(), data, n) != 0)
            return false;
        address += n;
        data += n;
        length -= n;
    }
    return true;
}

void TargetMemoryInterface::beginErase() {}
void TargetMemoryInterface::endErase() {}

void TargetMemoryInterface::eraseRange(uint64_t address, uint32_t length, uint64_t *erasedAddress,
                                       uint32_t *erasedLength)
{
    if (erasedAddress)
        *erasedAddress = address;
    if (erasedLength)
        *erasedLength = length;
}

void TargetMemoryInterface::eraseAll() {}

bool TargetMemoryInterface::isErasable() const
{
    return m_erasable;
}

bool TargetMemoryInterface::blankCheck()
{
    throw HException("Blank check not possible on this target interface");
}

void TargetMemoryInterface::lockRange(uint64_t, uint32_t) {}
void TargetMemoryInterface::lockAll() {}
void TargetMemoryInterface::unlockRange(uint64_t, uint32_t) {}
void TargetMemoryInterface::unlockAll() {}

void TargetMemoryInterface::writeUint16s(uint64_t address, uint32_t count, const uint16_t *values)
{
    const bool big = isBigEndian();
    writeStaged(*this, address, count, 2, [&](unsigned char *staging, int offset, uint32_t i) {
        putUint16(staging, offset, values[i], big);
    });
}

bool TargetMemoryInterface::readUint16s(uint64_t address, uint32_t count, uint16_t *values)
{
    const bool big = isBigEndian();
    return readStaged(*this, address, count, 2, [&](const unsigned char *staging, int offset, uint32_t i) {
        values[i] = getUint16(staging, offset, big);
    });
}

void TargetMemoryInterface::fillUint16s(uint64_t address, uint32_t count, uint16_t value)
{
    const bool big = isBigEndian();
    writeStaged(*this, address, count, 2, [&](unsigned char *staging, int offset, uint32_t) {
        putUint16(staging, offset, value, big);
    });
}

void TargetMemoryInterface::writeUint32s(uint64_t address, uint32_t count, const uint32_t *values)
{
    const bool big = isBigEndian();
    writeStaged(*this, address, count, 4, [&](unsigned char *staging, int offset, uint32_t i) {
        putUint32(staging, offset, values[i], big);
    });
}

bool TargetMemoryInterface::readUint32s(uint64_t address, uint32_t count, uint32_t *values)
{
    const bool big = isBigEndian();
    return readStaged(*this, address, count, 4, [&](const unsigned char *staging, int offset, uint32_t i) {
        values[i] = getUint32(staging, offset, big);
    });
}

bool TargetMemoryInterface::readUint64s(uint64_t address, uint32_t count, uint64_t *values)
{
    const bool big = isBigEndian();
    unsigned char bytes[8];
    for (uint32_t i = 0; i < count; ++i) {
        if (!readChunk(address + 8 * uint64_t(i), 8, bytes))
            return false;
        values[i] = getUint64(bytes, 0, big);
    }
    return true;
}

void TargetMemoryInterface::fillUint32s(uint64_t address, uint32_t count, uint32_t value)
{
    const bool big = isBigEndian();
    writeStaged(*this, address, count, 4, [&](unsigned char *staging, int offset, uint32_t) {
        putUint32(staging, offset, value, big);
    });
}

void TargetMemoryInterface::pokeByte(uint64_t address, unsigned char value)
{
    writeBlock(address, 1, &value);
}

unsigned char TargetMemoryInterface::peekByte(uint64_t address)
{
    unsigned char value = 0;
    if (!readBlock(address, 1, &value))
        throwReadFailed("peekByte", address);
    return value;
}

void TargetMemoryInterface::pokeUint16(uint64_t address, uint16_t value)
{
    writeUint16s(address, 1, &value);
}

uint16_t TargetMemoryInterface::peekUint16(uint64_t address)
{
    uint16_t value = 0;
    if (!readUint16s(address, 1, &value))
        throwReadFailed("peekUint16", address);
    return value;
}

void TargetMemoryInterface::pokeUint32(uint64_t address, uint32_t value)
{
    writeUint32s(address, 1, &value);
}

uint32_t TargetMemoryInterface::peekUint32(uint64_t address)
{
    uint32_t value = 0;
    if (!readUint32s(address, 1, &value))
        throwReadFailed("peekUint32", address);
    return value;
}

void TargetMemoryInterface::pokeUint64(uint64_t address, uint64_t value)
{
    pokeValue(address, 8, value);
}

uint64_t TargetMemoryInterface::peekUint64(uint64_t address)
{
    return peekValue(address, 8);
}

void TargetMemoryInterface::pokeWord(uint64_t address, uint64_t value)
{
    pokeValue(address, m_wordSize, value);
}

uint64_t TargetMemoryInterface::peekWord(uint64_t address)
{
    return peekValue(address, m_wordSize);
}

void TargetMemoryInterface::pokeValue(uint64_t address, int size, uint64_t value)
{
    checkValueSize(size);
    unsigned char bytes[8];
    putUintN(bytes, 0, value, size, isBigEndian());
    writeChunk(address, uint32_t(size), bytes, true);
}

uint64_t TargetMemoryInterface::peekValue(uint64_t address, int size)
{
    checkValueSize(size);
    unsigned char bytes[8] = {};
    if (!readChunk(address, uint32_t(size), bytes))
        throwReadFailed("peekValue", address);
    return getUintN(bytes, 0, size, isBigEndian());
}

int TargetMemoryInterface::byteOrder() const
{
    return m_byteOrder;
}

uint32_t TargetMemoryInterface::reservedChunkLimit1() const { return NoChunkLimit; }
uint32_t TargetMemoryInterface::maxWriteChunk() const { return NoChunkLimit; }
uint32_t TargetMemoryInterface::maxReadChunk() const { return NoChunkLimit; }
uint32_t TargetMemoryInterface::reservedChunkLimit2() const { return NoChunkLimit; }
uint32_t TargetMemoryInterface::maxFillChunk() const { return NoChunkLimit; }
uint32_t TargetMemoryInterface::maxEraseChunk() const { return NoChunkLimit; }
uint32_t TargetMemoryInterface::maxLockChunk() const { return NoChunkLimit; }
uint32_t TargetMemoryInterface::maxUnlockChunk() const { return NoChunkLimit; }
uint32_t TargetMemoryInterface::maxCompareChunk() const { return NoChunkLimit; }

bool TargetMemoryInterface::isRangeOfAccess(uint64_t address, uint32_t length, int access)
{
    const MemoryRange *range = memoryRanges().findContaining(address, accessEnd(address, length));
    return range && range->access() == access;
}

bool TargetMemoryInterface::isReadOnlyRange(uint64_t address, uint32_t length)
{
    return isRangeOfAccess(address, length, MemoryRange::ReadOnly);
}

bool TargetMemoryInterface::isKind3Range(uint64_t address, uint32_t length)
{
    return isRangeOfAccess(address, length, 3);
}

bool TargetMemoryInterface::accessDenied(uint64_t address, uint32_t length, bool forReading,
                                         const MemoryRange **range)
{
    const MemoryRangeList &ranges = memoryRanges();
    const MemoryRange *first = ranges.findAddress(address);
    const MemoryRange *last = ranges.findAddress(accessEnd(address, length));
    const MemoryRange *judged = nullptr;
    bool denied = true;
    if (!first) {
        if (last && isUsable(last, forReading))
            judged = last;
    } else if (isUsable(first, forReading)) {
        judged = first;
        if (first == last)
            denied = false;
        else if (last && first->high() == 0xFFFFFFFFu && last->low() == 0)
            denied = !isUsable(last, forReading);
    }
    if (range)
        *range = judged;
    return denied;
}
