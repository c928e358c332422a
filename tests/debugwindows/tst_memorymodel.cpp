// The headless layer of the memory view: digits per base, the cell layout,
// automatic columns and groups, the entry buffer's orders and change marks,
// the value, character, clipboard and tool-tip texts, the key rules of the
// editor, the bounds that keep a typed size or address width harmless, and
// the dump text against xxd.

#include "debugwindows/model/memoryentrybuffer.h"
#include "debugwindows/model/memoryentryeditor.h"
#include "debugwindows/model/memorygrid.h"
#include "debugwindows/model/memorytext.h"

#include "tests/testrequire.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using T = MemoryViewTypes;
// Registers the enum so that it can be stored in a QVariant. QTest::addColumn and QFETCH need this
// for any column of the type. The macro specializes a template, so these lines have to stay at
// global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(T::ViewType)
Q_DECLARE_METATYPE(T::ViewMode)
Q_DECLARE_METATYPE(T::AddressOrder)
Q_DECLARE_METATYPE(T::CursorArea)

namespace {

// A grid for hexadecimal bytes with `columns` entries and `groupSize`.
MemoryGrid hexBytes(uint32_t columns, uint32_t groupSize, T::ViewMode mode = T::DataAndText)
{
    // count keeps its default here. Tests that depend on the number of entries, such as hit tests
    // and copied text, set it afterwards.
    MemoryGrid grid;
    grid.addressDigits = 8;
    grid.digits = 2;
    grid.columns = columns;
    grid.groupSize = groupSize;
    grid.viewMode = mode;
    grid.unitSize = 1;
    return grid;
}

// A dump of byte values at `start`; -1 leaves an entry unread.
void dump(MemoryEntryBuffer &buffer, uint64_t start, uint32_t addressDigits, uint32_t unitSize,
          const QList<int64_t> &values)
{
    // QVERIFY leaves the enclosing function with a plain return, so this helper has to return
    // void. A failure here ends only the helper, and the calling test goes on. Unread entries
    // still count towards the size of the range.
    QVERIFY(buffer.beginDump(start, addressDigits, unitSize, uint32_t(values.size())));
    for (int i = 0; i < values.size(); ++i) {
        // Skipping the call is what leaves an entry unread. The address still advances by unitSize
        // per list position, so in a dump at 0x1000 with 4-byte units position 2 is written at
        // 0x1008, whatever came before it.
        if (values.at(i) >= 0)
            buffer.setEntryValue(start + uint64_t(i) * unitSize, uint64_t(values.at(i)));
    }
}

// Collects the marks in index order, so that a whole dump can be compared with one list and a
// failure shows up at its position.
QList<bool> changedMarks(const MemoryEntryBuffer &buffer)
{
    QList<bool> marks;
    for (uint32_t i = 0; i < buffer.count(); ++i)
        marks.append(buffer.entry(i).changed());
    return marks;
}

// Fills in only the text. The backspace and controlOrAlt flags keep their defaults, and the tests
// that need them set them on the returned key.
MemoryEntryEditor::Key key(const QString &text)
{
    MemoryEntryEditor::Key typed;
    typed.text = text;
    return typed;
}

} // namespace

// Each private slot is a test of its own. A slot with a matching _data slot runs once per row of
// that table. QFETCH finds a column by name, so the variable has to be spelled like the column,
// and the values of a row must follow the order and the exact types of the addColumn calls.
class MemoryModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void digitsPerValue_data()
    {
        QTest::addColumn<uint32_t>("unitSize");
        QTest::addColumn<QList<uint32_t>>("digits"); // binary, octal, unsigned, signed, hexadecimal
        // Octal needs a digit for every three bits begun: 8 bits give 3, 16 give 6, 32 give 11 and
        // 64 give 22. Unsigned widths hold the largest value, such as 255 or 65535. Signed is one
        // cell more for the sign in each row, so 8 bytes give 20 + 1 = 21.
        QTest::newRow("1 byte") << 1u << QList<uint32_t>{8, 3, 3, 4, 2};
        QTest::newRow("2 bytes") << 2u << QList<uint32_t>{16, 6, 5, 6, 4};
        QTest::newRow("4 bytes") << 4u << QList<uint32_t>{32, 11, 10, 11, 8};
        QTest::newRow("8 bytes") << 8u << QList<uint32_t>{64, 22, 20, 21, 16};
    }

    void digitsPerValue()
    {
        QFETCH(uint32_t, unitSize);
        QFETCH(QList<uint32_t>, digits);
        // The order has to match that of the digits column, because the loop pairs type i with
        // list entry i.
        const T::ViewType types[] = {T::Binary, T::Octal, T::UnsignedDecimal, T::SignedDecimal, T::Hexadecimal};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(MemoryGrid::digitsFor(types[i], unitSize), digits.at(i));
    }

    // Widths are counted in character cells, not pixels. The casts to qint64 are needed because
    // QTest checks the type of each row value against its column.
    void lineWidths_data()
    {
        QTest::addColumn<T::ViewMode>("mode");
        QTest::addColumn<uint32_t>("groupSize");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("textStart");
        // 8 address cells, 2 blanks, 16 x 3 value cells, one more blank, 16
        // characters and one group gap.
        QTest::newRow("data and text, groups of 8") << T::DataAndText << 8u << qint64(76) << qint64(60);
        // Without groups the single gap goes, which moves both the text start and the line end one
        // cell to the left.
        QTest::newRow("data and text, no groups") << T::DataAndText << 0u << qint64(75) << qint64(59);
        // The line ends with the last digit: entry 15 starts at 10 + 45 + 1 = 56 and takes two
        // cells, so the width is 58. The text start is still reported as 60, the place it has when
        // characters are shown.
        QTest::newRow("data only, groups of 8") << T::DataOnly << 8u << qint64(58) << qint64(60);
        // The value cells take no room at all, so the characters follow the 8 address cells and 2
        // blanks directly: 10 + 16 = 26. The group size adds no gap to the characters.
        QTest::newRow("text only") << T::TextOnly << 8u << qint64(26) << qint64(10);
    }

    void lineWidths()
    {
        QFETCH(T::ViewMode, mode);
        QFETCH(uint32_t, groupSize);
        QFETCH(qint64, width);
        QFETCH(qint64, textStart);
        const MemoryGrid grid = hexBytes(16, groupSize, mode);
        QCOMPARE(grid.lineWidth(), width);
        QCOMPARE(grid.textColumnStart(), textStart);
    }

    // The first value starts at cell 10, after 8 address cells and 2 blanks, and each entry takes
    // two digits and a blank. Entry 8 would start at 34 and moves to 35 once a group gap precedes
    // it.
    void entryCellStarts()
    {
        const MemoryGrid grouped = hexBytes(16, 8);
        const MemoryGrid plain = hexBytes(16, 0);
        for (uint32_t j = 0; j < 16; ++j) {
            QCOMPARE(plain.dataCellStart(j), qint64(10 + 3 * j));
            QCOMPARE(grouped.dataCellStart(j), qint64(10 + 3 * j + (j >= 8 ? 1 : 0)));
        }
    }

    void hitTest_data()
    {
        QTest::addColumn<T::ViewMode>("mode");
        QTest::addColumn<qint64>("column");
        QTest::addColumn<qint64>("row");
        QTest::addColumn<bool>("onEntry");
        QTest::addColumn<uint32_t>("index");
        QTest::addColumn<uint32_t>("digit");
        QTest::addColumn<bool>("onCharacter");
        QTest::addColumn<bool>("inRange");
        QTest::newRow("address column") << T::DataAndText << qint64(9) << qint64(0) << false << 0u << 0u << false << false;
        QTest::newRow("first digit") << T::DataAndText << qint64(10) << qint64(0) << true << 0u << 0u << false << true;
        QTest::newRow("second digit") << T::DataAndText << qint64(11) << qint64(0) << true << 0u << 1u << false << true;
        QTest::newRow("blank after a value") << T::DataAndText << qint64(12) << qint64(0) << false << 0u << 0u << false << false;
        // Entry 7 has its digits in cells 31 and 32 and its blank in 33. Cell 34 is the gap
        // between the groups and belongs to no entry, so entry 8 is first hit at 35.
        QTest::newRow("group gap") << T::DataAndText << qint64(34) << qint64(0) << false << 0u << 0u << false << false;
        QTest::newRow("after the gap") << T::DataAndText << qint64(35) << qint64(0) << true << 8u << 0u << false << true;
        QTest::newRow("character") << T::DataAndText << qint64(60) << qint64(1) << true << 16u << 0u << true << true;
        QTest::newRow("character past the count") << T::DataAndText << qint64(64) << qint64(1) << true << 20u << 0u << true << false;
        QTest::newRow("past the text column") << T::DataAndText << qint64(76) << qint64(0) << false << 0u << 0u << false << false;
        QTest::newRow("data only has no characters") << T::DataOnly << qint64(60) << qint64(0) << false << 0u << 0u << false << false;
        QTest::newRow("text only") << T::TextOnly << qint64(10) << qint64(0) << true << 0u << 0u << true << true;
        // A negative row has to be refused. It must not wrap round to a large unsigned line.
        QTest::newRow("above the grid") << T::DataAndText << qint64(10) << qint64(-1) << false << 0u << 0u << false << false;
    }

    void hitTest()
    {
        QFETCH(T::ViewMode, mode);
        QFETCH(qint64, column);
        QFETCH(qint64, row);
        QFETCH(bool, onEntry);
        QFETCH(uint32_t, index);
        QFETCH(uint32_t, digit);
        QFETCH(bool, onCharacter);
        QFETCH(bool, inRange);
        MemoryGrid grid = hexBytes(16, 8, mode);
        grid.count = 20;
        const MemoryGrid::Hit hit = grid.hitTest(column, row);
        QCOMPARE(hit.onEntry, onEntry);
        // On a miss only onEntry is compared, so the other fields of the hit are left open by this
        // test.
        if (!onEntry)
            return;
        QCOMPARE(hit.index, index);
        QCOMPARE(hit.digit, digit);
        QCOMPARE(hit.onCharacter, onCharacter);
        QCOMPARE(hit.inRange, inRange);
    }

    // The quotient is the visible cells less the fixed ones, divided by the cells of one entry:
    // its digits, a blank and its character. With grouping the result drops to a power of two, so
    // 21 becomes 16.
    void automaticColumns_data()
    {
        QTest::addColumn<uint32_t>("unitSize");
        QTest::addColumn<T::ViewMode>("mode");
        QTest::addColumn<qint64>("visibleColumns");
        QTest::addColumn<bool>("groupAutoColumns");
        QTest::addColumn<uint32_t>("columns");
        QTest::addColumn<uint32_t>("groupSize");
        // Room for 21 hexadecimal bytes: (95 - 8 - 3) / 4.
        QTest::newRow("21 bytes, grouped") << 1u << T::DataAndText << qint64(95) << true << 16u << 8u;
        QTest::newRow("21 bytes, not grouped") << 1u << T::DataAndText << qint64(95) << false << 21u << 0u;
        // Four 8-byte values fit, but four with their group gaps do not.
        QTest::newRow("power of two too wide") << 8u << T::DataAndText << qint64(83) << true << 2u << 1u;
        // One cell is left after the fixed 11, fewer than the 4 an entry needs. The answer is 0
        // columns, not a forced minimum of 1, so callers have to expect zero.
        QTest::newRow("not even one") << 1u << T::DataAndText << qint64(12) << true << 0u << 0u;
        // Text only needs one cell per entry, so 1000 - 10 = 990 would fit and the upper limit
        // decides.
        QTest::newRow("at most 256") << 1u << T::TextOnly << qint64(1000) << false << 256u << 0u;
    }

    void automaticColumns()
    {
        QFETCH(uint32_t, unitSize);
        QFETCH(T::ViewMode, mode);
        QFETCH(qint64, visibleColumns);
        QFETCH(bool, groupAutoColumns);
        QFETCH(uint32_t, columns);
        QFETCH(uint32_t, groupSize);
        // The grid starts with no columns and no groups, since both are results here. The digits
        // have to be set to suit the unit size, because the room an entry takes is computed from
        // them.
        MemoryGrid grid = hexBytes(0, 0, mode);
        grid.unitSize = unitSize;
        grid.digits = MemoryGrid::digitsFor(T::Hexadecimal, unitSize);
        QCOMPARE(grid.automaticColumns(visibleColumns, groupAutoColumns), columns);
        // The group size is derived from the expected column count, not from the result above, so
        // the two calculations are checked apart from each other.
        QCOMPARE(MemoryGrid::groupSizeFor(columns, unitSize, true, groupAutoColumns), groupSize);
    }

    // In these rows a group spans 8 bytes, so it holds 8 / unitSize entries: 8, 4 or 1. Six bytes
    // and three 4-byte entries do not divide into whole groups of that span and get 0, which means
    // no gaps.
    void fixedColumnGroups_data()
    {
        QTest::addColumn<uint32_t>("columns");
        QTest::addColumn<uint32_t>("unitSize");
        QTest::addColumn<uint32_t>("groupSize");
        QTest::newRow("6 bytes: no groups") << 6u << 1u << 0u;
        QTest::newRow("16 bytes: groups of 8") << 16u << 1u << 8u;
        QTest::newRow("16 two-byte entries: groups of 4") << 16u << 2u << 4u;
        QTest::newRow("3 four-byte entries: no groups") << 3u << 4u << 0u;
        QTest::newRow("8-byte entries: each its own group") << 4u << 8u << 1u;
    }

    void fixedColumnGroups()
    {
        QFETCH(uint32_t, columns);
        QFETCH(uint32_t, unitSize);
        QFETCH(uint32_t, groupSize);
        QCOMPARE(MemoryGrid::groupSizeFor(columns, unitSize, false, false), groupSize);
    }

    // The value arrives as raw 64 bits, and unitSize says how many of them carry the sign. zeroPad
    // fills with zeros and pad with blanks up to width, while the rows with both off expect the
    // bare number.
    void formatValue_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<T::ViewType>("type");
        QTest::addColumn<uint32_t>("unitSize");
        QTest::addColumn<bool>("zeroPad");
        QTest::addColumn<bool>("pad");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        // Bit 7 is the sign bit of one byte, so 0xFF reads as -1, and two blanks fill the four
        // cells. A plain string literal is accepted for a QString column, because QTest converts
        // it.
        QTest::newRow("signed byte") << quint64(0xFF) << T::SignedDecimal << 1u << false << true << 4 << "  -1";
        QTest::newRow("binary byte") << quint64(0x05) << T::Binary << 1u << true << true << 8 << "00000101";
        // 0x1234 is 4660, or 11064 in octal. The sixth digit is the zero added in front.
        QTest::newRow("octal halfword") << quint64(0x1234) << T::Octal << 2u << true << true << 6 << "011064";
        QTest::newRow("hexadecimal word") << quint64(0xDEADBEEF) << T::Hexadecimal << 4u << true << true << 8 << "DEADBEEF";
        QTest::newRow("signed halfword") << quint64(0x7FFF) << T::SignedDecimal << 2u << false << false << 0 << "32767";
        QTest::newRow("signed 8 bytes, -1") << quint64(~0ull) << T::SignedDecimal << 8u << false << true << 21
                                            << QString(19, QLatin1Char(' ')) + "-1";
        // The lowest value has no positive counterpart in 64 bits, so code that negates it before
        // printing its digits would overflow.
        QTest::newRow("signed 8 bytes, lowest") << quint64(0x8000000000000000ull) << T::SignedDecimal << 8u << false
                                                << false << 0 << "-9223372036854775808";
        QTest::newRow("unsigned 8 bytes") << quint64(~0ull) << T::UnsignedDecimal << 8u << false << true << 20
                                          << "18446744073709551615";
        QTest::newRow("hexadecimal 8 bytes") << quint64(0x123456789ABCDEF0ull) << T::Hexadecimal << 8u << true << true
                                             << 16 << "123456789ABCDEF0";
        QTest::newRow("binary 8 bytes") << quint64(1) << T::Binary << 8u << true << true << 64
                                        << QString(63, QLatin1Char('0')) + "1";
    }

    void formatValue()
    {
        QFETCH(quint64, value);
        QFETCH(T::ViewType, type);
        QFETCH(uint32_t, unitSize);
        QFETCH(bool, zeroPad);
        QFETCH(bool, pad);
        QFETCH(int, width);
        QFETCH(QString, text);
        QCOMPARE(MemoryText::formatValue(value, type, unitSize, zeroPad, pad, width), text);
    }

    void characters_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<uint32_t>("unitSize");
        QTest::addColumn<bool>("glyphFits");
        QTest::addColumn<QString>("character");
        QTest::newRow("letter") << quint64(0x41) << true << 1u << true << "A";
        QTest::newRow("delete") << quint64(0x7F) << true << 1u << true << ".";
        QTest::newRow("zero") << quint64(0) << true << 1u << true << ".";
        // The low 32 bits are 0x41, the letter A. Expecting a dot makes sure that the value is not
        // cut down to a character before its range is checked.
        QTest::newRow("above 32 bits") << quint64(0x100000041ull) << true << 8u << true << ".";
        // The stored value would show as A, but an entry that is not readable shows a dash
        // whatever its value is.
        QTest::newRow("unreadable") << quint64(0x41) << false << 1u << true << "-";
        QTest::newRow("euro sign in two bytes") << quint64(0x20AC) << true << 2u << true << QString(QChar(0x20AC));
        // The predicate can veto a glyph for a two-byte entry. The next row shows that it has no
        // say for a printable single byte.
        QTest::newRow("glyph wider than a cell") << quint64(0x20AC) << true << 2u << false << ".";
        QTest::newRow("a byte is drawn whatever the glyph") << quint64(0x41) << true << 1u << false << "A";
    }

    void characters()
    {
        QFETCH(quint64, value);
        QFETCH(bool, readable);
        QFETCH(uint32_t, unitSize);
        QFETCH(bool, glyphFits);
        QFETCH(QString, character);
        MemoryEntry entry;
        entry.value = value;
        entry.flags = readable ? uint32_t(T::EntryReadable) : 0u;
        // Answers the same for every character, so the test depends on no font. The row's flag is
        // captured by value.
        const MemoryText::GlyphFits fits = [glyphFits](QChar) { return glyphFits; };
        QCOMPARE(QString(MemoryText::displayCharacter(entry, unitSize, fits)), character);
    }

    // startIndex is the slot that display index 0 maps to. The from orders begin at the first or
    // the last slot. The to orders depend on the displayed count: descending starts at 4 - 1 = 3
    // and ascending at 6 - 4 = 2. endAddress lies one unit past the last displayed entry in the
    // direction of travel.
    void addressOrders_data()
    {
        QTest::addColumn<T::AddressOrder>("order");
        QTest::addColumn<uint32_t>("startIndex");
        QTest::addColumn<QList<quint64>>("addresses");
        QTest::addColumn<quint64>("endAddress");
        // Six slots of 4 bytes from 0x1000, four of them displayed.
        QTest::newRow("from address, ascending") << T::FromAddressAscending << 0u
                                                 << QList<quint64>{0x1000, 0x1004, 0x1008, 0x100C} << quint64(0x1010);
        QTest::newRow("from address, descending") << T::FromAddressDescending << 5u
                                                  << QList<quint64>{0x1014, 0x1010, 0x100C, 0x1008} << quint64(0x1004);
        // The walk goes down from 0x100C to 0x1000, so the end is 0x1000 - 4 = 0x0FFC, an address
        // below the whole dump.
        QTest::newRow("to address, descending") << T::ToAddressDescending << 3u
                                                << QList<quint64>{0x100C, 0x1008, 0x1004, 0x1000} << quint64(0x0FFC);
        QTest::newRow("to address, ascending") << T::ToAddressAscending << 2u
                                               << QList<quint64>{0x1008, 0x100C, 0x1010, 0x1014} << quint64(0x1018);
    }

    void addressOrders()
    {
        QFETCH(T::AddressOrder, order);
        QFETCH(uint32_t, startIndex);
        QFETCH(QList<quint64>, addresses);
        QFETCH(quint64, endAddress);
        MemoryEntryBuffer buffer;
        // The values count up from 10 in address order, so a value tells which slot it came from.
        // 0x1008 holds 12, for instance.
        dump(buffer, 0x1000, 8, 4, {10, 11, 12, 13, 14, 15});
        buffer.setDisplayedCount(4);
        buffer.setAddressOrder(order);
        QCOMPARE(buffer.startIndex(), startIndex);
        for (uint32_t i = 0; i < 4; ++i) {
            QCOMPARE(buffer.addressOfIndex(i), addresses.at(int(i)));
            // The lookup by address has to be the inverse of addressOfIndex in every order.
            // Otherwise a cursor kept as an address would land on another entry.
            QCOMPARE(buffer.entryForAddress(addresses.at(int(i)), true), std::optional<uint32_t>(i));
            // The value shown is the one read at that address.
            QCOMPARE(buffer.entry(i).value, 10 + (addresses.at(int(i)) - 0x1000) / 4);
        }
        QCOMPARE(buffer.firstAddress(), addresses.first());
        QCOMPARE(buffer.endAddress(), endAddress);
        // An address outside the range gives an empty optional, not the nearest entry.
        QCOMPARE(buffer.entryForAddress(0x2000, false), std::nullopt);
    }

    // Works as a sequence on one buffer. A dump is compared with the one before it as long as the
    // range stays the same, so the order of the dumps matters and each expected list depends on
    // the previous step.
    void changeMarks()
    {
        MemoryEntryBuffer buffer;
        dump(buffer, 0x2000, 8, 1, {1, 2, 3, 4});
        // The first dump has nothing to compare with, so going from unread to read does not count
        // as a change.
        QCOMPARE(changedMarks(buffer), (QList<bool>{false, false, false, false}));
        dump(buffer, 0x2000, 8, 1, {1, 9, 3, 8});
        QCOMPARE(changedMarks(buffer), (QList<bool>{false, true, false, true}));
        dump(buffer, 0x2000, 8, 1, {1, 9, 3, -1});
        // Entry 1 loses its mark because 9 was read twice in a row. Entry 3 is marked although no
        // new value arrived: turning unreadable is a change too.
        QCOMPARE(changedMarks(buffer), (QList<bool>{false, false, false, true}));
        QVERIFY(!buffer.entry(3).readable());
        QCOMPARE(buffer.entry(3).value, 8u); // an entry not read again keeps its value
        // Another start address starts without history.
        dump(buffer, 0x2001, 8, 1, {5, 6, 7, 8});
        // The ranges overlap and have the same count, but entry 0 now stands for another address.
        // Comparing by index would mark all four entries.
        QCOMPARE(changedMarks(buffer), (QList<bool>{false, false, false, false}));
        dump(buffer, 0x2001, 8, 1, {5, 6, 0, 8});
        QCOMPARE(changedMarks(buffer), (QList<bool>{false, false, true, false}));
        // An address outside the dump is ignored.
        buffer.setEntryValue(0x2005, 1);
        // One below the start, just as 0x2005 is one past the last address, 0x2004. The offset
        // from the start is negative here and must not reach entry 0, which keeps its 5.
        buffer.setEntryValue(0x2000, 1);
        QCOMPARE(buffer.entry(0).value, 5u);
    }

    void selectAllOfWords()
    {
        MemoryEntryBuffer buffer;
        // No values are written afterwards, so the whole range can be selected even when nothing
        // has been read.
        QVERIFY(buffer.beginDump(0x1000, 8, 4, 16));
        const MemorySelectionRange all = buffer.wholeRange();
        QVERIFY(all.isComplete());
        QCOMPARE(all.low(), 0x1000u);
        // lastByte takes the unit size because the last word starts at 0x103C and ends three bytes
        // later: 0x1000 + 16 * 4 - 1 = 0x103F.
        QCOMPARE(all.lastByte(buffer.unitSize()), 0x103Fu);
    }

    void copyText_data()
    {
        QTest::addColumn<T::ViewMode>("mode");
        QTest::addColumn<QString>("text");
        // Each line is the address, two blanks and the values with an extra blank between groups
        // of two, then the characters with no gap of their own. An unread entry is as wide as a
        // read one, with a dash per digit, so later columns stay aligned.
        QTest::newRow("data and text") << T::DataAndText << "0100  41 42  00 7F  AB..\n0104  43 --  44 45  C-DE\n";
        // No blanks are left behind the last value when the characters are off.
        QTest::newRow("data only") << T::DataOnly << "0100  41 42  00 7F\n0104  43 --  44 45\n";
        QTest::newRow("text only") << T::TextOnly << "0100  AB..\n0104  C-DE\n";
    }

    void copyText()
    {
        QFETCH(T::ViewMode, mode);
        QFETCH(QString, text);
        MemoryEntryBuffer buffer;
        dump(buffer, 0x100, 4, 1, {0x41, 0x42, 0x00, 0x7F, 0x43, -1, 0x44, 0x45});
        MemoryGrid grid = hexBytes(4, 2, mode);
        grid.addressDigits = 4;
        grid.count = buffer.count();
        QCOMPARE(MemoryText::copyText(buffer, grid, MemoryText::TextForm()), text);
        // From the second line, one line at most.
        QCOMPARE(MemoryText::copyText(buffer, grid, MemoryText::TextForm(), 1, 1), text.mid(text.indexOf('\n') + 1));
    }

    void copyTextShowsTheNumberBeingTyped()
    {
        MemoryEntryBuffer buffer;
        dump(buffer, 0x100, 4, 1, {1, 2});
        MemoryGrid grid = hexBytes(2, 0, T::DataOnly);
        grid.addressDigits = 4;
        // A signed byte needs four cells, and the address width, digits and count of the grid have
        // to fit the dump and the form, as the text is laid out from them.
        grid.digits = MemoryGrid::digitsFor(T::SignedDecimal, 1);
        grid.count = 2;
        MemoryText::TextForm form;
        form.type = T::SignedDecimal;
        form.zeroPad = false;
        // Entry 1 holds 2 in the buffer, but its cells show the edit text, padded to four cells
        // like any other value. The expected line has two blanks after the address, then three
        // blanks and 1, a separator, then two blanks and -1.
        form.editIndex = 1;
        form.editText = QStringLiteral("-1");
        QCOMPARE(MemoryText::copyText(buffer, grid, form), QStringLiteral("0100     1   -1\n"));
    }

    void copySelection_data()
    {
        QTest::addColumn<T::ViewType>("type");
        QTest::addColumn<T::CursorArea>("area");
        QTest::addColumn<T::AddressOrder>("order");
        QTest::addColumn<quint64>("anchor");
        QTest::addColumn<quint64>("end");
        QTest::addColumn<QString>("text");
        // The anchor lies after the end, yet the values come out from 0x101 to 0x105. The
        // direction in which the selection was made has no effect on the text.
        QTest::newRow("values") << T::Hexadecimal << T::DataArea << T::FromAddressAscending << quint64(0x105)
                                << quint64(0x101) << "42 00 7F 43 --";
        // Zero becomes a dot, but 0x7F is copied as the character itself, unlike in copyText,
        // where it shows as a dot. The unread entry gives one dash instead of one per digit.
        QTest::newRow("characters") << T::Hexadecimal << T::TextArea << T::FromAddressAscending << quint64(0x101)
                                    << quint64(0x105) << QStringLiteral("B.") + QChar(0x7F) + QStringLiteral("C-");
        // An unread entry still takes the full three dashes of an unsigned byte, although the
        // numbers beside it are as short as they can be.
        QTest::newRow("decimal values are not padded") << T::UnsignedDecimal << T::DataArea << T::FromAddressAscending
                                                       << quint64(0x101) << quint64(0x105) << "66 0 127 67 ---";
        // The order of display decides, not the address: 0x103 comes first with 7F and 0x101 last
        // with 42.
        QTest::newRow("in display order") << T::Hexadecimal << T::DataArea << T::FromAddressDescending
                                          << quint64(0x101) << quint64(0x103) << "7F 00 42";
        // The selection is cut to the dump, so 0x0F0 to 0x102 yields the entries from 0x100 on.
        // The next row does the same at the other end.
        QTest::newRow("an end before the range") << T::Hexadecimal << T::DataArea << T::FromAddressAscending
                                                 << quint64(0x0F0) << quint64(0x102) << "41 42 00";
        QTest::newRow("an end past the range") << T::Hexadecimal << T::DataArea << T::FromAddressAscending
                                               << quint64(0x106) << quint64(0x200) << "44 45";
    }

    void copySelection()
    {
        QFETCH(T::ViewType, type);
        QFETCH(T::CursorArea, area);
        QFETCH(T::AddressOrder, order);
        QFETCH(quint64, anchor);
        QFETCH(quint64, end);
        QFETCH(QString, text);
        MemoryEntryBuffer buffer;
        dump(buffer, 0x100, 4, 1, {0x41, 0x42, 0x00, 0x7F, 0x43, -1, 0x44, 0x45});
        buffer.setAddressOrder(order);
        MemoryGrid grid = hexBytes(4, 2);
        grid.digits = MemoryGrid::digitsFor(type, 1);
        grid.count = buffer.count();
        MemoryText::TextForm form;
        form.type = type;
        // Zero padding keeps hexadecimal bytes at two digits, so 0 is copied as 00. Decimal
        // numbers are copied without it.
        form.zeroPad = type == T::Hexadecimal;
        const MemorySelectionRange selection{anchor, end, true, true};
        QCOMPARE(MemoryText::copySelection(buffer, grid, selection, area, form), text);
        // A selection whose last flag is unset is not complete and gives an empty string, whatever
        // its addresses are.
        QVERIFY(MemoryText::copySelection(buffer, grid, MemorySelectionRange{anchor, end, true, false}, area, form)
                    .isEmpty());
    }

    void toolTips()
    {
        // The % of the two width attributes is followed by a quote, not a digit, so arg() replaces
        // just %1 and %2.
        const QString row = QStringLiteral("<tr><td align=\"right\" width=\"50%\"><b>%1</b>&nbsp;</td><td "
                                           "width=\"50%\"><font color=\"#a0a0a4\">&nbsp;%2</font></td></tr>");
        const QString table = QStringLiteral("<p><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">");
        const QString tableEnd = QStringLiteral("<tr><td/><td/></tr></table></p>");
        MemoryText::TipBases all;
        all.binary = all.octal = all.decimal = all.unsignedDecimal = all.hexadecimal = true;
        // The same byte in each base: 0xFE is 376 in octal, -2 when bit 7 is the sign, and 254
        // without a sign. The order of the rows is part of the expected text.
        const QString expected = QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>00001000</u>&nbsp;&nbsp;&nbsp;</b>"
                                                "</center>")
                                 + table + row.arg("binary", "11111110") + row.arg("octal", "376")
                                 + row.arg("decimal", "-2") + row.arg("unsigned", "254") + row.arg("hexadecimal", "FE")
                                 + tableEnd;
        QCOMPARE(MemoryText::valueTipHtml(0x1000, 8, 0xFE, 1, all, QStringLiteral("#a0a0a4")), expected);
        MemoryText::TipBases hexadecimalOnly;
        hexadecimalOnly.hexadecimal = true;
        // The unit size sets the number of digits, so with two bytes the value is shown as 00FE.
        QCOMPARE(MemoryText::valueTipHtml(0x1000, 8, 0xFE, 2, hexadecimalOnly, QStringLiteral("#a0a0a4")),
                 QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>00001000</u>&nbsp;&nbsp;&nbsp;</b></center>") + table
                     + row.arg("hexadecimal", "00FE") + tableEnd);
        // With no base chosen there is no tip at all, not a table with just the address heading.
        QVERIFY(MemoryText::valueTipHtml(0x1000, 8, 0xFE, 1, MemoryText::TipBases(), QString()).isEmpty());

        uint64_t low = 0, high = 0;
        // Sorts the ends and widens them to whole units. 0x1001 goes down to 0x1000, and 0x1006
        // lies in the word at 0x1004 and goes up to its last byte, 0x1007. The high end is
        // inclusive, so the tip counts 0x1007 - 0x1000 + 1 = 8 bytes.
        MemoryText::alignedSelection(MemorySelectionRange{0x1006, 0x1001, true, true}, 4, low, high);
        QCOMPARE(low, 0x1000u);
        QCOMPARE(high, 0x1007u);
        QCOMPARE(MemoryText::selectionTipHtml(low, high, 8),
                 QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>00001000</u> to <u>00001007</u>&nbsp;&nbsp;&nbsp;</b>"
                                "</center>")
                     + table + QStringLiteral("<tr><td width=\"100%\" align=\"center\"><i>8 bytes selected</i></td></tr>")
                     + tableEnd);
    }

    // Keys typed one after the other on one entry: each row gives the keys,
    // what each does ("-" ignored, else the written value in hexadecimal
    // with ">" when the cursor moves on) and the last edit text.
    void editorKeys_data()
    {
        QTest::addColumn<T::ViewType>("type");
        QTest::addColumn<uint32_t>("unitSize");
        QTest::addColumn<T::CursorArea>("area");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("results");
        // In hexadecimal each key replaces the digit under the cursor. F on the upper digit gives
        // F0, the cursor moves on, and f fills the lower one. Both letter cases are accepted.
        QTest::newRow("hexadecimal digits") << T::Hexadecimal << 1u << T::DataArea << QStringList{"F", "f"}
                                            << QStringList{"F0>", "FF>"};
        QTest::newRow("digits beyond the base") << T::Octal << 1u << T::DataArea << QStringList{"8", "G"}
                                                << QStringList{"-", "-"};
        // Three octal digits hold 9 bits but a byte has 8, so the first digit can be at most 3. A
        // 7 there would give 7 * 64 = 448.
        QTest::newRow("octal digit too large for a byte") << T::Octal << 1u << T::DataArea << QStringList{"7"}
                                                          << QStringList{"-"};
        QTest::newRow("binary") << T::Binary << 1u << T::DataArea << QStringList{"1", "2"} << QStringList{"80>", "-"};
        // Decimal input is parsed anew as a whole number with each key. A lone minus counts as 0,
        // then -1 is FF and -12 is F4. -129 does not fit and is refused, and the backspace leaves
        // -1 again. The cursor does not move, hence no ">".
        QTest::newRow("signed whole number") << T::SignedDecimal << 1u << T::DataArea
                                             << QStringList{"-", "1", "2", "9", "\b"}
                                             << QStringList{"0", "FF", "F4", "-", "FF"};
        // 25 is 0x19, and 256 is refused. The minus is refused too, and the edit text is still 25,
        // so the last 5 gives 255.
        QTest::newRow("unsigned whole number") << T::UnsignedDecimal << 1u << T::DataArea
                                               << QStringList{"2", "5", "6", "-", "5"}
                                               << QStringList{"2", "19", "-", "-", "FF"};
        QTest::newRow("character") << T::Hexadecimal << 1u << T::TextArea << QStringList{"A"} << QStringList{"41>"};
        QTest::newRow("character too wide for a byte") << T::Hexadecimal << 1u << T::TextArea
                                                       << QStringList{QString(QChar(0x20AC))} << QStringList{"-"};
        QTest::newRow("character in two bytes") << T::Hexadecimal << 2u << T::TextArea
                                                << QStringList{QString(QChar(0x20AC))} << QStringList{"20AC>"};
        // 0xE9 is 233. It fits in eight bits, but a signed byte ends at 127, so the limits of the
        // value type hold for typed characters too.
        QTest::newRow("character above a signed byte") << T::SignedDecimal << 1u << T::TextArea
                                                       << QStringList{QString(QChar(0xE9))} << QStringList{"-"};
    }

    void editorKeys()
    {
        QFETCH(T::ViewType, type);
        QFETCH(uint32_t, unitSize);
        QFETCH(T::CursorArea, area);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, results);
        MemoryEntryEditor::Entry entry;
        entry.type = type;
        entry.unitSize = unitSize;
        // Eight bytes need their own case, because shifting a 64-bit number by 64 is undefined.
        // For one byte the result is (1 << 8) - 1 = 0xFF.
        entry.valueMask = unitSize == 8 ? ~0ull : (1ull << (8 * unitSize)) - 1;
        entry.digits = MemoryGrid::digitsFor(type, unitSize);
        QString editText;
        QStringList done;
        for (const QString &typed : keys) {
            MemoryEntryEditor::Key pressed = key(typed);
            // The tables write the backspace key as "\b". The editor looks for the flag, so it has
            // to be set here.
            pressed.backspace = typed == QLatin1String("\b");
            const MemoryEntryEditor::Result result = area == T::TextArea
                                                         ? MemoryEntryEditor::textKey(pressed, entry)
                                                         : MemoryEntryEditor::dataKey(pressed, entry, editText);
            // A refused key changes neither the value, the edit text nor the cursor digit, so the
            // next key continues from the last accepted state.
            if (!result.accepted) {
                done.append(QStringLiteral("-"));
                continue;
            }
            done.append(QString::number(result.value, 16).toUpper() + (result.moveRight ? ">" : ""));
            // The editor functions work on what they are given, and the caller carries the state.
            // Feeding the result back is what turns separate keys into one number.
            entry.value = result.value;
            editText = result.editText;
            if (result.moveRight)
                ++entry.cursorDigit;
        }
        QCOMPARE(done, results);
    }

    void editorIgnoresControlAndAlt()
    {
        // The text is a hexadecimal digit, so it is the modifier flag that has to stop the key
        // from being taken as input.
        MemoryEntryEditor::Key pressed = key(QStringLiteral("F"));
        pressed.controlOrAlt = true;
        QVERIFY(!MemoryEntryEditor::dataKey(pressed, MemoryEntryEditor::Entry(), QString()).accepted);
    }

    // Each digit covers four bits of the mask. Below one digit the width is raised to 1 and above
    // sixteen it is cut to 16, since 16 * 4 is already all 64 bits and a larger shift would be
    // undefined.
    void boundsOfTypedInput_data()
    {
        QTest::addColumn<uint32_t>("addressDigits");
        QTest::addColumn<quint64>("addressMask");
        QTest::newRow("no digits: one") << 0u << quint64(0xF);
        QTest::newRow("eight") << 8u << quint64(0xFFFFFFFF);
        QTest::newRow("sixteen: all ones") << 16u << quint64(~0ull);
        QTest::newRow("seventeen: sixteen") << 17u << quint64(~0ull);
    }

    void boundsOfTypedInput()
    {
        QFETCH(uint32_t, addressDigits);
        QFETCH(quint64, addressMask);
        MemoryEntryBuffer buffer;
        // A width outside the range is adjusted, not refused, so the dump still begins.
        QVERIFY(buffer.beginDump(0, addressDigits, 1, 4));
        QCOMPARE(buffer.addressMask(), addressMask);
    }

    // The value is passed with its sign extended to 64 bits, so -128 arrives as
    // 0xFFFFFFFFFFFFFF80. Looking at the low byte alone is not enough: -129 ends in 0x7F and would
    // pass as 127, and 128 lies within the mask 0xFF but reads as negative.
    void signedValuesFit_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<uint32_t>("unitSize");
        QTest::addColumn<bool>("fits");
        QTest::newRow("lowest signed 64-bit") << quint64(0x8000000000000000ull) << 8u << true;
        QTest::newRow("highest signed 64-bit") << quint64(0x7FFFFFFFFFFFFFFFull) << 8u << true;
        QTest::newRow("-1 in 8 bytes") << quint64(~0ull) << 8u << true;
        QTest::newRow("-128 in a byte") << quint64(-128ll) << 1u << true;
        QTest::newRow("-129 in a byte") << quint64(-129ll) << 1u << false;
        QTest::newRow("127 in a byte") << quint64(127) << 1u << true;
        QTest::newRow("128 in a byte") << quint64(128) << 1u << false;
    }

    void signedValuesFit()
    {
        QFETCH(quint64, value);
        QFETCH(uint32_t, unitSize);
        QFETCH(bool, fits);
        const uint64_t mask = unitSize == 8 ? ~0ull : (1ull << (8 * unitSize)) - 1;
        QCOMPARE(MemoryText::valueFits(value, T::SignedDecimal, unitSize, mask), fits);
    }

    // The limit counts bytes, not entries: 2 * 1024 * 1024 entries of 8 bytes reach it exactly,
    // and one more makes 16777224 bytes. The limit itself is still accepted.
    void rangeCap_data()
    {
        QTest::addColumn<uint32_t>("unitSize");
        QTest::addColumn<uint32_t>("count");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("16 MiB of bytes") << 1u << 16u * 1024 * 1024 << true;
        QTest::newRow("one byte more") << 1u << 16u * 1024 * 1024 + 1 << false;
        QTest::newRow("16 MiB of 8-byte entries") << 8u << 2u * 1024 * 1024 << true;
        QTest::newRow("one entry more") << 8u << 2u * 1024 * 1024 + 1 << false;
        QTest::newRow("the largest typed count") << 8u << 0xFFFFFFFFu << false;
    }

    void rangeCap()
    {
        QFETCH(uint32_t, unitSize);
        QFETCH(uint32_t, count);
        QFETCH(bool, accepted);
        QCOMPARE(MemoryEntryBuffer::maximumRangeBytes, 16ull * 1024 * 1024);
        MemoryEntryBuffer buffer;
        // The buffer is filled first so that a refused range can be seen to empty it. The count
        // has to be 0 afterwards, not the 2 of the earlier dump.
        dump(buffer, 0x100, 8, 1, {1, 2});
        QCOMPARE(buffer.beginDump(0, 8, unitSize, count), accepted);
        QCOMPARE(buffer.count(), accepted ? count : 0u);
        QCOMPARE(buffer.isEmpty(), !accepted);
        // The product is widened to 64 bits before multiplying, because the largest count times 8
        // does not fit in 32. The text function only formats its argument, so it is compared for
        // accepted ranges as well.
        QCOMPARE(MemoryText::rangeTooLargeText(uint64_t(unitSize) * count),
                 QStringLiteral("Range too large (%1 bytes, at most 16 MiB)").arg(uint64_t(unitSize) * count));
    }

    // 256 columns of 64-digit binary values over the largest count: cells
    // and pixels stay exact in 64 bits.
    void wideGridsStayExact()
    {
        MemoryGrid grid;
        grid.addressDigits = 16;
        grid.digits = MemoryGrid::digitsFor(T::Binary, 8);
        grid.columns = 256;
        grid.groupSize = 1;
        grid.unitSize = 8;
        grid.count = 0xFFFFFFFFu;
        // Each entry takes 64 digits, a blank and a character, 66 cells. The 3 stands for the two
        // blanks after the address and the one before the characters, and groups of one entry give
        // 255 gaps. The sum is 17170.
        QCOMPARE(grid.lineWidth(), qint64(16 + 256 * 66 + 3 + 255));
        // The last line is one entry short and still counts. Rounding up by adding 255 to the
        // count in 32 bits would wrap round and give no lines.
        QCOMPARE(grid.totalLines(), qint64(16777216));
        QCOMPARE(grid.textCell(255), qint64(16 + 256 * 65 + 3 + 255 + 255));
        MemoryGridViewport viewport;
        viewport.charWidth = 40;
        viewport.lineHeight = 200;
        // The top of the last line is pixel 3355443001, more than a signed 32-bit int can hold.
        QCOMPARE(viewport.cellTop(grid.totalLines() - 1), qint64(1) + 200 * (qint64(16777216) - 1));
        QCOMPARE(viewport.cellLeft(grid.lineWidth()), qint64(3) + 40 * grid.lineWidth());
        // The last character cell, 17169, is one less than the line width. On the last line it
        // gives 16777215 * 256 + 255, while the last valid index is 0xFFFFFFFE.
        const MemoryGrid::Hit hit = grid.hitTest(grid.textCell(255), grid.totalLines() - 1);
        QVERIFY(hit.onCharacter);
        QCOMPARE(hit.index, 0xFFFFFFFFu); // the entry one past the last
        QVERIFY(!hit.inRange);
        // The cells begin at pixel 3, so pixel 2 is at offset -1. Floored division by 40 gives -1
        // and keeps it apart from the first cell, where plain integer division would give 0.
        QCOMPARE(viewport.columnAt(2), qint64(-1)); // floored left of the first cell
        QCOMPARE(viewport.columnAt(2, false), qint64(0)); // the tips truncate toward zero
    }

    // The dump text of 4 KiB of random bytes equals xxd's address and byte
    // fields; the characters agree once both use xxd's rule (printable ASCII
    // or ".").
    void dumpTextAgainstXxd()
    {
        const QString xxd = testrequire::requireProgram(QStringLiteral("xxd"), QStringLiteral("xxd"));
        if (xxd.isEmpty())
            return;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray bytes(4096, Qt::Uninitialized);
        // The fixed seed gives the same bytes in every run, so a mismatch can be reproduced. The
        // upper bound of bounded() is exclusive, which leaves 0 to 255.
        QRandomGenerator random(1234);
        for (char &each : bytes)
            each = char(random.bounded(256));
        const QString path = dir.filePath(QStringLiteral("memory.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        // Closing writes out buffered data, so xxd sees all 4096 bytes.
        file.close();
        QProcess process;
        // The options bring xxd to the layout used here: single bytes, upper-case values and 16
        // per line. -o adds 0x1000 to the printed offsets, so that they match the start address of
        // the dump.
        process.start(xxd, {QStringLiteral("-g1"), QStringLiteral("-u"), QStringLiteral("-c16"), QStringLiteral("-o"),
                            QStringLiteral("0x1000"), path});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList theirs = QString::fromLatin1(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

        MemoryEntryBuffer buffer;
        QVERIFY(buffer.beginDump(0x1000, 8, 1, uint32_t(bytes.size())));
        // The cast to uchar matters where char is signed: a byte of 0xFF would otherwise be
        // extended to a 64-bit value of all ones.
        for (int i = 0; i < bytes.size(); ++i)
            buffer.setEntryValue(0x1000 + uint64_t(i), uchar(bytes.at(i)));
        // No groups, because with -g1 xxd puts one blank between all bytes and a group gap would
        // shift the second half of the line.
        MemoryGrid grid = hexBytes(16, 0);
        grid.count = buffer.count();
        const QStringList ours = MemoryText::copyText(buffer, grid, MemoryText::TextForm()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(ours.size(), theirs.size());
        // Maps our characters to xxd's rule, since ours may show letters above 0x7E that xxd
        // prints as a dot.
        const auto xxdCharacters = [](const QString &text) {
            QString mapped = text;
            for (QChar &c : mapped) {
                if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                    c = QLatin1Char('.');
            }
            return mapped;
        };
        for (int i = 0; i < ours.size(); ++i) {
            const QString &our = ours.at(i);
            const QString &their = theirs.at(i);
            QCOMPARE(our.left(8), their.left(8).toUpper()); // xxd writes the offset in lower case

            QCOMPARE(their.mid(8, 2), QStringLiteral(": "));
            QCOMPARE(our.mid(8, 2), QStringLiteral("  "));
            // Sixteen values of two digits with fifteen blanks between them take 47 cells, from 10
            // to 56. Two blanks follow, and the characters start at 59. 4096 bytes fill all 256
            // lines, so no short line needs padding.
            QCOMPARE(our.mid(10, 47), their.mid(10, 47));
            QCOMPARE(our.mid(57, 2), their.mid(57, 2));
            QCOMPARE(xxdCharacters(our.mid(59)), their.mid(59));
        }
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(MemoryModelTest)
#include "tst_memorymodel.moc"
