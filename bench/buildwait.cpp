// The main window's build of a host project whose compiles sleep: the
// processor time of the user-interface thread (utime + stime of
// /proc/self/task/TID/stat) against the build's wall time. The build is
// started through the window's build commands and driven by the event loop
// alone, as in the IDE.
//
// Usage: bench_buildwait [FILES [SLEEP_MS]]   (default 200 files, 50 ms)
// Prints "<files> commands sleeping <ms> ms: wall <ms> ms, gui thread
// <ms> ms (<percent> %)". Target: below 5 % of the wall time. Pin it with
// taskset to one core; it needs gcc.

#include "tests/mainwindow/buildtestfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

double threadCpuMilliseconds()
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(gettid()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int sleepMs = argc > 2 ? std::max(0, atoi(argv[2])) : 50;

    StudioSettings settings;
    settings.set(QStringLiteral("Environment/Build/Building Threads"), QStringLiteral("1"));
    BuildTestWindow window;
    TestProjectWindow projects;
    HostSolution solution;
    if (!solution.setUp(QStringLiteral("Bench"))) {
        std::fprintf(stderr, "bench_buildwait: no solution could be made\n");
        return 1;
    }
    QList<std::pair<QString, QByteArray>> sources;
    for (int index = 0; index < files; ++index)
        sources.append({QStringLiteral("f%1.c").arg(index), QByteArray("int f") + QByteArray::number(index)
                                                               + "(void) { return " + QByteArray::number(index) + "; }\n"});
    sources.append({QStringLiteral("main.c"), "int main(void) { return 0; }\n"});
    ProjectElement *project = solution.addProject(QStringLiteral("app"), sources);
    const QString tools = solution.path(QStringLiteral("slow"));
    const QByteArray script = "#!/bin/sh\ncase \" $* \" in *\" -c \"*) sleep " + QByteArray::number(sleepMs / 1000.0)
                              + ";; esac\nexec gcc \"$@\"\n";
    if (!project || !writeBuildFile(tools + QStringLiteral("/gcc"), script)
        || !QFile::setPermissions(tools + QStringLiteral("/gcc"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        std::fprintf(stderr, "bench_buildwait: the project could not be written\n");
        return 1;
    }
    solution.set(project, "build_toolchain_directory", tools);
    window.useProjectSystem(solution.system.get());
    useBuildConfiguration(window, QStringLiteral("Common"));
    projects.active = project;
    StudioBuildCommands *commands = window.commands();

    const double cpuBefore = threadCpuMilliseconds();
    QElapsedTimer wall;
    wall.start();
    commands->build(8);
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (!commands->buildRunning())
            loop.quit();
    });
    look.start(200);
    loop.exec();
    const double elapsed = double(wall.elapsed());
    const double cpu = threadCpuMilliseconds() - cpuBefore;
    const bool complete = commands->lastBuildResult() == StudioBuildCommands::Complete;
    std::printf("%d commands sleeping %d ms: wall %.0f ms, gui thread %.0f ms (%.2f %%)%s\n", files, sleepMs, elapsed,
                cpu, 100.0 * cpu / elapsed, complete ? "" : ", build did not complete");
    return complete ? 0 : 1;
}
