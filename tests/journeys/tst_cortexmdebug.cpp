// The product IDE debugs the converted sample as the user gets it: nothing
// is written into the solution. F5 (and Return to build the out-of-date
// project first) builds the program, gdb (the
// installation's link to gdb-multiarch) starts the emulated board itself as
// the template's Remote Target says, downloads the program and stops at
// main (the window's title says "(Stopped)"); F10 steps, Debug > Restart
// resets the board and stops at main again; Shift+F5 ends gdb and the
// board with it.

#include "tests/childprocesses.h"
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

    void cleanup() { release(); }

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
};

QTEST_GUILESS_MAIN(CortexMDebug)
#include "tst_cortexmdebug.moc"
