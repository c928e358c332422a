/*
 * Pins down the conversions between bytes and text: hexadecimal digits, lists of C-style numbers
 * and strings, hex dumps and C array source. Each slot calls plain functions on local buffers,
 * most of them fed from a data table. Buffers prefilled with 0xEE show where writing stopped, and
 * the two hex readers are run a second time with a null output, which must give the same count.
 */
#include "support/hextext.h"

#include <QTest>

class TestHexText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bytesToHex();
    void digitValues();
    void hexToBytes_data();
    void hexToBytes();
    void pack_data();
    void pack();
    void byteList_data();
    void byteList();
    void byteListBadText_data();
    void byteListBadText();
    void hexDump();
    void cArray();
};

void TestHexText::bytesToHex()
{
    // The return value counts characters without the terminator: two bytes give 4 as "01AB" and 5
    // as "01 AB", since the space stands between bytes and none follows the last.
    const unsigned char b[] = {0x01, 0xAB};
    char out[8];
    QCOMPARE(bytesToHexText(b, out, 2, false), 4);
    QCOMPARE(QByteArray(out), QByteArray("01AB"));
    QCOMPARE(bytesToHexText(b, out, 2, true), 5);
    QCOMPARE(QByteArray(out), QByteArray("01 AB"));
    // A count of zero still writes the terminator, so the buffer is a valid empty string; a
    // negative count is treated as zero.
    QCOMPARE(bytesToHexText(b, out, 0, true), 0);
    QCOMPARE(out[0], '\0');
    QCOMPARE(bytesToHexText(b, out, -3, false), 0);
}

void TestHexText::digitValues()
{
    int v = -1;
    QVERIFY(hexDigitValue('0', &v) && v == 0);
    QVERIFY(hexDigitValue('9', &v) && v == 9);
    QVERIFY(hexDigitValue('A', &v) && v == 10);
    QVERIFY(hexDigitValue('f', &v) && v == 15);
    QVERIFY(!hexDigitValue('g', &v));
    QVERIFY(!hexDigitValue('G', &v));
    QVERIFY(!hexDigitValue(' ', &v));
    // These two characters become valid digits if the top bit is dropped, so the lookup must
    // compare the whole byte. They are also negative where char is signed, which a table index
    // would have to allow for.
    QVERIFY(!hexDigitValue(char(0xC1), &v));  // 'A' + 0x80
    QVERIFY(!hexDigitValue(char(0xB0), &v));  // '0' + 0x80
}

void TestHexText::hexToBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("bytes");
    // A length of -1 reads up to the terminating zero and a limit of -1 sets no bound on the
    // output. The digit left alone after the colon becomes a whole byte: 1a, then 2, gives 1A 02.
    QTest::newRow("separator ends half byte") << QByteArray("1a:2") << -1 << -1 << QByteArray::fromHex("1A02");
    QTest::newRow("pending at end") << QByteArray("1a2") << -1 << -1 << QByteArray::fromHex("1A02");
    QTest::newRow("pending at end, limit 2") << QByteArray("1a2") << -1 << 2 << QByteArray::fromHex("1A02");
    // The limit counts output bytes: after 1A there is no room left for the pending 2, which is
    // dropped.
    QTest::newRow("limit 1") << QByteArray("1a2") << -1 << 1 << QByteArray::fromHex("1A");
    // The length counts characters of text: only "1a2" is read, so the 2 ends up alone and gives
    // 02.
    QTest::newRow("length cuts") << QByteArray("1a2b3c") << 3 << -1 << QByteArray::fromHex("1A02");
    // The literal is split because B is a hex digit and would otherwise be taken into the \xC1
    // escape.
    QTest::newRow("high byte ends half") << QByteArray("A\xC1" "B") << -1 << -1 << QByteArray::fromHex("0A0B");
    QTest::newRow("spaced") << QByteArray("01 AB ff") << -1 << -1 << QByteArray::fromHex("01ABFF");
    QTest::newRow("zero length") << QByteArray("12") << 0 << -1 << QByteArray();
    QTest::newRow("empty") << QByteArray("") << -1 << -1 << QByteArray();
}

void TestHexText::hexToBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QFETCH(int, limit);
    QFETCH(QByteArray, bytes);
    unsigned char out[16];
    memset(out, 0xEE, sizeof out);
    const int n = hexTextToBytes(text.constData(), out, length, limit);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), n), bytes);
    // The byte just past the result must still hold the fill value, so nothing was written beyond
    // the count returned.
    QCOMPARE(out[n], 0xEE);
    QCOMPARE(hexTextToBytes(text.constData(), nullptr, length, limit), n);
}

void TestHexText::pack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    // With an odd number of digits the last one fills the low half when the text ends right there,
    // giving 0C, but the high half when another character follows, giving C0 in the next row.
    QTest::newRow("ABC") << QByteArray("ABC") << QByteArray::fromHex("AB0C");
    QTest::newRow("ABC;") << QByteArray("ABC;") << QByteArray::fromHex("ABC0");
    // Unlike hexTextToBytes, a character between two digits does not end the byte: A and B still
    // pair up as AB.
    QTest::newRow("A-B") << QByteArray("A-B") << QByteArray::fromHex("AB");
    QTest::newRow("empty") << QByteArray("") << QByteArray();
    QTest::newRow("spaced") << QByteArray("de ad be ef") << QByteArray::fromHex("DEADBEEF");
}

void TestHexText::pack()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    unsigned char out[16];
    const int n = packHexDigits(text.constData(), out);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), n), bytes);
    QCOMPARE(packHexDigits(text.constData(), nullptr), n);
}

void TestHexText::byteList_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("bytes");
    // The first three items are all 16, written in hex, octal and decimal, so the list opens with
    // 10 10 10; the character and the string then add their ASCII codes.
    QTest::newRow("numbers, char, string") << QByteArray("0x10, 020, 16, 'A', \"hi\"") << 16
                                           << QByteArray::fromHex("1010104168 69");
    // A number too big for a byte keeps its low eight bits: 0x1ff gives FF. Braces and commas only
    // separate.
    QTest::newRow("braces") << QByteArray("{ 1, 2, 0x1ff }") << 16 << QByteArray::fromHex("0102FF");
    QTest::newRow("limit") << QByteArray("1 2 3 4") << 2 << QByteArray::fromHex("0102");
    // The limit also applies inside a string: three of its letters fit, and neither the rest nor
    // the 7 is stored.
    QTest::newRow("string hits limit") << QByteArray("\"abcdef\" 7") << 3 << QByteArray("abc");
    QTest::newRow("unterminated string") << QByteArray("\"ab") << 8 << QByteArray("ab");
    QTest::newRow("high bytes skipped") << QByteArray("\xE9 5") << 8 << QByteArray::fromHex("05");
    QTest::newRow("char at end") << QByteArray("'x") << 8 << QByteArray("x");
    QTest::newRow("suffix skipped") << QByteArray("10u, 0x0Fl") << 8 << QByteArray::fromHex("0A0F");
    QTest::newRow("empty") << QByteArray("") << 8 << QByteArray();
}

void TestHexText::byteList()
{
    QFETCH(QByteArray, text);
    QFETCH(int, limit);
    QFETCH(QByteArray, bytes);
    unsigned char out[32];
    memset(out, 0xEE, sizeof out);
    const int n = parseByteList(text.constData(), out, limit);
    // A failed parse returns -1, and QByteArray takes a negative size as a request to search for a
    // terminating zero, so the count is raised to 0 first.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), qMax(n, 0)), bytes);
    QCOMPARE(out[qMax(n, 0)], 0xEE);
}

void TestHexText::byteListBadText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("offset");
    // The offset is that of the first character that fits no item: "1, " takes up positions 0 to
    // 2, so the A is at 3.
    QTest::newRow("bare letter") << QByteArray("1, AB, 2") << 3;
    QTest::newRow("letter first") << QByteArray("f") << 0;
    // The digits are read as a number first, so the error lies at the a, position 2, and not at
    // the start of the item.
    QTest::newRow("number then letters") << QByteArray("12abc") << 2;
    QTest::newRow("quote at end") << QByteArray("1 '") << 2;
}

void TestHexText::byteListBadText()
{
    // Reported, not looped over nor filled with zero bytes up to the limit.
    QFETCH(QByteArray, text);
    QFETCH(int, offset);
    unsigned char out[1000];
    memset(out, 0xEE, sizeof out);
    int at = -1;
    QCOMPARE(parseByteList(text.constData(), out, int(sizeof out), &at), -1);
    QCOMPARE(at, offset);
    // Ten bytes in, the buffer must be untouched, as these texts hold at most one valid item
    // before the error.
    QCOMPARE(out[10], 0xEE);
}

void TestHexText::hexDump()
{
    const unsigned char three[] = {0x41, 0x00, 0x7E};
    // A short row is padded to full width: 13 absent bytes take three spaces each, two more spaces
    // lead to the character column, and 13 spaces fill that up. The zero byte is shown as a dot.
    const std::string expected = " 41 00 7E" + std::string(13 * 3, ' ') + "  " + "A.~" + std::string(13, ' ') + "\n";
    QCOMPARE(hexDumpText(3, three), expected);

    unsigned char sixteen[16];
    for (int i = 0; i < 16; ++i)
        sixteen[i] = static_cast<unsigned char>(0x30 + i);
    const std::string full = " 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F  0123456789:;<=>?\n";
    const std::string blank = std::string(16 * 3 + 2 + 16, ' ') + "\n";
    // A count that is a multiple of 16 is followed by one row of blanks, so 16 bytes give two
    // lines and 0 bytes give the blank one alone.
    QCOMPARE(hexDumpText(16, sixteen), full + blank);
    QCOMPARE(hexDumpText(0, nullptr), blank);
}

void TestHexText::cArray()
{
    QCOMPARE(cArrayText("x", 0, nullptr), std::string("unsigned char x[] = {\n};\n"));
    const unsigned char b[] = {1, 2, 0xFF};
    QCOMPARE(cArrayText("data", 3, b), std::string("unsigned char data[] = {\n 0x01, 0x02, 0xFF\n};\n"));
    unsigned char many[17] = {};
    const std::string text = cArrayText("m", 17, many);
    // Sixteen values go on a line, each with a space before and a comma after. The seventeenth
    // opens a second line and, being last, has no comma.
    const std::string line16 = [] { std::string s; for (int i = 0; i < 16; ++i) s += " 0x00,"; return s + "\n"; }();
    QCOMPARE(text, "unsigned char m[] = {\n" + line16 + " 0x00\n};\n");
}

QTEST_APPLESS_MAIN(TestHexText)
#include "tst_hextext.moc"
