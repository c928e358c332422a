/*
 * Names DWARF pointer encodings and prints the .eh_frame_hdr table and the language-specific data
 * areas as text. Both dumps take byte order and address size from the owning DwarfFile and walk
 * the bytes with a DataCursor. Encoded values go through readValue, which turns a failed read into
 * 0 and parks the cursor at the end, so that the loops run out. dumpLsda opens further cursors for
 * the type entries and filter lists, which lie away from its main position.
 */
#include "objectfile/ehframe.h"

#include "objectfile/callframe.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarfform.h"

#include <vector>

namespace {

char unexpectedName[64];

const char *unexpected(const char *what, int encoding)
{
    std::snprintf(unexpectedName, sizeof unexpectedName, "%s 0x%x", what, unsigned(encoding));
    return unexpectedName;
}

DataCursor cursorOver(const DwarfFile &owner, const std::uint8_t *data, std::uint32_t length)
{
    return DataCursor(data, data ? length : 0,
                      owner.bigEndian() ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
}

// A value that does not fit reads as 0 and ends the data.
std::uint64_t readValue(int encoding, DataCursor &c, int addressSize, bool *cut = nullptr)
{
    const std::uint64_t value = readEncoded(encoding, c, addressSize);
    if (!c.ok()) {
        // With the error cleared, callers see a cursor that is ok but at its end: a loop has to
        // test atEnd() or an offset, as ok() alone would not stop it.
        c.clearError();
        c.seek(c.size());
        // The flag is only raised, never reset, so one bool can cover several reads.
        if (cut)
            *cut = true;
        return 0;
    }
    return value;
}

std::uint64_t uleb(DataCursor &c)
{
    return readUleb128(c);
}

std::int64_t sleb(DataCursor &c)
{
    return readSleb128(c);
}

} // namespace

const char *ehEncodingFormatName(int encoding)
{
    // The low four bits hold the format: 0x1b gives 0xb, DW_EH_PE_sdata4.
    switch (encoding & 0x0f) {
    case 0x0: return "DW_EH_PE_absptr";
    case 0x1: return "DW_EH_PE_uleb128";
    case 0x2: return "DW_EH_PE_udata2";
    case 0x3: return "DW_EH_PE_udata4";
    case 0x4: return "DW_EH_PE_udata8";
    case 0x9: return "DW_EH_PE_sleb128";
    case 0xa: return "DW_EH_PE_sdata2";
    case 0xb: return "DW_EH_PE_sdata4";
    case 0xc: return "DW_EH_PE_sdata8";
    default: return unexpected("unexpected DW_EH_PE_value", encoding);
    }
}

const char *ehEncodingApplicationName(int encoding)
{
    // The high half of the same byte: 0x1b gives 0x10, DW_EH_PE_pcrel. The default prints the
    // whole encoding, not the masked part.
    switch (encoding & 0xf0) {
    case 0x10: return "DW_EH_PE_pcrel";
    case 0x20: return "DW_EH_PE_textrel";
    case 0x30: return "DW_EH_PE_datarel";
    case 0x40: return "DW_EH_PE_funcrel";
    case 0x50: return "DW_EH_PE_aligned";
    default: return unexpected("unexpected DW_EH_PE_format", encoding);
    }
}

void dumpEhFrameHdr(FILE *stream, const DwarfFile &owner, const std::uint8_t *data, std::uint32_t length)
{
    if (!data)
        return;
    DataCursor c = cursorOver(owner, data, length);
    const int addressSize = owner.is32Bit() ? 4 : 8;
    const int version = c.u8();
    const int framePointerEncoding = c.u8();
    const int countEncoding = c.u8();
    const int tableEncoding = c.u8();
    if (!c.ok())
        return;
    // 0xff marks a value that is left out: it takes no bytes and prints as 0.
    const std::uint64_t framePointer = framePointerEncoding == 0xff ? 0 : readValue(framePointerEncoding, c, addressSize);
    const std::uint64_t count = countEncoding == 0xff ? 0 : readValue(tableEncoding, c, addressSize);
    std::fprintf(stream, "\nversion: %d\n", version);
    std::fprintf(stream, "eh_frame_ptr: 0x%llX\n", static_cast<unsigned long long>(framePointer));
    std::fprintf(stream, "fde_count: %lld\n", static_cast<long long>(count));
    if (tableEncoding == 0xff)
        return;
    // The rows run to the end of the data; count is printed but does not bound them. With 4-byte
    // values, 20 remaining bytes give two rows, and the third, cut after its location, is dropped.
    while (!c.atEnd()) {
        bool cut = false;
        const std::uint64_t location = readValue(tableEncoding, c, addressSize, &cut);
        const std::uint64_t address = readValue(tableEncoding, c, addressSize, &cut);
        if (cut)
            break;
        std::fprintf(stream, "location 0x%llX address 0x%llX\n", static_cast<unsigned long long>(location),
                     static_cast<unsigned long long>(address));
    }
}

void dumpLsda(FILE *stream, const DwarfFile &owner, const std::uint8_t *data, std::uint32_t length)
{
    if (!data)
        return;
    DataCursor c = cursorOver(owner, data, length);
    const int addressSize = owner.is32Bit() ? 4 : 8;
    while (c.ok() && !c.atEnd()) {
        const std::size_t lsdaStart = c.offset();
        const int lpStartEncoding = c.u8();
        if (lpStartEncoding != 0xff)
            std::fprintf(stream, "LPStart 0x%x\n", unsigned(readValue(lpStartEncoding, c, addressSize)));
        const int typeEncoding = c.u8();
        bool haveTypes = false;
        std::uint64_t typeBase = 0;
        if (typeEncoding != 0xff) {
            const std::uint64_t typeOffset = uleb(c);
            // The offset counts from the byte after the ULEB128 itself: if that ends at 4 and
            // reads 32, the base is 36.
            typeBase = c.offset() + typeOffset;
            haveTypes = true;
        }
        const int callSiteEncoding = c.u8();
        const std::uint64_t callSiteLength = uleb(c);
        if (!c.ok())
            break;
        if (callSiteLength == 0) {
            if (c.offset() == lsdaStart)
                break;
            continue;
        }
        const std::uint64_t callSiteEnd = std::min<std::uint64_t>(c.offset() + callSiteLength, c.size());
        bool haveActions = false;
        while (c.ok() && c.offset() < callSiteEnd) {
            const std::uint64_t start = readValue(callSiteEncoding, c, addressSize);
            const std::uint64_t callLength = readValue(callSiteEncoding, c, addressSize);
            const std::uint64_t landingPad = readValue(callSiteEncoding, c, addressSize);
            // The action is ULEB128 whatever the call-site encoding says.
            const std::uint64_t action = uleb(c);
            haveActions = haveActions || action != 0;
            std::fprintf(stream, "start %d length %d landingPad %d action %d\n", int(start), int(callLength),
                         int(landingPad), int(action));
        }
        std::int64_t largestFilter = 0;
        std::vector<std::int64_t> negativeFilters;
        // Call sites that all have action 0 leave no action table.
        while (haveActions && c.ok() && !c.atEnd()) {
            const std::int64_t filter = sleb(c);
            std::fprintf(stream, "action type filter %d\n", int(filter));
            // The type table's length is not stored, so the largest positive filter serves as its
            // entry count. Negative filters select lists that start at the base; at most 4096 are
            // kept.
            if (filter > 0)
                largestFilter = std::max(largestFilter, filter);
            else if (filter < 0 && negativeFilters.size() < 4096)
                negativeFilters.push_back(filter);
            if (sleb(c) == 0)
                break;
        }
        const std::uint64_t actionEnd = c.offset();
        if (!haveTypes) {
            if (haveActions)
                c.skip(1);
            if (!c.ok())
                break;
            continue;
        }
        // Type entries lie before the base, four bytes each, and after the
        // action table: a filter larger than the table they fit in reads no
        // further.
        for (std::int64_t k = 1; k <= largestFilter; ++k) {
            const std::uint64_t back = std::uint64_t(k) * 4;
            // back is compared first so that the subtractions cannot wrap. With a base of 40, k =
            // 2 covers bytes 32 to 35.
            if (back > typeBase || typeBase - back < actionEnd || typeBase - back + 4 > c.size())
                break;
            // A cursor of its own: a cut value moves the cursor to the end, which would lose the
            // main position.
            DataCursor entry = cursorOver(owner, data, length);
            entry.seek(typeBase - back);
            std::fprintf(stream, "type info 0x%x\n", unsigned(readValue(typeEncoding, entry, addressSize)));
        }
        for (std::int64_t filter : negativeFilters) {
            // Filter -1 is the byte at the base itself, -3 the one two bytes further on.
            const std::int64_t at = std::int64_t(typeBase) + 1 + filter;
            // The signed comparison comes first and drops negative positions before the cast.
            if (at < std::int64_t(actionEnd) || std::uint64_t(at) >= c.size())
                continue;
            DataCursor list = cursorOver(owner, data, length);
            list.seek(std::uint64_t(at));
            while (list.ok() && !list.atEnd()) {
                const std::uint64_t index = uleb(list);
                if (index == 0 || !list.ok())
                    break;
                std::fprintf(stream, "type index 0x%x\n", unsigned(index));
            }
        }
        // Without negative filters the next area is taken to start at the base. With them their
        // lists lie there, so the scan goes on to the next 0xff, the byte that stands for an
        // omitted LPStart.
        std::uint64_t next = typeBase;
        if (!negativeFilters.empty() && next < c.size()) {
            DataCursor scan = cursorOver(owner, data, length);
            scan.seek(next);
            while (!scan.atEnd() && scan.peekU8() != 0xff)
                scan.skip(1);
            next = scan.offset();
        }
        // typeBase can wrap for a huge offset; requiring a position beyond lsdaStart keeps the
        // outer loop moving forward.
        if (next <= lsdaStart || next >= c.size())
            break;
        c.seek(next);
    }
}
