/*
 * Formats what an ElfFile has already parsed, without changing it. print writes to a stdio stream,
 * while the dump methods append lines to the caller's list; none depends on another, so they can
 * be called in any order. The identification bytes come straight from the image, the other header
 * values from the parsed fields. In the tables, heading widths and row widths are separate numbers
 * in the same method and have to be changed together.
 */
#include "objectfile/elffile.h"

#include <QHash>

#include <algorithm>

using namespace elf;

// Readable dumps of a loaded file: the plain-text dump to a stdio stream and
// the list dumps that the views of an executable show.

namespace {
// Names exact values only, so a type between PT_LOOS and PT_HIOS is shown as a number unless it
// has its own case. The longest results, PT_DYNAMIC or a number such as 0x6474E550, have ten
// characters, the width dumpProgramHeaders pads its first column to.
QString programTypeName(std::uint32_t type)
{
    switch (type) {
    case 0: return QStringLiteral("PT_NULL");
    case 1: return QStringLiteral("PT_LOAD");
    case 2: return QStringLiteral("PT_DYNAMIC");
    case 3: return QStringLiteral("PT_INTERP");
    case 4: return QStringLiteral("PT_NOTE");
    case 5: return QStringLiteral("PT_SHLIB");
    case 6: return QStringLiteral("PT_PHDR");
    case 7: return QStringLiteral("PT_TLS");
    case 0x60000000: return QStringLiteral("PT_LOOS");
    case 0x6474e551: return QStringLiteral("GNU_STACK");
    case 0x6fffffff: return QStringLiteral("PT_HIOS");
    case 0x70000001: return QStringLiteral("EXIDX");
    default: return QString::asprintf("0x%X", type);
    }
}

struct FlagLetter
{
    std::uint64_t flag;
    char letter;
};

// The order of the rows is the order of the letters: flags of 0x6 give "AX", and C follows E
// although its bit is lower.
const FlagLetter sectionFlagLetters[] = {
    {0x1, 'W'}, {0x2, 'A'}, {0x4, 'X'}, {0x10, 'M'}, {0x20, 'S'}, {0x40, 'I'}, {0x80, 'L'},
    {0x100, 'O'}, {0x200, 'G'}, {0x400, 'T'}, {0x80000000, 'E'}, {0x800, 'C'}, {0x20000000, 'y'},
};

// Bits without a row are dropped, and flags of 0 give an empty text.
QString sectionFlagText(std::uint64_t flags)
{
    QString letters;
    for (const FlagLetter &row : sectionFlagLetters) {
        if (flags & row.flag)
            letters += QLatin1Char(row.letter);
    }
    return letters;
}

// A missing flag leaves a blank, so the text has three characters whatever is set: 5 gives "R X".
QString programFlagLetters(std::uint32_t flags)
{
    QString letters;
    letters += (flags & PF_R) ? QLatin1Char('R') : QLatin1Char(' ');
    letters += (flags & PF_W) ? QLatin1Char('W') : QLatin1Char(' ');
    letters += (flags & PF_X) ? QLatin1Char('X') : QLatin1Char(' ');
    return letters;
}

QString hex(std::uint64_t value)
{
    return QString::number(value, 16);
}

// The leading blank separates the columns and counts towards their width: a width of 8 takes 11
// characters. Larger values are not cut, so an address of more than eight digits pushes the rest
// of its row to the right.
QString hexField(std::uint64_t value, int width)
{
    return QLatin1String(" 0x") + hex(value).rightJustified(width, QLatin1Char('0'));
}

// An unlisted value gives an empty text, which leaves the line in the dump with its label alone;
// dataName does the same.
const char *className(std::uint8_t value)
{
    switch (value) {
    case 2: return "ELFCLASS64";
    case 1: return "ELFCLASS32";
    case 0: return "ELFCLASSNONE";
    default: return "";
    }
}

const char *dataName(std::uint8_t value)
{
    switch (value) {
    case 2: return "ELFDATA2MSB";
    case 1: return "ELFDATA2LSB";
    case 0: return "ELFDATANONE";
    default: return "";
    }
}

// The callers take constData() of the temporary result: the pointer lives until the end of that
// fprintf call and must not be kept in a variable.
QByteArray text8(const QString &text)
{
    return text.toUtf8();
}
} // namespace

void ElfFile::print(std::FILE *out) const
{
    // A byte beyond the image reads as 0, so a file with a short image or none can still be
    // printed.
    const auto ident = [this](std::size_t i) -> unsigned { return i < m_imageLength ? m_image[i] : 0; };
    std::fprintf(out, "\nelf header\n");
    std::fprintf(out, "e_ident    : ");
    std::fprintf(out, "             EI_MAG0   : 0x%02X\n", ident(0));
    std::fprintf(out, "             EI_MAG1   : %c\n", ident(1));
    std::fprintf(out, "             EI_MAG2   : %c\n", ident(2));
    std::fprintf(out, "             EI_MAG3   : %c\n", ident(3));
    std::fprintf(out, "             EI_CLASS  : ");
    switch (ident(4)) {
    case 2: std::fprintf(out, "ELFCLASS64\n"); break;
    case 1: std::fprintf(out, "ELFCLASS32\n"); break;
    case 0: std::fprintf(out, "ELFCLASSNONE\n"); break;
    default: break;
    }
    std::fprintf(out, "             EI_DATA   : ");
    switch (ident(5)) {
    case 0: std::fprintf(out, "ELFDATANONE\n"); break;
    case 1: std::fprintf(out, "ELFDATA2LSB\n"); break;
    case 2: std::fprintf(out, "ELFDATA2MSB\n"); break;
    default: break;
    }
    std::fprintf(out, "             EI_VERSION: 0x%02X\n", ident(6));
    std::fprintf(out, "e_type      : 0x%X\n", unsigned(e_type));
    std::fprintf(out, "e_machine   : 0x%X\n", unsigned(e_machine));
    std::fprintf(out, "e_version   : 0x%X\n", unsigned(e_version));
    std::fprintf(out, "e_entry     : 0x%llX\n", static_cast<unsigned long long>(e_entry));
    std::fprintf(out, "e_phoff     : 0x%llX\n", static_cast<unsigned long long>(e_phoff));
    std::fprintf(out, "e_shoff     : 0x%llX\n", static_cast<unsigned long long>(e_shoff));
    std::fprintf(out, "e_flags     : 0x%X\n", unsigned(e_flags));
    std::fprintf(out, "e_ehsize    : 0x%X\n", unsigned(e_ehsize));
    std::fprintf(out, "e_phentsize : 0x%X\n", unsigned(e_phentsize));
    std::fprintf(out, "e_phnum     : 0x%X\n", unsigned(e_phnum));
    std::fprintf(out, "e_shentsize : 0x%X\n", unsigned(e_shentsize));
    std::fprintf(out, "e_shnum     : 0x%X\n", unsigned(e_shnum));
    std::fprintf(out, "e_shstrndx  : 0x%X\n", unsigned(e_shstrndx));

    std::fprintf(out, "Sections\n");
    std::fprintf(out, "--------\n");
    for (const auto &s : m_sections) {
        std::fprintf(out, "\nsection header\n");
        std::fprintf(out, "sh_name     : 0x%X %s\n", unsigned(s->sh_name), text8(s->name).constData());
        std::fprintf(out, "sh_type     : 0x%X %s\n", unsigned(s->sh_type), s->typeName());
        std::fprintf(out, "sh_flags    : 0x%llX %s\n", static_cast<unsigned long long>(s->sh_flags),
                     text8(s->flagsText()).constData());
        std::fprintf(out, "sh_addr     : 0x%llX\n", static_cast<unsigned long long>(s->sh_addr));
        std::fprintf(out, "sh_offset   : 0x%llX\n", static_cast<unsigned long long>(s->sh_offset));
        std::fprintf(out, "sh_size     : 0x%llX\n", static_cast<unsigned long long>(s->sh_size));
        std::fprintf(out, "sh_link     : 0x%X\n", unsigned(s->sh_link));
        std::fprintf(out, "sh_info     : 0x%X\n", unsigned(s->sh_info));
        std::fprintf(out, "sh_addralign: 0x%llX\n", static_cast<unsigned long long>(s->sh_addralign));
        std::fprintf(out, "sh_entsize  : 0x%llX\n", static_cast<unsigned long long>(s->sh_entsize));
    }

    std::fprintf(out, "Programs\n");
    std::fprintf(out, "--------\n");
    for (const auto &p : m_programs) {
        std::fprintf(out, "\nprogram header\n");
        std::fprintf(out, "p_type      : %s\n", text8(programTypeName(p->p_type)).constData());
        std::fprintf(out, "p_flags     : 0x%X\n", unsigned(p->p_flags));
        std::fprintf(out, "p_offset    : 0x%llX\n", static_cast<unsigned long long>(p->p_offset));
        std::fprintf(out, "p_vaddr     : 0x%llX\n", static_cast<unsigned long long>(p->p_vaddr));
        std::fprintf(out, "p_paddr     : 0x%llX\n", static_cast<unsigned long long>(p->p_paddr));
        std::fprintf(out, "p_filesz    : 0x%llX\n", static_cast<unsigned long long>(p->p_filesz));
        std::fprintf(out, "p_memsz     : 0x%llX\n", static_cast<unsigned long long>(p->p_memsz));
        std::fprintf(out, "p_align     : 0x%llX\n", static_cast<unsigned long long>(p->p_align));
    }

    std::fprintf(out, "Symbols by name\n");
    std::fprintf(out, "---------------\n");
    for (const ElfSymbol *symbol : m_symbolsByName) {
        std::fprintf(out, "%s:\n", text8(symbol->name).constData());
        std::fprintf(out, "  st_info : 0x%X\n", unsigned(symbol->st_info));
        std::fprintf(out, "  st_other: 0x%X\n", unsigned(symbol->st_other));
        std::fprintf(out, "  st_shndx: 0x%X\n", unsigned(symbol->st_shndx));
        // This is the value of address(), the same one that the list by address shows below.
        std::fprintf(out, "  st_value: 0x%llX\n", static_cast<unsigned long long>(symbol->address()));
        std::fprintf(out, "  st_size : 0x%llX\n", static_cast<unsigned long long>(symbol->st_size));
        std::fprintf(out, "\n");
    }

    std::fprintf(out, "Symbols by address\n");
    std::fprintf(out, "------------------\n");
    for (const ElfSymbol *symbol : m_symbolsByAddress)
        std::fprintf(out, "0x%llX : %s\n", static_cast<unsigned long long>(symbol->address()),
                     text8(symbol->name).constData());
}

void ElfFile::dumpElfHeader(QStringList &lines) const
{
    const auto ident = [this](std::size_t i) -> std::uint8_t { return i < m_imageLength ? m_image[i] : 0; };
    lines << QStringLiteral("ELF Header:");
    QString identLine = QStringLiteral("e_ident     :");
    for (std::size_t i = 0; i < 16; ++i)
        identLine += QLatin1String(" 0x") + hex(ident(i));
    lines << identLine;
    // Byte 4 holds the class, 5 the data encoding, 6 the version, 7 and 8 the OS ABI and its
    // version.
    lines << QLatin1String("CLASS       : ") + QLatin1String(className(ident(4)));
    lines << QLatin1String("EI_DATA     : ") + QLatin1String(dataName(ident(5)));
    lines << QLatin1String("VERSION     : 0x") + hex(ident(6));
    lines << QLatin1String("OSABI       : 0x") + hex(ident(7));
    lines << QLatin1String("ABIVERSION  : 0x") + hex(ident(8));
    lines << QLatin1String("e_type      : 0x") + hex(e_type);
    lines << QLatin1String("e_machine   : 0x") + hex(e_machine);
    lines << QLatin1String("e_version   : 0x") + hex(e_version);
    lines << QLatin1String("e_entry     : 0x") + hex(e_entry);
    lines << QLatin1String("e_phoff     : 0x") + hex(e_phoff);
    lines << QLatin1String("e_shoff     : 0x") + hex(e_shoff);
    lines << QLatin1String("e_flags     : 0x") + hex(e_flags);
    lines << QLatin1String("e_ehsize    : 0x") + hex(e_ehsize);
    lines << QLatin1String("e_phentsize : 0x") + hex(e_phentsize);
    lines << QLatin1String("e_phnum     : 0x") + hex(e_phnum);
    lines << QLatin1String("e_shentsize : 0x") + hex(e_shentsize);
    lines << QLatin1String("e_shnum     : 0x") + hex(e_shnum);
    lines << QLatin1String("e_shstrndx  : 0x") + hex(e_shstrndx);
}

void ElfFile::dumpProgramHeaders(QStringList &lines) const
{
    // A file without program headers, such as a typical relocatable object, gets no heading
    // either; dumpSectionHeaders writes its heading in any case.
    if (m_programs.empty())
        return;
    lines << QStringLiteral("Program Headers:");
    QString heading;
    // Eleven characters match hexField with a width of 8: a blank, 0x and eight digits.
    for (const char *title : {"Type", "Offset", "VirtAddr", "PhysAddr", "FileSiz", "MemSiz"})
        heading += QString::fromLatin1(title).leftJustified(11);
    heading += QStringLiteral("Flg").leftJustified(4) + QStringLiteral("Align");
    lines << heading;
    for (const auto &p : m_programs) {
        // One less than the heading's 11: the blank that hexField puts first fills the gap, so
        // that 0x stands right below the title Offset.
        QString line = programTypeName(p->p_type).leftJustified(10);
        for (std::uint64_t value : {p->p_offset, p->p_vaddr, p->p_paddr, p->p_filesz, p->p_memsz})
            line += hexField(value, 8);
        // The row has reached 10 + 5 * 11 = 65 characters and the heading 6 * 11 = 66, so one
        // blank before the three letters puts them below Flg.
        line += programFlagLetters(p->p_flags).rightJustified(4);
        line += hexField(p->p_align, 2);
        lines << line;
    }
    lines << QString();
}

void ElfFile::dumpSectionHeaders(QStringList &lines) const
{
    lines << QStringLiteral("Section Headers:");
    // A first pass finds the longest name so that one column width fits all rows: with .rodata as
    // the longest, seven characters, the column is 8 wide.
    qsizetype nameWidth = 0;
    for (const auto &s : m_sections)
        nameWidth = std::max(nameWidth, s->name.size());
    const int nameColumn = static_cast<int>(nameWidth) + 1;
    QString heading = QStringLiteral("[Nr]").leftJustified(5) + QStringLiteral("Name").leftJustified(nameColumn)
        + QStringLiteral("Type").leftJustified(19);
    for (const char *title : {"Addr", "Offset", "Size"})
        heading += QString::fromLatin1(title).leftJustified(11);
    for (const char *title : {"ES", "Flg", "Lk", "Inf", "Al"})
        heading += QString::fromLatin1(title).leftJustified(5);
    lines << heading;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const ElfSection &s = *m_sections[i];
        // Section 3 gives "[ 3]" and one blank; from 100 on the number and its brackets fill all
        // five characters.
        QString line = QString(QLatin1Char('[') + QString::number(i).rightJustified(2) + QLatin1Char(']')).leftJustified(5);
        // The last argument allows cutting, but nameColumn is one more than the longest name, so
        // no name is shortened.
        line += s.name.leftJustified(nameColumn, QLatin1Char(' '), true);
        // 18 against 19 in the heading, again to leave room for the blank that hexField starts
        // with.
        line += QString::fromLatin1(s.typeName()).leftJustified(18);
        line += hexField(s.sh_addr, 8) + hexField(s.sh_offset, 8) + hexField(s.sh_size, 8);
        line += hexField(s.sh_entsize, 2);
        line += sectionFlagText(s.sh_flags).rightJustified(5);
        line += hexField(s.sh_link, 2) + hexField(s.sh_info, 2) + hexField(s.sh_addralign, 2);
        lines << line;
    }
    lines << QString();
}

// Prints the records of .stack_sizes sections, each a target address followed by a ULEB128 stack
// size. In an ET_EXEC file the address itself finds the function; in other types, shared objects
// included, the name comes from the section that sh_link refers to. Where neither gives a name,
// the address is printed as an index.
void ElfFile::dumpStackSizes(QStringList &lines) const
{
    const bool executable = e_type == ET_EXEC;
    const std::uint64_t addressSize = is64Bit() ? 8 : 4;
    bool headingDone = false;
    // First symbol (by name) of each section, built once for all records.
    QHash<const ElfSection *, const ElfSymbol *> firstSymbolOf;
    bool firstSymbolsKnown = false;

    // No early exit: a file can hold several sections of this name, and they share one heading.
    // Without such a section nothing is added to the list.
    for (const auto &section : m_sections) {
        if (section->name != QLatin1String(".stack_sizes"))
            continue;
        if (!headingDone) {
            lines << QStringLiteral("Stack Sizes:") << QStringLiteral("      Size    Functions");
            headingDone = true;
        }
        const ElfSection *linked = executable ? nullptr : getSection(section->sh_link);
        // The map is filled at the first linked section, so a file that never needs it is spared
        // the walk over the symbols.
        if (linked && !firstSymbolsKnown) {
            for (const ElfSymbol *symbol : m_symbolsByName) {
                const ElfSection *own = sectionOf(*symbol);
                // insert would replace an existing entry, so this test is what keeps the first
                // symbol in name order.
                if (own && !firstSymbolOf.contains(own))
                    firstSymbolOf.insert(own, symbol);
            }
            firstSymbolsKnown = true;
        }
        // The addresses are target words: in the file's own byte order.
        DataCursor records = section->cursor(byteOrder());
        // The smallest record is the address and one byte of size, 9 bytes in a 64-bit file and 5
        // otherwise; a shorter rest is ignored.
        while (records.remaining() >= addressSize + 1) {
            const std::uint64_t address = records.unsignedValue(static_cast<int>(addressSize));
            const std::uint64_t size = records.uleb128();
            // A size cut off by the end of the section prints no line; the outer loop goes on with
            // the next section.
            if (!records.ok())
                break;
            QString name;
            bool useLinkedName = false;
            if (executable) {
                const auto &list = m_symbolsByAddress;
                // Needs the list sorted by address(). The walk that follows covers the symbols at
                // this same address, since one that is not a function can come first.
                auto it = std::lower_bound(list.begin(), list.end(), address,
                                           [](const ElfSymbol *s, std::uint64_t a) { return s->address() < a; });
                for (; it != list.end() && (*it)->address() == address; ++it) {
                    if ((*it)->isFunction()) {
                        name = (*it)->name;
                        break;
                    }
                }
            } else if (linked) {
                // The lookup goes by section, not by address: all records of one .stack_sizes
                // section get the same name. value() returns null for a section without symbols.
                if (const ElfSymbol *symbol = firstSymbolOf.value(linked))
                    name = symbol->name;
                else
                    useLinkedName = true;
            }
            // The size is right-aligned in ten characters: 48 at an unmatched address 0x401000
            // gives eight blanks, then "48    index 401000 ".
            QString line = QString::asprintf("% 10lld", static_cast<long long>(size));
            if (useLinkedName)
                line += QLatin1String("    ") + linked->name + QLatin1Char(' ');
            else if (!name.isEmpty())
                line += QLatin1String("    ") + name + QLatin1Char(' ');
            else
                line += QString::asprintf("    index %llx ", static_cast<unsigned long long>(address));
            lines << line;
        }
    }
}
