#include "objectfile/elfloader.h"

#include "objectfile/elfbytes.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <algorithm>

using namespace elf;

namespace {
constexpr std::size_t identSize = 16;
constexpr std::size_t headerSize32 = 52;
constexpr std::size_t headerSize64 = 64;
constexpr std::uint16_t noIndex = 0xffff;

const char truncated[] = "truncated ELF file: ";
} // namespace

HException ElfLoader::failure(const char *what) const
{
    return HException(QString(QLatin1String(what) + m_file.m_path));
}

Expected<void> ElfLoader::requireExtent(std::uint64_t offset, std::uint64_t length) const
{
    if (!DataCursor::fits(m_file.m_imageLength, offset, length))
        return failure(truncated);
    return {};
}

Expected<void> ElfLoader::run()
{
    const std::size_t headerSize = m_file.is64Bit() ? headerSize64 : headerSize32;
    if (m_file.m_imageLength < headerSize)
        return failure(truncated);
    DataCursor image(m_file.image(), m_file.byteOrder());
    if (Expected<void> header = readHeader(image); !header)
        return header;
    if (Expected<void> programs = readPrograms(image); !programs)
        return programs;
    if (Expected<void> sections = readSections(image); !sections)
        return sections;
    if (Expected<void> names = nameSections(); !names)
        return names;
    m_file.m_stringTable = m_file.findSection(QStringLiteral(".strtab"));
    if (Expected<void> symbols = readSymbols(); !symbols)
        return symbols;
    sortLists();
    return {};
}

Expected<void> ElfLoader::readHeader(DataCursor &cursor)
{
    ElfFile &f = m_file;
    const int wide = f.is64Bit() ? 8 : 4;
    cursor.seek(identSize);
    f.e_type = cursor.u16();
    f.e_machine = cursor.u16();
    f.e_version = cursor.u32();
    f.e_entry = cursor.unsignedValue(wide);
    f.e_phoff = cursor.unsignedValue(wide);
    f.e_shoff = cursor.unsignedValue(wide);
    f.e_flags = cursor.u32();
    f.e_ehsize = cursor.u16();
    f.e_phentsize = cursor.u16();
    f.e_phnum = cursor.u16();
    f.e_shentsize = cursor.u16();
    f.e_shnum = cursor.u16();
    f.e_shstrndx = cursor.u16();
    if (!cursor.ok())
        return failure(truncated);
    return {};
}

Expected<void> ElfLoader::readPrograms(DataCursor &image)
{
    ElfFile &f = m_file;
    const bool wide = f.is64Bit();
    const std::uint64_t entrySize = wide ? ElfProgram::size64 : ElfProgram::size32;
    if (f.e_phoff >= f.m_imageLength)
        return failure(truncated);
    if (Expected<void> fits = requireExtent(f.e_phoff, entrySize * f.e_phnum); !fits)
        return fits;
    DataCursor table = image.subCursor(f.e_phoff, entrySize * f.e_phnum);
    f.m_programs.reserve(f.e_phnum);
    for (unsigned i = 0; i < f.e_phnum; ++i) {
        auto program = std::make_unique<ElfProgram>();
        program->read(table, wide);
        if (program->p_filesz != 0) {
            if (program->p_offset >= f.m_imageLength)
                return failure(truncated);
            program->data = f.m_image.get() + program->p_offset;
            // A segment that runs past the end of the file keeps the bytes the
            // file has; readers use fileBytes(), never p_filesz, as the count.
            program->dataSize = std::min(program->p_filesz, f.m_imageLength - program->p_offset);
        }
        f.m_programs.push_back(std::move(program));
    }
    if (!table.ok())
        return failure(truncated);
    return {};
}

Expected<void> ElfLoader::readSections(DataCursor &image)
{
    ElfFile &f = m_file;
    // No section header table at all: e_shoff 0 is the format's "none".
    if (f.e_shoff == 0)
        return {};
    const bool wide = f.is64Bit();
    const std::uint64_t entrySize = wide ? ElfSection::size64 : ElfSection::size32;
    if (f.e_shoff >= f.m_imageLength)
        return failure(truncated);
    if (Expected<void> fits = requireExtent(f.e_shoff, entrySize); !fits)
        return fits;

    ElfSection first;
    DataCursor firstEntry = image.subCursor(f.e_shoff, entrySize);
    first.read(firstEntry, wide);
    const std::uint64_t count = f.e_shnum != 0 ? f.e_shnum : (first.sh_size & 0xffffffffu);
    // The table must fit in the image before anything is allocated for it,
    // which also bounds a huge count taken from section 0.
    if (Expected<void> fits = requireExtent(f.e_shoff, entrySize * count); !fits)
        return fits;

    DataCursor table = image.subCursor(f.e_shoff, entrySize * count);
    f.m_sections.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        auto section = std::make_unique<ElfSection>();
        section->read(table, wide);
        if (section->sh_type != SHT_NOBITS) {
            if (section->sh_offset >= f.m_imageLength)
                return failure(truncated);
            if (Expected<void> fits = requireExtent(section->sh_offset, section->sh_size); !fits)
                return fits;
            section->data = f.m_image.get() + section->sh_offset;
        }
        f.m_sections.push_back(std::move(section));
    }
    if (!table.ok())
        return failure(truncated);
    return {};
}

Expected<void> ElfLoader::nameSections()
{
    ElfFile &f = m_file;
    const std::uint64_t nameIndex = f.e_shstrndx != noIndex || f.m_sections.empty()
        ? f.e_shstrndx
        : f.m_sections[0]->sh_link;
    if (nameIndex >= f.m_sections.size())
        return {};
    const ElfSection &names = *f.m_sections[nameIndex];
    for (auto &section : f.m_sections) {
        const Expected<QByteArrayView> found
            = f.findTableString(names, section->sh_name, "string offset outside its string table in ELF file: ");
        if (!found)
            return found.error();
        const QByteArrayView text = *found;
        if (!text.isEmpty()) {
            section->name = QString::fromUtf8(text);
            f.m_sectionsByName.push_back(section.get());
        }
    }
    std::stable_sort(f.m_sectionsByName.begin(), f.m_sectionsByName.end(), ElfSection::lessByName);
    return {};
}

Expected<void> ElfLoader::readSymbols()
{
    ElfFile &f = m_file;
    const ElfSection *table = f.findSection(QStringLiteral(".symtab"));
    if (!table || table->sh_size == 0)
        return {};
    const std::uint64_t layoutSize = f.is64Bit() ? ElfSymbol::size64 : ElfSymbol::size32;
    if (table->sh_entsize < layoutSize || !table->data)
        return failure("invalid symbol table in ELF file: ");
    if (table->sh_entsize > table->sh_size)
        return {};
    if (Expected<void> indexes = checkExtendedIndexes(); !indexes)
        return indexes;

    const std::uint64_t count = table->sh_size / table->sh_entsize;
    DataCursor entries = table->cursor(f.byteOrder());
    const bool arm = f.e_machine == EM_ARM;
    f.m_symbols.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::unique_ptr<ElfSymbol> owned = arm ? std::make_unique<ARMElfSymbol>() : std::make_unique<ElfSymbol>();
        ElfSymbol *symbol = owned.get();
        f.m_symbols.push_back(std::move(owned));
        DataCursor entry = entries.subCursor(i * table->sh_entsize, layoutSize);
        if (Expected<void> read = symbol->readEntry(entry, f, f.m_demangleNames, static_cast<std::uint32_t>(i)); !read)
            return read;
        if (!entry.ok())
            return failure(truncated);

        if (symbol->name.isEmpty())
            continue;
        const QChar lead = symbol->name.at(0);
        if (lead == QLatin1Char('!') || lead == QLatin1Char('.'))
            continue;
        const ElfSection *section = f.sectionOf(*symbol);
        if (lead == QLatin1Char('$')) {
            if (section && section->hasProgramContent) {
                f.m_mappingSymbols.push_back(symbol);
                // The loader fills the sections it created; look-ups hand
                // them out as const.
                const_cast<ElfSection *>(section)->mappingSymbols.push_back(symbol);
            }
            continue;
        }
        f.m_symbolsByName.push_back(symbol);
        if (section)
            f.m_symbolsByAddress.push_back(symbol);
    }
    return {};
}

Expected<void> ElfLoader::checkExtendedIndexes()
{
    // Symbols whose section index does not fit 16 bits keep it in
    // ".symtab_shndx", one 32-bit entry per symbol: every entry a symbol asks
    // for must be there.
    ElfFile &f = m_file;
    const ElfSection *table = f.findSection(QStringLiteral(".symtab"));
    const ElfSection *extended = f.findSection(QStringLiteral(".symtab_shndx"));
    if (!extended)
        return {};
    const std::uint64_t layoutSize = f.is64Bit() ? ElfSymbol::size64 : ElfSymbol::size32;
    const std::uint64_t count = table->sh_size / table->sh_entsize;
    const std::uint64_t shndxAt = f.is64Bit() ? 6 : 14;
    DataCursor entries = table->cursor(f.byteOrder());
    for (std::uint64_t i = 0; i < count; ++i) {
        DataCursor entry = entries.subCursor(i * table->sh_entsize, layoutSize);
        entry.seek(shndxAt);
        if (entry.u16() == SHN_XINDEX && !DataCursor::fits(extended->bytes().size(), i * 4, 4))
            return failure("invalid extended section index in ELF file: ");
    }
    return {};
}

namespace {
// Sorts by address with each address taken once (address() is virtual),
// keeping table order among equal addresses.
void sortByAddress(std::vector<const ElfSymbol *> &list)
{
    std::vector<std::pair<std::uint64_t, const ElfSymbol *>> keyed;
    keyed.reserve(list.size());
    for (const ElfSymbol *symbol : list)
        keyed.emplace_back(symbol->address(), symbol);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        list[i] = keyed[i].second;
}
} // namespace

void ElfLoader::sortLists()
{
    ElfFile &f = m_file;
    std::stable_sort(f.m_symbolsByName.begin(), f.m_symbolsByName.end(),
                     [](const ElfSymbol *a, const ElfSymbol *b) { return a->name < b->name; });
    sortByAddress(f.m_symbolsByAddress);
    sortByAddress(f.m_mappingSymbols);
    for (auto &section : f.m_sections)
        sortByAddress(section->mappingSymbols);
}

Expected<void> ElfLoader::writeBack()
{
    ElfFile &f = m_file;
    if (!f.m_image)
        return failure(truncated);
    const bool wide = f.is64Bit();
    const bool big = f.isBigEndian();
    const int word = wide ? 8 : 4;
    if (Expected<void> fits = requireExtent(0, wide ? headerSize64 : headerSize32); !fits)
        return fits;
    std::uint8_t *at = f.m_image.get() + identSize;
    at = putUnsigned(at, f.e_type, 2, big);
    at = putUnsigned(at, f.e_machine, 2, big);
    at = putUnsigned(at, f.e_version, 4, big);
    at = putUnsigned(at, f.e_entry, word, big);
    at = putUnsigned(at, f.e_phoff, word, big);
    at = putUnsigned(at, f.e_shoff, word, big);
    at = putUnsigned(at, f.e_flags, 4, big);
    for (std::uint16_t v : {f.e_ehsize, f.e_phentsize, f.e_phnum, f.e_shentsize, f.e_shnum, f.e_shstrndx})
        at = putUnsigned(at, v, 2, big);

    const std::uint64_t programSize = wide ? ElfProgram::size64 : ElfProgram::size32;
    if (Expected<void> fits = requireExtent(f.e_phoff, programSize * f.m_programs.size()); !fits)
        return fits;
    for (std::size_t i = 0; i < f.m_programs.size(); ++i)
        f.m_programs[i]->write(f.m_image.get() + f.e_phoff + i * programSize, wide, big);

    const std::uint64_t sectionSize = wide ? ElfSection::size64 : ElfSection::size32;
    if (!f.m_sections.empty()) {
        if (Expected<void> fits = requireExtent(f.e_shoff, sectionSize * f.m_sections.size()); !fits)
            return fits;
    }
    for (std::size_t i = 0; i < f.m_sections.size(); ++i)
        f.m_sections[i]->write(f.m_image.get() + f.e_shoff + i * sectionSize, wide, big);

    const ElfSection *table = f.findSection(QStringLiteral(".symtab"));
    if (table && !f.m_symbols.empty()) {
        const std::uint64_t stride = table->sh_entsize;
        const std::uint64_t layoutSize = wide ? ElfSymbol::size64 : ElfSymbol::size32;
        if (stride < layoutSize || !table->data)
            return failure("invalid symbol table in ELF file: ");
        if (Expected<void> fits = requireExtent(table->sh_offset, stride * (f.m_symbols.size() - 1) + layoutSize);
            !fits)
            return fits;
        for (std::size_t i = 0; i < f.m_symbols.size(); ++i)
            f.m_symbols[i]->write(f.m_image.get() + table->sh_offset + i * stride, wide, big);
    }
    return {};
}
