#include "objectfile/elfsection.h"

#include "objectfile/elfbytes.h"
#include "support/hexception.h"

#include <QStringList>

#include <cstring>

using namespace elf;

void ElfSection::read(DataCursor &entry, bool is64Bit)
{
    const int wide = is64Bit ? 8 : 4;
    sh_name = entry.u32();
    sh_type = entry.u32();
    sh_flags = entry.unsignedValue(wide);
    sh_addr = entry.unsignedValue(wide);
    sh_offset = entry.unsignedValue(wide);
    sh_size = entry.unsignedValue(wide);
    sh_link = entry.u32();
    sh_info = entry.u32();
    sh_addralign = entry.unsignedValue(wide);
    sh_entsize = entry.unsignedValue(wide);

    const bool programType = sh_type == SHT_PROGBITS || sh_type == SHT_NOBITS || sh_type == SHT_INIT_ARRAY
        || sh_type == SHT_FINI_ARRAY || sh_type == SHT_ARM_EXIDX;
    hasProgramContent = programType && (sh_flags & (SHF_WRITE | SHF_ALLOC | SHF_EXECINSTR)) != 0;
}

void ElfSection::write(std::uint8_t *at, bool is64Bit, bool bigEndian) const
{
    const int wide = is64Bit ? 8 : 4;
    at = putUnsigned(at, sh_name, 4, bigEndian);
    at = putUnsigned(at, sh_type, 4, bigEndian);
    at = putUnsigned(at, sh_flags, wide, bigEndian);
    at = putUnsigned(at, sh_addr, wide, bigEndian);
    at = putUnsigned(at, sh_offset, wide, bigEndian);
    at = putUnsigned(at, sh_size, wide, bigEndian);
    at = putUnsigned(at, sh_link, 4, bigEndian);
    at = putUnsigned(at, sh_info, 4, bigEndian);
    at = putUnsigned(at, sh_addralign, wide, bigEndian);
    putUnsigned(at, sh_entsize, wide, bigEndian);
}

std::span<const std::uint8_t> ElfSection::bytes() const
{
    if (!data)
        return {};
    return {data, static_cast<std::size_t>(sh_size)};
}

Expected<QByteArrayView> ElfSection::findString(std::uint64_t offset) const
{
    if (sh_type != SHT_STRTAB)
        return HException("not a string section");
    DataCursor c(bytes());
    if (offset >= c.size())
        return HException(QStringLiteral("string offset outside section ") + name);
    c.seek(offset);
    const std::string_view text = c.cString();
    if (!c.ok())
        return HException(QStringLiteral("unterminated string in section ") + name);
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

namespace {
struct TypeName
{
    std::uint32_t type;
    const char *name;
};

const TypeName sectionTypeNames[] = {
    {0, "SHT_NULL"},
    {1, "SHT_PROGBITS"},
    {2, "SHT_SYMTAB"},
    {3, "SHT_STRTAB"},
    {4, "SHT_RELA"},
    {5, "SHT_HASH"},
    {6, "SHT_DYNAMIC"},
    {7, "SHT_NOTE"},
    {8, "SHT_NOBITS"},
    {9, "SHT_REL"},
    {10, "SHT_SHLIB"},
    {11, "SHT_DYNSYM"},
    {14, "SHT_INIT_ARRAY"},
    {15, "SHT_FINI_ARRAY"},
    {16, "SHT_PREINIT_ARRAY"},
    {17, "SHT_GROUP"},
    {18, "SHT_SYMTAB_SHNDX"},
    {0x70000000, "SHT_LOPROC"},
    {0x70000001, "SHT_ARM_EXIDX"},
    {0x70000002, "SHT_ARM_PREEMPTMAP"},
    {0x70000003, "SHT_ARM_ATTRIBUTES"},
    {0x70000004, "SHT_ARM_DEBUGOVERLAY"},
    {0x70000005, "SHT_ARM_OVERLAYSECTION"},
    {0x7fffffff, "SHT_HIPROC"},
    {0x80000000, "SHT_LOUSER"},
    {0xffffffff, "SHT_HIUSER"},
};
} // namespace

const char *ElfSection::typeName() const
{
    for (const TypeName &row : sectionTypeNames) {
        if (row.type == sh_type)
            return row.name;
    }
    return "UNKNOWN section type";
}

QString ElfSection::flagsText() const
{
    QStringList names;
    if (sh_flags & SHF_WRITE)
        names << QStringLiteral("SHF_WRITE");
    if (sh_flags & SHF_ALLOC)
        names << QStringLiteral("SHF_ALLOC");
    if (sh_flags & SHF_EXECINSTR)
        names << QStringLiteral("SHF_EXECINSTR");
    return names.join(QLatin1Char('+'));
}
