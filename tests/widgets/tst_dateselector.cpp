/*
 * Checks DateSelector, which lays out as many whole months as fit its size and lets the user pick
 * a day with keys or scroll months with the mouse. A month takes 24 cells by 10, and the tests
 * derive their sizes and click positions from cellWidth() and cellHeight(), so they don't depend
 * on the font. The selected date and the first month on show are separate: keys move the date and
 * shift the view when needed, while the scroll areas move the view alone. The layout is compared
 * with Python's calendar module, and the scrolling is tried both by direct calls and on the real
 * timer.
 */
#include "widgets/inputs/dateselector.h"

#include "tests/guitest.h"

#include <QDate>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace {

// For every month from 1900 to 2100: "year month week weekday day" for each
// day, Monday first.
const char *pythonCalendar = R"PY(
import calendar
calendar.setfirstweekday(calendar.MONDAY)
for year in range(1900, 2101):
    for month in range(1, 13):
        for week, days in enumerate(calendar.monthcalendar(year, month)):
            for weekday, day in enumerate(days):
                if day:
                    print(year, month, week, weekday, day)
)PY";

// Sized for `columns` x `rows` months exactly.
void sizeFor(DateSelector &selector, int columns, int rows)
{
    // For 4 x 3 months this is 96 cells by 30.
    selector.resize(columns * 24 * selector.cellWidth(), rows * 10 * selector.cellHeight());
    // Lets pending events run, so that callers read the column and row counts of the new size.
    QCoreApplication::processEvents();
}

} // namespace

class TestDateSelector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void monthsLaidOutAsPython()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        REQUIRE_TOOL(python, "python3", "python3");
        QProcess process;
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(pythonCalendar)});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        // The output ends with a line break, so the last part is empty. The size check in the loop
        // skips it.
        const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');

        DateSelector selector(QDate(1900, 1, 1));
        selector.show();
        sizeFor(selector, 1, 1);
        QCOMPARE(selector.columns(), 1);
        QCOMPARE(selector.rows(), 1);
        const int w = selector.cellWidth();
        const int h = selector.cellHeight();
        const int lineSpacing = QFontMetrics(selector.font()).lineSpacing();
        int checked = 0;
        for (const QByteArray &line : lines) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 5)
                continue;
            const QDate date(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(4).toInt());
            // The month must be on show before its cell is asked for. Any day of the month will do
            // as argument.
            selector.setFirstMonth(date);
            const QRect cell = selector.dayCellRect(date);
            // Turns the cell's position back into a weekday: days are 3 cells wide after a margin
            // of one. At x = 7w this gives (7w - w) / 3w = 2, a Wednesday when Monday is 0.
            const int column = (cell.x() - w) / (3 * w);
            // One text line stands above the first week, hence the - 1. For y = h + 16 + 3 *
            // lineSpacing the result is 3 - 1 = 2, the third week.
            const int week = (cell.y() - h - 16) / lineSpacing - 1;
            if (column != parts.at(3).toInt() || week != parts.at(2).toInt()) {
                // Stops at the first wrong day and names it, since one layout mistake would
                // otherwise be reported thousands of times.
                QFAIL(qPrintable(QStringLiteral("%1: column %2 week %3, python3 %4 %5")
                                     .arg(date.toString(Qt::ISODate)).arg(column).arg(week)
                                     .arg(QString::fromLatin1(parts.at(3)), QString::fromLatin1(parts.at(2)))));
            }
            QCOMPARE(cell.size(), QSize(3 * w, h));
            ++checked;
        }
        // Without this count a script that printed nothing would pass. The end date is exclusive,
        // like Python's range, and the span is 201 * 365 + 49 leap days = 73414.
        QCOMPARE(checked, int(QDate(1900, 1, 1).daysTo(QDate(2101, 1, 1))));
    }

    void daysInMonth_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("days");
        // A century year is a leap year only if 400 divides it, so 1900 has 28 days and 2000 has
        // 29.
        QTest::newRow("February 1900") << QDate(1900, 2, 10) << 28;
        QTest::newRow("February 2000") << QDate(2000, 2, 1) << 29;
        QTest::newRow("February 2023") << QDate(2023, 2, 1) << 28;
        QTest::newRow("April") << QDate(2024, 4, 30) << 30;
        QTest::newRow("December") << QDate(2024, 12, 1) << 31;
        // An invalid date gives -1, so callers must test for it before using the result as a
        // count.
        QTest::newRow("invalid") << QDate() << -1;
    }
    void daysInMonth()
    {
        QFETCH(QDate, date);
        QFETCH(int, days);
        QCOMPARE(DateSelector::daysInMonth(date), days);
    }

    void monthSteps()
    {
        // A step lands on the first of the target month: three months after 20 November 2024 is 1
        // February 2025.
        QCOMPARE(DateSelector::monthsForward(QDate(2024, 11, 20), 3), QDate(2025, 2, 1));
        QCOMPARE(DateSelector::monthsBack(QDate(2024, 1, 31), 1), QDate(2023, 12, 1));
        // Zero steps return the date untouched, with its day 31. Use firstOfMonth() where the
        // first is needed.
        QCOMPARE(DateSelector::monthsBack(QDate(2024, 1, 31), 0), QDate(2024, 1, 31));
        QCOMPARE(DateSelector::firstOfMonth(QDate(2024, 1, 31)), QDate(2024, 1, 1));
    }

    void keys_data()
    {
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<QDate>("firstMonth");
        QTest::addColumn<bool>("emitted");
        // The view in these rows is twelve months from January 2024, so December 2024 is the last
        // month on show.
        const QDate jan2024(2024, 1, 1);
        QTest::newRow("30 to 31 December") << QDate(2024, 12, 30) << int(Qt::Key_Right) << 0 << QDate(2024, 12, 31)
                                           << jan2024 << true;
        // January 2025 is one month past the view, so the view moves by just that much and starts
        // in February 2024.
        QTest::newRow("31 December to 1 January") << QDate(2024, 12, 31) << int(Qt::Key_Right) << 0
                                                  << QDate(2025, 1, 1) << QDate(2024, 2, 1) << true;
        // February has no 31st, so the day is cut to the last one, the 29th in 2024.
        QTest::newRow("Page Down from 31 January") << QDate(2024, 1, 31) << int(Qt::Key_PageDown) << 0
                                                   << QDate(2024, 2, 29) << jan2024 << true;
        // With Control the page keys step a year. A date before the view makes its own month the
        // first one shown.
        QTest::newRow("Control Page Up from 15 March") << QDate(2024, 3, 15) << int(Qt::Key_PageUp)
                                                       << int(Qt::ControlModifier) << QDate(2023, 3, 15)
                                                       << QDate(2023, 3, 1) << true;
        QTest::newRow("Up a week") << QDate(2024, 1, 3) << int(Qt::Key_Up) << 0 << QDate(2023, 12, 27)
                                   << QDate(2023, 12, 1) << true;
        QTest::newRow("Down a week") << QDate(2024, 5, 3) << int(Qt::Key_Down) << 0 << QDate(2024, 5, 10)
                                     << jan2024 << true;
        QTest::newRow("Left") << QDate(2024, 5, 1) << int(Qt::Key_Left) << 0 << QDate(2024, 4, 30) << jan2024
                              << true;
        // 29 February has no match in 2025, so it becomes the 28th. February 2025 must be the last
        // of twelve months, which puts March 2024 first.
        QTest::newRow("Control Page Down") << QDate(2024, 2, 29) << int(Qt::Key_PageDown)
                                           << int(Qt::ControlModifier) << QDate(2025, 2, 28) << QDate(2024, 3, 1)
                                           << true;
        // A key without a meaning here changes nothing and emits nothing, yet the event still
        // counts as accepted.
        QTest::newRow("other key") << QDate(2024, 5, 1) << int(Qt::Key_A) << 0 << QDate(2024, 5, 1) << jan2024
                                   << false;
    }
    void keys()
    {
        QFETCH(QDate, selected);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QDate, expected);
        QFETCH(QDate, firstMonth);
        QFETCH(bool, emitted);
        DateSelector selector(selected);
        selector.show();
        sizeFor(selector, 4, 3);
        QCOMPARE(selector.rows() * selector.columns(), 12);
        // Comes after the resize, so each row starts from the same twelve months whatever its
        // selected date is.
        selector.setFirstMonth(QDate(2024, 1, 1));
        QSignalSpy spy(&selector, &DateSelector::dateSelected);
        // The event is built and sent by hand because QTest::keyClick() would not let the test see
        // whether it was accepted.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QApplication::sendEvent(&selector, &press);
        QVERIFY(press.isAccepted());
        QCOMPARE(selector.selectedDate(), expected);
        QCOMPARE(selector.firstMonth(), firstMonth);
        QCOMPARE(spy.count(), emitted ? 1 : 0);
    }

    // Narrower than a month: nothing painted, yet the keys work.
    void narrowWidgetPaintsNoMonth()
    {
        DateSelector selector(QDate(2024, 6, 15));
        selector.setDisplayPeriod(DateSelector::OneMonth);
        selector.resize(20 * selector.cellWidth(), 10 * selector.cellHeight());
        selector.show();
        QCoreApplication::processEvents();
        // 20 cells are less than the 24 of a month, and parts of a month aren't shown, so no
        // column fits.
        QCOMPARE(selector.columns(), 0);
        QVERIFY(selector.dayCellRect(QDate(2024, 6, 15)).isNull());
        const QImage image = selector.grab().toImage();
        const QColor base = selector.palette().color(QPalette::Base);
        const QRect inside = selector.contentsRect();
        // Samples every third pixel in both directions. The tolerance of 0 means that not even a
        // faint trace of a number may be there.
        for (int y = inside.top(); y <= inside.bottom(); y += 3) {
            for (int x = inside.left(); x <= inside.right(); x += 3)
                GUITEST_VERIFY_COLOR(image, QPoint(x, y), base, 0);
        }
        QTest::keyClick(&selector, Qt::Key_Right);
        QCOMPARE(selector.selectedDate(), QDate(2024, 6, 16));
        // With no month visible the view must still begin on the first day of a month.
        QCOMPARE(selector.firstMonth().day(), 1);
        // A wide widget paints the selected cell.
        sizeFor(selector, 1, 1);
        // Puts June back on show, whatever month the key press left as the first.
        selector.setFirstMonth(QDate(2024, 6, 1));
        const QImage shown = selector.grab().toImage();
        const QRect cell = selector.dayCellRect(QDate(2024, 6, 16));
        GUITEST_VERIFY_COLOR(shown, cell.topLeft() + QPoint(5, 1), selector.palette().color(QPalette::Highlight), 0);
    }

    // The selected day stands out: its cell is far from the page's colour,
    // and its number far from the cell's.
    void selectedDayIsVisible()
    {
        DateSelector selector(QDate(2024, 6, 18));
        selector.setDisplayPeriod(DateSelector::OneMonth);
        sizeFor(selector, 1, 1);
        selector.setFirstMonth(QDate(2024, 6, 1));
        selector.show();
        QCoreApplication::processEvents();
        const QImage shown = selector.grab().toImage();
        const QRect cell = selector.dayCellRect(QDate(2024, 6, 18)).adjusted(4, 0, 0, 0);
        const QColor background = shown.pixelColor(cell.topLeft() + QPoint(1, 1));
        const QColor base = selector.palette().color(QPalette::Base);
        // Adds up the differences of the three colour channels, so the range is 0 for equal
        // colours to 765 for black against white.
        const auto distance = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
        };
        QVERIFY2(distance(background, base) >= 150, qPrintable(background.name() + QLatin1Char('/') + base.name()));
        int strongest = 0;
        // Smoothed glyph edges blend into the background, so the most distant pixel is what
        // counts, not an average.
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                strongest = qMax(strongest, distance(shown.pixelColor(x, y), background));
        QVERIFY2(strongest >= 300, qPrintable(QString::number(strongest)));
    }

    void scrollAreas_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("left") << true;
        QTest::newRow("right") << false;
    }
    void scrollAreas()
    {
        QFETCH(bool, left);
        DateSelector selector(QDate(2024, 6, 15));
        selector.show();
        sizeFor(selector, 2, 1);
        // The extra 10 by 6 pixels are too few for another month. Half of them, 5 and 3, falls on
        // each side and gives the offsets m and n below.
        selector.resize(selector.width() + 10, selector.height() + 6);
        QCoreApplication::processEvents();
        // The timer is found by its object name, so renaming it in the widget breaks this test and
        // the next one.
        auto *timer = selector.findChild<QTimer *>(QStringLiteral("date scroll timer"));
        QVERIFY(timer);
        const int h = selector.cellHeight();
        const int m = 5;
        const int n = 3;
        // The right edge of the two months, from which the right-hand area is measured.
        const int e = 2 * 24 * selector.cellWidth() + m;
        const QPoint spot = left ? QPoint(m + 3 + h / 2, n + 3 + h / 2) : QPoint(e - 4 - h / 2, n + 3 + h / 2);
        const int step = left ? -1 : 1;
        QTest::mousePress(&selector, Qt::LeftButton, Qt::NoModifier, spot);
        // The press itself moves the view by one month, before any tick: June becomes May on the
        // left and July on the right.
        QCOMPARE(selector.firstMonth(), QDate(2024, 6, 1).addMonths(step));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 500);
        // Called directly, so the test needn't wait 500 ms. The first repeat also shortens the
        // interval to 100.
        selector.scroll();
        QCOMPARE(selector.firstMonth(), QDate(2024, 6, 1).addMonths(2 * step));
        QCOMPARE(timer->interval(), 100);
        QVERIFY(timer->isActive());
        QTest::mouseRelease(&selector, Qt::LeftButton, Qt::NoModifier, spot);
        QVERIFY(!timer->isActive());
        // Scrolling changes the view, not the selection.
        QCOMPARE(selector.selectedDate(), QDate(2024, 6, 15));
        // Elsewhere, or with another button, a press does nothing.
        QTest::mousePress(&selector, Qt::LeftButton, Qt::NoModifier, QPoint(selector.width() / 2, 5 * h));
        QTest::mousePress(&selector, Qt::RightButton, Qt::NoModifier, spot);
        QVERIFY(!timer->isActive());
        QCOMPARE(selector.firstMonth(), QDate(2024, 6, 1).addMonths(2 * step));
    }

    // The timer ticks on its own too: first at 500 ms, then every 100 ms,
    // a month each, until the button is released (here at the second tick,
    // seen as it comes however late).
    void holdingScrollsOnTimer()
    {
        DateSelector selector(QDate(2024, 6, 15));
        selector.show();
        sizeFor(selector, 1, 1);
        auto *timer = selector.findChild<QTimer *>(QStringLiteral("date scroll timer"));
        QVERIFY(timer);
        const int h = selector.cellHeight();
        // The size fits one month exactly, so there is no leftover margin to add, unlike in
        // scrollAreas().
        const QPoint spot(3 + h / 2, 3 + h / 2);
        QList<QDate> shownAfterTicks;
        // After the selector's own answer to the tick.
        connect(timer, &QTimer::timeout, &selector, [&] {
            // Slots run in the order they were connected, so the selector has already moved its
            // month when this reads it.
            shownAfterTicks.append(selector.firstMonth());
            if (shownAfterTicks.size() == 2)
                QTest::mouseRelease(&selector, Qt::LeftButton, Qt::NoModifier, spot);
        });
        QTest::mousePress(&selector, Qt::LeftButton, Qt::NoModifier, spot);
        QCOMPARE(selector.firstMonth(), QDate(2024, 5, 1));
        // The second tick is due after about 600 ms. The 5000 leave room for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(shownAfterTicks.size(), 2, 5000);
        // The press already showed May, so the ticks bring April and March. The extra parentheses
        // keep the macro from splitting the list at its commas.
        QCOMPARE(shownAfterTicks, (QList<QDate>{QDate(2024, 4, 1), QDate(2024, 3, 1)}));
        QVERIFY(!timer->isActive());
        QCOMPARE(selector.firstMonth(), QDate(2024, 3, 1));
    }

    void sizeHints_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("cellsWide");
        QTest::addColumn<int>("cellsHigh");
        QTest::newRow("one month") << int(DateSelector::OneMonth) << 24 << 10;
        QTest::newRow("three months") << int(DateSelector::ThreeMonths) << 72 << 10;
        // Six months stand as 3 x 2, so 72 cells by 20, and a year as 4 x 3, so 96 by 30.
        QTest::newRow("six months") << int(DateSelector::SixMonths) << 72 << 20;
        QTest::newRow("one year") << int(DateSelector::OneYear) << 96 << 30;
    }
    void sizeHints()
    {
        QFETCH(int, period);
        QFETCH(int, cellsWide);
        QFETCH(int, cellsHigh);
        DateSelector selector;
        QCOMPARE(selector.displayPeriod(), DateSelector::OneYear);
        selector.setDisplayPeriod(DateSelector::DisplayPeriod(period));
        // Just the one-month form adds its frame, left and right, to the width. The height gets
        // nothing extra in any row.
        const int extra = period == DateSelector::OneMonth ? 2 * selector.contentsRect().left() : 0;
        const QSize expected(cellsWide * selector.cellWidth() + extra, cellsHigh * selector.cellHeight());
        QCOMPARE(selector.minimumSizeHint(), expected);
        QCOMPARE(selector.sizeHint(), expected);
        // The increment is one month, so resizing in its steps adds whole columns or rows.
        QCOMPARE(selector.sizeIncrement(), QSize(24 * selector.cellWidth(), 10 * selector.cellHeight()));
        QCOMPARE(selector.selectedDate(), QDate::currentDate());
        QCOMPARE(selector.property("displayPeriod").toInt(), period);
    }

    void fontChangeMeasuresAgain()
    {
        DateSelector selector;
        const int width = selector.cellWidth();
        QFont bigger = selector.font();
        bigger.setPointSize(bigger.pointSize() * 3);
        // Setting the font must be enough to update the cell size and the increment, since the
        // widget is never shown here.
        selector.setFont(bigger);
        QVERIFY(selector.cellWidth() > width);
        QCOMPARE(selector.sizeIncrement().width(), 24 * selector.cellWidth());
    }
};

TESSARY_GUI_TEST_MAIN(TestDateSelector)

#include "tst_dateselector.moc"
