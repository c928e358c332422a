// Line-number programs: hand-made tables for the decisions of the reader, and
// programs built here with gcc and clang whose rows must equal what
// llvm-dwarfdump decodes and whose address look-ups must equal addr2line -f.
#include "objectfile/dwarffile.h"
#include "objectfile/dwarftags.h"
#include "objectfile/elffile.h"
#include "objectfile/lineprogram.h"
#include "support/hexception.h"
#include "toolrun.h"
#include "tst_dwarfsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// DWARF attribute codes for the offset of a unit's line table and for its compilation directory.
enum : unsigned { AtStmtList = 0x10, AtCompDir = 0x1b };

// The call to helper() brings code from a second file into the line table, so file switches are
// tested as well as line changes.
const char *const mainSource = R"(#include "helper.h"
static int table[8];
int add(int a, int b) { return a + b + helper(a); }
int loop(int n)
{
    int s = 0;
    for (int i = 0; i < n; ++i)
        s += table[i & 7] * i;
    return s;
}
int main(void) { return add(1, 2) + loop(5); }
)";

const char *const helperSource = R"(static inline int helper(int x)
{
    return x * 3;
}
)";

// A table of the given version around `program`; files a.c and b.c.
QByteArray lineTable(int version, const QByteArray &program, int lineRange = 14, int opcodeBase = 13,
                     int minimumInstructionLength = 1)
{
    // Built apart from the rest because the header-length field that precedes these bytes must
    // hold their exact size.
    Bytes header;
    header.u8(minimumInstructionLength);
    // The maximum number of operations per instruction exists from version 4 on; writing it in
    // older versions would shift every later field by a byte.
    if (version >= 4)
        header.u8(1);
    // Statements are on by default and line_base is -5. A special opcode is opcode_base + (line
    // step + 5) + line_range * address step, which is the form the tests below spell out.
    header.u8(1).u8(std::uint8_t(-5)).u8(lineRange).u8(opcodeBase);
    // Operand counts of standard opcodes 1 to 12. A reader uses them to skip opcodes it does not
    // know; opcode_base - 1 counts are written, with 0 for those above 12.
    const unsigned counts[] = {0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1};
    for (int i = 1; i < opcodeBase; ++i)
        header.u8(i <= 12 ? counts[i - 1] : 0);
    // Both layouts describe the same files, but version 5 counts them from 0 and version 4 from 1.
    // Directory 0 is "/src" here, and in version 4 it is the unit's compilation directory.
    if (version >= 5) {
        header.u8(1).uleb(1).uleb(DwarfForm::string); // directories: path
        header.uleb(1).str("/src");
        header.u8(2).uleb(1).uleb(DwarfForm::string).uleb(2).uleb(DwarfForm::udata);
        header.uleb(2).str("a.c").uleb(0).str("b.c").uleb(0);
    } else {
        header.u8(0);
        header.str("a.c").uleb(0).uleb(0).uleb(0).str("b.c").uleb(0).uleb(0).uleb(0).u8(0);
    }
    Bytes table;
    // The length is a placeholder until the table is complete. It does not count its own four
    // bytes, hence the size minus 4.
    table.u32(0).u16(version);
    if (version >= 5)
        table.u8(4).u8(0);
    table.u32(std::uint32_t(header.size())).raw(header.data()).raw(program);
    table.patch32(0, std::uint32_t(table.size() - 4));
    return table.data();
}

// An extended opcode: a 0 byte, the length, then the opcode. The length of 5 covers the opcode
// byte and the 4 address bytes.
Bytes &setAddress(Bytes &b, std::uint32_t address)
{
    return b.u8(0).uleb(5).u8(2).u32(address);
}

Bytes &endSequence(Bytes &b)
{
    return b.u8(0).uleb(1).u8(1);
}

// A 32-bit file of one unit (comp_dir /src) over the given line table,
// with low_pc/high_pc when asked.
struct LineFixture
{
    MapSectionSource source;
    std::unique_ptr<RecordingDwarfFile> file;

    // `highPc` also decides whether the unit has pc attributes at all: 0 leaves both out. It is
    // written in a constant form, which DWARF 4 reads as an offset from low_pc and not as an
    // address.
    LineFixture(const QByteArray &table, bool executable, int unitVersion = 4, std::uint32_t lowPc = 0,
                std::uint32_t highPc = 0)
    {
        Bytes abbrev;
        abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(0);
        abbrev.uleb(DwarfAt::name).uleb(DwarfForm::string);
        abbrev.uleb(AtCompDir).uleb(DwarfForm::string);
        abbrev.uleb(AtStmtList).uleb(DwarfForm::sec_offset);
        if (highPc)
            abbrev.uleb(DwarfAt::low_pc).uleb(DwarfForm::addr).uleb(DwarfAt::high_pc).uleb(DwarfForm::data4);
        // The first two zeros end the attribute list and the third ends the abbreviation table.
        abbrev.u8(0).u8(0).u8(0);
        Bytes body;
        // Values must follow the order of the abbreviation above. The final 0 is the offset of the
        // line table, which starts its section.
        body.uleb(1).str("a.c").str("/src").u32(0);
        if (highPc)
            body.u32(lowPc).u32(highPc);
        source.sections[".debug_abbrev"] = abbrev.data();
        source.sections[".debug_info"] = makeUnit(unitVersion, body.data(), 4);
        source.sections[".debug_line"] = table;
        file = std::make_unique<RecordingDwarfFile>(false, true);
        file->load(source, 0, false, true, executable);
    }

    // Gives one "address path:line" string per kept record, with the address in hex, in the order
    // of the address table.
    QStringList rows() const
    {
        QStringList result;
        for (const SourceLineRecord *record : file->sourceMap().addressTable())
            result << QStringLiteral("%1 %2:%3")
                          .arg(record->address, 0, 16)
                          .arg(record->file->path().toString())
                          .arg(record->line);
        return result;
    }
};

// A row as both the reader and llvm-dwarfdump report it. Columns and discriminators are left out
// and so are not compared.
struct Row
{
    quint64 address;
    int line;
    unsigned file;
    bool isStmt;
    bool endSequence;
    bool operator==(const Row &o) const
    {
        return address == o.address && line == o.line && file == o.file && isStmt == o.isStmt
            && endSequence == o.endSequence;
    }
};

// Returns memory from qstrdup(), as Qt Test expects of toString(): the caller frees it with
// delete[].
char *rowText(const Row &r)
{
    return qstrdup(QStringLiteral("0x%1 line %2 file %3%4%5")
                       .arg(r.address, 0, 16)
                       .arg(r.line)
                       .arg(r.file)
                       .arg(r.isStmt ? " is_stmt" : "")
                       .arg(r.endSequence ? " end_sequence" : "")
                       .toLatin1()
                       .constData());
}

// Qt Test finds this through the row's namespace.
char *toString(const Row &row)
{
    return rowText(row);
}

} // namespace

class TestLineProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void specialOpcodesAndCopy();
    void constAddPcAdvance();
    void lineRangeZeroIsRefused();
    void unknownExtendedOpcodeSkipped();
    void fileIndexZero_data();
    void fileIndexZero();
    void zeroAddresses_data();
    void zeroAddresses();
    void statementAndLineFilters();
    void fallbackRangeFromPcIsExclusive();
    void fallbackRangeFromRows();
    void cutTablesAreSafe_data();
    void cutTablesAreSafe();

    void rowsMatchDwarfdump_data();
    void rowsMatchDwarfdump();
    void lookupsMatchAddr2line_data();
    void lookupsMatchAddr2line();

private:
    QTemporaryDir m_dir;
    QMap<QString, QString> m_built; // name -> path, empty when the compiler is missing
};

// Compiles everything once, before the tests run. The sources have to be written first because the
// builds read them.
void TestLineProgram::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const auto &[name, text] : {std::pair{"m.c", mainSource}, std::pair{"helper.h", helperSource}})
        QVERIFY(writeSourceFile(m_dir.filePath(name), text));
    // A bare -g leaves the DWARF version to the compiler, so the "dwarf5" names hold only where 5
    // is its default.
    m_built["gcc-dwarf5-O0"] = buildProgram(m_dir.path(), "gcc5", "gcc", {"-g", "-O0", "m.c"});
    m_built["gcc-dwarf4-O0"] = buildProgram(m_dir.path(), "gcc4", "gcc", {"-gdwarf-4", "-O0", "m.c"});
    m_built["gcc-dwarf4-O2"] = buildProgram(m_dir.path(), "gcc4o2", "gcc", {"-gdwarf-4", "-O2", "m.c"});
    m_built["gcc-dwarf2-O1"] = buildProgram(m_dir.path(), "gcc2", "gcc", {"-gdwarf-2", "-O1", "m.c"});
    m_built["clang-x64-dwarf5-O2"] = buildProgram(m_dir.path(), "clang5", "clang-14", {"-g", "-O2", "m.c"});
    m_built["clang-x64-dwarf4-O0"] = buildProgram(m_dir.path(), "clang4", "clang-14", {"-gdwarf-4", "-O0", "m.c"});
    // The ARM builds stop at object files (-c), so no ARM linker or runtime is needed.
    m_built["clang-arm-object-O1"] =
        buildProgram(m_dir.path(), "arm.o", "clang-14", {"--target=arm-none-eabi", "-g", "-O1", "-c", "m.c"});
    m_built["clang-arm-object-dwarf4"] =
        buildProgram(m_dir.path(), "arm4.o", "clang-14", {"--target=arm-none-eabi", "-gdwarf-4", "-O0", "-c", "m.c"});
}

void TestLineProgram::specialOpcodesAndCopy()
{
    Bytes p;
    setAddress(p, 0x1000);
    p.u8(0x01);               // copy: line 1
    // 13 + 5 + 28 = 46. Decoded: 46 - 13 = 33, 33 / 14 = 2 for the address, and 33 % 14 = 5, less
    // 5, is 0 for the line.
    p.u8(13 + 5 + 14 * 2);    // special: line += 0, address += 2
    p.u8(0x03).sleb(10);      // advance_line to 11
    p.u8(0x04).uleb(2);       // file b.c
    p.u8(13 + 5 + 1 + 14 * 4);// line 12, address += 4
    p.u8(0x02).uleb(4);       // advance_pc 4
    endSequence(p);
    LineFixture fixture(lineTable(4, p.data()), true);
    // The sequence ends at 0x100a, but that end row gives no record of its own.
    QCOMPARE(fixture.rows(), (QStringList{"1000 /src/a.c:1", "1002 /src/a.c:1", "1006 /src/b.c:12"}));
    QVERIFY(fixture.file->messages.isEmpty());
}

void TestLineProgram::constAddPcAdvance()
{
    // opcode_base 13, line_range 14 and a minimum instruction length of 2:
    // (255 - 13) / 14 = 17 units of 2 bytes.
    Bytes p;
    setAddress(p, 0x2000);
    // Opcode 8 advances the address as special opcode 255 would, but adds no row; the copy after
    // it does. 17 * 2 = 34 = 0x22, hence 0x2022.
    p.u8(0x08).u8(0x01);
    endSequence(p);
    LineFixture fixture(lineTable(4, p.data(), 14, 13, 2), true);
    QCOMPARE(fixture.rows(), QStringList{"2022 /src/a.c:1"});
}

void TestLineProgram::lineRangeZeroIsRefused()
{
    Bytes p;
    setAddress(p, 0x1000);
    // A special opcode (0x20) and const_add_pc (0x08) both divide by line_range, so running either
    // with a range of 0 would divide by zero.
    p.u8(0x20).u8(0x08).u8(0x01);
    endSequence(p);
    LineFixture fixture(lineTable(4, p.data(), 0), true);
    QVERIFY(fixture.rows().isEmpty());
    QVERIFY(!fixture.file->messages.filter("line_range is 0").isEmpty());
    // The refusal covers the whole table: the unit gets no file names either, although the header
    // lists two.
    QVERIFY(fixture.file->units().front()->fileNameList.empty());
}

void TestLineProgram::unknownExtendedOpcodeSkipped()
{
    Bytes p;
    setAddress(p, 0x1000);
    // The length of 5 counts the opcode 0x77 and its 4 operands. A reader that skipped only the
    // opcode would run the operands as four copies.
    p.u8(0).uleb(5).u8(0x77).u8(0x01).u8(0x01).u8(0x01).u8(0x01); // 4 operand bytes that look like copies
    p.u8(0x01);
    endSequence(p);
    LineFixture fixture(lineTable(4, p.data()), true);
    QCOMPARE(fixture.rows(), QStringList{"1000 /src/a.c:1"});
    // 0x77 is 119 in decimal. One message means the operands were not taken for further opcodes.
    QCOMPARE(fixture.file->messages.filter("unknown DW_EXTENDED_OPCODE 119").size(), 1);
}

void TestLineProgram::fileIndexZero_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("version 5: the first file") << 5 << QStringList{"1000 /src/a.c:1"};
    QTest::newRow("version 4: no file") << 4 << QStringList{};
}

void TestLineProgram::fileIndexZero()
{
    QFETCH(int, version);
    Bytes p;
    setAddress(p, 0x1000);
    // Sets the file register to 0 explicitly, because it starts at 1 in every version; in version
    // 5 that would already mean b.c.
    p.u8(0x04).uleb(0).u8(0x01);
    endSequence(p);
    LineFixture fixture(lineTable(version, p.data()), true, version);
    QFETCH(QStringList, rows);
    QCOMPARE(fixture.rows(), rows);
}

void TestLineProgram::zeroAddresses_data()
{
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QStringList>("rows");
    // In a linked executable the row at address 4 goes as well as the one at 0: the whole sequence
    // starting at 0 is dropped. In an object file sections start at 0, so both rows are real.
    QTest::newRow("linked executable") << true << QStringList{};
    QTest::newRow("relocatable object") << false << QStringList{"0 /src/a.c:1", "4 /src/a.c:2"};
}

void TestLineProgram::zeroAddresses()
{
    QFETCH(bool, executable);
    Bytes p;
    setAddress(p, 0);
    p.u8(0x01).u8(13 + 5 + 1 + 14 * 4);
    endSequence(p);
    LineFixture fixture(lineTable(4, p.data()), executable);
    QFETCH(QStringList, rows);
    QCOMPARE(fixture.rows(), rows);
}

void TestLineProgram::statementAndLineFilters()
{
    Bytes p;
    setAddress(p, 0x1000);
    // Opcode 6 toggles the statement flag, which starts as true, so this copy at 0x1000 is
    // filtered out. The next toggle restores the flag for the remaining rows.
    p.u8(0x06).u8(0x01);            // not a statement
    p.u8(0x06);                     // statement again
    p.u8(0x03).sleb(-1).u8(13 + 5 + 14); // line 0 at 0x1001
    p.u8(0x03).sleb(7).u8(13 + 5 + 14);  // line 7 at 0x1002
    endSequence(p);
    LineFixture fixture(lineTable(4, p.data()), true);
    QCOMPARE(fixture.rows(), QStringList{"1002 /src/a.c:7"});
}

void TestLineProgram::fallbackRangeFromPcIsExclusive()
{
    Bytes p;
    setAddress(p, 0x1000);
    p.u8(0x01);
    endSequence(p);
    // The 0x40 is the size of the code, stored as high_pc relative to low_pc.
    LineFixture fixture(lineTable(4, p.data()), true, 4, 0x1000, 0x40);
    QVERIFY(!fixture.file->haveAranges());
    QCOMPARE(fixture.file->addressRanges().size(), std::size_t(1));
    const DwarfAddressRange &range = fixture.file->addressRanges().front();
    QCOMPARE(range.address, quint64(0x1000));
    // high_pc is the first address after the code: [0x1000, 0x1040).
    QCOMPARE(range.length, quint64(0x40));
    // 0x103f is the last address inside the range.
    QVERIFY(findAddressRange(fixture.file->addressRanges(), 0x103f));
}

void TestLineProgram::fallbackRangeFromRows()
{
    Bytes p;
    setAddress(p, 0x1000);
    // The special opcode adds 1 line and 8 bytes, giving a row at 0x1008; advance_pc then adds 6
    // to reach 0x100e.
    p.u8(0x01).u8(13 + 5 + 1 + 14 * 8);
    p.u8(0x02).uleb(6);
    endSequence(p); // the sequence ends at 0x100e
    LineFixture fixture(lineTable(4, p.data()), true);
    QCOMPARE(fixture.file->addressRanges().size(), std::size_t(1));
    QCOMPARE(fixture.file->addressRanges().front().address, quint64(0x1000));
    // Measured up to the end of the sequence; stopping at the last row would give 8. The unit has
    // no pc attributes here, so the rows are the only source.
    QCOMPARE(fixture.file->addressRanges().front().length, quint64(0xe));
}

void TestLineProgram::cutTablesAreSafe_data()
{
    QTest::addColumn<int>("cut");
    for (int cut : {1, 4, 6, 10, 16, 20, 30, 40, 45})
        QTest::newRow(qPrintable(QString::number(cut))) << cut;
}

void TestLineProgram::cutTablesAreSafe()
{
    QFETCH(int, cut);
    Bytes p;
    setAddress(p, 0x1000);
    // Opcode 9 takes a fixed 2-byte operand, here an advance of 4, instead of a LEB128 number.
    p.u8(0x01).u8(0x09).u16(4).u8(0x01);
    // An extended opcode whose opcode byte is missing, so even the uncut program ends inside an
    // instruction.
    p.u8(0).uleb(1);
    QByteArray table = lineTable(5, p.data());
    // The length field still claims the whole table; the section is shorter.
    LineFixture fixture(table.left(cut), true, 5);
    // The program holds two copies, so no cut may produce more rows than that.
    QVERIFY(fixture.rows().size() <= 2);
    // Claimed length beyond the section: refused, not read.
    QByteArray whole = lineTable(5, p.data());
    // Byte 0 is the low byte of the little-endian length field, so the table now claims 0x7f = 127
    // bytes, more than it holds.
    whole[0] = char(0x7f);
    LineFixture tooLong(whole, true, 5);
    QVERIFY(tooLong.rows().isEmpty());
}

// ---- built programs against the tools

void TestLineProgram::rowsMatchDwarfdump_data()
{
    addBuiltRows(m_built);
}

void TestLineProgram::rowsMatchDwarfdump()
{
    QFETCH(QString, name);
    const QString path = m_built.value(name);
    // The test has to return by itself, since a helper cannot leave its caller.
    if (!requireBuilt(path, name))
        return;
    RUN_TOOL(dump, "llvm-dwarfdump-14", {"--debug-line", path});
    static const QRegularExpression tableLine(R"(^debug_line\[0x([0-9a-f]+)\])");
    // The columns are address, line, column, file, ISA, discriminator and flags; the captures used
    // below are 1, 2, 4 and 7.
    static const QRegularExpression rowLine(
        R"(^0x([0-9a-f]+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*(.*)$)");
    // Rows are grouped by the offset of their table, the same value a unit holds in its
    // statement-list attribute, so both sides can be matched by key.
    QMap<quint64, QList<Row>> expected;
    quint64 table = 0;
    for (const QString &line : QString::fromLatin1(dump.out).split('\n')) {
        QRegularExpressionMatch m;
        if ((m = tableLine.match(line)).hasMatch()) {
            table = m.captured(1).toULongLong(nullptr, 16);
        } else if ((m = rowLine.match(line)).hasMatch()) {
            const QString flags = m.captured(7);
            expected[table].append(Row{m.captured(1).toULongLong(nullptr, 16), m.captured(2).toInt(),
                                       m.captured(4).toUInt(), flags.contains("is_stmt"),
                                       flags.contains("end_sequence")});
        }
    }
    QVERIFY(!expected.isEmpty());

    ElfFile elf;
    elf.load(path);
    RecordingDwarfFile file(elf.isBigEndian(), !elf.is64Bit());
    // The last argument is true only for ELF type 2. Object files and position-independent
    // executables pass false, so sequences at address 0 are not treated as in a linked executable.
    file.load(elf, 0, false, true, elf.e_type == 2);
    QMap<quint64, QList<Row>> actual;
    for (const auto &unit : file.units()) {
        DwarfAttributeValue stmtList;
        if (!unit->rootEntry() || !unit->rootEntry()->findOwnAttribute(AtStmtList, stmtList))
            continue;
        // Runs the line program directly instead of using the source map, because the map leaves
        // out rows that llvm-dwarfdump prints, such as non-statements and ends of sequences. The
        // header must be read before run().
        LineProgram program(file, *unit);
        QVERIFY(program.readHeader(stmtList.value, QString()));
        QList<Row> &rows = actual[stmtList.value];
        program.run([&rows](const LineRow &r) {
            rows.append(Row{r.address, r.line, r.file, r.isStmt, r.endSequence});
        });
    }
    // Checked first, because value() below returns an empty list for a missing table and would
    // hide which one is absent.
    QCOMPARE(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(actual.value(it.key()), it.value());
    QVERIFY2(file.messages.isEmpty(), qPrintable(file.messages.join('\n')));
}

void TestLineProgram::lookupsMatchAddr2line_data()
{
    QTest::addColumn<QString>("name");
    // addr2line 2.40 misnames the files of gcc's DWARF 5 tables, and at -O2
    // it reports rows that are not statements: compare DWARF 4 at -O0.
    QTest::newRow("gcc-dwarf4-O0") << "gcc-dwarf4-O0";
    QTest::newRow("clang-x64-dwarf4-O0") << "clang-x64-dwarf4-O0";
    QTest::newRow("clang-arm-object-dwarf4") << "clang-arm-object-dwarf4";
}

void TestLineProgram::lookupsMatchAddr2line()
{
    QFETCH(QString, name);
    const QString path = m_built.value(name);
    if (!requireBuilt(path, name))
        return;
    ElfFile elf;
    elf.load(path);
    RecordingDwarfFile file(elf.isBigEndian(), !elf.is64Bit());
    file.load(elf, 0, false, true, elf.e_type == 2);
    QStringList addresses;
    QStringList actual;
    for (const SourceLineRecord *record : file.sourceMap().addressTable()) {
        // The second address lies one byte past the row's start, so the look-up must also find a
        // row by the range it covers and not just by an exact match.
        for (quint64 address : {record->address, record->address + 1}) {
            QString function, returnType, source;
            std::int32_t line = 0;
            std::uint64_t start = 0, end = 0;
            // An address that cannot be described is left out of both lists, which keeps the
            // tool's answers in step with ours.
            if (!file.describeAddress(address, function, returnType, source, line, start, end))
                continue;
            addresses << QStringLiteral("0x%1").arg(address, 0, 16);
            actual << function << QStringLiteral("%1:%2").arg(source).arg(line);
        }
    }
    // Each address adds two entries, so this asks for more than ten addresses. It also stops
    // before addr2line runs with no addresses, when it would read them from standard input.
    QVERIFY(actual.size() > 20);
    // With -f the tool prints two lines per address, the function and then "file:line", matching
    // the pairs in `actual`.
    RUN_TOOL(tool, "addr2line", QStringList{"-f", "-e", path} + addresses);
    QStringList expected = QString::fromLatin1(tool.out).split('\n', Qt::SkipEmptyParts);
    for (QString &line : expected) {
        line.remove(QRegularExpression(R"( \(discriminator \d+\)$)"));
        // Paths are kept normalised ("dir/./helper.h" is "dir/helper.h").
        const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
        if (line.startsWith(QLatin1Char('/')) && colon > 0)
            line = QDir::cleanPath(line.left(colon)) + line.mid(colon);
    }
    QCOMPARE(actual, expected);
}

QTEST_GUILESS_MAIN(TestLineProgram)
#include "tst_lineprogram.moc"
