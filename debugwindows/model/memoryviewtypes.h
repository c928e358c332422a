#pragma once

#include <cstdint>

// The choices of a memory view that its headless layer and its widget share:
// the base values are shown in, the columns shown, the order of addresses and
// the area the cursor is in. The widget derives from this struct, so its own
// scope names them (MemoryWindowView::Hexadecimal).
struct MemoryViewTypes
{
    enum ViewType { Binary, Octal, UnsignedDecimal, SignedDecimal, Hexadecimal };
    enum ViewMode { DataAndText, DataOnly, TextOnly };
    enum AddressOrder { FromAddressAscending, FromAddressDescending, ToAddressDescending, ToAddressAscending };
    enum CursorArea { NoCursor, DataArea, TextArea };

    // The flags of an entry: read in the current dump, has held a value
    // before (so a difference can be seen), differs from the value before.
    enum EntryFlag : uint32_t { EntryReadable = 1, EntrySeen = 2, EntryChanged = 4 };
};

// One displayed element of memory: its value as read (zero-extended) and its
// flags.
struct MemoryEntry
{
    uint64_t value = 0;
    uint32_t flags = 0;

    bool readable() const { return flags & MemoryViewTypes::EntryReadable; }
    bool changed() const { return flags & MemoryViewTypes::EntryChanged; }
};

// A selection of a memory view: two absolute addresses, each with a flag
// saying whether it was set. Absolute, so it stays on the same bytes when
// the memory shown moves.
struct MemorySelectionRange
{
    uint64_t anchor = 0;
    uint64_t end = 0;
    bool anchorSet = false;
    bool endSet = false;

    bool isComplete() const { return anchorSet && endSet; }
    uint64_t low() const { return anchor < end ? anchor : end; }
    uint64_t high() const { return anchor < end ? end : anchor; }
    // The last selected byte, for entries of `unitSize` bytes.
    uint64_t lastByte(uint32_t unitSize) const { return high() + unitSize - 1; }
    void clear() { anchorSet = endSet = false; }
};
