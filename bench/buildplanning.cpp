// Planning a build of a generated solution through the standard project
// system: 10 projects of C files, planned into per-file jobs for one slot.
// Prints one line per size: "planning <files> files: <ms> ms, <us> us/file".
// Planning is linear: the time per file must not grow with the size.
//
// The up-to-date part writes the same tree to disk, each C file with an
// object file and a dependency file naming three shared headers, all dated
// after their sources, builds it once (through a builder that runs nothing:
// the build leaves the step logs and the dependency logs), and times the
// query whether anything is out of date over the whole solution (nothing
// is) against make -q over a Makefile holding the same rules. Per size it prints
// "up-to-date <files> files: <ms> ms, <us> us/file" and
// "make -q <files> files: <ms> ms, <us> us/file", each the median of three
// runs taken in turns, every check the first one of a process of its own.
// On standard error it adds each run with where the check's time went, the
// check repeated
// with the dependency cache on (no dependency file read) and, for reference,
// make -q over a Makefile that includes the dependency files (the usual form
// of a make build that compiles with -MD), which reads one file per object
// as the check does.
//
// Then the check, make -q and ninja -n again, each pinned to the first
// processor and to the first two of those the bench may run on.
//
//     bench_buildplanning [--planning | --up-to-date] [files per project ...]
//     bench_buildplanning --write-tree DIRECTORY FILES-PER-PROJECT
//
// --planning and --up-to-date run only that part. The default sizes are
// 1,000 and 10,000 files per project. --write-tree leaves the tree on disk
// for profiling a check of it (--check-tree DIRECTORY FILES-PER-PROJECT).

#include "bench/median.h"
#include "project/buildflag.h"
#include "project/builder.h"
#include "project/projectelement.h"
#include "project/uptodatecheck.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/macros/macrotable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sched.h>
#include <sys/resource.h>

namespace {

constexpr int projectCount = 10;
const QString configuration = QStringLiteral("Debug");

// With a root directory, projects live below it and keep their objects in
// "obj" and their programs in "out".
void buildSolution(ProjectSystem &system, int filesPerProject, const QString &directory = QStringLiteral("/bench"))
{
    auto root = system.createElement(QStringLiteral("solution"));
    root->setDisplayName(QStringLiteral("S"));
    ProjectElement *solution = root.get();
    solution->setResolvedPath(directory + QStringLiteral("/s.kwp"));
    system.setSolution(std::move(root));
    system.createConfiguration(solution, configuration, ProjectSystem::PublicConfiguration);
    for (int p = 0; p < projectCount; ++p) {
        auto element = system.createElement(QStringLiteral("project"));
        const QString name = QStringLiteral("P%1").arg(p);
        element->setDisplayName(name);
        ProjectElement *project = solution->appendChild(std::move(element));
        ProjectElement *common =
            system.createConfiguration(project, commonConfiguration, ProjectSystem::PublicConfiguration);
        common->setAttribute(QStringLiteral("project_type"), QStringLiteral("Executable"));
        common->setAttribute(QStringLiteral("project_directory"), directory + QLatin1Char('/') + name);
        common->setAttribute(QStringLiteral("build_object_file_name"), QStringLiteral("obj/$(InputName).o"));
        common->setAttribute(QStringLiteral("build_output_file_name"), QStringLiteral("out/$(ProjectName)"));
        common->setAttribute(QStringLiteral("build_intermediate_directory"), QStringLiteral("obj"));
        auto folder = system.createElement(QStringLiteral("folder"));
        folder->setDisplayName(QStringLiteral("Source Files"));
        ProjectElement *sources = project->appendChild(std::move(folder));
        for (int f = 0; f < filesPerProject; ++f) {
            auto file = system.createElement(QStringLiteral("file"));
            file->setFileName(QStringLiteral("src/f%1.c").arg(f));
            sources->appendChild(std::move(file));
        }
    }
    system.refreshSolution();
}

void measurePlanning(int filesPerProject)
{
    MacroTable macros;
    StandardProjectSystem system(&macros, QString(), QStringList(), false, QString());
    buildSolution(system, filesPerProject);
    NullBuilder builder;
    Builder *builders[] = {&builder};
    Idler idler;

    QElapsedTimer timer;
    timer.start();
    system.beginBuild(system.solution(), configuration, 1, builders, &idler, 0, true, false);
    const qint64 nanoseconds = timer.nsecsElapsed();
    const qsizetype jobs = system.buildJobs().size();

    const int files = projectCount * filesPerProject;
    std::printf("planning %d files: %.1f ms, %.2f us/file%s\n", files, nanoseconds / 1e6,
                nanoseconds / 1e3 / files, jobs == files + 2 * projectCount ? "" : "  (WRONG JOB COUNT)");
    std::fflush(stdout);
    // Ends the build without running it.
    system.cancelBuild();
    int result = 0;
    while (system.stepBuild(result)) {
    }
}

constexpr int maxFilesForIncludingMakefile = 10000;

const char *const sharedHeaders[] = {"inc/a.h", "inc/b.h", "inc/c.h"};

bool writeDated(const QString &path, const QByteArray &contents, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size()
           && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// What ninja writes in its log for the command "true": ninja finds an
// output out of date when its log has no line for it with the hash of its
// command, so a tree that ninja never built needs the log of a build. Taken
// from ninja itself, by one real build of one step; empty when ninja cannot
// run.
QByteArray ninjaHashOfTrue()
{
    QTemporaryDir directory;
    if (!directory.isValid()
        || !writeDated(directory.filePath(QStringLiteral("build.ninja")),
                       "rule cc\n  command = true\nbuild out: cc\n", QDateTime::currentDateTime()))
        return {};
    QProcess ninja;
    ninja.setWorkingDirectory(directory.path());
    ninja.start(QStringLiteral("ninja"), QStringList{QStringLiteral("-j1")});
    if (!ninja.waitForFinished(-1) || ninja.exitStatus() != QProcess::NormalExit || ninja.exitCode() != 0)
        return {};
    QFile log(directory.filePath(QStringLiteral(".ninja_log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // "# ninja log v5", then "start end mtime output hash" apart by tabs.
    const QList<QByteArray> lines = log.readAll().split('\n');
    if (lines.size() < 2 || !lines.first().startsWith("# ninja log v5"))
        return {};
    const QList<QByteArray> fields = lines.at(1).split('\t');
    return fields.size() == 5 && fields.at(3) == "out" ? fields.at(4) : QByteArray();
}

// The log ninja would have left after building the tree: one line per
// output with its time on disk, so that ninja -n finds it as current as
// make -q and the check do.
bool writeNinjaLog(const QString &root, int filesPerProject)
{
    const QByteArray hash = ninjaHashOfTrue();
    if (hash.isEmpty())
        return false;
    QByteArray log = "# ninja log v5\n";
    auto addOutput = [&](const QString &path) {
        const FileState state = uncachedFileState(path);
        log += "0\t1\t" + QByteArray::number(state.modifiedNanoseconds) + '\t' + path.toUtf8() + '\t' + hash + '\n';
        return state.exists;
    };
    for (int p = 0; p < projectCount; ++p) {
        const QString project = root + QStringLiteral("/P%1").arg(p);
        for (int f = 0; f < filesPerProject; ++f) {
            if (!addOutput(project + QStringLiteral("/obj/f%1.o").arg(f)))
                return false;
        }
        if (!addOutput(project + QStringLiteral("/out/P%1").arg(p)))
            return false;
    }
    QFile file(root + QStringLiteral("/.ninja_log"));
    return file.open(QIODevice::WriteOnly) && file.write(log) == log.size();
}

// The tree of buildSolution on disk, everything up to date, and the
// Makefile of the same rules; false when a file cannot be written.
bool writeTree(const QString &root, int filesPerProject)
{
    const QDateTime sources = QDateTime::currentDateTime().addSecs(-3600);
    const QDateTime outputs = sources.addSecs(60);
    QDir().mkpath(root + QStringLiteral("/inc"));
    QByteArray headers;
    for (const char *header : sharedHeaders) {
        const QString path = root + QLatin1Char('/') + QLatin1String(header);
        if (!writeDated(path, "\n", sources))
            return false;
        headers += ' ' + path.toUtf8();
    }
    // The same rules for ninja: commands that are never run (-n).
    QByteArray ninjaFile = "rule cc\n  command = true\nrule ld\n  command = true\n";
    QByteArray makefile = ".PHONY: all\nall:";
    QByteArray includingMakefile = ".PHONY: all\nall:";
    for (int p = 0; p < projectCount; ++p)
        makefile += " " + (root + QStringLiteral("/P%1/out/P%1").arg(p)).toUtf8();
    makefile += "\n";
    includingMakefile = makefile;
    for (int p = 0; p < projectCount; ++p) {
        const QString project = root + QStringLiteral("/P%1").arg(p);
        for (const char *sub : {"src", "obj", "out"})
            QDir().mkpath(project + QLatin1Char('/') + QLatin1String(sub));
        QByteArray objects;
        for (int f = 0; f < filesPerProject; ++f) {
            const QByteArray source = (project + QStringLiteral("/src/f%1.c").arg(f)).toUtf8();
            const QByteArray object = (project + QStringLiteral("/obj/f%1.o").arg(f)).toUtf8();
            const QByteArray rule = object + ": " + source + headers + "\n";
            if (!writeDated(QString::fromUtf8(source), "int x;\n", sources)
                || !writeDated(QString::fromUtf8(object), "o", outputs)
                || !writeDated(project + QStringLiteral("/obj/f%1.d").arg(f), rule, outputs))
                return false;
            makefile += rule;
            ninjaFile += "build " + object + ": cc " + source + " |" + headers + "\n";
            objects += ' ' + object;
        }
        const QString program = project + QStringLiteral("/out/P%1").arg(p);
        if (!writeDated(program, "p", outputs.addSecs(1)) || !writeDated(program + QStringLiteral(".map"), "m", outputs.addSecs(1)))
            return false;
        makefile += program.toUtf8() + ":" + objects + "\n";
        ninjaFile += "build " + program.toUtf8() + ": ld" + objects + "\n";
        // The wildcard form: make reads it faster than an explicit list of
        // the dependency files (-include $(OBJECTS:.o=.d)).
        includingMakefile += program.toUtf8() + ":" + objects + "\n-include $(wildcard " + project.toUtf8() + "/obj/*.d)\n";
    }
    return writeDated(root + QStringLiteral("/Makefile"), makefile, outputs)
           && writeDated(root + QStringLiteral("/build.ninja"), ninjaFile, outputs)
           && writeDated(root + QStringLiteral("/Makefile.deps"), includingMakefile, outputs)
           && writeNinjaLog(root, filesPerProject);
}

void printRate(const char *label, int files, qint64 nanoseconds, const char *note)
{
    std::printf("%s %d files: %.1f ms, %.2f us/file%s\n", label, files, nanoseconds / 1e6, nanoseconds / 1e3 / files,
                note);
    std::fflush(stdout);
}

// Processor time of this process in microseconds, user and system apart,
// so the up-to-date line can say where its time went.
struct ProcessorTime {
    double user = 0;
    double system = 0;
    long faults = 0;
};

ProcessorTime processorTime()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {usage.ru_utime.tv_sec * 1e6 + usage.ru_utime.tv_usec, usage.ru_stime.tv_sec * 1e6 + usage.ru_stime.tv_usec,
            usage.ru_minflt + usage.ru_majflt};
}

// Wall time of the checking query over the whole solution (nothing is built).
qint64 timeCheck(StandardProjectSystem &system, int &result)
{
    NullBuilder builder;
    Builder *builders[] = {&builder};
    Idler idler;
    QElapsedTimer timer;
    timer.start();
    result = system.build(system.solution(), configuration, 1, builders, &idler, BuildFlag::NoBuild | BuildFlag::Quiet,
                          true, false);
    return timer.nsecsElapsed();
}

// Starts the program, pinned to the processors when a list is given
// ("2", "2,3"; taskset's own start is a millisecond, the same for every
// peer).
void startPinned(QProcess &process, const QString &cpus, const QString &program, const QStringList &arguments)
{
    if (cpus.isEmpty())
        process.start(program, arguments);
    else
        process.start(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cpus, program} + arguments);
}

// Wall time of make -q over the named Makefile in the directory.
qint64 timeMakeQuery(const QString &directory, const QString &makefile, bool &upToDate,
                     const QString &cpus = QString())
{
    QProcess make;
    make.setWorkingDirectory(directory);
    QElapsedTimer timer;
    timer.start();
    // Without the built-in rules, which would have make search for ways to
    // remake every source and header.
    startPinned(make, cpus, QStringLiteral("make"),
                {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-f"), makefile});
    const bool finished = make.waitForFinished(-1);
    const qint64 nanoseconds = timer.nsecsElapsed();
    upToDate = finished && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
    return nanoseconds;
}

// Wall time of ninja -n over build.ninja in the directory: a second peer,
// which finds a current tree by the same file times.
qint64 timeNinjaQuery(const QString &directory, bool &upToDate, const QString &cpus = QString())
{
    QProcess ninja;
    ninja.setWorkingDirectory(directory);
    QElapsedTimer timer;
    timer.start();
    startPinned(ninja, cpus, QStringLiteral("ninja"), {QStringLiteral("-n")});
    const bool finished = ninja.waitForFinished(-1);
    const qint64 nanoseconds = timer.nsecsElapsed();
    upToDate = finished && ninja.exitStatus() == QProcess::NormalExit && ninja.exitCode() == 0
               && ninja.readAllStandardOutput().contains("no work to do");
    return nanoseconds;
}

// A builder whose commands all succeed at once without running: what a step
// keeps of a success is kept, as if its commands had run.
class SucceedingBuilder : public NullBuilder
{
public:
    void afterSuccess(std::function<void()> action) override { action(); }
};

// A build over the current tree, which leaves the step logs and dependency
// logs a build leaves: what the checks after it start from, as make and
// ninja start from rules and a log of their own. The tree was never built,
// so it has no step records and every step runs, through a builder whose
// commands succeed without running: the files stay as they were. True when
// a second build then finds everything up to date.
bool buildTree(const QString &directory, int filesPerProject)
{
    MacroTable macros;
    StandardProjectSystem system(&macros, QString(), QStringList(), false, QString());
    buildSolution(system, filesPerProject, directory);
    system.resetSolutionState();
    SucceedingBuilder builder;
    Builder *builders[] = {&builder};
    Idler idler;
    if (system.build(system.solution(), configuration, 1, builders, &idler, BuildFlag::Quiet, true, false) == 2)
        return false;
    return system.build(system.solution(), configuration, 1, builders, &idler, BuildFlag::Quiet, true, false) == 0;
}

// The first check of a freshly loaded solution over the tree, as one line
// for the parent: nanoseconds, user and system microseconds, page faults
// and the answer. Run in a process of its own, so that every check starts
// as the first one in a program does.
int checkTree(const QString &directory, int filesPerProject)
{
    MacroTable macros;
    StandardProjectSystem system(&macros, QString(), QStringList(), false, QString());
    buildSolution(system, filesPerProject, directory);
    system.resetSolutionState();
    const ProcessorTime before = processorTime();
    int result = 0;
    const qint64 nanoseconds = timeCheck(system, result);
    const ProcessorTime after = processorTime();
    std::printf("%lld %.0f %.0f %ld %d\n", static_cast<long long>(nanoseconds), after.user - before.user,
                after.system - before.system, after.faults - before.faults, result);
    return 0;
}

struct CheckRun
{
    qint64 nanoseconds = -1;
    double user = 0;
    double system = 0;
    long faults = 0;
    int result = -1;
};

CheckRun runCheck(const QString &directory, int filesPerProject, const QString &cpus = QString())
{
    QProcess child;
    startPinned(child, cpus, QCoreApplication::applicationFilePath(),
                {QStringLiteral("--check-tree"), directory, QString::number(filesPerProject)});
    CheckRun run;
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return run;
    long long nanoseconds = -1;
    if (std::sscanf(child.readAllStandardOutput().constData(), "%lld %lf %lf %ld %d", &nanoseconds, &run.user,
                    &run.system, &run.faults, &run.result)
        == 5)
        run.nanoseconds = nanoseconds;
    return run;
}

// The machine's speed drifts from one second to the next: the check (each
// in a fresh process) and make -q take turns, three times each, and the
// medians are printed.
constexpr int upToDateRuns = 3;

// The first processors this program may run on, as taskset's list: the
// pinned turns take one and two of those it was given
// ("taskset -c 0-1 bench_buildplanning" pins them to 0 and to 0,1).
QStringList pinnedProcessorLists()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return {};
    QStringList lists;
    QString list;
    for (int cpu = 0; cpu < CPU_SETSIZE && lists.size() < 2; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        list += (list.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(cpu);
        lists.append(list);
    }
    return lists;
}

// One peer's medians over the turns, and whether every turn found the tree
// current.
struct PinnedTimes
{
    QList<qint64> times;
    bool current = true;

    void add(qint64 nanoseconds, bool upToDate)
    {
        times.append(nanoseconds);
        current = current && nanoseconds >= 0 && upToDate;
    }
    void print(const QByteArray &label, int files) const
    {
        printRate(label.constData(), files, median(times), current ? "" : "  (OUT OF DATE OR NOT RUN)");
    }
};

// The check on one and on two processors (its read-ahead threads share
// them) beside make -q and ninja -n pinned the same way, in turns: lines
// "up-to-date pinned <cpus> <files> files: ...", "make -q pinned ...",
// "ninja -n pinned ..." and the check's ratios to both.
void measurePinned(const QString &root, int filesPerProject)
{
    const int files = projectCount * filesPerProject;
    for (const QString &cpus : pinnedProcessorLists()) {
        PinnedTimes check;
        PinnedTimes make;
        PinnedTimes ninja;
        for (int i = 0; i < upToDateRuns; ++i) {
            const CheckRun run = runCheck(root, filesPerProject, cpus);
            check.add(run.nanoseconds, run.result == 0);
            bool upToDate = false;
            const qint64 makeTime = timeMakeQuery(root, QStringLiteral("Makefile"), upToDate, cpus);
            make.add(makeTime, upToDate);
            const qint64 ninjaTime = timeNinjaQuery(root, upToDate, cpus);
            ninja.add(ninjaTime, upToDate);
        }
        const QByteArray pinned = " pinned " + cpus.toUtf8();
        check.print("up-to-date" + pinned, files);
        make.print("make -q" + pinned, files);
        ninja.print("ninja -n" + pinned, files);
        std::printf("ratio up-to-date / make -q pinned %s: %.2f, up-to-date / ninja -n: %.2f\n",
                    cpus.toUtf8().constData(), double(median(check.times)) / double(median(make.times)),
                    double(median(check.times)) / double(median(ninja.times)));
        std::fflush(stdout);
    }
}

void measureUpToDate(int filesPerProject)
{
    QTemporaryDir root;
    const int files = projectCount * filesPerProject;
    if (!root.isValid() || !writeTree(root.path(), filesPerProject) || !buildTree(root.path(), filesPerProject)) {
        std::fprintf(stderr, "cannot write the tree of %d files\n", files);
        return;
    }
    const char *const notUpToDate = "  (MAKE DID NOT FIND IT UP TO DATE)";
    QList<qint64> checks;
    QList<qint64> makes;
    bool allCurrent = true;
    bool makeCurrent = true;
    for (int i = 0; i < upToDateRuns; ++i) {
        const CheckRun run = runCheck(root.path(), filesPerProject);
        if (run.nanoseconds < 0) {
            std::fprintf(stderr, "the check of %d files did not run\n", files);
            return;
        }
        allCurrent = allCurrent && run.result == 0;
        checks.append(run.nanoseconds);
        std::fprintf(stderr, "  (check %d: %.2f us/file; user %.2f us/file, system %.2f us/file, %ld page faults)\n",
                     i + 1, run.nanoseconds / 1e3 / files, run.user / files, run.system / files, run.faults);
        bool upToDate = false;
        makes.append(timeMakeQuery(root.path(), QStringLiteral("Makefile"), upToDate));
        makeCurrent = makeCurrent && upToDate;
        std::fprintf(stderr, "  (make -q %d: %.2f us/file)\n", i + 1, makes.last() / 1e3 / files);
    }
    printRate("up-to-date", files, median(checks), allCurrent ? "" : "  (SOMETHING OUT OF DATE)");
    printRate("make -q", files, median(makes), makeCurrent ? "" : notUpToDate);
    measurePinned(root.path(), filesPerProject);

    // How an open solution is checked again: with the dependency cache on,
    // the second check reads no dependency file.
    {
        MacroTable cachedMacros;
        StandardProjectSystem cached(&cachedMacros, QString(), QStringList(), true, QString());
        buildSolution(cached, filesPerProject, root.path());
        cached.resetSolutionState();
        int result = 0;
        timeCheck(cached, result);
        const qint64 nanoseconds = timeCheck(cached, result);
        std::fprintf(stderr, "  (checked again with the dependency cache on: %.1f ms, %.2f us/file%s)\n",
                     nanoseconds / 1e6, nanoseconds / 1e3 / files, result == 0 ? "" : "  (SOMETHING OUT OF DATE)");
    }

    // make reads included makefiles in time that grows faster than their
    // number (at 100,000 files it ran for over ten minutes): the reference
    // is taken for the smaller trees only.
    if (files > maxFilesForIncludingMakefile)
        return;
    bool upToDate = false;
    const qint64 nanoseconds = timeMakeQuery(root.path(), QStringLiteral("Makefile.deps"), upToDate);
    std::fprintf(stderr, "  (make -q including the dependency files: %.1f ms, %.2f us/file%s)\n", nanoseconds / 1e6,
                 nanoseconds / 1e3 / files, upToDate ? "" : notUpToDate);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // A child of the up-to-date measurement: one first check of a tree.
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--check-tree"))
        return checkTree(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    // A tree left on disk, for profiling a check of it with --check-tree.
    if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--write-tree"))
        return writeTree(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt())
                       && buildTree(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt())
                   ? 0
                   : 1;
    QList<int> sizes;
    bool planning = true;
    bool upToDate = true;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--planning")) {
            upToDate = false;
            continue;
        }
        if (argument == QLatin1String("--up-to-date")) {
            planning = false;
            continue;
        }
        bool ok = false;
        const int size = argument.toInt(&ok);
        if (!ok || size < 1) {
            std::fprintf(stderr, "usage: bench_buildplanning [--planning | --up-to-date] [files per project ...]\n");
            return 1;
        }
        sizes.append(size);
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    for (int size : std::as_const(sizes)) {
        if (planning)
            measurePlanning(size);
        if (upToDate)
            measureUpToDate(size);
    }
    return 0;
}
