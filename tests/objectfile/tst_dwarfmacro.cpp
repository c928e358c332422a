// Macro information: hand-made .debug_macro and .debug_macinfo units for the
// matching rules and imports, and gcc -g3 programs whose sections must print
// as readelf --debug-dump=macro reads them and whose macro values must equal
// what the preprocessor defines (gcc -dM -E).
#include "objectfile/dwarffile.h"
#include "objectfile/dwarfmacro.h"
#include "objectfile/elffile.h"
#include "toolrun.h"
#include "tst_dwarfsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// MAXIMUM stands before MAX so that a look-up matching just the start of a name would return 5
// instead of 7. EMPTY is defined and later undefined, FUNC takes a parameter, and VALUE has
// several blanks before its value, one case for each matching rule.
const char *const macroSource = R"(#include "mac.h"
#define VALUE   42
#define EMPTY
#define FUNC(x) ((x) + 1)
#define MAXIMUM 5
#define MAX 7
#undef EMPTY
#define TEXT "hello world"
int main(void) { return VALUE + MAX + FUNC(1) + HEADER_VALUE; }
)";

// Holds the bytes of a hand-made macro section together with a DwarfFile that supplies the string
// sections. The macro bytes do not go through the loader: section() hands them straight to the
// functions under test.
struct MacroFixture
{
    QByteArray macro;
    QByteArray str;
    QByteArray offsets;
    RecordingDwarfFile owner{false, true};
    MapSectionSource source;

    MacroFixture(const QByteArray &macroBytes, const QByteArray &strings = {}, const QByteArray &strOffsets = {})
        : macro(macroBytes)
    {
        source.sections[".debug_str"] = strings;
        source.sections[".debug_str_offsets"] = strOffsets;
        owner.load(source, 0, false, true, true);
    }
    // The returned section points into the macro array without owning it, so it must not be used
    // after the fixture is gone. The size is the array's own length, which lets a test pass a
    // section that ends in the middle of an entry.
    DwarfMacroSection section() const
    {
        return {&owner, reinterpret_cast<const std::uint8_t *>(macro.constData()), std::uint32_t(macro.size())};
    }
    // A macro that is not found comes back as a null QString, which the tests check with isNull().
    // unit is the byte offset in the section at which the search starts.
    QString find(std::uint64_t unit, const char *name) const
    {
        return QString::fromLatin1(findMacroV5(section(), unit, name));
    }
};

} // namespace

// The first group of tests feeds hand-made bytes through MacroFixture and needs no compiler
// output. The last two tests work on the programs in m_built and return early for a program that
// could not be built.
class TestDwarfMacro : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void matching_data();
    void matching();
    void importsAreFollowed();
    void importCyclesEnd();
    void undefinitionDoesNotHide();
    void stringForms();
    void macinfoLookUp();
    void printLayout();
    void cutSectionsAreSafe();

    void printMatchesReadelf_data();
    void printMatchesReadelf();
    void valuesMatchPreprocessor_data();
    void valuesMatchPreprocessor();

private:
    QTemporaryDir m_dir;
    QMap<QString, QString> m_built;
};

void TestDwarfMacro::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeSourceFile(m_dir.filePath("mac.c"), macroSource));
    QVERIFY(writeSourceFile(m_dir.filePath("mac.h"), "#define HEADER_VALUE (3 * 4)\n"));
    // The three builds cover three encodings: DWARF 5 writes .debug_macro version 5, strict DWARF
    // 4 falls back to .debug_macinfo, and plain DWARF 4 uses the GNU form of .debug_macro with
    // version 4. Without -g3, gcc would record no macros.
    for (const auto &[name, arguments] :
         {std::pair{"dwarf5", QStringList{"-g3"}}, std::pair{"dwarf4-macinfo", QStringList{"-g3", "-gdwarf-4", "-gstrict-dwarf"}},
          std::pair{"dwarf4-gnu", QStringList{"-g3", "-gdwarf-4"}}}) {
        m_built[name] = buildProgram(m_dir.path(), name, "gcc", arguments + QStringList{"-O0", "mac.c"});
    }
}

void TestDwarfMacro::matching_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("blanks before the value") << QByteArray("N   42") << "N" << "42";
    // A definition without a value counts as 1, as with -D on a compiler's command line; a
    // trailing blank makes no difference. In the rows below, QString() stands for no match: the
    // character after the name has to be a blank or the end of the text.
    QTest::newRow("name alone") << QByteArray("N") << "N" << "1";
    QTest::newRow("name and blanks") << QByteArray("N ") << "N" << "1";
    QTest::newRow("longer name") << QByteArray("NN 1") << "N" << QString();
    QTest::newRow("function-like") << QByteArray("N(x) x") << "N" << QString();
}

void TestDwarfMacro::matching()
{
    QFETCH(QByteArray, text);
    Bytes b;
    b.u16(5).u8(0).u8(1).uleb(1).raw(text).u8(0).u8(0);
    MacroFixture fixture(b.data());
    QFETCH(QString, name);
    QTEST(fixture.find(0, name.toLatin1().constData()), "value");
}

void TestDwarfMacro::importsAreFollowed()
{
    Bytes b;
    b.u16(5).u8(0).u8(7).u32(0).u8(7).u32(0); // two imports placed below
    b.u8(1).uleb(1).str("MAXIMUM 5").u8(1).uleb(2).str("MAX 7").u8(0);
    const std::uint32_t second = std::uint32_t(b.size());
    b.u16(5).u8(0).u8(1).uleb(1).str("IMPORTED 3").u8(0);
    QByteArray data = b.data();
    // First import: offset 0 (not followed); second: the unit at `second`.
    data[9] = char(second);
    MacroFixture fixture(data);
    QCOMPARE(fixture.find(0, "IMPORTED"), QString("3"));
    // MAXIMUM comes first in the unit, so an answer of 5 here would mean that a name was matched
    // by its beginning alone.
    QCOMPARE(fixture.find(0, "MAX"), QString("7"));
    QCOMPARE(fixture.find(0, "MAXIMUM"), QString("5"));
    QVERIFY(fixture.find(0, "NONE").isNull());
}

void TestDwarfMacro::importCyclesEnd()
{
    // Unit A imports B; B imports itself and C; C imports B again.
    Bytes b;
    b.u16(5).u8(0).u8(1).uleb(1).str("A 1").u8(7);
    const qsizetype importB = b.size();
    b.u32(0).u8(0);
    const std::uint32_t unitB = std::uint32_t(b.size());
    // B's import of itself comes before its import of C. The search must therefore come back from
    // the self-import and carry on with the rest of B, or it would never reach the definition of
    // C.
    b.u16(5).u8(0).u8(7).u32(unitB).u8(7);
    const qsizetype importC = b.size();
    b.u32(0).u8(0);
    const std::uint32_t unitC = std::uint32_t(b.size());
    b.u16(5).u8(0).u8(7).u32(unitB).u8(1).uleb(1).str("C 3").u8(0);
    // The import targets are known only after the later units have been written, so zeros hold
    // their places until now. The units start at 0, 15 and 29.
    b.patch32(importB, unitB);
    b.patch32(importC, unitC);
    MacroFixture fixture(b.data());
    QVERIFY(fixture.find(0, "MISSING").isNull());
    QCOMPARE(fixture.find(0, "C"), QString("3"));
    QVERIFY(fixture.find(unitC, "MISSING").isNull());
    // An import works in one direction: A imports B, so a search that starts at B must not see
    // what A defines.
    QVERIFY(fixture.find(unitB, "A").isNull());
}

void TestDwarfMacro::undefinitionDoesNotHide()
{
    Bytes b;
    b.u16(5).u8(0).u8(1).uleb(1).str("X 1").u8(2).uleb(2).str("X").u8(0);
    MacroFixture fixture(b.data());
    QCOMPARE(fixture.find(0, "X"), QString("1"));
}

void TestDwarfMacro::stringForms()
{
    Bytes strings;
    strings.str("").str("STRP 11").str("STRX 12");
    Bytes offsets;
    // An 8-byte header (length 12, version 5, padding) comes before two entries. The string
    // section starts with an empty string, so "STRP 11" is at 1 and, 7 characters and a NUL later,
    // "STRX 12" is at 9. Index 0 thus leads to the first and index 1 to the second.
    offsets.u32(12).u16(5).u16(0).u32(1).u32(9);
    Bytes b;
    b.u16(5).u8(2).u32(0); // with a line-table offset
    // Opcode 5 holds a direct .debug_str offset, while 11 and 12 hold an index into the offsets
    // table. Opcodes 3 and 4 open and close the file around them.
    b.u8(3).uleb(0).uleb(1).u8(5).uleb(1).u32(1).u8(11).uleb(2).uleb(1).u8(12).uleb(3).uleb(0).u8(4).u8(0);
    MacroFixture fixture(b.data(), strings.data(), offsets.data());
    QCOMPARE(fixture.find(0, "STRP"), QString("11"));
    QCOMPARE(fixture.find(0, "STRX"), QString("12"));
    QCOMPARE(captured([&](FILE *s) { printMacroSection(fixture.section(), s); }),
             QString("\noffset 0x0 version 0x5 flags 0x02\ndebug_line offset 0x0\n"
                     "DW_MACRO_start_file lineno 0 file 1\nDW_MACRO_define_strp lineno 1 macro STRP 11\n"
                     "DW_MACRO_define_strx lineno 2 macro STRX 12\nDW_MACRO_undef_strx lineno 3 macro STRP 11\n"
                     "DW_MACRO_end_file\n"));
    // A .debug_str offset past the section ends the search.
    Bytes bad;
    // The strings take 17 bytes, so offset 500 is out of range. AFTER is well formed and still
    // must not be found, whereas the printer writes <missing> for the same entry.
    bad.u16(5).u8(0).u8(5).uleb(1).u32(500).u8(1).uleb(1).str("AFTER 1").u8(0);
    MacroFixture broken(bad.data(), strings.data(), offsets.data());
    QVERIFY(broken.find(0, "AFTER").isNull());
    QVERIFY(captured([&](FILE *s) { printMacroSection(broken.section(), s); }).contains("macro <missing>"));
}

void TestDwarfMacro::macinfoLookUp()
{
    Bytes b;
    // Macinfo data has no unit header; the opcodes start at once. This first run is 13 bytes long
    // including its closing 0, so second is 13.
    b.u8(3).uleb(0).uleb(1).u8(1).uleb(1).str("ONE 1").u8(4).u8(0);
    const std::uint32_t second = std::uint32_t(b.size());
    b.u8(1).uleb(1).str("TWO   2").u8(2).uleb(3).str("TWO").u8(0);
    MacroFixture fixture(b.data());
    auto find = [&](std::uint64_t offset, const char *name) {
        return QString::fromLatin1(findMacro(fixture.section(), offset, name));
    };
    QCOMPARE(find(0, "TWO"), QString("2")); // a 0 byte does not stop the walk
    // The search runs forward from the given offset, so ONE, defined before it, is not seen. An
    // offset equal to the section's size, tried below, leaves nothing to read and gives null.
    QCOMPARE(find(second, "ONE"), QString());
    QCOMPARE(find(0, "ONE"), QString("1"));
    QVERIFY(find(b.size(), "ONE").isNull());
    QCOMPARE(captured([&](FILE *s) { printMacinfoSection(fixture.section(), s); }),
             QString("DW_MACINFO_start_file lineno 0 filenum 1\nDW_MACINFO_define lineno 1 macro ONE 1\n"
                     "DW_MACINFO_end_file\nDW_MACINFO_define lineno 1 macro TWO   2\n"
                     "DW_MACINFO_undef lineno 3 macro TWO\n"));
}

void TestDwarfMacro::printLayout()
{
    Bytes b;
    // Opcode 0x99 is unknown here: it prints nothing and the 0 after it still ends the unit. That
    // unit is 20 bytes long, which is why the next header is reported at 0x14. The import of 0x20
    // points past the 24 bytes of the section, yet it is printed as it stands, since printing does
    // not follow it.
    b.u16(4).u8(0).u8(1).uleb(1).str("A 1").u8(2).uleb(2).str("A").u8(7).u32(0x20).u8(0x99).u8(0);
    b.u16(5).u8(0).u8(0);
    MacroFixture fixture(b.data());
    QCOMPARE(captured([&](FILE *s) { printMacroSection(fixture.section(), s); }),
             QString("\noffset 0x0 version 0x4 flags 0x00\nDW_MACRO_define lineno 1 macro A 1\n"
                     "DW_MACRO_undef lineno 2 macro A\nDW_MACRO_import offset 0x20\n"
                     "\noffset 0x14 version 0x5 flags 0x00\n"));
    // The braces are needed: with QByteArray() the line would declare a function instead of a
    // fixture.
    MacroFixture empty(QByteArray{});
    QCOMPARE(captured([&](FILE *s) { printMacroSection(empty.section(), s); }), QString());
}

void TestDwarfMacro::cutSectionsAreSafe()
{
    Bytes b;
    b.u16(5).u8(2).u32(0).u8(1).uleb(1).str("A 1").u8(5).uleb(1).u32(0).u8(7).u32(0).u8(11).uleb(1).uleb(9);
    // Tries each length from the empty section to the full one, so the data ends inside the
    // header, numbers, strings and offsets in turn. No result is compared; the calls just have to
    // return. The same bytes also go to the macinfo functions, for which they are not a proper
    // layout.
    for (int cut = 0; cut <= b.size(); ++cut) {
        MacroFixture fixture(b.data().left(cut), QByteArray("X 1", 3)); // .debug_str without its NUL
        fixture.find(0, "A");
        fixture.find(0, "X");
        (void)findMacro(fixture.section(), 0, "A");
        captured([&](FILE *s) { printMacroSection(fixture.section(), s); });
        captured([&](FILE *s) { printMacinfoSection(fixture.section(), s); });
    }
}

void TestDwarfMacro::printMatchesReadelf_data()
{
    addBuiltRows(m_built);
}

void TestDwarfMacro::printMatchesReadelf()
{
    QFETCH(QString, name);
    const QString path = m_built.value(name);
    if (!requireBuilt(path, name))
        return;
    RUN_TOOL(dump, "readelf", {"--debug-dump=macro", path});
    static const QRegularExpression offsetLine(R"(^\s+Offset:\s+(0x[0-9a-f]+|0)$)");
    // Group 1 is the opcode name, 2 an import's offset, 3 the line number and 4 the file number or
    // macro text. The tail is optional because end_file has no operands. " DW_MACRO_define -
    // lineno : 2 macro : VALUE 42" becomes "DW_MACRO_define lineno 2 macro VALUE 42".
    static const QRegularExpression entryLine(
        R"(^ (DW_MAC\w+)(?: - (?:offset : (0x[0-9a-f]+)|lineno ?: (\d+) (?:filenum|macro) ?: (.*)))?$)");
    QStringList expected;
    for (const QString &line : QString::fromLatin1(dump.out).split('\n')) {
        QRegularExpressionMatch m;
        if ((m = offsetLine.match(line)).hasMatch()) {
            // The tool may write offset zero as a bare 0. Reading the number with base 0 accepts
            // both forms, and writing it again gives 0x0, as the printer does.
            expected << QStringLiteral("offset 0x%1").arg(m.captured(1).toUInt(nullptr, 0), 0, 16);
        } else if ((m = entryLine.match(line)).hasMatch()) {
            const QString op = m.captured(1);
            if (!m.captured(2).isEmpty())
                expected << op + " offset " + m.captured(2);
            else if (op.endsWith("start_file"))
                expected << op + " lineno " + m.captured(3) + (op.startsWith("DW_MACINFO") ? " filenum " : " file ")
                        + m.captured(4).section(QLatin1Char(' '), 0, 0); // readelf may add the file name
            else if (!m.captured(3).isEmpty())
                expected << op + " lineno " + m.captured(3) + " macro " + m.captured(4);
            else
                expected << op;
        }
    }
    // The compiler's predefined macros alone give far more than 100 entries. If the tool's layout
    // no longer fitted the patterns, this would fail instead of letting two nearly empty lists
    // agree.
    QVERIFY(expected.size() > 100);

    ElfFile elf;
    elf.load(path);
    RecordingDwarfFile file(elf.isBigEndian(), !elf.is64Bit());
    file.load(elf, 0, false, true, true);
    const DwarfSection &macro = file.section(DwarfSectionId::Macro);
    const DwarfSection &macinfo = file.section(DwarfSectionId::Macinfo);
    const QString text = captured([&](FILE *s) {
        printMacroSection({&file, macro.data, macro.size}, s);
        printMacinfoSection({&file, macinfo.data, macinfo.size}, s);
    });
    QStringList actual;
    static const QRegularExpression unitLine(R"(^offset (0x[0-9a-f]+) version)");
    for (const QString &line : text.split('\n')) {
        QRegularExpressionMatch m;
        // The unit line is cut down to its offset, because version and flags are not collected
        // from the tool's output. Other header lines, such as the one for debug_line, are dropped
        // for the same reason.
        if ((m = unitLine.match(line)).hasMatch())
            actual << "offset " + m.captured(1);
        else if (line.startsWith("DW_MAC"))
            actual << line;
    }
    QCOMPARE(actual, expected);
}

void TestDwarfMacro::valuesMatchPreprocessor_data()
{
    printMatchesReadelf_data();
}

void TestDwarfMacro::valuesMatchPreprocessor()
{
    QFETCH(QString, name);
    const QString path = m_built.value(name);
    if (!requireBuilt(path, name))
        return;
    // With -dM -E, gcc lists the macros still defined at the end of the source. The comparison
    // goes one way: a macro in the debug data that is missing from this list is not reported.
    RUN_TOOL(defines, "gcc", QStringList{"-dM", "-E", m_dir.filePath("mac.c")});
    ElfFile elf;
    elf.load(path);
    RecordingDwarfFile file(elf.isBigEndian(), !elf.is64Bit());
    file.load(elf, 0, false, true, true);
    const QString source = m_dir.filePath("mac.c");
    static const QRegularExpression defineLine(R"(^#define (\w+)(?: (.*))?$)");
    int compared = 0;
    for (const QString &line : QString::fromLatin1(defines.out).split('\n')) {
        const QRegularExpressionMatch m = defineLine.match(line);
        if (!m.hasMatch())
            continue; // function-like macros never match
        QString value = m.captured(2).trimmed();
        // An empty definition has no text after its name, and the look-up answers 1 for that, so
        // the expected value is changed to match.
        if (value.isEmpty())
            value = QStringLiteral("1");
        QCOMPARE(file.macroValue(m.captured(1), source), value);
        ++compared;
    }
    QVERIFY(compared > 100);
    QCOMPARE(file.macroValue("VALUE", source), QString("42"));
    QVERIFY(file.macroValue("FUNC", source).isNull());
    // The file name alone does not select the unit: the same mac.c in another directory must give
    // null.
    QVERIFY(file.macroValue("VALUE", "/elsewhere/mac.c").isNull());
    // EMPTY is undefined by the end of the source, so it is absent from the gcc list and the loop
    // above cannot cover it.
    QCOMPARE(file.macroValue("EMPTY", source), QString("1")); // an undefinition does not hide it
}

QTEST_GUILESS_MAIN(TestDwarfMacro)
#include "tst_dwarfmacro.moc"
