// The dumps of a loaded ELF file: layouts of the list dumps, the plain-text
// dump, and the stack-size records against llvm-readelf.
#include "elfimagebuilder.h"
#include "fixtures.h"

#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {
// Seven bits per byte, lowest first, with the high bit set on all but the last: 70000 becomes 0xf0
// 0xa2 0x04. Zero still gives one byte.
QByteArray uleb(std::uint64_t value)
{
    QByteArray out;
    do {
        std::uint8_t byte = value & 0x7f;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out += char(byte);
    } while (value);
    return out;
}

// Writes the low size bytes of value in the chosen order: 0x8010 in four bytes is 00 00 80 10
// big-endian and 10 80 00 00 little-endian.
QByteArray word(std::uint64_t value, int size, bool big)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out += char(value >> (8 * (big ? size - 1 - i : i)));
    return out;
}

// The image shared by the header, section and print tests, whose expected texts depend on these
// values and on the order of the calls: .text is section 1, the long-named one section 2, and the
// load segment program 2.
ElfImageBuilder dumpBuilder(bool is64, bool big, std::uint16_t type = 2)
{
    ElfImageBuilder b(is64, big, 40, type);
    b.addSection({".text", 1, 0x6, 0x8000, QByteArray(32, '\0')});
    b.addSection({".a_rather_long_name", 0x70000005, 0x80000003, 0x20000000, QByteArray(16, '\0'), 0, 0, 0, 8, 4});
    b.addProgram({0x6474e551, 6, 0, 0, 0, 0, 0, 16});
    b.addProgram({0x70000002, 4, 0, 0x100, 0x100, 0, 0, 4});
    // The last value ties the segment to section 1. Its offset and sizes are given as 0 here and
    // come from .text, so programHeaders expects 0x20 for both sizes.
    b.addProgram({1, 5, 0, 0x8000, 0x8000, 0, 0, 0x10000, 1});
    return b;
}

// Rewrites the table of llvm-readelf in the layout of dumpStackSizes, so that both can be compared
// as text. The lines come back sorted, and the caller has to sort its own as well.
QStringList stackSizeLines(const QByteArray &llvmOutput)
{
    QStringList lines;
    bool inTable = false;
    for (const QString &line : QString::fromUtf8(llvmOutput).split(QLatin1Char('\n'))) {
        // Rows count only after this column heading, which keeps two-word lines printed before it
        // out of the result.
        if (line.contains(QLatin1String("Functions"))) {
            inTable = true;
            continue;
        }
        const QStringList t = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // The size is right-aligned in ten columns and the name is followed by a space, as in the
        // dump: "40 first" becomes "        40    first ".
        if (inTable && t.size() == 2)
            lines << QString::asprintf("% 10lld", t[0].toLongLong()) + QLatin1String("    ") + t[1]
                    + QLatin1Char(' ');
    }
    lines.sort();
    return lines;
}
} // namespace

class TestElfDump : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void elfHeader();
    void programHeaders();
    void noProgramHeaders();
    void sectionHeaders();
    void typeNames_data();
    void typeNames();
    void flagsText();
    void stackSizesHandBuilt_data();
    void stackSizesHandBuilt();
    void stackSizesObjectUsesLinkedSection();
    void stackSizesMatchLlvmReadelf_data();
    void stackSizesMatchLlvmReadelf();
    void printDump();
};

void TestElfDump::elfHeader()
{
    ElfImageBuilder b = dumpBuilder(false, false);
    b.setEntry(0x8001);
    ElfFile file;
    file.loadImage(b.build());
    QStringList lines;
    file.dumpElfHeader(lines);
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines[0], QStringLiteral("ELF Header:"));
    QCOMPARE(lines[1], QStringLiteral("e_ident     : 0x7f 0x45 0x4c 0x46 0x1 0x1 0x1 0x0 0x0 0x0 0x0 0x0 0x0 0x0 0x0 0x0"));
    QCOMPARE(lines[2], QStringLiteral("CLASS       : ELFCLASS32"));
    QCOMPARE(lines[3], QStringLiteral("EI_DATA     : ELFDATA2LSB"));
    QCOMPARE(lines[4], QStringLiteral("VERSION     : 0x1"));
    QCOMPARE(lines[5], QStringLiteral("OSABI       : 0x0"));
    QCOMPARE(lines[6], QStringLiteral("ABIVERSION  : 0x0"));
    QCOMPARE(lines[7], QStringLiteral("e_type      : 0x2"));
    QCOMPARE(lines[8], QStringLiteral("e_machine   : 0x28"));
    QCOMPARE(lines[10], QStringLiteral("e_entry     : 0x8001"));
    // The program headers directly follow the ELF header, which is 0x34 bytes long in a 32-bit
    // file.
    QCOMPARE(lines[11], QStringLiteral("e_phoff     : 0x34"));
    QCOMPARE(lines[13], QStringLiteral("e_flags     : 0x5000000"));
    QCOMPARE(lines[14], QStringLiteral("e_ehsize    : 0x34"));
    QCOMPARE(lines[16], QStringLiteral("e_phnum     : 0x3"));
    // Sections 0 to 2 are the null section and the two from dumpBuilder; the builder adds .symtab
    // as 3, its string table as 4 and the section names as 5.
    QCOMPARE(lines[19], QStringLiteral("e_shstrndx  : 0x5"));

    ElfFile big;
    big.loadImage(dumpBuilder(true, true).build());
    QStringList bigLines;
    big.dumpElfHeader(bigLines);
    QCOMPARE(bigLines[2], QStringLiteral("CLASS       : ELFCLASS64"));
    QCOMPARE(bigLines[3], QStringLiteral("EI_DATA     : ELFDATA2MSB"));
}

void TestElfDump::programHeaders()
{
    ElfFile file;
    file.loadImage(dumpBuilder(false, false).build());
    QStringList lines;
    file.dumpProgramHeaders(lines);
    // The builder chooses the file offset, so it is read back from the loaded file and not written
    // out below.
    const std::uint64_t textOffset = file.programs()[2]->p_offset;
    // A type without a name is shown as its number. Flags have fixed places for R, W and X, so 6
    // gives "RW " and 5 gives "R X"; the alignment has at least two hex digits.
    const QStringList expected{
        "Program Headers:",
        "Type       Offset     VirtAddr   PhysAddr   FileSiz    MemSiz     Flg Align",
        "GNU_STACK  0x00000000 0x00000000 0x00000000 0x00000000 0x00000000 RW  0x10",
        "0x70000002 0x00000000 0x00000100 0x00000100 0x00000000 0x00000000 R   0x04",
        "PT_LOAD    0x" + QString::number(textOffset, 16).rightJustified(8, QLatin1Char('0'))
            + " 0x00008000 0x00008000 0x00000020 0x00000020 R X 0x10000",
        "",
    };
    QCOMPARE(lines, expected);
}

// With nothing to show, both dumps add not even a heading. The line already in the list proves
// that they append and do not clear it.
void TestElfDump::noProgramHeaders()
{
    ElfImageBuilder b(false, false, 40, 1);
    b.addSection({".text", 1, 0x6, 0, QByteArray(4, '\0')});
    ElfFile file;
    file.loadImage(b.build());
    QStringList lines{"kept"};
    file.dumpProgramHeaders(lines);
    file.dumpStackSizes(lines);
    QCOMPARE(lines, QStringList{"kept"});
}

void TestElfDump::sectionHeaders()
{
    ElfFile file;
    file.loadImage(dumpBuilder(false, false).build());
    QStringList lines;
    file.dumpSectionHeaders(lines);
    // The name column is the longest name (".a_rather_long_name", 19) plus one.
    const auto offset = [&](int i) {
        return QString::number(file.getSection(i)->sh_offset, 16).rightJustified(8, QLatin1Char('0'));
    };
    // Two heading lines, six sections and a closing empty line.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QStringLiteral("Section Headers:"));
    QCOMPARE(lines[1], QStringLiteral("[Nr] Name                Type               Addr       Offset     Size       "
                                      "ES   Flg  Lk   Inf  Al   "));
    QCOMPARE(lines[2], QStringLiteral("[ 0]                     SHT_NULL           0x00000000 0x00000000 0x00000000 0x00"
                                      "      0x00 0x00 0x00"));
    QCOMPARE(lines[3], "[ 1] .text               SHT_PROGBITS       0x00008000 0x" + offset(1)
                           + " 0x00000020 0x00   AX 0x00 0x00 0x01");
    // A type name longer than its column is not cut and moves the rest on.
    QCOMPARE(lines[4], "[ 2] .a_rather_long_name SHT_ARM_OVERLAYSECTION 0x20000000 0x" + offset(2)
                           + " 0x00000010 0x04  WAE 0x00 0x00 0x08");
    // The table holds just the null symbol, so its size equals its entry size of 0x10; the link
    // 0x04 is the index of its string table.
    QCOMPARE(lines[5], "[ 3] .symtab             SHT_SYMTAB         0x00000000 0x" + offset(3)
                           + " 0x00000010 0x10      0x04 0x01 0x04");
    QCOMPARE(lines[8], QString());
}

// The rows sit on the edges of the known ranges: 12, 13 and 19 lie next to named types but have no
// name themselves, nor does the GNU hash type.
void TestElfDump::typeNames_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0u << "SHT_NULL";
    QTest::newRow("2") << 2u << "SHT_SYMTAB";
    QTest::newRow("11") << 11u << "SHT_DYNSYM";
    QTest::newRow("12") << 12u << "UNKNOWN section type";
    QTest::newRow("13") << 13u << "UNKNOWN section type";
    QTest::newRow("18") << 18u << "SHT_SYMTAB_SHNDX";
    QTest::newRow("19") << 19u << "UNKNOWN section type";
    QTest::newRow("exidx") << 0x70000001u << "SHT_ARM_EXIDX";
    QTest::newRow("attributes") << 0x70000003u << "SHT_ARM_ATTRIBUTES";
    QTest::newRow("hiproc") << 0x7fffffffu << "SHT_HIPROC";
    QTest::newRow("louser") << 0x80000000u << "SHT_LOUSER";
    QTest::newRow("hiuser") << 0xffffffffu << "SHT_HIUSER";
    QTest::newRow("gnu hash") << 0x6ffffff6u << "UNKNOWN section type";
}

void TestElfDump::typeNames()
{
    QFETCH(quint32, type);
    QFETCH(QString, name);
    ElfSection section;
    section.setType(type);
    QCOMPARE(QString::fromLatin1(section.typeName()), name);
}

// Names are joined with a plus sign from the lowest bit up, and bits without a name are dropped.
// The top bit is thus missing here, although the section header dump shows it as E; 0x10 alone
// gives an empty text.
void TestElfDump::flagsText()
{
    ElfSection section;
    QCOMPARE(section.flagsText(), QString());
    section.sh_flags = 0x3;
    QCOMPARE(section.flagsText(), QStringLiteral("SHF_WRITE+SHF_ALLOC"));
    section.sh_flags = 0x80000006;
    QCOMPARE(section.flagsText(), QStringLiteral("SHF_ALLOC+SHF_EXECINSTR"));
    section.sh_flags = 0x10;
    QCOMPARE(section.flagsText(), QString());
}

void TestElfDump::stackSizesHandBuilt_data()
{
    QTest::addColumn<bool>("is64");
    QTest::addColumn<bool>("big");
    QTest::newRow("32 le") << false << false;
    QTest::newRow("32 be") << false << true;
    QTest::newRow("64 le") << true << false;
    QTest::newRow("64 be") << true << true;
}

void TestElfDump::stackSizesHandBuilt()
{
    QFETCH(bool, is64);
    QFETCH(bool, big);
    // A record is an address of the file's word size followed by the stack size as ULEB128.
    const int size = is64 ? 8 : 4;
    // Addresses are in the file's byte order. Two record sections give one
    // heading and both sections' records; a record without a function
    // shows its address; a record cut short ends the walk.
    ElfImageBuilder b(is64, big, 40, 2);
    b.addSection({".text", 1, 0x6, 0x8000, QByteArray(64, '\0')});
    b.addSection({".stack_sizes", 1, 0x80, 0, word(0x8000, size, big) + uleb(40) + word(0x8010, size, big) + uleb(300),
                  0, 1});
    // The last address has no size after it. It repeats 0x8010, so a walk that went on would show
    // "second" again.
    b.addSection({".stack_sizes", 1, 0x80, 0, word(0x8020, size, big) + uleb(8) + word(0x8030, size, big) + uleb(70000)
                  + word(0x8010, size, big), 0, 1});
    b.addSymbol({"first", 0x8000, 16, 0x12, 1});
    // An object symbol at the same address as "second" and added before it: the record must name
    // the function.
    b.addSymbol({"data", 0x8010, 4, 0x11, 1});
    b.addSymbol({"second", 0x8010, 16, 0x12, 1});
    // The odd value marks Thumb code. The record holds 0x8020, so it matches only with the lowest
    // bit cleared.
    b.addSymbol({"third", 0x8021, 16, 0x12, 1});
    ElfFile file;
    file.loadImage(b.build());
    QStringList lines;
    file.dumpStackSizes(lines);
    const QStringList expected{
        "Stack Sizes:",
        "      Size    Functions",
        "        40    first ",
        "       300    second ",
        "         8    third ",
        "     70000    index 8030 ",
    };
    QCOMPARE(lines, expected);
}

void TestElfDump::stackSizesObjectUsesLinkedSection()
{
    // In an object the record names the first symbol (by name) of the linked
    // section, else the section itself.
    ElfImageBuilder b(false, false, 40, 1);
    b.addSection({".text.f", 1, 0x6, 0, QByteArray(8, '\0')});
    b.addSection({".text.g", 1, 0x6, 0, QByteArray(8, '\0')});
    b.addSection({".stack_sizes", 1, 0x80, 0, word(0, 4, false) + uleb(24), 0, 1});
    b.addSection({".stack_sizes", 1, 0x80, 0, word(0, 4, false) + uleb(12), 0, 2});
    // Section 99 does not exist, so neither a symbol nor a section name is available and the
    // record falls back to its address.
    b.addSection({".stack_sizes", 1, 0x80, 0, word(4, 4, false) + uleb(5), 0, 99});
    // Added before "alpha" on purpose of order: a choice by position in the symbol table would
    // give "zeta".
    b.addSymbol({"zeta", 0, 8, 0x12, 1});
    b.addSymbol({"alpha", 0, 8, 0x12, 1});
    ElfFile file;
    file.loadImage(b.build());
    QStringList lines;
    file.dumpStackSizes(lines);
    const QStringList expected{
        "Stack Sizes:", "      Size    Functions", "        24    alpha ", "        12    .text.g ", "         5    index 4 ",
    };
    QCOMPARE(lines, expected);
}

void TestElfDump::stackSizesMatchLlvmReadelf_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("arm le object") << "arm-le-fs.o";
    QTest::newRow("arm be object") << "arm-be-fs.o";
    QTest::newRow("arm le executable") << "arm-le-fs.elf";
    // No big-endian executable: ld.lld 14 stores the record addresses of a
    // big-endian link little-endian, and llvm-readelf cannot name them
    // either; the hand-built big-endian records above stand in for it.
}

void TestElfDump::stackSizesMatchLlvmReadelf()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString error;
    const QString path = fixtures::build(dir.path(), kind, error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    RUN_TOOL(r, "llvm-readelf-14", {QStringLiteral("--stack-sizes"), path});
    const QStringList expected = stackSizeLines(r.out);
    // Makes sure the tool's table was really read, since two empty lists would compare equal.
    QCOMPARE(expected.size(), 3);
    ElfFile file;
    file.load(path);
    QStringList lines;
    file.dumpStackSizes(lines);
    // The headings are checked apart from the records, which are then sorted because the tool's
    // lines were sorted too.
    QCOMPARE(lines.mid(0, 2), QStringList({"Stack Sizes:", "      Size    Functions"}));
    QStringList records = lines.mid(2);
    records.sort();
    QCOMPARE(records, expected);
}

void TestElfDump::printDump()
{
    ElfImageBuilder b = dumpBuilder(false, false);
    b.addSymbol({"main", 0x8001, 20, 0x12, 1});
    b.setEntry(0x8001);
    ElfFile file;
    file.loadImage(b.build());
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1String("/dump.txt");
    std::FILE *out = std::fopen(QFile::encodeName(path).constData(), "w");
    QVERIFY(out);
    file.print(out);
    // The dump has to be closed before it is read back, or text still in the stream's buffer would
    // be missing from the file.
    std::fclose(out);
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(in.readAll());
    QVERIFY(text.startsWith(QLatin1String("\nelf header\ne_ident    :              EI_MAG0   : 0x7F\n"
                                          "             EI_MAG1   : E\n")));
    QVERIFY(text.contains(QLatin1String("             EI_CLASS  : ELFCLASS32\n             EI_DATA   : ELFDATA2LSB\n"
                                        "             EI_VERSION: 0x01\ne_type      : 0x2\ne_machine   : 0x28\n")));
    // The entry point keeps its lowest bit, unlike the address of "main" below, which was added as
    // 0x8001 and is printed as 0x8000.
    QVERIFY(text.contains(QLatin1String("e_entry     : 0x8001\n")));
    // The null section is printed as well and comes first, hence the name offset 0x0 right after
    // the heading.
    QVERIFY(text.contains(QLatin1String("Sections\n--------\n\nsection header\nsh_name     : 0x0 \n")));
    QVERIFY(text.contains(QLatin1String("sh_type     : 0x1 SHT_PROGBITS\nsh_flags    : 0x6 SHF_ALLOC+SHF_EXECINSTR\n"
                                        "sh_addr     : 0x8000\n")));
    QVERIFY(text.contains(QLatin1String("Programs\n--------\n\nprogram header\np_type      : GNU_STACK\n")));
    QVERIFY(text.contains(QLatin1String("p_type      : 0x70000002\n")));
    // ARM symbols print their adjusted address.
    QVERIFY(text.contains(QLatin1String("Symbols by name\n---------------\nmain:\n  st_info : 0x12\n  st_other: 0x0\n"
                                        "  st_shndx: 0x1\n  st_value: 0x8000\n  st_size : 0x14\n\n")));
    // The list by address closes the dump, with nothing after its last symbol.
    QVERIFY(text.endsWith(QLatin1String("Symbols by address\n------------------\n0x8000 : main\n")));
}

QTEST_GUILESS_MAIN(TestElfDump)
#include "tst_elfdump.moc"
