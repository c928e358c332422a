#include "support/cancellation.h"

#include <QTest>

#include <thread>

using namespace std::chrono_literals;

class TestCancellation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultTokenNeverStopsByItself();
    void stepBudget();
    void deadlineStopsAPollingLoop();
    void cancelFromAnotherThread();
    void copiesShareOneState();
    void remainingTime();
};

void TestCancellation::defaultTokenNeverStopsByItself()
{
    Cancellation token;
    for (int i = 0; i < 100000; ++i)
        QVERIFY(token.poll());
    QVERIFY(token.check());
    QVERIFY(!token.stopped());
    QVERIFY(token.message().isEmpty());
    token.throwIfStopped();
}

void TestCancellation::stepBudget()
{
    Cancellation token = Cancellation::withBudget(0ms, 10, QStringLiteral("the script"));
    for (int i = 0; i < 10; ++i)
        QVERIFY(token.poll());
    QVERIFY(!token.poll());
    QVERIFY(!token.poll()); // stays stopped
    QCOMPARE(token.reason(), Cancellation::Reason::StepBudget);
    QCOMPARE(token.message(), QStringLiteral("the script stopped: its budget of 10 steps ran out"));
    QVERIFY_THROWS_EXCEPTION(CancelledException, token.throwIfStopped());
}

void TestCancellation::deadlineStopsAPollingLoop()
{
    const auto start = Cancellation::Clock::now();
    Cancellation token = Cancellation::withBudget(50ms, 0, QStringLiteral("the STAPL program"));
    quint64 polls = 0;
    while (token.poll())
        ++polls;
    const auto took = Cancellation::Clock::now() - start;
    QVERIFY(took >= 50ms);
    QVERIFY(took < 2s);
    QVERIFY(polls > 0);
    QCOMPARE(token.reason(), Cancellation::Reason::Deadline);
    QCOMPARE(token.message(), QStringLiteral("the STAPL program stopped: its time budget of 50 ms ran out"));
    try {
        token.throwIfStopped();
        QFAIL("no exception");
    } catch (const std::exception &e) {
        QCOMPARE(QString::fromUtf8(e.what()), token.message());
    }
}

void TestCancellation::cancelFromAnotherThread()
{
    Cancellation token;
    Cancellation button = token;
    std::thread stopper([button]() mutable {
        std::this_thread::sleep_for(20ms);
        button.cancel();
    });
    const auto start = Cancellation::Clock::now();
    while (token.poll()) {
        if (Cancellation::Clock::now() - start > 5s)
            break;
    }
    stopper.join();
    QCOMPARE(token.reason(), Cancellation::Reason::Cancelled);
    QCOMPARE(token.message(), QStringLiteral("the run was cancelled"));
}

void TestCancellation::copiesShareOneState()
{
    Cancellation token = Cancellation::withBudget(0ms, 3);
    Cancellation copy = token;
    QVERIFY(copy.poll(2));
    QVERIFY(!token.poll(2));
    QVERIFY(copy.stopped());
    QCOMPARE(copy.stepsTaken(), quint64(4));
}

void TestCancellation::remainingTime()
{
    QCOMPARE(Cancellation().remaining(250ms), 250ms);
    Cancellation token = Cancellation::withBudget(10s);
    QVERIFY(token.remaining(1ms) > 9s);
    Cancellation past = Cancellation::withBudget(1ms);
    std::this_thread::sleep_for(5ms);
    QCOMPARE(past.remaining(1s), 0ms);
    QVERIFY(!past.check());
    QCOMPARE(past.reason(), Cancellation::Reason::Deadline);
}

QTEST_APPLESS_MAIN(TestCancellation)
#include "tst_cancellation.moc"
