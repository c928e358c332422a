/*
 * Checks DataCursor, which reads integers, LEB128 numbers, strings and sub-ranges from a range of
 * bytes, mostly with tables. A function ending in _data fills the rows, and QTest runs the test of
 * the same name once for each of them. A read that doesn't fit returns zero or empty text, leaves
 * the offset where it was and sets an error that stays until clearError. The truncated reads and
 * textUpToNul differ: they stop at the end of the range and stay ok. Each test builds its own
 * cursors, so no state passes between tests.
 */
#include "support/datacursor.h"

#include <QTest>

#include <vector>

using Order = DataCursor::ByteOrder;
// Lets a table column hold a byte order and QFETCH read it back. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Order)

namespace {
DataCursor cursorOver(const QByteArray &bytes, Order order = Order::Little)
{
    return DataCursor(bytes, order);
}
} // namespace

// QTest finds the tests through the private slots. A slot ending in _data is not a test: it is
// called to fill the table of the slot it is named after, so the two names must match exactly.
class TestDataCursor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fixedWidth_data();
    void fixedWidth();
    void signedWidth_data();
    void signedWidth();
    void uleb128_data();
    void uleb128();
    void boundedUleb128_data();
    void boundedUleb128();
    void sleb128_data();
    void sleb128();
    void cString_data();
    void cString();
    void truncatedLeb128_data();
    void truncatedLeb128();
    void textUpToNul_data();
    void textUpToNul();
    void failedReadKeepsOffsetAndSticks();
    void seekAndSkip_data();
    void seekAndSkip();
    void subRanges_data();
    void subRanges();
    void takeMovesPastPart();
    void emptyAndNullRanges();
};

// The input bytes are 01 to 08, so each expected value shows which byte went where: two bytes give
// 0x0201 little-endian and 0x0102 big-endian.
void TestDataCursor::fixedWidth_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Order>("order");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("value");

    const QByteArray b = QByteArray::fromHex("0102030405060708");
    // The quint64 casts are needed because QTest checks the type of a streamed value against its
    // column, and a plain int would not match.
    QTest::newRow("u8") << b << Order::Little << 1 << true << quint64(0x01);
    QTest::newRow("u16 le") << b << Order::Little << 2 << true << quint64(0x0201);
    QTest::newRow("u16 be") << b << Order::Big << 2 << true << quint64(0x0102);
    QTest::newRow("u24 le") << b << Order::Little << 3 << true << quint64(0x030201);
    QTest::newRow("u24 be") << b << Order::Big << 3 << true << quint64(0x010203);
    QTest::newRow("u32 le") << b << Order::Little << 4 << true << quint64(0x04030201);
    QTest::newRow("u32 be") << b << Order::Big << 4 << true << quint64(0x01020304);
    QTest::newRow("u64 le") << b << Order::Little << 8 << true << quint64(0x0807060504030201ull);
    QTest::newRow("u64 be") << b << Order::Big << 8 << true << quint64(0x0102030405060708ull);
    QTest::newRow("u64 short") << b.left(7) << Order::Little << 8 << false << quint64(0);
    QTest::newRow("u32 short") << b.left(3) << Order::Big << 4 << false << quint64(0);
    QTest::newRow("u8 empty") << QByteArray() << Order::Little << 1 << false << quint64(0);
    QTest::newRow("width 0") << b << Order::Little << 0 << false << quint64(0);
    // Two copies give 16 bytes, so nine would fit: the failure comes from the width alone, as it
    // does for width 0.
    QTest::newRow("width 9") << b + b << Order::Little << 9 << false << quint64(0);
}

void TestDataCursor::fixedWidth()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Order, order);
    QFETCH(int, width);
    QFETCH(bool, ok);
    QFETCH(quint64, value);

    DataCursor c = cursorOver(bytes, order);
    QCOMPARE(quint64(c.unsignedValue(width)), value);
    QCOMPARE(c.ok(), ok);
    QCOMPARE(c.offset(), ok ? std::size_t(width) : std::size_t(0));

    // The named reads agree with the width-given read.
    DataCursor n = cursorOver(bytes, order);
    quint64 named = 0;
    switch (width) {
    case 1: named = n.u8(); break;
    case 2: named = n.u16(); break;
    case 4: named = n.u32(); break;
    case 8: named = n.u64(); break;
    // Widths 0, 3 and 9 have no named read here. Returning ends the row as passed, as the checks
    // above have already run.
    default: return;
    }
    QCOMPARE(named, value);
    QCOMPARE(n.ok(), ok);
}

// Covers sign extension from the top bit of each width. The bytes 00 00 80 make 0x800000
// little-endian; bit 23 is set, so 2^24 is taken off: 8388608 - 16777216 = -8388608.
void TestDataCursor::signedWidth_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("value");

    QTest::newRow("s8 -1") << QByteArray::fromHex("ff") << 1 << qint64(-1);
    QTest::newRow("s8 127") << QByteArray::fromHex("7f") << 1 << qint64(127);
    QTest::newRow("s16 -2") << QByteArray::fromHex("feff") << 2 << qint64(-2);
    QTest::newRow("s24 -8388608") << QByteArray::fromHex("000080") << 3 << qint64(-8388608);
    QTest::newRow("s32 min") << QByteArray::fromHex("00000080") << 4 << qint64(INT32_MIN);
    QTest::newRow("s64 -1") << QByteArray::fromHex("ffffffffffffffff") << 8 << qint64(-1);
}

void TestDataCursor::signedWidth()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, width);
    QFETCH(qint64, value);
    DataCursor c = cursorOver(bytes);
    QCOMPARE(qint64(c.signedValue(width)), value);
    QVERIFY(c.ok());
}

// Each byte holds seven value bits, lowest group first, and its top bit says that another byte
// follows. For b9 64 the groups are 0x39 = 57 and 0x64 = 100, so the value is 57 + 100 * 128 =
// 12857. Failing rows expect the offset to stay at 0.
void TestDataCursor::uleb128_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("length");

    // Examples of the DWARF standard's LEB128 table.
    QTest::newRow("2") << QByteArray::fromHex("02") << true << quint64(2) << 1;
    QTest::newRow("127") << QByteArray::fromHex("7f") << true << quint64(127) << 1;
    QTest::newRow("128") << QByteArray::fromHex("8001") << true << quint64(128) << 2;
    QTest::newRow("129") << QByteArray::fromHex("8101") << true << quint64(129) << 2;
    QTest::newRow("130") << QByteArray::fromHex("8201") << true << quint64(130) << 2;
    QTest::newRow("12857") << QByteArray::fromHex("b964") << true << quint64(12857) << 2;
    // Padding adds bytes but no value bits. All twelve bytes have to be consumed, so length alone
    // is no reason to fail.
    QTest::newRow("padded zero") << QByteArray::fromHex("808080808080808080808000") << true << quint64(0) << 12;
    // Nine bytes fill bits 0 to 62 and the tenth adds bit 63. With 03 as the tenth byte, as in the
    // next row, bit 64 would be set too, which a quint64 can't hold.
    QTest::newRow("max") << QByteArray::fromHex("ffffffffffffffffff01") << true << ~quint64(0) << 10;
    QTest::newRow("65 bits") << QByteArray::fromHex("ffffffffffffffffff03") << false << quint64(0) << 0;
    // Ten bytes cover bits 0 to 69, so the 01 in the eleventh is bit 70: it must cause a failure
    // and not get lost in a shift.
    QTest::newRow("bit past 70") << QByteArray::fromHex("8080808080808080808001") << false << quint64(0) << 0;
    QTest::newRow("unterminated") << QByteArray::fromHex("8080") << false << quint64(0) << 0;
    QTest::newRow("empty") << QByteArray() << false << quint64(0) << 0;
}

void TestDataCursor::uleb128()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(quint64, value);
    QFETCH(int, length);
    DataCursor c = cursorOver(bytes);
    QCOMPARE(quint64(c.uleb128()), value);
    QCOMPARE(c.ok(), ok);
    QCOMPARE(c.offset(), std::size_t(length));
}

// With a limit, the number ends at a byte whose top bit is clear or after maxBytes bytes,
// whichever comes first. Reaching the limit is no error, but running out of bytes before either is
// one.
void TestDataCursor::boundedUleb128_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("length");

    QTest::newRow("one byte") << QByteArray::fromHex("7f01") << 4 << true << quint64(127) << 1;
    QTest::newRow("two bytes") << QByteArray::fromHex("8101ff") << 4 << true << quint64(129) << 2;
    QTest::newRow("four bytes") << QByteArray::fromHex("ffffff7f") << 4 << true << quint64(0x0fffffff) << 4;
    // The fourth byte, 0x81, adds its low seven bits, 1, at shift 21, and its top bit is ignored.
    // The 05 after it stays unread.
    QTest::newRow("fourth byte with bit 7 ends it") << QByteArray::fromHex("8080808105") << 4 << true
                                                    << (quint64(1) << 21) << 4;
    QTest::newRow("limit of one") << QByteArray::fromHex("ff02") << 1 << true << quint64(0x7f) << 1;
    QTest::newRow("limit 0 reads nothing") << QByteArray::fromHex("05") << 0 << true << quint64(0) << 0;
    QTest::newRow("limit past the range") << QByteArray::fromHex("8001") << 8 << true << quint64(128) << 2;
    QTest::newRow("cut by the range") << QByteArray::fromHex("8080") << 4 << false << quint64(0) << 0;
    QTest::newRow("cut by the range at the limit") << QByteArray::fromHex("808080") << 4 << false << quint64(0) << 0;
    QTest::newRow("empty") << QByteArray() << 4 << false << quint64(0) << 0;
    QTest::newRow("ten bytes, 64 bits") << QByteArray::fromHex("ffffffffffffffffff01") << 10 << true << ~quint64(0)
                                        << 10;
    QTest::newRow("ten bytes, 65 bits") << QByteArray::fromHex("ffffffffffffffffff03") << 10 << false << quint64(0)
                                        << 0;
}

void TestDataCursor::boundedUleb128()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, maxBytes);
    QFETCH(bool, ok);
    QFETCH(quint64, value);
    QFETCH(int, length);
    DataCursor c = cursorOver(bytes);
    QCOMPARE(quint64(c.uleb128(maxBytes)), value);
    QCOMPARE(c.ok(), ok);
    QCOMPARE(c.offset(), std::size_t(length));
    // A failed cursor reads nothing.
    DataCursor failed = cursorOver(bytes);
    failed.fail();
    QCOMPARE(failed.uleb128(maxBytes), quint64(0));
    QCOMPARE(failed.offset(), std::size_t(0));
}

// Groups are joined as for uleb128, then bit 6 of the last byte gives the sign. For ff 7e they
// make 127 + 126 * 128 = 16255, and as bit 6 of 7e is set, 2^14 is taken off: 16255 - 16384 =
// -129.
void TestDataCursor::sleb128_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("length");

    QTest::newRow("2") << QByteArray::fromHex("02") << true << qint64(2) << 1;
    QTest::newRow("-2") << QByteArray::fromHex("7e") << true << qint64(-2) << 1;
    QTest::newRow("127") << QByteArray::fromHex("ff00") << true << qint64(127) << 2;
    QTest::newRow("-127") << QByteArray::fromHex("817f") << true << qint64(-127) << 2;
    QTest::newRow("128") << QByteArray::fromHex("8001") << true << qint64(128) << 2;
    QTest::newRow("-128") << QByteArray::fromHex("807f") << true << qint64(-128) << 2;
    QTest::newRow("129") << QByteArray::fromHex("8101") << true << qint64(129) << 2;
    QTest::newRow("-129") << QByteArray::fromHex("ff7e") << true << qint64(-129) << 2;
    // The last byte, 7f, sits at shift 63: its lowest bit becomes bit 63 and the six above it only
    // repeat the sign.
    QTest::newRow("int64 min") << QByteArray::fromHex("8080808080808080807f") << true << qint64(INT64_MIN) << 10;
    QTest::newRow("int64 max") << QByteArray::fromHex("ffffffffffffffffff00") << true << qint64(INT64_MAX) << 10;
    QTest::newRow("sign extended -1") << QByteArray::fromHex("ffffffffffffffffffff7f") << true << qint64(-1) << 11;
    // Bit 63 is set but the sign bit of the last byte is clear, so this is the positive number
    // 2^64 - 1. A qint64 can't hold it, and the read fails instead of returning -1.
    QTest::newRow("too big") << QByteArray::fromHex("ffffffffffffffffff01") << false << qint64(0) << 0;
    QTest::newRow("unterminated") << QByteArray::fromHex("ff") << false << qint64(0) << 0;
}

void TestDataCursor::sleb128()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    QFETCH(int, length);
    DataCursor c = cursorOver(bytes);
    QCOMPARE(qint64(c.sleb128()), value);
    QCOMPARE(c.ok(), ok);
    QCOMPARE(c.offset(), std::size_t(length));
}

// Lengths are given because a QByteArray made from a literal alone would end at the first NUL. The
// after column is one past the NUL on success and still the start on failure.
void TestDataCursor::cString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("after");

    QTest::newRow("first") << QByteArray("main\0x", 6) << 0 << true << QByteArray("main") << 5;
    QTest::newRow("empty string") << QByteArray("\0a\0", 3) << 0 << true << QByteArray() << 1;
    QTest::newRow("second") << QByteArray("\0a\0", 3) << 1 << true << QByteArray("a") << 3;
    QTest::newRow("unterminated") << QByteArray("abc") << 0 << false << QByteArray() << 0;
    QTest::newRow("at end") << QByteArray("a\0", 2) << 2 << false << QByteArray() << 2;
}

void TestDataCursor::cString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, start);
    QFETCH(bool, ok);
    QFETCH(QByteArray, text);
    QFETCH(int, after);
    DataCursor c = cursorOver(bytes);
    QVERIFY(c.seek(start));
    const std::string_view s = c.cString();
    QCOMPARE(QByteArray(s.data(), qsizetype(s.size())), text);
    QCOMPARE(c.ok(), ok);
    QCOMPARE(c.offset(), std::size_t(after));
}

// Both reads end with the number or with the range and report no error. 80 7f gives 0x7f << 7 =
// 0x3f80, or 16256, unsigned; signed, 2^14 is taken off, which leaves -128.
void TestDataCursor::truncatedLeb128_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint64>("unsignedValue");
    QTest::addColumn<qint64>("signedValue");
    QTest::addColumn<int>("length");

    QTest::newRow("128") << QByteArray::fromHex("8001") << quint64(128) << qint64(128) << 2;
    QTest::newRow("-128") << QByteArray::fromHex("807f") << quint64(0x3f80) << qint64(-128) << 2;
    QTest::newRow("stops at first end byte") << QByteArray::fromHex("0203") << quint64(2) << qint64(2) << 1;
    QTest::newRow("cut by the range") << QByteArray::fromHex("8080") << quint64(0) << qint64(0) << 2;
    // The top bit of c0 asks for another byte, but none follows. Its value bits are 0x40, and with
    // bit 6 as the sign the signed result is 64 - 128 = -64.
    QTest::newRow("cut, sign from last byte") << QByteArray::fromHex("c0") << quint64(0x40) << qint64(-64) << 1;
    // The tenth byte sits at shift 63, so only its lowest bit could count, and in 7e that is 0.
    // Its clear top bit ends the number and leaves the 01 unread.
    QTest::newRow("bits past 64 dropped") << QByteArray::fromHex("8080808080808080807e01")
                                          << quint64(0) << qint64(0) << 10;
    QTest::newRow("empty") << QByteArray() << quint64(0) << qint64(0) << 0;
}

void TestDataCursor::truncatedLeb128()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, unsignedValue);
    QFETCH(qint64, signedValue);
    QFETCH(int, length);
    DataCursor u = cursorOver(bytes);
    QCOMPARE(quint64(u.truncatedUleb128()), unsignedValue);
    QVERIFY(u.ok());
    QCOMPARE(u.offset(), std::size_t(length));
    DataCursor s = cursorOver(bytes);
    QCOMPARE(qint64(s.truncatedSleb128()), signedValue);
    QVERIFY(s.ok());
    QCOMPARE(s.offset(), std::size_t(length));

    // A failed cursor reads nothing.
    DataCursor failed = cursorOver(bytes);
    failed.fail();
    QCOMPARE(failed.truncatedUleb128(), 0u);
    QCOMPARE(failed.truncatedSleb128(), 0);
    QCOMPARE(failed.offset(), std::size_t(0));
}

void TestDataCursor::textUpToNul_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("after");

    QTest::newRow("terminated") << QByteArray("main\0x", 6) << 0 << QByteArray("main") << 5;
    QTest::newRow("empty string") << QByteArray("\0a", 2) << 0 << QByteArray() << 1;
    QTest::newRow("unterminated: cut at the end") << QByteArray("a\0bc", 4) << 2 << QByteArray("bc") << 4;
    QTest::newRow("at end") << QByteArray("a\0", 2) << 2 << QByteArray() << 2;
}

void TestDataCursor::textUpToNul()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, start);
    QFETCH(QByteArray, text);
    QFETCH(int, after);
    DataCursor c = cursorOver(bytes);
    QVERIFY(c.seek(start));
    const std::string_view s = c.textUpToNul();
    QCOMPARE(QByteArray(s.data(), qsizetype(s.size())), text);
    QVERIFY(c.ok());
    QCOMPARE(c.offset(), std::size_t(after));
}

// After the u16 one byte is left, too few for a u32. The offset stays at 2, which is why the u8
// after clearError can still read the 03.
void TestDataCursor::failedReadKeepsOffsetAndSticks()
{
    const QByteArray b = QByteArray::fromHex("010203");
    DataCursor c = cursorOver(b);
    QCOMPARE(c.u16(), quint16(0x0201));
    QCOMPARE(c.u32(), quint32(0));
    QVERIFY(!c.ok());
    QCOMPARE(c.offset(), std::size_t(2));
    // Later reads that would fit still fail: one check at the end is enough.
    QCOMPARE(c.u8(), quint8(0));
    QVERIFY(!c.ok());
    QCOMPARE(c.offset(), std::size_t(2));
    c.clearError();
    QCOMPARE(c.u8(), quint8(3));
    QVERIFY(c.ok());
    QVERIFY(c.atEnd());
}

// The range has 4 bytes, so offsets 0 to 4 are valid. In 64 bits 2 + (2^64 - 1) wraps to 1, which
// looks valid, so a check on the sum would let that row through.
void TestDataCursor::seekAndSkip_data()
{
    QTest::addColumn<quint64>("seekTo");
    QTest::addColumn<quint64>("skipBy");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("offset");

    QTest::newRow("inside") << quint64(1) << quint64(2) << true << 3;
    QTest::newRow("to end") << quint64(4) << quint64(0) << true << 4;
    QTest::newRow("seek past end") << quint64(5) << quint64(0) << false << 0;
    QTest::newRow("skip past end") << quint64(2) << quint64(3) << false << 2;
    QTest::newRow("skip wraps") << quint64(2) << ~quint64(0) << false << 2;
    QTest::newRow("huge seek") << ~quint64(0) << quint64(0) << false << 0;
}

void TestDataCursor::seekAndSkip()
{
    QFETCH(quint64, seekTo);
    QFETCH(quint64, skipBy);
    QFETCH(bool, ok);
    QFETCH(int, offset);
    const QByteArray b(4, 'x');
    DataCursor c = cursorOver(b);
    c.seek(seekTo);
    c.skip(skipBy);
    QCOMPARE(c.ok(), ok);
    QCOMPARE(c.offset(), std::size_t(offset));
    QCOMPARE(c.remaining(), std::size_t(4 - offset));
}

// An empty part at the very end is valid, but offset 5 is refused even with length 0. In the last
// row 1 + (2^64 - 1) wraps to 0, yet it must be refused.
void TestDataCursor::subRanges_data()
{
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<quint64>("length");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("middle") << quint64(1) << quint64(2) << true << QByteArray::fromHex("0203");
    QTest::newRow("whole") << quint64(0) << quint64(4) << true << QByteArray::fromHex("01020304");
    QTest::newRow("empty at end") << quint64(4) << quint64(0) << true << QByteArray();
    QTest::newRow("one too long") << quint64(1) << quint64(4) << false << QByteArray();
    QTest::newRow("offset past end") << quint64(5) << quint64(0) << false << QByteArray();
    QTest::newRow("length wraps") << quint64(1) << ~quint64(0) << false << QByteArray();
}

void TestDataCursor::subRanges()
{
    QFETCH(quint64, offset);
    QFETCH(quint64, length);
    QFETCH(bool, ok);
    QFETCH(QByteArray, content);
    const QByteArray b = QByteArray::fromHex("01020304");
    DataCursor c = cursorOver(b, Order::Big);
    QCOMPARE(c.contains(offset, length), ok);
    DataCursor part = c.subCursor(offset, length);
    QCOMPARE(part.ok(), ok);
    QCOMPARE(c.ok(), ok);
    QCOMPARE(part.offset(), std::size_t(0));
    QCOMPARE(part.byteOrder(), Order::Big);
    const auto all = part.all();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(all.data()), qsizetype(all.size())), content);
    // A sub-range never reads past its own end, even inside the parent.
    part.skip(part.size());
    // In the middle row the part holds 02 03, and the 04 that follows them in b must not be
    // returned.
    QCOMPARE(part.u8(), quint8(0));
    QVERIFY(!part.ok());
}

// take returns the next bytes as a cursor of their own and moves the parent past them: two bytes
// from offset 1 leave it at 3.
void TestDataCursor::takeMovesPastPart()
{
    const QByteArray b = QByteArray::fromHex("0a0b0c0d");
    DataCursor c = cursorOver(b);
    c.skip(1);
    DataCursor part = c.take(2);
    QVERIFY(part.ok());
    QCOMPARE(c.offset(), std::size_t(3));
    QCOMPARE(part.u16(), quint16(0x0c0b));
    // One byte is left, so both the new part and the parent fail.
    DataCursor tooLong = c.take(2);
    QVERIFY(!tooLong.ok());
    QVERIFY(!c.ok());
    QCOMPARE(c.offset(), std::size_t(3));
}

void TestDataCursor::emptyAndNullRanges()
{
    DataCursor none;
    QCOMPARE(none.size(), std::size_t(0));
    QCOMPARE(none.u8(), quint8(0));
    QVERIFY(!none.ok());
    // A null pointer makes an empty range, whatever size is passed with it.
    DataCursor null(nullptr, 100);
    QCOMPARE(null.size(), std::size_t(0));
    QVERIFY(null.cString().empty());
    QVERIFY(!null.ok());
    const std::vector<std::uint8_t> v{0x41, 0x00};
    // The braces matter: with parentheses this would declare a function taking a span named v.
    DataCursor fromSpan{std::span<const std::uint8_t>(v)};
    QCOMPARE(fromSpan.cString(), std::string_view("A"));
    QVERIFY(fromSpan.ok());
}

// Makes a main without an application object. The moc output is included after it because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestDataCursor)
#include "tst_datacursor.moc"
