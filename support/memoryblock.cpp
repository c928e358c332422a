#include "support/memoryblock.h"

#include "support/byteorder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Bytes a bit-field access touches: the unit, plus the following byte when
// the field runs past it.
int64_t bitFieldSpan(int byteOffset, int n, int bitOffset)
{
    return int64_t(byteOffset) + n + (bitOffset < 0 ? 1 : 0);
}

bool validUnit(int byteOffset, int n)
{
    return byteOffset >= 0 && n >= 1 && n <= 8;
}

int clampCount(int n)
{
    return std::clamp(n, 1, 8);
}

} // namespace

// ---- MemoryBlock ----------------------------------------------------------

MemoryBlock::MemoryBlock(const QByteArray &bytes, bool bigEndian) : data(bytes), bigEndian(bigEndian)
{
}

int MemoryBlock::position() const
{
    return static_cast<int>(cursor);
}

void MemoryBlock::seek(uint32_t offset)
{
    cursor = offset;
}

void MemoryBlock::rewind()
{
    cursor = 0;
}

void MemoryBlock::skip(int count)
{
    cursor += count;
}

bool MemoryBlock::inside(int64_t from, int64_t length) const
{
    return from >= 0 && length >= 0 && from + length <= data.size();
}

unsigned char *MemoryBlock::at(int64_t offset)
{
    return reinterpret_cast<unsigned char *>(data.data()) + offset;
}

uint64_t MemoryBlock::readUint(int n)
{
    if (n < 1 || n > 8 || !inside(cursor, n))
        return 0;
    const uint64_t value = getUintN(at(cursor), 0, n, bigEndian);
    cursor += n;
    return value;
}

void MemoryBlock::writeUint(uint64_t value, int n)
{
    if (n < 1 || n > 8 || !inside(cursor, n))
        return;
    putUintN(at(cursor), 0, value, n, bigEndian);
    cursor += n;
}

bool MemoryBlock::readBytes(uint32_t length, void *destination)
{
    if (!inside(cursor, length))
        return false;
    std::memcpy(destination, at(cursor), length);
    cursor += length;
    return true;
}

bool MemoryBlock::writeBytes(uint32_t length, const void *source)
{
    if (!inside(cursor, length))
        return false;
    std::memcpy(at(cursor), source, length);
    cursor += length;
    return true;
}

int MemoryBlock::readString(int maxLength, char *destination)
{
    if (maxLength <= 0)
        return 0;
    destination[0] = 0;
    if (!inside(cursor, 0))
        return 0;
    const int64_t available = std::min<int64_t>(maxLength, data.size() - cursor);
    const unsigned char *p = at(cursor);
    int64_t length = 0;
    while (length < available && p[length] != 0)
        ++length;
    std::memcpy(destination, p, static_cast<size_t>(length));
    // Terminated inside the destination even when the block or the limit ends
    // the text first.
    if (length < maxLength) {
        destination[length] = 0;
        return static_cast<int>(length);
    }
    destination[maxLength - 1] = 0;
    return maxLength;
}

uint64_t MemoryBlock::readBitField(int byteOffset, int n, int bitOffset, int width, bool fromLow)
{
    if (!validUnit(byteOffset, n) || !inside(cursor, bitFieldSpan(byteOffset, n, bitOffset)))
        return 0;
    return getBitField(at(cursor), byteOffset, n, bitOffset, width, bigEndian, fromLow);
}

void MemoryBlock::writeBitField(uint64_t value, int byteOffset, int n, int bitOffset, int width,
                                bool fromLow)
{
    if (!validUnit(byteOffset, n) || !inside(cursor, bitFieldSpan(byteOffset, n, bitOffset)))
        return;
    putBitField(at(cursor), byteOffset, value, n, bitOffset, width, bigEndian, fromLow);
}

// ---- LazyMemoryBlock ------------------------------------------------------

LazyMemoryBlock::LazyMemoryBlock(TargetMemoryAccess *access, int kind, uint64_t base, uint32_t size)
    : access(access), bigEndian(access && access->isTargetBigEndian()), kind(kind), base(base),
      size(size)
{
}

int LazyMemoryBlock::position() const
{
    return static_cast<int>(pos);
}

void LazyMemoryBlock::seek(uint32_t offset)
{
    pos = offset;
}

void LazyMemoryBlock::rewind()
{
    pos = 0;
}

void LazyMemoryBlock::skip(int count)
{
    pos += count;
}

bool LazyMemoryBlock::targetRead(uint64_t address, uint32_t length, unsigned char *destination)
{
    if (!access || kind < 0 || kind > 3)
        return false;
    return access->readTargetMemory(kind, address, length, destination);
}

bool LazyMemoryBlock::targetWrite(uint64_t address, uint32_t length, const unsigned char *source)
{
    if (!access || kind < 0 || kind > 3)
        return false;
    return access->writeTargetMemory(kind, address, length, source);
}

// Serves the read from the held chunk, or reads a new chunk at the position.
// Reads that end at or past the block's end, and reads above the chunk size,
// are left to the caller. A chunk the target could not deliver is dropped,
// so the caller's direct read reports the failure.
bool LazyMemoryBlock::fillCache(uint32_t length, void *destination)
{
    if (cache && cacheStart <= pos && pos + length <= cacheStart + cacheLength) {
        std::memcpy(destination, cache.get() + (pos - cacheStart), length);
        return true;
    }
    if (pos < 0 || pos + length >= size || length > chunkSize)
        return false;
    const uint32_t chunk = static_cast<uint32_t>(std::min<int64_t>(size - pos, chunkSize));
    if (!cache)
        cache.reset(new unsigned char[chunkSize]);
    if (!targetRead(base + static_cast<uint64_t>(pos), chunk, cache.get())) {
        cache.reset();
        cacheLength = 0;
        return false;
    }
    cacheStart = pos;
    cacheLength = chunk;
    std::memcpy(destination, cache.get(), length);
    return true;
}

bool LazyMemoryBlock::readBytes(uint32_t length, void *destination)
{
    bool ok = fillCache(length, destination);
    if (!ok)
        ok = targetRead(base + static_cast<uint64_t>(pos), length,
                        static_cast<unsigned char *>(destination));
    pos += length;
    return ok;
}

// Keeps the held chunk true to the target: bytes written successfully are
// copied into it; after a failed write the chunk is dropped.
void LazyMemoryBlock::updateCache(int64_t from, uint32_t length, const unsigned char *source,
                                  bool written)
{
    if (!cache)
        return;
    const int64_t lo = std::max(from, cacheStart);
    const int64_t hi = std::min(from + length, cacheStart + cacheLength);
    if (lo >= hi)
        return;
    if (!written) {
        cache.reset();
        cacheLength = 0;
        return;
    }
    std::memcpy(cache.get() + (lo - cacheStart), source + (lo - from), static_cast<size_t>(hi - lo));
}

bool LazyMemoryBlock::writeBytes(uint32_t length, const void *source)
{
    const auto *bytes = static_cast<const unsigned char *>(source);
    const bool ok = targetWrite(base + static_cast<uint64_t>(pos), length, bytes);
    updateCache(pos, length, bytes, ok);
    pos += length;
    return ok;
}

uint64_t LazyMemoryBlock::readUint(int n)
{
    n = clampCount(n);
    unsigned char buffer[8] = {};
    readBytes(static_cast<uint32_t>(n), buffer);
    return getUintN(buffer, 0, n, bigEndian);
}

void LazyMemoryBlock::writeUint(uint64_t value, int n)
{
    n = clampCount(n);
    unsigned char buffer[8];
    putUintN(buffer, 0, value, n, bigEndian);
    writeBytes(static_cast<uint32_t>(n), buffer);
}

int LazyMemoryBlock::readString(int maxLength, char *destination)
{
    if (maxLength <= 0)
        return 0;
    std::memset(destination, 0, static_cast<size_t>(maxLength));
    const int64_t start = pos;
    readBytes(static_cast<uint32_t>(maxLength), destination);
    pos = start;
    const void *zero = std::memchr(destination, 0, static_cast<size_t>(maxLength));
    if (zero)
        return static_cast<int>(static_cast<const char *>(zero) - destination);
    destination[maxLength - 1] = 0;
    return maxLength;
}

uint64_t LazyMemoryBlock::readBitField(int byteOffset, int n, int bitOffset, int width, bool fromLow)
{
    if (!validUnit(byteOffset, n))
        return 0;
    std::vector<unsigned char> bytes(static_cast<size_t>(bitFieldSpan(byteOffset, n, bitOffset)));
    const int64_t start = pos;
    readBytes(static_cast<uint32_t>(bytes.size()), bytes.data());
    pos = start;
    return getBitField(bytes.data(), byteOffset, n, bitOffset, width, bigEndian, fromLow);
}

void LazyMemoryBlock::writeBitField(uint64_t value, int byteOffset, int n, int bitOffset, int width,
                                    bool fromLow)
{
    if (!validUnit(byteOffset, n))
        return;
    std::vector<unsigned char> bytes(static_cast<size_t>(bitFieldSpan(byteOffset, n, bitOffset)));
    const int64_t start = pos;
    if (!readBytes(static_cast<uint32_t>(bytes.size()), bytes.data())) {
        // Without the surrounding bits the store would write garbage round the
        // field; leave the target as it is.
        pos = start;
        return;
    }
    putBitField(bytes.data(), byteOffset, value, n, bitOffset, width, bigEndian, fromLow);
    // Only the unit goes back: the bytes before it were read, not changed.
    pos = start + byteOffset;
    writeBytes(static_cast<uint32_t>(bytes.size()) - static_cast<uint32_t>(byteOffset),
               bytes.data() + byteOffset);
    pos = start;
}
