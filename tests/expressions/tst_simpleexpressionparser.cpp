/*
 * Runs expression texts through the parser and compares the outcome with tables of expected
 * results. Each _data method fills a table of rows, and Qt Test calls the method of the same name
 * once per row, where QFETCH reads the columns back by name and type. The integer and boolean
 * tables pair a value with a success flag, while the message table expects an exception. The last
 * test takes its expressions and results from a Python script instead of a handwritten table.
 * Apart from the shared instance check, a fresh parser serves each row, so no parser object
 * carries over.
 */
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/simpleexpressionparser.h"

#include "tests/expressions/pythonoracle.h"

#include <QTest>
#include <QByteArrayList>

#include <limits>

class TestSimpleExpressionParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void integers_data();
    void integers();
    void signedIntegers_data();
    void signedIntegers();
    void booleans_data();
    void booleans();
    void messages_data();
    void messages();
    void sharedInstance();
    void randomExpressionsMatchPython_data();
    void randomExpressionsMatchPython();
};

// Rows that fail expect 0 as well as a false flag, because the test compares the returned value in
// both cases.
void TestSimpleExpressionParser::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("value");
    QTest::newRow("sum") << "0x10 + 2" << true << quint64(18);
    QTest::newRow("minus one keeps 64 bits") << "-1" << true << quint64(0xFFFFFFFFFFFFFFFF);
    // The double's bit pattern is returned, not a rounded number: 1.5 has sign 0, exponent field
    // 0x3FF and the top fraction bit set, which gives 0x3FF8000000000000. The signed evaluation
    // truncates the same text to 1.
    QTest::newRow("floating gives its bits") << "1.5" << true << quint64(0x3FF8000000000000);
    QTest::newRow("comparison is no integer") << "1 == 1" << false << quint64(0);
    QTest::newRow("empty") << "" << false << quint64(0);
    QTest::newRow("trailing input ignored") << "1 2" << true << quint64(1);
    QTest::newRow("unknown name") << "x + 1" << false << quint64(0);
    QTest::newRow("division by zero") << "4 / 0" << false << quint64(0);
    QTest::newRow("remainder by zero") << "4 % 0" << false << quint64(0);
    QTest::newRow("suffix keeps the literal signed") << "1 << 3u" << true << quint64(8);
    QTest::newRow("floating shift count") << "1 << 1.5" << false << quint64(0);
    QTest::newRow("tab") << "1\t+ 2" << false << quint64(0);
    QTest::newRow("string") << "\"abc\"" << false << quint64(0);
    QTest::newRow("logical and of integers") << "1 && 0" << true << quint64(0);
    QTest::newRow("binary literal") << "0b101 + 0x0" << true << quint64(5);
    QTest::newRow("octal literal") << "010" << true << quint64(8);
    // The count is reduced to 65 % 64 = 1, so the result is 1 << 1 = 2. In C++ itself a shift by
    // 64 or more is undefined.
    QTest::newRow("shift count modulo 64") << "1 << 65" << true << quint64(2);
    QTest::newRow("character constants are gone") << "'A'" << false << quint64(0);
    QTest::newRow("true is a name") << "true" << false << quint64(0);
    QTest::newRow("conditional refused") << "1 ? 2 : 3" << false << quint64(0);
    // The space is added as a QChar because a char literal converts to QString as UTF-8, where a
    // lone 0xA0 byte is invalid.
    QTest::newRow("no-break space skipped") << QString("1") + QChar(0xA0) + "+ 1" << true << quint64(2);
    // A thousand brackets have to end in a reported failure. The messages table checks the
    // matching text with a thousand minus signs.
    QTest::newRow("deep nesting refused") << QString(1000, '(') + "1" + QString(1000, ')') << false << quint64(0);
}

void TestSimpleExpressionParser::integers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint64, value);
    SimpleExpressionParser parser;
    // Starting from the opposite of the expected flag makes the test fail if the evaluator leaves
    // the flag unwritten.
    bool found = !ok;
    QCOMPARE(parser.evaluateInteger(text, &found), value);
    QCOMPARE(found, ok);
}

void TestSimpleExpressionParser::signedIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    const qint64 int64Min = std::numeric_limits<qint64>::min();
    QTest::newRow("minus one") << "-1" << true << qint64(-1);
    QTest::newRow("floating truncates") << "1.5" << true << qint64(1);
    QTest::newRow("negative floating truncates toward zero") << "-2.75" << true << qint64(-2);
    QTest::newRow("all bits of a hexadecimal literal") << "0xFFFFFFFFFFFFFFFF" << true << qint64(-1);
    QTest::newRow("32-bit pattern stays positive") << "0xFFFFFFFF" << true << qint64(0xFFFFFFFF);
    // The most negative value is built by subtraction because its magnitude, 9223372036854775808,
    // saturates as a decimal literal. The true quotient, 2^63, does not fit in qint64, and the
    // expected result wraps back to the minimum. Plain C++ division is undefined for this pair,
    // and so is the remainder in the next row.
    QTest::newRow("most negative over minus one") << "(-9223372036854775807 - 1) / -1" << true << int64Min;
    QTest::newRow("its remainder by minus one") << "(-9223372036854775807 - 1) % -1" << true << qint64(0);
    QTest::newRow("addition wraps") << "0x7FFFFFFFFFFFFFFF + 1" << true << int64Min;
    // 2^32 * 2^32 is 2^64, whose low 64 bits are all zero.
    QTest::newRow("multiplication wraps") << "0x100000000 * 0x100000000" << true << qint64(0);
    QTest::newRow("negation of the most negative") << "-(0x8000000000000000)" << true << int64Min;
    QTest::newRow("arithmetic right shift") << "-8 >> 1" << true << qint64(-4);
    QTest::newRow("shift by 64 shifts by 0") << "-8 >> 64" << true << qint64(-8);
    // Division rounds toward zero, so -7 / 2 is -3 and the remainder is -1: -3 * 2 + -1 = -7. A
    // right shift rounds down instead, so the two are not interchangeable for negative numbers.
    QTest::newRow("truncating division") << "-7 / 2" << true << qint64(-3);
    QTest::newRow("remainder takes the dividend's sign") << "-7 % 2" << true << qint64(-1);
    QTest::newRow("boolean is no integer") << "2 > 1" << false << qint64(0);
    // Literals are read as the C library reads them: beyond the range they
    // saturate instead of wrapping.
    QTest::newRow("decimal literal beyond the range") << "9223372036854775808" << true
                                                      << std::numeric_limits<qint64>::max();
    // This literal saturates with all 64 bits set, which reads as -1 in qint64. The decimal row
    // above stops at the signed maximum instead.
    QTest::newRow("hexadecimal literal beyond 64 bits") << "0x10000000000000000" << true << qint64(-1);
}

void TestSimpleExpressionParser::signedIntegers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    SimpleExpressionParser parser;
    bool found = !ok;
    QCOMPARE(parser.evaluateSignedInteger(text, &found), value);
    QCOMPARE(found, ok);
}

void TestSimpleExpressionParser::booleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("value");
    QTest::newRow("equal") << "1 == 1" << true << true;
    QTest::newRow("integer is no boolean") << "1" << false << false;
    QTest::newRow("not") << "!0" << true << true;
    QTest::newRow("not of a comparison") << "!(2 < 1)" << true << true;
    // The left operand decides the type of the result: a comparison on the left makes && yield a
    // boolean, whereas "1 && 0" in the integer table yields an integer.
    QTest::newRow("boolean left keeps and boolean") << "1 < 2 && 0" << true << false;
    QTest::newRow("boolean or") << "1 > 2 || 3" << true << true;
    QTest::newRow("floating comparison refused") << "1.5 < 2" << false << false;
    QTest::newRow("string comparison") << "\"abc\" < \"abd\"" << true << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("tab") << "\t1 == 1" << false << false;
}

void TestSimpleExpressionParser::booleans()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(bool, value);
    SimpleExpressionParser parser;
    bool found = !ok;
    QCOMPARE(parser.evaluateBoolean(text, &found), value);
    QCOMPARE(found, ok);
}

// These rows call evaluate directly, since the flag of the typed evaluations says that a text
// failed but not why.
void TestSimpleExpressionParser::messages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown name") << "x + 1" << "x symbol not found";
    QTest::newRow("scoped name") << "::a::b" << "a::b symbol not found";
    QTest::newRow("register") << "@r0" << "r0 unknown register";
    QTest::newRow("cast") << "(int)1" << "cannot cast";
    QTest::newRow("division by zero") << "4 / 0" << "divide by zero";
    QTest::newRow("floating shift count") << "1 << 1.5" << "integer shift value expected";
    // The message quotes the input from the tab onward, so the 2 after it is included.
    QTest::newRow("tab") << "1 +\t2" << "unrecognised token: \t2";
    QTest::newRow("sizeof a type") << "sizeof(int)" << "sizeof(typename) not implemented";
    QTest::newRow("call") << "f(1)" << "f symbol not found";
    QTest::newRow("address of a line") << "addressof(\"a.c\", 1)" << "addressof not implemented";
    QTest::newRow("conditional") << "1 ? 2 : 3" << "operator not supported";
    QTest::newRow("deep nesting") << QString(1000, '-') + "1" << "expression too deeply nested";
}

void TestSimpleExpressionParser::messages()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    SimpleExpressionParser parser;
    // Stays empty if nothing is thrown. Every expected message has text, so a missing exception
    // shows up as a mismatch.
    QString caught;
    try {
        parser.evaluate(text);
    } catch (const ParserException &e) {
        caught = e.message();
    }
    QCOMPARE(caught, message);
}

void TestSimpleExpressionParser::sharedInstance()
{
    SimpleExpressionParser &first = SimpleExpressionParser::instance();
    // Comparing addresses shows that both calls return the same object, not two equal ones.
    QCOMPARE(&SimpleExpressionParser::instance(), &first);
    QCOMPARE(first.wordSize, 4);
    bool ok = false;
    QCOMPARE(first.evaluateInteger(QStringLiteral("6 * 7"), &ok), quint64(42));
    QVERIFY(ok);
}

void TestSimpleExpressionParser::randomExpressionsMatchPython_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QString error;
    const QList<QByteArrayList> lines
        = pythonOracleLines("integer_expressions.py", {QStringLiteral("4807"), QStringLiteral("3000")}, error);
    // An empty list means that the oracle gave no expressions. QFAIL records the error text and
    // returns, so the test cannot pass without rows.
    if (lines.isEmpty())
        QFAIL(qPrintable(error));
    int row = 0;
    for (const QByteArrayList &words : lines) {
        // The first word of a line is the expected result and the rest is the expression, rejoined
        // with single spaces: "7 3 + 4" gives the value 7 and the text "3 + 4".
        const QString text = QString::fromLatin1(words.mid(1).join(' '));
        QTest::addRow("%d", row++) << text << words.first().toLongLong();
    }
}

void TestSimpleExpressionParser::randomExpressionsMatchPython()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    SimpleExpressionParser parser;
    bool ok = false;
    QCOMPARE(parser.evaluateSignedInteger(text, &ok), value);
    QVERIFY(ok);
    // The unsigned evaluation has to return the same 64 bits, so an expected -1 is compared as
    // 0xFFFFFFFFFFFFFFFF.
    QCOMPARE(parser.evaluateInteger(text, &ok), quint64(value));
    QVERIFY(ok);
}

// Supplies main with a QCoreApplication and no GUI. The moc include below is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSimpleExpressionParser)
#include "tst_simpleexpressionparser.moc"
