// Hand-made DWARF: number and form decoding, unit and entry reading, entry
// queries, the index sections and the damage the readers must survive.
#include "objectfile/dwarfconstants.h"
#include "objectfile/dwarffile.h"
#include "objectfile/dwarftags.h"
#include "support/diagnosticlog.h"
#include "tst_dwarfsupport.h"

#include <QTemporaryDir>

#include <QTest>
#include <QTestData>
#include <QTextStream>

namespace {

// Abbreviation codes of the fixtures.
enum { CuAbbrev = 1, ProbeAbbrev = 2 };

// A DWARF 5 file whose second entry holds one attribute of `form` with the
// given bytes, followed by DW_AT_byte_size (data1) 0x5a to show whether the
// value after it is still found.
struct FormFixture
{
    // Declared before `file`, so it is built first and destroyed last: the bytes that load() was
    // given outlive the file built over them. Keep this order.
    MapSectionSource source;
    std::unique_ptr<RecordingDwarfFile> file;

    // Builds a 32-bit DWARF 5 file by hand. The unit entry supplies the three bases that the
    // indexed forms need, and its one child carries the form under test. `payload` must be exactly
    // the bytes of one value of `form`; a wrong length moves the 0x5a marker and formDecoding
    // fails on the second attribute.
    FormFixture(std::uint32_t form, const QByteArray &payload)
    {
        // An abbreviation is its code, its tag and a children flag, then pairs of attribute and
        // form closed by 0, 0. The single 0 at the end closes the table. The unit entry must have
        // the flag set to 1, or the probe would not be read as its child.
        Bytes abbrev;
        abbrev.uleb(CuAbbrev).uleb(DwarfTag::compile_unit).u8(1);
        abbrev.uleb(DwarfAt::name).uleb(DwarfForm::string);
        abbrev.uleb(DwarfAt::str_offsets_base).uleb(DwarfForm::sec_offset);
        abbrev.uleb(DwarfAt::addr_base).uleb(DwarfForm::sec_offset);
        abbrev.uleb(DwarfAt::rnglists_base).uleb(DwarfForm::sec_offset);
        abbrev.u8(0).u8(0);
        abbrev.uleb(ProbeAbbrev).uleb(DwarfTag::variable).u8(0);
        // 0x1c is the attribute number that formDecoding looks for in the first slot. 0x0b is the
        // marker attribute, stored as data1 so that it takes exactly one byte.
        abbrev.uleb(0x1c).uleb(form).uleb(0x0b).uleb(DwarfForm::data1).u8(0).u8(0);
        abbrev.u8(0);

        Bytes body;
        // The three bases point past the headers of their tables: 8 bytes for the string offsets
        // and for the addresses, 12 for the range lists. The fixture has no range list section, so
        // an rnglistx value can be checked as a number but not followed.
        body.uleb(CuAbbrev).str("unit.c").u32(8).u32(8).u32(12);
        body.uleb(ProbeAbbrev).raw(payload).u8(0x5a);
        body.u8(0);

        // "hello" starts at 0 and takes 6 bytes with its NUL, so "world" starts at 6. The offsets
        // table below and the strp row both rely on that 6.
        Bytes str;
        str.str("hello").str("world");
        Bytes offsets; // DWARF 5 header, then two offsets
        // The length 12 counts what follows the length field: 2 for the version, 2 of padding and
        // two 4-byte offsets. Index 1 is read at 8 + 1 * 4 = 12 and gives 6, the start of "world".
        offsets.u32(12).u16(5).u16(0).u32(0).u32(6);
        Bytes addresses; // header, then two 8-byte addresses
        // Length 20 is 2 + 1 + 1 + 8 + 8. The section is 24 bytes long, so index 1 is read at 8 +
        // 8 = 16, and index 2 would start at 24, the very end.
        addresses.u32(20).u16(5).u8(8).u8(0).u64(0x1122334455667788ull).u64(0x8877665544332211ull);
        Bytes lineStr;
        // The leading "x" moves the wanted text to offset 2, so a reader that ignored the offset
        // would return the wrong text.
        lineStr.str("x").str("line text");

        source.sections[".debug_abbrev"] = abbrev.data();
        source.sections[".debug_info"] = makeUnit(5, body.data(), 8);
        source.sections[".debug_str"] = str.data();
        source.sections[".debug_str_offsets"] = offsets.data();
        source.sections[".debug_addr"] = addresses.data();
        source.sections[".debug_line_str"] = lineStr.data();
        file = std::make_unique<RecordingDwarfFile>(false, false);
        file->load(source, 0, false, true, true);
    }

    // Finds the entry under test: the first child of the only unit's first entry. Null means the
    // unit was not loaded or its entry was not read, so callers check the result before they use
    // it.
    DwarfDebuggingInformationEntry *probe() const
    {
        if (file->units().size() != 1)
            return nullptr;
        DwarfDebuggingInformationEntry *unitEntry = file->units().front()->firstEntry();
        return unitEntry ? unitEntry->firstChild : nullptr;
    }
};

// Takes ints because a braced list of char would not accept constants such as 0x80 where char is
// signed. Each value is cut to its low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int v : values)
        result.append(char(v));
    return result;
}

// A small unit over a plain abbreviation table; entries are written by the
// caller with the codes declared here.
struct TreeFixture
{
    MapSectionSource source;
    std::unique_ptr<RecordingDwarfFile> file;

    // Wraps `body` in one unit of the given version and loads it at once. Offsets that the caller
    // puts into the body count from the start of the unit, so they must include the header: 11
    // bytes for version 4.
    TreeFixture(const QByteArray &abbrev, const QByteArray &body, int version = 4,
                QMap<QByteArray, QByteArray> extra = {})
    {
        // The extra sections go in first, so an abbreviation or info section among them would be
        // replaced by the two arguments.
        source.sections = extra;
        source.sections[".debug_abbrev"] = abbrev;
        source.sections[".debug_info"] = makeUnit(version, body, 4);
        file = std::make_unique<RecordingDwarfFile>(false, true);
        file->load(source, 0, false, true, true);
    }
    // Null when load() kept no unit. The unit belongs to the file, so the pointer is good only as
    // long as the fixture lives.
    DwarfCompilationUnit *unit() const { return file->units().empty() ? nullptr : file->units().front().get(); }
};

} // namespace

// Each test builds its own file or fixture and no state is kept in the class, so the tests can run
// singly or in another order. Most sections are assembled byte by byte, and the expected offsets
// are worked out from the same byte counts; changing an abbreviation therefore means checking the
// bodies written with it.
class TestDwarf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the rows for a slot by its name with `_data` added, and runs the slot once per
    // row. Rename both together, or the test runs without its rows.
    void uleb128_data();
    void uleb128();
    void sleb128_data();
    void sleb128();
    void lebCountZero();
    void uint24();

    void formDecoding_data();
    void formDecoding();
    void unknownFormStopsUnit();
    void implicitConstant();
    void addressIndexFollowsAddressSize();

    void noDebuggingSections();
    void rootWithoutName();
    void missingAbbreviation();
    void unitLongerThanSection();
    void stringAndBlockCutAtUnitEnd();
    void deepNestingDoesNotRecurse();
    void typeUnitParsesFromTypeOffset();
    void sixtyFourBitUnit();

    void specificationSuppliesName();
    void abstractOriginCycleEnds();
    void specificationCycleEnds();
    void longSpecificationChainAcrossUnits();
    void highPcAsLength();
    void debugRangesList();
    void functionLookupAtBoundaries();
    void variableAddresses();
    void nameMatches_data();
    void nameMatches();
    void findTypeRespellings();

    void addressRanges();
    void addressRangeWithZeroAddress();
    void nameTables();
    void nameIndexHonoursUnitIndex();
    void nameIndexChecksPoolOffsets();
    void indexesFromUnits();
    void unitWithOwnNameIndexIsNotWalked();
    void enclosingClassOfMembers();
    void fileNamesAndDeclaredLines_data();
    void fileNamesAndDeclaredLines();
    void entryAtLine();
    void subprogramMadeFromEntry();

    void messagesGoToTheDiagnosticLog();
    void constantNames_data();
    void constantNames();
};

// `consumed` is checked beside the value because the reader must stop at the right byte. For
// 624485, the bytes give 0x65 + 0x0e * 128 + 0x26 * 16384 = 101 + 1792 + 622592, and the 0x55
// after them stays unread.
void TestDwarf::uleb128_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<quint64>("expected");
    QTest::addColumn<int>("consumed");
    QTest::newRow("one byte") << bytes({0x02}) << quint64(2) << 1;
    QTest::newRow("127") << bytes({0x7f}) << quint64(127) << 1;
    QTest::newRow("128") << bytes({0x80, 0x01}) << quint64(128) << 2;
    QTest::newRow("624485") << bytes({0xe5, 0x8e, 0x26, 0x55}) << quint64(624485) << 3;
    // Both bytes ask for another one and the input ends. The bits gathered so far, here 0, are the
    // result, and the cursor has moved over both bytes.
    QTest::newRow("cut by count") << bytes({0x80, 0x80}) << quint64(0) << 2;
    // Nine bytes carry 63 bits, so the tenth can add just one more, bit 63.
    QTest::newRow("max") << bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01})
                         << quint64(~0ull) << 10;
    // The tenth byte, 0x7e, has its lowest bit clear and others set. Only the lowest bit still
    // fits into 64, so the value is 0. Its top bit is clear, which ends the number and leaves the
    // final 0x01 unread.
    QTest::newRow("bits past 64 dropped") << bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7e, 0x01})
                                          << quint64(0) << 10;
}

void TestDwarf::uleb128()
{
    QFETCH(QByteArray, input);
    QFETCH(quint64, expected);
    QFETCH(int, consumed);
    DataCursor c(input);
    QCOMPARE(quint64(readUleb128(c)), expected);
    QCOMPARE(int(c.offset()), consumed);
    // Also holds for the row whose number is cut short: running out of bytes inside a number does
    // not put the cursor into its failed state.
    QVERIFY(c.ok());
}

// Bit 6 of the last byte gives the sign. 0x7e has it set, so 126 - 128 = -2. This is why 127 needs
// two bytes: 0x7f alone would read as -1, and the 0x00 after it makes the number positive.
void TestDwarf::sleb128_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<int>("consumed");
    QTest::newRow("2") << bytes({0x02}) << qint64(2) << 1;
    QTest::newRow("-2") << bytes({0x7e}) << qint64(-2) << 1;
    QTest::newRow("127") << bytes({0xff, 0x00}) << qint64(127) << 2;
    QTest::newRow("-128") << bytes({0x80, 0x7f}) << qint64(-128) << 2;
    // The payloads add up to 64 + 59 * 128 + 120 * 16384 = 1973696. Three bytes hold 21 bits and
    // the sign bit is set, so 2097152 is taken away, which leaves -123456.
    QTest::newRow("-123456") << bytes({0xc0, 0xbb, 0x78}) << qint64(-123456) << 3;
    // Five bytes hold 35 bits: 120 * 2^28 - 2^35 = -2147483648. Sign extension therefore has to
    // work above bit 31, not just within 32 bits.
    QTest::newRow("int32 min") << bytes({0x80, 0x80, 0x80, 0x80, 0x78}) << qint64(-2147483648LL) << 5;
    // The byte promises another that is not there. Its payload is 0x40 with the sign bit set, so
    // the result is 64 - 128 = -64 and not 64.
    QTest::newRow("cut: sign from last byte") << bytes({0xc0}) << qint64(-64) << 1;
}

void TestDwarf::sleb128()
{
    QFETCH(QByteArray, input);
    QFETCH(qint64, expected);
    QFETCH(int, consumed);
    DataCursor c(input);
    QCOMPARE(qint64(readSleb128(c)), expected);
    QCOMPARE(int(c.offset()), consumed);
    QVERIFY(c.ok());
}

void TestDwarf::lebCountZero()
{
    // No bytes left: 0, and the cursor stays where it is.
    const QByteArray data("\x05", 1);
    DataCursor c(data);
    // Seeking to the size of the data is allowed and leaves no bytes. The single byte there would
    // decode as 5, so a reader that looked at it in spite of the cursor would show up below.
    QVERIFY(c.seek(1));
    QCOMPARE(readUleb128(c), 0u);
    QCOMPARE(readSleb128(c), 0);
    QCOMPARE(int(c.offset()), 1);
    QVERIFY(c.ok());
}

void TestDwarf::uint24()
{
    // The leading 0x00 makes offset 0 differ from offset 1, so the calls prove that the offset is
    // honoured. From 1 the bytes are 12 34 56, read forwards for big-endian and backwards for
    // little-endian.
    const std::uint8_t data[] = {0x00, 0x12, 0x34, 0x56};
    QCOMPARE(getUint24(data, 1, true), 0x123456u);
    QCOMPARE(getUint24(data, 1, false), 0x563412u);
    QCOMPARE(getUint24(data, 2, true), 0u); // does not fit
    // Adding 3 to the largest offset wraps round to 2, so a bounds check written as offset + 3 <=
    // size would let it through. The check must hold without that sum.
    QCOMPARE(getUint24(data, ~std::size_t{0}, true), 0u);

    // The file's byte order, not the cursor's.
    RecordingDwarfFile big(true, true);
    // The cursor is made without a byte order while the file is big-endian; the result 0x123456
    // follows the file.
    DataCursor c(data, sizeof data);
    QVERIFY(c.seek(1));
    QCOMPARE(big.readUint24(c), 0x123456u);
    QCOMPARE(int(c.offset()), 4);

    RecordingDwarfFile file(false, true);
    DataCursor shortRange(data, 2);
    QCOMPARE(file.readUint24(shortRange), 0u); // does not fit: the cursor goes to the end
    QCOMPARE(int(shortRange.offset()), 2);
    DataCursor four(data, sizeof data);
    // Four bytes cannot hold a 64-bit value. The result is 0 and the cursor goes to the end, so a
    // loop that reads until the data runs out still finishes.
    QCOMPARE(file.readUint64(four), 0ull);
    QCOMPARE(int(four.offset()), 4);
    const std::uint8_t eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The cursor says big-endian and the file is little-endian. The result has 0x08 on top, so
    // here too the file decides.
    DataCursor whole(eight, sizeof eight, DataCursor::ByteOrder::Big);
    QCOMPARE(file.readUint64(whole), 0x0807060504030201ull);
    QCOMPARE(int(whole.offset()), 8);
}

// One row per form. `storedForm` differs from `form` where an indirect form is replaced by the
// real one, `value` is the raw 64-bit content, and `reported` says whether the reader is expected
// to leave a message.
void TestDwarf::formDecoding_data()
{
    QTest::addColumn<uint>("form");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<uint>("storedForm");
    QTest::addColumn<int>("formClass");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reported");

    // These must equal the numeric values of the form classes, because formDecoding compares them
    // after a cast to int. Renumbering the enumeration means changing them too: S, for example, is
    // the signed class.
    const int C = 0, S = 1, B = 2, R = 3, T = 4;
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    row("data1") << 0x0bu << bytes({0x12}) << 0x0bu << C << quint64(0x12) << QString() << false;
    row("data2") << 0x05u << bytes({0x34, 0x12}) << 0x05u << C << quint64(0x1234) << QString() << false;
    row("data4") << 0x06u << bytes({0x78, 0x56, 0x34, 0x12}) << 0x06u << C << quint64(0x12345678) << QString() << false;
    row("data8") << 0x07u << bytes({1, 2, 3, 4, 5, 6, 7, 8}) << 0x07u << C << quint64(0x0807060504030201ull) << QString() << false;
    // The single byte 0x7f is -1, which is kept in the unsigned value field with all 64 bits set.
    row("sdata") << 0x0du << bytes({0x7f}) << 0x0du << S << quint64(-1) << QString() << false;
    row("udata") << 0x0fu << bytes({0xe5, 0x8e, 0x26}) << 0x0fu << C << quint64(624485) << QString() << false;
    row("flag") << 0x0cu << bytes({1}) << 0x0cu << C << quint64(1) << QString() << false;
    // The form itself means 1. With an empty payload the marker follows the entry's code directly,
    // so a reader that took a byte here would swallow 0x5a.
    row("flag_present takes no byte") << 0x19u << QByteArray() << 0x19u << C << quint64(1) << QString() << false;
    row("addr uses the unit's size") << 0x01u << bytes({1, 0, 0, 0, 0, 0, 0, 0x80}) << 0x01u << C << quint64(0x8000000000000001ull) << QString() << false;
    // An inline string counts its NUL: "abc" gives 4. The strings taken from a string section in
    // the rows below do not, so "world" gives 5.
    row("string") << 0x08u << bytes({'a', 'b', 'c', 0}) << 0x08u << T << quint64(4) << QString("abc") << false;
    row("strp") << 0x0eu << bytes({6, 0, 0, 0}) << 0x0eu << T << quint64(5) << QString("world") << false;
    // Offset 60 lies beyond the 12 bytes of the string section. The attribute is kept with length
    // 0 and no text, and nothing is reported.
    row("strp outside") << 0x0eu << bytes({60, 0, 0, 0}) << 0x0eu << T << quint64(0) << QString() << false;
    row("line_strp") << 0x1fu << bytes({2, 0, 0, 0}) << 0x1fu << T << quint64(9) << QString("line text") << false;
    row("strx") << 0x1au << bytes({1}) << 0x1au << T << quint64(5) << QString("world") << false;
    row("strx1") << 0x25u << bytes({0}) << 0x25u << T << quint64(5) << QString("hello") << false;
    row("strx2") << 0x26u << bytes({1, 0}) << 0x26u << T << quint64(5) << QString("world") << false;
    row("strx3") << 0x27u << bytes({1, 0, 0}) << 0x27u << T << quint64(5) << QString("world") << false;
    row("strx4") << 0x28u << bytes({1, 0, 0, 0}) << 0x28u << T << quint64(5) << QString("world") << false;
    // Index 7 would be read at 8 + 7 * 4 = 36, beyond the 16 bytes of the offsets table, so the
    // result is an empty text instead of a read outside the section.
    row("strx beyond the table") << 0x25u << bytes({7}) << 0x25u << T << quint64(0) << QString() << false;
    row("addrx") << 0x1bu << bytes({1}) << 0x1bu << R << quint64(0x8877665544332211ull) << QString() << false;
    row("addrx1") << 0x29u << bytes({0}) << 0x29u << R << quint64(0x1122334455667788ull) << QString() << false;
    row("addrx2") << 0x2au << bytes({1, 0}) << 0x2au << R << quint64(0x8877665544332211ull) << QString() << false;
    row("addrx3") << 0x2bu << bytes({1, 0, 0}) << 0x2bu << R << quint64(0x8877665544332211ull) << QString() << false;
    row("addrx4") << 0x2cu << bytes({1, 0, 0, 0}) << 0x2cu << R << quint64(0x8877665544332211ull) << QString() << false;
    // Index 2 is the first one past the two addresses, which makes this the tight boundary case.
    // It yields 0 without a message.
    row("addrx outside") << 0x29u << bytes({2}) << 0x29u << R << quint64(0) << QString() << false;
    // For the block forms the value is the length, and the bytes are reached through the
    // attribute's data pointer. The rows differ in how the length is written: one, two or four
    // bytes, or a variable-length number.
    row("block1") << 0x0au << bytes({2, 0xaa, 0xbb}) << 0x0au << B << quint64(2) << QString() << false;
    row("block2") << 0x03u << bytes({1, 0, 0xaa}) << 0x03u << B << quint64(1) << QString() << false;
    row("block4") << 0x04u << bytes({1, 0, 0, 0, 0xaa}) << 0x04u << B << quint64(1) << QString() << false;
    row("block") << 0x09u << bytes({3, 1, 2, 3}) << 0x09u << B << quint64(3) << QString() << false;
    row("exprloc") << 0x18u << bytes({1, 0x9c}) << 0x18u << B << quint64(1) << QString() << false;
    // 0x0c is where the unit entry starts, right behind the 12-byte DWARF 5 header. The unit lies
    // at offset 0, so an offset within the unit and one within the section are the same number
    // here.
    row("ref1") << 0x11u << bytes({0x0c}) << 0x11u << R << quint64(0x0c) << QString() << false;
    row("ref2") << 0x12u << bytes({0x0c, 0}) << 0x12u << R << quint64(0x0c) << QString() << false;
    row("ref4") << 0x13u << bytes({0x0c, 0, 0, 0}) << 0x13u << R << quint64(0x0c) << QString() << false;
    row("ref8") << 0x14u << bytes({0x0c, 0, 0, 0, 0, 0, 0, 0}) << 0x14u << R << quint64(0x0c) << QString() << false;
    // The two bytes give 0x0c + 128 = 0x8c, which is past the end of this small unit. Decoding
    // stores the number all the same, so whether a reference leads to an entry is a question for
    // whoever follows it.
    row("ref_udata") << 0x15u << bytes({0x8c, 0x01}) << 0x15u << R << quint64(0x8c) << QString() << false;
    // Takes four bytes although addresses have eight here: from DWARF 3 on, the size of this form
    // follows the offset size of the unit, not its address size.
    row("ref_addr") << 0x10u << bytes({0x10, 0, 0, 0}) << 0x10u << R << quint64(0x10) << QString() << false;
    row("sec_offset") << 0x17u << bytes({0x20, 0, 0, 0}) << 0x17u << R << quint64(0x20) << QString() << false;
    row("ref_sig8") << 0x20u << bytes({1, 2, 3, 4, 5, 6, 7, 8}) << 0x20u << C << quint64(0x0807060504030201ull) << QString() << false;
    // The index stays a plain number, 1 + 128 = 0x81, and is not turned into an offset while the
    // entry is read. The same goes for rnglistx below.
    row("loclistx") << 0x22u << bytes({0x81, 0x01}) << 0x22u << C << quint64(0x81) << QString() << false;
    row("rnglistx") << 0x23u << bytes({3}) << 0x23u << C << quint64(3) << QString() << false;
    // The value starts with the number of the real form, and that form is what gets stored. In the
    // next row the first real form is indirect again, so the reader has to repeat the step until
    // it meets another form.
    row("indirect data1") << 0x16u << bytes({0x0b, 0x42}) << 0x0bu << C << quint64(0x42) << QString() << false;
    row("indirect twice") << 0x16u << bytes({0x16, 0x05, 0x34, 0x12}) << 0x05u << C << quint64(0x1234) << QString() << false;
    // Forms that are not decoded but whose size is known are stepped over.
    row("data16 stepped over") << 0x1eu << QByteArray(16, '\x07') << 0x1eu << C << quint64(0) << QString() << true;
    row("ref_sup4 stepped over") << 0x1cu << bytes({1, 2, 3, 4}) << 0x1cu << C << quint64(0) << QString() << true;
    row("ref_sup8 stepped over") << 0x24u << QByteArray(8, '\x01') << 0x24u << C << quint64(0) << QString() << true;
    // This form and the two GNU ones below hold a section offset, four bytes in a 32-bit unit. The
    // value is reported and left at 0, and the marker after it must still be found.
    row("strp_sup stepped over") << 0x1du << bytes({1, 2, 3, 4}) << 0x1du << C << quint64(0) << QString() << true;
    row("GNU_ref_alt stepped over") << 0x1f20u << bytes({1, 2, 3, 4}) << 0x1f20u << C << quint64(0) << QString() << true;
    row("GNU_strp_alt stepped over") << 0x1f21u << bytes({1, 2, 3, 4}) << 0x1f21u << C << quint64(0) << QString() << true;
}

// Loads one file per row and compares the probe's first attribute with the row. The second
// attribute is the real guard on sizes: it reads 0x5a only if the first value took exactly its own
// bytes.
void TestDwarf::formDecoding()
{
    QFETCH(uint, form);
    QFETCH(QByteArray, payload);
    QFETCH(uint, storedForm);
    QFETCH(int, formClass);
    QFETCH(quint64, value);
    QFETCH(QString, text);
    QFETCH(bool, reported);

    FormFixture fixture(form, payload);
    DwarfDebuggingInformationEntry *entry = fixture.probe();
    QVERIFY(entry);
    QCOMPARE(entry->attributes.size(), std::size_t(2));
    const DwarfAttributeValue &decoded = entry->attributes[0];
    QCOMPARE(decoded.attribute, 0x1cu);
    QCOMPARE(decoded.form, storedForm);
    QCOMPARE(int(decoded.formClass), formClass);
    QCOMPARE(quint64(decoded.value), value);
    if (formClass == 4)
        QCOMPARE(decoded.text(), text);
    // The length comes before the content in the payload, so its last `value` bytes are the block
    // itself, whatever the width of the length.
    if (formClass == 2)
        QCOMPARE(QByteArray(decoded.data, qsizetype(decoded.value)), payload.right(qsizetype(decoded.value)));
    // ref1 to ref_udata count from the start of their unit, so the attribute must remember which
    // unit that is. The other forms of class 3 are left out, which is why the form number is
    // tested as well as the class.
    if (formClass == 3 && (form >= 0x11 && form <= 0x15))
        QCOMPARE(decoded.unit, fixture.file->units().front().get());
    // The value after it is found in its place.
    QCOMPARE(entry->attributes[1].value, 0x5aull);
    // Ties messages to the rows that ask for them: bad offsets and indexes give empty values in
    // silence, and only the forms that are stepped over leave a message.
    QCOMPARE(!fixture.file->messages.isEmpty(), reported);
}

// A form of unknown size hides where the next value starts, so nothing after it can be read. The
// probe ends up with one attribute where its abbreviation lists two, yet it stays in the unit
// together with the unit entry.
void TestDwarf::unknownFormStopsUnit()
{
    FormFixture fixture(0x02, bytes({0x01, 0x02}));
    DwarfDebuggingInformationEntry *entry = fixture.probe();
    QVERIFY(entry);
    QCOMPARE(entry->attributes.size(), std::size_t(1));
    QCOMPARE(fixture.file->messages, QStringList{"2 unhandled DW_FORM\n"});
    QCOMPARE(fixture.file->units().front()->entries.size(), std::size_t(2));
}

// The constant -7 is written once, in the abbreviation, and takes no bytes in the entries. Two
// entries use the same abbreviation, which shows that the value reaches both and that the second
// entry still starts in the right place.
void TestDwarf::implicitConstant()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::variable).u8(0);
    abbrev.uleb(DwarfAt::decl_line).uleb(DwarfForm::implicit_const).sleb(-7);
    abbrev.uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0).u8(0);
    Bytes body;
    body.uleb(1).str("u.c").uleb(2).str("v").uleb(2).str("w").u8(0);
    TreeFixture fixture(abbrev.data(), body.data(), 5);
    DwarfDebuggingInformationEntry *v = fixture.unit()->firstEntry()->firstChild;
    QVERIFY(v && v->nextSibling);
    // The abbreviation lists the line first, but the name comes out at index 0: implicit constants
    // follow the values read from the entry. Their stored form is 0x0b and their class is signed,
    // so code that asks for a constant needs no special case for them.
    for (auto *entry : {v, v->nextSibling}) {
        QCOMPARE(entry->attributes.size(), std::size_t(2));
        QCOMPARE(entry->attributes[0].attribute, DwarfAt::name);
        const DwarfAttributeValue &constant = entry->attributes[1];
        QCOMPARE(constant.attribute, DwarfAt::decl_line);
        QCOMPARE(constant.form, 0x0bu);
        QCOMPARE(constant.formClass, DwarfFormClass::Signed);
        QCOMPARE(constant.signedValue(), -7);
    }
    QCOMPARE(v->nextSibling->name(), QString("w"));
}

void TestDwarf::addressIndexFollowsAddressSize()
{
    FormFixture fixture(DwarfForm::addrx1, bytes({1}));
    const DwarfCompilationUnit *unit = fixture.file->units().front().get();
    QCOMPARE(fixture.file->indexedAddress(unit, 0), 0x1122334455667788ull);
    QCOMPARE(fixture.file->indexedAddress(unit, 1), 0x8877665544332211ull);
    QCOMPARE(fixture.file->indexedAddress(unit, 2), 0ull);
    DwarfSection section = fixture.source.findSection(".debug_addr");
    // The same table read with 4-byte addresses: index 1 starts at 8 + 4 = 12, in the middle of
    // the first stored address. The bytes there are 44 33 22 11, hence 0x11223344.
    QCOMPARE(addressAtIndex(section, false, 8, 1, 4), 0x11223344ull);
}

// A program without debugging data is a normal case, not an error. Each query must give an empty
// or null answer, also when the unit passed to it is null, and no message may be left.
void TestDwarf::noDebuggingSections()
{
    MapSectionSource source;
    RecordingDwarfFile file(true, true);
    file.load(source, 0x100, false, false, true);
    QVERIFY(file.units().empty());
    QVERIFY(file.typeUnits().empty());
    QVERIFY(file.nameIndex().empty());
    QVERIFY(file.addressRanges().empty());
    QVERIFY(!file.haveAranges());
    QVERIFY(!file.entryAtOffset(0));
    QVERIFY(!file.typeUnitEntry(0));
    QVERIFY(!file.findUnit(0));
    QVERIFY(file.stringAt(0).isNull());
    QVERIFY(file.indexedString(nullptr, 0).isNull());
    QCOMPARE(file.indexedAddress(nullptr, 0), 0ull);
    // The load offset is kept even though nothing could be loaded.
    QCOMPARE(file.loadOffset(), 0x100u);
    QVERIFY(file.messages.isEmpty());
}

// rootEntry() and firstEntry() differ here: a compile unit whose entry has no name has a first
// entry but no root. Code that uses rootEntry() must be ready for null even if the unit holds
// entries. The nameless type unit in typeUnitParsesFromTypeOffset does have a root.
void TestDwarf::rootWithoutName()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(0).uleb(0x13).uleb(DwarfForm::data1).u8(0).u8(0).u8(0);
    Bytes body;
    body.uleb(1).u8(0x0c);
    TreeFixture fixture(abbrev.data(), body.data());
    QCOMPARE(fixture.file->units().size(), std::size_t(1));
    QVERIFY(!fixture.unit()->rootEntry());
    QVERIFY(fixture.unit()->firstEntry());
}

// Code 9 has no abbreviation, so the size of its entry is unknown and reading cannot go on. The
// test fixes what remains of the unit: the entry read before it can still be found by offset, but
// it is not linked as a child.
void TestDwarf::missingAbbreviation()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::variable).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0).u8(0);
    Bytes body;
    body.uleb(1).str("u.c");
    const qsizetype second = body.size() + 11; // header of a DWARF 4 unit
    body.uleb(2).str("a");
    // The body holds 5 bytes for the unit entry and 3 for "a", so the bad code sits at 8 + 11 =
    // 19, and the message must name 0x13.
    const qsizetype bad = body.size() + 11;
    body.uleb(9).str("junk").uleb(2).str("b").u8(0);
    TreeFixture fixture(abbrev.data(), body.data());
    DwarfCompilationUnit *unit = fixture.unit();
    DwarfDebuggingInformationEntry *first = unit->firstEntry();
    QVERIFY(first);
    QVERIFY(!first->firstChild);
    QCOMPARE(fixture.file->messages,
             QStringList{QString::asprintf("Couldn't find abbreviation 0x9 offset 0x%x\n", unsigned(bad))});
    QVERIFY(unit->entryAtOffset(std::uint64_t(second)));
}

// The section has 16 bytes, so its true length field is 12. Writing 0x70 into the lowest byte
// claims far more than there is. The file must end up without entries and with exactly one
// message.
void TestDwarf::unitLongerThanSection()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0).u8(0);
    QByteArray info = makeUnit(4, Bytes().uleb(1).str("u.c").data());
    info[0] = char(0x70); // longer than the section
    MapSectionSource source;
    source.sections[".debug_abbrev"] = abbrev.data();
    source.sections[".debug_info"] = info;
    RecordingDwarfFile file(false, true);
    file.load(source, 0, false, true, true);
    // Two outcomes are accepted: the unit is dropped, or it is kept without an entry.
    QVERIFY(file.units().empty() || !file.units().front()->firstEntry());
    QVERIFY(!file.entryAtOffset(11));
    QCOMPARE(file.messages.size(), 1);
}

// Values that run past the end of the unit are cut there instead of being read further. The name
// comes after the block in abbreviation 2, so it shows what happens to the attributes behind a cut
// value.
void TestDwarf::stringAndBlockCutAtUnitEnd()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::variable).u8(0).uleb(DwarfAt::location).uleb(DwarfForm::block1);
    abbrev.uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(3).uleb(DwarfTag::variable).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0).u8(0);
    {
        Bytes body; // block length 0x40 with two bytes left
        body.uleb(1).str("u.c").uleb(2).u8(0x40).u8(0x91).u8(0x7c);
        TreeFixture fixture(abbrev.data(), body.data());
        DwarfDebuggingInformationEntry *v = fixture.unit()->firstEntry()->firstChild;
        QVERIFY(v);
        // The block took the last two bytes, so its length is lowered from 0x40 to 2 and no name
        // is added.
        QCOMPARE(v->attributes.size(), std::size_t(1));
        QCOMPARE(v->attributes[0].value, 2ull);
    }
    {
        Bytes body; // a text without its NUL at the end of the unit
        body.uleb(1).str("u.c").uleb(3).u8('a').u8('b');
        TreeFixture fixture(abbrev.data(), body.data());
        DwarfDebuggingInformationEntry *v = fixture.unit()->firstEntry()->firstChild;
        QVERIFY(v);
        QCOMPARE(v->name(), QString("ab"));
    }
}

// Each block is one byte, its code, because its abbreviation has children but no attributes.
// Nesting 200000 of them could exhaust the stack of a reader that calls itself per level. The
// lists of children are not closed either; the end of the unit does that.
void TestDwarf::deepNestingDoesNotRecurse()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(0x0b).u8(1).u8(0).u8(0).u8(0);
    Bytes body;
    body.uleb(1).str("u.c");
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        body.uleb(2);
    TreeFixture fixture(abbrev.data(), body.data());
    DwarfCompilationUnit *unit = fixture.unit();
    QVERIFY(unit->firstEntry());
    QCOMPARE(unit->entries.size(), std::size_t(depth + 1));
    // Entries are stored in file order behind the unit entry at index 0, so block number n is at
    // index n and its parent just before it.
    QCOMPARE(unit->entries.back()->parent, unit->entries[depth - 1].get());
    std::vector<const DwarfDebuggingInformationEntry *> blocks;
    // Searching the tree has to cope with the same depth as reading it, so this walk must not
    // recurse per level either.
    unit->firstEntry()->collectByTag(0x0b, blocks);
    QCOMPARE(blocks.size(), std::size_t(depth));
}

// A type unit is looked up by its signature, and the answer is the type itself, not the unit's
// first entry. Here the type lies inside a namespace, so the test also shows that its parents are
// known when it is reached by offset.
void TestDwarf::typeUnitParsesFromTypeOffset()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::type_unit).u8(1).uleb(0x13).uleb(DwarfForm::data1).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::namespace_).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(3).uleb(DwarfTag::structure_type).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0).u8(0);
    // DWARF 4 type unit: length, version, abbrev offset, address size,
    // signature, type offset.
    Bytes unit;
    // The length and the type offset are written as 0 and patched once known. The type offset
    // field is at 4 + 2 + 4 + 1 + 8 = 19.
    unit.u32(0).u16(4).u32(0).u8(4).u64(0xfeedull).u32(0);
    unit.uleb(1).u8(4).uleb(2).str("ns");
    const qsizetype typeOffset = unit.size();
    unit.uleb(3).str("T").u8(0).u8(0);
    // The length does not count its own four bytes: the unit has 34 bytes, so 30 is stored.
    unit.patch32(0, std::uint32_t(unit.size() - 4));
    unit.patch32(19, std::uint32_t(typeOffset));
    MapSectionSource source;
    source.sections[".debug_abbrev"] = abbrev.data();
    source.sections[".debug_types"] = unit.data();
    RecordingDwarfFile file(false, true);
    file.load(source, 0, false, true, true);
    QCOMPARE(file.typeUnits().size(), std::size_t(1));
    DwarfCompilationUnit *typeUnit = file.typeUnits().front().get();
    QVERIFY(typeUnit->isTypeUnit);
    QCOMPARE(typeUnit->typeSignature, 0xfeedull);
    QVERIFY(typeUnit->rootEntry());
    QCOMPARE(typeUnit->rootEntry()->tag, DwarfTag::type_unit);
    DwarfDebuggingInformationEntry *type = file.typeUnitEntry(0xfeed);
    QVERIFY(type);
    QCOMPARE(type->offset, std::uint32_t(typeOffset));
    QCOMPARE(type->name(), QString("T"));
    QVERIFY(type->parent);
    // The qualified name is put together from the parents, so it comes out as "T" alone if the
    // links up the tree are not set.
    QCOMPARE(file.qualifiedName(type), QString("ns::T"));
    QVERIFY(!file.typeUnitEntry(0xbeef));
}

void TestDwarf::sixtyFourBitUnit()
{
    // 64-bit DWARF: the length escape, then 8-byte section offsets.
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::strp);
    abbrev.uleb(0x10).uleb(DwarfForm::sec_offset).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::variable).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0).u8(0);
    Bytes unit;
    // The header is 4 + 8 + 2 + 8 + 1 = 23 bytes. The abbreviation offset is widened to eight
    // bytes as well, so reading it as four would shift the address size and all entries.
    unit.u32(0xffffffff).u64(0).u16(4).u64(0).u8(8);
    unit.uleb(1).u64(6).u64(0x1234).uleb(2).str("v").u8(0);
    QByteArray info = unit.data();
    // The length leaves out both the 4-byte escape and its own eight bytes, hence 12. It is stored
    // from the lowest byte upwards, behind the escape.
    const std::uint64_t length = std::uint64_t(info.size() - 12);
    for (int i = 0; i < 8; ++i)
        info[4 + i] = char((length >> (8 * i)) & 0xff);
    MapSectionSource source;
    source.sections[".debug_abbrev"] = abbrev.data();
    source.sections[".debug_info"] = info;
    source.sections[".debug_str"] = Bytes().str("hello").str("wide.c").data();
    RecordingDwarfFile file(false, false);
    file.load(source, 0, false, true, true);
    QCOMPARE(file.units().size(), std::size_t(1));
    DwarfCompilationUnit *u = file.units().front().get();
    QCOMPARE(u->offsetSize(), 8);
    QVERIFY(u->rootEntry());
    QCOMPARE(u->rootEntry()->name(), QString("wide.c"));
    // strp and sec_offset both take eight bytes in such a unit. Were the first read as four, this
    // value and the child after it would be wrong.
    QCOMPARE(u->rootEntry()->attributes[1].value, 0x1234ull);
    QVERIFY(u->firstEntry()->firstChild);
    QCOMPARE(u->firstEntry()->firstChild->name(), QString("v"));
    QCOMPARE(u->firstEntry()->firstChild->offset, 40u); // 23-byte header, 17-byte root
}

namespace {

// Entries for the query tests: a declaration with a name and a definition
// that refers to it, and two entries whose origins point at each other.
QByteArray queryAbbreviations()
{
    // Codes 3 and 5 differ in the form of the high address: data4 makes it a length from the low
    // address, addr makes it an address. Code 6 points to a range list instead, and code 8 has a
    // reference and nothing else. The tests depend on these layouts when they count bytes.
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::subprogram).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string);
    abbrev.uleb(DwarfAt::declaration).uleb(DwarfForm::flag_present).u8(0).u8(0);
    abbrev.uleb(3).uleb(DwarfTag::subprogram).u8(0).uleb(DwarfAt::specification).uleb(DwarfForm::ref4);
    abbrev.uleb(DwarfAt::low_pc).uleb(DwarfForm::addr).uleb(DwarfAt::high_pc).uleb(DwarfForm::data4).u8(0).u8(0);
    abbrev.uleb(4).uleb(DwarfTag::variable).u8(0).uleb(DwarfAt::abstract_origin).uleb(DwarfForm::ref4).u8(0).u8(0);
    abbrev.uleb(5).uleb(DwarfTag::subprogram).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string);
    abbrev.uleb(DwarfAt::low_pc).uleb(DwarfForm::addr).uleb(DwarfAt::high_pc).uleb(DwarfForm::addr).u8(0).u8(0);
    abbrev.uleb(6).uleb(DwarfTag::subprogram).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string);
    abbrev.uleb(DwarfAt::ranges).uleb(DwarfForm::sec_offset).u8(0).u8(0);
    abbrev.uleb(7).uleb(DwarfTag::variable).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string);
    abbrev.uleb(DwarfAt::location).uleb(DwarfForm::exprloc).u8(0).u8(0);
    abbrev.uleb(8).uleb(DwarfTag::subprogram).u8(0).uleb(DwarfAt::specification).uleb(DwarfForm::ref4).u8(0).u8(0);
    abbrev.u8(0);
    return abbrev.data();
}

// Four bytes of length, two of version, four of abbreviation offset and one of address size.
// Adding it to a position in a body gives the offset in the unit, which is what ref4 and
// entryAtOffset() expect.
constexpr int headerSize = 11; // DWARF 4 unit header

} // namespace

void TestDwarf::specificationSuppliesName()
{
    Bytes body;
    body.uleb(1).str("u.c");
    const qsizetype declaration = body.size() + headerSize;
    body.uleb(2).str("declared");
    const qsizetype definition = body.size() + headerSize;
    // The definition has no name of its own, just a reference to the declaration at 5 + 11 = 16.
    // Its code runs from 0x1000 for 0x20 bytes.
    body.uleb(3).u32(std::uint32_t(declaration)).u32(0x1000).u32(0x20).u8(0);
    TreeFixture fixture(queryAbbreviations(), body.data());
    DwarfCompilationUnit *unit = fixture.unit();
    auto *defined = unit->entryAtOffset(std::uint64_t(definition));
    QVERIFY(defined);
    QCOMPARE(defined->getSpecification(), unit->entryAtOffset(std::uint64_t(declaration)));
    DwarfAttributeValue value;
    QVERIFY(defined->findAttribute(DwarfAt::name, value));
    QCOMPARE(value.text(), QString("declared"));
    QCOMPARE(defined->name(), QString("declared"));
    // Not indexed by itself (declaration), but the definition is, by the
    // declaration's name.
    QCOMPARE(unit->findFunctionAt(0x1010), defined);
    QCOMPARE(unit->namedEntries.size(), std::size_t(1));
    QCOMPARE(unit->namedEntries.front(), defined);
}

// Two variables name each other as their origin. An entry takes five bytes, a code and a 4-byte
// reference, so the second is at a + 5. Following origins must stop in findAttribute(), name() and
// enclosingClass() alike.
void TestDwarf::abstractOriginCycleEnds()
{
    Bytes body;
    body.uleb(1).str("u.c");
    const qsizetype a = body.size() + headerSize;
    body.uleb(4).u32(std::uint32_t(a + 5));
    body.uleb(4).u32(std::uint32_t(a));
    body.u8(0);
    TreeFixture fixture(queryAbbreviations(), body.data());
    DwarfDebuggingInformationEntry *first = fixture.unit()->entryAtOffset(std::uint64_t(a));
    QVERIFY(first && first->getAbstractOrigin());
    DwarfAttributeValue value;
    // Without the parents there is nothing but the loop to search, so the result is "not found".
    QVERIFY(!first->findAttribute(DwarfAt::name, value, false));
    QCOMPARE(first->name(), QString(""));
    // With parents, the search leaves the loop and reaches the unit.
    QVERIFY(first->findAttribute(DwarfAt::name, value, true));
    QVERIFY(!first->enclosingClass());
}

// The shortest possible loop: an entry that is its own specification. The search for a low address
// has to give up, while the search for a name may still go on to the parent and take the unit's
// name.
void TestDwarf::specificationCycleEnds()
{
    Bytes body;
    body.uleb(1).str("u.c");
    const qsizetype a = body.size() + headerSize;
    body.uleb(8).u32(std::uint32_t(a)); // refers to itself
    body.u8(0);
    TreeFixture fixture(queryAbbreviations(), body.data());
    DwarfDebuggingInformationEntry *self = fixture.unit()->entryAtOffset(std::uint64_t(a));
    QVERIFY(self);
    DwarfAttributeValue value;
    QVERIFY(!self->findAttribute(DwarfAt::low_pc, value, false));
    // Its parent is still searched when asked.
    QVERIFY(self->findAttribute(DwarfAt::name, value, true));
    QCOMPARE(value.text(), QString("u.c"));
}

// ref_addr counts from the start of the section, so it can reach into another unit. With 20000
// links the chain would strain a search that recurses, and following it pulls in one unit after
// another.
void TestDwarf::longSpecificationChainAcrossUnits()
{
    // Each unit's variable takes its name through DW_AT_specification from
    // the variable of the next unit; only the last one has a name.
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::variable).u8(0).uleb(DwarfAt::specification).uleb(DwarfForm::ref_addr);
    abbrev.uleb(DwarfAt::location).uleb(DwarfForm::exprloc).u8(0).u8(0);
    abbrev.uleb(3).uleb(DwarfTag::variable).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0).u8(0);
    const int units = 20000;
    // A variable takes 11 bytes: code 1, reference 4, block length 1, operator 1 and address 4.
    // With 26 bytes per unit and the variable 14 bytes in, unit i + 1 has its variable at (i + 1)
    // * 26 + 14. The last unit is shorter, which does no harm because no unit follows it.
    const int unitSize = 11 + 3 + 11 + 1; // header, unit entry, variable, end
    QByteArray info;
    for (int i = 0; i < units; ++i) {
        Bytes body;
        body.uleb(1).str("u");
        if (i + 1 < units)
            body.uleb(2).u32(std::uint32_t((i + 1) * unitSize + 14)).u8(5).u8(0x03).u32(std::uint32_t(0x1000 + i));
        else
            body.uleb(3).str("end");
        body.u8(0);
        info += makeUnit(4, body.data());
    }
    MapSectionSource source;
    source.sections[".debug_abbrev"] = abbrev.data();
    source.sections[".debug_info"] = info;
    RecordingDwarfFile file(false, true);
    file.load(source, 0, false, true, true);
    QCOMPARE(file.units().size(), std::size_t(units));
    DwarfCompilationUnit *first = file.units().front().get();
    // Called before `variables` is read directly, as the other tests do that look into a unit's
    // lists.
    QVERIFY(first->firstEntry());
    QCOMPARE(first->variables.size(), std::size_t(1));
    QCOMPARE(first->variables.front()->name(), QString("")); // the chain is too long to follow
    // Two links from the end: unit 19997 refers to 19998 and that one to 19999, which has the
    // name. A chain this short must be followed in full, so the limit cannot be made too small.
    DwarfCompilationUnit *nearEnd = file.units()[units - 3].get();
    nearEnd->firstEntry();
    QCOMPARE(nearEnd->variables.front()->name(), QString("end"));
    QCOMPARE(nearEnd->findVariableAt(0x1000 + units - 3), nearEnd->variables.front());
}

// The high address is 0x1000 + 0x20 = 0x1020, and it still counts as inside: both the lookup and
// containsAddress() accept it and refuse 0x1021. Changing that to an open end would alter the
// results at function boundaries.
void TestDwarf::highPcAsLength()
{
    Bytes body;
    body.uleb(1).str("u.c");
    body.uleb(2).str("d");
    body.uleb(3).u32(std::uint32_t(headerSize + 5)).u32(0x1000).u32(0x20).u8(0);
    TreeFixture fixture(queryAbbreviations(), body.data());
    auto *function = fixture.unit()->findFunctionAt(0x1020);
    QVERIFY(function);
    QCOMPARE(function->getLowPc(), 0x1000ull);
    QCOMPARE(function->getHighPc(), 0x1020ull);
    std::uint64_t low = 0, high = 0;
    QVERIFY(function->containsAddress(0x1020, low, high));
    QVERIFY(!function->containsAddress(0x1021, low, high));
    QVERIFY(!fixture.unit()->findFunctionAt(0xfff));
}

void TestDwarf::debugRangesList()
{
    Bytes ranges;
    // Pairs of start and end, closed by 0, 0. The pair 0x300, 0x300 is empty and must be dropped
    // without ending the list, so "f" keeps two ranges. The list takes 32 bytes, so the second one
    // starts at 32.
    ranges.u32(0x100).u32(0x200).u32(0x300).u32(0x300).u32(0x400).u32(0x480).u32(0).u32(0);
    const std::uint32_t second = std::uint32_t(ranges.size());
    // This list starts with address 0 and has no closing pair before the section ends. The
    // function that uses it, "g", has to end up without ranges.
    ranges.u32(0).u32(0x50).u32(0x60).u32(0x70);
    Bytes body;
    body.uleb(1).str("u.c");
    body.uleb(6).str("f").u32(0);
    body.uleb(6).str("g").u32(second).u8(0);
    TreeFixture fixture(queryAbbreviations(), body.data(), 4, {{".debug_ranges", ranges.data()}});
    DwarfCompilationUnit *unit = fixture.unit();
    // The result is not needed. The call comes first because `subprograms` is read directly below,
    // while lookups such as findFunctionAt() are used elsewhere without it.
    unit->firstEntry();
    QCOMPARE(unit->subprograms.size(), std::size_t(2));
    auto *f = unit->findFunctionAt(0x150);
    QVERIFY(f);
    QCOMPARE(f->name(), QString("f"));
    QCOMPARE(f->ranges.size(), std::size_t(2));
    QCOMPARE(f->getLowPc(), 0x100ull);
    QCOMPARE(f->getHighPc(), 0x480ull);
    QCOMPARE(unit->findFunctionAt(0x440), f);
    // 0x300 lies between the lowest and highest address of "f" but in none of its ranges. The
    // lookup must go by the ranges, not by the outer bounds.
    QVERIFY(!unit->findFunctionAt(0x300));
    for (auto *s : unit->subprograms)
        if (s->name() == "g")
            QVERIFY(s->ranges.empty());
}

// The functions touch at 0x200, which counts as the end of "A" as well as the start of "B". The
// one that starts there has to win. "B" is written first so that the answer cannot depend on the
// entries being in address order.
void TestDwarf::functionLookupAtBoundaries()
{
    Bytes body;
    body.uleb(1).str("u.c");
    body.uleb(5).str("B").u32(0x200).u32(0x300);
    body.uleb(5).str("A").u32(0x100).u32(0x200).u8(0);
    TreeFixture fixture(queryAbbreviations(), body.data());
    DwarfCompilationUnit *unit = fixture.unit();
    QCOMPARE(unit->findFunctionAt(0x200)->name(), QString("B"));
    QCOMPARE(unit->findFunctionAt(0x1ff)->name(), QString("A"));
    QCOMPARE(unit->findFunctionAt(0x100)->name(), QString("A"));
    QVERIFY(!unit->findFunctionAt(0x301));
}

void TestDwarf::variableAddresses()
{
    Bytes body;
    body.uleb(1).str("u.c");
    // The location is five bytes long: the operator 0x03 and a 4-byte address. The next variable
    // has an operator relative to the frame and an offset, so it has no fixed address.
    body.uleb(7).str("global").u8(5).u8(0x03).u32(0x20001000);
    body.uleb(7).str("local").u8(2).u8(0x91).u8(0x7c).u8(0);
    TreeFixture fixture(queryAbbreviations(), body.data());
    DwarfCompilationUnit *unit = fixture.unit();
    unit->firstEntry();
    QCOMPARE(unit->variables.size(), std::size_t(2));
    auto *global = unit->findVariableAt(0x20001000);
    QVERIFY(global);
    QCOMPARE(global->name(), QString("global"));
    QVERIFY(global->hasStaticAddress());
    for (auto *variable : unit->variables)
        if (variable->name() == "local") {
            // 0 is what a variable without a fixed address returns, so the value alone does not
            // tell it from one placed at address 0. hasStaticAddress() makes the difference.
            QCOMPARE(variable->getAddress(), 0ull);
            QVERIFY(!variable->hasStaticAddress());
        }
}

void TestDwarf::nameMatches_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << "foo" << "foo" << true;
    QTest::newRow("dollar for dot") << "foo$1" << "foo.1" << true;
    QTest::newRow("dot for dollar") << "foo.1" << "foo$1" << true;
    // One "$" against "." is forgiven, a second one is not, even if each would be accepted alone.
    QTest::newRow("two differences") << "a$b$c" << "a.b.c" << false;
    QTest::newRow("other character") << "foo" << "fox" << false;
    QTest::newRow("length") << "foo" << "foo1" << false;
}

void TestDwarf::nameMatches()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    DwarfDebuggingInformationEntry entry(false, nullptr, DwarfTag::variable);
    // Setting the cached name spares the test a unit and attributes: the entry has neither, so the
    // comparison must use this text.
    entry.cachedName = name;
    QCOMPARE(entry.nameMatches(text), matches);
}

// A type is found under a spelling other than the stored one: without the space before "*", or
// with "std::" in front. The refused lookups show the limits, such as "std::" with nothing after
// it.
void TestDwarf::findTypeRespellings()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::structure_type).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(3).uleb(DwarfTag::namespace_).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0).u8(0);
    Bytes body;
    body.uleb(1).str("u.c").uleb(2).str("Foo<Bar *>").uleb(2).str("string").uleb(3).str("std").u8(0);
    TreeFixture fixture(abbrev.data(), body.data());
    DwarfCompilationUnit *unit = fixture.unit();
    QCOMPARE(unit->findType("Foo<Bar*>")->name(), QString("Foo<Bar *>"));
    QCOMPARE(unit->findType("std::string")->name(), QString("string"));
    QVERIFY(!unit->findType("std::"));
    QVERIFY(!unit->findType("Baz"));
    QVERIFY(unit->hasTemplateInstance("Foo"));
    // "Fo" is a prefix of the stored "Foo<Bar *>", but the template name has to match as a whole,
    // up to the bracket.
    QVERIFY(!unit->hasTemplateInstance("Fo"));
    QVERIFY(unit->isNamespace("std"));
    QVERIFY(!unit->isNamespace("st"));
}

void TestDwarf::addressRanges()
{
    Bytes aranges; // 32-bit addresses: the tuples start 16 bytes in
    // The header takes 12 bytes and is padded to 16, a multiple of the 8-byte tuples. A reader
    // that skipped the padding would take the 0 and 0x1000 as its first tuple.
    aranges.u32(0).u16(2).u32(0x40).u8(4).u8(0).u32(0);
    aranges.u32(0x1000).u32(0x100).u32(0).u32(0);
    aranges.patch32(0, std::uint32_t(aranges.size() - 4));
    RecordingDwarfFile file(false, true);
    DwarfAddressRangeList list;
    parseAddressRanges(list, false, reinterpret_cast<const std::uint8_t *>(aranges.data().constData()),
                       std::uint32_t(aranges.size()), file);
    QCOMPARE(list.size(), std::size_t(1));
    QCOMPARE(list[0].unitOffset, 0x40u);
    // The end is open here: 0x1000 + 0x100 = 0x1100 is already outside, unlike the high address of
    // a function.
    QVERIFY(findAddressRange(list, 0x1000));
    QVERIFY(findAddressRange(list, 0x10ff));
    QVERIFY(!findAddressRange(list, 0x1100));
    QVERIFY(!findAddressRange(list, 0xfff));
    QString text;
    QTextStream stream(&text);
    printAddressRanges(list, stream);
    stream.flush();
    QCOMPARE(text, QString("cuoffset 0x40 address 0x1000 length 256\n"));
}

// An address of 0 with a length is not the end of the set, because only 0, 0 closes it. The range
// itself is left out, and the one after it must still be read.
void TestDwarf::addressRangeWithZeroAddress()
{
    Bytes aranges;
    aranges.u32(0).u16(2).u32(0).u8(4).u8(0).u32(0);
    aranges.u32(0).u32(0x20).u32(0x2000).u32(0x10).u32(0).u32(0);
    // Patched before the second set is added, so the length covers the first set alone: 40 bytes
    // less 4.
    aranges.patch32(0, std::uint32_t(aranges.size() - 4));
    // A second set whose length runs past the section is cut there.
    aranges.u32(0x1000).u16(2).u32(0x80).u8(4).u8(0).u32(0).u32(0x3000).u32(4);
    RecordingDwarfFile file(false, true);
    DwarfAddressRangeList list;
    parseAddressRanges(list, false, reinterpret_cast<const std::uint8_t *>(aranges.data().constData()),
                       std::uint32_t(aranges.size()), file);
    QCOMPARE(list.size(), std::size_t(2));
    QCOMPARE(list[0].address, 0x2000ull);
    QCOMPARE(list[1].address, 0x3000ull);
    QCOMPARE(list[1].unitOffset, 0x80u);
}

void TestDwarf::nameTables()
{
    Bytes pub;
    // The header is 14 bytes: length, version, unit offset and unit length. Names follow as an
    // entry offset and a text, and an offset of 0 closes the set.
    pub.u32(0).u16(2).u32(0x30).u32(0x100);
    pub.u32(0x2a).str("zeta").u32(0x40).str("alpha").u32(0);
    pub.patch32(0, std::uint32_t(pub.size() - 4));
    const qsizetype second = pub.size();
    // The 0 right after the header closes this set at once, so "never" is not read. The next set
    // is found through the length, not by reading on from the 0.
    pub.u32(0).u16(2).u32(0x10).u32(0x100).u32(0).u32(0x50).str("never");
    pub.patch32(second, std::uint32_t(pub.size() - second - 4));
    const qsizetype third = pub.size();
    pub.u32(0).u16(2).u32(0x08).u32(0x100).u32(0x60).str("alpha").u32(0);
    pub.patch32(third, std::uint32_t(pub.size() - third - 4));
    RecordingDwarfFile file(false, true);
    DwarfNameList list;
    parseNameTable(list, reinterpret_cast<const std::uint8_t *>(pub.data().constData()), std::uint32_t(pub.size()), file);
    QCOMPARE(list.size(), std::size_t(3));
    // Sorted by name, then by unit offset: the "alpha" of unit 0x08 was read last but comes before
    // that of 0x30. findNameEntry() is called after this step.
    sortNameTable(list);
    QCOMPARE(list[0].name, QString("alpha"));
    QCOMPARE(list[0].unitOffset, 0x08u);
    QCOMPARE(list[1].name, QString("alpha"));
    QCOMPARE(list[1].unitOffset, 0x30u);
    QCOMPARE(list[2].name, QString("zeta"));
    QCOMPARE(list[2].entryOffset, 0x2au);
    QVERIFY(findNameEntry(list, "zeta"));
    QVERIFY(!findNameEntry(list, "never"));
    QString text;
    QTextStream stream(&text);
    printNameEntry(list[2], stream);
    stream.flush();
    QCOMPARE(text, QString("zeta cuoffset 0x30 offset 0x2a\n"));
}

namespace {

// A .debug_names contribution over two compilation units; each name has one
// entry that says its unit through DW_IDX_compile_unit.
QByteArray twoUnitNameIndex(std::uint32_t badEntryOffset = 0)
{
    Bytes abbrevTable;
    abbrevTable.uleb(1).uleb(DwarfTag::subprogram).uleb(1).uleb(DwarfForm::data1).uleb(3).uleb(DwarfForm::ref4);
    abbrevTable.u8(0).u8(0).u8(0);
    Bytes pool;
    const std::uint32_t first = 0;
    // An entry is code, unit index and 4-byte offset, closed by a 0. That makes 7 bytes, so the
    // second name's entries start at 7.
    pool.uleb(1).u8(0).u32(0x2a).u8(0);
    const std::uint32_t second = std::uint32_t(pool.size());
    pool.uleb(1).u8(1).u32(0x3b).u8(0);
    Bytes b;
    // The counts say two compilation units, no type units, no hash buckets and two names. With no
    // buckets there is no hash table, so the unit offsets are followed directly by the string and
    // entry offsets.
    b.u32(0).u16(5).u16(0).u32(2).u32(0).u32(0).u32(0).u32(2).u32(std::uint32_t(abbrevTable.size())).u32(0);
    b.u32(0x00).u32(0x80);       // unit offsets
    b.u32(0).u32(6);             // string offsets: "first", "second"
    b.u32(first).u32(badEntryOffset ? badEntryOffset : second);
    b.raw(abbrevTable.data()).raw(pool.data());
    b.patch32(0, std::uint32_t(b.size() - 4));
    return b.data();
}

} // namespace

// The unit of a name must come from its entry's index into the list of units. Index 1 means the
// unit at 0x80; a reader that ignored the index would put both names into the first unit.
void TestDwarf::nameIndexHonoursUnitIndex()
{
    RecordingDwarfFile file(false, true);
    MapSectionSource source;
    source.sections[".debug_str"] = Bytes().str("first").str("second").data();
    source.sections[".debug_names"] = twoUnitNameIndex();
    file.load(source, 0, false, true, true);
    const auto &entries = file.nameIndexEntries();
    QCOMPARE(entries.size(), std::size_t(2));
    QCOMPARE(entries[0].unitOffset, 0x00u);
    QCOMPARE(entries[0].entryOffset, 0x2au);
    QCOMPARE(entries[0].name, QString("first"));
    QCOMPARE(entries[1].unitOffset, 0x80u);
    QCOMPARE(entries[1].entryOffset, 0x3bu);
    QVERIFY(file.coveredByNameIndex(0x00));
    QVERIFY(file.coveredByNameIndex(0x80));
}

// 0x7fffffff lies far outside the pool. Only that name is lost, with one message, and the other
// one stays.
void TestDwarf::nameIndexChecksPoolOffsets()
{
    RecordingDwarfFile file(false, true);
    MapSectionSource source;
    source.sections[".debug_str"] = Bytes().str("first").str("second").data();
    source.sections[".debug_names"] = twoUnitNameIndex(0x7fffffff);
    file.load(source, 0, false, true, true);
    QCOMPARE(file.nameIndexEntries().size(), std::size_t(1));
    QCOMPARE(file.messages.size(), 1);
}

// No index section is given, so the names have to be gathered from the entries. The function
// appears twice: as the path of its parents, and as the demangled linkage name with its
// parameters. Enumerators are listed without their type's name, and "E" itself is in neither
// index.
void TestDwarf::indexesFromUnits()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::namespace_).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(3).uleb(DwarfTag::subprogram).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string);
    abbrev.uleb(DwarfAt::external).uleb(DwarfForm::flag_present).uleb(DwarfAt::linkage_name).uleb(DwarfForm::string);
    abbrev.uleb(DwarfAt::low_pc).uleb(DwarfForm::addr).u8(0).u8(0);
    abbrev.uleb(4).uleb(DwarfTag::enumeration_type).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(5).uleb(DwarfTag::enumerator).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(6).uleb(DwarfTag::structure_type).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.u8(0);
    Bytes body;
    body.uleb(1).str("u.cpp");
    // The first 0 closes the inner namespace and the second the outer one. With one fewer, "E" and
    // "S" would be read as members of "a".
    body.uleb(2).str("a").uleb(2).str("b").uleb(3).str("f").str("_ZN1a1b1fEi").u32(0x100).u8(0).u8(0);
    body.uleb(4).str("E").uleb(5).str("X").uleb(5).str("Y").u8(0);
    body.uleb(6).str("S").u8(0);
    TreeFixture fixture(abbrev.data(), body.data());
    QStringList names;
    for (const DwarfNameEntry &entry : fixture.file->nameIndex())
        names << entry.name;
    QCOMPARE(names, (QStringList{"X", "Y", "a::b::f", "a::b::f(int)"}));
    QStringList types;
    for (const DwarfNameEntry &entry : fixture.file->typeIndex())
        types << entry.name;
    QCOMPARE(types, QStringList{"S"});
}

void TestDwarf::messagesGoToTheDiagnosticLog()
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("log.txt").toLocal8Bit();
    setLogFile(path.constData());
    // A plain file, not the recording one, because this test is about where messages go when no
    // one collects them.
    DwarfFile file(false, true);
    file.message("%d unhandled DW_FORM\n", 2);
    file.message("%s", QByteArray(2000, 'x').constData());
    // Comes before the file is read back, and before the temporary directory is deleted at the end
    // of the test.
    resetLog();
    QFile log(QString::fromLocal8Bit(path));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Each message is cut at 1,024 bytes, its terminating NUL included.
    QCOMPARE(log.readAll(), QByteArray("2 unhandled DW_FORM\n") + QByteArray(1023, 'x'));
}

void TestDwarf::unitWithOwnNameIndexIsNotWalked()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string);
    abbrev.uleb(DwarfAt::GNU_pubnames).uleb(DwarfForm::data1).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::subprogram).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string);
    abbrev.uleb(DwarfAt::external).uleb(DwarfForm::flag_present).u8(0).u8(0);
    abbrev.uleb(3).uleb(DwarfTag::base_type).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0).u8(0);
    // The attribute counts by its value, not by being there: 1 keeps the unit's function and type
    // out of both indexes, 0 puts one name into each.
    for (int flag : {1, 0}) {
        Bytes body;
        body.uleb(1).str("u.c").u8(flag).uleb(2).str("f").uleb(3).str("int").u8(0);
        TreeFixture fixture(abbrev.data(), body.data());
        const std::size_t expected = flag ? 0 : 1;
        QCOMPARE(fixture.file->nameIndex().size(), expected);
        QCOMPARE(fixture.file->typeIndex().size(), expected);
    }
}

// Follows the chain from a concrete function over its abstract origin and its specification to the
// declaration, whose parent is the class. The definition lies outside the class, so its own parent
// would not give the answer. A block inside the definition has no enclosing class.
void TestDwarf::enclosingClassOfMembers()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::class_type).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(3).uleb(DwarfTag::subprogram).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string);
    abbrev.uleb(DwarfAt::declaration).uleb(DwarfForm::flag_present).u8(0).u8(0);
    abbrev.uleb(4).uleb(DwarfTag::subprogram).u8(1).uleb(DwarfAt::specification).uleb(DwarfForm::ref4).u8(0).u8(0);
    abbrev.uleb(5).uleb(DwarfTag::subprogram).u8(0).uleb(DwarfAt::abstract_origin).uleb(DwarfForm::ref4).u8(0).u8(0);
    abbrev.uleb(6).uleb(0x0b).u8(0).u8(0).u8(0); // lexical block
    abbrev.u8(0);
    Bytes body;
    body.uleb(1).str("u.cpp");
    const qsizetype klass = body.size() + headerSize;
    body.uleb(2).str("K");
    const qsizetype method = body.size() + headerSize;
    body.uleb(3).str("m").u8(0);
    const qsizetype definition = body.size() + headerSize;
    body.uleb(4).u32(std::uint32_t(method));
    const qsizetype block = body.size() + headerSize;
    body.uleb(6).u8(0);
    const qsizetype concrete = body.size() + headerSize;
    body.uleb(5).u32(std::uint32_t(definition)).u8(0);
    TreeFixture fixture(abbrev.data(), body.data());
    DwarfCompilationUnit *unit = fixture.unit();
    const auto *k = unit->entryAtOffset(std::uint64_t(klass));
    QCOMPARE(unit->entryAtOffset(std::uint64_t(method))->enclosingClass(), k);
    QCOMPARE(unit->entryAtOffset(std::uint64_t(definition))->enclosingClass(), k);
    QCOMPARE(unit->entryAtOffset(std::uint64_t(concrete))->enclosingClass(), k);
    QVERIFY(!unit->entryAtOffset(std::uint64_t(block))->enclosingClass());
    QCOMPARE(unit->entryAtOffset(std::uint64_t(concrete))->name(), QString("m"));
}

void TestDwarf::fileNamesAndDeclaredLines_data()
{
    QTest::addColumn<bool>("dwarf5");
    QTest::addColumn<uint>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("before 5: 0 is no file") << false << 0u << QString();
    QTest::newRow("before 5: 1 is the first") << false << 1u << QString("/cu/a.c");
    QTest::newRow("before 5: in a directory") << false << 2u << QString("/inc/b.h");
    QTest::newRow("before 5: absolute") << false << 3u << QString("/abs/c.h");
    QTest::newRow("before 5: past the end") << false << 4u << QString();
    QTest::newRow("5: 0 is the first") << true << 0u << QString("/inc/a.c");
    QTest::newRow("5: 1") << true << 1u << QString("/other/b.h");
    QTest::newRow("5: past the end") << true << 3u << QString();
}

void TestDwarf::fileNamesAndDeclaredLines()
{
    QFETCH(bool, dwarf5);
    QFETCH(uint, index);
    QFETCH(QString, expected);
    DwarfCompilationUnit unit(false);
    // Set before the names are added, since it decides how their directory numbers are read.
    unit.dwarf5LineTable = dwarf5;
    unit.addIncludeDirectory("/inc");
    unit.addIncludeDirectory("/other");
    if (dwarf5) {
        unit.addFileName(0, "a.c", "/cu");
        unit.addFileName(1, "b.h", "/cu");
        unit.addFileName(0, "/abs/c.h", "/cu");
        unit.addFileName(7, "lost.h", "/cu"); // no such directory: not added
    } else {
        unit.addFileName(0, "a.c", "/cu");
        unit.addFileName(1, "b.h", "/cu");
        // Directory 5 does not exist, but the path is absolute and needs none, so the file is
        // kept. "lost.h" has a relative path and an unknown directory, so it takes no slot, and
        // both versions end with three files.
        unit.addFileName(5, "/abs/c.h", "/cu");
        unit.addFileName(3, "lost.h", "/cu");
    }
    QCOMPARE(unit.fileName(index), expected);
    QCOMPARE(unit.fileNames().size(), 3);
    QVERIFY(unit.hasFile("/abs/c.h"));
    QVERIFY(!unit.hasFile("lost.h"));
}

// Two functions share the name "f", so the file and the line have to tell them apart. The right
// line in the wrong file must not match.
void TestDwarf::entryAtLine()
{
    Bytes abbrev;
    abbrev.uleb(1).uleb(DwarfTag::compile_unit).u8(1).uleb(DwarfAt::name).uleb(DwarfForm::string).u8(0).u8(0);
    abbrev.uleb(2).uleb(DwarfTag::subprogram).u8(0).uleb(DwarfAt::name).uleb(DwarfForm::string);
    abbrev.uleb(DwarfAt::decl_file).uleb(DwarfForm::data1).uleb(DwarfAt::decl_line).uleb(DwarfForm::udata);
    abbrev.uleb(DwarfAt::low_pc).uleb(DwarfForm::addr).uleb(DwarfAt::external).uleb(DwarfForm::flag).u8(0).u8(0).u8(0);
    Bytes body;
    body.uleb(1).str("u.c");
    body.uleb(2).str("f").u8(1).uleb(10).u32(0x100).u8(0);
    const qsizetype second = body.size() + headerSize;
    body.uleb(2).str("f").u8(2).uleb(20).u32(0x200).u8(1);
    body.u8(0);
    TreeFixture fixture(abbrev.data(), body.data());
    DwarfCompilationUnit *unit = fixture.unit();
    // The unit has no line table, so the files are added by hand. Their order matters: the first
    // becomes file 1 and the second file 2, the numbers used in the entries.
    unit->addFileName(0, "/src/a.c", "/src");
    unit->addFileName(0, "/src/b.c", "/src");
    const auto *found = unit->findEntryAtLine("f", "/src/b.c", 20);
    QVERIFY(found);
    QCOMPARE(found->offset, std::uint32_t(second));
    QVERIFY(!unit->findEntryAtLine("f", "/src/b.c", 10));
    QVERIFY(unit->findEntryAtLine("f", "/src/a.c", 10));
    // Only the external one is found as a global.
    QCOMPARE(unit->findExternal("f"), found);
}

void TestDwarf::subprogramMadeFromEntry()
{
    Bytes body;
    body.uleb(1).str("u.c");
    body.uleb(5).str("A").u32(0x100).u32(0x180).u8(0);
    TreeFixture fixture(queryAbbreviations(), body.data());
    DwarfCompilationUnit *unit = fixture.unit();
    const DwarfDebuggingInformationEntry *entry = unit->firstEntry()->firstChild;
    QVERIFY(entry);
    // The copy must have its address range ready from the start, because `lowPc` is read as a
    // plain field below. It keeps the name and the parent of the entry it was made from.
    DwarfDebuggingInformationSubprogram copy(*entry);
    QVERIFY(copy.pcRangeComputed);
    QCOMPARE(copy.lowPc, 0x100ull);
    QCOMPARE(copy.getHighPc(), 0x180ull);
    QCOMPARE(copy.name(), QString("A"));
    QCOMPARE(copy.parent, entry->parent);
}

// The rows pick the edges of each set of names: first and last members, gaps, and values close to
// each other that are easily swapped. An unknown value gives a text with its number in
// hexadecimal, without leading zeros.
void TestDwarf::constantNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *kind, uint value, const char *expected) {
        QTest::addRow("%s 0x%x", kind, value) << QString(kind) << value << QString(expected);
    };
    row("tag", 0x2e, "DW_TAG_subprogram");
    row("tag", 0x06, "unexpected DW_TAG 0x6");
    row("tag", 0x99, "unexpected DW_TAG 0x99");
    row("tag", 0x2f, "DW_TAG_template_type_param");
    row("tag", 0x30, "DW_TAG_template_value_param");
    row("tag", 0x49, "DW_TAG_call_parameter");
    row("tag", 0x3e, "DW_TAG_mutable_type");
    row("tag", 0x4a, "DW_TAG_skeleton_unit");
    row("tag", 0x4b, "DW_TAG_immutable_type");
    row("tag", 0x4109, "DW_TAG_GNU_call_site");
    row("tag", 0xffff, "DW_TAG_hi_user");
    row("attribute", 0x03, "DW_AT_name");
    row("attribute", 0x2e, "DW_AT_stride_size");
    row("attribute", 0x44, "DW_AT_namelist_items");
    row("attribute", 0x51, "DW_AT_stride");
    row("attribute", 0x0a, "DW_AT_subscr_data");
    row("attribute", 0x0f, "DW_AT_element_list");
    row("attribute", 0x14, "DW_AT_member");
    row("attribute", 0x75, "unexpected DW_AT 0x75");
    row("attribute", 0x8c, "DW_AT_loclists_base");
    row("attribute", 0x6e, "DW_AT_linkage_name");
    row("attribute", 0x2134, "DW_AT_GNU_pubnames");
    row("attribute", 0x3fe6, "DW_AT_APPLE_runtime_class");
    row("form", 0x2b, "DW_FORM_addrx3");
    row("form", 0x1b, "DW_FORM_addrx");
    row("form", 0x02, "unexpected DW_FORM 0x2");
    row("form", 0x1f21, "DW_FORM_GNU_strp_alt");
    row("language", 0x21, "DW_LANG_C_plus_plus_14");
    row("language", 0x14, "unexpected DW_LANG 0x14");
    row("language", 0x8001, "DW_LANG_Mips_Assembler");
    row("children", 1, "DW_CHILDREN_yes");
    row("op", 0x03, "DW_OP_addr");
    row("op", 0x30, "DW_OP_lit0");
    // The register names are numbered from a base: 0x50 + 31 = 0x6f for reg31, and 0x70 + 31 =
    // 0x8f for breg31 in the next row.
    row("op", 0x6f, "DW_OP_reg31");
    row("op", 0x8f, "DW_OP_breg31");
    row("op", 0xa0, "unexpected DW_OP 0xa0");
    row("op", 0xa9, "DW_OP_reinterpret");
    row("op", 0xf8, "unexpected DW_OP 0xf8");
    row("lle", 8, "DW_LLE_start_length");
    row("ate", 0x10, "DW_ATE_UTF");
    row("ds", 4, "DW_DS_leading_seperate");
    row("end", 0x40, "DW_END_lo_user");
    row("access", 3, "DW_ACCESS_private");
    row("virtuality", 2, "DW_VIRTUALITY_pure_virtual");
    row("visibility", 1, "DW_VIS_local");
    row("visibility", 0, "unexpected DW_VIS 0x0");
    row("id", 3, "DW_ID_case_insensitive");
    row("cc", 0xff, "DW_CC_hi_user");
    row("inl", 3, "DW_INL_declared_inlined");
    row("ord", 1, "DW_ORD_col_major");
    row("dsc", 1, "DW_DSC_range");
    row("lns", 12, "DW_LNS_set_isa");
    row("lne", 3, "DW_LNE_define_file");
    row("macinfo", 0xff, "DW_MACINFO_vendor_ext");
    row("cfa", 0x2f, "DW_CFA_GNU_negative_offset_extended");
    // This instruction keeps an operand in its low six bits. The name function does not strip
    // them, as 0x41 in the next row shows, so a caller has to clear them first.
    row("cfa", 0x40, "DW_CFA_advance_loc");
    row("cfa", 0x41, "unexpected DW_CFA 0x41");
}

void TestDwarf::constantNames()
{
    QFETCH(QString, kind);
    QFETCH(uint, value);
    QFETCH(QString, expected);
    using Namer = QString (*)(std::uint32_t);
    // Must have an entry for each kind used in the rows. For an unknown kind value() returns a
    // null function pointer, and the call below would crash instead of failing the row.
    const QMap<QString, Namer> namers{
        {"tag", Dwarf::tagName}, {"attribute", Dwarf::attributeName}, {"form", Dwarf::formName},
        {"language", Dwarf::languageName}, {"children", Dwarf::childrenName}, {"op", Dwarf::opName},
        {"lle", Dwarf::lleName}, {"ate", Dwarf::ateName}, {"ds", Dwarf::dsName}, {"end", Dwarf::endName},
        {"access", Dwarf::accessName}, {"virtuality", Dwarf::virtualityName},
        {"visibility", Dwarf::visibilityName}, {"id", Dwarf::idName}, {"cc", Dwarf::ccName},
        {"inl", Dwarf::inlName}, {"ord", Dwarf::ordName}, {"dsc", Dwarf::dscName}, {"lns", Dwarf::lnsName},
        {"lne", Dwarf::lneName}, {"macinfo", Dwarf::macinfoName}, {"cfa", Dwarf::cfaName}};
    QCOMPARE(namers.value(kind)(value), expected);
}

// No application object is created, so a test that needs an event loop would need another main
// macro. The include after it brings in the meta-object code for the class, which is declared in a
// source file and not in a header.
QTEST_APPLESS_MAIN(TestDwarf)
#include "tst_dwarf.moc"
