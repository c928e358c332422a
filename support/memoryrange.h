#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

// An inclusive range of target addresses with an access kind and an optional
// name (a segment name, say).
class MemoryRange
{
public:
    enum Access { ReadWrite = 0, ReadOnly = 1, WriteOnly = 2 };

    // The bounds may come in either order; a null name means "no name".
    MemoryRange(uint64_t low, uint64_t high, int access = ReadWrite,
                const QByteArray &name = QByteArray());

    uint64_t low() const { return lowAddress; }
    uint64_t high() const { return highAddress; }
    int access() const { return accessKind; }
    const QByteArray &name() const { return rangeName; }
    // high - low + 1, truncated to 32 bits.
    uint32_t size() const;

    // True when the two ranges share at least one address.
    bool overlaps(const MemoryRange &other) const;
    bool overlaps(uint64_t low, uint64_t high) const;
    // True when [low, high] lies inside this range.
    bool contains(uint64_t low, uint64_t high) const;
    bool containsAddress(uint64_t address) const;
    // "0x<low> - 0x<high> : <access>" and a newline on standard output.
    void print() const;

    void setBounds(uint64_t low, uint64_t high);

private:
    uint64_t lowAddress;
    uint64_t highAddress;
    int accessKind;
    QByteArray rangeName;
};

// Ranges kept in order of their low address; optionally merged on insertion
// with overlapping and adjacent ranges of the same access.
class MemoryRangeList
{
public:
    using const_iterator = std::vector<MemoryRange>::const_iterator;

    void addRange(uint64_t low, uint64_t high, int access, bool merge,
                  const QByteArray &name = QByteArray());
    void add(uint64_t low, uint64_t high, bool merge);
    // Removes the range at the position; returns the same position.
    int erase(int position);
    void clear();

    const MemoryRange *findAddress(uint64_t address) const;
    const MemoryRange *findContaining(uint64_t low, uint64_t high) const;
    // True when [low, high] is covered by the first range that holds low,
    // continued by a gapless chain of following ranges of the same access.
    bool covers(uint64_t low, uint64_t high) const;
    bool overlaps(uint64_t low, uint64_t high) const;
    bool intersects(const MemoryRangeList &other) const;
    bool isCoveredBy(const MemoryRangeList &other) const;

    int count() const { return static_cast<int>(ranges.size()); }
    const MemoryRange &at(int i) const { return ranges[static_cast<size_t>(i)]; }
    const_iterator begin() const { return ranges.begin(); }
    const_iterator end() const { return ranges.end(); }
    // Span from the first low to the last high, or the sum of the sizes;
    // both in 32-bit arithmetic; 0 for an empty list.
    uint32_t byteCount(bool span) const;
    void print() const;

private:
    bool absorbOverlapping(MemoryRange &range);
    bool absorbAdjacent(MemoryRange &range);

    std::vector<MemoryRange> ranges;
};

// The bytes of a set of address ranges: one host buffer per region, read and
// written by target address in a fixed byte order.
class MemoryImage
{
public:
    explicit MemoryImage(bool bigEndian = false);
    MemoryImage(const MemoryRangeList &list, bool bigEndian);

    // Appends a region (no sorting, no merging) with an uninitialised buffer.
    void addRegion(uint64_t low, uint64_t high, int access, const QByteArray &name = QByteArray());
    // Fills the buffers of the read-write regions with 0xCD.
    void fillReadWrite();

    int regionCount() const { return static_cast<int>(regions.size()); }
    const MemoryRange &regionRange(int i) const { return regions[static_cast<size_t>(i)].range; }
    bool isBigEndian() const { return bigEndian; }

    // The buffer of the first region that holds [address, address + length - 1]
    // and the offset of the address in it; null when none does.
    unsigned char *bufferFor(uint64_t address, uint64_t length, uint32_t *offset) const;

    bool readUint8(uint64_t address, uint8_t *value) const;
    bool readUint16(uint64_t address, uint16_t *value) const;
    bool readUint32(uint64_t address, uint32_t *value) const;
    bool readUint64(uint64_t address, uint64_t *value) const;
    bool writeUint8(uint64_t address, uint8_t value);
    bool writeUint16(uint64_t address, uint16_t value);
    bool writeUint32(uint64_t address, uint32_t value);
    bool writeUint64(uint64_t address, uint64_t value);
    bool read(uint64_t address, uint32_t length, void *destination) const;
    bool write(uint64_t address, uint32_t length, const void *source);

private:
    struct Region
    {
        MemoryRange range;
        std::unique_ptr<unsigned char[]> buffer;  // null when the range is too large
    };

    bool readValue(uint64_t address, int n, uint64_t *value) const;
    bool writeValue(uint64_t address, int n, uint64_t value);

    std::vector<Region> regions;
    bool bigEndian;
};
