/*
 * Runs DebugValue's static operations on tables of operands and checks the results, or the exact
 * text of the ParserException thrown instead. A row names its operation by a short text, which the
 * test function looks up in a hash of function pointers and calls with its own copies of the
 * operands. Results are compared by kind, size and a 64-bit pattern, so bits beyond the nominal
 * size count as well. The tests repeat for the global rows added in initTestCase_data. One further
 * test passes operands held in markers instead of plain values.
 */
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/simpleexpressionparser.h"

#include "tests/expressions/localerows.h"
#include "tests/expressions/testmarker.h"

#include <QTest>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>

namespace {

using Binary = DebugValue (*)(DebugValue &, DebugValue &);
using Unary = DebugValue (*)(DebugValue &);

// Addition through a parser that knows no pointers: plain addition.
DebugValue addNumbers(DebugValue &left, DebugValue &right)
{
    // One parser serves all the calls and is built at the first of them; the wrapper gives add the
    // two-operand shape that Binary asks for.
    static SimpleExpressionParser parser;
    return DebugValue::add(left, right, parser);
}

// Maps the operator text of a row to the function under test. QHash::value gives a null pointer
// for a text it does not hold, and binary() calls what it gets, so a new operator needs an entry
// here before a row may use it.
const QHash<QString, Binary> &binaryOperations()
{
    static const QHash<QString, Binary> operations{
        {QStringLiteral("+"), &addNumbers},
        {QStringLiteral("-"), &DebugValue::subtract},
        {QStringLiteral("*"), &DebugValue::multiply},
        {QStringLiteral("/"), &DebugValue::divide},
        {QStringLiteral("%"), &DebugValue::remainder},
        {QStringLiteral("=="), &DebugValue::equal},
        {QStringLiteral("!="), &DebugValue::notEqual},
        {QStringLiteral("<"), &DebugValue::less},
        {QStringLiteral(">"), &DebugValue::greater},
        {QStringLiteral("<="), &DebugValue::lessOrEqual},
        {QStringLiteral(">="), &DebugValue::greaterOrEqual},
        {QStringLiteral("&"), &DebugValue::bitAnd},
        {QStringLiteral("|"), &DebugValue::bitOr},
        {QStringLiteral("^"), &DebugValue::bitXor},
        {QStringLiteral("&&"), &DebugValue::logicalAnd},
        {QStringLiteral("||"), &DebugValue::logicalOr},
        {QStringLiteral("<<"), &DebugValue::shiftLeft},
        {QStringLiteral(">>"), &DebugValue::shiftRight},
    };
    return operations;
}

// A table apart from the binary one because the signature differs. "neg" and "abs" are labels for
// the rows only; they are looked up here and not parsed as expressions.
const QHash<QString, Unary> &unaryOperations()
{
    static const QHash<QString, Unary> operations{
        {QStringLiteral("!"), &DebugValue::logicalNot},
        {QStringLiteral("~"), &DebugValue::bitNot},
        {QStringLiteral("neg"), &DebugValue::negate},
        {QStringLiteral("abs"), &DebugValue::absolute},
    };
    return operations;
}

// What a result holds: its kind, size, signed view and raw pattern as the
// unsigned view of an 8-byte copy (so that no bit is hidden by the size), or
// its double.
struct Expected
{
    // Kept as int so that rows can be written with the short int constants B, S, U and F; the test
    // casts the result's kind to match.
    int kind;
    int size;
    // For a Boolean this is the stored byte, which may be other than 0 or 1; for Floating it stays
    // 0 and is not compared.
    quint64 payload;
    // Defaults to 0.0 so that integer and Boolean rows can leave it out.
    double number = 0.0;
};

// Reads a result's payload without the limit of its size. For example 0xFFFFFFFF + 1 at size 4 is
// expected as 0x100000000, whose set bit lies outside the four bytes.
quint64 fullPattern(const DebugValue &value)
{
    if (value.kind() == DebugValue::Floating)
        return 0;
    // The size is widened on a copy, since the value itself is const and its own size is what the
    // tests compare.
    DebugValue wide(value);
    wide.setSize(8);
    // A Boolean is read through boolValue, which gives the byte it holds: true ^ 3 is expected to
    // come out here as 2.
    return wide.kind() == DebugValue::Boolean ? wide.boolValue() : wide.rawBits();
}

} // namespace

// Makes the struct known to Qt's meta-type system, through which addColumn and QFETCH store it and
// fetch it by type.
Q_DECLARE_METATYPE(Expected)

class TestValueOperations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows added here are global: Qt Test runs the test functions once for each of them, combined
    // with their own rows. init() and cleanup() enclose each such run, so the locale is entered
    // and left again for a single row at a time.
    void initTestCase_data() { addLocaleRows(); }
    void init() { ENTER_ROW_LOCALE(); }
    void cleanup() { leaveRowLocale(); }

    void binary_data();
    void binary();
    void binaryFailures_data();
    void binaryFailures();
    void unary_data();
    void unary();
    void operandsAreResolved();

private:
    TestMarker *markerHolding(const DebugValue &value);

    // A deque, because emplace_back leaves its existing elements where they are. The tests keep
    // plain pointers to earlier markers, and a vector could move those when it grows.
    std::deque<TestMarker> m_markers;
};

// Stores a marker whose current value is the given one and returns a pointer to it. The marker
// belongs to m_markers and lives as long as the test object, so callers must not delete it.
TestMarker *TestValueOperations::markerHolding(const DebugValue &value)
{
    TestMarker &marker = m_markers.emplace_back();
    marker.current = value;
    return &marker;
}

// Rows for operations that succeed. In the integer rows the left operand sets the result's kind
// and how the right one is read: signed on the left takes the right's signed view, unsigned takes
// its raw bits. Arithmetic results keep the left operand's size, also where a floating operand
// turns the kind to Floating.
void TestValueOperations::binary_data()
{
    QTest::addColumn<DebugValue>("left");
    QTest::addColumn<QString>("op");
    QTest::addColumn<DebugValue>("right");
    QTest::addColumn<Expected>("expected");
    const int B = DebugValue::Boolean, S = DebugValue::Signed, U = DebugValue::Unsigned, F = DebugValue::Floating;
    const qint64 int64Min = std::numeric_limits<qint64>::min();
    // The one signed 64-bit pair whose quotient, 2^63, does not fit the type; plain C++ division
    // of it is undefined, so the operations need a case of their own for it.
    const DebugValue minSigned(int64Min, 8);
    const DebugValue minusOne(qint64(-1), 8);
    // Takes Expected by value so that a row can give it as a braced list, with the operator as a
    // plain literal.
    auto row = [](const char *name, const DebugValue &l, const char *op, const DebugValue &r, Expected e) {
        QTest::newRow(name) << l << QString::fromLatin1(op) << r << e;
    };
    // The result stays 128 although a signed byte ends at 127: size 1 is kept as a label and does
    // not cut the payload.
    row("signed 127 + 1 is not narrowed", DebugValue(qint64(127), 1), "+", DebugValue(qint64(1), 1), {S, 1, 128});
    row("unsigned 0xFFFFFFFF + 1 keeps size 4", DebugValue(quint64(0xFFFFFFFF), 4), "+", DebugValue(quint64(1), 4),
        {U, 4, 0x100000000});
    // 0xFF in one byte has the signed view -1, so the sum is 1 - 1 = 0 and not 256.
    row("signed + signed view", DebugValue(qint64(1), 8), "+", DebugValue(quint64(0xFF), 1), {S, 8, 0});
    // The opposite reading: -1 in two bytes has the raw bits 0xFFFF, and 1 + 0xFFFF = 0x10000.
    row("unsigned + raw bits", DebugValue(quint64(1), 8), "+", DebugValue(qint64(-1), 2), {U, 8, 0x10000});
    row("signed + wraps", DebugValue(std::numeric_limits<qint64>::max(), 8), "+", DebugValue(qint64(1), 8),
        {S, 8, quint64(int64Min)});
    // Only the low byte of the sum counts: 1 + 0x1FF = 0x200, whose low byte is 0.
    row("boolean + is false at 256", DebugValue(true), "+", DebugValue(quint64(0x1FF), 4), {B, 0, 0});
    row("boolean + 1", DebugValue(false), "+", DebugValue(quint64(1), 4), {B, 0, 1});
    // The size comes from the Boolean on the left and is 0, although the result is a double.
    row("boolean + floating", DebugValue(true), "+", DebugValue(8, 0.5), {F, 0, 0, 1.5});
    row("floating + signed", DebugValue(4, 0.25), "+", DebugValue(qint64(-1), 1), {F, 4, 0, -0.75});
    row("signed 127 - -1 is not narrowed", DebugValue(qint64(127), 1), "-", DebugValue(qint64(-1), 1),
        {S, 1, 128});
    // Wrapping happens in 64 bits and not in the four bytes of the size, so all 64 bits are set.
    row("unsigned wraps in 64 bits", DebugValue(quint64(0), 4), "-", DebugValue(quint64(1), 4),
        {U, 4, ~quint64(0)});
    row("signed times signed view", DebugValue(qint64(3), 2), "*", DebugValue(qint64(0xFF), 1), {S, 2, quint64(-3)});
    row("unsigned times raw bits", DebugValue(quint64(3), 2), "*", DebugValue(qint64(-1), 1), {U, 2, 765});
    // Twice 2^63 - 1 is 2^64 - 2, which reads as -2 in 64 bits.
    row("signed overflow wraps", DebugValue(std::numeric_limits<qint64>::max(), 8), "*", DebugValue(qint64(2), 8),
        {S, 8, quint64(-2)});
    row("boolean minus is xor", DebugValue(true), "-", DebugValue(qint64(0x101), 4), {B, 0, 0});
    // Expects 1 and not the product 2.
    row("boolean times", DebugValue(true), "*", DebugValue(qint64(2), 4), {B, 0, 1});
    row("unsigned minus floating", DebugValue(quint64(7), 4), "-", DebugValue(8, 0.5), {F, 4, 0, 6.5});
    row("signed times floating", DebugValue(qint64(-3), 2), "*", DebugValue(4, 1.5), {F, 2, 0, -4.5});
    row("floating minus integer", DebugValue(8, 1.0), "-", DebugValue(qint64(3), 1), {F, 8, 0, -2.0});
    // Division truncates toward zero: -3.5 becomes -3, not -4.
    row("signed 7 / -2", DebugValue(qint64(7), 4), "/", DebugValue(qint64(-2), 4), {S, 4, quint64(-3)});
    row("unsigned 7 / floating 2", DebugValue(quint64(7), 4), "/", DebugValue(8, 2.0), {F, 4, 0, 3.5});
    row("boolean / anything is the boolean", DebugValue(true), "/", DebugValue(qint64(5), 4), {B, 0, 1});
    row("most negative / -1 is itself", minSigned, "/", minusOne, {S, 8, quint64(int64Min)});
    row("most negative % -1 is 0", minSigned, "%", minusOne, {S, 8, 0});
    row("signed remainder keeps the sign", DebugValue(qint64(-7), 4), "%", DebugValue(qint64(2), 4),
        {S, 4, quint64(-1)});
    row("unsigned remainder", DebugValue(quint64(7), 4), "%", DebugValue(quint64(4), 4), {U, 4, 3});
    // The divisor 2.9 is cut to 2 before the division, so 7 % 2 leaves 1.
    row("remainder by a truncated floating", DebugValue(qint64(7), 4), "%", DebugValue(8, 2.9), {S, 4, 1});
    // A Boolean on the left gives false even for a zero divisor, where a signed or unsigned left
    // operand throws "divide by zero".
    row("boolean remainder is false", DebugValue(true), "%", DebugValue(qint64(0), 4), {B, 0, 0});
    // A signed left operand pulls the floating one to an integer: 1.5 becomes 1, and 1 < 1 is
    // false.
    row("signed 1 < floating 1.5 truncates", DebugValue(qint64(1), 4), "<", DebugValue(8, 1.5), {B, 0, 0});
    // This row and the next show that the left operand picks the reading: as raw bits -1 is the
    // largest unsigned number, so 1 is less than it, and with the sides swapped -1 is less than 1
    // as well.
    row("unsigned 1 < signed -1 by raw bits", DebugValue(quint64(1), 8), "<", minusOne, {B, 0, 1});
    row("signed -1 < unsigned 1", minusOne, "<", DebugValue(quint64(1), 8), {B, 0, 1});
    row("abc < abd", DebugValue(QStringLiteral("abc"), 3, 0), "<", DebugValue(QStringLiteral("abd"), 3, 0), {B, 0, 1});
    row("abd > abc", DebugValue(QStringLiteral("abd"), 3, 0), ">", DebugValue(QStringLiteral("abc"), 3, 0), {B, 0, 1});
    row("abc <= abc", DebugValue(QStringLiteral("abc"), 3, 0), "<=", DebugValue(QStringLiteral("abc"), 3, 0),
        {B, 0, 1});
    row("string == signed 0 is false", DebugValue(QStringLiteral("0"), 1, 0), "==", DebugValue(qint64(0), 4),
        {B, 0, 0});
    row("empty string == signed", DebugValue(QString(), 0, 0), "==", DebugValue(qint64(5), 4), {B, 0, 1});
    // Only the low byte of 0x101 is compared. It is 1, equal to true, so "not equal" is false.
    row("boolean compares bytes", DebugValue(true), "!=", DebugValue(quint64(0x101), 4), {B, 0, 0});
    row("signed >= signed", DebugValue(qint64(-2), 1), ">=", DebugValue(qint64(0xFE), 1), {B, 0, 1});
    row("unsigned & raw bits", DebugValue(quint64(0xF0F0), 2), "&", DebugValue(qint64(-1), 1), {U, 2, 0xF0});
    // 0x80 in one byte has the signed view -128, and 1 | -128 = -127.
    row("signed | signed view", DebugValue(qint64(1), 4), "|", DebugValue(qint64(0x80), 1), {S, 4, quint64(-127)});
    row("boolean ^ low byte", DebugValue(true), "^", DebugValue(quint64(3), 4), {B, 0, 2});
    // The right operand counts within its size: the one raw byte of 0x100 is 0, so the result is 0
    // although the payload is not.
    row("unsigned && gives 0 or 1", DebugValue(quint64(5), 2), "&&", DebugValue(quint64(0x100), 1), {U, 2, 0});
    row("signed || gives 0 or 1", DebugValue(qint64(0), 2), "||", DebugValue(qint64(-3), 1), {S, 2, 1});
    // With true on the left the result is the right operand's low byte itself, 5 here, and is not
    // reduced to 1.
    row("boolean && takes the right byte", DebugValue(true), "&&", DebugValue(quint64(0x105), 4), {B, 0, 5});
    row("false && anything", DebugValue(false), "&&", DebugValue(quint64(1), 4), {B, 0, 0});
    row("true || anything", DebugValue(true), "||", DebugValue(quint64(0), 4), {B, 0, 1});
    row("false || the right byte", DebugValue(false), "||", DebugValue(quint64(0x200), 4), {B, 0, 0});
    row("signed -8 >> 1 is arithmetic", DebugValue(qint64(-8), 4), ">>", DebugValue(qint64(1), 4),
        {S, 4, quint64(-4)});
    row("unsigned 0x80 >> 1", DebugValue(quint64(0x80), 1), ">>", DebugValue(qint64(1), 4), {U, 1, 0x40});
    row("unsigned >> is logical", DebugValue(~quint64(0), 8), ">>", DebugValue(qint64(60), 4), {U, 8, 0xF});
    // The count is taken modulo 64, as a C++ shift by 64 or more is undefined: 65 becomes 1, and
    // in the next row -1 becomes 63.
    row("shift counts modulo 64", DebugValue(quint64(1), 8), "<<", DebugValue(qint64(65), 4), {U, 8, 2});
    row("negative count modulo 64", DebugValue(qint64(1), 8), "<<", DebugValue(qint64(-1), 4),
        {S, 8, quint64(1) << 63});
    row("count of 64 shifts by 0", DebugValue(qint64(-8), 8), ">>", DebugValue(qint64(64), 4), {S, 8, quint64(-8)});
}

void TestValueOperations::binary()
{
    // QFETCH makes local copies. The operations take non-const references and may change their
    // operands, which must not reach the row's data.
    QFETCH(DebugValue, left);
    QFETCH(QString, op);
    QFETCH(DebugValue, right);
    QFETCH(Expected, expected);
    const DebugValue result = binaryOperations().value(op)(left, right);
    QCOMPARE(int(result.kind()), expected.kind);
    QCOMPARE(result.size(), expected.size);
    // Holds for the whole table: no result carries a bit width.
    QCOMPARE(result.bitWidth(), 0);
    // QCOMPARE on doubles allows for rounding, while the patterns of the other kinds must match
    // bit for bit.
    if (expected.kind == DebugValue::Floating)
        QCOMPARE(result.toDouble(), expected.number);
    else
        QCOMPARE(fullPattern(result), expected.payload);
}

// Rows for operations that throw. They fix which check comes first as well as the wording, so a
// change to the order of checks in an operation can show up here as a different message.
void TestValueOperations::binaryFailures_data()
{
    QTest::addColumn<DebugValue>("left");
    QTest::addColumn<QString>("op");
    QTest::addColumn<DebugValue>("right");
    QTest::addColumn<QString>("message");
    const QString unsupported = QStringLiteral("unsupported binary numeric operation");
    const QString byZero = QStringLiteral("divide by zero");
    const DebugValue seven(qint64(7), 4);
    const DebugValue text(QStringLiteral("s"), 1, 0);
    QTest::newRow("string + 1") << text << QStringLiteral("+") << seven << unsupported;
    QTest::newRow("none + 1") << DebugValue() << QStringLiteral("+") << seven << unsupported;
    QTest::newRow("/ false") << seven << QStringLiteral("/") << DebugValue(false) << byZero;
    QTest::newRow("/ signed 0") << seven << QStringLiteral("/") << DebugValue(qint64(0), 4) << byZero;
    QTest::newRow("/ floating 0.0") << seven << QStringLiteral("/") << DebugValue(8, 0.0) << byZero;
    // Negative zero compares equal to 0.0 and so counts as a zero divisor.
    QTest::newRow("/ -0.0") << DebugValue(8, 1.0) << QStringLiteral("/") << DebugValue(8, -0.0) << byZero;
    // The divisor is read within its size: 0x100 at one byte is 0, so this is a division by zero.
    QTest::newRow("/ zero low bytes") << seven << QStringLiteral("/") << DebugValue(quint64(0x100), 1) << byZero;
    QTest::newRow("/ a string") << seven << QStringLiteral("/") << text << unsupported;
    QTest::newRow("/ none") << seven << QStringLiteral("/") << DebugValue() << unsupported;
    QTest::newRow("string / 1") << text << QStringLiteral("/") << seven << unsupported;
    QTest::newRow("% signed 0") << seven << QStringLiteral("%") << DebugValue(qint64(0), 4) << byZero;
    // With an unsigned left operand the floating divisor is taken by its bits, and those of 0.0
    // are all zero.
    QTest::newRow("unsigned % 0.0's bits") << DebugValue(quint64(7), 4) << QStringLiteral("%") << DebugValue(8, 0.0)
                                           << byZero;
    // With a signed left operand the divisor is truncated instead, and 0.5 becomes 0.
    QTest::newRow("signed % truncated 0.5") << seven << QStringLiteral("%") << DebugValue(8, 0.5) << byZero;
    QTest::newRow("floating % 1") << DebugValue(8, 1.0) << QStringLiteral("%") << seven << unsupported;
    QTest::newRow("string - 1") << text << QStringLiteral("-") << seven << unsupported;
    QTest::newRow("none * 1") << DebugValue() << QStringLiteral("*") << seven << unsupported;
    QTest::newRow("floating & 1") << DebugValue(8, 1.0) << QStringLiteral("&") << seven << unsupported;
    QTest::newRow("string && 1") << text << QStringLiteral("&&") << seven << unsupported;
    QTest::newRow("floating < floating") << DebugValue(8, 1.5) << QStringLiteral("<") << DebugValue(8, 2.0)
                                         << QStringLiteral("unsupported comparison operation");
    QTest::newRow("none == none") << DebugValue() << QStringLiteral("==") << DebugValue()
                                  << QStringLiteral("unsupported comparison operation");
    QTest::newRow("shift by unsigned") << seven << QStringLiteral("<<") << DebugValue(quint64(1), 4)
                                       << QStringLiteral("integer shift value expected");
    // Both operands are unfit here; the message shows that the count is checked before the value
    // to be shifted.
    QTest::newRow("shift count checked first") << DebugValue(8, 1.0) << QStringLiteral(">>") << DebugValue(8, 1.0)
                                               << QStringLiteral("integer shift value expected");
    QTest::newRow("shift a floating value") << DebugValue(8, 1.0) << QStringLiteral(">>") << DebugValue(qint64(1), 4)
                                            << QStringLiteral("can only shift numeric values");
    QTest::newRow("shift a boolean") << DebugValue(true) << QStringLiteral("<<") << DebugValue(qint64(1), 4)
                                     << QStringLiteral("can only shift numeric values");
}

// Passes only by way of the catch block, whose return keeps it from QFAIL. An exception of another
// type is not caught here.
void TestValueOperations::binaryFailures()
{
    QFETCH(DebugValue, left);
    QFETCH(QString, op);
    QFETCH(DebugValue, right);
    QFETCH(QString, message);
    try {
        binaryOperations().value(op)(left, right);
    } catch (const ParserException &error) {
        QCOMPARE(error.message(), message);
        return;
    }
    QFAIL("no exception");
}

// Successes and failures share one table: an empty message means that a result is expected, a
// non-empty one that the operation throws and Expected is left at its zeros.
void TestValueOperations::unary_data()
{
    QTest::addColumn<DebugValue>("value");
    QTest::addColumn<QString>("op");
    QTest::addColumn<Expected>("expected");
    QTest::addColumn<QString>("message");
    const int B = DebugValue::Boolean, S = DebugValue::Signed, U = DebugValue::Unsigned, F = DebugValue::Floating;
    const QString unsupported = QStringLiteral("unsupported unary num operation");
    const qint64 int64Min = std::numeric_limits<qint64>::min();
    auto row = [](const char *name, const DebugValue &v, const char *op, Expected e, const QString &message = {}) {
        QTest::newRow(name) << v << QString::fromLatin1(op) << e << message;
    };
    row("not true", DebugValue(true), "!", {B, 0, 0});
    row("not 0", DebugValue(qint64(0), 4), "!", {B, 0, 1});
    // Logical not looks at the whole payload, unlike the zero check of division: 0x100 at size 1
    // is not zero here, so the answer is false.
    row("not a wide payload", DebugValue(quint64(0x100), 1), "!", {B, 0, 0});
    row("not 0.0", DebugValue(8, 0.0), "!", {B, 0, 1});
    row("not a string", DebugValue(QStringLiteral("s"), 1, 0), "!", {}, unsupported);
    row("complement signed", DebugValue(qint64(0), 2), "~", {S, 2, ~quint64(0)});
    // The complement covers 64 bits, so the bits above the single byte are set too.
    row("complement unsigned", DebugValue(quint64(0xF0), 1), "~", {U, 1, ~quint64(0xF0)});
    row("complement boolean", DebugValue(true), "~", {}, unsupported);
    row("complement floating", DebugValue(8, 1.0), "~", {}, unsupported);
    // A Boolean turns Signed but keeps size 0, and -1 has all 64 bits set.
    row("negate true", DebugValue(true), "neg", {S, 0, ~quint64(0)});
    row("negate signed", DebugValue(qint64(5), 4), "neg", {S, 4, quint64(-5)});
    row("negate the most negative", DebugValue(int64Min, 8), "neg", {S, 8, quint64(int64Min)});
    row("negate unsigned", DebugValue(quint64(1), 4), "neg", {U, 4, ~quint64(0)});
    row("negate floating", DebugValue(4, 2.5), "neg", {F, 4, 0, -2.5});
    row("negate none", DebugValue(), "neg", {}, unsupported);
    row("absolute signed", DebugValue(qint64(-5), 4), "abs", {S, 4, 5});
    // The positive counterpart 2^63 does not fit a signed 64-bit number, so the value stays as it
    // is.
    row("absolute of the most negative", DebugValue(int64Min, 8), "abs", {S, 8, quint64(int64Min)});
    // All 64 bits set read as signed -1, whose absolute value is 1; the result is Signed although
    // the operand was Unsigned.
    row("absolute unsigned read as signed", DebugValue(~quint64(0), 8), "abs", {S, 8, 1});
    row("absolute boolean", DebugValue(true), "abs", {S, 0, 1});
    row("absolute floating", DebugValue(8, -0.25), "abs", {F, 8, 0, 0.25});
    row("absolute string", DebugValue(QStringLiteral("s"), 1, 0), "abs", {}, unsupported);
}

void TestValueOperations::unary()
{
    QFETCH(DebugValue, value);
    QFETCH(QString, op);
    QFETCH(Expected, expected);
    QFETCH(QString, message);
    try {
        const DebugValue result = unaryOperations().value(op)(value);
        // Reached only if nothing was thrown, so a row with a message fails here.
        QVERIFY2(message.isEmpty(), "no exception");
        QCOMPARE(int(result.kind()), expected.kind);
        QCOMPARE(result.size(), expected.size);
        if (expected.kind == DebugValue::Floating)
            QCOMPARE(result.toDouble(), expected.number);
        else
            QCOMPARE(fullPattern(result), expected.payload);
    } catch (const ParserException &error) {
        // For a row that expects a result the message is empty, and the text of the unexpected
        // exception fails the comparison.
        QCOMPARE(error.message(), message);
    }
}

// Operands given as markers are replaced in place by the values the markers hold. That is why the
// operations take non-const references, and callers see the changed operand afterwards.
void TestValueOperations::operandsAreResolved()
{
    TestMarker *five = markerHolding(DebugValue(qint64(5), 4));
    TestMarker *two = markerHolding(DebugValue(qint64(2), 4));
    DebugValue left(five);
    DebugValue right(two);
    const DebugValue quotient = DebugValue::divide(left, right);
    // 5 / 2 in integers is 2, which needs both markers to have been read.
    QCOMPARE(quotient.toSigned(), qint64(2));
    // The operands stay resolved.
    QCOMPARE(left.kind(), DebugValue::Signed);
    QCOMPARE(right.kind(), DebugValue::Signed);
    // A new value made from the same marker, since left no longer refers to it after the division.
    DebugValue negated(five);
    QCOMPARE(DebugValue::negate(negated).toSigned(), qint64(-5));
    // The cast gives the null pointer a marker type and so selects the constructor; with no marker
    // to read, subtraction has to throw.
    DebugValue unresolved(static_cast<MarkerType *>(nullptr));
    DebugValue one(qint64(1), 4);
    QVERIFY_THROWS_EXCEPTION(ParserException, DebugValue::subtract(unresolved, one));
}

QTEST_GUILESS_MAIN(TestValueOperations)
#include "tst_valueoperations.moc"
