// The Symbols window's rows without widgets: the groupings, the filter, the
// source-file totals, the header and cell texts and the order by every
// column, on hand-made symbols; and the rows of gcc- and arm-none-eabi-gcc-
// built programs against what readelf -sW and nm -S say of each symbol.

#include "tests/objectfile/symbolfakes.h"
#include "tests/objectfile/toolrun.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "objectfile/symbolgrouping.h"
#include "support/hexception.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

using Shown = std::array<bool, symbolColumnCount>;

// The kinds are held as plain 32-bit integers, so a raw number such as 0x2000 can stand beside
// them in fillProgram.
constexpr std::int32_t sourceKind = symbolKindSourceFile;
constexpr std::int32_t variable = SymbolKindData;
constexpr std::int32_t section = SymbolKindSection;
constexpr std::int32_t label = SymbolKindOther;
constexpr std::int32_t equate = SymbolKindIndirect;
constexpr std::int32_t function = SymbolKindCode;

// The rows as lines: top-level texts, children indented by two blanks, each
// with its code/const/data sizes when any is set.
QStringList outline(const std::vector<SymbolRow> &rows, int depth = 0)
{
    // Walks the tree depth first: a row's line is followed at once by the lines of its children,
    // so the flat list keeps both nesting and order and two trees can be compared as string lists.
    QStringList lines;
    for (const SymbolRow &row : rows) {
        QString line = QString(depth * 2, QLatin1Char(' ')) + row.text;
        // Sizes are printed on group rows alone. A symbol row stays a bare name, even if it
        // carries sizes, so the expected lists need numbers just where a group has totals, as in
        // "main.c 32/16/4".
        if (!row.symbol && (row.codeSize || row.constSize || row.dataSize))
            line += QStringLiteral(" %1/%2/%3").arg(row.codeSize).arg(row.constSize).arg(row.dataSize);
        lines << line;
        lines << outline(row.children, depth + 1);
    }
    return lines;
}

// Symbols of three source files, two of them named util.c, and of none.
void fillProgram(FakeObjectFile &file)
{
    // The last letter given to a sized symbol decides which total it counts towards: main.c gets
    // 0x20 = 32 bytes of code from main, 16 of const from table and 4 of data from Counter. The
    // two util.c files hold 0x10 and 0x18 bytes of code, 40 together. The order of the calls
    // matters, because the expected rows follow it.
    file.add(section, ".text", 0x8000, 0x100, ".text", QString(), 'c')
        .add(section, ".data", 0x9000, 0x10, ".data", QString(), 'd')
        .add(function, "main", 0x8000, 0x20, ".text", "/src/main.c", 'c', 16)
        .add(variable, "Counter", 0x9000, 4, ".data", "/src/main.c", 'd')
        .add(variable, "table", 0x8100, 16, ".rodata", "/src/main.c", 'r')
        .add(function, "util_a", 0x8020, 0x10, ".text", "/src/a/util.c", 'c', 8)
        .add(function, "util_b", 0x8030, 0x18, ".text", "/src/b/util.c", 'c', 0)
        .add(label, "loop", 0x8040, 0, ".text", QString())
        .add(equate, "LIMIT", 100, 0, QString(), QString())
        .add(sourceKind, "main.c", 0, 0, QString(), "/src/main.c")
        .add(0x2000, "odd", 0x8050, 0, ".text", QString());
}

// Serves as the state in which a column's position equals its full place in the header: Value at 1
// up to Const at 9.
Shown allShown()
{
    // A local std::array of bool starts with indeterminate values, so the fill has to come before
    // the array is read.
    Shown shown;
    shown.fill(true);
    return shown;
}

// The oracle's view of one symbol.
struct OracleSymbol
{
    // Kept as text because the number of digits is tested too: builtPrograms expects nm to print
    // 16 or 8 of them, depending on the target.
    QString value; // hexadecimal digits as the tool prints them
    quint64 size = 0;
    // Empty for entries read from nm, and for readelf entries whose section column holds a word
    // instead of an index.
    QString section;
};

using OracleTable = std::multimap<QString, OracleSymbol>;

// readelf -SW: section index -> name, and name -> (address, size).
struct OracleSections
{
    QMap<int, QString> names;
    // The address stays in the tool's own digits and is padded by the caller. A name that occurs
    // twice keeps its last entry, since QMap::insert replaces.
    QMap<QString, QPair<QString, quint64>> placed;
};

OracleSections readSections(const QByteArray &text)
{
    // The captures follow the columns of readelf -SW: 1 index, 2 name, 3 type, 4 address, 5 file
    // offset, 6 size. The offset is matched just to step over it.
    OracleSections sections;
    static const QRegularExpression row(
        QStringLiteral("^\\s*\\[\\s*(\\d+)\\]\\s+(\\S+)\\s+(\\S+)\\s+([0-9a-f]+)\\s+([0-9a-f]+)\\s+([0-9a-f]+)\\s"));
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        // Section 0 has no name, so on its line the type would be captured as the name and all
        // later columns would shift by one. It is skipped for that reason, along with headings and
        // legends that don't match.
        if (!match.hasMatch() || match.captured(1).toInt() == 0)
            continue;
        sections.names.insert(match.captured(1).toInt(), match.captured(2));
        sections.placed.insert(match.captured(2), {match.captured(4), match.captured(6).toULongLong(nullptr, 16)});
    }
    return sections;
}

quint64 readelfNumber(const QString &text)
{
    // The size column can hold decimal or prefixed hexadecimal digits: "16" and "0x10" both give
    // 16. Reading it with one fixed base would get one of the two forms wrong.
    return text.startsWith(QLatin1String("0x")) ? text.mid(2).toULongLong(nullptr, 16) : text.toULongLong();
}

OracleTable readSymbols(const QByteArray &text, const OracleSections &sections)
{
    // The captures are value, size, section index and name; type, binding and visibility are
    // stepped over. The name must end the line, so symbols without a name don't match and are left
    // out.
    OracleTable table;
    static const QRegularExpression row(
        QStringLiteral("^\\s*\\d+:\\s+([0-9a-f]+)\\s+(\\S+)\\s+\\S+\\s+\\S+\\s+\\S+\\s+(\\S+)\\s+(\\S+)$"));
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        if (!match.hasMatch())
            continue;
        bool numbered = false;
        // Undefined and absolute symbols show UND or ABS here. The conversion then fails, numbered
        // becomes false and the section stays empty instead of being looked up under index 0.
        const int index = match.captured(3).toInt(&numbered);
        table.insert({match.captured(4),
                      {match.captured(1), readelfNumber(match.captured(2)),
                       numbered ? sections.names.value(index) : QString()}});
    }
    return table;
}

// nm -S: name -> (value, size); a symbol without a size has size 0.
OracleTable readNm(const QByteArray &text)
{
    OracleTable table;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        // Blanks at the start of a line yield no fields, so an undefined symbol, printed without a
        // value, has two fields and falls through both branches below.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Four fields are value, size, type letter and name; three are the same without the size.
        if (fields.size() == 4)
            table.insert({fields[3], {fields[0], fields[1].toULongLong(nullptr, 16), QString()}});
        else if (fields.size() == 3)
            table.insert({fields[2], {fields[0], 0, QString()}});
    }
    return table;
}

// The entry of the name whose value the row's Value text shows; a Thumb
// function's table value has its lowest bit set where the view shows the
// code address.
const OracleSymbol *findOracle(const OracleTable &table, const QString &name, quint64 start)
{
    // A name can stand for several symbols, such as the static variable hidden of both util.c
    // files, so the address has to pick the entry. The result points into the table and is valid
    // as long as the table lives; it is null when no entry fits.
    const auto [first, last] = table.equal_range(name);
    for (auto it = first; it != last; ++it) {
        const quint64 value = it->second.value.toULongLong(nullptr, 16);
        // For a start of 0x8000 both 0x8000 and 0x8001 are accepted. For an odd start the two
        // comparisons are the same.
        if (value == start || value == (start | 1))
            return &it->second;
    }
    return nullptr;
}

const char *mainSource()
{
    // The variable, the array and the functions have external linkage, so they get symbols even
    // where the optimiser folds their uses. The mask with 3 keeps the index inside the four
    // elements.
    return "int shared_counter = 3;\n"
           "const int table[4] = {1, 2, 3, 4};\n"
           "int util_a(int x);\n"
           "int util_b(int x);\n"
           "int main(void) { return util_a(1) + util_b(2) + table[shared_counter & 3]; }\n";
}

const char *utilSource(char which)
{
    // Both sources define a static variable of the same name, which gives the program two local
    // symbols called hidden. Letters other than 'a' select util_b.
    return which == 'a' ? "static int hidden;\nint util_a(int x) { hidden += x; return hidden; }\n"
                        : "static int hidden;\nint util_b(int x) { hidden += x; return hidden * 2; }\n";
}

} // namespace

// Qt Test calls the private slots in the order they are declared and runs a slot once for each row
// of its _data partner. The early tests use fake symbols with exact expected texts; builtPrograms
// then takes real programs through the same model and compares with the tools. The temporary
// directory serves that last test alone.
class TestSymbolGrouping : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void groupings_data()
    {
        // The grouping is the number passed to SymbolGrouping::fill: 0 by section, 1 by source
        // file, 2 by type and 3 flat.
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("rows");
        // The section symbols don't appear a second time under their own names. .rodata gets a
        // group from table alone, though no section symbol names it, and symbols without a section
        // gather under "(No section)".
        QTest::newRow("by section") << 0 << QString()
                                    << QStringList{".text", "  main", "  util_a", "  util_b", "  loop", "  odd",
                                                   ".data", "  Counter", ".rodata", "  table", "(No section)",
                                                   "  LIMIT", "  main.c"};
        // Files are grouped by their name without the directory, so /src/a/util.c and
        // /src/b/util.c share one row with 16 + 24 = 40 bytes of code. Symbols without a source
        // file come under "(Unknown)", whose row has no totals here.
        QTest::newRow("by source file")
            << 1 << QString()
            << QStringList{"(Unknown)", "  .text", "  .data", "  loop", "  LIMIT", "  odd", "main.c 32/16/4",
                           "  main", "  Counter", "  table", "  main.c", "util.c 40/0/0", "  util_a", "  util_b"};
        // The symbol odd, of kind 0x2000, falls into none of the type groups and is absent from
        // the expected rows, while the other groupings list it.
        QTest::newRow("by type") << 2 << QString()
                                 << QStringList{"Sections", "  .text", "  .data", "Functions", "  main", "  util_a",
                                                "  util_b", "Variables", "  Counter", "  table", "Labels", "  loop",
                                                "Equates", "  LIMIT", "Source Files", "  main.c"};
        QTest::newRow("none") << 3 << QString()
                              << QStringList{".text", ".data", "main", "Counter", "table", "util_a", "util_b", "loop",
                                             "LIMIT", "main.c", "odd"};
        // The blanks around the text are trimmed and the letter case is ignored, and although
        // grouping 1 is asked for, the match comes back as a bare row with no file group above it.
        QTest::newRow("filter is flat and case-insensitive")
            << 1 << "  COUNTER " << QStringList{"Counter"};
        QTest::newRow("filter matches inside the name") << 0 << "util" << QStringList{"util_a", "util_b"};
        QTest::newRow("filter matching nothing") << 2 << "zzz" << QStringList{};
        // An unknown grouping number yields an empty list, not an error and not the flat list.
        QTest::newRow("grouping out of range") << 7 << QString() << QStringList{};
    }

    void groupings()
    {
        QFETCH(int, grouping);
        QFETCH(QString, filter);
        QFETCH(QStringList, rows);
        FakeObjectFile file;
        fillProgram(file);
        SymbolGrouping model;
        // Totals are left to the default of the last parameter here, which has to be on for the
        // rows by source file to carry their sizes.
        model.fill(file, grouping, filter);
        QCOMPARE(outline(model.topLevel()), rows);
        // A filter that is not blank forces the flat grouping 3, whichever number was passed; the
        // model reports this so that a caller can tell what is really displayed.
        if (!filter.trimmed().isEmpty())
            QCOMPARE(model.effectiveGrouping(), 3);
    }

    // A section symbol whose name is already a group row is not listed on
    // its own; its symbols stay under the group.
    void sectionAlreadyAGroup()
    {
        // The function comes before the section symbol, so the group .text already exists when
        // that symbol is met. For .data it is the other way round: the first section symbol makes
        // the row itself and the second one finds the name taken.
        FakeObjectFile file;
        file.add(function, "early", 0x8000, 4, ".text", QString(), 'c')
            .add(section, ".text", 0x8000, 0x100, ".text", QString(), 'c')
            .add(section, ".data", 0x9000, 4, ".data", QString(), 'd')
            .add(section, ".data", 0x9000, 4, ".data", QString(), 'd');
        SymbolGrouping model;
        model.fill(file, 0, QString());
        QCOMPARE(outline(model.topLevel()), (QStringList{".text", "  early", ".data"}));
        // This tells the two kinds of row apart, which the outline can't: .text was made as a
        // group and has no symbol, while .data is the row of a section symbol.
        QVERIFY(!model.topLevel()[0].symbol);
        QVERIFY(model.topLevel()[1].symbol);
    }

    void sourceFileTotalsOnlyWithoutFilter()
    {
        FakeObjectFile file;
        fillProgram(file);
        SymbolGrouping model;
        // The last argument turns the totals off. The groups are still built, but their three
        // sizes stay 0.
        model.fill(file, 1, QString(), false);
        for (const SymbolRow &row : model.topLevel())
            QCOMPARE(row.codeSize + row.constSize + row.dataSize, 0u);
        // The letter u occurs in Counter, util_a and util_b. Filtered rows are flat, so a row
        // without a symbol here would mean a group slipped through.
        model.fill(file, 1, "u");
        for (const SymbolRow &row : model.topLevel())
            QVERIFY2(row.symbol, qPrintable(row.text));
    }

    void header_data()
    {
        // The nine flags and indexes run in the order of the full header without Name: Value,
        // Range, Size, Section, Type, Frame Size, Code, Data, Const. Name has no flag and stays
        // first in the labels.
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("indexes");
        // A hidden column has index 0. That is the position of Name, so an index of 0 has to be
        // read as "not shown".
        QTest::newRow("none") << QList<bool>(9, false) << QStringList{"Name"} << QList<int>(9, 0);
        QTest::newRow("all") << QList<bool>(9, true)
                             << QStringList{"Name", "Value", "Range", "Size", "Section", "Type", "Frame Size", "Code",
                                            "Data", "Const"}
                             << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        // Shown columns close up without gaps: with the first six hidden, Code moves from position
        // 7 to 1, Data to 2 and Const to 3.
        QTest::newRow("code, data and const")
            << QList<bool>{false, false, false, false, false, false, true, true, true}
            << QStringList{"Name", "Code", "Data", "Const"} << QList<int>{0, 0, 0, 0, 0, 0, 1, 2, 3};
        QTest::newRow("value and type") << QList<bool>{true, false, false, false, true, false, false, false, false}
                                        << QStringList{"Name", "Value", "Type"}
                                        << QList<int>{1, 0, 0, 0, 2, 0, 0, 0, 0};
    }

    void header()
    {
        QFETCH(QList<bool>, shown);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, indexes);
        Shown flags;
        // The row's lists must hold at least symbolColumnCount entries, since they are indexed up
        // to that count here and below.
        for (int i = 0; i < symbolColumnCount; ++i)
            flags[i] = shown[i];
        SymbolColumns columns;
        // The first set-up leaves all columns in place, so the second one must replace them. If it
        // appended, or kept old indexes, the labels and the zeros of hidden columns would be
        // wrong.
        columns.setUp(allShown());
        columns.setUp(flags);
        QCOMPARE(columns.labels(), labels);
        // The cast relies on the enumerators being numbered from 0 in the order of the flags.
        for (int i = 0; i < symbolColumnCount; ++i)
            QCOMPARE(columns.index(SymbolColumn(i)), indexes[i]);
    }

    void cells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<quint32>("size");
        QTest::addColumn<int>("stack");
        QTest::addColumn<QString>("text");
        // These are positions in the header with all columns shown, as cells() sets it up, not
        // enumerator values. Position 5, Type, has no row here.
        const int value = 1, range = 2, size = 3, sectionColumn = 4, frame = 6, code = 7, data = 8, constant = 9;
        QTest::newRow("name") << 0 << 1234u << 8 << "buffer";
        QTest::newRow("value") << value << 1234u << 8 << "0x20000010";
        // The end of the range is inclusive: 0x20000010 + 16 - 1 = 0x2000001f.
        QTest::newRow("range") << range << 16u << 8 << "0x20000010-0x2000001f";
        // With size 0 there is no last byte, and start + size - 1 would lie before the start, so
        // the start stands alone.
        QTest::newRow("range of size 0") << range << 0u << 8 << "0x20000010";
        // The blank at the end belongs to the text, which is why builtPrograms strips blanks and
        // commas before it reads a size back.
        QTest::newRow("size grouped, one blank") << size << 1234567u << 8 << "1,234,567 ";
        QTest::newRow("size 0 is one blank") << size << 0u << 8 << " ";
        QTest::newRow("section") << sectionColumn << 4u << 8 << ".bss";
        QTest::newRow("frame size") << frame << 4u << 1024 << "1,024 ";
        // -1 marks a frame size that is not known, and it must not be printed as a number.
        QTest::newRow("unknown frame size is one blank") << frame << 4u << -1 << " ";
        // Code, Data and Const are written without thousands separators, unlike Size and Frame
        // Size.
        QTest::newRow("data size") << data << 1234u << 8 << "1234 ";
        // The symbol is data, so its size belongs in the Data column; the other two size columns
        // have an empty text, not the single blank that Size uses for 0.
        QTest::newRow("code of a variable is empty") << code << 1234u << 8 << "";
        QTest::newRow("const of size 0 is empty") << constant << 0u << 8 << "";
        QTest::newRow("data of size 0 is empty") << data << 0u << 8 << "";
        // Position 10 is one past Const, the last column, and gives a fixed text instead of
        // reading beyond the columns.
        QTest::newRow("a column no one has") << 10 << 4u << 8 << "???";
    }

    void cells()
    {
        QFETCH(int, column);
        QFETCH(quint32, size);
        QFETCH(int, stack);
        QFETCH(QString, text);
        FakeSymbol symbol(variable, "buffer", 0x20000010, size, ".bss", "/src/main.c", 'd', stack, "char [16]");
        SymbolColumns columns;
        columns.setUp(allShown());
        QCOMPARE(SymbolRow::forSymbol(&symbol).columnText(column, columns), text);
    }

    void ordering_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("groupsLess");
        // The symbols: b (0x30, size 8, frame 4, code), A (0x10, size 200,
        // frame 64, const), c (0x20, size 4, frame -1, data).
        QTest::newRow("name, upper-cased") << "Name" << QStringList{"A", "b", "c"} << false;
        QTest::newRow("value") << "Value" << QStringList{"A", "c", "b"} << false;
        QTest::newRow("range") << "Range" << QStringList{"A", "c", "b"} << false;
        // Size compares as a signed 32-bit number. A's 0x80000000 counts as -2147483648 and so
        // comes before c with 4 and b with 8.
        QTest::newRow("size, signed") << "Size" << QStringList{"A", "c", "b"} << false;
        // The unknown frame of -1 takes part as a plain number: -1, 4, 64.
        QTest::newRow("frame size") << "Frame Size" << QStringList{"c", "b", "A"} << false;
        // b is the one symbol with code. A and c tie and keep their starting order, which leaves
        // A, c, b.
        QTest::newRow("code") << "Code" << QStringList{"A", "c", "b"} << true;
        QTest::newRow("data") << "Data" << QStringList{"b", "A", "c"} << true;
        // A is the one symbol with const bytes, and here its 0x80000000 sorts last, so this column
        // does not treat it as negative the way Size does.
        QTest::newRow("const") << "Const" << QStringList{"b", "c", "A"} << true;
    }

    void ordering()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, order);
        QFETCH(bool, groupsLess);
        FakeSymbol b(function, "b", 0x30, 8, ".text", QString(), 'c', 4);
        FakeSymbol a(variable, "A", 0x10, 0x80000000u, ".rodata", QString(), 'r', 64);
        FakeSymbol c(variable, "c", 0x20, 4, ".data", QString(), 'd', -1);
        // The starting order b, A, c shows through wherever two rows compare equal, and the
        // expected lists for Code, Data and Const depend on it.
        std::vector<SymbolRow> rows{SymbolRow::forSymbol(&b), SymbolRow::forSymbol(&a), SymbolRow::forSymbol(&c)};
        SymbolColumns columns;
        columns.setUp(allShown());
        const int position = columns.labels().indexOf(column);
        // The sort has to be stable: with std::sort, rows that tie could come out in any order and
        // the comparison with the list would not be reliable.
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const SymbolRow &x, const SymbolRow &y) { return x.lessThan(y, position, columns); });
        QStringList names;
        for (const SymbolRow &row : rows)
            names << row.text;
        QCOMPARE(names, order);
        // Group rows compare only on the sizes.
        SymbolRow small = SymbolRow::group("small", SymbolRowIcon::None);
        SymbolRow big = SymbolRow::group("big", SymbolRowIcon::None);
        // The smaller group is smaller in all three sizes, so the answer depends on the column
        // alone: true for Code, Data and Const, false for the rest.
        small.setSizes(1, 1, 1);
        big.setSizes(9, 9, 9);
        QCOMPARE(small.lessThan(big, position, columns), groupsLess);
    }

    // Section and Type compare equal both ways.
    void sectionAndTypeCompareEqual()
    {
        // The two symbols differ in section and type as well as in name and address, so equality
        // can't come from equal values. In a stable sort these columns leave the rows where they
        // are.
        FakeSymbol one(variable, "one", 0x10, 4, ".a", QString(), 'd', -1, "int");
        FakeSymbol two(variable, "two", 0x20, 4, ".b", QString(), 'd', -1, "char");
        const SymbolRow x = SymbolRow::forSymbol(&one);
        const SymbolRow y = SymbolRow::forSymbol(&two);
        SymbolColumns columns;
        columns.setUp(allShown());
        for (SymbolColumn column : {SymbolColumn::Section, SymbolColumn::Type}) {
            QVERIFY(!x.lessThan(y, columns.index(column), columns));
            QVERIFY(!y.lessThan(x, columns.index(column), columns));
        }
    }

    void builtPrograms_data()
    {
        // The digits are the width of an address in hexadecimal: 16 for a 64-bit program and 8 for
        // a 32-bit one.
        QTest::addColumn<QString>("compiler");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("digits");
        QTest::newRow("x86-64") << "gcc" << QStringList{"-O1", "-g"} << 16;
        // Without the standard library there is no startup code to provide an entry point, so the
        // linker is told to use main.
        QTest::newRow("Cortex-M4") << "arm-none-eabi-gcc"
                                   << QStringList{"-mcpu=cortex-m4", "-mthumb", "-O1", "-g", "-nostdlib",
                                                  "-Wl,-e,main"}
                                   << 8;
    }

    void builtPrograms()
    {
        QFETCH(QString, compiler);
        QFETCH(QStringList, options);
        QFETCH(int, digits);
        REQUIRE_PROGRAM(compiler);
        REQUIRE_PROGRAM("readelf");
        REQUIRE_PROGRAM("nm");
        QVERIFY(m_dir.isValid());
        // Each compiler gets its own directory, so the second data row can't read a program or
        // sources left by the first.
        const QString dir = m_dir.filePath(compiler);
        // Two directories are needed to have two files with the same name util.c in one program.
        QVERIFY(QDir().mkpath(dir + "/a") && QDir().mkpath(dir + "/b"));
        QVERIFY(writeSourceFile(dir + "/main.c", mainSource()));
        QVERIFY(writeSourceFile(dir + "/a/util.c", utilSource('a')));
        QVERIFY(writeSourceFile(dir + "/b/util.c", utilSource('b')));
        const ToolResult built =
            runTool(compiler, options + QStringList{"main.c", "a/util.c", "b/util.c", "-o", "prog"}, dir);
        QVERIFY2(built.ok, qPrintable(built.error));
        const QString program = dir + "/prog";
        RUN_TOOL(sectionText, "readelf", {"-SW", program});
        RUN_TOOL(symbolText, "readelf", {"-sW", program});
        RUN_TOOL(nmText, "nm", {"-S", program});
        const OracleSections sections = readSections(sectionText.out);
        const OracleTable readelf = readSymbols(symbolText.out, sections);
        const OracleTable nm = readNm(nmText.out);

        // The braces matter: with round brackets this line would declare a function taking a Path,
        // not an object.
        ElfDwarfFile elf{Path(program)};
        // The exception is turned into a test failure here, so its message is reported instead of
        // escaping from the slot.
        try {
            elf.load(true, 0, false, false, false, 0);
        } catch (const HException &error) {
            QFAIL(error.what());
        }
        // The view is given the address of elf, which therefore has to be declared first and
        // outlive it.
        ElfDwarfObjectFileInterface view(&elf);
        SymbolGrouping model;
        model.fill(view, 3, QString());
        SymbolColumns columns;
        columns.setUp(allShown());
        const int value = columns.index(SymbolColumn::Value);
        const int size = columns.index(SymbolColumn::Size);
        const int sectionColumn = columns.index(SymbolColumn::Section);
        int symbols = 0;
        for (const SymbolRow &row : model.topLevel()) {
            // The flat grouping makes no group rows, so the symbol can be used without a check
            // further down.
            QVERIFY(row.symbol);
            const QString what = row.text + QLatin1Char(' ') + row.columnText(value, columns);
            const QString valueText = row.columnText(value, columns);
            // The text is "0x" and the full address width: 18 characters for x86-64 and 10 for the
            // Cortex-M4.
            QCOMPARE(valueText.size(), 2 + digits);
            // Undoes the formatting of the cell: "1,234 " becomes 1234, and the single blank of
            // size 0 becomes an empty text, which converts to 0.
            const quint64 shownSize = row.columnText(size, columns).remove(QLatin1Char(',')).trimmed().toULongLong();
            // Section symbols are checked against the section headers, where their address and
            // size are found under the section's name. They skip the symbol tables and are not
            // counted below.
            if (row.symbol->getKind() == SymbolKindSection) {
                QVERIFY2(sections.placed.contains(row.text), qPrintable(what));
                QCOMPARE(valueText, "0x" + sections.placed[row.text].first.rightJustified(digits, '0'));
                QCOMPARE(shownSize, sections.placed[row.text].second);
                continue;
            }
            const OracleSymbol *fromReadelf = findOracle(readelf, row.text, row.symbol->getStart());
            const OracleSymbol *fromNm = findOracle(nm, row.text, row.symbol->getStart());
            QVERIFY2(fromReadelf && fromNm, qPrintable(what));
            const quint64 start = row.symbol->getStart();
            QCOMPARE(valueText.mid(2).toULongLong(nullptr, 16), start);
            // The subtraction is unsigned, so a table value below the start wraps to a huge number
            // and fails too. What passes is a difference of 0, or of 1 for a Thumb function.
            QVERIFY2(fromReadelf->value.toULongLong(nullptr, 16) - start <= 1, qPrintable(what));
            QCOMPARE(fromNm->value.size(), digits);
            QCOMPARE(shownSize, fromReadelf->size);
            QCOMPARE(shownSize, fromNm->size);
            QCOMPARE(row.columnText(sectionColumn, columns), fromReadelf->section);
            ++symbols;
        }
        // These names must be in the readelf table itself; otherwise a pattern that matched too
        // little could go unnoticed.
        for (const char *name : {"main", "util_a", "util_b", "shared_counter", "table", "hidden"})
            QVERIFY2(readelf.count(QLatin1String(name)) >= 1, name);
        // Guards against a loop that checked next to nothing: the sources alone define at least
        // six symbols.
        QVERIFY(symbols >= 6);

        // Both util.c files share one group, with the code of both.
        model.fill(view, 1, QString());
        int utilGroups = 0;
        for (const SymbolRow &row : model.topLevel()) {
            if (row.text != QLatin1String("util.c"))
                continue;
            ++utilGroups;
            QStringList names;
            for (const SymbolRow &child : row.children)
                names << child.text;
            QVERIFY2(names.contains("util_a") && names.contains("util_b"), qPrintable(names.join(' ')));
            // The two functions are the code of the group, so the total must be the sum of their
            // nm sizes. Both names are global and defined once, so find() gets the right entry.
            QCOMPARE(row.codeSize, std::uint32_t(nm.find("util_a")->second.size + nm.find("util_b")->second.size));
        }
        QCOMPARE(utilGroups, 1);
    }
};

QTEST_GUILESS_MAIN(TestSymbolGrouping)
#include "tst_symbolgrouping.moc"
