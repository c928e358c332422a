#pragma once

#include "support/datacursor.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <span>

// A borrowed span of one debugging section inside the program image, with the
// address the section is linked at. Empty when the image has no such section.
struct DwarfSection
{
    const std::uint8_t *data = nullptr;
    std::uint32_t size = 0;
    std::uint64_t address = 0;

    bool isEmpty() const { return data == nullptr || size == 0; }
    bool contains(std::uint64_t offset, std::uint64_t length) const
    {
        return data && DataCursor::fits(size, offset, length);
    }
    std::span<const std::uint8_t> bytes() const { return {data, data ? size : 0u}; }
    DataCursor cursor(bool bigEndian) const
    {
        return DataCursor(data, data ? size : 0,
                          bigEndian ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
    }
};

// Where a DwarfFile takes its sections from: the ELF image, or in tests a set
// of section contents dumped from an object file.
class DwarfSectionSource
{
public:
    virtual ~DwarfSectionSource() = default;
    // The section with exactly this name; an empty span when there is none.
    virtual DwarfSection findSection(QByteArrayView name) const = 0;
    // Whether the program places anything at address 0 (an allocated
    // section starts there): then line rows at 0 are real code, not the
    // remains of code the linker discarded.
    virtual bool hasSectionAtZero() const { return false; }
};

// The section's bytes from the offset to its end; empty when the offset does
// not lie inside the section.
std::span<const std::uint8_t> sectionPointer(const DwarfSection &section, std::uint64_t offset);

// The entry `index` of an address table (.debug_addr) that starts at `base`;
// entries are `addressSize` bytes. 0 when the entry is not wholly inside.
std::uint64_t addressAtIndex(const DwarfSection &addressSection, bool bigEndian, std::uint64_t base,
                             std::uint64_t index, int addressSize = 4);

// The section offset of list `index` of a .debug_rnglists or .debug_loclists
// offset table that starts at `base`: base + (the 4-byte entry at base + 4 *
// index). None when the entry or the position is not inside the section.
[[nodiscard]] std::optional<std::uint64_t> listAtIndex(const DwarfSection &section, bool bigEndian,
                                                       std::uint64_t base, std::uint64_t index);
