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

namespace {

using journey::waitFor;
using testprocess::descendantsNamed;

// gdb runs as the link's name ("gdb") or as its target's.
QList<qint64> gdbProcesses(qint64 studio)
{
    return descendantsNamed(studio, QStringLiteral("gdb")) + descendantsNamed(studio, QStringLiteral("gdb-multiarch"));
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
        QVERIFY(x().waitForStillScreen(20000, journey::screenshotPath(QStringLiteral("cortexm-restarted"))));

        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("shift+F5"));
        QVERIFY2(waitFor([&] {
            return !isStopped() && !testprocess::isRunning(gdb.first()) && !testprocess::isRunning(board.first());
        }, 30000), qPrintable(x().windowName(m_studio->mainWindow())));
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
        const journey::PropertiesWindow properties = journey::searchProperties(x(), QStringLiteral("Remote Target"));
        QVERIFY2(!properties.list.isEmpty(), "no Properties window at the lower right");
        // The found rows are few and sorted: Remote Target is the fourth,
        // reached with the keyboard from the first.
        x().key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
        const QImage screen = x().stillScreen(10000);
        x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-remote-target")));
        const int rowY = journey::chosenRowMiddle(screen, properties.list);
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
