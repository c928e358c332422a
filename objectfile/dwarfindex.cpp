/*
 * Builds and searches two flat tables, address ranges from .debug_aranges and names from
 * .debug_pubnames or .debug_pubtypes. Both parsers walk their section set by set, read each set
 * through a cursor of its own, and append to a list the caller owns. The searches are binary and
 * need a sorted list: parsing ranges sorts at its end, while parsing names leaves that to
 * sortNameTable(). A found record is a pointer into the list, so it is lost when the list grows or
 * is sorted again.
 */
#include "objectfile/dwarfindex.h"

#include "objectfile/dwarffile.h"
#include "support/datacursor.h"

#include <algorithm>
#include <cstring>

namespace {

// Reservations from a section size are estimates; keep them sane for huge or
// damaged sections.
constexpr std::size_t maxReservation = 1u << 20;

DataCursor sectionCursor(const std::uint8_t *data, std::uint32_t size, const DwarfFile &file)
{
    // Null data gets size 0, so a missing section reads as empty whatever size came with it.
    return DataCursor(data, data ? size : 0,
                      file.bigEndian() ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
}

// A field of `size` bytes, 0 when it does not fit.
std::uint64_t field(DataCursor &c, int size)
{
    // The check comes before the read, so a field that does not fit leaves the cursor in place:
    // with 3 bytes left, a 4-byte field gives 0 and the 3 bytes remain.
    return c.remaining() >= std::size_t(size) ? c.unsignedValue(size) : 0;
}

// One set of a name or range table: its contents after the length field, and
// the size of that field. The cursor moves past the set; a set longer than the
// section is cut at the section end.
struct TableSet
{
    DataCursor body;
    std::size_t lengthField = 4;
};

TableSet nextSet(DataCursor &c)
{
    TableSet set;
    std::uint64_t length = field(c, 4);
    // 0xffffffff announces the 64-bit format, whose real length follows in 8 bytes: 4 + 8 makes
    // the 12 bytes of the length field.
    if (length == 0xffffffff) {
        length = field(c, 8);
        set.lengthField = 12;
    }
    if (length > c.remaining())
        length = c.remaining();
    set.body = c.take(length);
    return set;
}

} // namespace

void parseAddressRanges(DwarfAddressRangeList &list, bool scaleLengths, const std::uint8_t *data,
                        std::uint32_t size, const DwarfFile &file)
{
    if (!data || size == 0)
        return;
    list.reserve(list.size() + std::min<std::size_t>(size / 8, maxReservation));
    DataCursor c = sectionCursor(data, size, file);
    while (!c.atEnd()) {
        const std::size_t setStart = c.offset();
        TableSet tableSet = nextSet(c);
        DataCursor &set = tableSet.body;
        // With 1 to 3 bytes left nextSet() moves nothing, and without this test the loop would
        // spin on them.
        if (c.offset() == setStart)
            break;
        field(set, 2); // version
        const auto unitOffset = static_cast<std::uint32_t>(field(set, 4));
        const auto addressSize = static_cast<int>(field(set, 1));
        field(set, 1); // segment selector size
        // An address size other than 2, 4 or 8 is replaced by that of the file, which also keeps
        // the divisor below from being 0.
        const int width = (addressSize == 2 || addressSize == 4 || addressSize == 8)
            ? addressSize : (file.is32Bit() ? 4 : 8);
        // Tuples start at a multiple of twice the address size from the start
        // of the set: 16 bytes in for a 4-byte length field.
        const std::size_t tupleAlign = std::size_t(2 * width);
        // Alignment counts from the length field, which the set's cursor does not include. With a
        // 4-byte length field and 4-byte addresses: 4 + 8 header bytes = 12, rounded up to a
        // multiple of 8 = 16, so the seek goes to 16 - 4 = 12.
        std::size_t position = tableSet.lengthField + set.offset();
        position = (position + tupleAlign - 1) / tupleAlign * tupleAlign;
        // The set ends before its first tuple. `c` already stands behind the set, so going on
        // still makes progress.
        if (!set.seek(position - tableSet.lengthField))
            continue;
        while (set.remaining() >= std::size_t(2 * width)) {
            const std::uint64_t address = set.unsignedValue(width);
            std::uint64_t length = set.unsignedValue(width);
            // A zero length skips the tuple instead of ending the set, so the closing (0, 0) pair
            // is passed over too and the set is read to its end. Address 0 counts only for files
            // that may have code there.
            if (length == 0 || (address == 0 && !file.hasProgramAtZero()))
                continue;
            if (scaleLengths)
                length *= 4;
            addAddressRange(list, unitOffset, address, length);
        }
    }
    // Sorts the whole list, including ranges that were in it before this call.
    sortAddressRanges(list);
}

void addAddressRange(DwarfAddressRangeList &list, std::uint32_t unitOffset, std::uint64_t address,
                     std::uint64_t length)
{
    list.push_back({unitOffset, address, length});
}

void sortAddressRanges(DwarfAddressRangeList &list)
{
    // Stable, so ranges with the same start keep the order in which they were added, and
    // findAddressRange() meets the first of them.
    std::stable_sort(list.begin(), list.end(),
                     [](const DwarfAddressRange &a, const DwarfAddressRange &b) { return a.address < b.address; });
}

const DwarfAddressRange *findAddressRange(const DwarfAddressRangeList &list, std::uint64_t address)
{
    // Lands on the first range starting at or after the address; the answer is that one or its
    // predecessor. With [0x100, 0x110) and [0x200, 0x220), 0x108 lands on the second, steps back
    // and matches as 8 < 0x10, while 0x110 fails as 0x10 is not below 0x10.
    const auto found = std::lower_bound(list.begin(), list.end(), address,
                                        [](const DwarfAddressRange &r, std::uint64_t a) { return r.address < a; });
    if (found != list.end() && found->address == address)
        return found->length != 0 ? &*found : nullptr;
    if (found == list.begin())
        return nullptr;
    const DwarfAddressRange &before = *(found - 1);
    // Comparing the distance instead of address + length avoids an overflow for ranges near the
    // top of the address space.
    if (address >= before.address && address - before.address < before.length)
        return &before;
    return nullptr;
}

void printAddressRange(const DwarfAddressRange &record, QTextStream &stream)
{
    stream << QString::asprintf("cuoffset 0x%x address 0x%llx length %lld\n", record.unitOffset,
                                static_cast<unsigned long long>(record.address),
                                static_cast<long long>(record.length));
}

void printAddressRanges(const DwarfAddressRangeList &list, QTextStream &stream)
{
    for (const DwarfAddressRange &record : list)
        printAddressRange(record, stream);
}

void parseNameTable(DwarfNameList &list, const std::uint8_t *data, std::uint32_t size, const DwarfFile &file)
{
    if (!data || size == 0)
        return;
    list.reserve(list.size() + std::min<std::size_t>(size / 4, maxReservation));
    DataCursor c = sectionCursor(data, size, file);
    while (!c.atEnd()) {
        const std::size_t setStart = c.offset();
        DataCursor set = nextSet(c).body;
        if (c.offset() == setStart)
            break;
        field(set, 2); // version
        const auto unitOffset = static_cast<std::uint32_t>(field(set, 4));
        field(set, 4); // unit length
        while (set.remaining() >= 4) {
            const auto entryOffset = static_cast<std::uint32_t>(set.u32());
            // A zero offset closes the set; bytes behind it are ignored.
            if (entryOffset == 0)
                break;
            // A name cut by the end of the set ends there.
            const std::string_view text = set.textUpToNul();
            addName(list, QString::fromLatin1(text.data(), qsizetype(text.size())), unitOffset, entryOffset);
        }
    }
}

void addName(DwarfNameList &list, const QString &name, std::uint32_t unitOffset, std::uint32_t entryOffset)
{
    // Appending breaks the order findNameEntry() relies on, so sortNameTable() has to run after
    // the last addition.
    list.push_back({name, unitOffset, entryOffset});
}

void sortNameTable(DwarfNameList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const DwarfNameEntry &a, const DwarfNameEntry &b) {
        // Equal names end up side by side, which lets a caller find the first and walk on through
        // the rest.
        if (a.name != b.name)
            return a.name < b.name;
        return a.unitOffset < b.unitOffset;
    });
}

const DwarfNameEntry *findNameEntry(const DwarfNameList &list, const QString &name)
{
    const auto found = std::lower_bound(list.begin(), list.end(), name,
                                        [](const DwarfNameEntry &e, const QString &n) { return e.name < n; });
    // For an absent name the search stops at the next greater one, hence the comparison.
    return found != list.end() && found->name == name ? &*found : nullptr;
}

void printNameEntry(const DwarfNameEntry &record, QTextStream &stream)
{
    stream << record.name
           << QString::asprintf(" cuoffset 0x%x offset 0x%x\n", record.unitOffset, record.entryOffset);
}

void printNameTable(const DwarfNameList &list, QTextStream &stream)
{
    for (const DwarfNameEntry &record : list)
        printNameEntry(record, stream);
}
