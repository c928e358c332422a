#include "objectfile/elfsymbol.h"

#include "objectfile/demangle.h"
#include "objectfile/elfbytes.h"
#include "objectfile/elffile.h"
#include "support/datacursor.h"

using namespace elf;

void ElfSymbol::read(DataCursor &entry, const ElfFile &file, bool demangleNames, std::uint32_t symbolIndex)
{
    readEntry(entry, file, demangleNames, symbolIndex).value();
}

Expected<void> ElfSymbol::readEntry(DataCursor &entry, const ElfFile &file, bool demangleNames,
                                    std::uint32_t symbolIndex)
{
    index = symbolIndex;
    st_name = entry.u32();
    if (file.is64Bit()) {
        st_info = entry.u8();
        st_other = entry.u8();
        st_shndx = entry.u16();
        st_value = entry.u64();
        st_size = entry.u64();
    } else {
        st_value = entry.u32();
        st_size = entry.u32();
        st_info = entry.u8();
        st_other = entry.u8();
        st_shndx = entry.u16();
    }
    // Offset 0 is the empty name in every string table; taking it as such
    // spares the look-up for the many unnamed entries.
    const Expected<QByteArrayView> found = st_name == 0 ? Expected<QByteArrayView>(QByteArrayView(""))
                                                        : file.findStringAt(st_name);
    if (!found)
        return found.error();
    const QByteArrayView text = *found;
    // The view is followed by its NUL in the string table.
    if (demangleNames && !text.isEmpty())
        name = demangle(text.data(), DemangleParameters);
    else
        name = QString::fromUtf8(text);
    placed(file);
    return {};
}

void ElfSymbol::write(std::uint8_t *at, bool is64Bit, bool bigEndian) const
{
    at = putUnsigned(at, st_name, 4, bigEndian);
    if (is64Bit) {
        at = putUnsigned(at, st_info, 1, bigEndian);
        at = putUnsigned(at, st_other, 1, bigEndian);
        at = putUnsigned(at, st_shndx, 2, bigEndian);
        at = putUnsigned(at, st_value, 8, bigEndian);
        putUnsigned(at, st_size, 8, bigEndian);
    } else {
        at = putUnsigned(at, st_value, 4, bigEndian);
        at = putUnsigned(at, st_size, 4, bigEndian);
        at = putUnsigned(at, st_info, 1, bigEndian);
        at = putUnsigned(at, st_other, 1, bigEndian);
        putUnsigned(at, st_shndx, 2, bigEndian);
    }
}

void ARMElfSymbol::placed(const ElfFile &file)
{
    switch (type()) {
    case STT_FUNC:
        codeKind = (st_value & 1) ? ThumbCode : ArmCode;
        adjustedAddress = st_value & ~std::uint64_t{1};
        break;
    case STT_ARM_TFUNC:
    case 15:
        codeKind = ThumbCode;
        adjustedAddress = st_value;
        break;
    default:
        codeKind = NotCode;
        adjustedAddress = st_value;
        break;
    }
    // A limit of 0 wraps to the largest address: every address is moved.
    if (adjustedAddress <= file.addressOffsetLimit() - 1)
        adjustedAddress += file.addressOffset();
}
