// Range lists, location lists and the printing of location expressions:
// hand-made lists for the entry kinds, and -O2 programs from gcc and clang
// whose lists must give the ranges llvm-dwarfdump shows.
#include "objectfile/dwarfexpression.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarflists.h"
#include "objectfile/dwarftags.h"
#include "objectfile/elffile.h"
#include "toolrun.h"
#include "tst_dwarfsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the decoding, look-up and printing of DWARF range and location lists in two ways. The
// first tests assemble list bytes by hand, wrap them with ListFixture in a minimal one-unit file,
// and compare the results with literal values. The last test compiles the program below with
// optimisation, parses the text of llvm-dwarfdump into expected lists, and compares them with what
// the reader decodes, prints and finds by address. The builds are made in initTestCase, so it has
// to run before the rows of that last test are added.
const char *const optimisedSource = R"(extern int ext(int);
struct pair { long a, b; };
__attribute__((noipa)) int ext(int v) { return v * 2; }
int many(int a, int b, int c)
{
    int x = ext(a), y = ext(b), z = ext(c), w = ext(x + y);
    if (a == 42)
        return ext(w);
    return ext(x) + ext(y) + ext(z) + w;
}
__attribute__((cold, noinline)) int rare(int q) { return ext(q) + 1; }
long sum(struct pair p, int n)
{
    long s = p.a;
    for (int i = 0; i < n; ++i) {
        s += ext(i) * p.b;
        if (s > 1000)
            s = rare((int)s);
    }
    return s;
}
int main(int argc, char **argv) { struct pair p = {argc, 3}; return many(argc, 2, 3) + (int)sum(p, argc) + (argv != 0); }
)";

// Prints into a captured stream and returns the text. With the default of false for is32Bit, an
// address operand takes eight bytes.
QString expressionText(const QByteArray &bytes, bool is32Bit = false)
{
    return captured([&](FILE *stream) {
        printLocationExpression(stream, is32Bit, false, reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                std::uint32_t(bytes.size()));
    });
}

// A 32-bit DWARF 5 file with .debug_addr {0x1000, 0x2000} (4-byte entries,
// base 8) and the given .debug_rnglists / .debug_loclists.
struct ListFixture
{
    // Declared before file, so it is destroyed after the file that was loaded from it.
    MapSectionSource source;
    std::unique_ptr<RecordingDwarfFile> file;

    ListFixture(const QByteArray &rnglists, const QByteArray &loclists = {}, const QByteArray &loc = {},
                int version = 5)
    {
        Bytes abbrev;
        // Abbreviation 1 is a compile unit without children. Its attribute order fixes the order
        // of the values in the body below.
        abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(0);
        abbrev.uleb(DwarfAt::name).uleb(DwarfForm::string);
        // The base attributes exist from DWARF 5 on, so a version 4 unit has only its name.
        if (version >= 5)
            abbrev.uleb(DwarfAt::addr_base).uleb(DwarfForm::sec_offset)
                .uleb(DwarfAt::loclists_base).uleb(DwarfForm::sec_offset);
        // The first two zeros end the attribute list and the third ends the abbreviation table.
        abbrev.u8(0).u8(0).u8(0);
        Bytes body;
        body.uleb(1).str("u.c");
        // Each base points just past a section header: 4 + 2 + 1 + 1 = 8 bytes in .debug_addr, and
        // 4 more for the offset count in .debug_loclists, which gives 12.
        if (version >= 5)
            body.u32(8).u32(12);
        Bytes addresses;
        // The length 12 leaves out its own field: 2 + 1 + 1 bytes of header and two 4-byte
        // addresses.
        addresses.u32(12).u16(5).u8(4).u8(0).u32(0x1000).u32(0x2000);
        source.sections[".debug_abbrev"] = abbrev.data();
        source.sections[".debug_info"] = makeUnit(version, body.data(), 4);
        source.sections[".debug_addr"] = addresses.data();
        source.sections[".debug_rnglists"] = rnglists;
        source.sections[".debug_loclists"] = loclists;
        source.sections[".debug_loc"] = loc;
        file = std::make_unique<RecordingDwarfFile>(false, true);
        // All sections must be in the source before this call. The file is little-endian and
        // 32-bit, as the constructor arguments above say.
        file->load(source, 0, false, true, true);
    }
    const DwarfCompilationUnit &unit() const { return *file->units().front(); }

    // Decodes from the first byte of .debug_rnglists, so the bytes given to the fixture are a bare
    // list without a section header.
    DwarfRangeList ranges() const
    {
        DwarfRangeList result;
        const DwarfSection &section = file->section(DwarfSectionId::Rnglists);
        DataCursor c = section.cursor(false);
        decodeRangeList(*file, unit(), c, result);
        return result;
    }
};

using Ranges = QList<std::pair<quint64, quint64>>;

Ranges toList(const DwarfRangeList &ranges)
{
    Ranges result;
    for (const auto &[begin, end] : ranges)
        result.append({begin, end});
    return result;
}

// The first operator name of an expression text ("DW_OP_reg5" of
// "DW_OP_reg5 RDI" or "DW_OP_breg7: 8; ..."), GNU spellings folded.
QString firstOperator(QString text)
{
    text.replace(QLatin1String("DW_OP_GNU_"), QLatin1String("DW_OP_"));
    const qsizetype end = text.indexOf(QRegularExpression(R"([ :;(,)])"));
    // Text without a separator comes back whole, so an empty expression gives an empty name. The
    // comparison with llvm-dwarfdump relies on that for optimised-out values.
    return end < 0 ? text : text.left(end);
}

} // namespace

class TestDwarfLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void rangeLists_data();
    void rangeLists();
    void debugLocLookUp();
    void debugLocPrint();
    void locListsLookUp();
    void defaultLocationReadsItsExpression();
    void locListsByIndex();
    void locListsPrint();
    void cutListsAreSafe();
    void expressions_data();
    void expressions();

    void listsMatchDwarfdump_data();
    void listsMatchDwarfdump();

private:
    QTemporaryDir m_dir;
    // Build name to the path of the built program, filled by initTestCase and read by the rows and
    // body of listsMatchDwarfdump.
    QMap<QString, QString> m_built;
};

void TestDwarfLists::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeSourceFile(m_dir.filePath("o.c"), optimisedSource));
    // Runs in the temporary directory, so the source can be named by its bare file name at the end
    // of the arguments.
    auto build = [this](const QString &name, const QString &compiler, const QStringList &arguments) {
        m_built[name] = buildProgram(m_dir.path(), name, compiler, arguments + QStringList{"o.c"});
    };
    // Versions 4 and 5 are both built because they store lists differently: .debug_loc holds plain
    // address pairs, while .debug_loclists holds entries that begin with a kind byte.
    build("gcc-dwarf5-O2", "gcc", {"-g", "-O2"});
    build("gcc-dwarf4-O2", "gcc", {"-gdwarf-4", "-O2"});
    build("clang-dwarf5-O2", "clang-14", {"-g", "-O2"});
    build("clang-dwarf4-O2", "clang-14", {"-gdwarf-4", "-O2"});
    build("arm-clang-dwarf5-O2.o", "clang-14", {"--target=arm-none-eabi", "-g", "-O2", "-c"});
}

void TestDwarfLists::rangeLists_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<Ranges>("expected");
    // The offsets are added to the base: 0x8000 + 0x10 and 0x8000 + 0x20.
    QTest::newRow("base address and offset pair")
        << Bytes().u8(5).u32(0x8000).u8(4).uleb(0x10).uleb(0x20).u8(0).data() << Ranges{{0x8010, 0x8020}};
    // Index 0 of .debug_addr gives 0x1000, and the end is 0x1000 + 0x40. The base 0x8000 must not
    // be added here.
    QTest::newRow("startx_length after a base address")
        << Bytes().u8(5).u32(0x8000).u8(3).uleb(0).uleb(0x40).u8(0).data() << Ranges{{0x1000, 0x1040}};
    // A range whose begin equals its end covers no address and is left out of the result.
    QTest::newRow("empty offset pair") << Bytes().u8(4).uleb(0x10).uleb(0x10).u8(0).data() << Ranges{};
    // Index 1 sets the base to 0x2000, so the pair 1, 2 becomes 0x2001 to 0x2002. The other three
    // kinds ignore that base; the last one ends at 0x30 + 4 = 0x34.
    QTest::newRow("base_addressx, startx_endx, start_end, start_length")
        << Bytes().u8(1).uleb(1).u8(4).uleb(1).uleb(2).u8(2).uleb(0).uleb(1).u8(6).u32(0x10).u32(0x18)
               .u8(7).u32(0x30).uleb(4).u8(0).data()
        << Ranges{{0x2001, 0x2002}, {0x1000, 0x2000}, {0x10, 0x18}, {0x30, 0x34}};
    // Only the kind byte 9 is skipped, so the following 6 is read as the start of a start_end
    // entry.
    QTest::newRow("unknown kind stepped over") << Bytes().u8(9).u8(6).u32(1).u32(2).u8(0).data() << Ranges{{1, 2}};
    // The second address has two of its four bytes, so the entry yields no range.
    QTest::newRow("cut address") << Bytes().u8(6).u32(1).u16(2).data() << Ranges{};
}

void TestDwarfLists::rangeLists()
{
    QFETCH(QByteArray, list);
    ListFixture fixture(list);
    QTEST(toList(fixture.ranges()), "expected");
}

void TestDwarfLists::debugLocLookUp()
{
    Bytes loc;
    // A begin value of all ones selects a new base address. The pairs below count from 0x2000, so
    // 0x10 to 0x20 means 0x2010 to 0x2020.
    loc.u32(0xffffffff).u32(0x2000);
    loc.u32(0x10).u32(0x20).u16(1).u8(0x50);
    loc.u32(0x20).u32(0x30).u16(2).u8(0x91).u8(0x7c);
    loc.u32(0).u32(0);
    // Version 4 makes this a unit whose lists are in .debug_loc.
    ListFixture fixture({}, {}, loc.data(), 4);
    const DwarfLocationSections sections = DwarfLocationSections::of(*fixture.file);
    std::uint32_t length = 0;
    const std::uint8_t *expression = findLocationExpression(sections, 0, 0x2010, length, fixture.unit());
    QVERIFY(expression);
    QCOMPARE(length, 1u);
    QCOMPARE(*expression, std::uint8_t(0x50));
    // 0x2020 ends the first entry and begins the second. Ends are exclusive, so the second entry
    // with its two-byte expression must answer.
    expression = findLocationExpression(sections, 0, 0x2020, length, fixture.unit());
    QVERIFY(expression);
    QCOMPARE(length, 2u);
    QVERIFY(!findLocationExpression(sections, 0, 0x2030, length, fixture.unit()));
    // 0x10 is the stored value without the base; a match would mean that the base was not applied.
    QVERIFY(!findLocationExpression(sections, 0, 0x10, length, fixture.unit()));
    // Offset 1000 lies far past the 39 bytes of the section and must give null.
    QVERIFY(!findLocationExpression(sections, 1000, 0x2010, length, fixture.unit()));
}

void TestDwarfLists::debugLocPrint()
{
    Bytes loc;
    loc.u32(0xffffffff).u32(0x2000);
    loc.u32(0x10).u32(0x20).u16(2).u8(0x91).u8(0x7c);
    loc.u32(0).u32(0);
    ListFixture fixture({}, {}, loc.data(), 4);
    const DwarfLocationSections sections = DwarfLocationSections::of(*fixture.file);
    // The first column is the position of the entry. The base entry takes 8 bytes and the next 4 +
    // 4 + 2 + 2 = 12, so the end mark is at 20, which is 0x14. The addresses are shown with the
    // base already added.
    QCOMPARE(captured([&](FILE *s) { printLocationList(sections, s, 0, *fixture.file); }),
             QString("0x00000000 0x00002000 (base address)\n"
                     "0x00000008 0x0000000000002010 0x0000000000002020 (DW_OP_fbreg: -4)\n"
                     "0x00000014 <End of List>"));
}

void TestDwarfLists::locListsLookUp()
{
    Bytes lists;
    lists.u8(6).u32(0x4000);                            // base_address
    lists.u8(4).uleb(0x10).uleb(0x20).uleb(1).u8(0x50); // offset_pair
    lists.u8(8).u32(0x100).uleb(0x10).uleb(1).u8(0x51); // start_length
    lists.u8(3).uleb(1).uleb(0x8).uleb(1).u8(0x52);     // startx_length
    lists.u8(0);
    ListFixture fixture({}, lists.data());
    const DwarfLocationSections sections = DwarfLocationSections::of(*fixture.file);
    // Gives the first expression byte for an address, or -1 when no entry covers it or the
    // expression is not one byte long.
    auto at = [&](std::uint64_t pc) {
        std::uint32_t length = 0;
        const std::uint8_t *expression = findLocationListEntry(sections, 0, pc, length, fixture.unit(), false);
        return expression && length == 1 ? int(*expression) : -1;
    };
    QCOMPARE(at(0x4010), 0x50);
    // 0x401f is the last address of 0x4010 to 0x4020, and the end itself already misses.
    QCOMPARE(at(0x401f), 0x50);
    QCOMPARE(at(0x4020), -1);
    // start_length holds a full address: 0x100 + 0x10 ends at 0x110, with the base 0x4000 left
    // out.
    QCOMPARE(at(0x10f), 0x51);
    // Index 1 gives 0x2000, so eight bytes reach up to 0x2007.
    QCOMPARE(at(0x2007), 0x52);
    QCOMPARE(at(0x2008), -1);
    std::uint32_t length = 0;
    // The section has 24 bytes, so a list offset of 0x400 is out of range.
    QVERIFY(!findLocationExpression(sections, 0x400, 0x4010, length, fixture.unit()));
}

void TestDwarfLists::defaultLocationReadsItsExpression()
{
    // DW_LLE_default_location carries an expression: it must be stepped over
    // as a whole, and it answers where no bounded entry does.
    Bytes lists;
    // If the expression were not skipped as a whole, its first byte 0x06 could be taken for a
    // base_address entry and swallow the bytes of the next one.
    lists.u8(5).uleb(2).u8(0x06).u8(0x12);              // default: bytes that look like entries
    lists.u8(7).u32(0x100).u32(0x110).uleb(1).u8(0x51); // start_end
    lists.u8(0);
    ListFixture fixture({}, lists.data());
    const DwarfLocationSections sections = DwarfLocationSections::of(*fixture.file);
    std::uint32_t length = 0;
    // The default entry comes first in the list, but the bounded entry from 0x100 to 0x110 covers
    // 0x104 and has to win.
    const std::uint8_t *expression = findLocationListEntry(sections, 0, 0x104, length, fixture.unit(), false);
    QVERIFY(expression && length == 1 && *expression == 0x51);
    // No bounded entry covers 0x500, so the two-byte default expression is the answer.
    expression = findLocationListEntry(sections, 0, 0x500, length, fixture.unit(), false);
    QVERIFY(expression && length == 2 && *expression == 0x06);
    const QString text =
        captured([&](FILE *s) { printLocationListV5(sections, s, 0, fixture.unit(), false); });
    QCOMPARE(text, QString("DW_LLE_default_location(DW_OP_deref; DW_OP_dup)\n"
                           "DW_LLE_start_length  0x0000000000000100 0x0000000000000110(DW_OP_reg1)\n"));
    // Both kinds are known to the reader, so neither the look-ups nor the printing may have
    // reported anything.
    QVERIFY(fixture.file->messages.isEmpty());
}

void TestDwarfLists::locListsByIndex()
{
    // Offset table at the unit's loclists base (12): two lists.
    Bytes lists;
    // Twelve bytes, matching the base the fixture gives its unit. The length is a placeholder
    // until the lists are complete.
    lists.u32(0).u16(5).u8(4).u8(0).u32(2); // header
    // Counted from byte 12: the table itself takes 8 bytes, and the first list takes 9, which puts
    // the second at 17.
    lists.u32(8).u32(17);                   // offsets from the base
    lists.u8(8).u32(0x10).uleb(4).uleb(1).u8(0x50).u8(0);
    lists.u8(8).u32(0x20).uleb(4).uleb(1).u8(0x53).u8(0);
    // The length field does not count itself: 38 bytes in all give 34.
    lists.patch32(0, std::uint32_t(lists.size() - 4));
    ListFixture fixture({}, lists.data());
    const DwarfLocationSections sections = DwarfLocationSections::of(*fixture.file);
    std::uint32_t length = 0;
    // With the last argument true, the second one is an index into the offset table. List 1 covers
    // 0x20 to 0x24.
    const std::uint8_t *expression = findLocationListEntry(sections, 1, 0x22, length, fixture.unit(), true);
    QVERIFY(expression && *expression == 0x53);
    expression = findLocationListEntry(sections, 0, 0x12, length, fixture.unit(), true);
    QVERIFY(expression && *expression == 0x50);
    // The table has two offsets, so index 7 must give null and not read list bytes as an offset.
    QVERIFY(!findLocationListEntry(sections, 7, 0x12, length, fixture.unit(), true));
}

void TestDwarfLists::locListsPrint()
{
    Bytes lists;
    // Sets the base to address 1, 0x2000, which turns the offset pair below into 0x2010 to 0x2020.
    lists.u8(1).uleb(1);
    lists.u8(4).uleb(0x10).uleb(0x20).uleb(2).u8(0x91).u8(0x7c);
    lists.u8(3).uleb(0).uleb(8).uleb(1).u8(0x50);
    lists.u8(0x33);
    lists.u8(0);
    ListFixture fixture({}, lists.data());
    const DwarfLocationSections sections = DwarfLocationSections::of(*fixture.file);
    QCOMPARE(captured([&](FILE *s) { printLocationListV5(sections, s, 0, fixture.unit(), false); }),
             QString("DW_LLE_base_addressx 1 0x0000000000002000\n"
                     "DW_LLE_offset_pair  0x0000000000002010 0x0000000000002020(DW_OP_fbreg: -4)\n"
                     "DW_LLE_start_length  0x0000000000001000 0x0000000000001008(DW_OP_reg0)\n"));
    // The unknown kind is reported through the file's messages and leaves no trace in the printed
    // text.
    QCOMPARE(fixture.file->messages, QStringList{"Unexpected DW_LLE_tag 0x33"});
}

void TestDwarfLists::cutListsAreSafe()
{
    Bytes lists;
    lists.u8(1).uleb(1).u8(4).uleb(0x10).uleb(0x20).uleb(2).u8(0x91).u8(0x7c);
    // The expression claims 200 bytes but one follows, so even the full length of the list ends
    // inside an entry.
    lists.u8(8).u32(0x100).uleb(0x10).uleb(200).u8(0x51);
    for (int cut = 1; cut <= lists.size(); ++cut) {
        // The same bytes serve as all three sections, so each reader meets every cut, including
        // bytes laid out for another format.
        ListFixture fixture(lists.data().left(cut), lists.data().left(cut), lists.data().left(cut), 5);
        const DwarfLocationSections sections = DwarfLocationSections::of(*fixture.file);
        std::uint32_t length = 0;
        // Results are ignored from here on; the calls only have to return. The two addresses aim
        // at the first and the second bounded entry.
        findLocationListEntry(sections, 0, 0x2010, length, fixture.unit(), false);
        findLocationListEntry(sections, 0, 0x104, length, fixture.unit(), false);
        captured([&](FILE *s) { printLocationListV5(sections, s, 0, fixture.unit(), false); });
        captured([&](FILE *s) { printLocationList(sections, s, 0, *fixture.file); });
        fixture.ranges();
    }
}

void TestDwarfLists::expressions_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Takes int values because constants above 0x7f would be a narrowing error in a list of signed
    // char.
    auto b = [](std::initializer_list<int> values) {
        QByteArray result;
        for (int v : values)
            result.append(char(v));
        return result;
    };
    // 0x7c is a one-byte signed LEB128: bit 6 is the sign, so 124 - 128 = -4.
    QTest::newRow("fbreg -4") << b({0x91, 0x7c}) << "DW_OP_fbreg: -4";
    QTest::newRow("const1s -1") << b({0x09, 0xff}) << "DW_OP_const1s: -1";
    QTest::newRow("pieces") << b({0x50, 0x93, 0x04, 0x51, 0x93, 0x04})
                            << "DW_OP_reg0; DW_OP_piece: 4; DW_OP_reg1; DW_OP_piece: 4";
    // The opcode is reported in the text, and printing goes on with the next byte.
    QTest::newRow("unsupported opcode") << b({0xff, 0x30}) << "unsupported opcode 255\n; DW_OP_lit0";
    QTest::newRow("addr") << b({0x03, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}) << "DW_OP_addr: 0x12345678";
    QTest::newRow("breg7 and stack value") << b({0x77, 0x08, 0x9f}) << "DW_OP_breg7: 8; DW_OP_stack_value";
    // The two operand bytes form 0xfffd in little-endian order, which is -3 as a signed 16-bit
    // number.
    QTest::newRow("bra -3") << b({0x28, 0xfd, 0xff}) << "DW_OP_bra: -3";
    QTest::newRow("implicit value 4") << b({0x9e, 4, 1, 0, 0, 0}) << "DW_OP_implicit_value_4: 1";
    // A block of three bytes is not shown as a number, but it must be stepped over so that 0x30 is
    // read as the next operator.
    QTest::newRow("implicit value 3") << b({0x9e, 3, 1, 2, 3, 0x30}) << "DW_OP_implicit_value_3; DW_OP_lit0";
    // The operand is the length of the inner expression, whose operator is printed next in the
    // same sequence.
    QTest::newRow("entry value") << b({0xa3, 1, 0x55, 0x9f}) << "DW_OP_entry_value: 1; DW_OP_reg5; DW_OP_stack_value";
    QTest::newRow("const type 8") << b({0xa4, 0x30, 8, 1, 0, 0, 0, 0, 0, 0, 0}) << "DW_OP_const_type_8 48: 1";
    // Printing ends at this operator, so the 0x30 after it does not appear.
    QTest::newRow("const index stops") << b({0xfc, 0x30}) << "DW_OP_GNU_const_index";
    QTest::newRow("implicit pointer") << b({0xf2, 0x10, 0, 0, 0, 0x7f}) << "DW_OP_GNU_implicit_pointer: (0x10) -1";
    // The size 4 and the type offset 0x2a are skipped without being shown; otherwise they would be
    // decoded as operators.
    QTest::newRow("deref type operands stepped over") << b({0xa6, 4, 0x2a, 0x06}) << "DW_OP_deref_type; DW_OP_deref";
    // Two of four operand bytes are present; the value is shown as 0 and not as a partial number.
    QTest::newRow("cut operand") << b({0x0c, 1, 2}) << "DW_OP_const4u: 0";
}

void TestDwarfLists::expressions()
{
    QFETCH(QByteArray, bytes);
    QTEST(expressionText(bytes), "text");
}

void TestDwarfLists::listsMatchDwarfdump_data()
{
    addBuiltRows(m_built);
}

void TestDwarfLists::listsMatchDwarfdump()
{
    QFETCH(QString, name);
    const QString path = m_built.value(name);
    if (!requireBuilt(path, name))
        return;
    RUN_TOOL(dump, "llvm-dwarfdump-14", {"--debug-info", path});
    static const QRegularExpression entryLine(R"(^0x([0-9a-f]+):\s+DW_TAG_)");
    // Matches only an attribute line that ends after the list offset. A single expression stands
    // on the attribute's own line and is passed over.
    static const QRegularExpression listStart(R"(^\s+(DW_AT_location|DW_AT_ranges)\s+\((?:indexed \(0x[0-9a-f]+\) loclist = )?0x[0-9a-f]+(?::\s*)?$)");
    // Captures begin, end and, for locations, the expression text. Lines of DW_AT_ranges have no
    // third part, so their operator becomes empty.
    static const QRegularExpression rangeLine(R"(^\s+\[0x([0-9a-f]+), 0x([0-9a-f]+)\)(?::\s*(.*)|\))?$)");
    struct Expected
    {
        quint32 entry;
        QString attribute;
        Ranges ranges;
        QStringList operators;
    };
    QList<Expected> expected;
    quint32 entry = 0;
    // Points at the last element of expected while its range lines are read. An append may move
    // the elements, so the pointer is taken again right after each one.
    Expected *open = nullptr;
    for (const QString &line : QString::fromLatin1(dump.out).split('\n')) {
        QRegularExpressionMatch m;
        if ((m = entryLine.match(line)).hasMatch()) {
            entry = m.captured(1).toUInt(nullptr, 16);
            open = nullptr;
        } else if ((m = listStart.match(line)).hasMatch()) {
            expected.append(Expected{entry, m.captured(1), {}, {}});
            open = &expected.last();
        } else if (open && (m = rangeLine.match(line)).hasMatch()) {
            const quint64 begin = m.captured(1).toULongLong(nullptr, 16);
            const quint64 end = m.captured(2).toULongLong(nullptr, 16);
            // Only DW_AT_ranges skips them: the location list printer does show empty entries, so
            // they stay in the expected list.
            if (begin == end && open->attribute == QLatin1String("DW_AT_ranges"))
                continue; // empty ranges are not kept
            open->ranges.append({begin, end});
            open->operators.append(firstOperator(m.captured(3)));
        } else {
            // Any other line closes the list, so a later range line cannot be added to the wrong
            // attribute.
            open = nullptr;
        }
    }
    QVERIFY(!expected.isEmpty());

    ElfFile elf;
    elf.load(path);
    RecordingDwarfFile file(elf.isBigEndian(), !elf.is64Bit());
    file.load(elf, 0, false, true, elf.e_type == 2);
    const DwarfLocationSections sections = DwarfLocationSections::of(file);
    // Both patterns need two addresses followed by a bracketed expression, which leaves out base
    // address and end-of-list lines.
    static const QRegularExpression printedV5(R"(^DW_LLE_\w+\s+0x([0-9a-f]+) 0x([0-9a-f]+)\((.*)\)$)");
    static const QRegularExpression printedV4(R"(^0x[0-9a-f]+ 0x([0-9a-f]+) 0x([0-9a-f]+) \((.*)\)$)");
    int locationLists = 0;
    for (const Expected &want : expected) {
        // llvm-dwarfdump and the reader name an entry by the same .debug_info offset, which links
        // the two views.
        DwarfDebuggingInformationEntry *found = file.entryAtOffset(want.entry);
        QVERIFY(found);
        DwarfAttributeValue value;
        const std::uint32_t attribute = want.attribute == QLatin1String("DW_AT_ranges") ? DwarfAt::ranges
                                                                                           : DwarfAt::location;
        QVERIFY(found->findOwnAttribute(attribute, value));
        const DwarfCompilationUnit &unit = *found->unit;
        if (attribute == DwarfAt::ranges) {
            if (unit.version < 5)
                continue; // .debug_ranges belongs to the entry reader
            DwarfRangeList ranges;
            // With the form rnglistx the value is an index into the offset table; otherwise it is
            // an offset.
            QVERIFY(readUnitRangeList(file, unit, value.value, value.form == DwarfForm::rnglistx, ranges));
            QCOMPARE(toList(ranges), want.ranges);
            continue;
        }
        ++locationLists;
        // The printed list gives the same ranges and operators.
        const bool isIndex = value.form == DwarfForm::loclistx;
        const QString text = captured([&](FILE *s) {
            if (unit.version >= 5)
                printLocationListV5(sections, s, value.value, unit, isIndex);
            else
                printLocationList(sections, s, value.value, file);
        });
        Ranges ranges;
        QStringList operators;
        for (const QString &line : text.split('\n')) {
            QRegularExpressionMatch m = (unit.version >= 5 ? printedV5 : printedV4).match(line);
            if (m.hasMatch()) {
                ranges.append({m.captured(1).toULongLong(nullptr, 16), m.captured(2).toULongLong(nullptr, 16)});
                operators.append(firstOperator(m.captured(3)));
            }
        }
        QCOMPARE(ranges, want.ranges);
        QCOMPARE(operators, want.operators);
        // The look-up answers inside each range and not at its end.
        for (qsizetype i = 0; i < want.ranges.size(); ++i) {
            const auto [begin, end] = want.ranges.at(i);
            if (begin == end)
                continue; // covers no address
            std::uint32_t length = 0;
            // The begin address belongs to the range, so the look-up must find an entry there,
            // through the function that fits the unit's version.
            const std::uint8_t *expression = unit.version >= 5
                ? findLocationListEntry(sections, value.value, begin, length, unit, isIndex)
                : findLocationExpression(sections, value.value, begin, length, unit);
            QVERIFY2(expression, qPrintable(QStringLiteral("entry 0x%1 range 0x%2-0x%3").arg(want.entry, 0, 16).arg(begin, 0, 16).arg(end, 0, 16)));
            // An optimised-out range still has an entry: the pointer is not null, but the length
            // is zero and llvm-dwarfdump shows no operator.
            QCOMPARE(length > 0, !want.operators.at(i).isEmpty()); // empty: optimised out
            // The end is exclusive, so end - 1 is the last covered address. Empty ranges were
            // skipped above, so it is not below begin.
            QVERIFY(unit.version >= 5 ? findLocationListEntry(sections, value.value, end - 1, length, unit, isIndex)
                                      : findLocationExpression(sections, value.value, end - 1, length, unit));
        }
    }
    // Requires at least four location lists, so a build or a pattern that yields hardly any does
    // not pass unnoticed.
    QVERIFY(locationLists > 3);
    QVERIFY2(file.messages.isEmpty(), qPrintable(file.messages.join('\n')));
}

QTEST_GUILESS_MAIN(TestDwarfLists)
#include "tst_dwarflists.moc"
