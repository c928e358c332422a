#pragma once

#include "debugwindows/model/memoryviewtypes.h"

#include <cstdint>
#include <optional>
#include <vector>

// The values a memory view last received from the debugger, in ascending
// address order whatever the display order: slot k holds the element at
// bufferStart + unitSize x k. The displayed entries are a window onto the
// slots chosen by the address order. A dump of the same range marks the
// entries whose values differ from the previous read; any other dump starts
// without history.
class MemoryEntryBuffer : public MemoryViewTypes
{
public:
    // The largest range a dump may hold, in bytes of memory: a size typed by
    // the user cannot make the view allocate without bound.
    static constexpr uint64_t maximumRangeBytes = uint64_t(16) << 20;

    // Prepares a dump of `count` entries of `unitSize` bytes from `start`.
    // False, with the buffer emptied, when the range exceeds
    // maximumRangeBytes. Address digits are taken as 1 to 16; a unit size of
    // 0 as 1.
    bool beginDump(uint64_t start, uint32_t addressDigits, uint32_t unitSize, uint32_t count);
    // Stores one value of the dump; addresses outside the buffer are ignored.
    void setEntryValue(uint64_t address, uint64_t value);
    // Stores an edited value of displayed entry `index` (the change rule of a
    // read, without the readable flag being cleared first).
    void storeEdited(uint32_t index, uint64_t value);
    // Displayed entry `index` holds no value known to be the target's (a
    // write whose read-back gave nothing): it shows as unreadable, keeping
    // its old value for the change marks of the next read.
    void markUnreadable(uint32_t index);
    // Frees the buffer: no entries are displayed.
    void clear();

    void setAddressOrder(AddressOrder order);
    AddressOrder addressOrder() const { return m_order; }
    bool descending() const { return m_order == FromAddressDescending || m_order == ToAddressDescending; }
    // Shows fewer entries than the buffer holds (at most its capacity).
    void setDisplayedCount(uint32_t count);

    uint32_t count() const { return m_count; }
    uint32_t capacity() const { return uint32_t(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty() || m_count == 0; }
    uint32_t unitSize() const { return m_unitSize; }
    uint32_t addressDigits() const { return m_addressDigits; }
    uint64_t addressMask() const { return m_addressMask; }
    uint64_t valueMask() const { return m_valueMask; }
    // The address of slot 0.
    uint64_t bufferStart() const { return m_start; }
    // The slot of the first displayed entry.
    uint32_t startIndex() const { return m_startIndex; }

    // The slot of displayed entry `index` (which must be below count()).
    uint32_t slotOfIndex(uint32_t index) const { return descending() ? m_startIndex - index : m_startIndex + index; }
    const MemoryEntry &entry(uint32_t index) const { return m_entries[slotOfIndex(index)]; }
    const MemoryEntry &slot(uint32_t slot) const { return m_entries[slot]; }

    // The address of displayed entry `index`, also past either end.
    uint64_t addressOfIndex(int64_t index) const;
    // The first displayed address, and the address one past the displayed
    // range in the display direction.
    uint64_t firstAddress() const { return addressOfIndex(0); }
    uint64_t endAddress() const { return addressOfIndex(m_count); }
    // The displayed entry holding `address`; with `bounded`, none outside the
    // displayed range, else none only outside the buffer.
    std::optional<uint32_t> entryForAddress(uint64_t address, bool bounded) const;
    // Every displayed entry: from the address of slot 0 to that of the
    // count-th entry.
    MemorySelectionRange wholeRange() const;
    // The slot holding `address`, if the buffer holds it.
    std::optional<uint32_t> slotForAddress(uint64_t address) const;

private:
    void updateStartIndex();

    std::vector<MemoryEntry> m_entries;
    uint64_t m_start = 0;
    uint64_t m_addressMask = 0xFFFFFFFFu;
    uint64_t m_valueMask = 0xFF;
    uint32_t m_addressDigits = 8;
    uint32_t m_unitSize = 1;
    uint32_t m_count = 0;
    uint32_t m_startIndex = 0;
    AddressOrder m_order = FromAddressAscending;
};
