/*
 * Exercises BackoffTimer by calling onTimeout() by hand instead of waiting, so an interval of 1000
 * is checked without any delay. A tick emits timeout first and then, if the timer is still active,
 * multiplies the current interval by the factor, clamps it and rearms the single-shot timer. The
 * receiver tests depend on that order, because a slot can stop or touch the timer in the middle of
 * a tick. One test at the end lets the event loop deliver a real tick.
 */
#include "widgets/kernel/backofftimer.h"

#include "tests/guitest.h"

#include <QList>
#include <QSignalSpy>

#include <limits>

class TestBackoffTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intervals_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("fromMinimum");
        // The pending interval after the start, then after each tick.
        QTest::addColumn<QList<int>>("intervals");
        // The step after 800 would be 1600 and is cut to 1000, where the interval then stays.
        QTest::newRow("doubling up to the maximum") << 100 << 1000 << 2.0 << true
                                                    << QList<int>{100, 200, 400, 800, 1000, 1000};
        QTest::newRow("from the maximum") << 100 << 1000 << 2.0 << false << QList<int>{1000, 1000, 1000};
        // The truncated value feeds the next step: 333 * 1.5 = 499.5 gives 499, then 748.5 gives
        // 748, then exactly 1122.
        QTest::newRow("truncated, not rounded") << 333 << 10000 << 1.5 << true << QList<int>{333, 499, 748, 1122};
        // 125 * 0.5 = 62.5 is raised to the minimum of 100.
        QTest::newRow("shrinking stops at the minimum") << 100 << 1000 << 0.5 << false
                                                        << QList<int>{1000, 500, 250, 125, 100, 100};
        QTest::newRow("factor 1 stays") << 250 << 1000 << 1.0 << true << QList<int>{250, 250, 250};
        // With crossed limits the minimum wins the clamp, so the interval is 500 although the
        // maximum is 200.
        QTest::newRow("minimum above maximum") << 500 << 200 << 2.0 << true << QList<int>{500, 500, 500};
        // The start takes the maximum of 200 as it is. The clamp first acts on the tick and lifts
        // the interval to 500.
        QTest::newRow("minimum above maximum, from maximum") << 500 << 200 << 2.0 << false
                                                             << QList<int>{200, 500, 500};
        // The product is far beyond the range of int, so it has to be limited before it is
        // converted.
        QTest::newRow("huge factor clamps") << 100 << 1000 << 1e300 << true << QList<int>{100, 1000, 1000};
        // Comparisons with NaN are false, so a clamp can easily let it through. The expected
        // result is the maximum.
        QTest::newRow("factor not a number clamps")
            << 100 << 1000 << std::numeric_limits<double>::quiet_NaN() << true << QList<int>{100, 1000};
    }
    void intervals()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(double, factor);
        QFETCH(bool, fromMinimum);
        QFETCH(QList<int>, intervals);
        BackoffTimer timer(nullptr, "poll", minimum, maximum, factor);
        QSignalSpy ticks(&timer, &BackoffTimer::timeout);
        QVERIFY(!timer.timer().isActive());
        timer.start(fromMinimum);
        QVERIFY(timer.isActive());
        QVERIFY(timer.timer().isSingleShot());
        // Pass 0 checks the state right after start. Later passes tick once first, so the signal
        // count equals i.
        for (int i = 0; i < intervals.size(); ++i) {
            if (i > 0)
                timer.onTimeout();
            QCOMPARE(ticks.count(), i);
            QVERIFY(timer.timer().isActive());
            QCOMPARE(timer.timer().interval(), intervals.at(i));
            QCOMPARE(timer.currentInterval(), intervals.at(i));
        }
    }

    // The four-argument start sets the limits and the factor first.
    void startWithLimits()
    {
        // The constructor's values differ from those given to start, so a value left over from
        // here would show.
        BackoffTimer timer(nullptr, nullptr, 1, 2, 3.0);
        timer.start(40, 90, true, 2.0);
        QCOMPARE(timer.minimum(), 40);
        QCOMPARE(timer.maximum(), 90);
        QCOMPARE(timer.factor(), 2.0);
        QCOMPARE(timer.timer().interval(), 40);
        timer.onTimeout();
        QCOMPARE(timer.timer().interval(), 80);
        timer.onTimeout();
        QCOMPARE(timer.timer().interval(), 90);
        timer.start(40, 90, false, 2.0);
        QCOMPARE(timer.timer().interval(), 90);
    }

    void touch_data()
    {
        QTest::addColumn<bool>("toMinimum");
        QTest::addColumn<int>("interval");
        QTest::newRow("touch() goes back to the minimum") << true << 100;
        QTest::newRow("touch(false) goes to the maximum") << false << 1000;
    }
    void touch()
    {
        QFETCH(bool, toMinimum);
        QFETCH(int, interval);
        BackoffTimer timer(nullptr, nullptr, 100, 1000, 2.0);
        timer.start();
        timer.onTimeout();
        timer.onTimeout();
        // 400 lies between both limits, so a touch in either direction makes a visible change.
        QCOMPARE(timer.timer().interval(), 400);
        if (toMinimum)
            timer.touch();
        else
            timer.touch(false);
        QVERIFY(timer.timer().isActive());
        QCOMPARE(timer.timer().interval(), interval);
        QCOMPARE(timer.currentInterval(), interval);
    }

    void touchBeforeStartStartsNothing()
    {
        BackoffTimer timer(nullptr, nullptr, 100, 1000, 2.0);
        timer.touch();
        timer.touch(false);
        QVERIFY(!timer.isActive());
        QVERIFY(!timer.timer().isActive());
        // Had the ignored touch(false) still stored its interval, this would be 1000.
        QCOMPARE(timer.currentInterval(), 100);
        // Nor after a stop.
        timer.start();
        timer.stop();
        timer.touch(false);
        QVERIFY(!timer.timer().isActive());
        QCOMPARE(timer.currentInterval(), 100);
    }

    void receiverThatStopsEndsTheTicking()
    {
        BackoffTimer timer(nullptr, nullptr, 100, 1000, 2.0);
        // Sender and receiver share a thread, so stop runs inside onTimeout, before the tick could
        // rearm.
        connect(&timer, &BackoffTimer::timeout, &timer, &BackoffTimer::stop);
        QSignalSpy ticks(&timer, &BackoffTimer::timeout);
        timer.start();
        timer.onTimeout();
        QCOMPARE(ticks.count(), 1);
        QVERIFY(!timer.isActive());
        QVERIFY(!timer.timer().isActive());
        // The growth to 200 is skipped together with the rearming.
        QCOMPARE(timer.currentInterval(), 100);
    }

    // A receiver's touch sets the minimum, which the tick then still grows.
    void receiverThatTouchesGetsMinimumTimesFactor_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("interval");
        QTest::newRow("doubling") << 2.0 << 200;
        QTest::newRow("clamped to the maximum") << 50.0 << 1000;
    }
    void receiverThatTouchesGetsMinimumTimesFactor()
    {
        QFETCH(double, factor);
        QFETCH(int, interval);
        BackoffTimer timer(nullptr, nullptr, 100, 1000, factor);
        // Starts at 1000, so the 200 of the first row can only come from the touch: 100 * 2.
        timer.start(false);
        connect(&timer, &BackoffTimer::timeout, &timer, [&timer] { timer.touch(true); });
        timer.onTimeout();
        QVERIFY(timer.timer().isActive());
        QCOMPARE(timer.timer().interval(), interval);
    }

    // The timer's own tick reaches onTimeout (waits for the event, not for
    // a fixed time).
    void timerTickIsWired()
    {
        BackoffTimer timer(nullptr, nullptr, 1, 1000, 4.0);
        QSignalSpy ticks(&timer, &BackoffTimer::timeout);
        timer.start();
        QVERIFY(ticks.wait(5000));
        // wait() returns after the emitting handler has finished, so the interval has already
        // grown from 1 to 4.
        QCOMPARE(timer.timer().interval(), 4);
    }

    void stopAndStartAgain()
    {
        BackoffTimer timer(nullptr, "again", 100, 1000, 2.0);
        QCOMPARE(timer.objectName(), QStringLiteral("again"));
        timer.start();
        timer.onTimeout();
        timer.stop();
        QVERIFY(!timer.timer().isActive());
        // A tick that still arrives after the stop emits but does not rearm.
        QSignalSpy ticks(&timer, &BackoffTimer::timeout);
        timer.onTimeout();
        QCOMPARE(ticks.count(), 1);
        QVERIFY(!timer.timer().isActive());
        // The earlier tick had raised the interval to 200. A new start begins at the minimum
        // again.
        timer.start();
        QCOMPARE(timer.timer().interval(), 100);
    }
};

TESSARY_GUI_TEST_MAIN(TestBackoffTimer)

#include "tst_backofftimer.moc"
