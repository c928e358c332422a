/*
 * Checks helpers that read and write integers of a chosen byte count in either byte order, and bit
 * fields inside such integers. Tables and literal bytes cover the fixed cases, while a seeded
 * random loop works out its expected values independently. Several buffers are filled with 0xEE or
 * 0xAA first, so that a byte written or skipped by mistake shows. Each test works on its own local
 * buffers, so the order in which they run does not matter.
 */
#include "support/byteorder.h"

#include <QTest>

#include <random>

class TestByteOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void uintN_data();
    void uintN();
    void fixedWidths();
    void roundTripRandom();
    void wideCounts();
    void bitField_data();
    void bitField();
    void bitFieldRunsIntoNextByte();
    void uintBE();
};

// Copies exactly n bytes, zeros included, so a comparison does not stop at the first zero byte.
// The buffer must hold at least n bytes.
static QByteArray bytesOf(const unsigned char *p, int n)
{
    return QByteArray(reinterpret_cast<const char *>(p), n);
}

void TestByteOrder::uintN_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("big");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint64>("value");
    // The same eight bytes read as 1..8-byte values in both orders.
    const QByteArray b = QByteArray::fromHex("0102030405060708");
    // With a single byte the two orders must agree; from two bytes on the little-endian value has
    // the bytes reversed.
    QTest::newRow("1 big") << 1 << true << b.left(1) << quint64(0x01);
    QTest::newRow("1 little") << 1 << false << b.left(1) << quint64(0x01);
    QTest::newRow("2 big") << 2 << true << b.left(2) << quint64(0x0102);
    QTest::newRow("2 little") << 2 << false << b.left(2) << quint64(0x0201);
    QTest::newRow("3 big") << 3 << true << b.left(3) << quint64(0x010203);
    QTest::newRow("3 little") << 3 << false << b.left(3) << quint64(0x030201);
    QTest::newRow("4 big") << 4 << true << b.left(4) << quint64(0x01020304);
    QTest::newRow("4 little") << 4 << false << b.left(4) << quint64(0x04030201);
    QTest::newRow("5 big") << 5 << true << b.left(5) << quint64(0x0102030405);
    QTest::newRow("5 little") << 5 << false << b.left(5) << quint64(0x0504030201);
    QTest::newRow("6 big") << 6 << true << b.left(6) << quint64(0x010203040506);
    QTest::newRow("6 little") << 6 << false << b.left(6) << quint64(0x060504030201);
    QTest::newRow("7 big") << 7 << true << b.left(7) << quint64(0x01020304050607);
    QTest::newRow("7 little") << 7 << false << b.left(7) << quint64(0x07060504030201);
    QTest::newRow("8 big") << 8 << true << b << quint64(0x0102030405060708);
    QTest::newRow("8 little") << 8 << false << b << quint64(0x0807060504030201);
    // The first and last bytes both have their top bit set, so a byte widened as a signed number
    // would spill ones into the bytes above it.
    QTest::newRow("high bit big") << 8 << true << QByteArray::fromHex("FF00000000000080")
                                  << quint64(0xFF00000000000080ull);
}

void TestByteOrder::uintN()
{
    QFETCH(int, n);
    QFETCH(bool, big);
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, value);
    // At an offset, to show the offset is honoured.
    QByteArray buffer = QByteArray(3, char(0xEE)) + bytes + QByteArray(3, char(0xEE));
    // The value starts at index 3, after the filler. Reading from a wrong offset would pull an
    // 0xEE into the result.
    QCOMPARE(getUintN(reinterpret_cast<const unsigned char *>(buffer.constData()), 3, n, big), value);

    // Room for n bytes plus three filler bytes on each side. For "2 big" the result must be EE EE
    // EE 01 02 EE EE EE, which also catches a write that runs over either end.
    QByteArray out(n + 6, char(0xEE));
    putUintN(reinterpret_cast<unsigned char *>(out.data()), 3, value, n, big);
    QCOMPARE(out, QByteArray(3, char(0xEE)) + bytes + QByteArray(3, char(0xEE)));
}

void TestByteOrder::fixedWidths()
{
    unsigned char buf[8] = {};
    putUint16(buf, 0, 0x1234, true);
    QCOMPARE(bytesOf(buf, 2), QByteArray::fromHex("1234"));
    putUint16(buf, 0, 0x1234, false);
    QCOMPARE(bytesOf(buf, 2), QByteArray::fromHex("3412"));
    QCOMPARE(getUint16(buf, 0, false), quint16(0x1234));
    putUint32(buf, 0, 0xDEADBEEF, true);
    QCOMPARE(bytesOf(buf, 4), QByteArray::fromHex("DEADBEEF"));
    QCOMPARE(getUint32(buf, 0, true), 0xDEADBEEFu);
    // Reading the bytes DE AD BE EF in the order they were not written in gives the reversed
    // number, not an error: the caller has to know the order.
    QCOMPARE(getUint32(buf, 0, false), 0xEFBEADDEu);
    putUint64(buf, 0, 0x0011223344556677ull, false);
    QCOMPARE(bytesOf(buf, 8), QByteArray::fromHex("7766554433221100"));
    QCOMPARE(getUint64(buf, 0, true), 0x7766554433221100ull);
}

void TestByteOrder::roundTripRandom()
{
    // The fixed seed yields the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(12345);
    unsigned char buf[16];
    for (int i = 0; i < 2000; ++i) {
        // Gives 1 to 8. At offset 4 the widest value ends at index 11, inside the 16 bytes.
        const int n = 1 + int(random() % 8);
        const bool big = random() & 1;
        const quint64 value = random();
        // putUintN keeps only the low n bytes, so the expected value is cut the same way: n = 3
        // gives the mask 0xFFFFFF. Eight bytes are handled apart because shifting a 64-bit number
        // by 64 is undefined.
        const quint64 masked = n == 8 ? value : value & ((quint64(1) << (8 * n)) - 1);
        putUintN(buf, 4, value, n, big);
        QCOMPARE(getUintN(buf, 4, n, big), masked);
        // The other order reads the bytes reversed.
        quint64 reversed = 0;
        // Moves byte k, counted from the low end, to place n - 1 - k. For n = 3, 0x010203 becomes
        // 0x030201: 03 goes up by 16 bits, 02 stays and 01 comes down to the bottom.
        for (int k = 0; k < n; ++k)
            reversed |= ((masked >> (8 * k)) & 0xFF) << (8 * (n - 1 - k));
        QCOMPARE(getUintN(buf, 4, n, !big), reversed);
    }
}

void TestByteOrder::wideCounts()
{
    unsigned char buf[10] = {};
    // A count of zero or less reads as 0.
    QCOMPARE(getUintN(buf, 0, 0, true), quint64(0));
    QCOMPARE(getUintN(buf, 0, -1, false), quint64(0));
    memset(buf, 0xAA, sizeof buf);
    // Ten bytes for an eight-byte value: the two surplus bytes are written as zeros over the 0xAA
    // filler, in front for big-endian and at the end for little-endian. Reading ten bytes back
    // gives the full value again.
    putUintN(buf, 0, 0x0102030405060708ull, 10, true);
    QCOMPARE(bytesOf(buf, 10), QByteArray::fromHex("00000102030405060708"));
    QCOMPARE(getUintN(buf, 0, 10, true), 0x0102030405060708ull);
    putUintN(buf, 0, 0x0102030405060708ull, 10, false);
    QCOMPARE(bytesOf(buf, 10), QByteArray::fromHex("08070605040302010000"));
    QCOMPARE(getUintN(buf, 0, 10, false), 0x0102030405060708ull);
    memset(buf, 0xAA, sizeof buf);
    // A count of 0 writes nothing, so the filler must survive.
    putUintN(buf, 0, 1, 0, true);
    QCOMPARE(buf[0], 0xAA);
}

void TestByteOrder::bitField_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<int>("bitOffset");
    // Counted from the lowest bit of the unit when fromLow is true, otherwise from its highest
    // bit.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("big");
    QTest::addColumn<bool>("fromLow");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<quint64>("stored");     // value written back by putBitField
    QTest::addColumn<QByteArray>("after");   // unit after the store

    // 0x70 is 0111 0000; shifted down by 4 and cut to three bits it gives 7. Storing 2 there gives
    // 0010 0000, which is 0x20.
    QTest::newRow("0x70 low 4..6") << QByteArray::fromHex("70") << 4 << 3 << false << true
                                   << quint64(7) << quint64(2) << QByteArray::fromHex("20");
    // Counted from the top: offset 1 width 3 of 0b0111_0000 is bits 6..4.
    QTest::newRow("0x70 top 1..3") << QByteArray::fromHex("70") << 1 << 3 << false << false
                                   << quint64(7) << quint64(5) << QByteArray::fromHex("50");
    // The bytes 34 12 form 0x1234, whose top four bits are 1. Storing 0xF makes 0xF234, written
    // back as 34 F2. The next row holds the same number in big-endian order.
    QTest::newRow("16-bit little top") << QByteArray::fromHex("3412") << 0 << 4 << false << false
                                       << quint64(1) << quint64(0xF) << QByteArray::fromHex("34F2");
    QTest::newRow("16-bit big top") << QByteArray::fromHex("1234") << 0 << 4 << true << false
                                    << quint64(1) << quint64(0xF) << QByteArray::fromHex("F234");
    QTest::newRow("32-bit big low") << QByteArray::fromHex("00000FF0") << 4 << 8 << true << true
                                    << quint64(0xFF) << quint64(0x12) << QByteArray::fromHex("00000120");
    // The unit is 0xF807060504030201. A width of 63 leaves out bit 63, so the top byte reads 78
    // instead of F8. Storing 0 must keep that one bit, hence the final 0x80.
    QTest::newRow("64-bit whole") << QByteArray::fromHex("01020304050607F8") << 0 << 63 << false << true
                                  << quint64(0x7807060504030201) << quint64(0)
                                  << QByteArray::fromHex("0000000000000080");
}

void TestByteOrder::bitField()
{
    QFETCH(QByteArray, unit);
    QFETCH(int, bitOffset);
    QFETCH(int, width);
    QFETCH(bool, big);
    QFETCH(bool, fromLow);
    QFETCH(quint64, value);
    QFETCH(quint64, stored);
    QFETCH(QByteArray, after);
    const int n = unit.size();
    QCOMPARE(getBitField(reinterpret_cast<const unsigned char *>(unit.constData()), 0, n, bitOffset,
                         width, big, fromLow),
             value);
    // Calling data() detaches the fetched copy, so the bytes kept in the test table are not
    // altered by the store.
    putBitField(reinterpret_cast<unsigned char *>(unit.data()), 0, stored, n, bitOffset, width, big,
                fromLow);
    QCOMPARE(unit, after);
    // Reading the field again shows that get and put agree on its place, beyond the match of the
    // whole unit.
    QCOMPARE(getBitField(reinterpret_cast<const unsigned char *>(unit.constData()), 0, n, bitOffset,
                         width, big, fromLow),
             stored);
}

void TestByteOrder::bitFieldRunsIntoNextByte()
{
    // A negative offset from the top: the field reaches into the byte after the
    // unit. n = 1, offset -2, width 4: bits 3..6 above the unit's bit 0.
    unsigned char buf[2] = {0xC0, 0x03};
    // working value 0x03C0: shift = 8 - 4 + 2 = 6 -> (0x3C0 >> 6) & 0xF = 0xF
    QCOMPARE(getBitField(buf, 0, 1, -2, 4, false, false), quint64(0xF));
    // Clearing bits 6 to 9 of 0x03C0 leaves 0, and 5 << 6 is 0x140: 0x40 goes into the unit and
    // 0x01 into the byte after it.
    putBitField(buf, 0, 0x5, 1, -2, 4, false, false);
    QCOMPARE(buf[0], 0x40);
    QCOMPARE(buf[1], 0x01);
    // Big-endian 2-byte unit: the following byte keeps its place.
    unsigned char big[3] = {0x00, 0x00, 0x00};
    // The shift is 16 - 2 + 1 = 15, so the two ones land on bits 15 and 16. Bit 15 is the top bit
    // of the unit, giving 80 00, and bit 16 becomes the lowest bit of the following byte.
    putBitField(big, 0, 0x3, 2, -1, 2, true, false);
    QCOMPARE(getBitField(big, 0, 2, -1, 2, true, false), quint64(0x3));
    QCOMPARE(big[0], 0x80);
    QCOMPARE(big[1], 0x00);
    QCOMPARE(big[2], 0x01);
}

void TestByteOrder::uintBE()
{
    const unsigned char b[] = {0x11, 0x22, 0x33, 0x44, 0x55};
    QCOMPARE(getUintBE(b, 0), 0u);
    QCOMPARE(getUintBE(b, 3), 0x112233u);
    // Five bytes do not fit into 32 bits: the leading 0x11 is shifted out and the last four bytes
    // remain.
    QCOMPARE(getUintBE(b, 5), 0x22334455u);
    unsigned char out[6];
    memset(out, 0xAA, sizeof out);
    // With more bytes than the value has, the leading ones become zero and the value sits at the
    // end.
    putUintBE(out, 6, 0x11223344u);
    QCOMPARE(bytesOf(out, 6), QByteArray::fromHex("000011223344"));
    // With fewer bytes only the low part is stored, so 0x11223344 in two bytes leaves 33 44.
    putUintBE(out, 2, 0x11223344u);
    QCOMPARE(bytesOf(out, 2), QByteArray::fromHex("3344"));
}

// The tests need no event loop or application object, so this main creates none.
QTEST_APPLESS_MAIN(TestByteOrder)
#include "tst_byteorder.moc"
