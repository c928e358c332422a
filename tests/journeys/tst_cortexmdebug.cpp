// The product IDE debugs the converted sample as the user gets it: nothing
// is written into the solution. F5 (and Return to build the out-of-date
// project first) builds the program, gdb (the
// installation's link to gdb-multiarch) starts the emulated board itself as
// the template's Remote Target says, downloads the program and stops at
// main (the window's title says "(Stopped)"); F10 steps, Debug > Restart
// resets the board and stops at main again; Shift+F5 ends gdb and the
// board with it.

#include "tests/childprocesses.h"
#include "tests/freeport.h"
#include "tests/journeys/journey.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

using journey::waitFor;
using testprocess::descendantsNamed;

// gdb runs as the link's name ("gdb") or as its target's.
QList<qint64> gdbProcesses(qint64 studio)
{
    return descendantsNamed(studio, QStringLiteral("gdb")) + descendantsNamed(studio, QStringLiteral("gdb-multiarch"));
}

// How far apart two screens are: the mean difference of their channels at
// every 8th pixel of every 8th row.
double screenDistance(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return 1e9;
    double sum = 0;
    int samples = 0;
    for (int y = 0; y < a.height(); y += 8) {
        for (int x = 0; x < a.width(); x += 8) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            ++samples;
        }
    }
    return sum / samples;
}

// What the machine's load allows a time measured on it: the time goal
// times the run queue's length per core (at least once, at most five
// times).
double loadAllowance()
{
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    const double load = loadAverage.open(QIODevice::ReadOnly) ? loadAverage.readAll().split(' ').value(0).toDouble() : 0;
    const int cores = std::max(1, QThread::idealThreadCount());
    return std::clamp(load / cores, 1.0, 5.0);
}

} // namespace

class CortexMDebug : public journey::Journeys
{
    Q_OBJECT

private:
    int m_port = 0;
    QProcess m_board;

    // The Properties window (lower right of the default layout) as a
    // screenshot shows it: its parts, seen along a column near the right
    // edge from the bottom up, are the description box, the list of
    // properties (the lowest part at least 60 pixels high), the
    // configuration box and the search box. Its height follows the
    // window's first size, so each place is found, not assumed.
    struct PropertiesWindow
    {
        QRect search;
        QRect list;
    };
    static PropertiesWindow propertiesWindow(const QImage &screen)
    {
        const int x = journey::screenWidth * 95 / 100;
        QList<QPair<int, int>> parts; // top and bottom, from the bottom up
        int bottom = -1;
        for (int y = screen.height() - 1; y >= 0; --y) {
            const bool panel = !journey::isBackground(screen.pixel(x, y));
            if (panel && bottom < 0)
                bottom = y;
            if (!panel && bottom >= 0) {
                if (bottom - y >= 15)
                    parts.append({y + 1, bottom});
                bottom = -1;
            }
        }
        PropertiesWindow found;
        for (qsizetype i = 0; i + 2 < parts.size(); ++i) {
            if (parts.at(i).second - parts.at(i).first + 1 < 60)
                continue;
            const int left = journey::rightColumnLeft(screen, (parts.at(i).first + parts.at(i).second) / 2);
            found.list = QRect(QPoint(left + 5, parts.at(i).first), QPoint(journey::screenWidth - 16, parts.at(i).second));
            found.search = QRect(QPoint(left + 5, parts.at(i + 2).first), QPoint(journey::screenWidth - 16, parts.at(i + 2).second));
            break;
        }
        return found;
    }
    // The first row of the list, under the group's title.
    static QPoint firstRowOf(const QRect &list) { return QPoint(list.left() + 120, list.top() + 43); }
    // The value of the Registers 1 window's sp row in the Debug layout.
    static QRect stackPointerValue() { return QRect(QPoint(1121, 934), QPoint(1255, 950)); }
    // The middle of the chosen row of that list (drawn in the selection's
    // yellow), seen right of the names; 0 without one.
    static int chosenRowMiddle(const QImage &screen, const QRect &list)
    {
        const int column = list.left() + list.width() * 45 / 100;
        int top = 0, bottom = 0;
        for (int y = list.top(); y <= list.bottom(); ++y) {
            const QColor pixel = screen.pixelColor(column, y);
            if (pixel.red() > 220 && pixel.green() > 200 && pixel.blue() < 190) {
                top = top ? top : y;
                bottom = y;
            }
        }
        return top ? (top + bottom) / 2 : 0;
    }

    bool isStopped() const { return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Stopped)")); }

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        REQUIRE_PROGRAM(QStringLiteral("gdb-multiarch"), QStringLiteral("gdb-multiarch"));
        REQUIRE_PROGRAM(QStringLiteral("qemu-system-arm"), QStringLiteral("qemu-system-arm"));
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup()
    {
        if (m_board.state() != QProcess::NotRunning) {
            m_board.kill();
            m_board.waitForFinished(5000);
        }
        release();
    }

    void f5DebugsTheSampleAsConverted()
    {
        QVERIFY(start());
        // The Standard perspective as the session will have to give it back.
        const QImage standard = x().stillScreen(10000);
        QVERIFY(!standard.isNull());
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        // The fresh sample is out of date: the IDE asks to build it first,
        // and Return takes the default answer, Yes.
        QVERIFY(m_studio->waitForPopup(30000));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("cortexm-build-first"))));
        x().key(QStringLiteral("Return"));
        const bool stopped = waitFor([&] { return isStopped(); }, 180000);
        // A start that did not stop leaves its screen (its message box) for the log.
        if (!stopped)
            x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-not-stopped")));
        QVERIFY2(stopped, qPrintable(x().windowName(m_studio->mainWindow())));
        const QList<qint64> gdb = gdbProcesses(m_studio->pid());
        const QList<qint64> board = descendantsNamed(m_studio->pid(), QStringLiteral("qemu-system-arm"));
        QCOMPARE(gdb.size(), 1);
        QCOMPARE(board.size(), 1);
        QVERIFY(x().waitForStillScreen(20000, journey::screenshotPath(QStringLiteral("cortexm-main"))));

        // F10 steps to the next line (the editor's caret line follows);
        // Debug > Restart resets that same board and stops at main again.
        const int column = journey::screenWidth * 45 / 100;
        const auto caretLine = [&] { return journey::currentLineTop(x().screenshot(), column); };
        const int mainLine = caretLine();
        QVERIFY(mainLine >= 0);
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F10"));
        QVERIFY2(waitFor([&] { return isStopped() && caretLine() > mainLine; }, 30000),
                 qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("t")}));
        const bool restarted = waitFor([&] { return isStopped() && caretLine() == mainLine; }, 60000);
        if (!restarted)
            x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-not-restarted")));
        QVERIFY2(restarted, qPrintable(x().windowName(m_studio->mainWindow())));
        QCOMPARE(gdbProcesses(m_studio->pid()), gdb);
        QCOMPARE(descendantsNamed(m_studio->pid(), QStringLiteral("qemu-system-arm")), board);
        const QImage debugging = x().stillScreen(20000);
        QVERIFY(!debugging.isNull());
        x().save(debugging, journey::screenshotPath(QStringLiteral("cortexm-restarted")));

        // Shift+F5: the perspective is back (the screen nearer the Standard
        // one than the Debug one) and no gdb or board is left within a
        // second, as the machine's load allows.
        QVERIFY(m_studio->focusMain());
        QElapsedTimer stopping;
        stopping.start();
        x().key(QStringLiteral("shift+F5"));
        qint64 processesGone = -1;
        qint64 perspectiveBack = -1;
        QImage back;
        QVERIFY2(waitFor([&] {
            if (processesGone < 0 && !testprocess::isRunning(gdb.first()) && !testprocess::isRunning(board.first()))
                processesGone = stopping.elapsed();
            if (perspectiveBack < 0) {
                const qint64 taken = stopping.elapsed();
                const QImage screen = x().screenshot();
                if (screenDistance(screen, standard) < screenDistance(screen, debugging)) {
                    perspectiveBack = taken;
                    back = screen;
                }
            }
            return processesGone >= 0 && perspectiveBack >= 0;
        }, 30000, 10), qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(!isStopped());
        x().save(back, journey::screenshotPath(QStringLiteral("cortexm-stopping")));
        const double allowance = loadAllowance();
        qInfo("Shift+F5: gdb and the board gone after %lld ms, the perspective back after %lld ms (allowed %.0f ms)",
              processesGone, perspectiveBack, 1000 * allowance);
        QVERIFY2(std::max(processesGone, perspectiveBack) < 1000 * allowance,
                 qPrintable(QStringLiteral("%1 ms, %2 ms").arg(processesGone).arg(perspectiveBack)));
        QVERIFY(m_studio->stop());
    }

    // A board of the user's own, started halted from the built program on a
    // free port (Reset and Debug loads nothing): Remote
    // Target is set through the Properties window (the project chosen in
    // the Project Explorer, the property found by the window's search box,
    // its editor opened by a double click on its setting), then Debug >
    // Reset and Debug three times in a row on that one board: each session
    // stops at main with the same stack pointer in the Registers window.
    void resetAndDebugOnTheUsersBoard()
    {
        QVERIFY(start());
        QVERIFY(m_studio->menu(QStringLiteral("b"), {QStringLiteral("o")}));
        const QString output = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        QVERIFY2(output.contains(QLatin1String("Build complete")), qPrintable(output));
        m_port = testports::freeLoopbackPort();
        m_board.setProcessChannelMode(QProcess::MergedChannels);
        m_board.start(QStringLiteral("qemu-system-arm"),
                      {QStringLiteral("-M"), QStringLiteral("netduinoplus2"), QStringLiteral("-kernel"),
                       m_sample->debugExecutable(), QStringLiteral("-S"),
                       QStringLiteral("-gdb"), QStringLiteral("tcp:127.0.0.1:%1").arg(m_port),
                       QStringLiteral("-display"), QStringLiteral("none"), QStringLiteral("-monitor"),
                       QStringLiteral("none"), QStringLiteral("-serial"), QStringLiteral("none")});
        QVERIFY(m_board.waitForStarted(10000));

        // The project row of the Project Explorer, then the property.
        QVERIFY(m_studio->focusMain());
        x().click(QPoint(journey::projectExplorerX, journey::projectExplorerY));
        x().key({QStringLiteral("Home"), QStringLiteral("Down")});
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("cortexm-project-chosen"))));
        const PropertiesWindow properties = propertiesWindow(x().stillScreen(10000));
        QVERIFY2(!properties.list.isEmpty() && !properties.search.isEmpty(), "no Properties window at the lower right");
        x().click(QPoint(journey::screenWidth * 95 / 100, properties.search.center().y()));
        x().key(QStringLiteral("ctrl+a"));
        x().type(QStringLiteral("Remote Target"));
        QVERIFY(x().waitForStillScreen(10000));
        // The found rows are few and sorted: Remote Target is the fourth,
        // reached with the keyboard from the first.
        x().click(firstRowOf(properties.list));
        x().key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
        const QImage screen = x().stillScreen(10000);
        x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-remote-target")));
        const int rowY = chosenRowMiddle(screen, properties.list);
        QVERIFY2(rowY > 0, "no chosen row in the Properties window");
        x().doubleClick(QPoint(properties.list.right() - 12, rowY));
        // The setting is edited in its cell: all of it replaced by the
        // board's address.
        QVERIFY(x().waitForStillScreen(10000));
        x().key(QStringLiteral("ctrl+a"));
        x().type(QStringLiteral("127.0.0.1:%1").arg(m_port));
        x().key(QStringLiteral("Return"));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("cortexm-remote-target-set"))));

        // Reset and Debug, three times: the same stack pointer at main.
        QList<QImage> stackPointers;
        for (int session = 1; session <= 3; ++session) {
            QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("r")}));
            const bool stopped = waitFor([&] { return isStopped(); }, 60000);
            if (!stopped)
                x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-reset-not-stopped")));
            QVERIFY2(stopped, qPrintable(x().windowName(m_studio->mainWindow())));
            const QImage screen = x().stillScreen(20000);
            x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-reset-%1").arg(session)));
            stackPointers << screen.copy(stackPointerValue());
            QVERIFY(m_studio->focusMain());
            x().key(QStringLiteral("shift+F5"));
            QVERIFY(waitFor([&] { return !isStopped(); }, 30000));
        }
        QVERIFY2(journey::darkPixels(stackPointers.first()) > 10, "no stack pointer in the Registers window");
        QCOMPARE(stackPointers.at(1), stackPointers.first());
        QCOMPARE(stackPointers.at(2), stackPointers.first());
        QVERIFY(waitFor([&] { return gdbProcesses(m_studio->pid()).isEmpty(); }, 30000));
        QVERIFY(m_studio->stop());
    }
};

QTEST_GUILESS_MAIN(CortexMDebug)
#include "tst_cortexmdebug.moc"
