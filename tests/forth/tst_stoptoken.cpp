// A program that never ends (an endless loop, a loop inside CATCH) stops
// when its stop token says so, with a message that names the cause; an
// execution budget still counts as before when a token is given as well.

#include "forthtestutil.h"

#include "support/cancellation.h"
#include "tests/teststop.h"

#include <QElapsedTimer>
#include <QTest>

#include <thread>

using namespace forthtest;

class StopTokenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endlessProgramsStop_data();
    void endlessProgramsStop();
    void executionBudgetStillCounts();
};

void StopTokenTest::endlessProgramsStop_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("cancelFromThread");
    QTest::addColumn<QString>("error");
    const QString deadline = QStringLiteral("the Forth program stopped: its time budget of 150 ms ran out");
    const QString cancelled = QStringLiteral("the Forth program was cancelled");
    QTest::newRow("BEGIN AGAIN, deadline") << ": L BEGIN AGAIN ; L" << false << deadline;
    QTest::newRow("BEGIN AGAIN, cancel") << ": L BEGIN AGAIN ; L" << true << cancelled;
    QTest::newRow("counted loop, deadline") << ": L BEGIN 1000000 0 DO I DROP LOOP AGAIN ; L" << false << deadline;
    // CATCH takes the -28, but every further step of the loop throws again.
    QTest::newRow("loop around CATCH") << ": B BEGIN AGAIN ; : L BEGIN ['] B CATCH DROP AGAIN ; L" << false
                                       << deadline;
}

void StopTokenTest::endlessProgramsStop()
{
    QFETCH(QString, program);
    QFETCH(bool, cancelFromThread);
    QFETCH(QString, error);
    WordsFixture fixture;
    TestStop stop(cancelFromThread, QStringLiteral("the Forth program"));
    fixture.interpreter.setCancellation(stop.token);
    QElapsedTimer timer;
    timer.start();
    const QString result = runLine(fixture.interpreter, program);
    stop.join();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(result.contains(QStringLiteral("user interrupt")) && result.contains(error), qPrintable(result));
    QCOMPARE(fixture.interpreter.nesting(), 0);
}

void StopTokenTest::executionBudgetStillCounts()
{
    // 10 elements spread over several slices of the token: the budget runs
    // out where it would without a token, and what is left reads the same.
    qint64 leftWithout = -1;
    for (const bool withToken : {false, true}) {
        WordsFixture fixture;
        if (withToken)
            fixture.interpreter.setCancellation(Cancellation::withBudget(std::chrono::seconds(30)));
        fixture.interpreter.setExecutionBudget(100000);
        QCOMPARE(runLine(fixture.interpreter, QStringLiteral("1 2 + DROP")), QString());
        const qint64 left = fixture.interpreter.executionBudget();
        QVERIFY(left > 0 && left < 100000);
        if (withToken)
            QCOMPARE(left, leftWithout);
        leftWithout = left;
        fixture.interpreter.setExecutionBudget(5);
        const QString result = runLine(fixture.interpreter, QStringLiteral(": L BEGIN AGAIN ; L"));
        QVERIFY2(result.contains(QStringLiteral("user interrupt")), qPrintable(result));
        QCOMPARE(fixture.interpreter.executionBudget(), 0);
    }
}

QTEST_GUILESS_MAIN(StopTokenTest)
#include "tst_stoptoken.moc"
