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
#include "tests/journeys/lategdb.h"
#include "tests/journeys/symbolswindow.h"
#include "tests/journeys/menuprobes.h"
#include "tests/journeys/propertiesscreen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <functional>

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

// The Disassembly window docks at the left of the Debug layout: its icon
// gutter, left of the address column, where the execution arrow and the
// breakpoint discs are drawn.
QRect disassemblyGutter()
{
    return QRect(QPoint(0, journey::screenHeight / 6), QPoint(40, journey::screenHeight * 95 / 100));
}

// The rows of the area that hold a pixel that matches, as one rectangle
// across the area; null when none does.
QRect matchingRows(const QImage &screen, const QRect &area, const std::function<bool(QRgb)> &matches)
{
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (matches(screen.pixel(x, y)))
                found |= QRect(area.left(), y, area.width(), 1);
    return found;
}

} // namespace

class CortexMDebug : public journey::Journeys
{
    Q_OBJECT

private:
    int m_port = 0;
    QProcess m_board;

    // The value of the Registers 1 window's sp row in the Debug layout.
    static QRect stackPointerValue() { return QRect(QPoint(1121, 934), QPoint(1255, 950)); }
    // The pc the Registers 1 window shows, as its Copy To Clipboard button
    // (at the right of its tool bar) copies it; empty when it shows none.
    // A copy that did not happen leaves the last one, the pc of another
    // stop.
    QString programCounter()
    {
        static const QRegularExpression pcRow(QStringLiteral(R"(^\s*pc\s+(0x[0-9a-fA-F]+))"),
                                              QRegularExpression::MultilineOption);
        if (!x().waitForStillScreen(20000))
            return QString();
        x().click(QPoint(1237, 636));
        QString pc;
        waitFor([&] { return !(pc = pcRow.match(x().clipboard()).captured(1)).isEmpty(); }, 5000);
        return pc;
    }
    bool isStopped() const { return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Stopped)")); }
    // gdb was sent one breakpoint, on line 7; F5 then stops there (the
    // execution line at `lineTop` along `column`), its picture saved as
    // `shot`, no box besides the window: empty, else what went wrong.
    QString stopsOnLine7(const journey::LateGdb &gdb, int column, int lineTop, const QString &shot)
    {
        const QStringList inserted = gdb.commands(QStringLiteral("-break-insert --source"));
        if (inserted.size() != 1 || !inserted.constFirst().endsWith(QLatin1String("--line 7")))
            return QStringLiteral("sent: ") + inserted.join(u'|');
        if (!m_studio->focusMain())
            return QStringLiteral("no main window");
        x().key(QStringLiteral("F5"));
        if (!waitFor([&] {
                return isStopped() && std::abs(journey::executionLineTop(x().screenshot(), column) - lineTop) <= 2;
            }, 60000, 300))
            return x().windowName(m_studio->mainWindow());
        x().screenshot(journey::screenshotPath(shot));
        const QStringList boxes = journey::boxesButWaits(*m_studio);
        return boxes.isEmpty() ? QString() : x().windowName(boxes.value(0));
    }

    // F5 on the fresh sample: the question whether to build it first
    // answered with Return (Yes), the session stops at main.
    bool debugToMain()
    {
        x().key(QStringLiteral("F5"));
        if (!m_studio->waitForPopup(30000))
            return false;
        x().key(QStringLiteral("Return"));
        return waitFor([&] { return isStopped(); }, 180000);
    }
    // Shift+F5 ends the session, then File > Exit the IDE.
    bool endSessionAndExit()
    {
        if (!m_studio->focusMain())
            return false;
        x().key(QStringLiteral("shift+F5"));
        return waitFor([&] { return !isStopped(); }, 30000) && m_studio->stop();
    }
    // The Memory 1 window's address field in the Debug layout (the window
    // docks below the editor, beside the Call Stack).
    static QPoint memoryAddressField() { return QPoint(425, 864); }

    // F9 on main.c's line 7 (the call of led_toggle), then F5 with the
    // build question answered by Return (Yes): whether the program stopped.
    bool debugWithBreakpointOnLine7()
    {
        if (!m_studio->focusMain())
            return false;
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("F9")});
        return x().waitForStillScreen(10000) && debugToMain();
    }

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

        // F10 steps to the next line (the editor's execution line follows);
        // Debug > Restart resets that same board and stops at main again.
        const int column = journey::screenWidth * 45 / 100;
        const auto caretLine = [&] { return journey::executionLineTop(x().screenshot(), column); };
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

    // Break stops a step that runs on. On the sample's loop line gdb's
    // "next" steps on inside the line's own range (the for (;;) branch
    // lands in it): F10 there never ends by itself. F5 stops at main (line
    // 5), F10 steps to line 7, F10 again runs on ("(Running)"), the
    // Registers window meanwhile showing no values (they are the last
    // stop's); Debug > Break stops it within a second (as the machine's
    // load allows): "(Stopped)", the execution mark on line 7 (or in
    // led_toggle, which it calls), the stack pointer shown again; Debug >
    // Restart then stops at main. Thirty times in a row on the one board,
    // the second F10 and Break at varied delays: gdb drops an interrupt
    // that comes while a stop of the step's single steps is on its way, a
    // matter of timing (one Break in ten to thirty, here). Then twice
    // Debug > Restart straight
    // from the step that runs on: it stops at main, no box shown.
    // Screenshots cortexm-break-*.png.
    void breakStopsAStepThatRunsOn()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        QVERIFY2(debugToMain(), qPrintable(x().windowName(m_studio->mainWindow())));
        const int column = journey::screenWidth * 45 / 100;
        const QImage atMain = x().stillScreen(20000);
        const int mainTop = journey::executionLineTop(atMain, column);
        QVERIFY(mainTop >= 0);
        const int rowHeight = journey::bandHeight(atMain, column, mainTop);
        QVERIFY2(rowHeight >= 10 && rowHeight <= 40, qPrintable(QString::number(rowHeight)));
        const int loopTop = mainTop + 2 * rowHeight;
        const auto markedAt = [&](int top) { return journey::executionLineTop(x().screenshot(), column) == top; };
        const auto stackPointerShown = [&] {
            return journey::darkPixels(x().screenshot().copy(stackPointerValue())) > 10;
        };
        QVERIFY2(stackPointerShown(), "no stack pointer in the Registers window at main");
        qint64 slowest = 0;
        for (int round = 0; round < 30; ++round) {
            const QString shot = QStringLiteral("cortexm-break-%1").arg(round);
            QVERIFY(m_studio->focusMain());
            x().key(QStringLiteral("F10"));
            QVERIFY2(waitFor([&] { return isStopped() && markedAt(loopTop); }, 30000),
                     qPrintable(x().windowName(m_studio->mainWindow())));
            QTest::qWait((round * 37) % 200);
            QVERIFY(m_studio->focusMain());
            x().key(QStringLiteral("F10"));
            QVERIFY2(waitFor([&] { return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Running)")); },
                             30000),
                     qPrintable(x().windowName(m_studio->mainWindow())));
            // The step runs on: the registers of the last stop are not shown.
            const bool valuesHidden = waitFor([&] { return !stackPointerShown() && !isStopped(); }, 10000);
            if (!valuesHidden)
                x().screenshot(journey::screenshotPath(shot + QStringLiteral("-running")));
            QVERIFY2(valuesHidden, "the Registers window shows the last stop's values while the step runs");
            QTest::qWait((round * 53) % 300);
            QVERIFY(!isStopped());
            // The machine's load as the Break comes (it changes over the rounds).
            const double allowance = loadAllowance();
            QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("b")}));
            QElapsedTimer breaking;
            breaking.start();
            const bool stopped = waitFor([&] { return isStopped(); }, 30000, 10);
            const qint64 took = breaking.elapsed();
            slowest = std::max(slowest, took);
            if (!stopped || took >= 1000 * allowance)
                x().screenshot(journey::screenshotPath(shot + QStringLiteral("-break")));
            QVERIFY2(stopped, qPrintable(x().windowName(m_studio->mainWindow())));
            QVERIFY2(took < 1000 * allowance, qPrintable(QStringLiteral("round %1: stopped %2 ms after Break (allowed %3 ms)")
                                                             .arg(round).arg(took).arg(1000 * allowance)));
            // The stop shows the loop line and fresh registers; the
            // interrupt may land in led_toggle, which line 7 calls: led.c's
            // editor then marks its line 6 (main.c's line 6 holds no code).
            const bool shown = waitFor([&] {
                return (markedAt(loopTop) || markedAt(loopTop - rowHeight)) && stackPointerShown();
            }, 10000);
            if (!shown)
                x().screenshot(journey::screenshotPath(shot + QStringLiteral("-stopped")));
            QVERIFY2(shown, "no execution mark on line 7, or no registers, after Break");
            QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("t")}));
            const bool restarted = waitFor([&] { return isStopped() && markedAt(mainTop); }, 60000);
            if (!restarted)
                x().screenshot(journey::screenshotPath(shot + QStringLiteral("-restart")));
            QVERIFY2(restarted, qPrintable(x().windowName(m_studio->mainWindow())));
        }
        qInfo("Break stopped the step within %lld ms at the slowest", slowest);
        // Restart straight from the step that runs on stops at main too.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(m_studio->focusMain());
            x().key(QStringLiteral("F10"));
            QVERIFY2(waitFor([&] { return isStopped() && markedAt(loopTop); }, 30000),
                     qPrintable(x().windowName(m_studio->mainWindow())));
            x().key(QStringLiteral("F10"));
            QVERIFY2(waitFor([&] { return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Running)")); },
                             30000),
                     qPrintable(x().windowName(m_studio->mainWindow())));
            QTest::qWait(100 * round);
            QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("t")}));
            const bool restarted = waitFor([&] { return isStopped() && markedAt(mainTop); }, 60000);
            if (!restarted)
                x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-break-restart-running")));
            QVERIFY2(restarted, qPrintable(x().windowName(m_studio->mainWindow())));
            QVERIFY2(journey::boxes(*m_studio).isEmpty(), qPrintable(x().windowName(journey::boxes(*m_studio).value(0))));
        }
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("cortexm-break-restarted"))));
        QVERIFY(endSessionAndExit());
    }

    // A window's first read after gdb falls mute holds the window a moment
    // at most. Stopped at main, Debug > Debug Windows > Memory 1 shows the
    // window, then gdb is stopped (SIGSTOP: it reads and answers nothing
    // more); the address 0x20000004 typed into the window's field and
    // Return: for 15 s the File menu opens within a second at every probe
    // (the read's wait shows beside the window), the offer to end the
    // session shows once (its default keeps it), and the stop is then shown
    // as "(Stopped, Debugger Not Answering)". Shift+F5 ends gdb and the
    // board. Screenshots cortexm-mute-*.png.
    void firstReadAfterGdbFallsMute()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        QVERIFY2(debugToMain(), qPrintable(x().windowName(m_studio->mainWindow())));
        const QImage stopped = x().stillScreen(20000);
        QVERIFY(!stopped.isNull());
        QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("Up"), QStringLiteral("Right")}));
        QVERIFY(waitFor([&] { return x().windows(m_studio->pid()).size() > 2; }, 5000));
        // "1" marks Watch 1, Memory 1 and Registers 1 in turn: the second is Memory 1.
        x().key({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Return")});
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY(waitFor([&] { return x().screenshot() != stopped; }, 10000));
        QVERIFY(x().waitForStillScreen(10000));
        const QList<qint64> gdb = gdbProcesses(m_studio->pid());
        QCOMPARE(gdb.size(), 1);
        QCOMPARE(::kill(pid_t(gdb.first()), SIGSTOP), 0);
        // gdb goes on if the journey fails before its end.
        const auto resume = qScopeGuard([&] { ::kill(pid_t(gdb.first()), SIGCONT); });
        x().click(memoryAddressField());
        x().type(QStringLiteral("0x20000004"));
        x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-mute-memory")));
        x().key(QStringLiteral("Return"));
        const journey::MenuProbes probes =
            journey::probeMenus(*m_studio, 15000, QStringLiteral("cortexm-mute-offer"));
        QVERIFY2(probes.failure.isEmpty(), qPrintable(probes.failure));
        QCOMPARE(probes.offers.size(), 1);
        QVERIFY2(waitFor([&] {
            return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Stopped, Debugger Not Answering)"))
                   && journey::boxes(*m_studio).isEmpty();
        }, 15000), qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("cortexm-mute-stopped"))));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("shift+F5"));
        QVERIFY(waitFor([&] { return gdbProcesses(m_studio->pid()).isEmpty()
                                     && descendantsNamed(m_studio->pid(), QStringLiteral("qemu-system-arm")).isEmpty(); },
                        15000));
        QVERIFY(waitFor([&] { return !x().windowName(m_studio->mainWindow()).endsWith(u')'); }, 15000));
        QVERIFY(m_studio->stop());
    }

    // The editor's debug marks during a session: F9 on main.c's line 7 (the
    // call of led_toggle) before F5; stopped at main, Ctrl+Home takes the
    // caret to line 1 while main's first line, 5, keeps the execution mark
    // (the row's tint and the yellow arrow in the gutter) and line 7 its
    // breakpoint disc; F10 moves the mark to line 7; after Shift+F5 no
    // execution mark is left (the breakpoint stays). Screenshots
    // cortexm-marks-*.png.
    void editorMarksTheExecutionPoint()
    {
        QVERIFY(start());
        QVERIFY2(debugWithBreakpointOnLine7(), qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(x().waitForStillScreen(20000));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("ctrl+Home"));

        const int column = journey::screenWidth * 45 / 100;
        // The caret's line (line 1) gives the rows' height; the marks are
        // found in the rows below it.
        QImage screen = x().stillScreen(10000);
        x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-marks-main")));
        const int caretTop = journey::currentLineTop(screen, column);
        QVERIFY2(caretTop >= 0, "no caret line in the editor");
        const int rowHeight = journey::bandHeight(screen, column, caretTop);
        QVERIFY2(rowHeight >= 10 && rowHeight <= 40, qPrintable(QString::number(rowHeight)));
        const auto rowTop = [&](int line) { return caretTop + (line - 1) * rowHeight; };
        const int executionTop = journey::executionLineTop(screen, column);
        QCOMPARE(executionTop, rowTop(5));
        // The margin is left of where the row's tint begins (seen on the
        // row's top line, above the glyphs).
        const int text = journey::textStart(screen, column, executionTop);
        QVERIFY2(text > 100 && text < column, qPrintable(QString::number(text)));
        const auto gutter = [&](int line) {
            return QRect(QPoint(std::max(0, text - 100), rowTop(line)), QPoint(text - 1, rowTop(line) + rowHeight - 1));
        };
        QVERIFY(journey::countPixels(screen, gutter(5), journey::isArrowYellow) > 10);
        QVERIFY(journey::countPixels(screen, gutter(7), journey::isBreakpointRed) > 10);
        QCOMPARE(journey::countPixels(screen, gutter(1), journey::isArrowYellow), 0);

        // F10: the mark moves to line 7, where the breakpoint is.
        x().key(QStringLiteral("F10"));
        QVERIFY2(waitFor([&] {
            return isStopped() && journey::executionLineTop(x().screenshot(), column) == rowTop(7);
        }, 30000), qPrintable(x().windowName(m_studio->mainWindow())));
        screen = x().stillScreen(10000);
        x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-marks-stepped")));
        QVERIFY(journey::countPixels(screen, gutter(7), journey::isArrowYellow) > 10);
        QCOMPARE(journey::countPixels(screen, gutter(5), journey::isArrowYellow), 0);
        QVERIFY(!journey::isExecutionLine(screen.pixel(column, rowTop(5) + rowHeight / 2)));

        // Shift+F5: no execution mark in the editor, the breakpoint stays.
        // The editor's place in the perspective the window returns to is
        // found again from its caret line.
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("shift+F5"));
        QVERIFY(waitFor([&] { return !isStopped(); }, 30000));
        QVERIFY(waitFor([&] { return journey::executionLineTop(x().screenshot(), column) < 0; }, 10000));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("ctrl+Home"));
        screen = x().stillScreen(10000);
        x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-marks-ended")));
        const int firstTop = journey::currentLineTop(screen, column);
        QVERIFY2(firstTop >= 0, "no caret line in the editor");
        const int firstText = journey::textStart(screen, column, firstTop);
        const int marginLeft = std::max(0, firstText - 100);
        const QRect margin(QPoint(marginLeft, firstTop), QPoint(firstText - 1, firstTop + 9 * rowHeight - 1));
        QCOMPARE(journey::countPixels(screen, margin, journey::isArrowYellow), 0);
        const QRect seventh(QPoint(marginLeft, firstTop + 6 * rowHeight),
                            QPoint(firstText - 1, firstTop + 7 * rowHeight - 1));
        QVERIFY(journey::countPixels(screen, seventh, journey::isBreakpointRed) > 10);
        QVERIFY(m_studio->stop());
    }

    // The Disassembly window's breakpoint marks follow the breakpoint on
    // main.c's line 7 (the call of led_toggle, 0x08000022, the row below
    // main's first call, 0x0800001e, where the program stops first), set
    // with F9 before F5 or while stopped at main: its disc shows in the
    // Disassembly's gutter; F5 stops there, the arrow on the disc's row;
    // F9 on line 7 again deletes it: the disc goes at once, the arrow
    // stays, and the next stop (Debug > Restart, at main) draws no disc
    // either. Screenshots cortexm-disassembly-<row>-*.png.
    void disassemblyMarksFollowTheBreakpoints_data()
    {
        QTest::addColumn<bool>("beforeStart");
        QTest::addColumn<QString>("shots");
        QTest::newRow("set before F5") << true << QStringLiteral("cortexm-disassembly-before");
        QTest::newRow("set while stopped") << false << QStringLiteral("cortexm-disassembly-stopped");
    }

    void disassemblyMarksFollowTheBreakpoints()
    {
        QFETCH(bool, beforeStart);
        QFETCH(QString, shots);
        const auto shot = [&](const QString &step) { return journey::screenshotPath(shots + QLatin1Char('-') + step); };
        const QStringList toLine7{QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"),
                                  QStringLiteral("Down"),      QStringLiteral("Down"), QStringLiteral("Down"),
                                  QStringLiteral("Down"),      QStringLiteral("F9")};
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        if (beforeStart) {
            x().key(toLine7);
            QVERIFY(x().waitForStillScreen(10000));
        }
        QVERIFY2(debugToMain(), qPrintable(x().windowName(m_studio->mainWindow())));
        QImage screen = x().stillScreen(20000);
        x().save(screen, shot(QStringLiteral("main")));
        const QRect gutter = disassemblyGutter();
        const QRect atMain = matchingRows(screen, gutter, journey::isArrowYellow);
        QVERIFY2(atMain.height() > 4, "no execution arrow in the Disassembly window");
        const int column = journey::screenWidth * 45 / 100;
        const int mainTop = journey::executionLineTop(screen, column);
        QVERIFY(mainTop >= 0);
        const int rowHeight = journey::bandHeight(screen, column, mainTop);
        QVERIFY2(rowHeight >= 10 && rowHeight <= 40, qPrintable(QString::number(rowHeight)));
        const auto rowsBelowMain = [&](const QRect &mark) {
            return qRound(double(mark.center().y() - atMain.center().y()) / rowHeight);
        };

        QRect disc;
        if (beforeStart) {
            disc = matchingRows(screen, gutter, journey::isBreakpointRed);
        } else {
            QVERIFY(matchingRows(screen, gutter, journey::isBreakpointRed).isNull());
            QVERIFY(m_studio->focusMain());
            x().click(journey::editorPoint());
            x().key(toLine7);
            waitFor([&] {
                disc = matchingRows(x().screenshot(), gutter, journey::isBreakpointRed);
                return disc.height() > 4;
            }, 10000);
            x().screenshot(shot(QStringLiteral("set")));
        }
        QVERIFY2(disc.height() > 4, "no breakpoint disc in the Disassembly window");
        QCOMPARE(rowsBelowMain(disc), 1);

        // F5: the program stops on the breakpoint, the arrow on the disc's row.
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        QRect arrow;
        QVERIFY2(waitFor([&] {
            arrow = matchingRows(x().screenshot(), gutter, journey::isArrowYellow);
            return isStopped() && rowsBelowMain(arrow) == 1;
        }, 30000), qPrintable(x().windowName(m_studio->mainWindow())));
        screen = x().stillScreen(10000);
        x().save(screen, shot(QStringLiteral("breakpoint")));
        disc = matchingRows(screen, gutter, journey::isBreakpointRed);
        QVERIFY2(disc.height() > 4 && rowsBelowMain(disc) == 1, "the disc left the row the program stopped at");

        // F9 again on line 7 (the caret is still there): deleted, the disc
        // goes from the Disassembly, the arrow stays.
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F9"));
        const bool gone = waitFor([&] {
            return matchingRows(x().screenshot(), gutter, journey::isBreakpointRed).isNull();
        }, 10000);
        screen = x().stillScreen(10000);
        x().save(screen, shot(QStringLiteral("deleted")));
        QVERIFY2(gone, "the deleted breakpoint keeps its disc in the Disassembly window");
        QCOMPARE(rowsBelowMain(matchingRows(screen, gutter, journey::isArrowYellow)), 1);

        // Debug > Restart: the next stop, at main again, shows the arrow on
        // main's row and still no disc.
        QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("t")}));
        QVERIFY2(waitFor([&] {
            arrow = matchingRows(x().screenshot(), gutter, journey::isArrowYellow);
            return isStopped() && arrow.height() > 4 && rowsBelowMain(arrow) == 0;
        }, 60000), qPrintable(x().windowName(m_studio->mainWindow())));
        screen = x().stillScreen(10000);
        x().save(screen, shot(QStringLiteral("restarted")));
        QVERIFY2(matchingRows(screen, gutter, journey::isBreakpointRed).isNull(),
                 "the deleted breakpoint's disc came back at the next stop");
        QVERIFY(endSessionAndExit());
    }

    // The registers shown after Debug > Restart are the board's. F9 on
    // main.c's line 7 (the call of led_toggle, 0x08000022), F5 stops at
    // main (0x0800001e), F5 at the breakpoint: the Registers window's pc
    // reads 0x08000022; Debug > Restart stops at main: 0x0800001e; F5 stops
    // at the breakpoint again: 0x08000022 once more (the window showed
    // main's pc there, as gdb compared the registers with those before the
    // reset). Screenshots cortexm-registers-*.png.
    void registersAfterRestartAreTheBoards()
    {
        QVERIFY(start());
        QVERIFY2(debugWithBreakpointOnLine7(), qPrintable(x().windowName(m_studio->mainWindow())));
        const auto stopsWithPc = [&](const QString &shot, const QString &expected) {
            QString pc;
            const bool shown = waitFor([&] { return isStopped() && (pc = programCounter()) == expected; }, 60000);
            x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-registers-") + shot));
            return shown ? QString()
                         : QStringLiteral("%1: pc %2, not %3 (%4)")
                               .arg(shot, pc, expected, x().windowName(m_studio->mainWindow()));
        };
        const QString atBreakpoint = QStringLiteral("0x08000022");
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        QString failure = stopsWithPc(QStringLiteral("breakpoint"), atBreakpoint);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(m_studio->menu(QStringLiteral("d"), {QStringLiteral("t")}));
        failure = stopsWithPc(QStringLiteral("restarted"), QStringLiteral("0x0800001e"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        failure = stopsWithPc(QStringLiteral("breakpoint-again"), atBreakpoint);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(endSessionAndExit());
    }

    // Go To Disassembly from the Symbols window, stopped at main with a
    // breakpoint on main.c's line 7 (set with F9 before F5), after the
    // Disassembly was paged away from main: View > Tool Windows (L) >
    // Symbols (Y), a click in its list, Ctrl+F and "main" leave main's row
    // alone; its context menu, Up three times to Go To Disassembly, Return.
    // The Disassembly shows main (the line above the caret is "<main>",
    // its first instruction at 0x0800001c on the caret's row) and keeps its
    // marks: the execution arrow on the next row (0x0800001e, where the
    // program stopped) and the breakpoint's disc on the row after it
    // (0x08000022). Screenshots cortexm-symbols-*.png.
    void goToDisassemblyKeepsTheMarks()
    {
        const QString trace = m_sample->blinky(QStringLiteral("menus.trace"));
        QProcessEnvironment added;
        added.insert(QStringLiteral("TESSARY_MENU_TRACE"), trace);
        QVERIFY(journey::startStudio(m_studio, m_display, m_sample->launch(added)));
        QVERIFY2(debugWithBreakpointOnLine7(), qPrintable(x().windowName(m_studio->mainWindow())));
        const QImage stopped = x().stillScreen(20000);
        const QRect gutter = disassemblyGutter();
        const QRect arrowAtStop = matchingRows(stopped, gutter, journey::isArrowYellow);
        QVERIFY2(arrowAtStop.height() > 4, "no execution arrow in the Disassembly window");
        const int column = journey::screenWidth * 45 / 100;
        const int rowHeight = journey::bandHeight(stopped, column, journey::executionLineTop(stopped, column));
        QVERIFY2(rowHeight >= 10 && rowHeight <= 40, qPrintable(QString::number(rowHeight)));

        // The Disassembly paged away from main: no arrow in sight.
        x().click(QPoint(gutter.right() + 100, arrowAtStop.center().y()));
        x().key({QStringLiteral("Page_Down"), QStringLiteral("Page_Down"), QStringLiteral("Page_Down")});
        QVERIFY(waitFor([&] { return matchingRows(x().screenshot(), gutter, journey::isArrowYellow).isNull(); },
                        10000));
        const QPoint row = journey::symbolsRowOf(*m_studio, QStringLiteral("main"), QStringLiteral("cortexm-symbols-main"));
        QVERIFY2(!row.isNull(), "no function row in the Symbols window");
        const bool chosen = journey::goToDisassemblyFrom(*m_studio, row, trace, QStringLiteral("cortexm-symbols-menu"));
        // A box instead (the code could not be read) shows here.
        x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-symbols-after")));
        QVERIFY(chosen);
        const QImage shown = x().stillScreen(10000);
        x().save(shown, journey::screenshotPath(QStringLiteral("cortexm-symbols-disassembly")));

        // The caret's row (main's first instruction), the arrow one row
        // below it, the disc two.
        const int text = gutter.right() + 100;
        const int caretTop = journey::currentLineTop(shown, text);
        QVERIFY2(caretTop >= 0, "no caret line in the Disassembly window");
        const auto rowsBelowCaret = [&](const QRect &mark) {
            return qRound(double(mark.center().y() - (caretTop + rowHeight / 2)) / rowHeight);
        };
        const QRect arrow = matchingRows(shown, gutter, journey::isArrowYellow);
        QVERIFY2(arrow.height() > 4, "Go To Disassembly took the execution arrow away");
        QCOMPARE(rowsBelowCaret(arrow), 1);
        const QRect disc = matchingRows(shown, gutter, journey::isBreakpointRed);
        QVERIFY2(disc.height() > 4, "Go To Disassembly took the breakpoint disc away");
        QCOMPARE(rowsBelowCaret(disc), 2);
        x().key({QStringLiteral("Up"), QStringLiteral("Home"), QStringLiteral("shift+End"), QStringLiteral("ctrl+c")});
        QString heading;
        waitFor([&] { return (heading = x().clipboard().trimmed()) == QLatin1String("<main>"); }, 5000);
        QCOMPARE(heading, QStringLiteral("<main>"));
        QVERIFY(endSessionAndExit());
    }

    // Debug windows opened for the first time during a session join it.
    // Stopped at main, Debug > Debug Windows > Threads shows gdb's thread
    // under the list's column titles; Trace, opened next, shows no lost
    // target connection. Screenshots cortexm-threads.png, cortexm-trace.png.
    void debugWindowsOpenedDuringTheSession()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        QVERIFY2(debugToMain(), qPrintable(x().windowName(m_studio->mainWindow())));
        QImage screen;
        const auto openDebugWindow = [&](const QString &mnemonic, const QString &shot) {
            const QImage before = x().stillScreen(20000);
            if (!m_studio->menu(QStringLiteral("d"), {QStringLiteral("Up"), QStringLiteral("Right")})
                || !waitFor([&] { return x().windows(m_studio->pid()).size() > 2; }, 5000))
                return QRect();
            x().key(mnemonic);
            if (!m_studio->waitForNoPopup() || !waitFor([&] { return x().screenshot() != before; }, 10000))
                return QRect();
            screen = x().stillScreen(10000);
            x().screenshot(journey::screenshotPath(shot));
            return journey::changedArea(before, screen);
        };
        const QRect threads = openDebugWindow(QStringLiteral("h"), QStringLiteral("cortexm-threads"));
        QVERIFY2(!threads.isEmpty(), "the Threads window did not show");
        // gdb's stopped thread: a row with the red state icon, below the
        // title bar and tool bar of the window; the column titles above it.
        const QRect list = threads.adjusted(0, 40, 0, 0);
        QRect stateIcon;
        for (int y = list.top(); y <= list.bottom(); ++y)
            for (int x = list.left(); x <= list.right(); ++x)
                if (screen.pixel(x, y) == qRgb(208, 16, 16))
                    stateIcon |= QRect(x, y, 1, 1);
        QVERIFY2(stateIcon.width() >= 5 && stateIcon.height() >= 5, "no thread row in the Threads window");
        const QRect titles(list.left(), stateIcon.top() - 2 * stateIcon.height() - 6, list.width(),
                           stateIcon.height() + 6);
        QVERIFY2(journey::countPixels(screen, titles, [](QRgb pixel) { return qGray(pixel) < 100; }) > 20,
                 "no column titles above the thread row");
        const QRect trace = openDebugWindow(QStringLiteral("e"), QStringLiteral("cortexm-trace"));
        QVERIFY2(!trace.isEmpty(), "the Trace window did not show");
        QVERIFY(endSessionAndExit());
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
        const journey::PropertiesWindow properties = journey::searchProperties(x(), QStringLiteral("Remote Target"));
        QVERIFY2(!properties.list.isEmpty(), "no Properties window at the lower right");
        // The found rows are few and sorted: Remote Target is the fourth,
        // reached with the keyboard from the first.
        x().key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
        // The setting is edited in its cell: all of it replaced by the
        // board's address.
        QVERIFY2(journey::setChosenProperty(x(), properties.list, QStringLiteral("127.0.0.1:%1").arg(m_port),
                                            journey::screenshotPath(QStringLiteral("cortexm-remote-target"))),
                 "no chosen row in the Properties window");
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
    // A line table gdb answers late on the board: the project's GDB
    // Executable set in the Properties window to a stand-in
    // (tests/journeys/data/lategdb.py running gdb-multiarch) that holds each
    // "-symbol-list-lines" 1.5 s. F5 (Return builds first) stops at main;
    // F9 on main.c's line 7 (the loop's call of led_toggle) draws the full
    // disc, not the "?" one, and gdb gets the line's breakpoint; F5 stops on
    // line 7, no box. Screenshots cortexm-latelines-*.png.
    void lateLineTableOnTheBoard()
    {
        journey::LateGdb gdb(QStringLiteral("-symbol-list-lines"), QStringLiteral("gdb-multiarch"));
        QVERIFY(gdb.make());
        QVERIFY(journey::startStudio(m_studio, m_display, m_sample->launch(gdb.environment())));
        const QString failure = journey::setGdbExecutable(*m_studio, gdb, QStringLiteral("cortexm-latelines-gdb"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        x().click(journey::editorPoint());
        QVERIFY2(debugToMain(), qPrintable(x().windowName(m_studio->mainWindow())));
        // A click in the editor's text, below its last line, in the Debug
        // layout, once the stop is shown.
        QVERIFY(x().waitForStillScreen(20000));
        QVERIFY(m_studio->focusMain());
        const int column = journey::screenWidth * 45 / 100;
        x().click(QPoint(column, journey::screenHeight * 6 / 10));
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
        const journey::CaretLine onLine = journey::caretLine(x().stillScreen(10000), column);
        QVERIFY2(onLine.top >= 0, "no caret line in the editor");
        const int lineTop = onLine.top;
        x().key(QStringLiteral("F9"));
        QVERIFY2(waitFor([&] { return journey::discIn(x().screenshot(), onLine.gutter) == journey::Disc::Set; }, 30000, 200),
                 qPrintable(gdb.commands(QStringLiteral("-break-insert")).join(u'|')));
        x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-latelines-disc")));
        const QString stopped = stopsOnLine7(gdb, column, lineTop, QStringLiteral("cortexm-latelines-line7"));
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
        QVERIFY(endSessionAndExit());
    }

    // F9 while gdb still owes the line table, on the board: the stand-in
    // holds each "-symbol-list-lines" 6 s. F5 (Return builds first) stops
    // at main, where the editor's paint asks for main.c's table (its wait
    // shows beside the window); F9 on line 7 a second or two later waits
    // for that answer with no paint waiting inside it: gdb gets the line's
    // breakpoint and the full disc shows within 7 s of F9, no offer to end
    // the session, under 2 s of the IDE's processor time over the wait, the
    // caret still on line 7 once gdb's answer had the stop shown again, one
    // read of main.c's table; F5 stops on line 7. Screenshots
    // cortexm-owedlines-*.png.
    void f9WaitsOnceForAnOwedLineTableOnTheBoard()
    {
        journey::LateGdb gdb(QStringLiteral("-symbol-list-lines"), QStringLiteral("gdb-multiarch"), 6.0);
        QVERIFY(gdb.make());
        QVERIFY(journey::startStudio(m_studio, m_display, m_sample->launch(gdb.environment())));
        const QString failure = journey::setGdbExecutable(*m_studio, gdb, QStringLiteral("cortexm-owedlines-gdb"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        x().click(journey::editorPoint());
        QVERIFY2(debugToMain(), qPrintable(x().windowName(m_studio->mainWindow())));
        QElapsedTimer sinceStop;
        sinceStop.start();
        const auto mainTableReads = [&] {
            return gdb.commands(QStringLiteral("-symbol-list-lines")).filter(QStringLiteral("main.c")).size();
        };
        QVERIFY(waitFor([&] {
            return mainTableReads() > 0 && journey::boxes(*m_studio).size() > journey::boxesButWaits(*m_studio).size();
        }, 10000, 50));
        QVERIFY(m_studio->focusMain());
        const int column = journey::screenWidth * 45 / 100;
        x().click(QPoint(column, journey::screenHeight * 6 / 10));
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
        // The caret two lines below the execution line (main's first, 5).
        journey::CaretLine onLine;
        QVERIFY2(waitFor([&] {
            const QImage screen = x().screenshot();
            const int atMain = journey::executionLineTop(screen, column);
            onLine = journey::caretLine(screen, column);
            return atMain >= 0 && onLine.top > atMain + onLine.height;
        }, 10000, 50), "no caret line below the execution line");
        const int lineTop = onLine.top;
        QVERIFY2(sinceStop.elapsed() < 4000, qPrintable(QString::number(sinceStop.elapsed())));
        const journey::OwedTableF9 f9 = journey::pressF9WhileTheTableIsOwed(*m_studio, gdb, onLine.gutter);
        x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("cortexm-owedlines-disc")));
        QVERIFY2(f9.failure(gdb).isEmpty(), qPrintable(f9.failure(gdb)));
        const QString caret = journey::caretStaysOn(x(), column, lineTop);
        QVERIFY2(caret.isEmpty(), qPrintable(caret));
        QCOMPARE(mainTableReads(), 1);
        const QString stopped = stopsOnLine7(gdb, column, lineTop, QStringLiteral("cortexm-owedlines-line7"));
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
        QVERIFY(endSessionAndExit());
    }
};

QTEST_GUILESS_MAIN(CortexMDebug)
#include "tst_cortexmdebug.moc"
