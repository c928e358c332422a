// How the main window waits for a build's children: a build whose compiler
// sleeps is waited for in the event loop, never polled, so the user
// interface thread stays idle and answers at once, and what the user does
// meanwhile is handled while the build goes on to its normal end.

#include "mainwindow/studiowindow/studioglobals.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "tests/testrequire.h"
#include "widgets/dialogs/studiodialog.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

namespace {

// The processor time the calling thread has used so far, in milliseconds,
// as the kernel counts it for the thread alone (utime + stime of its stat).
double threadCpuMilliseconds()
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(gettid()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name in brackets, from the state on.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The gaps between the ticks of a 25 ms timer while it runs.
class TimerProbe : public QObject
{
public:
    TimerProbe()
    {
        m_timer.setInterval(25);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_gaps.append(m_clock.restart());
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 medianGap() const
    {
        QList<qint64> sorted = m_gaps;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? -1 : sorted.at(sorted.size() / 2);
    }
    qsizetype ticks() const { return m_gaps.size(); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QList<qint64> m_gaps;
};

// A compiler that sleeps two seconds before each compile (links run at once).
const QByteArray compileSleeper = "#!/bin/sh\ncase \" $* \" in *\" -c \"*) sleep 2;; esac\nexec gcc \"$@\"\n";

// A window over a host project of two files whose compiler sleeps, its
// commands made as the real main window makes them.
struct SlowBuild
{
    StudioSettings settings;
    BuildTestWindow window;
    TestProjectWindow projects;
    HostSolution solution;
    ProjectElement *project = nullptr;

    bool setUp(const QString &threads)
    {
        if (!solution.setUp(QStringLiteral("Slow")))
            return false;
        project = solution.addProject(
            QStringLiteral("app"), {{QStringLiteral("main.c"), "int twice(int);\nint main(void) { return twice(0); }\n"},
                                    {QStringLiteral("twice.c"), "int twice(int x) { return 2 * x; }\n"}});
        const QString tools = solution.path(QStringLiteral("slow"));
        if (!project || !writeBuildFile(tools + QStringLiteral("/gcc"), compileSleeper)
            || !QFile::setPermissions(tools + QStringLiteral("/gcc"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        solution.set(project, "build_toolchain_directory", tools);
        settings.set(QStringLiteral("Environment/Build/Building Threads"), threads);
        window.useProjectSystem(solution.system.get());
        useBuildConfiguration(window, QStringLiteral("Common"));
        projects.active = project;
        window.createGUI();
        return true;
    }

    // Fires Rebuild Project as the user does, through the command table.
    bool rebuild()
    {
        QAction *command = commandTable ? commandTable->findCommand(QStringLiteral("BuildRebuildProject")) : nullptr;
        if (!command)
            return false;
        command->setEnabled(true);
        command->trigger();
        return window.commands()->buildRunning();
    }
    bool finished() const { return !window.commands()->buildRunning(); }
    // Runs the event loop until the build has ended (looking five times a
    // second, so that the waiting costs this thread next to nothing).
    bool waitForEnd()
    {
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (finished())
                loop.quit();
        });
        look.start(200);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        return finished();
    }
};

} // namespace

class TestBuildWaits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One slot waits for one child at a time; four slots wait for both
    // compiles at once.
    void sleepingBuildLeavesTheThreadIdle_data()
    {
        QTest::addColumn<QString>("threads");
        QTest::addColumn<qint64>("shortestWall");
        QTest::newRow("one slot") << "1" << qint64(4000);
        QTest::newRow("four slots") << "4" << qint64(2000);
    }
    void sleepingBuildLeavesTheThreadIdle()
    {
        QFETCH(QString, threads);
        QFETCH(qint64, shortestWall);
        if (testrequire::requireProgram("gcc").isEmpty())
            return;
        SlowBuild build;
        QVERIFY(build.setUp(threads));

        const double cpuBefore = threadCpuMilliseconds();
        QVERIFY(cpuBefore >= 0);
        QElapsedTimer wall;
        wall.start();
        TimerProbe probe;
        QVERIFY(build.rebuild());
        QVERIFY(build.waitForEnd());
        const double cpuUsed = threadCpuMilliseconds() - cpuBefore;
        const qint64 elapsed = wall.elapsed();

        QCOMPARE(build.window.messages.last(), QStringLiteral("Build complete"));
        QCOMPARE(build.window.commands()->lastBuildResult(), int(StudioBuildCommands::Complete));
        QVERIFY2(QFile::exists(build.solution.path(QStringLiteral("app/obj/twice.o"))), qPrintable(buildLogText()));
        QVERIFY2(elapsed >= shortestWall, qPrintable(QString::number(elapsed)));
        // Polling the children costs several hundred milliseconds over a
        // two-second build; waiting for them a few. The allowance is 100 ms
        // for each two seconds the build must take (the one-slot build runs
        // its two compiles one after the other).
        const double allowed = 100.0 * double(shortestWall) / 2000.0;
        QVERIFY2(cpuUsed <= allowed, qPrintable(QStringLiteral("%1 ms of processor time in %2 ms").arg(cpuUsed).arg(elapsed)));
        QVERIFY2(probe.ticks() >= 10, qPrintable(QString::number(probe.ticks())));
        QVERIFY2(probe.medianGap() <= 50, qPrintable(QString::number(probe.medianGap())));
    }

    // Closing the solution from the Project window while the build runs is
    // refused with the window's reason; the build is not disturbed.
    void closeDuringABuildIsRefused()
    {
        if (testrequire::requireProgram("gcc").isEmpty())
            return;
        SlowBuild build;
        QVERIFY(build.setUp(QStringLiteral("1")));
        QVERIFY(build.rebuild());
        QTest::qWait(300);
        QVERIFY(!build.finished());

        ProjectExplorerHost *host = projectExplorerHost();
        QVERIFY(host);
        frameworktest::MessageBoxAnswer answer(StudioDialog::Ok);
        QVERIFY(!host->requestCloseSolution(QStringLiteral("Close")));
        QVERIFY(answer.answered());
        QCOMPARE(answer.text(), QStringLiteral("You cannot exit or close a solution while building."));
        QVERIFY(!build.finished());

        QVERIFY(build.waitForEnd());
        QCOMPARE(build.window.messages.last(), QStringLiteral("Build complete"));
        QCOMPARE(build.window.commands()->lastBuildResult(), int(StudioBuildCommands::Complete));
        QVERIFY(build.window.projectSystem()->solution());
    }
};

TESSARY_GUI_TEST_MAIN(TestBuildWaits)
#include "tst_buildwaits.moc"
