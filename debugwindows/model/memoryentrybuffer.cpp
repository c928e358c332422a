#include "debugwindows/model/memoryentrybuffer.h"

#include <algorithm>

namespace {

// All ones over `bits` bits, for 1 to 64 bits.
uint64_t lowBits(uint32_t bits)
{
    return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

// The flags after a value arrived: a difference is seen only against a value
// held before.
uint32_t flagsAfter(const MemoryEntry &entry, uint64_t value)
{
    if ((entry.flags & MemoryViewTypes::EntrySeen) && value != entry.value)
        return entry.flags | MemoryViewTypes::EntryReadable | MemoryViewTypes::EntryChanged;
    return (entry.flags & ~uint32_t(7)) | MemoryViewTypes::EntryReadable | MemoryViewTypes::EntrySeen;
}

} // namespace

bool MemoryEntryBuffer::beginDump(uint64_t start, uint32_t addressDigits, uint32_t unitSize, uint32_t count)
{
    const uint64_t oldStart = m_start;
    m_start = start;
    m_addressDigits = std::clamp<uint32_t>(addressDigits, 1, 16);
    m_addressMask = lowBits(4 * m_addressDigits);
    m_unitSize = std::max<uint32_t>(unitSize, 1);
    m_valueMask = lowBits(8 * std::min<uint32_t>(m_unitSize, 8));
    if (uint64_t(count) * m_unitSize > maximumRangeBytes) {
        clear();
        return false;
    }
    if (count == capacity()) {
        for (MemoryEntry &each : m_entries) {
            if (start == oldStart)
                each.flags &= ~uint32_t(EntryReadable);
            else
                each = MemoryEntry();
        }
    } else {
        m_entries.assign(count, MemoryEntry());
        m_entries.shrink_to_fit();
    }
    m_count = count;
    updateStartIndex();
    return true;
}

void MemoryEntryBuffer::setEntryValue(uint64_t address, uint64_t value)
{
    if (const std::optional<uint32_t> k = slotForAddress(address); k && *k < m_count) {
        MemoryEntry &entry = m_entries[*k];
        entry.flags = flagsAfter(entry, value);
        entry.value = value;
    }
}

void MemoryEntryBuffer::storeEdited(uint32_t index, uint64_t value)
{
    if (index >= m_count)
        return;
    MemoryEntry &entry = m_entries[slotOfIndex(index)];
    entry.flags = flagsAfter(entry, value);
    entry.value = value;
}

void MemoryEntryBuffer::markUnreadable(uint32_t index)
{
    if (index < m_count)
        m_entries[slotOfIndex(index)].flags &= ~uint32_t(EntryReadable | EntryChanged);
}

void MemoryEntryBuffer::clear()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_count = 0;
    m_startIndex = 0;
}

void MemoryEntryBuffer::setAddressOrder(AddressOrder order)
{
    m_order = order;
    updateStartIndex();
}

void MemoryEntryBuffer::setDisplayedCount(uint32_t count)
{
    m_count = std::min(count, capacity());
    updateStartIndex();
}

void MemoryEntryBuffer::updateStartIndex()
{
    const uint32_t slots = capacity();
    if (m_count == 0 || slots == 0) {
        m_startIndex = 0;
        return;
    }
    switch (m_order) {
    case FromAddressAscending:
        m_startIndex = 0;
        break;
    case FromAddressDescending:
        m_startIndex = slots - 1;
        break;
    case ToAddressDescending:
        m_startIndex = m_count - 1;
        break;
    case ToAddressAscending:
        m_startIndex = slots - m_count;
        break;
    }
}

uint64_t MemoryEntryBuffer::addressOfIndex(int64_t index) const
{
    // Unsigned arithmetic wraps by design: addresses are taken modulo the
    // address mask.
    const uint64_t first = m_start + uint64_t(m_unitSize) * m_startIndex;
    const uint64_t offset = uint64_t(m_unitSize) * uint64_t(index);
    return (descending() ? first - offset : first + offset) & m_addressMask;
}

std::optional<uint32_t> MemoryEntryBuffer::slotForAddress(uint64_t address) const
{
    const uint64_t offset = (address - m_start) & m_addressMask;
    const uint64_t k = offset / m_unitSize;
    if (m_entries.empty() || k >= m_entries.size())
        return std::nullopt;
    return uint32_t(k);
}

std::optional<uint32_t> MemoryEntryBuffer::entryForAddress(uint64_t address, bool bounded) const
{
    const std::optional<uint32_t> k = slotForAddress(address);
    if (!k)
        return std::nullopt;
    const int64_t index = descending() ? int64_t(m_startIndex) - *k : int64_t(*k) - m_startIndex;
    if (index < 0 || (bounded && index >= int64_t(m_count)))
        return std::nullopt;
    return uint32_t(index);
}

MemorySelectionRange MemoryEntryBuffer::wholeRange() const
{
    MemorySelectionRange range;
    range.anchor = m_start;
    range.end = (m_start + uint64_t(m_unitSize) * (m_count ? m_count - 1 : 0)) & m_addressMask;
    range.anchorSet = range.endSet = true;
    return range;
}
