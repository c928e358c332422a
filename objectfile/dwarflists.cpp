/*
 * Decodes the lists that tie debugging data to code addresses: DWARF 5 range lists, and location
 * lists in the older .debug_loc and the DWARF 5 .debug_loclists layout. A list is found by its
 * offset or through the unit's index table, then read entry by entry with a cursor over the whole
 * section. A running base address is replaced by base entries and added to the offset pairs after
 * them, so a list has to be read in order from its start. The DWARF 5 search and printer share one
 * entry decoder. Expressions are handed out as pointers into the section data, not as copies.
 */
#include "objectfile/dwarflists.h"

#include "objectfile/dwarfexpression.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarftags.h"

namespace {

// The position in the list is the code stored in the section, from RLE_end_of_list = 0 to
// RLE_start_length = 7, so the order must not change.
enum : std::uint8_t {
    RLE_end_of_list, RLE_base_addressx, RLE_startx_endx, RLE_startx_length, RLE_offset_pair, RLE_base_address,
    RLE_start_end, RLE_start_length,
};
// Not interchangeable with the range codes: default_location takes 5 here, which moves
// base_address from 5 to 6 and the kinds after it up by one.
enum : std::uint8_t {
    LLE_end_of_list, LLE_base_addressx, LLE_startx_endx, LLE_startx_length, LLE_offset_pair, LLE_default_location,
    LLE_base_address, LLE_start_end, LLE_start_length,
};

DataCursor::ByteOrder orderOf(const DwarfFile &file)
{
    return file.bigEndian() ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little;
}

int addressSizeOf(const DwarfCompilationUnit &unit)
{
    return unit.effectiveAddressSize();
}

// A fixed-size field that does not fit reads as 0 and ends the list.
std::uint64_t listField(DataCursor &c, int size)
{
    const std::uint64_t value = c.unsignedValue(size);
    // Moving to the end leaves the caller's loop nothing to read, so leftover bytes are not taken
    // for further entries.
    if (!c.ok())
        c.seek(c.size());
    return value;
}

// The address that offset pairs count from before a list selects one: the
// unit's DW_AT_low_pc, as DWARF defines it.
std::uint64_t unitBase(const DwarfCompilationUnit &unit)
{
    const DwarfDebuggingInformationEntry *root = unit.rootEntry();
    DwarfAttributeValue value;
    if (root && root->findOwnAttribute(DwarfAt::low_pc, value))
        return value.value;
    // Without a low_pc the offset pairs count from 0, that is, as plain addresses.
    return 0;
}

// One decoded .debug_loclists entry.
struct LocationEntry
{
    std::uint8_t kind = 0;
    // Set for LLE_base_addressx alone, where the printer shows it.
    std::uint64_t index = 0;
    // For the two base entries this is the new base; otherwise the resolved start of the range,
    // with the base already added.
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    bool bounded = false; // carries a range and an expression
    // Stays null for base entries and unknown kinds, which carry no expression.
    const std::uint8_t *expression = nullptr;
    std::uint32_t length = 0;
};

// Reads the next entry; false at the end of the list or of the section.
bool nextLocationEntry(DataCursor &c, const DwarfCompilationUnit &unit, std::uint64_t &base, LocationEntry &entry)
{
    // `base` belongs to the caller and must be the same variable for the whole list, since base
    // entries change it for the calls that follow.
    if (c.atEnd())
        return false;
    const DwarfFile &file = *unit.file;
    const int size = addressSizeOf(unit);
    // Clears what the previous entry left. A stale `bounded` would let the search match a base
    // entry with the range before it.
    entry = LocationEntry{};
    entry.kind = c.u8();
    if (!c.ok() || entry.kind == LLE_end_of_list)
        return false;
    auto indexed = [&](std::uint64_t index) { return file.indexedAddress(&unit, index); };
    switch (entry.kind) {
    case LLE_base_addressx:
        entry.index = readUleb128(c);
        base = entry.begin = indexed(entry.index);
        // Base entries return here, before the code below would read an expression length they do
        // not have.
        return true;
    case LLE_base_address:
        base = entry.begin = listField(c, size);
        return true;
    case LLE_startx_endx:
        // Two statements keep the reads in file order: start index first, then end index.
        entry.begin = indexed(readUleb128(c));
        entry.end = indexed(readUleb128(c));
        break;
    case LLE_startx_length:
        entry.begin = indexed(readUleb128(c));
        // This kind stores a length: start 0x1000 and length 0x20 give the exclusive end 0x1020.
        entry.end = entry.begin + readUleb128(c);
        break;
    case LLE_offset_pair:
        // Offsets from the running base: base 0x1000 with the pair 0x10, 0x30 gives [0x1010,
        // 0x1030).
        entry.begin = base + readUleb128(c);
        entry.end = base + readUleb128(c);
        break;
    case LLE_default_location:
        break; // an expression follows, valid where no other entry is
    case LLE_start_end:
        entry.begin = listField(c, size);
        entry.end = listField(c, size);
        break;
    case LLE_start_length:
        entry.begin = listField(c, size);
        entry.end = entry.begin + readUleb128(c);
        break;
    default:
        // `bounded` is false and `expression` null here, so the search passes over the entry and
        // the printer reports it.
        return true; // unknown: only the kind byte is stepped over
    }
    const std::uint64_t length = readUleb128(c);
    // An expression reaching past the section ends the list, and the entry is withheld: a caller
    // that gets true can read `length` bytes at `expression`.
    if (!c.ok() || length > c.remaining()) {
        c.seek(c.size());
        return false;
    }
    entry.bounded = entry.kind != LLE_default_location;
    // Taken before the skip, while the cursor still stands on the first byte of the expression.
    entry.expression = c.rest().data();
    entry.length = std::uint32_t(length);
    c.skip(length);
    return true;
}

// The cursor at a .debug_loclists list given by offset or index.
bool locateList(const DwarfLocationSections &sections, const DwarfCompilationUnit &unit, std::uint64_t offsetOrIndex,
                bool isIndex, DataCursor &c)
{
    DwarfSection section;
    section.data = sections.loclists;
    section.size = sections.loclistsSize;
    if (section.isEmpty() || !unit.file)
        return false;
    // The cursor covers the whole section, as a list does not state its size; its end-of-list
    // entry closes it.
    c = section.cursor(unit.file->bigEndian());
    std::uint64_t at = offsetOrIndex;
    if (isIndex) {
        // The index selects a slot in the unit's offset table, which starts at loclistsBase; the
        // result is an offset into the section, as in the direct case.
        const auto list = listAtIndex(section, unit.file->bigEndian(), unit.loclistsBase, offsetOrIndex);
        if (!list)
            return false;
        at = *list;
    }
    if (at >= section.size)
        return false;
    c.seek(at);
    // A list that opens with the end-of-list code 0 is empty and reported as not found.
    return c.peekU8() != 0;
}

} // namespace

DwarfLocationSections DwarfLocationSections::of(const DwarfFile &file)
{
    // Copies pointers and sizes, not bytes, so the result is usable as long as the file's section
    // data.
    const DwarfSection &loc = file.section(DwarfSectionId::Loc);
    const DwarfSection &loclists = file.section(DwarfSectionId::Loclists);
    return {loc.data, loc.size, loclists.data, loclists.size};
}

void decodeRangeList(const DwarfFile &file, const DwarfCompilationUnit &unit, DataCursor &c, DwarfRangeList &ranges)
{
    const int size = addressSizeOf(unit);
    std::uint64_t base = unitBase(unit);
    auto indexed = [&](std::uint64_t index) { return file.indexedAddress(&unit, index); };
    auto add = [&ranges](std::uint64_t begin, std::uint64_t end) {
        // Ranges are appended; what the caller had in the list stays.
        if (begin != end)
            ranges.emplace_back(begin, end);
    };
    while (c.ok() && !c.atEnd()) {
        const std::uint8_t kind = c.u8();
        if (kind == RLE_end_of_list)
            return;
        switch (kind) {
        case RLE_base_addressx: base = indexed(readUleb128(c)); break;
        case RLE_startx_endx: {
            // Read into a variable first because C++ leaves the order of evaluating function
            // arguments open. With both reads inside the call, start and end could be swapped. The
            // cases below do the same.
            const std::uint64_t begin = indexed(readUleb128(c));
            add(begin, indexed(readUleb128(c)));
            break;
        }
        case RLE_startx_length: {
            const std::uint64_t begin = indexed(readUleb128(c));
            add(begin, begin + readUleb128(c));
            break;
        }
        case RLE_offset_pair: {
            const std::uint64_t begin = readUleb128(c);
            // Base 0x4000 with the pair 0x10, 0x30 adds (0x4010, 0x4030).
            add(base + begin, base + readUleb128(c));
            break;
        }
        case RLE_base_address: base = listField(c, size); break;
        case RLE_start_end: {
            const std::uint64_t begin = listField(c, size);
            const std::uint64_t end = listField(c, size);
            // A cut end address reads as 0 and would otherwise be added as a pair such as (0x1000,
            // 0).
            if (c.ok())
                add(begin, end);
            break;
        }
        case RLE_start_length: {
            const std::uint64_t begin = listField(c, size);
            add(begin, begin + readUleb128(c));
            break;
        }
        default: break; // only the kind byte is stepped over
        }
    }
}

bool readUnitRangeList(const DwarfFile &file, const DwarfCompilationUnit &unit, std::uint64_t value, bool isIndex,
                       DwarfRangeList &ranges)
{
    const DwarfSection &section = file.section(DwarfSectionId::Rnglists);
    std::uint64_t at = value;
    if (isIndex) {
        const auto list = listAtIndex(section, file.bigEndian(), unit.rnglistsBase, value);
        if (!list)
            return false;
        at = *list;
    }
    if (section.isEmpty() || at >= section.size)
        return false;
    DataCursor c = section.cursor(file.bigEndian());
    c.seek(at);
    // From here on the answer is true, even when the list turns out to hold no ranges.
    decodeRangeList(file, unit, c, ranges);
    return true;
}

const std::uint8_t *findLocationListEntry(const DwarfLocationSections &sections, std::uint64_t offsetOrIndex,
                                          std::uint64_t pc, std::uint32_t &length,
                                          const DwarfCompilationUnit &unit, bool isIndex)
{
    DataCursor c;
    if (!locateList(sections, unit, offsetOrIndex, isIndex, c))
        return nullptr;
    std::uint64_t base = unitBase(unit);
    LocationEntry entry;
    const std::uint8_t *fallback = nullptr;
    std::uint32_t fallbackLength = 0;
    while (nextLocationEntry(c, unit, base, entry)) {
        // The end is exclusive and the first entry covering the pc wins, so the order of the list
        // matters where entries overlap.
        if (entry.bounded && entry.begin <= pc && pc < entry.end) {
            length = entry.length;
            return entry.expression;
        }
        if (entry.kind == LLE_default_location) {
            // Kept aside while the search goes on, because a later entry may still cover the pc
            // and takes precedence. If there are several defaults, the last one counts.
            fallback = entry.expression;
            fallbackLength = entry.length;
        }
    }
    // `length` is left untouched when nothing was found, so look at the returned pointer first.
    if (fallback)
        length = fallbackLength;
    return fallback;
}

const std::uint8_t *findLocationExpression(const DwarfLocationSections &sections, std::uint64_t offset,
                                           std::uint64_t pc, std::uint32_t &length,
                                           const DwarfCompilationUnit &unit)
{
    // From version 5 on the offset points into .debug_loclists, whose entries start with a kind
    // byte; the older layout below has none.
    if (unit.version >= 5)
        return findLocationListEntry(sections, offset, pc, length, unit, false);
    if (!sections.loc || offset >= sections.locSize || !unit.file)
        return nullptr;
    DataCursor c(sections.loc, sections.locSize, orderOf(*unit.file));
    c.seek(offset);
    const int size = addressSizeOf(unit);
    // The largest address of the unit's address size marks a base entry. It has to match the width
    // read: a 4-byte field of all ones arrives as 0xffffffff, not as 64 set bits.
    const std::uint64_t baseSelector = size == 8 ? ~std::uint64_t(0) : 0xffffffffu;
    std::uint64_t base = unitBase(unit);
    while (c.ok() && !c.atEnd()) {
        const std::uint64_t begin = listField(c, size);
        const std::uint64_t end = listField(c, size);
        // Tested on the raw values, before the base is added, as the pair (0, 0) closes the list.
        // A pair cut off entirely reads the same way.
        if (begin == 0 && end == 0)
            return nullptr;
        if (begin == baseSelector) {
            base = end;
            // A base entry has no expression, so the next pair follows at once.
            continue;
        }
        // Two bytes here, where .debug_loclists has a LEB128 length.
        const std::uint16_t expressionLength = c.u16();
        if (!c.ok() || expressionLength > c.remaining())
            return nullptr;
        // Base 0x8000 with the pair 0x10, 0x24 covers 0x8010 up to and including 0x8023.
        if (base + begin <= pc && pc < base + end) {
            length = expressionLength;
            return c.rest().data();
        }
        // Entries have no other link to the next one: the expression must be stepped over exactly.
        c.skip(expressionLength);
    }
    return nullptr;
}

void printLocationList(const DwarfLocationSections &sections, FILE *stream, std::uint64_t offset,
                       const DwarfFile &file)
{
    if (!sections.loc || offset >= sections.locSize)
        return;
    DataCursor c(sections.loc, sections.locSize, orderOf(file));
    c.seek(offset);
    const int size = file.is32Bit() ? 4 : 8;
    const std::uint64_t baseSelector = size == 8 ? ~std::uint64_t(0) : 0xffffffffu;
    // No unit is given, so the base starts at 0 and addresses print as stored until a base entry
    // appears; the address size comes from the file for the same reason.
    std::uint64_t base = 0;
    while (!c.atEnd()) {
        // Noted before the reads, so that the line shows where the entry starts.
        const unsigned at = unsigned(c.offset());
        const std::uint64_t begin = c.unsignedValue(size);
        // Running out of data prints like a regular end of the list.
        if (!c.ok()) {
            std::fprintf(stream, "0x%08x <End of List>", at);
            return;
        }
        const std::uint64_t end = listField(c, size);
        if (begin == 0 && end == 0) {
            std::fprintf(stream, "0x%08x <End of List>", at);
            return;
        }
        if (begin == baseSelector) {
            base = end;
            std::fprintf(stream, "0x%08x 0x%08llx (base address)\n", at, static_cast<unsigned long long>(base));
            continue;
        }
        std::fprintf(stream, "0x%08x 0x%016llx 0x%016llx (", at, static_cast<unsigned long long>(base + begin),
                     static_cast<unsigned long long>(base + end));
        std::uint32_t length = c.u16();
        if (!c.ok())
            length = 0;
        // Unlike the search, which gives up on an overlong expression, the printer cuts it at the
        // section end and shows what is there.
        length = std::uint32_t(std::min<std::size_t>(length, c.remaining()));
        printLocationExpression(stream, file.is32Bit(), file.bigEndian(), c.rest().data(), length);
        std::fprintf(stream, ")\n");
        c.skip(length);
    }
}

void printLocationListV5(const DwarfLocationSections &sections, FILE *stream, std::uint64_t offsetOrIndex,
                         const DwarfCompilationUnit &unit, bool isIndex)
{
    DataCursor c;
    if (!locateList(sections, unit, offsetOrIndex, isIndex, c))
        return;
    // locateList() has already refused a unit without a file, so the pointer can be followed.
    const DwarfFile &file = *unit.file;
    std::uint64_t base = unitBase(unit);
    LocationEntry entry;
    while (nextLocationEntry(c, unit, base, entry)) {
        switch (entry.kind) {
        case LLE_base_addressx:
            std::fprintf(stream, "DW_LLE_base_addressx %d 0x%016llx\n", int(entry.index),
                         static_cast<unsigned long long>(entry.begin));
            // Goes straight to the next entry: there is no expression to print and no bracket to
            // close.
            continue;
        case LLE_base_address:
            std::fprintf(stream, "DW_LLE_base_address 0x%016llx\n", static_cast<unsigned long long>(entry.begin));
            continue;
        case LLE_offset_pair:
            std::fprintf(stream, "DW_LLE_offset_pair  0x%016llx 0x%016llx(", static_cast<unsigned long long>(entry.begin),
                         static_cast<unsigned long long>(entry.end));
            break;
        case LLE_default_location:
            std::fprintf(stream, "DW_LLE_default_location(");
            break;
        // These kinds share one label because the decoder has already turned indexes and lengths
        // into start and end addresses.
        case LLE_startx_endx:
        case LLE_startx_length:
        case LLE_start_end:
        case LLE_start_length:
            std::fprintf(stream, "DW_LLE_start_length  0x%016llx 0x%016llx(", static_cast<unsigned long long>(entry.begin),
                         static_cast<unsigned long long>(entry.end));
            break;
        default:
            unit.file->message("Unexpected DW_LLE_tag 0x%x", entry.kind);
            // Decoding resumes at the byte after the unknown kind, so further messages may follow
            // from its operands.
            continue;
        }
        printLocationExpression(stream, file.is32Bit(), file.bigEndian(), entry.expression, entry.length);
        std::fprintf(stream, ")\n");
    }
}
