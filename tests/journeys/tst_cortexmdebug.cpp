// The product IDE debugs the converted sample on an emulated board, driven
// from outside: the sample's projects name gdb-multiarch and the board's
// gdb stub (in their "Common" configuration, where the properties dialog
// stores them), Build makes the
// program, the board starts halted from it, F5 connects, downloads and stops
// at main (the window's title says "(Stopped)"), Shift+F5 ends the session
// and its gdb.

#include "tests/childprocesses.h"
#include "tests/freeport.h"
#include "tests/journeys/journey.h"

namespace {

using journey::waitFor;
using testprocess::childrenNamed;

} // namespace

class CortexMDebug : public journey::Journeys
{
    Q_OBJECT

private:
    int m_port = 0;
    QProcess m_board;

    bool isStopped() const { return x().windowName(m_studio->mainWindow()).endsWith(QLatin1String("(Stopped)")); }

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        REQUIRE_PROGRAM(QStringLiteral("gdb-multiarch"), QStringLiteral("gdb-multiarch"));
        REQUIRE_PROGRAM(QStringLiteral("qemu-system-arm"), QStringLiteral("qemu-system-arm"));
        m_port = testports::freeLoopbackPort();
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The gdb session properties in each project's "Common"
        // configuration, where the properties dialog stores them.
        QByteArray solution = journey::readFile(m_sample->solution());
        QVERIFY(solution.contains("Name=\"Common\""));
        const QByteArray common = QByteArray("Name=\"Common\"\n      gdb_executable=\"gdb-multiarch\"\n"
                                             "      remote_protocol=\"GDB Server\"\n      remote_target=\"127.0.0.1:")
                                  + QByteArray::number(m_port) + QByteArray("\"");
        solution.replace("Name=\"Common\"", common);
        QFile file(m_sample->solution());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(solution), solution.size());
    }

    void cleanup()
    {
        if (m_board.state() != QProcess::NotRunning) {
            m_board.kill();
            m_board.waitForFinished(5000);
        }
        release();
    }

    void f5StopsAtMainOnTheBoard()
    {
        QVERIFY(start());
        QVERIFY(m_studio->menu(QStringLiteral("b"), {QStringLiteral("b"), QStringLiteral("Return")}));
        const QString output = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        QVERIFY2(output.contains(QLatin1String("Build complete")), qPrintable(output));
        // The sample's board, halted at reset with its debugger stub.
        m_board.setProcessChannelMode(QProcess::MergedChannels);
        m_board.start(QStringLiteral("qemu-system-arm"),
                      {QStringLiteral("-M"), QStringLiteral("netduinoplus2"), QStringLiteral("-kernel"),
                       m_sample->debugExecutable(), QStringLiteral("-S"), QStringLiteral("-gdb"),
                       QStringLiteral("tcp:127.0.0.1:%1").arg(m_port), QStringLiteral("-nographic"),
                       QStringLiteral("-monitor"), QStringLiteral("none"), QStringLiteral("-serial"),
                       QStringLiteral("none")});
        QVERIFY(m_board.waitForStarted(10000));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F5"));
        const bool stopped = waitFor([&] { return isStopped(); }, 60000);
        // A start that did not stop leaves its screen (its message box) for the log.
        if (!stopped)
            x().screenshot(journey::screenshotPath(QStringLiteral("cortexm-not-stopped")));
        QVERIFY2(stopped, qPrintable(x().windowName(m_studio->mainWindow())));
        QCOMPARE(childrenNamed(m_studio->pid(), QStringLiteral("gdb-multiarch")).size(), 1);
        QVERIFY(x().waitForStillScreen(20000, journey::screenshotPath(QStringLiteral("cortexm-main"))));

        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("shift+F5"));
        QVERIFY2(waitFor([&] {
            return !isStopped() && childrenNamed(m_studio->pid(), QStringLiteral("gdb-multiarch")).isEmpty();
        }, 30000), qPrintable(x().windowName(m_studio->mainWindow())));
        QVERIFY(m_studio->stop());
    }
};

QTEST_GUILESS_MAIN(CortexMDebug)
#include "tst_cortexmdebug.moc"
