/*
 * Checks how a debug value turns into text: numbers in several radixes, characters, floating
 * values, type names, raw bytes and tab expansion. Each _data method fills a table, and the method
 * of the same name runs once per row. The global rows added in initTestCase_data multiply this, so
 * Qt Test repeats every table for each of them, with init and cleanup entering and leaving the
 * row's locale around each run. The expected texts are the same for all global rows, which is how
 * the tests show that the output does not follow the locale.
 */
#include "debugger/expressions/debugvalue.h"

#include "tests/expressions/localerows.h"
#include "tests/expressions/testmarker.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Spells out long runs of digits by count, so that an expected width such as 32 can be read
// directly from the row.
QString repeated(const char *piece, int count)
{
    return QString::fromLatin1(piece).repeated(count);
}

} // namespace

class TestValueDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows added here are global data in Qt Test: they combine with the local rows of each test
    // method instead of belonging to one test.
    void initTestCase_data() { addLocaleRows(); }
    void init() { ENTER_ROW_LOCALE(); }
    void cleanup() { leaveRowLocale(); }

    void toString_data();
    void toString();
    void typeName_data();
    void typeName();
    void fromBytes_data();
    void fromBytes();
    void expandTabs_data();
    void expandTabs();

private:
    // A member and not a local of the _data methods, because the rows receive its address and are
    // used after those methods have returned.
    TestMarker m_marker;
};

// The columns after the value are the arguments of toString in call order, followed by the
// expected text. A group of 0 means no digit grouping.
void TestValueDisplay::toString_data()
{
    QTest::addColumn<DebugValue>("value");
    QTest::addColumn<int>("radix");
    QTest::addColumn<bool>("asUnsigned");
    QTest::addColumn<bool>("asCharacter");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("text");
    m_marker.address = 0x2468;
    // The second argument is the size in bytes. It fixes how many bits the non-decimal and
    // unsigned forms show, so -1 in 4 bytes becomes 2^32 - 1 = 4294967295, not a 64-bit number.
    const DebugValue minusOne(qint64(-1), 4);
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("-1 decimal") << minusOne << 10 << false << false << QString() << 0 << QStringLiteral("-1");
    QTest::newRow("-1 unsigned") << minusOne << 10 << true << false << QString() << 0 << QStringLiteral("4294967295");
    // Groups are counted from the right and separated by an apostrophe, whatever the locale's own
    // separator is.
    QTest::newRow("-1 unsigned grouped") << minusOne << 10 << true << false << QString() << 3
                                         << QStringLiteral("4'294'967'295");
    QTest::newRow("-1 hexadecimal") << minusOne << 16 << false << false << QString() << 0 << QStringLiteral("0xffffffff");
    // 32 bits need 11 octal digits, and the leading one holds just two bits, hence 3 followed by
    // ten sevens. The 0 in front is the prefix.
    QTest::newRow("-1 octal") << minusOne << 8 << false << false << QString() << 0 << QStringLiteral("037777777777");
    QTest::newRow("-1 binary") << minusOne << 2 << false << false << QString() << 0
                               << QStringLiteral("0b") + repeated("1", 32);
    QTest::newRow("-1 binary grouped") << minusOne << 2 << false << false << QString() << 4
                                       << QStringLiteral("0b") + QStringList(8, QStringLiteral("1111")).join(u'\'');
    QTest::newRow("byte 5 binary") << DebugValue(quint64(5), 1) << 2 << false << false << QString() << 0
                                   << QStringLiteral("0b00000101");
    // The third argument is a width in bits and takes precedence over the byte size: three binary
    // digits here, where the plain byte above shows eight.
    QTest::newRow("3-bit field binary") << DebugValue(quint64(5), 1, 3) << 2 << false << false << QString() << 0
                                        << QStringLiteral("0b101");
    QTest::newRow("3-bit field hexadecimal") << DebugValue(quint64(5), 1, 3) << 16 << false << false << QString() << 0
                                             << QStringLiteral("0x5");
    // Padding rounds the width up to whole hexadecimal digits: 12 bits give three digits, and the
    // 3-bit field above gives one.
    QTest::newRow("12-bit field hexadecimal") << DebugValue(quint64(5), 2, 12) << 16 << false << false << QString() << 0
                                              << QStringLiteral("0x005");
    // A signed field takes its sign from its own top bit: 5 is 101 in three bits, so the value is
    // 5 - 8 = -3.
    QTest::newRow("signed field decimal") << DebugValue(qint64(5), 1, 3) << 10 << false << false << QString() << 0
                                          << QStringLiteral("-3");
    // Octal padding covers the size, 16 bits in six digits, and the prefix adds one more 0: "0" +
    // "000012". In the same way a byte gets three digits and 8 bytes get 22.
    QTest::newRow("short 10 octal") << DebugValue(quint64(10), 2) << 8 << false << false << QString() << 0
                                    << QStringLiteral("0000012");
    QTest::newRow("byte octal") << DebugValue(quint64(8), 1) << 8 << false << false << QString() << 0
                                << QStringLiteral("0010");
    QTest::newRow("long long octal") << DebugValue(quint64(1), 8) << 8 << false << false << QString() << 0
                                     << QStringLiteral("0") + repeated("0", 21) + QLatin1Char('1');
    QTest::newRow("odd size octal has no padding") << DebugValue(quint64(8), 3) << 8 << false << false << QString() << 0
                                                   << QStringLiteral("010");
    // Padding comes before grouping, so the zeros are grouped too, and the 0x prefix is not
    // counted as digits.
    QTest::newRow("255 hexadecimal grouped") << DebugValue(quint64(255), 4) << 16 << false << false << QString() << 4
                                             << QStringLiteral("0x0000'00ff");
    QTest::newRow("1234567 grouped") << DebugValue(quint64(1234567), 4) << 10 << false << false << QString() << 3
                                     << QStringLiteral("1'234'567");
    QTest::newRow("-1234567 grouped") << DebugValue(qint64(-1234567), 8) << 10 << false << false << QString() << 3
                                      << QStringLiteral("-1'234'567");
    // The magnitude 2^63 does not fit in qint64, so code that negates the number before printing
    // its digits would overflow on this row.
    QTest::newRow("most negative") << DebugValue(std::numeric_limits<qint64>::min(), 8) << 10 << false << false
                                   << QString() << 0 << QStringLiteral("-9223372036854775808");
    QTest::newRow("unsigned ignores its bit width in decimal") << DebugValue(quint64(5), 1, 3) << 10 << false << false
                                                               << QString() << 0 << QStringLiteral("5");
    // Bits above the size are dropped: 0x1FF in one byte shows as 0xff.
    QTest::newRow("payload beyond the size") << DebugValue(quint64(0x1FF), 1) << 16 << false << false << QString() << 0
                                             << QStringLiteral("0xff");
    QTest::newRow("letter A") << DebugValue(qint64(65), 1) << 10 << false << true << QString() << 0
                              << QStringLiteral("A");
    QTest::newRow("line feed") << DebugValue(qint64(10), 1) << 16 << false << true << QString() << 0
                               << QStringLiteral("\\u000a");
    QTest::newRow("smiley") << DebugValue(quint64(0x263A), 2) << 10 << false << true << QString() << 0
                            << QStringLiteral("\\u263a");
    QTest::newRow("DEL") << DebugValue(quint64(0x7F), 1) << 10 << false << true << QString() << 0
                         << QStringLiteral("\\u007f");
    // 0x10041 & 0xFFFF is 0x41, the letter A.
    QTest::newRow("character from the low 16 bits") << DebugValue(quint64(0x10041), 4) << 10 << false << true
                                                     << QString() << 0 << QStringLiteral("A");
    QTest::newRow("character of a double's bits") << DebugValue(8, 1.0) << 10 << false << true << QString() << 0
                                                  << QStringLiteral("\\u0000");
    QTest::newRow("0.1") << DebugValue(8, 0.1) << 10 << false << false << QString() << 0 << QStringLiteral("0.1");
    // The unsigned flag and the group of 3 leave a floating value alone, and the decimal separator
    // stays a point under a locale that writes a comma.
    QTest::newRow("1.5, not 1,5") << DebugValue(8, 1.5) << 10 << true << false << QString() << 3
                                  << QStringLiteral("1.5");
    QTest::newRow("0.1 hexadecimal") << DebugValue(8, 0.1) << 16 << false << false << QString() << 0
                                     << QStringLiteral("0x3fb999999999999a");
    // The size selects the format whose bits are shown: 4 bytes give the single-precision pattern
    // of 1.0, and 2 bytes in the next row give the half-precision one.
    QTest::newRow("single hexadecimal") << DebugValue(4, 1.0) << 16 << false << false << QString() << 0
                                        << QStringLiteral("0x3f800000");
    QTest::newRow("half hexadecimal") << DebugValue(2, 1.0) << 16 << false << false << QString() << 0
                                      << QStringLiteral("0x3c00");
    // The largest finite half is 65504, so 70000 becomes infinity: exponent field all ones and
    // fraction zero, which is 0x7c00.
    QTest::newRow("half 70000 is infinity") << DebugValue(2, 70000.0) << 16 << false << false << QString() << 0
                                            << QStringLiteral("0x7c00");
    // Sign 1, exponent 1 + 15 = 16 as 10000, then ten zero fraction bits.
    QTest::newRow("half binary") << DebugValue(2, -2.0) << 2 << false << false << QString() << 0
                                 << QStringLiteral("0b1100000000000000");
    // The digits are zeros for this size, but the padding still follows it: 16 bytes make 32
    // hexadecimal digits.
    QTest::newRow("binary128 has no bits here") << DebugValue(16, 1.0) << 16 << false << false << QString() << 0
                                                << QStringLiteral("0x") + repeated("0", 32);
    QTest::newRow("chosen format") << DebugValue(8, 3.14159) << 10 << false << false << QStringLiteral("%.2f") << 0
                                   << QStringLiteral("3.14");
    // A format like this must not reach a printf-style function with a double: %s would read it as
    // a pointer and %n would write through one. The default text is expected instead.
    QTest::newRow("unsafe format falls back") << DebugValue(8, 2.5) << 10 << false << false << QStringLiteral("%s %n")
                                              << 0 << QStringLiteral("2.5");
    // The given format is not applied to NaN, for which C's %f would print nan in lower case.
    QTest::newRow("NaN") << DebugValue(8, std::nan("")) << 10 << false << false << QStringLiteral("%f") << 0
                         << QStringLiteral("NaN");
    QTest::newRow("infinity") << DebugValue(4, inf) << 10 << false << false << QString() << 0 << QStringLiteral("Inf");
    QTest::newRow("negative infinity") << DebugValue(8, -inf) << 10 << false << false << QString() << 0
                                       << QStringLiteral("-Inf");
    // Radix, character flag and group have no effect on a boolean.
    QTest::newRow("true in any radix") << DebugValue(true) << 16 << false << true << QString() << 4
                                       << QStringLiteral("true");
    QTest::newRow("false") << DebugValue(false) << 10 << false << false << QString() << 0 << QStringLiteral("false");
    QTest::newRow("string") << DebugValue(QStringLiteral("text"), 4, 7) << 16 << false << true << QString() << 0
                            << QStringLiteral("text");
    // A marker shows its address, set to 0x2468 above, padded to eight hexadecimal digits even
    // though radix 10 is requested.
    QTest::newRow("marker") << DebugValue(&m_marker) << 10 << false << false << QString() << 0
                            << QStringLiteral("0x00002468");
    QTest::newRow("empty") << DebugValue() << 10 << false << true << QString() << 0 << QString();
    // 5 is 1 * 3 + 2, so its digits are 12. The prefix and the padding are tied to radixes 2, 8
    // and 16.
    QTest::newRow("radix 3 has no prefix or padding") << DebugValue(quint64(5), 4) << 3 << false << false << QString()
                                                      << 0 << QStringLiteral("12");
    // A radix that cannot be used gives an empty text, here for 0 and in the next row for 99.
    QTest::newRow("radix 0") << DebugValue(quint64(5), 4) << 0 << false << false << QString() << 0 << QString();
    QTest::newRow("radix 99") << DebugValue(qint64(-5), 8) << 99 << true << false << QString() << 0 << QString();
    // Padding to the full size would take 2000 digits. It stops at 64: 63 zeros and the 1.
    QTest::newRow("huge size, padding stops") << DebugValue(quint64(1), 1000) << 16 << false << false << QString() << 0
                                              << QStringLiteral("0x") + repeated("0", 63) + QLatin1Char('1');
}

void TestValueDisplay::toString()
{
    QFETCH(DebugValue, value);
    QFETCH(int, radix);
    QFETCH(bool, asUnsigned);
    QFETCH(bool, asCharacter);
    QFETCH(QString, format);
    QFETCH(int, group);
    QFETCH(QString, text);
    QCOMPARE(value.toString(radix, asUnsigned, asCharacter, format, group), text);
}

// The byteForChar flag matters for the signed one-byte integer, which becomes "byte" instead of
// "char". The rows for short and unsigned char set it as well, to show that their names do not
// change.
void TestValueDisplay::typeName_data()
{
    QTest::addColumn<DebugValue>("value");
    QTest::addColumn<bool>("byteForChar");
    QTest::addColumn<QString>("name");
    QTest::newRow("boolean") << DebugValue(true) << false << QStringLiteral("boolean");
    QTest::newRow("char") << DebugValue(qint64(0), 1) << false << QStringLiteral("char");
    QTest::newRow("byte") << DebugValue(qint64(0), 1) << true << QStringLiteral("byte");
    QTest::newRow("short") << DebugValue(qint64(0), 2) << true << QStringLiteral("short");
    QTest::newRow("int") << DebugValue(qint64(0), 4) << false << QStringLiteral("int");
    QTest::newRow("long long") << DebugValue(qint64(0), 8) << false << QStringLiteral("long long");
    QTest::newRow("signed of 3 bytes") << DebugValue(qint64(0), 3) << false << QStringLiteral("unknown");
    QTest::newRow("unsigned char") << DebugValue(quint64(0), 1) << true << QStringLiteral("unsigned char");
    QTest::newRow("unsigned short") << DebugValue(quint64(0), 2) << false << QStringLiteral("unsigned short");
    QTest::newRow("unsigned int") << DebugValue(quint64(0), 4) << false << QStringLiteral("unsigned int");
    QTest::newRow("unsigned long long") << DebugValue(quint64(0), 8) << false << QStringLiteral("unsigned long long");
    QTest::newRow("unsigned of 16 bytes") << DebugValue(quint64(0), 16) << false << QStringLiteral("unknown");
    QTest::newRow("string") << DebugValue(QStringLiteral("s"), 1, 0) << false << QStringLiteral("string");
    QTest::newRow("marker") << DebugValue(&m_marker) << false << QStringLiteral("marker");
    QTest::newRow("float") << DebugValue(4, 0.0) << false << QStringLiteral("float");
    QTest::newRow("double") << DebugValue(8, 0.0) << false << QStringLiteral("double");
    // Among the floating sizes tested, 4 gives "float", while 2 and 8 give "double".
    QTest::newRow("half is double") << DebugValue(2, 0.0) << false << QStringLiteral("double");
    QTest::newRow("none") << DebugValue() << false << QStringLiteral("unknown");
}

void TestValueDisplay::typeName()
{
    QFETCH(DebugValue, value);
    QFETCH(bool, byteForChar);
    QFETCH(QString, name);
    QCOMPARE(value.typeName(byteForChar), name);
}

void TestValueDisplay::fromBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("quote");
    QTest::addColumn<QString>("text");
    // The surrounding quotes are added without escaping the one inside, so the text ends in two
    // quote characters.
    QTest::newRow("a, tab, b, quote") << QByteArray("a\tb\"") << 4 << true << true << QStringLiteral("\"a\\tb\"\"");
    QTest::newRow("DEL") << QByteArray("\x7f") << 1 << true << false << QStringLiteral("\\177");
    // The byte has to be treated as unsigned: where char is signed, 0xFF is -1, and its octal
    // digits after sign extension would not be the expected 377.
    QTest::newRow("0xFF") << QByteArray("\xff") << 1 << true << false << QStringLiteral("\\377");
    QTest::newRow("0x80") << QByteArray("\x80") << 1 << true << false << QStringLiteral("\\200");
    // The bytes are escaped one by one and not decoded as UTF-8, so a two-byte character yields
    // two escapes.
    QTest::newRow("UTF-8 bytes are escaped") << QByteArray("\xc3\xa9") << 2 << true << false
                                             << QStringLiteral("\\303\\251");
    QTest::newRow("without escape as Latin-1") << QByteArray("\xff\t") << 2 << false << false
                                               << QStringLiteral("\u00ff\t");
    QTest::newRow("control escapes") << QByteArray("\a\b\t\n\v\f\r") << 7 << true << false
                                     << QStringLiteral("\\a\\b\\t\\n\\v\\f\\r");
    // Controls without a letter escape use three octal digits, padded with zeros: 0x1b is 27,
    // written as \033.
    QTest::newRow("other controls in octal") << QByteArray("\x01\x1b\x06\x0e") << 4 << true << false
                                             << QStringLiteral("\\001\\033\\006\\016");
    QTest::newRow("backslash and quote stay") << QByteArray("\\'\"") << 3 << true << false
                                              << QStringLiteral("\\'\"");
    // The explicit size keeps the bytes after the embedded zero in the array. Without it,
    // QByteArray would end at "ab" and the row would not show that the conversion itself stops
    // there.
    QTest::newRow("stops at a zero byte") << QByteArray("ab\0cd", 5) << 5 << true << true << QStringLiteral("\"ab\"");
    QTest::newRow("at most length bytes") << QByteArray("abcdef") << 3 << false << false << QStringLiteral("abc");
    QTest::newRow("nothing, quoted") << QByteArray("x") << 0 << true << true << QStringLiteral("\"\"");
    QTest::newRow("negative length") << QByteArray("x") << -1 << true << false << QString();
}

void TestValueDisplay::fromBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    QFETCH(bool, escape);
    QFETCH(bool, quote);
    QFETCH(QString, text);
    // The length is passed separately from the pointer, so a row can ask for fewer bytes than the
    // array holds, or for a negative count.
    const DebugValue value(bytes.constData(), length, escape, quote);
    QCOMPARE(value.kind(), DebugValue::String);
    QCOMPARE(value.text(), text);
    // The size stays the requested length, not the length of the text: the row with a zero byte
    // has size 5 although only "ab" is shown.
    QCOMPARE(value.size(), length);
    QCOMPARE(value.toSigned(), qint64(0));
    // The radix does not affect a string, so the output equals the stored text, including quotes
    // and escapes.
    QCOMPARE(value.toString(16, false, false, QString(), 0), text);
}

// Tab stops lie at multiples of 8, and a tab adds 8 - column % 8 spaces: six after "ab", one after
// seven characters and eight when already at a stop.
void TestValueDisplay::expandTabs_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expanded");
    QTest::newRow("to column 8") << QByteArray("ab\tc") << QByteArray("ab      c");
    QTest::newRow("at least one space") << QByteArray("abcdefg\tx") << QByteArray("abcdefg x");
    QTest::newRow("at a stop, a whole tab") << QByteArray("abcdefgh\tx") << QByteArray("abcdefgh        x");
    QTest::newRow("leading tab") << QByteArray("\t") << QByteArray("        ");
    // The first tab fills columns 1 to 7 and the second a whole stop, 15 spaces in all.
    QTest::newRow("two tabs") << QByteArray("a\t\tb") << QByteArray("a               b");
    QTest::newRow("no tab") << QByteArray("plain") << QByteArray("plain");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Columns count bytes, not characters: three bytes precede the tab, so it adds five spaces.
    // The zero byte is copied like any other, which is why both arrays are given explicit sizes.
    QTest::newRow("bytes pass unchanged") << QByteArray("\xff\xc3\xa9\t\0z", 6)
                                          << QByteArray("\xff\xc3\xa9     \0z", 10);
}

void TestValueDisplay::expandTabs()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expanded);
    // The :: is required, because inside the class the plain name finds the test slot expandTabs,
    // which hides the global function.
    const std::string result = ::expandTabs(text.toStdString());
    // Built from pointer and size, because the pointer alone would cut the result at an embedded
    // zero.
    QCOMPARE(QByteArray(result.data(), qsizetype(result.size())), expanded);
}

QTEST_GUILESS_MAIN(TestValueDisplay)
#include "tst_valuedisplay.moc"
