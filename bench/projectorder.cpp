// Build order of generated solutions: a chain where each project depends on
// the next, and a wide solution where every project depends on "Lib*".
// Run with the number of projects (default 2000); the time per project must
// grow no faster than linearly with the count.

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "settings/macros/macrotable.h"
#include "tests/project/minimalprojectsystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Projects named P00000...; `dependency` gives each project's
// project_dependencies value from its number.
template<typename Dependency>
void buildSolution(ProjectSystem &system, int count, const Dependency &dependency)
{
    auto root = system.createElement(QStringLiteral("solution"));
    root->setDisplayName(QStringLiteral("S"));
    root->setResolvedPath(QStringLiteral("/bench/s.kwp"));
    for (int i = 0; i < count; ++i) {
        auto project = system.createElement(QStringLiteral("project"));
        project->setDisplayName(QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')));
        ProjectElement *added = root->appendChild(std::move(project));
        ProjectElement *configuration = system.createConfiguration(added, commonConfiguration, ProjectSystem::PublicConfiguration);
        configuration->setAttribute(QStringLiteral("project_dependencies"), dependency(i));
    }
    system.setSolution(std::move(root));
    system.refreshSolution();
}

void measure(const char *what, ProjectSystem &system, int count)
{
    QElapsedTimer timer;
    timer.start();
    const qsizetype ordered = system.projectsToBuild(system.solution(), commonConfiguration).size();
    const qint64 nanoseconds = timer.nsecsElapsed();
    std::printf("%-28s %6d projects %9.1f ms %9.1f us/project%s\n", what, count, nanoseconds / 1e6,
                nanoseconds / 1e3 / count, ordered == count ? "" : "  (WRONG COUNT)");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    for (int size = count / 4; size <= count; size *= 2) {
        MacroTable macros;
        MinimalProjectSystem chain(&macros);
        buildSolution(chain, size, [&](int i) {
            return i + 1 < size ? QStringLiteral("P%1").arg(i + 1, 5, 10, QLatin1Char('0')) : QString();
        });
        measure("chain", chain, size);

        MinimalProjectSystem wide(&macros);
        buildSolution(wide, size, [](int i) { return i % 10 ? QStringLiteral("P0000*") : QString(); });
        measure("wildcard dependencies", wide, size);
    }
    return 0;
}
