#include "support/expected.h"

#include <QRegularExpression>
#include <QTest>

namespace {

Expected<int> parseDigit(char c)
{
    if (c < '0' || c > '9')
        return HException(std::string("not a digit: ") + c);
    return c - '0';
}

Expected<void> checkAddress(quint64 address)
{
    if (address % 4)
        return MemoryAccessException("cannot read 4 bytes at 0x" + QByteArray::number(address, 16).toStdString());
    return {};
}

} // namespace

class TestExpected : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // An error looked at is never reported.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("unchecked error")));
    }

    void valueOrError_data()
    {
        QTest::addColumn<char>("input");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<int>("valueOrFallback");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("digit") << '7' << true << 7 << QString();
        QTest::newRow("zero is a value, not a failure") << '0' << true << 0 << QString();
        QTest::newRow("letter") << 'x' << false << -1 << QStringLiteral("not a digit: x");
    }
    void valueOrError()
    {
        QFETCH(char, input);
        QFETCH(bool, hasValue);
        QFETCH(int, valueOrFallback);
        QFETCH(QString, errorText);
        Expected<int> result = parseDigit(input);
        QCOMPARE(bool(result), hasValue);
        QCOMPARE(result.hasValue(), hasValue);
        if (hasValue)
            QCOMPARE(*result, valueOrFallback);
        else
            QCOMPARE(result.error().text(), errorText);
        QCOMPARE(parseDigit(input).valueOr(-1), valueOrFallback);
    }

    // value() and throwError() throw the error as the type it was made.
    void errorThrownAsItsOwnType()
    {
        Expected<void> result = checkAddress(0x20000002);
        QVERIFY(!result);
        QVERIFY_THROWS_EXCEPTION(MemoryAccessException, result.value());
        QVERIFY_THROWS_EXCEPTION(MemoryAccessException, result.throwError());
        try {
            parseDigit('?').value();
            QFAIL("nothing thrown");
        } catch (const HException &e) {
            QCOMPARE(e.text(), QStringLiteral("not a digit: ?"));
        }
        Expected<void> fine = checkAddress(0x20000000);
        QVERIFY(fine);
        fine.value(); // nothing to throw
    }

    // A value that can only be moved travels through.
    void moveOnlyValue()
    {
        Expected<std::unique_ptr<int>> made = std::make_unique<int>(5);
        QVERIFY(made);
        std::unique_ptr<int> taken = std::move(*made);
        QCOMPARE(*taken, 5);
    }

    // Dropping an error nobody looked at is reported once, by its last
    // owner; a moved-from Expected owes nothing. Debug builds stop there
    // instead, which a test cannot watch.
    void uncheckedErrorReported()
    {
#ifdef NDEBUG
        QTest::failOnWarning(QRegularExpression()); // undo init's rule for this test
        QTest::ignoreMessage(QtWarningMsg, "unchecked error: not a digit: q");
        {
            Expected<int> first = parseDigit('q');
            Expected<int> second = std::move(first);
            Expected<int> third = std::move(second);
        }
        // Overwriting an unchecked error drops it too.
        QTest::ignoreMessage(QtWarningMsg, "unchecked error: not a digit: r");
        Expected<int> slot = parseDigit('r');
        slot = parseDigit('5');
        QVERIFY(slot);
#else
        QSKIP("debug builds stop on an unchecked error");
#endif
    }
};

QTEST_APPLESS_MAIN(TestExpected)
#include "tst_expected.moc"
