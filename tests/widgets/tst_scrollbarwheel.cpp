/*
 * Sends synthetic wheel and mouse events to a scroll bar and checks the value, signals and repeat
 * state that follow. Two helpers serve the tests: one asks the style where a part of the bar lies,
 * the other delivers a wheel step and reports whether it was accepted. Each test builds its own
 * bar and does not show it, so no state passes from one test to the next.
 */
#include "widgets/controls/studioscrollbar.h"

#include "tests/guitest.h"

#include <QPointF>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

QRect wheelBarSubControl(StudioScrollBar &bar, QStyle::SubControl control)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_All;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, control, &bar);
}

bool sendWheel(StudioScrollBar &bar)
{
    const QPointF at(bar.width() / 2.0, bar.height() / 2.0);
    // The pixel delta is null, so only the angle counts: -120 eighths of a degree is 15 degrees,
    // one notch of a common wheel, turned so that the value rises.
    QWheelEvent event(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    // A new event starts out accepted, so the flag is cleared before delivery.
    event.setAccepted(false);
    QApplication::sendEvent(&bar, &event);
    return event.isAccepted();
}

} // namespace

class TestScrollBarWheel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Off leaves the event unaccepted for the parent; on again scrolls.
    void wheelSwitch()
    {
        StudioScrollBar bar(Qt::Vertical);
        bar.resize(16, 200);
        bar.setRange(0, 100);
        bar.setValue(50);
        bar.setWheelEnabled(false);
        QVERIFY(!bar.isWheelEnabled());
        QVERIFY(!sendWheel(bar));
        QCOMPARE(bar.value(), 50);
        bar.setWheelEnabled(true);
        QVERIFY(sendWheel(bar));
        QVERIFY(bar.value() > 50);
    }

    void stopRepeat_data()
    {
        QTest::addColumn<int>("timeouts");
        QTest::newRow("before the first repetition") << 0;
        QTest::newRow("while repeating") << 2;
    }
    void stopRepeat()
    {
        QFETCH(int, timeouts);
        StudioScrollBar bar(Qt::Vertical);
        bar.resize(16, 200);
        bar.setRange(0, 100);
        // At the maximum there is no room left to scroll, yet moveDown is still expected for the
        // press and for each repetition.
        bar.setValue(100);
        QSignalSpy down(&bar, &StudioScrollBar::moveDown);
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier,
                          wheelBarSubControl(bar, QStyle::SC_ScrollBarAddLine).center());
        QCOMPARE(bar.repeatDirection(), int(StudioScrollBar::Down));
        // Calling the slot directly gives an exact number of repetitions without waiting for the
        // timer.
        for (int i = 0; i < timeouts; ++i)
            bar.repeaterTimeout();
        // The press itself emits once, so two timeouts give 1 + 2 = 3.
        QCOMPARE(down.count(), 1 + timeouts);
        bar.stopRepeat();
        QVERIFY(!bar.repeatTimer()->isActive());
        QCOMPARE(bar.repeatDirection(), 0);
        // With the direction back at 0 this must emit nothing, so the count stays as it was.
        bar.doEmit();
        QCOMPARE(down.count(), 1 + timeouts);
        // Stopping again changes nothing.
        bar.stopRepeat();
        QCOMPARE(bar.repeatDirection(), 0);
    }

    void stopRepeatWhileIdle()
    {
        StudioScrollBar bar(Qt::Horizontal);
        bar.stopRepeat();
        QCOMPARE(bar.repeatDirection(), 0);
        QVERIFY(!bar.repeatTimer()->isActive());
    }

    // An odd width: x = width / 2 (integer) is still the left half.
    void oddWidthMiddle_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("right");
        QTest::newRow("half, truncated") << 100 << false;
        QTest::newRow("one past") << 101 << true;
    }
    void oddWidthMiddle()
    {
        QFETCH(int, x);
        QFETCH(bool, right);
        StudioScrollBar bar(Qt::Horizontal);
        bar.resize(201, 16);
        // An empty range leaves nothing to scroll, so the slider should fill the groove; the check
        // below fails the test under a style where it does not reach x.
        bar.setRange(0, 0);
        const QRect slider = wheelBarSubControl(bar, QStyle::SC_ScrollBarSlider);
        if (!slider.contains(QPoint(x, 8)))
            QFAIL("the style's slider does not span the middle");
        QSignalSpy left(&bar, &StudioScrollBar::moveLeftPage);
        QSignalSpy rightSpy(&bar, &StudioScrollBar::moveRightPage);
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 8));
        QCOMPARE(rightSpy.count(), right ? 1 : 0);
        QCOMPARE(left.count(), right ? 0 : 1);
        QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 8));
        QCOMPARE(bar.repeatDirection(), 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestScrollBarWheel)

#include "tst_scrollbarwheel.moc"
