// Conversions and comparisons of script values that need no compiled code.
#include "tests/script/conversionfixture.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// How a table row names a value; the context makes it.
enum class Make { Undefined, Null, False, True, Number, Interned, String, PlainObject, StringWrapper,
                  NumberWrapper, FalseWrapper, Global, UnknownTag };

// A _data function runs before the test has a context, and text or objects need one. A row
// therefore stores this plain description, and makeValue() turns it into a value inside the
// context of the running test.
struct ValueRecipe
{
    Make make = Make::Undefined;
    // Read for Make::Number alone; NumberWrapper takes its number from the text.
    double number = 0;
    // The characters for the two kinds of text and for StringWrapper, and the decimal digits for
    // NumberWrapper.
    QString text;
};

ValueRecipe num(double value) { return {Make::Number, value, {}}; }
ValueRecipe interned(const char *text) { return {Make::Interned, 0, QString::fromUtf8(text)}; }
// The text ends at the first zero byte, and it is copied into the recipe. That copy lets rows pass
// c_str() of a temporary std::string, which dies at the end of the statement.
ValueRecipe string(const char *text) { return {Make::String, 0, QString::fromUtf8(text)}; }
ValueRecipe of(Make make, const char *text = "") { return {make, 0, QString::fromUtf8(text)}; }

// Objects are made anew on each call, so two PlainObject recipes give two different objects, while
// two Global recipes give the same one. The equality tables rely on both.
ESValue makeValue(ESContext *context, const ValueRecipe &recipe)
{
    switch (recipe.make) {
    case Make::Undefined: return ESValue::undefined();
    case Make::Null: return ESValue::null();
    case Make::False: return ESValue::boolean(false);
    case Make::True: return ESValue::boolean(true);
    case Make::Number: return ESValue::number(recipe.number);
    case Make::Interned: return ESValue::fromText(recipe.text);
    case Make::String: return context->newString(recipe.text);
    case Make::PlainObject: return ESValue::object(context->newPlainObject());
    case Make::StringWrapper: return ESValue::object(context->wrapPrimitive(context->newString(recipe.text)));
    // The digits are parsed here by Qt, not by the engine's own conversion:
    // of(Make::NumberWrapper, "6") wraps the number 6.
    case Make::NumberWrapper: return ESValue::object(context->wrapPrimitive(ESValue::number(recipe.text.toDouble())));
    case Make::FalseWrapper: return ESValue::object(context->wrapPrimitive(ESValue::boolean(false)));
    case Make::Global: return ESValue::object(context->globalObject());
    case Make::UnknownTag: return ESValue::withBits(6, 0);
    }
    // Reached just when make holds none of the listed enumerators. The switch has no default, so a
    // compiler can warn when a new enumerator is not handled.
    return {};
}

// Built from the engine's own NaN bits, so that a number value made from it carries the same
// payload that toNumber() is expected to produce.
const double notANumber = std::bit_cast<double>(ESValue::NaNBits);
const double infinity = std::numeric_limits<double>::infinity();

// Same number, NaN equal to NaN, and the sign of zero told apart.
bool sameNumber(double a, double b)
{
    // NaN never equals itself, so it is settled before the comparison. The sign test is needed
    // because 0.0 == -0.0 is true: sameNumber(0.0, -0.0) passes the first half and fails on the
    // sign.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

// Lets QTest store a ValueRecipe in a column and fetch it again. The macro specialises a template
// in the global namespace, so it must stand outside the unnamed namespace above.
Q_DECLARE_METATYPE(ValueRecipe)

class TestConversions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toNumber_data()
    {
        QTest::addColumn<ValueRecipe>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty text") << interned("") << notANumber;
        // Blanks without digits give NaN here, whereas ECMAScript gives 0. Scripts written for
        // this engine can depend on that, so the row guards the difference.
        QTest::newRow("blanks only") << interned("   ") << notANumber;
        QTest::newRow("12 with blanks around") << interned("  12  ") << 12.0;
        QTest::newRow("tab and line feeds around") << string("\t\n12\r\n") << 12.0;
        // The prefix and the digits are accepted in either case: 1F is 1 * 16 + 15 = 31.
        QTest::newRow("0x1F") << interned("0x1F") << 31.0;
        QTest::newRow("0X1f") << interned("0X1f") << 31.0;
        QTest::newRow("0x alone") << interned("0x") << notANumber;
        QTest::newRow("0xZZ") << interned("0xZZ") << notANumber;
        // The C library's strtoull with base 16 skips leading blanks and accepts a 0x prefix of
        // its own. Passing it the characters after the prefix unchecked would turn both this row
        // and the next into 1.
        QTest::newRow("0x with a blank inside") << interned("0x 1") << notANumber;
        QTest::newRow("0x0x1") << interned("0x0x1") << notANumber;
        // A sign is allowed before decimal digits but not before the hexadecimal prefix.
        QTest::newRow("negative hexadecimal") << interned("-0x10") << notANumber;
        // Sixteen F digits are 2^64 - 1, which still fits 64 bits. No double holds that number
        // exactly, so it rounds up to 2^64, the expected value.
        QTest::newRow("largest hexadecimal") << interned("0xFFFFFFFFFFFFFFFF") << 18446744073709551616.0;
        // One more than the row above needs 65 bits and gives NaN, although a double could hold
        // 2^64 exactly. The limit is that of the 64-bit integer.
        QTest::newRow("hexadecimal overflow") << interned("0x10000000000000000") << notANumber;
        QTest::newRow("1e3") << interned("1e3") << 1000.0;
        QTest::newRow("12abc") << interned("12abc") << notANumber;
        QTest::newRow("minus zero") << interned("-0") << -0.0;
        QTest::newRow(".5") << string(".5") << 0.5;
        // The engine writes an infinite number as "Infinity" but does not read that word back; the
        // spelling it reads is "inf", with an optional sign. Converting to text and back therefore
        // turns infinity into NaN.
        QTest::newRow("Infinity is no number") << interned("Infinity") << notANumber;
        QTest::newRow("inf") << interned(" -inf ") << -infinity;
        QTest::newRow("a comma inside") << interned("1,000") << notANumber;
        // The largest double is about 1.8e308, so 1e400 cannot be held. The result is NaN and not
        // infinity.
        QTest::newRow("out of range") << interned("1e400") << notANumber;
        QTest::newRow("a letter after digits") << interned("1x") << notANumber;
        QTest::newRow("a million letters") << string(std::string(1 << 20, 'x').c_str()) << notANumber;
        // The wrong character comes after 1048576 valid digits, so the whole text has to be
        // examined before it can be refused.
        QTest::newRow("a million digits then a letter") << string((std::string(1 << 20, '1') + "x").c_str()) << notANumber;
        // The 300 leading zeros count for nothing and 25e-1 is 2.5. A buffer that cut the text to
        // a fixed length would lose the digits that matter and give 0.
        QTest::newRow("long digits") << string((std::string(300, '0') + "25e-1").c_str()) << 2.5;
        QTest::newRow("null") << of(Make::Null) << 0.0;
        QTest::newRow("undefined") << of(Make::Undefined) << notANumber;
        QTest::newRow("true") << of(Make::True) << 1.0;
        QTest::newRow("false") << of(Make::False) << 0.0;
        QTest::newRow("number unchanged") << num(-2.5) << -2.5;
        QTest::newRow("Number wrapper through valueOf") << of(Make::NumberWrapper, "6") << 6.0;
        // The wrapper first yields its text, and that text then follows the rules for text, blanks
        // and hexadecimal prefix included: " 0x10 " becomes 16.
        QTest::newRow("String wrapper through valueOf") << of(Make::StringWrapper, " 0x10 ") << 16.0;
        QTest::newRow("plain object through toString") << of(Make::PlainObject) << notANumber;
    }

    void toNumber()
    {
        QFETCH(ValueRecipe, value);
        QFETCH(double, expected);
        auto context = newContext();
        ProbeMethods probes;
        // The wrapper and plain object rows convert by calling valueOf or toString. The probes
        // supply these methods, and they must be installed before the conversion runs.
        probes.installObjectMethods(context.get());
        ESValue v = makeValue(context.get(), value);
        // The conversion overwrites the value in place, so the checks below look at v itself.
        context->toNumber(&v);
        QCOMPARE(v.type(), ESValue::Number);
        QVERIFY2(sameNumber(v.numberValue(), expected), qPrintable(QString::number(v.numberValue())));
        // Every NaN the conversion makes is the engine's own.
        if (std::isnan(expected))
            QCOMPARE(v.payloadBits(), ESValue::NaNBits);
    }

    void toBoolean_data()
    {
        QTest::addColumn<ValueRecipe>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("undefined") << of(Make::Undefined) << false;
        QTest::newRow("null") << of(Make::Null) << false;
        QTest::newRow("false") << of(Make::False) << false;
        QTest::newRow("true") << of(Make::True) << true;
        // NaN and both zeros are the false numbers. The sign of zero makes no difference, and 0.1
        // below shows that the number is not truncated first.
        QTest::newRow("NaN") << num(notANumber) << false;
        QTest::newRow("-0") << num(-0.0) << false;
        QTest::newRow("0") << num(0) << false;
        QTest::newRow("0.1") << num(0.1) << true;
        QTest::newRow("-Infinity") << num(-infinity) << true;
        // Text is judged by whether it has characters and not by the number it spells, so "0" is
        // true although toNumber() would make it 0.
        QTest::newRow("text 0") << interned("0") << true;
        QTest::newRow("empty text") << interned("") << false;
        QTest::newRow("empty String text") << string("") << false;
        QTest::newRow("blank") << string(" ") << true;
        QTest::newRow("plain object") << of(Make::PlainObject) << true;
        // An object is true whatever it wraps; toBoolean() must not unwrap it or call its methods.
        QTest::newRow("Boolean wrapper of false") << of(Make::FalseWrapper) << true;
    }

    void toBoolean()
    {
        QFETCH(ValueRecipe, value);
        QFETCH(bool, expected);
        auto context = newContext();
        QCOMPARE(context->toBoolean(makeValue(context.get(), value)), expected);
    }

    void toString_data()
    {
        QTest::addColumn<ValueRecipe>("value");
        QTest::addColumn<int>("radix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << num(0) << 10 << "0";
        QTest::newRow("-0") << num(-0.0) << 10 << "0";
        QTest::newRow("42") << num(42) << 10 << "42";
        QTest::newRow("-7") << num(-7) << 10 << "-7";
        QTest::newRow("0.5") << num(0.5) << 10 << "0.5";
        QTest::newRow("3.14159265") << num(3.14159265) << 10 << "3.14159265";
        // The text is the shortest that reads back as the same double. This sum needs 17
        // significant digits, while 1/3 in the next row gets by with 16.
        QTest::newRow("0.1 + 0.2") << num(0.1 + 0.2) << 10 << "0.30000000000000004";
        QTest::newRow("1/3") << num(1.0 / 3) << 10 << "0.3333333333333333";
        // Small numbers keep plain notation down to a millionth. One step smaller, the 1e-7 row
        // further down is written with an exponent.
        QTest::newRow("-0.000001") << num(-0.000001) << 10 << "-0.000001";
        QTest::newRow("1.5e-300") << num(1.5e-300) << 10 << "1.5e-300";
        // The literal is the smallest positive double. One digit is enough to identify it, so the
        // text is 5e-324 and not 4.94e-324.
        QTest::newRow("smallest denormal") << num(4.9406564584124654e-324) << 10 << "5e-324";
        QTest::newRow("255 radix 16") << num(255) << 16 << "ff";
        // The digits are those of the magnitude, 255 = 15 * 16 + 15, with the sign written in
        // front.
        QTest::newRow("-255 radix 16") << num(-255) << 16 << "-ff";
        // The radix applies to whole numbers. A number with a fraction is written in decimal, so
        // 1.5 stays "1.5", where hexadecimal digits would read 1.8.
        QTest::newRow("1.5 radix 16") << num(1.5) << 16 << "1.5";
        QTest::newRow("5 radix 2") << num(5) << 2 << "101";
        QTest::newRow("35 radix 36") << num(35) << 36 << "z";
        // A radix that cannot be used falls back to 10 and raises no error.
        QTest::newRow("radix out of range") << num(255) << 99 << "255";
        QTest::newRow("NaN") << num(notANumber) << 10 << "NaN";
        QTest::newRow("Infinity") << num(infinity) << 16 << "Infinity";
        QTest::newRow("-Infinity") << num(-infinity) << 10 << "-Infinity";
        QTest::newRow("1e-7") << num(1e-7) << 10 << "1e-7";
        QTest::newRow("large fraction") << num(123456789.5) << 10 << "123456789.5";
        // Doubles of this size lie 1024 apart, so this is 2^63 - 1024, the last one that fits a
        // signed 64-bit integer. The next row, 2^63, no longer fits, and a conversion by way of
        // qint64 would break there.
        QTest::newRow("largest below 2^63") << num(9223372036854774784.0) << 10 << "9223372036854774784";
        QTest::newRow("2^63") << num(9223372036854775808.0) << 10 << "9223372036854775808";
        QTest::newRow("-2^63") << num(-9223372036854775808.0) << 10 << "-9223372036854775808";
        // Whole numbers are written out in full at any size. ECMAScript changes to an exponent at
        // 1e21; this engine does not.
        QTest::newRow("1e21") << num(1e21) << 10 << "1000000000000000000000";
        QTest::newRow("-1e21") << num(-1e21) << 10 << "-1000000000000000000000";
        QTest::newRow("2^64 radix 16") << num(18446744073709551616.0) << 16 << "10000000000000000";
        QTest::newRow("2^63 radix 2") << num(9223372036854775808.0) << 2 << ("1" + QString(63, QLatin1Char('0')));
        QTest::newRow("2^100") << num(1267650600228229401496703205376.0) << 10 << "1267650600228229401496703205376";
        // The largest double is (2^53 - 1) * 2^971, and a digit in radix 32 holds five bits. As
        // 971 = 194 * 5 + 1, there are 194 zeros at the end and the 53 one-bits move up by one.
        // The resulting 54 bits split into 1111 (f), nine times 11111 (v) and 11110 (u).
        QTest::newRow("largest double radix 32")
            << num(std::numeric_limits<double>::max()) << 32
            << (QLatin1Char('f') + QString(9, QLatin1Char('v')) + QLatin1Char('u') + QString(194, QLatin1Char('0')));
        QTest::newRow("true") << of(Make::True) << 10 << "true";
        QTest::newRow("false") << of(Make::False) << 10 << "false";
        QTest::newRow("undefined") << of(Make::Undefined) << 10 << "undefined";
        QTest::newRow("null") << of(Make::Null) << 10 << "null";
        QTest::newRow("interned text") << interned("abc") << 10 << "abc";
        QTest::newRow("String text") << string("def") << 10 << "def";
        QTest::newRow("global object") << of(Make::Global) << 10 << "[object global]";
        // The radix does not reach a wrapped number: the wrapper of 255 gives "255" with radix 16,
        // where the plain number gives "ff".
        QTest::newRow("Number wrapper") << of(Make::NumberWrapper, "255") << 16 << "255";
    }

    void toString()
    {
        QFETCH(ValueRecipe, value);
        QFETCH(int, radix);
        QFETCH(QString, expected);
        auto context = newContext();
        ProbeMethods probes;
        probes.installObjectMethods(context.get());
        QCOMPARE(context->toString(makeValue(context.get(), value), radix), expected);
    }

    // Checks that a huge number is written exactly. The largest double, about 1.8e308, has 309
    // digits, and a writer that stopped at 17 significant digits and filled up with zeros would
    // fail on the end of the text.
    void largestDoubleInDecimal()
    {
        auto context = newContext();
        const QString text = context->toString(ESValue::number(std::numeric_limits<double>::max()));
        QCOMPARE(text.size(), 309);
        QVERIFY(text.startsWith(QLatin1String("179769313486231570814527423731704356798070567525844996598917476803157260780")));
        QVERIFY(text.endsWith(QLatin1String("858368")));
    }

    // A row gives the result of toInteger(), which stays a double and is not wrapped, followed by
    // the fixed-width results, which are the same integer reduced modulo 2^32, 2^16 and 2^8.
    void integerConversions_data()
    {
        QTest::addColumn<ValueRecipe>("value");
        QTest::addColumn<double>("integer");
        QTest::addColumn<qint32>("int32");
        QTest::addColumn<quint32>("uint32");
        QTest::addColumn<quint16>("uint16");
        QTest::addColumn<quint8>("uint8");
        QTest::newRow("4294967295") << num(4294967295.0) << 4294967295.0 << -1 << 4294967295u << quint16(65535) << quint8(255);
        // 2^31 is one past the largest qint32, so it wraps to the smallest. That number is spelled
        // as -2147483647 - 1 because 2147483648 by itself does not fit an int.
        QTest::newRow("2147483648") << num(2147483648.0) << 2147483648.0 << qint32(-2147483647 - 1) << 2147483648u << quint16(0) << quint8(0);
        QTest::newRow("-1") << num(-1) << -1.0 << -1 << 4294967295u << quint16(65535) << quint8(255);
        QTest::newRow("3.9") << num(3.9) << 3.0 << 3 << 3u << quint16(3) << quint8(3);
        // The fraction is cut toward zero before the wrap: -3.9 becomes -3, then 2^32 - 3 =
        // 4294967293, 65536 - 3 = 65533 and 256 - 3 = 253. Rounding down would start from -4 and
        // change all of them.
        QTest::newRow("-3.9") << num(-3.9) << -3.0 << -3 << 4294967293u << quint16(65533) << quint8(253);
        QTest::newRow("NaN") << num(notANumber) << 0.0 << 0 << 0u << quint16(0) << quint8(0);
        // toInteger() keeps an infinity, but the fixed-width conversions have no remainder to take
        // and must answer 0.
        QTest::newRow("Infinity") << num(infinity) << infinity << 0 << 0u << quint16(0) << quint8(0);
        QTest::newRow("-Infinity") << num(-infinity) << -infinity << 0 << 0u << quint16(0) << quint8(0);
        QTest::newRow("-0") << num(-0.0) << -0.0 << 0 << 0u << quint16(0) << quint8(0);
        QTest::newRow("2^32 + 5") << num(4294967301.0) << 4294967301.0 << 5 << 5u << quint16(5) << quint8(5);
        QTest::newRow("65537") << num(65537) << 65537.0 << 65537 << 65537u << quint16(1) << quint8(1);
        // 1e20 is beyond 64 bits, and casting such a double straight to an integer type is
        // undefined in C++, so the remainder has to be taken first. It is 1661992960 modulo 2^32.
        // As 1e20 is divisible by 2^20, its low 16 bits are 0.
        QTest::newRow("1e20") << num(1e20) << 1e20 << 1661992960 << 1661992960u << quint16(0) << quint8(0);
        QTest::newRow("-1e20") << num(-1e20) << -1e20 << -1661992960 << 2632974336u << quint16(0) << quint8(0);
        QTest::newRow("text 0x10") << interned("0x10") << 16.0 << 16 << 16u << quint16(16) << quint8(16);
        QTest::newRow("true") << of(Make::True) << 1.0 << 1 << 1u << quint16(1) << quint8(1);
        QTest::newRow("undefined") << of(Make::Undefined) << 0.0 << 0 << 0u << quint16(0) << quint8(0);
    }

    void integerConversions()
    {
        QFETCH(ValueRecipe, value);
        QFETCH(double, integer);
        QFETCH(qint32, int32);
        QFETCH(quint32, uint32);
        QFETCH(quint16, uint16);
        QFETCH(quint8, uint8);
        auto context = newContext();
        const ESValue v = makeValue(context.get(), value);
        // QCOMPARE treats nearly equal doubles as equal and does not tell -0 from 0, so the
        // comparison goes through sameNumber().
        QVERIFY(sameNumber(context->toInteger(v), integer));
        QCOMPARE(context->toInt32(v), int32);
        QCOMPARE(context->toUint32(v), uint32);
        QCOMPARE(context->toUint16(v), uint16);
        QCOMPARE(context->toUint8(v), uint8);
    }

    void propertyNames_data()
    {
        QTest::addColumn<ValueRecipe>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << num(0) << "0";
        // Both zeros name the same property, so obj[-0] and obj[0] reach one entry.
        QTest::newRow("-0") << num(-0.0) << "0";
        QTest::newRow("99") << num(99) << "99";
        QTest::newRow("100") << num(100) << "100";
        QTest::newRow("5000") << num(5000) << "5000";
        QTest::newRow("1.5") << num(1.5) << "1.5";
        QTest::newRow("-1") << num(-1) << "-1";
        QTest::newRow("NaN") << num(notANumber) << "NaN";
        QTest::newRow("interned text") << interned("key") << "key";
        QTest::newRow("String text") << string("other key") << "other key";
        QTest::newRow("true") << of(Make::True) << "true";
        QTest::newRow("null") << of(Make::Null) << "null";
        QTest::newRow("undefined") << of(Make::Undefined) << "undefined";
    }

    void propertyNames()
    {
        QFETCH(ValueRecipe, value);
        QFETCH(QString, name);
        auto context = newContext();
        // The expected text is interned too, so the comparison is between two names and not
        // between two strings.
        QCOMPARE(context->toPropertyName(makeValue(context.get(), value)), esIntern(name));
    }

    void strictEquality_data()
    {
        QTest::addColumn<ValueRecipe>("left");
        QTest::addColumn<ValueRecipe>("right");
        QTest::addColumn<bool>("expected");
        // The two sides store text in different forms and have different type tags. Strict
        // equality must compare the characters and not stop at the tags.
        QTest::newRow("String and interned, same text") << string("a") << interned("a") << true;
        QTest::newRow("different texts") << string("a") << interned("b") << false;
        QTest::newRow("number 1 and text 1") << num(1) << interned("1") << false;
        // Both sides hold the same bits and are still unequal, while +0 and -0 in the next row
        // differ in their bits and are equal. Comparing payloads is therefore wrong for numbers in
        // both directions.
        QTest::newRow("NaN and NaN") << num(notANumber) << num(notANumber) << false;
        QTest::newRow("+0 and -0") << num(0) << num(-0.0) << true;
        QTest::newRow("null and null") << of(Make::Null) << of(Make::Null) << true;
        QTest::newRow("undefined and null") << of(Make::Undefined) << of(Make::Null) << false;
        QTest::newRow("true and true") << of(Make::True) << of(Make::True) << true;
        QTest::newRow("true and 1") << of(Make::True) << num(1) << false;
        QTest::newRow("global and global") << of(Make::Global) << of(Make::Global) << true;
        QTest::newRow("two new objects") << of(Make::PlainObject) << of(Make::PlainObject) << false;
    }

    void strictEquality()
    {
        QFETCH(ValueRecipe, left);
        QFETCH(ValueRecipe, right);
        QFETCH(bool, expected);
        auto context = newContext();
        const ESValue l = makeValue(context.get(), left);
        const ESValue r = makeValue(context.get(), right);
        QCOMPARE(context->strictEquals(l, r), expected);
        // Equality must not depend on the order of the operands, so each row is checked both ways
        // round.
        QCOMPARE(context->strictEquals(r, l), expected);
    }

    void looseEquality_data()
    {
        QTest::addColumn<ValueRecipe>("left");
        QTest::addColumn<ValueRecipe>("right");
        QTest::addColumn<bool>("expected");
        QTest::newRow("null == undefined") << of(Make::Null) << of(Make::Undefined) << true;
        QTest::newRow("text 1 == 1") << interned("1") << num(1) << true;
        QTest::newRow("text 0x10 == 16") << string("0x10") << num(16) << true;
        QTest::newRow("true == 1") << of(Make::True) << num(1) << true;
        // Neither side is a number, yet they meet as numbers: true becomes 1 and the text "1"
        // becomes 1.
        QTest::newRow("true == text 1") << of(Make::True) << interned("1") << true;
        QTest::newRow("false == text 0") << of(Make::False) << interned("0") << true;
        QTest::newRow("text == its String wrapper") << interned("abc") << of(Make::StringWrapper, "abc") << true;
        QTest::newRow("Number wrapper == its number") << of(Make::NumberWrapper, "5") << num(5) << true;
        QTest::newRow("NaN == NaN") << num(notANumber) << num(notANumber) << false;
        QTest::newRow("empty text == 0 (the text is NaN)") << interned("") << num(0) << false;
        // toNumber() turns null into 0, so null must be handled before numbers are compared.
        // Loosely, null equals undefined and itself, but neither 0 nor false.
        QTest::newRow("null == 0") << of(Make::Null) << num(0) << false;
        QTest::newRow("undefined == 0") << of(Make::Undefined) << num(0) << false;
        QTest::newRow("null == false") << of(Make::Null) << of(Make::False) << false;
        // Two objects are compared by identity. Each wrapper would equal the plain text "a", but
        // converting both sides to text here would give the wrong answer.
        QTest::newRow("two wrappers of one text") << of(Make::StringWrapper, "a") << of(Make::StringWrapper, "a") << false;
        QTest::newRow("String and interned text") << string("x") << interned("x") << true;
    }

    void looseEquality()
    {
        QFETCH(ValueRecipe, left);
        QFETCH(ValueRecipe, right);
        QFETCH(bool, expected);
        auto context = newContext();
        ProbeMethods probes;
        probes.installObjectMethods(context.get());
        const ESValue l = makeValue(context.get(), left);
        const ESValue r = makeValue(context.get(), right);
        QCOMPARE(context->looseEquals(l, r), expected);
        QCOMPARE(context->looseEquals(r, l), expected);
    }

    void relational_data()
    {
        QTest::addColumn<ValueRecipe>("left");
        QTest::addColumn<ValueRecipe>("right");
        QTest::addColumn<bool>("less");
        QTest::addColumn<bool>("lessOrEqual");
        // Two texts are compared character by character, and '1' comes before '9', so "10" is less
        // than "9". With a number on one side, as in the next row, both become numbers and 10 < 9
        // is false.
        QTest::newRow("text 10 < text 9") << interned("10") << interned("9") << true << true;
        QTest::newRow("text 10 < number 9") << interned("10") << num(9) << false << false;
        // Both answers are false with NaN on either side. lessOrEqual(l, r) can therefore not be
        // computed as the negation of lessThan(r, l): NaN < 1 is false, and its negation would
        // claim 1 <= NaN.
        QTest::newRow("1 < NaN") << num(1) << num(notANumber) << false << false;
        QTest::newRow("NaN < 1") << num(notANumber) << num(1) << false << false;
        QTest::newRow("2 and 2") << num(2) << num(2) << false << true;
        QTest::newRow("equal texts") << string("a") << interned("a") << false << true;
        QTest::newRow("b and a") << interned("b") << interned("a") << false << false;
        QTest::newRow("upper case before lower") << interned("Z") << interned("a") << true << true;
        QTest::newRow("null < 1") << of(Make::Null) << num(1) << true << true;
        QTest::newRow("undefined < 1") << of(Make::Undefined) << num(1) << false << false;
        QTest::newRow("-0 and 0") << num(-0.0) << num(0) << false << true;
        QTest::newRow("Number wrapper < 6") << of(Make::NumberWrapper, "5") << num(6) << true << true;
        // The wrapper is reduced to its text before the kinds of the operands are looked at, so
        // this is a comparison of two texts and "10" is again less than "9".
        QTest::newRow("String wrapper and text") << of(Make::StringWrapper, "10") << interned("9") << true << true;
    }

    void relational()
    {
        QFETCH(ValueRecipe, left);
        QFETCH(ValueRecipe, right);
        QFETCH(bool, less);
        QFETCH(bool, lessOrEqual);
        auto context = newContext();
        ProbeMethods probes;
        probes.installObjectMethods(context.get());
        const ESValue l = makeValue(context.get(), left);
        const ESValue r = makeValue(context.get(), right);
        QCOMPARE(context->lessThan(l, r), less);
        QCOMPARE(context->lessOrEqual(l, r), lessOrEqual);
    }

    // A row sets what the two methods answer and lists the calls expected, in order. The result
    // column holds the text of the primitive, or the error message when no primitive comes out.
    void toPrimitiveOrder_data()
    {
        QTest::addColumn<bool>("date");
        QTest::addColumn<int>("preferred");  // ESContext::PreferredType
        QTest::addColumn<int>("valueOf");    // ProbeMethods::Answer, -1 for a number property
        QTest::addColumn<int>("toString");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("calls");
        // The enumerators travel as int, a type QTest can store without a declaration; the test
        // casts them back.
        const int none = int(ESContext::PreferredType::None);
        const int number = int(ESContext::PreferredType::Number);
        const int text = int(ESContext::PreferredType::String);
        using P = ProbeMethods;
        // An undefined answer does not count as a primitive here, so the second method is tried.
        // ECMAScript would accept undefined as the result.
        QTest::newRow("valueOf undefined falls back to toString")
            << false << none << int(P::Undefined) << int(P::Text) << "text" << QStringList{"valueOf", "toString"};
        QTest::newRow("valueOf first for a plain object")
            << false << none << int(P::Seven) << int(P::Text) << "7" << QStringList{"valueOf"};
        // The String preference has no effect on a plain object: valueOf still goes first. The
        // class of the object decides the order, and the preference matters just for dates.
        QTest::newRow("plain object with String preference: valueOf first")
            << false << text << int(P::Seven) << int(P::Text) << "7" << QStringList{"valueOf"};
        QTest::newRow("Date without preference: toString first")
            << true << none << int(P::Seven) << int(P::Text) << "text" << QStringList{"toString"};
        QTest::newRow("Date with String preference: toString first")
            << true << text << int(P::Seven) << int(P::Text) << "text" << QStringList{"toString"};
        // Number is the one preference that makes a date start with valueOf; with String or none
        // it starts with toString.
        QTest::newRow("Date with Number preference: valueOf first")
            << true << number << int(P::Seven) << int(P::Text) << "7" << QStringList{"valueOf"};
        QTest::newRow("valueOf answering an object")
            << false << number << int(P::ThisObject) << int(P::Text) << "text" << QStringList{"valueOf", "toString"};
        // A property that is not callable is passed over without an error, so the recorded calls
        // contain toString alone.
        QTest::newRow("valueOf not a function")
            << false << number << -1 << int(P::Text) << "text" << QStringList{"toString"};
        QTest::newRow("both answer objects: no default value")
            << false << none << int(P::ThisObject) << int(P::ThisObject) << "type error: no default value"
            << QStringList{"valueOf", "toString"};
        // The order for dates holds on the way to the failure too: toString is asked first, then
        // valueOf, and the error comes after both.
        QTest::newRow("both undefined: no default value")
            << true << none << int(P::Undefined) << int(P::Undefined) << "type error: no default value"
            << QStringList{"toString", "valueOf"};
    }

    void toPrimitiveOrder()
    {
        QFETCH(bool, date);
        QFETCH(int, preferred);
        QFETCH(int, valueOf);
        QFETCH(int, toString);
        QFETCH(QString, result);
        QFETCH(QStringList, calls);
        auto context = newContext();
        ProbeMethods probes;
        ESObject *object = date ? context->newObject(context->datePrototype(), context->dateClass())
                                : context->newPlainObject();
        // A negative value stands for no ProbeMethods::Answer. It puts a plain number under the
        // name, and so must be sorted out before the cast to Answer.
        if (valueOf < 0)
            context->put(object, nameOf("valueOf"), ESValue::number(1));
        else
            probes.define(context.get(), object, "valueOf", ProbeMethods::Answer(valueOf));
        probes.define(context.get(), object, "toString", ProbeMethods::Answer(toString));
        ESValue value = ESValue::object(object);
        // The methods are called on the context's stack, so a conversion that returns must leave
        // the top where it was. The check is made just for the rows that do not throw.
        const int top = context->stackTop();
        bool thrown = false;
        const ESValue error = thrownValue(
            [&] { context->toPrimitive(&value, ESContext::PreferredType(preferred)); }, &thrown);
        // The thrown value must be a script error object: its message property carries the text,
        // and its prototype must be that of TypeError.
        if (thrown) {
            QCOMPARE(context->toString(propertyOf(context.get(), error.objectValue(), "message")), result);
            QCOMPARE(error.objectValue()->prototype, context->errorClass(ESErrorKind::TypeError)->prototype());
        } else {
            QVERIFY(!value.isObject());
            QCOMPARE(context->toString(value), result);
            QCOMPARE(context->stackTop(), top);
        }
        // Compared for both outcomes, so a failed conversion must have made exactly the listed
        // calls as well.
        QCOMPARE(probes.calls, calls);
    }

    // The global object converts from its own value. The probes are installed so that a call to
    // valueOf or toString would be noticed, and the Number preference must not lead to one either.
    void globalObjectConvertsWithoutCalls()
    {
        auto context = newContext();
        ProbeMethods probes;
        probes.installObjectMethods(context.get());
        ESValue value = ESValue::object(context->globalObject());
        context->toPrimitive(&value, ESContext::PreferredType::Number);
        // The result has type String, although the value stored in the global object is interned
        // text.
        QCOMPARE(value.type(), ESValue::String);
        QCOMPARE(value.text(), QStringLiteral("[object global]"));
        QVERIFY(probes.calls.isEmpty());
    }

    void toObject_data()
    {
        QTest::addColumn<ValueRecipe>("value");
        // When the class name is empty, the next column holds the message of the expected error
        // instead of the wrapped value as text.
        QTest::addColumn<QString>("className");  // empty: an error
        QTest::addColumn<QString>("primitive");
        QTest::newRow("true") << of(Make::True) << "Boolean" << "true";
        QTest::newRow("false") << of(Make::False) << "Boolean" << "false";
        QTest::newRow("number") << num(5) << "Number" << "5";
        QTest::newRow("context text is not interned") << string("abc") << "String" << "abc";
        QTest::newRow("interned text") << interned("def") << "String" << "def";
        QTest::newRow("undefined") << of(Make::Undefined) << "" << "can't convert undefined to an object";
        QTest::newRow("null") << of(Make::Null) << "" << "can't convert null to an object";
    }

    void toObject()
    {
        QFETCH(ValueRecipe, value);
        QFETCH(QString, className);
        QFETCH(QString, primitive);
        auto context = newContext();
        ESValue v = makeValue(context.get(), value);
        if (className.isEmpty()) {
            QCOMPARE(thrownMessage(context.get(), [&] { context->toObject(&v); }), primitive);
            return;
        }
        // objectValue() returns an object and leaves v as it was, while toObject() below replaces
        // v. The two calls make separate wrappers, which the pointer comparison confirms.
        const ESValue copy = context->objectValue(v);
        // Kept because toObject() overwrites v, and the type of the original is needed below.
        const ESValue original = v;
        context->toObject(&v);
        QVERIFY(v.isObject());
        ESObject *wrapper = v.objectValue();
        QCOMPARE(QString::fromLatin1(wrapper->objectClass->className()), className);
        QVERIFY(copy.objectValue() != wrapper);
        // A wrapper holds the text in its own form: wrapping a context text for
        // a method call must not grow the process-wide name table.
        if (value.make == Make::String || value.make == Make::Interned)
            QCOMPARE(wrapper->value.type(), original.type());
        QCOMPARE(context->toString(wrapper->value), primitive);
        // Unwrapping returns the stored value bit for bit and does not build an equal one.
        QCOMPARE(context->unwrap(v).payloadBits(), wrapper->value.payloadBits());
        ESObject *prototypes[] = {context->booleanPrototype(), context->numberPrototype(), context->stringPrototype()};
        QVERIFY(std::find(std::begin(prototypes), std::end(prototypes), wrapper->prototype) != std::end(prototypes));
        // An object stays itself.
        ESValue same = v;
        context->toObject(&same);
        QCOMPARE(same.objectValue(), wrapper);
    }

    void wrappers()
    {
        auto context = newContext();
        const ESValue text = context->newString(QStringLiteral("kept"));
        ESValue wrapped = text;
        // Given a pointer, wrapPrimitive() replaces the value in place; given a value, it returns
        // the object. The same pair of forms exists for unwrap().
        context->wrapPrimitive(&wrapped);
        QVERIFY(context->isStringObject(wrapped.objectValue()));
        QCOMPARE(wrapped.objectValue()->value.type(), ESValue::String);  // as toObject
        ESObject *plain = context->newPlainObject();
        // Something that is already an object is not wrapped again, so callers may pass any object
        // through unchanged.
        QCOMPARE(context->wrapPrimitive(ESValue::object(plain)), plain);
        // A plain object wraps nothing, and unwrap() gives back the object itself instead of the
        // undefined value it holds.
        QCOMPARE(context->unwrap(ESValue::object(plain)).objectValue(), plain);
        ESValue unwrapped = wrapped;
        context->unwrap(&unwrapped);
        QCOMPARE(unwrapped.type(), ESValue::String);
        QCOMPARE(unwrapped.text(), QStringLiteral("kept"));
        QCOMPARE(context->unwrap(ESValue::number(3)).numberValue(), 3.0);
        QCOMPARE(ESContext::negateBoolean(ESValue::boolean(true)).payloadBits(), ESValue::boolean(false).payloadBits());
        // A boolean can be read as a number, with true as 1.
        QCOMPARE(ESContext::booleanValue(true).numberValue(), 1.0);
    }

    void constructObject_data()
    {
        QTest::addColumn<int>("argumentCount");
        QTest::addColumn<ValueRecipe>("argument");
        QTest::addColumn<QString>("className");
        // With a count of 0 the argument must not be looked at; the recipe just fills the column
        // and makes undefined.
        QTest::newRow("no argument") << 0 << ValueRecipe() << "Object";
        QTest::newRow("undefined") << 1 << of(Make::Undefined) << "Object";
        QTest::newRow("null") << 1 << of(Make::Null) << "Object";
        QTest::newRow("number") << 1 << num(5) << "Number";
        QTest::newRow("boolean") << 1 << of(Make::True) << "Boolean";
        QTest::newRow("String text") << 1 << string("s") << "String";
    }

    void constructObject()
    {
        QFETCH(int, argumentCount);
        QFETCH(ValueRecipe, argument);
        QFETCH(QString, className);
        auto context = newContext();
        const ESValue value = makeValue(context.get(), argument);
        ESObject *object = context->constructObject(argumentCount, &value);
        QCOMPARE(QString::fromLatin1(object->objectClass->className()), className);
        if (className == QLatin1String("Object")) {
            QCOMPARE(object->prototype, context->objectPrototype());
            // An undefined or null argument leaves no trace: the object is the same as one built
            // with no argument, and its value is undefined.
            QVERIFY(object->value.isUndefined());
        } else {
            QCOMPARE(object->value.type(), value.type());  // held unchanged
            QCOMPARE(object->value.payloadBits(), value.payloadBits());
        }
        ESObject *plain = context->newPlainObject();
        const ESValue given = ESValue::object(plain);
        // An object given as the argument is returned as it is and not copied.
        QCOMPARE(context->constructObject(1, &given), plain);
    }

    // The number selects an entry of the operations array in unknownTags(), so rows and array must
    // stay in the same order: 4 is toPrimitive.
    void unknownTags_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("toBoolean") << 0 << "bad type in toBoolean";
        QTest::newRow("toNumber") << 1 << "bad type in toNumber";
        QTest::newRow("toString") << 2 << "unknown type in toString";
        QTest::newRow("toObject") << 3 << "unknown type in toObject";
        QTest::newRow("toPrimitive") << 4 << "bad type in toPrimitive";
        QTest::newRow("Object constructor") << 5 << "unknown type in Object constructor";
    }

    void unknownTags()
    {
        QFETCH(int, operation);
        QFETCH(QString, message);
        auto context = newContext();
        // Tag 6 belongs to no type that the conversions know. An unknown tag must end in a fatal
        // message that names the operation and must not be taken for one of the known types.
        ESValue bad = ESValue::withBits(6, 0);
        const std::function<void()> operations[] = {
            [&] { context->toBoolean(bad); },
            [&] { context->toNumber(&bad); },
            [&] { context->toString(bad); },
            [&] { context->toObject(&bad); },
            [&] { context->toPrimitive(&bad, ESContext::PreferredType::None); },
            [&] { context->constructObject(1, &bad); },
        };
        QCOMPARE(fatalMessage(operations[operation]), message);
    }

    // Strict equality stands apart from the table above because it throws a script error, which a
    // script could catch, and does not end in a fatal message. Both operands are the same value,
    // so a shortcut for equal bits would skip the error.
    void unknownTagInStrictEquality()
    {
        auto context = newContext();
        const ESValue bad = ESValue::withBits(6, 0);
        QCOMPARE(thrownMessage(context.get(), [&] { context->strictEquals(bad, bad); }), QStringLiteral("??"));
    }
};

QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
