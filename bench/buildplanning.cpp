// Planning a build of a generated solution through the standard project
// system: 10 projects of C files, planned into per-file jobs for one slot.
// Prints one line per size: "planning <files> files: <ms> ms, <us> us/file".
// Planning is linear: the time per file must not grow with the size.
//
// The up-to-date part writes the same tree to disk, each C file with an
// object file and a dependency file naming three shared headers, all dated
// after their sources, and times the query whether anything is out of date
// over the whole solution (nothing is) against make -q over a Makefile
// holding the same rules. Per size it prints
// "up-to-date <files> files: <ms> ms, <us> us/file" and
// "make -q <files> files: <ms> ms, <us> us/file".
// On standard error it adds where the check's time went, the check repeated
// with the dependency cache on (no dependency file read) and, for reference,
// make -q over a Makefile that includes the dependency files (the usual form
// of a make build that compiles with -MD), which reads one file per object
// as the check does.
//
//     bench_buildplanning [--planning | --up-to-date] [files per project ...]
//
// --planning and --up-to-date run only that part. The default sizes are
// 1,000 and 10,000 files per project.

#include "project/buildflag.h"
#include "project/builder.h"
#include "project/projectelement.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/macros/macrotable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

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
            objects += ' ' + object;
        }
        const QString program = project + QStringLiteral("/out/P%1").arg(p);
        if (!writeDated(program, "p", outputs.addSecs(1)) || !writeDated(program + QStringLiteral(".map"), "m", outputs.addSecs(1)))
            return false;
        makefile += program.toUtf8() + ":" + objects + "\n";
        // The wildcard form: make reads it faster than an explicit list of
        // the dependency files (-include $(OBJECTS:.o=.d)).
        includingMakefile += program.toUtf8() + ":" + objects + "\n-include $(wildcard " + project.toUtf8() + "/obj/*.d)\n";
    }
    return writeDated(root + QStringLiteral("/Makefile"), makefile, outputs)
           && writeDated(root + QStringLiteral("/Makefile.deps"), includingMakefile, outputs);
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

// Wall time of make -q over the named Makefile in the directory.
qint64 timeMakeQuery(const QString &directory, const QString &makefile, bool &upToDate)
{
    QProcess make;
    make.setWorkingDirectory(directory);
    QElapsedTimer timer;
    timer.start();
    // Without the built-in rules, which would have make search for ways to
    // remake every source and header.
    make.start(QStringLiteral("make"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-f"), makefile});
    const bool finished = make.waitForFinished(-1);
    const qint64 nanoseconds = timer.nsecsElapsed();
    upToDate = finished && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
    return nanoseconds;
}

void measureUpToDate(int filesPerProject)
{
    QTemporaryDir root;
    const int files = projectCount * filesPerProject;
    if (!root.isValid() || !writeTree(root.path(), filesPerProject)) {
        std::fprintf(stderr, "cannot write the tree of %d files\n", files);
        return;
    }
    MacroTable macros;
    StandardProjectSystem system(&macros, QString(), QStringList(), false, QString());
    buildSolution(system, filesPerProject, root.path());
    system.resetSolutionState();

    const ProcessorTime before = processorTime();
    int result = 0;
    qint64 nanoseconds = timeCheck(system, result);
    printRate("up-to-date", files, nanoseconds, result == 0 ? "" : "  (SOMETHING OUT OF DATE)");
    const ProcessorTime after = processorTime();
    std::fprintf(stderr, "  (user %.2f us/file, system %.2f us/file, %ld page faults)\n",
                 (after.user - before.user) / files, (after.system - before.system) / files,
                 after.faults - before.faults);

    // How an open solution is checked again: with the dependency cache on,
    // the second check reads no dependency file.
    {
        MacroTable cachedMacros;
        StandardProjectSystem cached(&cachedMacros, QString(), QStringList(), true, QString());
        buildSolution(cached, filesPerProject, root.path());
        cached.resetSolutionState();
        timeCheck(cached, result);
        nanoseconds = timeCheck(cached, result);
        std::fprintf(stderr, "  (checked again with the dependency cache on: %.1f ms, %.2f us/file%s)\n",
                     nanoseconds / 1e6, nanoseconds / 1e3 / files, result == 0 ? "" : "  (SOMETHING OUT OF DATE)");
    }

    const char *const notUpToDate = "  (MAKE DID NOT FIND IT UP TO DATE)";
    bool upToDate = false;
    nanoseconds = timeMakeQuery(root.path(), QStringLiteral("Makefile"), upToDate);
    printRate("make -q", files, nanoseconds, upToDate ? "" : notUpToDate);
    // make reads included makefiles in time that grows faster than their
    // number (at 100,000 files it ran for over ten minutes): the reference
    // is taken for the smaller trees only.
    if (files > maxFilesForIncludingMakefile)
        return;
    nanoseconds = timeMakeQuery(root.path(), QStringLiteral("Makefile.deps"), upToDate);
    std::fprintf(stderr, "  (make -q including the dependency files: %.1f ms, %.2f us/file%s)\n", nanoseconds / 1e6,
                 nanoseconds / 1e3 / files, upToDate ? "" : notUpToDate);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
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
