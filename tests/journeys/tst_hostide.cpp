// The host IDE driven from outside: `hoststudio` on a fresh copy of the
// host sample (examples/host), on an X server of its own, as the README
// tells it: a breakpoint set with F9 on the caret's line, F5 starts
// debugging, building first once the out-of-date question is answered
// Yes; gdb stops at main, F5 again runs to the breakpoint, and once more
// to the program's end. What happened is read from the window's title
// ("(Stopped)" while the program is stopped), the code editor's execution
// line on the screen, the Call Stack window's rows (Edit > Copy in it puts
// them on the clipboard), gdb's process below the IDE and the program the
// build made.

#include "tests/childprocesses.h"
#include "tests/journeys/hostsample.h"
#include "tests/journeys/journey.h"

#include <QDir>

namespace {

using journey::HostSample;
using journey::screenHeight;
using journey::screenWidth;
using journey::waitFor;
using testprocess::childrenNamed;

// The band the code editor draws in the execution-line colour along the
// column `x` (the line where the program stopped): its top and height; a
// null height when there is none.
std::pair<int, int> executionLineBand(const QImage &screen, int x)
{
    const int top = journey::executionLineTop(screen, x);
    if (top < 0)
        return {-1, 0};
    return {top, journey::bandHeight(screen, x, top)};
}

// The Call Stack window's current-frame arrow (its yellow mark) in the
// lower middle of the Debug layout, where the window docks; a null point
// without one.
QPoint currentFrameMark(const QImage &screen)
{
    int found = 0;
    QPoint sum;
    for (int y = screenHeight * 3 / 4; y < screenHeight * 98 / 100; ++y) {
        for (int x = screenWidth * 45 / 100; x < screenWidth * 80 / 100; ++x) {
            const QColor pixel = screen.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() > 140 && pixel.blue() < 90) {
                sum += QPoint(x, y);
                ++found;
            }
        }
    }
    return found ? sum / found : QPoint();
}

} // namespace

class HostIde : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<HostSample> m_sample;
    std::unique_ptr<journey::VirtualDisplay> m_display;
    std::unique_ptr<journey::Studio> m_studio;

    const journey::X &x() const { return m_studio->x(); }
    bool isStopped() const { return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Stopped)")); }
    // Where the editor draws its current line: a column in the editor
    // area of both layouts (editing, and debugging with windows at both
    // sides).
    static int editorColumn() { return screenWidth * 45 / 100; }

    // Waits for a box of the IDE besides its main window and presses
    // Return in it (its default button); false when none came.
    bool answerBox(int timeoutMs)
    {
        if (!m_studio->waitForPopup(timeoutMs))
            return false;
        for (const QString &window : x().windows(m_studio->pid())) {
            if (window != m_studio->mainWindow())
                x().focus(window);
        }
        x().key(QStringLiteral("Return"));
        return m_studio->waitForNoPopup();
    }

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("gcc"), QStringLiteral("gcc"));
        REQUIRE_PROGRAM(QStringLiteral("gdb"), QStringLiteral("gdb"));
        m_sample = std::make_unique<HostSample>();
        QVERIFY(m_sample->isValid());
        m_display = std::make_unique<journey::VirtualDisplay>();
        QVERIFY2(!m_display->name().isEmpty(), "Xvfb did not start");
    }

    void cleanup()
    {
        m_studio.reset();
        m_display.reset();
        m_sample.reset();
    }

    // The Call Stack window's rows as Edit > Copy in it gives them, once a
    // click on its current frame's row has put the focus there.
    QString callStackRows()
    {
        const QPoint mark = currentFrameMark(x().stillScreen(10000));
        if (mark.isNull())
            return QString();
        x().click(mark + QPoint(60, 0));
        x().key(QStringLiteral("ctrl+c"));
        QString rows;
        waitFor([&] { return !(rows = x().clipboard()).isEmpty(); }, 5000);
        return rows;
    }

    // F9 on line 8 (the call of twice), F5: the question whether to build
    // first answered Yes, gdb stops at main's first line (line 7); F5 again
    // stops on the breakpoint one line further down, where the Call Stack
    // shows main at main.c : 8; F5 once more runs the program to its end,
    // and the session ends with gdb.
    void breakpointSetWithF9StopsTheDebuggedProgram()
    {
        // Started as the other journeys start the IDE: a start that does
        // not come up under a loaded machine is made once more.
        QVERIFY(journey::startStudio(m_studio, m_display, m_sample->launch()));
        x().click(journey::editorPoint());
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("F9"), QStringLiteral("F5")});
        QVERIFY2(answerBox(30000), "no question whether to build before debugging");
        QVERIFY2(waitFor([&] { return isStopped(); }, 120000),
                 qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(QFileInfo::exists(m_sample->program()));
        QCOMPARE(childrenNamed(m_studio->pid(), QStringLiteral("gdb")).size(), 1);
        QVERIFY(x().waitForStillScreen(20000));
        const QImage stopped = x().screenshot();
        const auto [atMain, lineHeight] = executionLineBand(stopped, editorColumn());
        QVERIFY2(atMain >= 0 && lineHeight > 5, "no execution line in the editor");
        // The execution arrow in the margin left of the row's tint.
        const int text = journey::textStart(stopped, editorColumn(), atMain);
        const QRect gutter(QPoint(std::max(0, text - 100), atMain), QPoint(text - 1, atMain + lineHeight - 1));
        QVERIFY(journey::countPixels(stopped, gutter, journey::isArrowYellow) > 10);
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-main")));

        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        int atBreakpoint = atMain;
        QVERIFY2(waitFor([&] {
            atBreakpoint = executionLineBand(x().screenshot(), editorColumn()).first;
            return isStopped() && atBreakpoint > atMain;
        }, 30000, 300), "the program did not stop at the breakpoint");
        // main's first statement is line 7, the breakpoint's line 8.
        QVERIFY2(std::abs(atBreakpoint - atMain - lineHeight) <= 2,
                 qPrintable(QStringLiteral("%1 -> %2, lines of %3").arg(atMain).arg(atBreakpoint).arg(lineHeight)));
        const QString rows = callStackRows();
        QVERIFY2(rows.split(u'\n').constFirst().contains(QLatin1String("main.c : 8")), qPrintable(rows));
        x().screenshot(journey::screenshotPath(QStringLiteral("hostide-breakpoint")));

        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        QVERIFY2(waitFor([&] {
            return !isStopped() && childrenNamed(m_studio->pid(), QStringLiteral("gdb")).isEmpty();
        }, 30000), qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(m_studio->stop());
    }
};

QTEST_GUILESS_MAIN(HostIde)
#include "tst_hostide.moc"
