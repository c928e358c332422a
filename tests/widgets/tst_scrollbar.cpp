/*
 * Presses the arrows and the slider of a scroll bar and checks which of its eight move signals go
 * out, how the repeat timer runs and whether the wheel is taken. makeBar() supplies a bar of known
 * size, range and value; MoveSpies then listens to all the signals at once, and onlySignal()
 * builds the counts to compare with. Directions are the numbers 1 to 8 in the order of
 * moveSignals, and 0 means none. The spies must be attached before the press, because the first
 * signal goes out during it. Repeats are triggered by calling repeaterTimeout() directly, so no
 * test waits for the timer.
 */
#include "widgets/controls/studioscrollbar.h"

#include "tests/guitest.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

namespace {

// Derives from the bar because initStyleOption() is protected and the style needs its option to
// tell where the arrows and the slider are.
class ProbedScrollBar : public StudioScrollBar
{
public:
    using StudioScrollBar::StudioScrollBar;

    // Asks the style for the place of a control, in the bar's own coordinates, so the tests hold
    // no arrow positions of their own.
    QRect subControlRect(QStyle::SubControl control) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
    }
    // The reverse question: which control lies under a point. The tests use it to make sure a
    // press will land where they mean it to.
    QStyle::SubControl hitAt(const QPoint &point) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, point, this);
    }
};

// Accepts what it counts, so a wheel event handed up by the bar would show here and go no further.
class WheelCountingParent : public QWidget
{
public:
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++wheels;
        event->accept();
    }
};

// Entry n belongs to direction n + 1. Both MoveSpies and onlySignal() rely on this order, so a
// change here shifts the meaning of every expected direction.
const char *const moveSignals[] = {
    SIGNAL(moveDown()), SIGNAL(moveUp()), SIGNAL(moveLeft()), SIGNAL(moveRight()),
    SIGNAL(moveDownPage()), SIGNAL(moveUpPage()), SIGNAL(moveLeftPage()), SIGNAL(moveRightPage()),
};

// One spy per move signal, in the order of the directions 1 to 8.
struct MoveSpies
{
    explicit MoveSpies(StudioScrollBar *bar)
    {
        // A QSignalSpy is a QObject and can't be copied or moved, so the vector holds pointers to
        // the spies.
        for (const char *signal : moveSignals)
            spies.emplace_back(std::make_unique<QSignalSpy>(bar, signal));
    }
    // Counts of the eight signals.
    QList<int> counts() const
    {
        QList<int> result;
        for (const auto &spy : spies)
            result.append(int(spy->count()));
        return result;
    }
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

// Builds the expected counts: direction 4 with count 1 gives 0, 0, 0, 1, 0, 0, 0, 0. Direction 0
// leaves all eight at zero, whatever the count.
QList<int> onlySignal(int direction, int count)
{
    QList<int> result(8, 0);
    if (direction > 0)
        result[direction - 1] = count;
    return result;
}

std::unique_ptr<ProbedScrollBar> makeBar(Qt::Orientation orientation, int minimum, int maximum, int value)
{
    auto bar = std::make_unique<ProbedScrollBar>(orientation, nullptr, "bar");
    if (orientation == Qt::Vertical)
        bar->resize(16, 200);
    else
        bar->resize(200, 16);
    // The range must be set before the value, which is clamped to it. A new slider ends at 99, so
    // a value of 100 set first would become 99 and miss the maximum.
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    return bar;
}

} // namespace

class TestScrollBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newBar()
    {
        ProbedScrollBar bar(Qt::Horizontal, nullptr, "name");
        QCOMPARE(bar.objectName(), QStringLiteral("name"));
        QCOMPARE(bar.orientation(), Qt::Horizontal);
        QCOMPARE(bar.repeatDirection(), 0);
        QVERIFY(!bar.repeatTimer()->isActive());
        // The timer has to keep firing for as long as a button is held.
        QVERIFY(!bar.repeatTimer()->isSingleShot());
        QVERIFY(bar.isWheelEnabled());
    }

    void arrows_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("direction");
        const int vertical = Qt::Vertical;
        const int horizontal = Qt::Horizontal;
        const int add = QStyle::SC_ScrollBarAddLine;
        const int sub = QStyle::SC_ScrollBarSubLine;
        // An arrow sends a move signal only when the bar is already at the end it points to. In
        // mid range or at the opposite end it scrolls as usual and the expected direction is 0.
        QTest::newRow("down arrow mid range only scrolls") << vertical << add << 50 << 0;
        QTest::newRow("down arrow at the maximum") << vertical << add << 100 << 1;
        QTest::newRow("up arrow at the minimum") << vertical << sub << 0 << 2;
        QTest::newRow("up arrow mid range only scrolls") << vertical << sub << 50 << 0;
        QTest::newRow("up arrow at the maximum") << vertical << sub << 100 << 0;
        QTest::newRow("down arrow at the minimum") << vertical << add << 0 << 0;
        QTest::newRow("left arrow at the minimum") << horizontal << sub << 0 << 3;
        QTest::newRow("right arrow at the maximum") << horizontal << add << 100 << 4;
        QTest::newRow("right arrow mid range only scrolls") << horizontal << add << 50 << 0;
    }
    void arrows()
    {
        QFETCH(int, orientation);
        QFETCH(int, control);
        QFETCH(int, value);
        QFETCH(int, direction);
        auto bar = makeBar(Qt::Orientation(orientation), 0, 100, value);
        MoveSpies spies(bar.get());
        const QPoint arrow = bar->subControlRect(QStyle::SubControl(control)).center();
        // Checks the aim first, so a style with an unexpected layout fails here and not in the
        // signal counts.
        QCOMPARE(int(bar->hitAt(arrow)), control);
        QTest::mousePress(bar.get(), Qt::LeftButton, Qt::NoModifier, arrow);
        // The first signal goes out with the press itself, before the timer has fired.
        QCOMPARE(spies.counts(), onlySignal(direction, 1));
        QCOMPARE(bar->repeatDirection(), direction);
        QCOMPARE(bar->repeatTimer()->isActive(), direction != 0);
        if (direction != 0)
            QCOMPARE(bar->repeatTimer()->interval(), 500);
        // In mid range the press is an ordinary single step, from 50 to 51 or 49.
        if (value == 50)
            QCOMPARE(bar->value(), control == QStyle::SC_ScrollBarAddLine ? 51 : 49);
        QTest::mouseRelease(bar.get(), Qt::LeftButton, Qt::NoModifier, arrow);
        QVERIFY(!bar->repeatTimer()->isActive());
        QCOMPARE(bar->repeatDirection(), 0);
        // The same counts as after the press: the release stops the repeat and sends nothing.
        QCOMPARE(spies.counts(), onlySignal(direction, 1));
    }

    void repeatsUntilReleaseOrLeave_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::newRow("release") << false;
        QTest::newRow("leave") << true;
    }
    void repeatsUntilReleaseOrLeave()
    {
        QFETCH(bool, leave);
        auto bar = makeBar(Qt::Vertical, 0, 100, 100);
        MoveSpies spies(bar.get());
        const QPoint arrow = bar->subControlRect(QStyle::SC_ScrollBarAddLine).center();
        QTest::mousePress(bar.get(), Qt::LeftButton, Qt::NoModifier, arrow);
        QCOMPARE(bar->repeatTimer()->interval(), 500);
        // Stands in for the timer firing. The first timeout shortens the interval from 500 to 50,
        // and later ones keep it there.
        bar->repeaterTimeout();
        QVERIFY(bar->repeatTimer()->isActive());
        QCOMPARE(bar->repeatTimer()->interval(), 50);
        // Two signals so far: one from the press and one from this timeout.
        QCOMPARE(spies.counts(), onlySignal(1, 2));
        bar->repeaterTimeout();
        QCOMPARE(bar->repeatTimer()->interval(), 50);
        QCOMPARE(spies.counts(), onlySignal(1, 3));
        if (leave) {
            // Leaving the bar with the button still held must end the repeat just as a release
            // does.
            QEvent event(QEvent::Leave);
            QApplication::sendEvent(bar.get(), &event);
        } else {
            QTest::mouseRelease(bar.get(), Qt::LeftButton, Qt::NoModifier, arrow);
        }
        QVERIFY(!bar->repeatTimer()->isActive());
        QCOMPARE(bar->repeatDirection(), 0);
        // Nothing is pending any more: a stray emit sends nothing.
        bar->doEmit();
        // Still the press and two timeouts: with the direction back at 0, the emit above has
        // nothing to send.
        QCOMPARE(spies.counts(), onlySignal(1, 3));
    }

    void pagesWithoutRange_data()
    {
        QTest::addColumn<int>("orientation");
        // The bar is 200 long with its middle at 100, so an offset of 1 presses at 101. The middle
        // itself belongs to the upper or left half.
        QTest::addColumn<int>("offset");  // from the middle of the bar
        QTest::addColumn<int>("direction");
        QTest::newRow("vertical, lower half") << int(Qt::Vertical) << 1 << 5;
        QTest::newRow("vertical, well below") << int(Qt::Vertical) << 40 << 5;
        QTest::newRow("vertical, exact middle is the upper half") << int(Qt::Vertical) << 0 << 6;
        QTest::newRow("vertical, upper half") << int(Qt::Vertical) << -40 << 6;
        QTest::newRow("horizontal, right half") << int(Qt::Horizontal) << 1 << 8;
        QTest::newRow("horizontal, exact middle is the left half") << int(Qt::Horizontal) << 0 << 7;
        QTest::newRow("horizontal, left half") << int(Qt::Horizontal) << -40 << 7;
    }
    void pagesWithoutRange()
    {
        QFETCH(int, orientation);
        QFETCH(int, offset);
        QFETCH(int, direction);
        // Minimum and maximum are equal, so there is nothing to scroll. The value 7 shows that the
        // range counts as empty even when its ends aren't zero.
        auto bar = makeBar(Qt::Orientation(orientation), 7, 7, 7);
        MoveSpies spies(bar.get());
        // 8 is the middle of the 16 pixel thickness; the offset moves the point along the bar.
        const QPoint point = orientation == Qt::Vertical ? QPoint(8, 100 + offset) : QPoint(100 + offset, 8);
        // With an empty range the slider has to cover the pressed points, so the press reaches the
        // slider and not the groove beside it.
        QCOMPARE(bar->hitAt(point), QStyle::SC_ScrollBarSlider);
        QTest::mousePress(bar.get(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(spies.counts(), onlySignal(direction, 1));
        QCOMPARE(bar->repeatTimer()->interval(), 500);
        QTest::mouseRelease(bar.get(), Qt::LeftButton, Qt::NoModifier, point);
        QVERIFY(!bar->repeatTimer()->isActive());
    }

    // With a range, pressing the slider only starts a drag.
    void sliderWithRangeOnlyDrags()
    {
        // The counterpart to the tests with an empty range: here the slider can move, so neither a
        // page signal nor a repeat may start.
        auto bar = makeBar(Qt::Vertical, 0, 10, 0);
        MoveSpies spies(bar.get());
        const QPoint slider = bar->subControlRect(QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(bar.get(), Qt::LeftButton, Qt::NoModifier, slider);
        QCOMPARE(spies.counts(), onlySignal(0, 0));
        QVERIFY(!bar->repeatTimer()->isActive());
        QTest::mouseRelease(bar.get(), Qt::LeftButton, Qt::NoModifier, slider);
    }

    // A receiver that emits again from its slot does not recurse.
    void noReentrantEmission()
    {
        // The value is at the minimum, so the up arrow sends moveUp straight away.
        auto bar = makeBar(Qt::Vertical, 0, 100, 0);
        int received = 0;
        // The slot asks for another signal while the first is still being delivered. Without a
        // guard in doEmit() the two would call each other without end.
        connect(bar.get(), &StudioScrollBar::moveUp, bar.get(), [&] {
            ++received;
            bar->doEmit();
        });
        const QPoint arrow = bar->subControlRect(QStyle::SC_ScrollBarSubLine).center();
        QTest::mousePress(bar.get(), Qt::LeftButton, Qt::NoModifier, arrow);
        QCOMPARE(received, 1);
        bar->repeaterTimeout();
        // The guard lasts only for one delivery: the next timeout sends again and brings the count
        // to 2.
        QCOMPARE(received, 2);
        QTest::mouseRelease(bar.get(), Qt::LeftButton, Qt::NoModifier, arrow);
    }

    void wheel_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("a new bar takes the wheel") << true;
        QTest::newRow("wheel off: refused") << false;
    }
    void wheel()
    {
        QFETCH(bool, enabled);
        WheelCountingParent parent;
        // Owned by the parent, which lives on the stack and destroys the bar.
        ProbedScrollBar *bar = new ProbedScrollBar(Qt::Vertical, &parent, nullptr);
        bar->setGeometry(0, 0, 16, 200);
        bar->setRange(0, 100);
        bar->setValue(50);
        if (!enabled)
            bar->setWheelEnabled(false);
        // An angle of -120 is one notch towards the user, which raises the value of a vertical
        // bar.
        QWheelEvent event(QPointF(8, 100), QPointF(8, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &event);
        // A refused event stays unaccepted: a real (spontaneous) one then
        // goes on to the parent.
        QCOMPARE(event.isAccepted(), enabled);
        // Only the direction is checked, since the number of lines per notch is a setting of the
        // application.
        if (enabled)
            QVERIFY(bar->value() > 50);
        else
            QCOMPARE(bar->value(), 50);
        // Zero in both rows: an enabled bar keeps the event, and a refused one that was sent by
        // hand isn't passed up.
        QCOMPARE(parent.wheels, 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestScrollBar)

#include "tst_scrollbar.moc"
