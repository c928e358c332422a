// The Boolean and Number constructors and wrappers, Number.prototype's
// toString and toFixed, and the Math functions and constants.
#include "tests/script/evaltestutil.h"

#include "script/esnativemath.h"
#include "script/esnativenumber.h"

#include <QTest>

#include <cmath>

namespace {

// The bits of the number a program completes with; 0 with a note in
// `problem` when it completes otherwise.
quint64 completionBits(const QString &source, QString *problem)
{
    // The program runs in a context of its own, so a source that overwrites a built-in constant
    // cannot change what a later call reads.
    auto context = newContext();
    const ESCompletion completion = context->evaluate(QString(), source);
    // A thrown error and a result of another type both take this branch. The source is then
    // evaluated a second time, in the same context, to get a readable text, so its side effects
    // happen twice on this path.
    if (completion.type != ESCompletion::Normal || !completion.value.isNumber()) {
        *problem = evaluateText(context.get(), source);
        // The 0 is no proof of failure, because it is also the bit pattern of +0, which some rows
        // expect. Callers must test `problem` first.
        return 0;
    }
    // Bits tell apart what comparing doubles cannot: -0 equals 0, and NaN is unequal even to
    // itself.
    return completion.value.payloadBits();
}

} // namespace

// Most behaviour is checked by evaluating script text and comparing the printed completion. Exact
// doubles go through completionBits instead, while the formatting of digits and the refusal of
// `new` are also reached directly from C++.
class TestNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected text keeps the type visible: a string result stands in quotes, a number or
    // boolean does not, and an error starts with "throw". So "\"255\"" and "255" are different
    // outcomes.
    void evaluates_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // Boolean.
        QTest::newRow("Boolean(0)") << "Boolean(0)" << "false";
        QTest::newRow("Boolean('')") << "Boolean('')" << "false";
        QTest::newRow("Boolean(null)") << "Boolean(null)" << "false";
        QTest::newRow("Boolean()") << "Boolean()" << "false";
        // A string converts to false only when it has no characters; '0' has one, even though its
        // numeric value is zero.
        QTest::newRow("Boolean('0')") << "Boolean('0')" << "true";
        // An object converts to true whatever it wraps, so the inner false plays no part.
        QTest::newRow("Boolean of an object") << "Boolean(new Boolean(false))" << "true";
        QTest::newRow("new Boolean(false) is an object") << "typeof new Boolean(false)" << "\"object\"";
        QTest::newRow("new Boolean(false).valueOf()") << "(new Boolean(false)).valueOf()" << "false";
        QTest::newRow("new Boolean(1).toString()") << "(new Boolean(1)).toString()" << "\"true\"";
        QTest::newRow("toString of a primitive") << "false.toString()" << "\"false\"";
        QTest::newRow("Boolean.prototype.length") << "Boolean.prototype.length" << "1";
        QTest::newRow("Boolean.prototype is false") << "Boolean.prototype.valueOf()" << "false";
        // Storing the method on an object of another class and calling it there makes that object
        // `this`. It is how the rows reach the class check inside a method.
        QTest::newRow("Boolean toString on a number")
            << "var n = new Number(1); n.f = Boolean.prototype.toString; n.f()"
            << "throw TypeError: Boolean.prototype.toString called on non-Boolean object";
        QTest::newRow("Boolean valueOf on a plain object")
            << "var o = {}; o.f = Boolean.prototype.valueOf; o.f()"
            << "throw TypeError: Boolean.prototype.valueOf called on non-Boolean object";
        // Number constructor.
        QTest::newRow("Number()") << "Number()" << "0";
        QTest::newRow("Number(undefined)") << "Number(undefined)" << "NaN";
        QTest::newRow("Number('12')") << "Number('12')" << "12";
        QTest::newRow("Number(true)") << "Number(true)" << "1";
        QTest::newRow("Number of two arguments") << "Number('7', 8)" << "7";
        QTest::newRow("new Number(3).valueOf()") << "(new Number(3)).valueOf()" << "3";
        // A missing argument and an explicit undefined must stay distinguishable: no argument
        // gives 0, while undefined is converted to a number and gives NaN. The constructor
        // therefore has to look at the argument count, not just the value.
        QTest::newRow("new Number() is 0") << "(new Number()).valueOf()" << "0";
        QTest::newRow("new Number(undefined) is NaN") << "(new Number(undefined)).valueOf()" << "NaN";
        QTest::newRow("new Number is an object") << "typeof new Number(1)" << "\"object\"";
        QTest::newRow("Number.prototype is 0") << "Number.prototype.valueOf()" << "0";
        QTest::newRow("no toExponential") << "typeof Number.prototype.toExponential" << "\"undefined\"";
        QTest::newRow("no toPrecision") << "typeof Number.prototype.toPrecision" << "\"undefined\"";
        // hasOwnProperty looks at the object alone, so this holds whether or not a prototype
        // further up supplies the method.
        QTest::newRow("no toLocaleString of its own")
            << "Number.prototype.hasOwnProperty('toLocaleString')" << "false";
        // Assignment and reading happen in one program. A read-only property would keep its old
        // value, and the row would print that instead of 1.
        QTest::newRow("constants are writable") << "Number.MAX_VALUE = 1; Number.MAX_VALUE" << "1";
        QTest::newRow("constants are not enumerable") << "var n = 0; for (var k in Number) n++; n" << "0";
        // toString with and without a radix.
        QTest::newRow("toString(16)") << "(255).toString(16)" << "\"ff\"";
        QTest::newRow("toString()") << "(255).toString()" << "\"255\"";
        QTest::newRow("toString(2)") << "(10).toString(2)" << "\"1010\"";
        QTest::newRow("toString(36)") << "(35).toString(36)" << "\"z\"";
        QTest::newRow("toString(0) is decimal") << "(255).toString(0)" << "\"255\"";
        // The sign is written in front of the digits of the magnitude: 255 is 15 * 16 + 15, hence
        // "ff", then "-ff".
        QTest::newRow("toString of a negative") << "(-255).toString(16)" << "\"-ff\"";
        // Binary digits for one half would read "0.1"; the expected "0.5" is the ordinary decimal
        // text.
        QTest::newRow("toString of a fraction ignores the radix") << "(0.5).toString(2)" << "\"0.5\"";
        QTest::newRow("toString of NaN") << "(0 / 0).toString(16)" << "\"NaN\"";
        // 1, 37 and -1 lie just outside the accepted values, which are 2 through 36 plus 0 for
        // decimal. Radix 36 uses the digits 0-9 and a-z, so 35 prints as "z" above.
        QTest::newRow("toString radix 1") << "(5).toString(1)" << "throw RangeError: radix should be 2 through 36";
        QTest::newRow("toString radix 37") << "(5).toString(37)" << "throw RangeError: radix should be 2 through 36";
        QTest::newRow("toString radix -1") << "(5).toString(-1)" << "throw RangeError: radix should be 2 through 36";
        // 4294967296 is 2^32, which leaves 0 when reduced to 32 bits, and 0 means decimal. The
        // reduction has to come before the range check, or this would throw a RangeError.
        QTest::newRow("toString radix 2^32 is 0") << "(5).toString(4294967296)" << "\"5\"";
        QTest::newRow("toString on a plain object")
            << "var o = {}; o.f = Number.prototype.toString; o.f()"
            << "throw TypeError: Number.prototype.toString called on non-Number object";
        QTest::newRow("valueOf on a String object")
            << "var s = new String('1'); s.f = Number.prototype.valueOf; s.f()"
            << "throw TypeError: Number.prototype.valueOf called on non-Number object";
        // toFixed.
        QTest::newRow("toFixed rounds by the double") << "(1.005).toFixed(2)" << "\"1.00\"";
        // 1.25 is exactly representable, so it is a true tie, and the tie goes to the even digit
        // 2. By contrast, 1.005 is stored slightly below its written value and goes down without
        // being a tie.
        QTest::newRow("toFixed rounds up") << "(1.25).toFixed(1)" << "\"1.2\"";
        QTest::newRow("toFixed(0) of 1e21") << "(1e21).toFixed(0)" << "\"1000000000000000000000\"";
        QTest::newRow("toFixed(20)") << "(5).toFixed(20)" << "\"5.00000000000000000000\"";
        // Leaving out the digit count means 0 digits; 2.5 is again an exact tie and goes to the
        // even 2.
        QTest::newRow("toFixed()") << "(2.5).toFixed()" << "\"2\"";
        QTest::newRow("toFixed of a negative") << "(-1.5).toFixed(3)" << "\"-1.500\"";
        // The digit count is truncated, not rounded: 2.9 becomes 2. A NaN count, in the next row,
        // becomes 0.
        QTest::newRow("toFixed with a fraction digit count") << "(1.2345).toFixed(2.9)" << "\"1.23\"";
        QTest::newRow("toFixed with NaN digits") << "(1.5).toFixed(0 / 0)" << "\"2\"";
        QTest::newRow("toFixed(21)") << "(5).toFixed(21)" << "throw RangeError: fraction digits should 0 through 20";
        QTest::newRow("toFixed(-1)") << "(5).toFixed(-1)" << "throw RangeError: fraction digits should 0 through 20";
        // The length is 309 integer digits, the point and 20 decimals, 330 in all. substring(309)
        // therefore starts at the point, and the row fails if the tail is cut off.
        QTest::newRow("toFixed of the largest value with 20 digits is complete")
            << "var t = (1.7976931348623157e308).toFixed(20); t.length + ':' + t.substring(0, 17) + ':' + "
               "t.substring(309)"
            << "\"330:17976931348623157:.00000000000000000000\"";
        QTest::newRow("toFixed of 1e308 with 20 digits") << "(1e308).toFixed(20).length" << "330";
        QTest::newRow("toFixed of infinity is the C library's") << "(1 / 0).toFixed(2)" << "\"inf\"";
        // The sign bit of this NaN is set, as the NaN row of constantBits_data shows, and the C
        // library prints that sign. The text depends on that bit.
        QTest::newRow("toFixed of the engine's NaN is the C library's") << "(0 / 0).toFixed(2)" << "\"-nan\"";
        // Unlike toString and valueOf, toFixed converts `this` to a number instead of rejecting
        // it: the String object '2.5' gives 2.5, and the plain object below gives NaN.
        QTest::newRow("toFixed does not test the class")
            << "var s = new String('2.5'); s.f = Number.prototype.toFixed; s.f(1)" << "\"2.5\"";
        QTest::newRow("toFixed on a plain object is NaN's")
            << "var o = {}; o.f = Number.prototype.toFixed; o.f(1)" << "\"-nan\"";
        // Math.
        QTest::newRow("max()") << "Math.max()" << "-Infinity";
        QTest::newRow("min()") << "Math.min()" << "Infinity";
        QTest::newRow("max of two") << "Math.max(1.5, 1.2)" << "1.5";
        QTest::newRow("min of three") << "Math.min(3, -2, 7)" << "-2";
        QTest::newRow("max with NaN") << "Math.max(NaN, 1)" << "NaN";
        QTest::newRow("min with NaN last") << "Math.min(1, NaN)" << "NaN";
        // valueOf counts its own calls. The first argument raises n to 1, the NaN ends the scan,
        // and the third argument is not converted; otherwise n would be 2.
        QTest::newRow("max stops at NaN")
            << "var n = 0; var o = {valueOf: function () { n++; return 1; }}; Math.max(o, NaN, o); n" << "1";
        // The two zeros compare equal, so dividing 1 by the result is what reveals the sign: +0
        // gives Infinity and -0 gives -Infinity. Both argument orders are needed, since a bare
        // less-than test would keep whichever zero came first.
        QTest::newRow("max(-0, 0) is +0") << "1 / Math.max(-0, 0)" << "Infinity";
        QTest::newRow("max(0, -0) is +0") << "1 / Math.max(0, -0)" << "Infinity";
        QTest::newRow("min(0, -0) is -0") << "1 / Math.min(0, -0)" << "-Infinity";
        QTest::newRow("min(-0, 0) is -0") << "1 / Math.min(-0, 0)" << "-Infinity";
        QTest::newRow("max converts texts") << "Math.max('3', 2)" << "3";
        QTest::newRow("abs(-0) is +0") << "1 / Math.abs(-0)" << "Infinity";
        QTest::newRow("abs(-3)") << "Math.abs(-3)" << "3";
        QTest::newRow("abs(NaN)") << "Math.abs(NaN)" << "NaN";
        QTest::newRow("abs()") << "Math.abs()" << "NaN";
        // Computing floor(x + 0.5) gives +0 for -0.5, -0.2 and -0 alike, so the sign of the
        // argument has to be carried over to the result.
        QTest::newRow("round(-0.5) is -0") << "1 / Math.round(-0.5)" << "-Infinity";
        QTest::newRow("round(-0.2) is -0") << "1 / Math.round(-0.2)" << "-Infinity";
        QTest::newRow("round(-0) is -0") << "1 / Math.round(-0)" << "-Infinity";
        QTest::newRow("round(2.5)") << "Math.round(2.5)" << "3";
        // Halves go towards positive infinity, so -2.5 becomes -2. The C library's round goes away
        // from zero and would give -3.
        QTest::newRow("round(-2.5)") << "Math.round(-2.5)" << "-2";
        QTest::newRow("round(-2.6)") << "Math.round(-2.6)" << "-3";
        QTest::newRow("round(infinity)") << "Math.round(1 / 0)" << "Infinity";
        QTest::newRow("floor") << "Math.floor(-1.5)" << "-2";
        QTest::newRow("ceil") << "Math.ceil(1.2)" << "2";
        QTest::newRow("pow") << "Math.pow(2, 10)" << "1024";
        QTest::newRow("sqrt") << "Math.sqrt(81)" << "9";
        // With the arguments swapped the result would be the arc tangent of 0 over 1, which is 0.
        QTest::newRow("atan2 takes y first") << "Math.atan2(1, 0) == Math.PI / 2" << "true";
        QTest::newRow("exp and log") << "Math.log(Math.exp(2))" << "2";
        QTest::newRow("cos(0)") << "Math.cos(0)" << "1";
        QTest::newRow("random in [0, 1)") << "var r = Math.random(); r >= 0 && r < 1" << "true";
        QTest::newRow("PI can be replaced") << "Math.PI = 4; Math.PI" << "4";
        QTest::newRow("PI stays replaced in the context") << "Math.PI = 4; var f = function () { return Math.PI; }; f()"
                                                         << "4";
        QTest::newRow("Math is a plain object") << "Math.f = Object.prototype.toString; Math.f()"
                                                << "\"[object Object]\"";
        QTest::newRow("Math functions have class Math") << "Math.abs.f = Object.prototype.toString; Math.abs.f()"
                                                        << "\"[object Math]\"";
        QTest::newRow("Math is not enumerated") << "var n = 0; for (var k in Math) n++; n" << "0";
        // Math functions have no construct record, so new stops in the
        // virtual machine before the class's own refusal.
        QTest::newRow("new on a Math function") << "new Math.abs(1)"
                                                << "throw TypeError: new must be given a constructor object";
        QTest::newRow("new on Math") << "new Math()" << "throw TypeError: new must be given a constructor object";
        // length is the declared parameter count, not the number of values the function examines;
        // max goes through whatever it is given.
        QTest::newRow("Math.max.length") << "Math.max.length" << "0";
        QTest::newRow("Math.atan2.length") << "Math.atan2.length" << "2";
    }

    void evaluates()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const QString actual = evaluateText(source);
        QVERIFY2(meetsExpectation(actual, expected), qPrintable(actual + QStringLiteral(" / ") + expected));
    }

    void constantBits_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<quint64>("bits");
        QTest::newRow("MAX_VALUE") << "Number.MAX_VALUE" << quint64(0x7FEFFFFFFFFFFFFFULL);
        // This is the smallest denormal, with just the lowest bit set, not the smallest normalized
        // double.
        QTest::newRow("MIN_VALUE") << "Number.MIN_VALUE" << quint64(0x0000000000000001ULL);
        QTest::newRow("NaN") << "Number.NaN" << quint64(0xFFF8000000000000ULL);
        QTest::newRow("NEGATIVE_INFINITY") << "Number.NEGATIVE_INFINITY" << quint64(0xFFF0000000000000ULL);
        QTest::newRow("POSITIVE_INFINITY") << "Number.POSITIVE_INFINITY" << quint64(0x7FF0000000000000ULL);
        QTest::newRow("E") << "Math.E" << quint64(0x4005BF0A8B145769ULL);
        QTest::newRow("LN10") << "Math.LN10" << quint64(0x40026BB1BBB55516ULL);
        QTest::newRow("LN2") << "Math.LN2" << quint64(0x3FE62E42FEFA39EFULL);
        QTest::newRow("LOG2E") << "Math.LOG2E" << quint64(0x3FF71547652B82FEULL);
        QTest::newRow("LOG10E") << "Math.LOG10E" << quint64(0x3FDBCB7B1526E50DULL);
        QTest::newRow("PI") << "Math.PI" << quint64(0x400921FB54442D18ULL);
        // SQRT1_2 and SQRT2 share their fraction bits and differ by one in the exponent field, 3FE
        // against 3FF, because one is exactly half the other.
        QTest::newRow("SQRT1_2") << "Math.SQRT1_2" << quint64(0x3FE6A09E667F3BCDULL);
        QTest::newRow("SQRT2") << "Math.SQRT2" << quint64(0x3FF6A09E667F3BCDULL);
        QTest::newRow("max(-0, 0)") << "Math.max(-0, 0)" << quint64(0);
        QTest::newRow("abs(-0)") << "Math.abs(-0)" << quint64(0);
        QTest::newRow("round(-0.5)") << "Math.round(-0.5)" << quint64(0x8000000000000000ULL);
    }

    void constantBits()
    {
        QFETCH(QString, source);
        QFETCH(quint64, bits);
        QString problem;
        const quint64 actual = completionBits(source, &problem);
        // This must come before the comparison: a row that expects 0 would otherwise pass when its
        // program had failed.
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Hexadecimal text makes a failure show which bits differ, which the decimal form of a
        // 64-bit integer would hide.
        QCOMPARE(QString::number(actual, 16), QString::number(bits, 16));
    }

    // toFixed writes every digit the C library gives, however many.
    void fixedText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0.5 to 0 digits rounds to even") << 0.5 << 0 << "0";
        QTest::newRow("1.5 to 0 digits") << 1.5 << 0 << "2";
        // The sign of a negative zero is kept in the text, so the formatter cannot decide on the
        // minus by testing value < 0.
        QTest::newRow("-0") << -0.0 << 1 << "-0.0";
        QTest::newRow("1e-7 to 20 digits") << 1e-7 << 20 << "0.00000010000000000000";
        // A power of two is exact in a double, so all 22 digits are meaningful and none is zero
        // padding.
        QTest::newRow("2^70 in full") << std::ldexp(1.0, 70) << 0 << "1180591620717411303424";
        QTest::newRow("minus infinity") << -HUGE_VAL << 3 << "-inf";
    }

    void fixedText()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, expected);
        QCOMPARE(ESNativeNumber::fixedText(value, digits), expected);
    }

    void fixedTextOfTheLargestValues()
    {
        const QString text = ESNativeNumber::fixedText(-1.7976931348623157e308, 20);
        // One sign, 309 integer digits, the point and 20 decimals add up to 331, the negative
        // counterpart of the 330 characters seen from script.
        QCOMPARE(text.size(), 331);
        // The digits beyond the seventeenth are those of the double's exact value, so a formatter
        // that pads with zeros after the significant digits fails here.
        QVERIFY(text.startsWith(QLatin1String("-179769313486231570814527423731704356798070567525844996598917")));
        QVERIFY(text.endsWith(QLatin1String("858368.00000000000000000000")));
    }

    // The class refuses new itself, whatever reaches it.
    void mathConstructIsRefused()
    {
        auto context = newContext();
        ESObject *math = globalObjectNamed(context.get(), "Math");
        QVERIFY(math);
        ESObject *abs = objectProperty(context.get(), math, "abs");
        QVERIFY(abs);
        ESValue argument = ESValue::number(1);
        // Calling construct from C++ gets past the check that stops a script's `new`, so the
        // message here comes from the class itself.
        QCOMPARE(thrownMessage(context.get(), [&] { context->construct(abs, 1, &argument); }),
                 QStringLiteral("bad signature in builtin construct"));
    }
};

// This main creates a core application without any GUI. The moc output is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
