/*
 * Decodes single attribute values from a unit's bytes and reads entries of the address and list
 * tables. The decoder settles the real form, then either reads the value in place or takes an
 * offset or index and has the unit's DwarfFile look it up in another section. Texts and blocks are
 * not copied: the result points into section data, with its length in the value field, so it is
 * usable only as long as that data. Helpers cut reads at the end of the cursor, and the form class
 * tells the accessors whether the pointer is a text or a block.
 */
#include "objectfile/dwarfform.h"

#include "objectfile/dwarffile.h"
#include "objectfile/dwarfunit.h"
#include "support/datacursor.h"


// Seven bits to a byte, lowest group first, with the top bit set on all but the last byte: 0x81
// 0x01 is 1 + (1 << 7) = 129.
std::uint64_t readUleb128(DataCursor &cursor)
{
    return cursor.truncatedUleb128();
}

// As above, but bit 6 of the last byte is the sign, so the single byte 0x7F is -1.
std::int64_t readSleb128(DataCursor &cursor)
{
    return cursor.truncatedSleb128();
}

// The bytes 01 02 03 give 0x010203 in big-endian order and 0x030201 in little-endian order.
std::uint32_t getUint24(std::span<const std::uint8_t> buffer, std::size_t offset, bool bigEndian)
{
    DataCursor cursor(buffer, bigEndian ? DataCursor::ByteOrder::Big : DataCursor::ByteOrder::Little);
    cursor.seek(offset);
    return static_cast<std::uint32_t>(cursor.unsignedValue(3));
}

// Null when the value is not a text or its look-up found nothing. An in-place "abc" has value 4
// with its NUL and one from a string section has value 3; both give a view of 3 bytes.
QByteArrayView DwarfAttributeValue::textBytes() const
{
    if (formClass != DwarfFormClass::String || !data)
        return {};
    // The length may count the terminating NUL.
    DataCursor c(reinterpret_cast<const std::uint8_t *>(data), static_cast<std::size_t>(value));
    const std::string_view text = c.textUpToNul();
    return {text.data(), qsizetype(text.size())};
}

QString DwarfAttributeValue::text() const
{
    const QByteArrayView bytes = textBytes();
    // Keeps a missing text (null) apart from one that is present but empty. Latin-1 maps each byte
    // to one character, so toLatin1 on the result gives back the original bytes, as addGlobalName
    // needs for demangling.
    return bytes.isNull() ? QString() : QString::fromLatin1(bytes);
}

std::span<const std::uint8_t> DwarfAttributeValue::block() const
{
    if (formClass != DwarfFormClass::Block || !data)
        return {};
    return {reinterpret_cast<const std::uint8_t *>(data), static_cast<std::size_t>(value)};
}

std::span<const std::uint8_t> sectionPointer(const DwarfSection &section, std::uint64_t offset)
{
    // Tested before subspan, whose behaviour is undefined for an offset beyond the size. The span
    // returned runs to the end of the section, so the caller has to find where its item stops.
    if (offset >= section.size)
        return {};
    return section.bytes().subspan(static_cast<std::size_t>(offset));
}

std::uint64_t addressAtIndex(const DwarfSection &addressSection, bool bigEndian, std::uint64_t base,
                             std::uint64_t index, int addressSize)
{
    if (addressSize != 2 && addressSize != 4 && addressSize != 8)
        return 0;
    // Keeps the product below 2^44, so only adding the base can wrap around, which the comparison
    // of at with base detects. Base 8, index 3 and size 4 read bytes 20 to 23.
    if (index > (std::uint64_t(1) << 40))
        return 0;
    const std::uint64_t at = base + index * std::uint64_t(addressSize);
    if (at < base || !addressSection.contains(at, addressSize))
        return 0;
    DataCursor cursor = addressSection.cursor(bigEndian);
    cursor.seek(at);
    return cursor.unsignedValue(addressSize);
}

// The table holds 4-byte offsets that count from base, not from the section start. With base 12,
// index 2 reads the entry at 12 + 2 * 4 = 20; if that holds 48, the list starts at 12 + 48 = 60.
std::optional<std::uint64_t> listAtIndex(const DwarfSection &section, bool bigEndian, std::uint64_t base,
                                         std::uint64_t index)
{
    if (index > (std::uint64_t(1) << 40))
        return std::nullopt;
    const std::uint64_t at = base + index * 4;
    if (!section.contains(at, 4))
        return std::nullopt;
    DataCursor cursor = section.cursor(bigEndian);
    cursor.seek(at);
    const std::uint64_t list = base + cursor.u32();
    // The entry comes from the file and can point anywhere, so the result is checked too: a
    // returned offset lies inside the section.
    if (list >= section.size)
        return std::nullopt;
    return list;
}

namespace {

// A field of `size` bytes; one cut by the end of the unit reads as 0 and the
// cursor goes to the end.
std::uint64_t fixedField(DataCursor &cursor, int size)
{
    // Going to the end makes the fields after a cut one read as 0 as well, instead of picking up
    // values from its leftover bytes.
    if (cursor.remaining() < std::size_t(size)) {
        cursor.seek(cursor.size());
        return 0;
    }
    return cursor.unsignedValue(size);
}

// A block of `length` bytes, cut at the end of the unit.
void readBlock(DataCursor &cursor, std::uint64_t length, DwarfAttributeValue &result)
{
    // The length comes from the data and can be as large as 64 bits allow. After the cut, value
    // matches the bytes that data points to, which block() relies on: a length of 200 with 50
    // bytes left becomes 50.
    if (length > cursor.remaining())
        length = cursor.remaining();
    const auto bytes = cursor.bytes(length);
    result.formClass = DwarfFormClass::Block;
    result.value = length;
    result.data = reinterpret_cast<const char *>(bytes.data());
}

// A text looked up in a string section (bounded by its NUL or the section end).
void setString(DwarfAttributeValue &result, QByteArrayView text)
{
    // A null view still gives class String, but with null data, which textBytes turns into a null
    // text.
    result.formClass = DwarfFormClass::String;
    result.data = text.data();
    result.value = static_cast<std::uint64_t>(text.size());
}

int indexSize(std::uint32_t form)
{
    switch (form) {
    case DwarfForm::strx1: case DwarfForm::addrx1: return 1;
    case DwarfForm::strx2: case DwarfForm::addrx2: return 2;
    case DwarfForm::strx3: case DwarfForm::addrx3: return 3;
    case DwarfForm::strx4: case DwarfForm::addrx4: return 4;
    // Covers strx, addrx and the two GNU index forms; readIndex takes 0 as the sign to read a
    // variable-length number.
    default: return 0; // ULEB128
    }
}

std::uint64_t readIndex(DataCursor &cursor, std::uint32_t form)
{
    const int size = indexSize(form);
    return size ? fixedField(cursor, size) : readUleb128(cursor);
}

// Forms this reader does not decode but whose size is known: stepped over so
// that the values after them stay in place. Answers the size, -1 for a ULEB128.
int skippedFormSize(std::uint32_t form, const DwarfCompilationUnit &unit)
{
    switch (form) {
    case DwarfForm::ref_sup4: return 4;
    // An offset-sized field follows the unit's format: 4 bytes in 32-bit DWARF, 8 in 64-bit DWARF.
    case DwarfForm::strp_sup: return unit.offsetSize();
    case DwarfForm::data16: return 16;
    case DwarfForm::ref_sup8: return 8;
    // The constant is stored in the abbreviation, so it takes no bytes in the unit.
    case DwarfForm::implicit_const: return 0;
    case DwarfForm::GNU_ref_alt: return unit.offsetSize();
    case DwarfForm::GNU_strp_alt: return unit.offsetSize();
    default: return -2;
    }
}

// The result is used as a format with the form number as its one argument, so each text must hold
// exactly one %d.
const char *unhandledText(std::uint32_t form)
{
    switch (form) {
    case DwarfForm::ref_sup4: return "%d unhandled DW_FORM_ref_sup4\n";
    case DwarfForm::strp_sup: return "%d unhandled DW_FORM_strp_sup\n";
    case DwarfForm::data16: return "%d unhandled DW_FORM_data16\n";
    case DwarfForm::implicit_const: return "%d unhandled DW_FORM_implicit_const\n";
    case DwarfForm::ref_sup8: return "%d unhandled DW_FORM_ref_sup8\n";
    default: return "%d unhandled DW_FORM\n";
    }
}

} // namespace

// True means the caller can go on to the next attribute, even if this form was only stepped over.
// False means the cursor is at the end and the rest of the entry is lost.
bool decodeAttributeValue(DwarfCompilationUnit &unit, std::uint32_t attribute, std::uint32_t form,
                          DataCursor &cursor, DwarfAttributeValue &result)
{
    DwarfFile *file = unit.file;
    result = DwarfAttributeValue();
    result.attribute = attribute;
    // A chain of DW_FORM_indirect cannot be longer than the bytes it takes.
    while (form == DwarfForm::indirect && !cursor.atEnd())
        form = static_cast<std::uint32_t>(readUleb128(cursor));
    // This is the form found behind any DW_FORM_indirect. If the bytes run out first, the form is
    // still indirect and ends in the default case.
    result.form = form;

    switch (form) {
    case DwarfForm::addr:
        result.value = fixedField(cursor, unit.effectiveAddressSize());
        return true;
    // The length argument is evaluated before readBlock runs, so the cursor already stands on the
    // block's first byte. The bytes 02 AA BB give a block of 2 bytes.
    case DwarfForm::block1: readBlock(cursor, fixedField(cursor, 1), result); return true;
    case DwarfForm::block2: readBlock(cursor, fixedField(cursor, 2), result); return true;
    case DwarfForm::block4: readBlock(cursor, fixedField(cursor, 4), result); return true;
    case DwarfForm::block:
    case DwarfForm::exprloc: readBlock(cursor, readUleb128(cursor), result); return true;
    case DwarfForm::data1:
    case DwarfForm::flag: result.value = fixedField(cursor, 1); return true;
    case DwarfForm::data2: result.value = fixedField(cursor, 2); return true;
    case DwarfForm::data4: result.value = fixedField(cursor, 4); return true;
    case DwarfForm::data8:
    // A type signature is stored like a plain 8-byte number; only the form field tells the two
    // apart.
    case DwarfForm::ref_sig8: result.value = fixedField(cursor, 8); return true;
    case DwarfForm::sdata:
        result.formClass = DwarfFormClass::Signed;
        // The sign survives as the two's complement bit pattern: -1 is stored as
        // 0xFFFFFFFFFFFFFFFF, and class Signed tells readers to convert it back.
        result.value = static_cast<std::uint64_t>(readSleb128(cursor));
        return true;
    case DwarfForm::udata:
    case DwarfForm::loclistx:
    // List indexes are kept as they are, not turned into section offsets, so a user of the value
    // has to look at the form first.
    case DwarfForm::rnglistx: result.value = readUleb128(cursor); return true;
    // The presence of the attribute is the value; no byte is read.
    case DwarfForm::flag_present: result.value = 1; return true;
    case DwarfForm::string: {
        // The text in place; one that runs to the end of the unit is cut there.
        // The length counts the NUL when there is one.
        const bool atEnd = cursor.atEnd();
        const std::size_t start = cursor.offset();
        const std::string_view text = cursor.textUpToNul();
        result.formClass = DwarfFormClass::String;
        // atEnd is taken before the read because textUpToNul moves the cursor. The length is the
        // distance moved, so "ab" with its NUL counts 3.
        result.data = atEnd ? nullptr : text.data();
        result.value = cursor.offset() - start;
        return true;
    }
    case DwarfForm::strp:
        setString(result, file ? file->stringAt(fixedField(cursor, unit.offsetSize())) : QByteArrayView());
        return true;
    case DwarfForm::line_strp:
        setString(result, file ? file->lineStringAt(fixedField(cursor, unit.offsetSize())) : QByteArrayView());
        return true;
    case DwarfForm::strx: case DwarfForm::strx1: case DwarfForm::strx2: case DwarfForm::strx3:
    case DwarfForm::strx4: case DwarfForm::GNU_str_index: {
        const std::uint64_t index = readIndex(cursor, form);
        setString(result, file ? file->indexedString(&unit, index) : QByteArrayView());
        return true;
    }
    case DwarfForm::addrx: case DwarfForm::addrx1: case DwarfForm::addrx2: case DwarfForm::addrx3:
    case DwarfForm::addrx4: case DwarfForm::GNU_addr_index: {
        const std::uint64_t index = readIndex(cursor, form);
        result.formClass = DwarfFormClass::Reference;
        // The value is the address itself, already looked up in .debug_addr with the unit's base
        // and address size, and no longer an index.
        result.value = file ? file->indexedAddress(&unit, index) : 0;
        return true;
    }
    case DwarfForm::ref_addr:
        // DWARF 2 gave DW_FORM_ref_addr the size of an address.
        result.formClass = DwarfFormClass::Reference;
        // The offset counts from the start of the section, so unit stays unset, unlike for the
        // unit-relative references below. A version 2 unit with 8-byte addresses reads 8 bytes
        // here even in 32-bit DWARF.
        result.value = fixedField(cursor, unit.version <= 2 ? unit.effectiveAddressSize() : unit.offsetSize());
        return true;
    case DwarfForm::sec_offset:
        result.formClass = DwarfFormClass::Reference;
        result.value = fixedField(cursor, unit.offsetSize());
        return true;
    case DwarfForm::ref1: case DwarfForm::ref2: case DwarfForm::ref4: case DwarfForm::ref8:
    case DwarfForm::ref_udata: {
        const int size = form == DwarfForm::ref1 ? 1 : form == DwarfForm::ref2 ? 2
                       : form == DwarfForm::ref4 ? 4 : form == DwarfForm::ref8 ? 8 : 0;
        result.formClass = DwarfFormClass::Reference;
        // Size 0 stands for ref_udata, the one form of this group with a variable length.
        result.value = size ? fixedField(cursor, size) : readUleb128(cursor);
        // Marks the value as an offset from the start of this unit, to be looked up there and not
        // across the file.
        result.unit = &unit;
        return true;
    }
    default:
        break;
    }

    const int size = skippedFormSize(form, unit);
    // Reported before the size is tested, so forms that can be stepped over are logged too.
    if (file)
        file->message(unhandledText(form), int(form));
    if (size < 0) {
        // The size is unknown: nothing after this value can be found.
        cursor.seek(cursor.size());
        return false;
    }
    // A value cut short by the end of the data moves the cursor to the end and still answers true,
    // with value left at its default.
    if (cursor.remaining() < std::size_t(size))
        cursor.seek(cursor.size());
    else
        cursor.skip(std::uint64_t(size));
    return true;
}
