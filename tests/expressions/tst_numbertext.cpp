/*
 * Checks reading integers and doubles from text and writing them back as text, under each locale
 * row. Two ways of reading stand side by side: the parse functions take what they can and always
 * return a number, while the read functions return an empty optional unless the whole text is a
 * proper literal. Integer formatting is tested over radix, padding and grouping, and double
 * formatting takes a printf-style format that isFloatFormat must accept first. Tables written by
 * hand cover the edges, and Python scripts supply further integer cases with their expected
 * results.
 */
#include "debugger/expressions/numbertext.h"

#include "tests/expressions/localerows.h"
#include "tests/expressions/pythonoracle.h"

#include <QTest>
#include <QByteArrayList>

#include <cmath>
#include <limits>
#include <string>

class TestNumberText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The locale rows matter most for doubles: the decimal sign is expected to be a point even
    // where the locale writes a comma.
    void initTestCase_data() { addLocaleRows(); }
    void init() { ENTER_ROW_LOCALE(); }
    void cleanup() { leaveRowLocale(); }

    void parseIntegers_data();
    void parseIntegers();
    void parseIntegersLikePython();
    void readIntegerLiterals_data();
    void readIntegerLiterals();
    void readDoubles_data();
    void readDoubles();
    void parseDoubles_data();
    void parseDoubles();
    void formatIntegers_data();
    void formatIntegers();
    void formatIntegersLikePython();
    void formatDoubles_data();
    void formatDoubles();
    void unsafeFormatsFallBack_data();
    void unsafeFormatsFallBack();
};

// These rows describe the lenient reading, which reports no errors. Odd input still has one
// defined result, and code that relies on it would notice a change.
void TestNumberText::parseIntegers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("value");
    const quint64 max = std::numeric_limits<quint64>::max();
    QTest::newRow("hexadecimal") << QByteArray("0x1F") << quint64(31);
    QTest::newRow("upper-case X, mixed digits") << QByteArray("0XaB") << quint64(0xAB);
    QTest::newRow("octal") << QByteArray("017") << quint64(15);
    QTest::newRow("binary") << QByteArray("0b101") << quint64(5);
    QTest::newRow("apostrophes and suffix") << QByteArray("1'000'000UL") << quint64(1000000);
    // The minus sign negates modulo 2^64, so -5 becomes 2^64 - 5, which is max - 4. Read as
    // signed, the same bits are -5 again.
    QTest::newRow("minus wraps") << QByteArray("-5") << max - 4;
    QTest::newRow("lone zero") << QByteArray("0") << quint64(0);
    QTest::newRow("empty") << QByteArray("") << quint64(0);
    QTest::newRow("sign before prefix") << QByteArray("-0x10") << quint64(0) - 16;
    QTest::newRow("plus") << QByteArray("+7") << quint64(7);
    QTest::newRow("leading white space") << QByteArray(" \t\n42") << quint64(42);
    // 0 makes octal, then 'B' counts 11 and '1' 1: 11 * 8 + 1.
    QTest::newRow("upper-case B is no binary prefix") << QByteArray("0B1") << quint64(89);
    // The leading 0 selects radix 8, yet the 9 is still taken at its face value: 0 * 8 + 9 = 9.
    QTest::newRow("digits not checked against radix") << QByteArray("09") << quint64(9);
    // Letters go on counting after 9, so z is 35, and 12 * 10 + 35 = 155 even in radix 10.
    QTest::newRow("letter digit") << QByteArray("12z") << quint64(1235 - 1080);
    // The first suffix letter stops the reading, and the 5 behind it is ignored rather than
    // refused.
    QTest::newRow("suffix ends the digits") << QByteArray("7U5") << quint64(7);
    QTest::newRow("lower-case suffix") << QByteArray("0x10ull") << quint64(16);
    QTest::newRow("prefix alone") << QByteArray("0x") << quint64(0);
    QTest::newRow("largest") << QByteArray("18446744073709551615") << max;
    // 2^64 needs 65 bits; the top one is lost and 0 is left.
    QTest::newRow("one beyond wraps") << QByteArray("18446744073709551616") << quint64(0);
    QTest::newRow("all ones in hexadecimal") << QByteArray("0xffff'ffff'ffff'ffff") << max;
    // The literal is split because \034 in one piece would be a single octal escape. The explicit
    // length 5 keeps the zero byte and the digits behind it in the array.
    QTest::newRow("zero byte ends the text") << QByteArray("12\0" "34", 5) << quint64(12);
    // After a sign blanks are no longer skipped. The blank has code 32 and counts as 32 - 55 =
    // -23, so the digits give -23 * 10 + 1 = -229 and the minus turns that into 229, all modulo
    // 2^64.
    QTest::newRow("blank after sign is a digit") << QByteArray("- 1") << quint64(0) - (quint64(' ') - 55) * 10 - 1;
}

void TestNumberText::parseIntegers()
{
    QFETCH(QByteArray, text);
    QFETCH(quint64, value);
    // The view is built from pointer and size. Built from the pointer alone it would end at the
    // first zero byte, and the rows with one would test nothing.
    const std::string_view view(text.constData(), std::size_t(text.size()));
    QCOMPARE(parseUnsignedInteger(view), value);
    // Both functions must give the same 64 bits, so a single expected value serves the signed
    // reading too.
    QCOMPARE(parseSignedInteger(view), qint64(value));
}

void TestNumberText::parseIntegersLikePython()
{
    QString error;
    const QList<QByteArrayList> lines
        = pythonOracleLines("integer_texts.py", {QStringLiteral("4711"), QStringLiteral("3000")}, error);
    if (!error.isEmpty())
        QFAIL(qPrintable(error));
    for (const QByteArrayList &words : lines) {
        QCOMPARE(words.size(), 2);
        // The text arrives as hexadecimal digits, so it can hold blanks or control characters
        // without being split into further words.
        const QByteArray text = QByteArray::fromHex(words[0]);
        const std::string_view view(text.constData(), std::size_t(text.size()));
        if (parseUnsignedInteger(view) != words[1].toULongLong())
            QFAIL(qPrintable(QStringLiteral("\"%1\" read as %2, python says %3")
                                 .arg(QString::fromLatin1(text))
                                 .arg(parseUnsignedInteger(view))
                                 .arg(QString::fromLatin1(words[1]))));
        QCOMPARE(parseSignedInteger(view), qint64(words[1].toULongLong()));
    }
}

// An empty optional stands for a refusal. Many of these texts also appear in the lenient table,
// where they still produce a number.
void TestNumberText::readIntegerLiterals_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<quint64>>("value");
    const std::optional<quint64> none;
    const quint64 max = std::numeric_limits<quint64>::max();
    QTest::newRow("decimal") << QByteArray("42") << std::optional<quint64>(42);
    QTest::newRow("white space around") << QByteArray(" \t42 \n") << std::optional<quint64>(42);
    QTest::newRow("hexadecimal, both cases") << QByteArray("0XaB") << std::optional<quint64>(0xAB);
    QTest::newRow("octal") << QByteArray("017") << std::optional<quint64>(15);
    QTest::newRow("lone zero") << QByteArray("0") << std::optional<quint64>(0);
    // The zero is both the octal prefix and the only digit; a suffix after it must not make the
    // reader miss that digit.
    QTest::newRow("zero with suffix") << QByteArray("0u") << std::optional<quint64>(0);
    QTest::newRow("binary") << QByteArray("0b101") << std::optional<quint64>(5);
    QTest::newRow("separators and suffix") << QByteArray("1'000'000UL") << std::optional<quint64>(1000000);
    QTest::newRow("long long unsigned") << QByteArray("7llu") << std::optional<quint64>(7);
    // A sign still wraps modulo 2^64, although a number too large for 64 bits is refused further
    // down.
    QTest::newRow("minus wraps") << QByteArray("-5") << std::optional<quint64>(max - 4);
    QTest::newRow("sign before prefix") << QByteArray("-0x10") << std::optional<quint64>(quint64(0) - 16);
    QTest::newRow("largest") << QByteArray("0xffff'ffff'ffff'ffff") << std::optional<quint64>(max);
    QTest::newRow("letters") << QByteArray("zzz") << none;
    QTest::newRow("letter O") << QByteArray("1O") << none;
    QTest::newRow("hexadecimal G") << QByteArray("0x1G") << none;
    // Digits are checked against the radix here, so 09 is refused where the lenient reading gives
    // 9.
    QTest::newRow("9 in octal") << QByteArray("09") << none;
    QTest::newRow("2 in binary") << QByteArray("0b12") << none;
    QTest::newRow("prefix alone") << QByteArray("0x") << none;
    QTest::newRow("empty") << QByteArray("") << none;
    QTest::newRow("sign alone") << QByteArray("-") << none;
    QTest::newRow("blank after sign") << QByteArray("- 1") << none;
    // A separator must stand between two digits. One after the prefix, two in a row or one at the
    // end each make the text invalid.
    QTest::newRow("separator first after prefix") << QByteArray("0x'1") << none;
    QTest::newRow("two separators") << QByteArray("1''0") << none;
    QTest::newRow("separator at the end") << QByteArray("1'") << none;
    QTest::newRow("digits after a suffix") << QByteArray("7U5") << none;
    // The suffix may hold one U and one L or LL, and the two letters of LL must have the same
    // case.
    QTest::newRow("U twice") << QByteArray("1uU") << none;
    QTest::newRow("L of two cases") << QByteArray("1lL") << none;
    QTest::newRow("L three times") << QByteArray("1lll") << none;
    QTest::newRow("one beyond 64 bits") << QByteArray("18446744073709551616") << none;
    // The letters behind the zero byte would be refused if they were read, so the result 42 or 12
    // cannot hide a longer reading: here 12 shows that the text ended at the zero.
    QTest::newRow("zero byte ends the text") << QByteArray("12\0" "zz", 5) << std::optional<quint64>(12);
    QTest::newRow("a blank inside") << QByteArray("1 2") << none;
}

// The strict reading refuses what the lenient one turns into a number.
void TestNumberText::readIntegerLiterals()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<quint64>, value);
    QCOMPARE(readIntegerLiteral(std::string_view(text.constData(), std::size_t(text.size()))), value);
}

// The whole text must be one number, with only white space allowed around it. The comma is refused
// under each locale instead of being taken as a decimal sign.
void TestNumberText::readDoubles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<double>>("value");
    QTest::newRow("decimal point") << QByteArray("1.5") << std::optional<double>(1.5);
    QTest::newRow("exponent, blanks around") << QByteArray("  -2.25e3 ") << std::optional<double>(-2250.0);
    QTest::newRow("integer") << QByteArray("7") << std::optional<double>(7.0);
    QTest::newRow("letter after the number") << QByteArray("1O") << std::optional<double>();
    QTest::newRow("comma") << QByteArray("1,5") << std::optional<double>();
    QTest::newRow("empty") << QByteArray("") << std::optional<double>();
    QTest::newRow("word") << QByteArray("zzz") << std::optional<double>();
}

void TestNumberText::readDoubles()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<double>, value);
    QCOMPARE(readDouble(std::string_view(text.constData(), std::size_t(text.size()))), value);
}

// Here the longest leading part that forms a number counts and the rest is ignored, so 0.25V gives
// 0.25. A text without any number gives 0.0, which cannot be told apart from a real zero.
void TestNumberText::parseDoubles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal point") << QByteArray("1.5") << 1.5;
    QTest::newRow("exponent and blanks") << QByteArray("  -2.25e3") << -2250.0;
    QTest::newRow("hexadecimal float") << QByteArray("0x1p4") << 16.0;
    // Under a locale with a decimal comma a reader that followed it would give 1.5; the expected
    // 1.0 catches that.
    QTest::newRow("comma ends the number") << QByteArray("1,5") << 1.0;
    QTest::newRow("trailing text") << QByteArray("0.25V") << 0.25;
    QTest::newRow("no number") << QByteArray("abc") << 0.0;
    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("infinity") << QByteArray("-inf") << -std::numeric_limits<double>::infinity();
    // The literal is split for the same reason as among the integers: \01 would be one octal
    // escape.
    QTest::newRow("zero byte ends the text") << QByteArray("2.5\0" "1", 5) << 2.5;
}

void TestNumberText::parseDoubles()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    QCOMPARE(parseDouble(std::string_view(text.constData(), std::size_t(text.size()))), value);
}

// The value column holds plain 64-bit patterns, and isSigned decides how they are read. The
// minimum counts digits only, without sign or separators, and groups are counted from the right.
void TestNumberText::formatIntegers_data()
{
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("radix");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("text");
    const quint64 max = std::numeric_limits<quint64>::max();
    const quint64 int64Min = quint64(1) << 63;
    // 255 is ff, padded to eight digits and then split into fours, so the padding zeros are
    // grouped as well.
    QTest::newRow("padded and grouped") << false << quint64(255) << 16 << 8 << 4 << QStringLiteral("0000'00ff");
    QTest::newRow("negative grouped") << true << quint64(-1234567) << 10 << 0 << 3 << QStringLiteral("-1'234'567");
    QTest::newRow("binary") << false << quint64(5) << 2 << 0 << 0 << QStringLiteral("101");
    QTest::newRow("zero has one digit") << false << quint64(0) << 10 << 0 << 3 << QStringLiteral("0");
    // Four digits in groups of two need one separator. A separator is due only when another digit
    // follows on the left, so none opens the text.
    QTest::newRow("no separator at the left end") << false << quint64(0xabcd) << 16 << 4 << 2
                                                  << QStringLiteral("ab'cd");
    QTest::newRow("group wider than the digits") << false << quint64(0xff) << 16 << 4 << 4 << QStringLiteral("00ff");
    QTest::newRow("radix 36") << false << quint64(36 * 36 - 1) << 36 << 0 << 0 << QStringLiteral("zz");
    QTest::newRow("unsigned view of -1") << false << max << 10 << 0 << 3
                                         << QStringLiteral("18'446'744'073'709'551'615");
    // 2^63 has no positive counterpart in qint64, so the magnitude has to be formed in unsigned
    // arithmetic.
    QTest::newRow("most negative") << true << int64Min << 10 << 0 << 0 << QStringLiteral("-9223372036854775808");
    QTest::newRow("most negative in binary") << true << int64Min << 2 << 0 << 0
                                             << QStringLiteral("-1") + QString(63, u'0');
    // With 64 digits and 63 separators this is the longest unsigned result, 127 characters; a sign
    // can add one more.
    QTest::newRow("64 binary digits, each its own group")
        << false << max << 2 << 64 << 1 << QStringList(64, QStringLiteral("1")).join(u'\'');
    // A minimum above 64 is cut to 64, as many digits as the longest binary number has. This
    // bounds the length of the text whatever minimum is asked for.
    QTest::newRow("padding stops at 64 digits") << false << quint64(1) << 16 << 65 << 0
                                                << QString(63, u'0') + QLatin1Char('1');
    QTest::newRow("huge minimum, grouped") << false << quint64(0) << 2 << 1000000 << 1
                                           << QStringList(64, QStringLiteral("0")).join(u'\'');
    // A negative minimum or group acts like 0: no padding and no separators.
    QTest::newRow("negative minimum and group") << false << quint64(1234) << 10 << -5 << -3 << QStringLiteral("1234");
    // The minimum of 4 applies to the digits alone, so the sign makes the text five characters
    // long.
    QTest::newRow("signed padding goes after the sign") << true << quint64(-5) << 10 << 4 << 0
                                                        << QStringLiteral("-0005");
    // A radix outside 2 to 36 gives an empty text. Radix 0 or 1 could not be divided down to
    // digits, and above 36 the letters run out.
    QTest::newRow("radix 1") << false << quint64(7) << 1 << 0 << 0 << QString();
    QTest::newRow("radix 0") << true << quint64(7) << 0 << 0 << 0 << QString();
    QTest::newRow("radix 37") << false << quint64(7) << 37 << 0 << 0 << QString();
    QTest::newRow("negative radix") << true << quint64(-7) << -16 << 0 << 0 << QString();
}

void TestNumberText::formatIntegers()
{
    QFETCH(bool, isSigned);
    QFETCH(quint64, value);
    QFETCH(int, radix);
    QFETCH(int, minimum);
    QFETCH(int, group);
    QFETCH(QString, text);
    if (isSigned)
        QCOMPARE(formatSignedInteger(qint64(value), radix, minimum, group), text);
    else
        QCOMPARE(formatUnsignedInteger(value, radix, minimum, group), text);
}

void TestNumberText::formatIntegersLikePython()
{
    QString error;
    const QList<QByteArrayList> lines
        = pythonOracleLines("integer_digits.py", {QStringLiteral("1216"), QStringLiteral("3000")}, error);
    if (!error.isEmpty())
        QFAIL(qPrintable(error));
    for (const QByteArrayList &words : lines) {
        // The six words are the signed flag, the value, the radix, the minimum, the group and the
        // expected text.
        QCOMPARE(words.size(), 6);
        const bool isSigned = words[0] == "1";
        const int radix = words[2].toInt();
        const int minimum = words[3].toInt();
        const int group = words[4].toInt();
        // Each kind needs its own conversion: an unsigned value above 2^63 - 1 does not fit
        // toLongLong, and a negative one does not fit toULongLong. Both would come back as 0.
        const QString text = isSigned ? formatSignedInteger(words[1].toLongLong(), radix, minimum, group)
                                      : formatUnsignedInteger(words[1].toULongLong(), radix, minimum, group);
        if (text != QString::fromLatin1(words[5]))
            QFAIL(qPrintable(QStringLiteral("%1 in radix %2, minimum %3, group %4: %5, python says %6")
                                 .arg(QString::fromLatin1(words[1]))
                                 .arg(radix)
                                 .arg(minimum)
                                 .arg(group)
                                 .arg(text, QString::fromLatin1(words[5]))));
    }
}

void TestNumberText::formatDoubles_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("default") << QStringLiteral("%g") << 0.1 << QStringLiteral("0.1");
    QTest::newRow("decimal point, not comma") << QStringLiteral("%g") << 1.5 << QStringLiteral("1.5");
    QTest::newRow("precision") << QStringLiteral("%.3f") << 2.5 << QStringLiteral("2.500");
    QTest::newRow("exponent form") << QStringLiteral("%e") << 12345.678 << QStringLiteral("1.234568e+04");
    QTest::newRow("upper-case exponent") << QStringLiteral("%.2E") << 0.000125 << QStringLiteral("1.25E-04");
    QTest::newRow("hexadecimal") << QStringLiteral("%a") << 1.5 << QStringLiteral("0x1.8p+0");
    QTest::newRow("upper-case hexadecimal") << QStringLiteral("%A") << 1.0 << QStringLiteral("0X1P+0");
    QTest::newRow("width") << QStringLiteral("%10.2f") << 3.14159 << QStringLiteral("      3.14");
    QTest::newRow("left-aligned with text") << QStringLiteral("%-8.1f|") << 2.0 << QStringLiteral("2.0     |");
    QTest::newRow("plus flag") << QStringLiteral("%+g") << 1.0 << QStringLiteral("+1");
    // The # flag keeps the trailing zeros, so %g shows all six significant digits.
    QTest::newRow("alternate form") << QStringLiteral("%#g") << 1.0 << QStringLiteral("1.00000");
    // The width of 8 includes sign and point, and the zeros go between the sign and the number.
    QTest::newRow("zero padding") << QStringLiteral("%08.3F") << -1.5 << QStringLiteral("-001.500");
    QTest::newRow("text around") << QStringLiteral("U = %g V") << 1.5 << QStringLiteral("U = 1.5 V");
    // 21.25 is exact in binary and lies midway between 21.2 and 21.3, so the tie goes to the even
    // digit. The degree sign checks that text outside ASCII passes through unharmed.
    QTest::newRow("non-ASCII text around") << QStringLiteral("%.1f \u00b0C") << 21.25 << QStringLiteral("21.2 \u00b0C");
    QTest::newRow("literal percent") << QStringLiteral("%g %%") << 50.0 << QStringLiteral("50 %");
    QTest::newRow("l modifier") << QStringLiteral("%lf") << 1.5 << QStringLiteral("1.500000");
    // A NaN is answered before the format is looked at, so even a format that would be refused
    // gives NaN, without sign or padding. Infinities likewise become Inf or -Inf.
    QTest::newRow("NaN whatever the format") << QStringLiteral("%s") << std::nan("") << QStringLiteral("NaN");
    QTest::newRow("negative NaN") << QStringLiteral("%g") << -std::nan("") << QStringLiteral("NaN");
    QTest::newRow("infinity") << QStringLiteral("%.2f") << inf << QStringLiteral("Inf");
    QTest::newRow("negative infinity") << QStringLiteral("%g") << -inf << QStringLiteral("-Inf");
    // Longer than any fixed buffer: the whole text comes back.
    QTest::newRow("999 decimals") << QStringLiteral("%.999f") << 1.0 << QStringLiteral("1.") + QString(999, u'0');
    // The text 1.00 fills 4 of the 999 places, which leaves 995 blanks.
    QTest::newRow("widest field") << QStringLiteral("%999.2f") << 1.0 << QString(995, u' ') + QStringLiteral("1.00");
    // Sign, digit, point, 999 decimals and e+00 make 1006 characters. That is more than the width
    // of 999, so nothing is padded.
    QTest::newRow("longest") << QStringLiteral("%999.999e") << -1.0
                             << QStringLiteral("-1.") + QString(999, u'0') + QStringLiteral("e+00");
}

void TestNumberText::formatDoubles()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    // For finite values the format has to be accepted. Otherwise the fallback form could produce
    // the expected text by chance, as it would for %g with 1.5.
    QVERIFY(std::isnan(value) || std::isinf(value) || isFloatFormat(format));
    QCOMPARE(formatDouble(format, value), text);
}

// One double is the only argument passed on, so a format must hold exactly one conversion that
// takes a double. These rows ask for other arguments, for none, or for more than one.
void TestNumberText::unsafeFormatsFallBack_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("empty") << QString();
    QTest::newRow("no conversion") << QStringLiteral("value");
    QTest::newRow("only a literal percent") << QStringLiteral("%%");
    QTest::newRow("string") << QStringLiteral("%s");
    // %n prints nothing but writes through a pointer argument, and here no pointer is passed.
    QTest::newRow("count") << QStringLiteral("%n");
    QTest::newRow("count after a float") << QStringLiteral("%g%n");
    QTest::newRow("two conversions") << QStringLiteral("%g %g");
    QTest::newRow("integer") << QStringLiteral("%d");
    QTest::newRow("pointer") << QStringLiteral("%p");
    // An asterisk takes the width from an int argument, which would be read where the double was
    // passed.
    QTest::newRow("width from an argument") << QStringLiteral("%*g");
    QTest::newRow("precision from an argument") << QStringLiteral("%.*g");
    QTest::newRow("positional argument") << QStringLiteral("%1$g");
    // L announces a long double, whose size and passing differ from the double supplied.
    QTest::newRow("long double") << QStringLiteral("%Lf");
    QTest::newRow("short") << QStringLiteral("%hg");
    // The apostrophe would bring in the grouping of the current locale, and the text would then
    // depend on it.
    QTest::newRow("grouping flag") << QStringLiteral("%'g");
    // Width and precision are limited to three digits, which bounds the length of the result. The
    // longest accepted ones are among the formatDoubles rows.
    QTest::newRow("four-digit width") << QStringLiteral("%1000f");
    QTest::newRow("four-digit precision") << QStringLiteral("%.1000f");
    QTest::newRow("cut off") << QStringLiteral("%5.");
    QTest::newRow("lone percent at the end") << QStringLiteral("%g %");
    // A C string ends at the zero character, so printf would see only %g. The check covers the
    // whole QString and finds the rest.
    QTest::newRow("zero character") << QStringLiteral("%g") + QChar(0) + QStringLiteral("%s");
}

void TestNumberText::unsafeFormatsFallBack()
{
    QFETCH(QString, format);
    QVERIFY(!isFloatFormat(format));
    // A refused format is no error for the caller: the value still appears, in a default form. The
    // second value shows that this form turns to an exponent for small numbers and does not round
    // them to zero.
    QCOMPARE(formatDouble(format, 2.5), QStringLiteral("2.5"));
    QCOMPARE(formatDouble(format, 1e-10), QStringLiteral("1e-10"));
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
