/*
 * Checks the constant-expression evaluator that createExpressionEvaluator() hands out, through its
 * unsigned, signed and Boolean entry points. The tables fix the number formats, precedence, 64-bit
 * arithmetic and the inputs that must be refused, with success reported through an ok flag. The
 * last tests swap the factory behind createExpressionEvaluator(), which is shared by the whole
 * program. FactoryScope therefore restores it before another test can run with the wrong one.
 */
#include "settings/macros/expressionevaluator.h"
#include "support/hexception.h"

#include <QTest>

// The seam as every program sees it: the test program, like every other,
// installs the debugger's constant-expression evaluator at start-up.
class TestExpressionEvaluator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void integers_data();
    void integers();
    void booleans_data();
    void booleans();
    void signedResults_data();
    void signedResults();
    void deepNestingFails();
    void factoryReplacesTheEvaluator();
    void noFactoryThrows();
};

void TestExpressionEvaluator::integers_data()
{
    // Rows that must fail also name a value: a refused expression has to return 0 besides clearing
    // the flag.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("value");
    QTest::newRow("decimal") << "42" << true << quint64(42);
    QTest::newRow("hex") << "0xFF" << true << quint64(255);
    QTest::newRow("octal") << "017" << true << quint64(15);
    QTest::newRow("binary") << "0b101" << true << quint64(5);
    QTest::newRow("binary in an expression") << "0b10 + 0b1" << true << quint64(3);
    // What follows the expression is ignored: the letter, digit or name after
    // a literal ends it.
    QTest::newRow("binary with a suffix") << "0b11u" << true << quint64(3);
    // Only the leading 0 is read as a number; B1 then counts as ignored trailing input.
    QTest::newRow("upper-case B is no binary prefix") << "0B1" << true << quint64(0);
    QTest::newRow("binary without digits is zero") << "0b" << true << quint64(0);
    // The literal stops before the 2, so 0b10 gives 2 and the rest is ignored.
    QTest::newRow("binary digit 2 ends the literal") << "0b102" << true << quint64(2);
    QTest::newRow("two times eight") << "2*8" << true << quint64(16);
    QTest::newRow("precedence") << "1 + 2 * 3" << true << quint64(7);
    QTest::newRow("parentheses") << "(1 + 2) * 3" << true << quint64(9);
    QTest::newRow("every literal is 64-bit signed") << "-1" << true << quint64(0xFFFFFFFFFFFFFFFFull);
    // Shifts bind tighter than the bitwise or: 1 << 4 is 16, 0x100 >> 8 is 1, and together they
    // give 17.
    QTest::newRow("shifts") << "1 << 4 | 0x100 >> 8" << true << quint64(17);
    // The and comes first: 0xF0 & 0x3C is 0x30, and the exclusive or with 0x01 makes 0x31.
    QTest::newRow("bitwise") << "0xF0 & 0x3C ^ 0x01" << true << quint64(0x31);
    QTest::newRow("modulo and division") << "17 % 5 + 17 / 5" << true << quint64(5);
    QTest::newRow("suffixes change nothing") << "0u - 1" << true << quint64(0xFFFFFFFFFFFFFFFFull);
    QTest::newRow("hex above 32 bits") << "0xFFFFFFFF + 1" << true << quint64(4294967296ull);
    QTest::newRow("shift by 32") << "1 << 32" << true << quint64(4294967296ull);
    QTest::newRow("complement") << "~0" << true << quint64(0xFFFFFFFFFFFFFFFFull);
    // Integer operands give an integer 0 or 1, so this passes where a comparison is refused for
    // being Boolean.
    QTest::newRow("logical operators give integers") << "2 && 3" << true << quint64(1);
    QTest::newRow("trailing input ignored") << "1 2" << true << quint64(1);
    // The unsigned entry point returns the bit pattern of the double, 0x3FF for the exponent and 8
    // leading the fraction, whereas evaluateSignedInteger() truncates the number.
    QTest::newRow("floating gives its bits") << "1.5" << true << quint64(0x3FF8000000000000ull);
    // A question mark is an error, not trailing input to be skipped, so the result is not 1.
    QTest::newRow("conditional refused") << "1 ? 5 : 6" << false << quint64(0);
    QTest::newRow("no character constants") << "'A'" << false << quint64(0);
    QTest::newRow("boolean is not an integer") << "1 < 2" << false << quint64(0);
    QTest::newRow("division by zero") << "1 / 0" << false << quint64(0);
    // The right operand is evaluated even though the left one already decides the result, and its
    // division by zero fails the whole expression.
    QTest::newRow("no short circuit") << "0 && 1 / 0" << false << quint64(0);
    QTest::newRow("symbol") << "x + 1" << false << quint64(0);
    QTest::newRow("empty") << "" << false << quint64(0);
    QTest::newRow("unbalanced") << "(1 + 2" << false << quint64(0);
    QTest::newRow("tab") << "1\t+ 2" << false << quint64(0);
}

void TestExpressionEvaluator::integers()
{
    QFETCH(QString, expression);
    QFETCH(bool, ok);
    QFETCH(quint64, value);
    // The flag starts as the opposite of what is expected, so the evaluator must write it on
    // success and on failure alike.
    bool good = !ok;
    QCOMPARE(createExpressionEvaluator()->evaluateInteger(expression, &good), value);
    QCOMPARE(good, ok);
}

void TestExpressionEvaluator::booleans_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("value");
    QTest::newRow("comparison true") << "3 > 2" << true << true;
    QTest::newRow("comparison false") << "3 <= 2" << true << false;
    QTest::newRow("equality") << "0x10 == 16" << true << true;
    QTest::newRow("inequality") << "1 != 1" << true << false;
    QTest::newRow("and") << "1 < 2 && 2 < 3" << true << true;
    QTest::newRow("or") << "1 > 2 || 2 > 3" << true << false;
    QTest::newRow("not") << "!(1 == 2)" << true << true;
    QTest::newRow("not of integer") << "!0" << true << true;
    QTest::newRow("signed comparison") << "-1 < 0" << true << true;
    // If the suffix made the zero unsigned as in C++, -1 would convert to the largest value and
    // the comparison would be false.
    QTest::newRow("suffix keeps the literal signed") << "-1 < 0u" << true << true;
    QTest::newRow("no literal true") << "true" << false << false;
    QTest::newRow("integer is not Boolean") << "1" << false << false;
    QTest::newRow("parse error") << "1 <" << false << false;
}

void TestExpressionEvaluator::booleans()
{
    QFETCH(QString, expression);
    QFETCH(bool, ok);
    QFETCH(bool, value);
    bool good = !ok;
    QCOMPARE(createExpressionEvaluator()->evaluateBoolean(expression, &good), value);
    QCOMPARE(good, ok);
}

void TestExpressionEvaluator::signedResults_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<qint64>("value");
    QTest::newRow("negative") << "-8" << qint64(-8);
    // Literals are read as 64 bits, so this is 4294967295 and not -1.
    QTest::newRow("hex of 32 bits stays positive") << "0xFFFFFFFF" << qint64(0xFFFFFFFF);
    QTest::newRow("all 64 bits") << "0xFFFFFFFFFFFFFFFF" << qint64(-1);
    QTest::newRow("64-bit") << "-5000000000" << qint64(-5000000000ll);
    QTest::newRow("signed division truncates") << "-7 / 2" << qint64(-3);
    // The true quotient, 2 to the power of 63, does not fit in 64 signed bits; it must wrap to the
    // minimum. The same division done directly in C++ is undefined behaviour and traps on some
    // processors. The minimum is spelled as a subtraction because its magnitude alone exceeds the
    // signed range.
    QTest::newRow("most negative over minus one")
        << "(-9223372036854775807 - 1) / -1" << std::numeric_limits<qint64>::min();
    QTest::newRow("floating truncates") << "-2.5" << qint64(-2);
}

void TestExpressionEvaluator::signedResults()
{
    QFETCH(QString, expression);
    QFETCH(qint64, value);
    bool ok = false;
    QCOMPARE(createExpressionEvaluator()->evaluateSignedInteger(expression, &ok), value);
    QVERIFY(ok);
}

void TestExpressionEvaluator::deepNestingFails()
{
    const std::unique_ptr<ExpressionEvaluator> evaluator = createExpressionEvaluator();
    bool ok = true;
    // The expression is balanced and would give 1, so depth is the only reason to refuse it. A
    // recursive parser without a depth limit could exhaust the stack here.
    const QString deep = QString(100000, u'(') + u'1' + QString(100000, u')');
    QCOMPARE(evaluator->evaluateInteger(deep, &ok), quint64(0));
    QVERIFY(!ok);
    // The flag is set again before each call, otherwise the failure recorded by the previous one
    // would satisfy the check.
    ok = true;
    QCOMPARE(evaluator->evaluateInteger(QString(100000, u'-') + u'1', &ok), quint64(0));
    QVERIFY(!ok);
    ok = true;
    // An even number of complements would also give 1, so a result of 0 can only come from the
    // refusal.
    QCOMPARE(evaluator->evaluateInteger(QString(100000, u'~') + u'1', &ok), quint64(0));
    QVERIFY(!ok);
}

namespace {

// Ignores the expression and always succeeds, so its answer of 7 for the text 1 reveals which
// evaluator replied.
class FixedEvaluator : public ExpressionEvaluator
{
public:
    quint64 evaluateInteger(const QString &, bool *ok) override
    {
        *ok = true;
        return 7;
    }
    qint64 evaluateSignedInteger(const QString &, bool *ok) override
    {
        *ok = true;
        return 7;
    }
    bool evaluateBoolean(const QString &, bool *ok) override
    {
        *ok = true;
        return true;
    }
};

std::unique_ptr<ExpressionEvaluator> makeFixed()
{
    return std::make_unique<FixedEvaluator>();
}

// Installs a factory for the life of a test and puts the previous one back.
class FactoryScope
{
public:
    // The current factory is saved in the initialiser list, before the body overwrites it.
    explicit FactoryScope(ExpressionEvaluatorFactory factory) : m_previous(expressionEvaluatorFactory())
    {
        setExpressionEvaluatorFactory(factory);
    }
    // Restoring in the destructor also covers a failed QCOMPARE, which returns from the test
    // early, and an exception.
    ~FactoryScope() { setExpressionEvaluatorFactory(m_previous); }

private:
    ExpressionEvaluatorFactory m_previous;
};

} // namespace

void TestExpressionEvaluator::factoryReplacesTheEvaluator()
{
    QVERIFY(expressionEvaluatorFactory());
    bool ok = false;
    {
        // The inner block ends the scope's life, so the later call with the same text must reach
        // the original evaluator and give 1.
        const FactoryScope scope(makeFixed);
        QCOMPARE(createExpressionEvaluator()->evaluateInteger(QStringLiteral("1"), &ok), quint64(7));
    }
    QCOMPARE(createExpressionEvaluator()->evaluateInteger(QStringLiteral("1"), &ok), quint64(1));
}

void TestExpressionEvaluator::noFactoryThrows()
{
    const FactoryScope scope(nullptr);
    // Stays empty if nothing is thrown, which makes the comparison below fail.
    QString message;
    try {
        createExpressionEvaluator();
    } catch (const HException &e) {
        message = e.text();
    }
    QCOMPARE(message, QStringLiteral("no expression evaluator installed"));
}

QTEST_APPLESS_MAIN(TestExpressionEvaluator)
#include "tst_expressionevaluator.moc"
