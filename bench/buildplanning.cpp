// Planning a build of a generated solution through the standard project
// system: 10 projects of C files, planned into per-file jobs for one slot.
// Prints one line per size: "planning <files> files: <ms> ms, <us> us/file".
// Planning is linear: the time per file must not grow with the size.
//
//     bench_buildplanning [--planning] [files per project ...]
//
// --planning runs only the planning measurement. The default sizes are
// 1,000 and 10,000 files per project.

#include "project/builder.h"
#include "project/projectelement.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/macros/macrotable.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int projectCount = 10;
const QString configuration = QStringLiteral("Debug");

void buildSolution(ProjectSystem &system, int filesPerProject)
{
    auto root = system.createElement(QStringLiteral("solution"));
    root->setDisplayName(QStringLiteral("S"));
    root->setResolvedPath(QStringLiteral("/bench/s.kwp"));
    ProjectElement *solution = root.get();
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
        common->setAttribute(QStringLiteral("project_directory"), QStringLiteral("/bench/") + name);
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--planning"))
            continue;
        bool ok = false;
        const int size = argument.toInt(&ok);
        if (!ok || size < 1) {
            std::fprintf(stderr, "usage: bench_buildplanning [--planning] [files per project ...]\n");
            return 1;
        }
        sizes.append(size);
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    for (int size : std::as_const(sizes))
        measurePlanning(size);
    return 0;
}
