#include "support/memoryrange.h"

#include "support/byteorder.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

// ---- MemoryRange ----------------------------------------------------------

MemoryRange::MemoryRange(uint64_t low, uint64_t high, int access, const QByteArray &name)
    : lowAddress(std::min(low, high)), highAddress(std::max(low, high)), accessKind(access),
      rangeName(name)
{
}

uint32_t MemoryRange::size() const
{
    return static_cast<uint32_t>(highAddress - lowAddress + 1);
}

bool MemoryRange::overlaps(const MemoryRange &other) const
{
    return overlaps(other.lowAddress, other.highAddress);
}

bool MemoryRange::overlaps(uint64_t low, uint64_t high) const
{
    return containsAddress(low) || containsAddress(high) || (low <= lowAddress && high >= highAddress);
}

bool MemoryRange::contains(uint64_t low, uint64_t high) const
{
    return lowAddress <= low && high <= highAddress && low <= highAddress && high >= lowAddress;
}

bool MemoryRange::containsAddress(uint64_t address) const
{
    return lowAddress <= address && address <= highAddress;
}

void MemoryRange::print() const
{
    static const char *const accessNames[] = {"readwrite", "readonly", "writeonly"};
    std::printf("0x%" PRIx64 " - 0x%" PRIx64 " : ", lowAddress, highAddress);
    if (accessKind >= 0 && accessKind <= 2)
        std::fputs(accessNames[accessKind], stdout);
    std::fputc('\n', stdout);
}

void MemoryRange::setBounds(uint64_t low, uint64_t high)
{
    lowAddress = std::min(low, high);
    highAddress = std::max(low, high);
}

// ---- MemoryRangeList ------------------------------------------------------

// One pass over the list: every range of the same access that overlaps the
// growing new range is absorbed. Removal is done in one sweep at the end so
// that a pass stays linear.
bool MemoryRangeList::absorbOverlapping(MemoryRange &range)
{
    bool absorbed = false;
    auto kept = std::remove_if(ranges.begin(), ranges.end(), [&](const MemoryRange &r) {
        if (r.access() != range.access() || !range.overlaps(r))
            return false;
        range.setBounds(std::min(r.low(), range.low()), std::max(r.high(), range.high()));
        absorbed = true;
        return true;
    });
    ranges.erase(kept, ranges.end());
    return absorbed;
}

// One pass joining ranges that touch the new range on its high or low side.
// Ranges are never joined across the end of the 32-bit address space (in
// either order of insertion), nor round the wrap at address 0.
bool MemoryRangeList::absorbAdjacent(MemoryRange &range)
{
    bool absorbed = false;
    auto kept = std::remove_if(ranges.begin(), ranges.end(), [&](const MemoryRange &r) {
        if (r.access() != range.access())
            return false;
        const bool highOpen = range.high() != 0xFFFFFFFFu && range.high() != UINT64_MAX;
        if (highOpen && r.low() == range.high() + 1) {
            range.setBounds(range.low(), r.high());
        } else if (range.low() != 0 && r.high() != 0xFFFFFFFFu && r.high() != UINT64_MAX
                   && r.high() + 1 == range.low()) {
            range.setBounds(r.low(), range.high());
        } else {
            return false;
        }
        absorbed = true;
        return true;
    });
    ranges.erase(kept, ranges.end());
    return absorbed;
}

void MemoryRangeList::addRange(uint64_t low, uint64_t high, int access, bool merge,
                               const QByteArray &name)
{
    MemoryRange range(low, high, access, name);
    if (merge) {
        while (absorbOverlapping(range)) {
        }
        while (absorbAdjacent(range)) {
        }
    }
    auto at = std::lower_bound(ranges.begin(), ranges.end(), range.low(),
                               [](const MemoryRange &r, uint64_t a) { return r.low() < a; });
    ranges.insert(at, std::move(range));
}

void MemoryRangeList::add(uint64_t low, uint64_t high, bool merge)
{
    addRange(low, high, MemoryRange::ReadWrite, merge);
}

int MemoryRangeList::erase(int position)
{
    if (position >= 0 && position < count())
        ranges.erase(ranges.begin() + position);
    return position;
}

void MemoryRangeList::clear()
{
    ranges.clear();
}

const MemoryRange *MemoryRangeList::findAddress(uint64_t address) const
{
    for (const MemoryRange &r : ranges) {
        if (r.containsAddress(address))
            return &r;
    }
    return nullptr;
}

const MemoryRange *MemoryRangeList::findContaining(uint64_t low, uint64_t high) const
{
    for (const MemoryRange &r : ranges) {
        if (r.contains(low, high))
            return &r;
    }
    return nullptr;
}

bool MemoryRangeList::covers(uint64_t low, uint64_t high) const
{
    const uint64_t lo = std::min(low, high);
    const uint64_t hi = std::max(low, high);
    auto first = std::find_if(ranges.begin(), ranges.end(),
                              [lo](const MemoryRange &r) { return r.containsAddress(lo); });
    if (first == ranges.end())
        return false;
    if (hi <= first->high())
        return true;
    uint64_t end = first->high();
    for (auto it = first + 1; it != ranges.end(); ++it) {
        if (end == UINT64_MAX)
            return false;
        const bool chained = it->access() == first->access() && it->low() <= end + 1
                             && it->high() >= end + 1;
        if (!chained)
            return false;
        if (it->containsAddress(hi))
            return true;
        end = it->high();
    }
    return false;
}

bool MemoryRangeList::overlaps(uint64_t low, uint64_t high) const
{
    const uint64_t lo = std::min(low, high);
    const uint64_t hi = std::max(low, high);
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const MemoryRange &r) { return r.overlaps(lo, hi); });
}

// Both lists are ordered by low address: sweep them together, keeping the
// highest end seen so far in each; two ranges meet exactly when the later one
// starts no later than the other's end.
bool MemoryRangeList::intersects(const MemoryRangeList &other) const
{
    if (ranges.empty() || other.ranges.empty())
        return false;
    auto a = ranges.begin();
    auto b = other.ranges.begin();
    bool seenA = false, seenB = false;
    uint64_t maxHighA = 0, maxHighB = 0;
    while (a != ranges.end() || b != other.ranges.end()) {
        const bool takeA = b == other.ranges.end() || (a != ranges.end() && a->low() <= b->low());
        if (takeA) {
            if (seenB && a->low() <= maxHighB)
                return true;
            maxHighA = seenA ? std::max(maxHighA, a->high()) : a->high();
            seenA = true;
            ++a;
        } else {
            if (seenA && b->low() <= maxHighA)
                return true;
            maxHighB = seenB ? std::max(maxHighB, b->high()) : b->high();
            seenB = true;
            ++b;
        }
    }
    return false;
}

bool MemoryRangeList::isCoveredBy(const MemoryRangeList &other) const
{
    if (ranges.empty())
        return true;
    if (other.ranges.empty())
        return false;
    // maxHigh[i]: the highest end among the other list's first i + 1 ranges.
    std::vector<uint64_t> maxHigh(other.ranges.size());
    uint64_t highest = 0;
    for (size_t i = 0; i < other.ranges.size(); ++i)
        maxHigh[i] = highest = std::max(highest, other.ranges[i].high());
    for (const MemoryRange &r : ranges) {
        auto after = std::upper_bound(other.ranges.begin(), other.ranges.end(), r.low(),
                                      [](uint64_t a, const MemoryRange &o) { return a < o.low(); });
        if (after == other.ranges.begin())
            return false;
        if (maxHigh[static_cast<size_t>(after - other.ranges.begin()) - 1] < r.high())
            return false;
    }
    return true;
}

uint32_t MemoryRangeList::byteCount(bool span) const
{
    if (ranges.empty())
        return 0;
    if (span)
        return static_cast<uint32_t>(ranges.back().high() - ranges.front().low() + 1);
    uint32_t total = 0;
    for (const MemoryRange &r : ranges)
        total += r.size();
    return total;
}

void MemoryRangeList::print() const
{
    for (const MemoryRange &r : ranges)
        r.print();
}

// ---- MemoryImage ----------------------------------------------------------

namespace {

// Regions of 2^32 bytes or more get no buffer: every access to them fails.
std::unique_ptr<unsigned char[]> newRegionBuffer(const MemoryRange &range)
{
    if (range.high() - range.low() > 0xFFFFFFFEu)
        return nullptr;
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[range.size()]);
}

} // namespace

MemoryImage::MemoryImage(bool bigEndian) : bigEndian(bigEndian) {}

MemoryImage::MemoryImage(const MemoryRangeList &list, bool bigEndian) : bigEndian(bigEndian)
{
    regions.reserve(static_cast<size_t>(list.count()));
    for (const MemoryRange &r : list)
        addRegion(r.low(), r.high(), r.access());
}

void MemoryImage::addRegion(uint64_t low, uint64_t high, int access, const QByteArray &name)
{
    MemoryRange range(low, high, access, name);
    auto buffer = newRegionBuffer(range);
    regions.push_back(Region{std::move(range), std::move(buffer)});
}

void MemoryImage::fillReadWrite()
{
    for (Region &region : regions) {
        if (region.range.access() == MemoryRange::ReadWrite && region.buffer)
            std::memset(region.buffer.get(), 0xCD, region.range.size());
    }
}

unsigned char *MemoryImage::bufferFor(uint64_t address, uint64_t length, uint32_t *offset) const
{
    if (length == 0 || address + (length - 1) < address)
        return nullptr;
    const uint64_t last = address + (length - 1);
    for (const Region &region : regions) {
        if (region.range.low() <= address && last <= region.range.high()) {
            if (!region.buffer)
                return nullptr;
            if (offset)
                *offset = static_cast<uint32_t>(address - region.range.low());
            return region.buffer.get();
        }
    }
    return nullptr;
}

bool MemoryImage::readValue(uint64_t address, int n, uint64_t *value) const
{
    uint32_t offset = 0;
    const unsigned char *buffer = bufferFor(address, static_cast<uint64_t>(n), &offset);
    if (!buffer)
        return false;
    *value = getUintN(buffer + offset, 0, n, bigEndian);
    return true;
}

bool MemoryImage::writeValue(uint64_t address, int n, uint64_t value)
{
    uint32_t offset = 0;
    unsigned char *buffer = bufferFor(address, static_cast<uint64_t>(n), &offset);
    if (!buffer)
        return false;
    putUintN(buffer + offset, 0, value, n, bigEndian);
    return true;
}

bool MemoryImage::readUint8(uint64_t address, uint8_t *value) const
{
    uint64_t v;
    if (!readValue(address, 1, &v))
        return false;
    *value = static_cast<uint8_t>(v);
    return true;
}

bool MemoryImage::readUint16(uint64_t address, uint16_t *value) const
{
    uint64_t v;
    if (!readValue(address, 2, &v))
        return false;
    *value = static_cast<uint16_t>(v);
    return true;
}

bool MemoryImage::readUint32(uint64_t address, uint32_t *value) const
{
    uint64_t v;
    if (!readValue(address, 4, &v))
        return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

bool MemoryImage::readUint64(uint64_t address, uint64_t *value) const
{
    return readValue(address, 8, value);
}

bool MemoryImage::writeUint8(uint64_t address, uint8_t value)
{
    return writeValue(address, 1, value);
}

bool MemoryImage::writeUint16(uint64_t address, uint16_t value)
{
    return writeValue(address, 2, value);
}

bool MemoryImage::writeUint32(uint64_t address, uint32_t value)
{
    return writeValue(address, 4, value);
}

bool MemoryImage::writeUint64(uint64_t address, uint64_t value)
{
    return writeValue(address, 8, value);
}

bool MemoryImage::read(uint64_t address, uint32_t length, void *destination) const
{
    uint32_t offset = 0;
    const unsigned char *buffer = bufferFor(address, length, &offset);
    if (!buffer)
        return false;
    std::memcpy(destination, buffer + offset, length);
    return true;
}

bool MemoryImage::write(uint64_t address, uint32_t length, const void *source)
{
    uint32_t offset = 0;
    unsigned char *buffer = bufferFor(address, length, &offset);
    if (!buffer)
        return false;
    std::memcpy(buffer + offset, source, length);
    return true;
}
