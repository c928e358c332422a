#include "settings/macros/expressionevaluator.h"

#include <QtTest>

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
};

void TestExpressionEvaluator::integers_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("value");
    QTest::newRow("decimal") << "42" << true << quint64(42);
    QTest::newRow("hex") << "0xFF" << true << quint64(255);
    QTest::newRow("octal") << "017" << true << quint64(15);
    QTest::newRow("binary") << "0b101" << true << quint64(5);
    QTest::newRow("binary in an expression") << "0b10 + 0b1" << true << quint64(3);
    QTest::newRow("binary with a suffix") << "0b11u" << true << quint64(3);
    QTest::newRow("upper-case B is no binary prefix") << "0B1" << false << quint64(0);
    QTest::newRow("binary without digits") << "0b" << false << quint64(0);
    QTest::newRow("binary digit 2") << "0b102" << false << quint64(0);
    QTest::newRow("two times eight") << "2*8" << true << quint64(16);
    QTest::newRow("precedence") << "1 + 2 * 3" << true << quint64(7);
    QTest::newRow("parentheses") << "(1 + 2) * 3" << true << quint64(9);
    QTest::newRow("negative int zero-extends from 4 bytes") << "-1" << true << quint64(0xFFFFFFFF);
    QTest::newRow("long long keeps 8 bytes") << "-1LL" << true << quint64(0xFFFFFFFFFFFFFFFFull);
    QTest::newRow("shifts") << "1 << 4 | 0x100 >> 8" << true << quint64(17);
    QTest::newRow("bitwise") << "0xF0 & 0x3C ^ 0x01" << true << quint64(0x31);
    QTest::newRow("modulo and division") << "17 % 5 + 17 / 5" << true << quint64(5);
    QTest::newRow("unsigned wraps") << "0u - 1" << true << quint64(0xFFFFFFFF);
    QTest::newRow("hex above int is unsigned") << "0xFFFFFFFF + 1" << true << quint64(0);
    QTest::newRow("decimal above int is 64-bit") << "4294967295 + 1" << true << quint64(4294967296ull);
    QTest::newRow("conditional") << "1 ? 5 : 6" << true << quint64(5);
    QTest::newRow("character") << "'A'" << true << quint64(65);
    QTest::newRow("escaped character") << "'\\n'" << true << quint64(10);
    QTest::newRow("complement") << "~0" << true << quint64(0xFFFFFFFF);
    QTest::newRow("boolean is not an integer") << "1 < 2" << false << quint64(0);
    QTest::newRow("division by zero") << "1 / 0" << false << quint64(0);
    QTest::newRow("division by zero in a branch not taken") << "0 && 1 / 0" << false << quint64(0);
    QTest::newRow("symbol") << "x + 1" << false << quint64(0);
    QTest::newRow("trailing junk") << "1 2" << false << quint64(0);
    QTest::newRow("empty") << "" << false << quint64(0);
    QTest::newRow("unbalanced") << "(1 + 2" << false << quint64(0);
    QTest::newRow("bad octal digit") << "09" << false << quint64(0);
    QTest::newRow("too large") << "0x10000000000000000" << false << quint64(0);
    QTest::newRow("shift too far") << "1 << 32" << false << quint64(0);
}

void TestExpressionEvaluator::integers()
{
    QFETCH(QString, expression);
    QFETCH(bool, ok);
    QFETCH(quint64, value);
    MinimalExpressionEvaluator evaluator;
    bool good = !ok;
    QCOMPARE(evaluator.evaluateInteger(expression, &good), value);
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
    QTest::newRow("literal") << "true" << true << true;
    QTest::newRow("short circuit skips division by zero") << "0 && 1 / 0" << true << false;
    QTest::newRow("signed comparison") << "-1 < 0" << true << true;
    QTest::newRow("unsigned comparison") << "-1 < 0u" << true << false;
    QTest::newRow("integer is not Boolean") << "1" << false << false;
    QTest::newRow("parse error") << "1 <" << false << false;
}

void TestExpressionEvaluator::booleans()
{
    QFETCH(QString, expression);
    QFETCH(bool, ok);
    QFETCH(bool, value);
    MinimalExpressionEvaluator evaluator;
    bool good = !ok;
    QCOMPARE(evaluator.evaluateBoolean(expression, &good), value);
    QCOMPARE(good, ok);
}

void TestExpressionEvaluator::signedResults_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<qint64>("value");
    QTest::newRow("negative") << "-8" << qint64(-8);
    QTest::newRow("sign-extended from 4 bytes") << "0xFFFFFFFF" << qint64(-1);
    QTest::newRow("64-bit") << "-5000000000" << qint64(-5000000000ll);
    QTest::newRow("signed division truncates") << "-7 / 2" << qint64(-3);
}

void TestExpressionEvaluator::signedResults()
{
    QFETCH(QString, expression);
    QFETCH(qint64, value);
    MinimalExpressionEvaluator evaluator;
    bool ok = false;
    QCOMPARE(evaluator.evaluateSigned(expression, &ok), value);
    QVERIFY(ok);
}

void TestExpressionEvaluator::deepNestingFails()
{
    MinimalExpressionEvaluator evaluator;
    bool ok = true;
    const QString deep = QString(100000, u'(') + u'1' + QString(100000, u')');
    QCOMPARE(evaluator.evaluateInteger(deep, &ok), quint64(0));
    QVERIFY(!ok);
    QCOMPARE(evaluator.evaluateInteger(QString(100000, u'-') + u'1', &ok), quint64(0));
    QVERIFY(!ok);
}

namespace {

class FixedEvaluator : public ExpressionEvaluator
{
public:
    quint64 evaluateInteger(const QString &, bool *ok) override
    {
        *ok = true;
        return 7;
    }
    qint64 evaluateSigned(const QString &, bool *ok) override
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

} // namespace

void TestExpressionEvaluator::factoryReplacesTheEvaluator()
{
    bool ok = false;
    setExpressionEvaluatorFactory(makeFixed);
    QCOMPARE(createExpressionEvaluator()->evaluateInteger(QStringLiteral("1"), &ok), quint64(7));
    setExpressionEvaluatorFactory(nullptr);
    QCOMPARE(createExpressionEvaluator()->evaluateInteger(QStringLiteral("1"), &ok), quint64(1));
}

QTEST_APPLESS_MAIN(TestExpressionEvaluator)
#include "tst_expressionevaluator.moc"
