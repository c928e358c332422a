#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <span>

class DataCursor;
class DwarfCompilationUnit;

// LEB128 numbers as DWARF stores them, read at the cursor. Reading stops after
// the first byte with bit 7 clear or at the end of the cursor's range, which
// then yields what was read; bits beyond the 64th are dropped.
std::uint64_t readUleb128(DataCursor &cursor);
std::int64_t readSleb128(DataCursor &cursor);

// The unsigned value of the 3 bytes at `offset` of the buffer; 0 when they do
// not lie inside it.
[[nodiscard]] std::uint32_t getUint24(std::span<const std::uint8_t> buffer, std::size_t offset, bool bigEndian);

enum class DwarfFormClass : std::uint32_t {
    Constant = 0,
    Signed = 1,
    Block = 2,
    Reference = 3,
    String = 4,
};

// One decoded attribute. Blocks and strings are not copied: `data` points into
// the section data, which lives as long as the DwarfFile.
struct DwarfAttributeValue
{
    std::uint32_t attribute = 0;
    std::uint32_t form = 0; // after DW_FORM_indirect is resolved
    DwarfFormClass formClass = DwarfFormClass::Constant;
    // Constant: the number; Signed: the number as two's complement; Block: the
    // length; Reference: the offset or address; String: the length in bytes.
    std::uint64_t value = 0;
    // Block and String: the first byte (null when a string could not be found).
    const char *data = nullptr;
    // Reference: the unit that unit-relative offsets count from; null for
    // section offsets, DW_FORM_ref_addr and the address-index forms.
    DwarfCompilationUnit *unit = nullptr;

    std::int64_t signedValue() const { return static_cast<std::int64_t>(value); }
    // The text of a String value taken as Latin-1; null when there is none.
    QString text() const;
    // The bytes of a String value up to its NUL (or its length); null when
    // there is none.
    QByteArrayView textBytes() const;
    // The bytes of a Block value.
    std::span<const std::uint8_t> block() const;
};

// Decodes one attribute value of the given form at the cursor (whose range is
// the unit). Fields cut by the end of the unit read as 0 and blocks and strings
// are cut at the end. Answers false, after a message, for a form whose size is
// unknown: the cursor has then lost its place and the unit must stop there.
bool decodeAttributeValue(DwarfCompilationUnit &unit, std::uint32_t attribute, std::uint32_t form,
                          DataCursor &cursor, DwarfAttributeValue &result);

namespace DwarfForm {
enum : std::uint32_t {
    addr = 0x01, block2 = 0x03, block4 = 0x04, data2 = 0x05, data4 = 0x06, data8 = 0x07, string = 0x08,
    block = 0x09, block1 = 0x0a, data1 = 0x0b, flag = 0x0c, sdata = 0x0d, strp = 0x0e, udata = 0x0f,
    ref_addr = 0x10, ref1 = 0x11, ref2 = 0x12, ref4 = 0x13, ref8 = 0x14, ref_udata = 0x15, indirect = 0x16,
    sec_offset = 0x17, exprloc = 0x18, flag_present = 0x19, strx = 0x1a, addrx = 0x1b, ref_sup4 = 0x1c,
    strp_sup = 0x1d, data16 = 0x1e, line_strp = 0x1f, ref_sig8 = 0x20, implicit_const = 0x21,
    loclistx = 0x22, rnglistx = 0x23, ref_sup8 = 0x24, strx1 = 0x25, strx2 = 0x26, strx3 = 0x27,
    strx4 = 0x28, addrx1 = 0x29, addrx2 = 0x2a, addrx3 = 0x2b, addrx4 = 0x2c,
    GNU_addr_index = 0x1f01, GNU_str_index = 0x1f02, GNU_ref_alt = 0x1f20, GNU_strp_alt = 0x1f21,
};
}
