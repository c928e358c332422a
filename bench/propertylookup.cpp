// Property lookup through a generated solution tree: building the tree with
// addFile (filters choose the folders), single-valued and list lookups for
// every file, path resolution, build macros and the solution refresh.
// Run with the number of files (default 100000); each line gives the total
// time and the time per file, which must stay flat as the tree grows.

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "settings/macros/macrotable.h"
#include "tests/project/minimalprojectsystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

// Each suffix serves twice: upper-cased it names a folder in every project, and as it stands it is
// that folder's filter, so the suffix given to a file decides where addFile has to put it.
const char *const suffixes[] = {"c", "h", "s", "cpp", "hpp", "inc", "ld", "txt", "xml", "json"};
constexpr int projectCount = 10;
// Follows the array, so another suffix adds one folder to each project and joins the file rotation
// with no other edit.
constexpr int folderCount = int(sizeof suffixes / sizeof *suffixes);

void report(const char *what, qint64 nanoseconds, qsizetype count)
{
    std::printf("%-44s %9.1f ms %8.1f ns/item\n", what, nanoseconds / 1e6, double(nanoseconds) / double(count));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int fileCount = argc > 1 ? std::atoi(argv[1]) : 100000;

    MacroTable macros;
    MinimalProjectSystem system(&macros);
    // The names of these classes must match the strings used to set values below; a mismatch would
    // turn a lookup meant to find a value into one that finds none.
    PropertyClass single(QStringLiteral("bench_single"), PropertyClass::String, QStringLiteral("General"),
                         QStringLiteral("Bench"), QStringLiteral("Single"), QString(), QStringLiteral("default"), 0);
    PropertyClass list(QStringLiteral("bench_list"), PropertyClass::StringList, QStringLiteral("General"),
                       QStringLiteral("Bench"), QStringLiteral("List"), QString(), QString(), 0);
    PropertyClass unset(QStringLiteral("bench_unset"), PropertyClass::String, QStringLiteral("General"),
                        QStringLiteral("Bench"), QStringLiteral("Unset"), QString(), QStringLiteral("default"), 0);

    QElapsedTimer timer;
    timer.start();
    auto root = system.createElement(QStringLiteral("solution"));
    root->setDisplayName(QStringLiteral("Bench"));
    root->setResolvedPath(QStringLiteral("/bench/bench.kwp"));
    // Taken before the move, because root no longer holds the element once setSolution has been
    // given it.
    ProjectElement *solution = root.get();
    system.setSolution(std::move(root));
    for (const char *name : {"Debug", "Release", "Common"})
        system.createConfiguration(solution, QString::fromLatin1(name), ProjectSystem::PublicConfiguration);
    // The only place bench_single is set, so a lookup from a file has to get its value from the
    // solution's Common configuration.
    system.setElementProperty(solution->configuration(commonConfiguration), QStringLiteral("bench_single"),
                              QStringLiteral("solution"));
    system.setElementProperty(solution->configuration(commonConfiguration), QStringLiteral("bench_list"),
                              QStringLiteral("-Isolution"));
    // The list is set in the solution's Common and in each project's Debug. The Release lookups
    // below therefore reach the project's part only through this inheritance.
    system.setInheritedConfigurations(solution, QStringLiteral("Release"), {QStringLiteral("Debug")});

    std::vector<ProjectElement *> files;
    // Reserved up front so that the vector does not regrow inside the timed build.
    files.reserve(size_t(fileCount));
    std::vector<ProjectElement *> projects;
    for (int p = 0; p < projectCount; ++p) {
        ProjectElement *project = solution->appendChild(system.createElement(QStringLiteral("project")));
        project->setDisplayName(QStringLiteral("Project%1").arg(p));
        ProjectElement *debug = system.createConfiguration(project, QStringLiteral("Debug"), 4);
        debug->setAttribute(QStringLiteral("bench_list"), QStringLiteral("-Iproject"));
        for (const char *suffix : suffixes)
            system.addFolder(project, QString::fromLatin1(suffix).toUpper(), QString::fromLatin1(suffix));
        projects.push_back(project);
    }
    for (int i = 0; i < fileCount; ++i) {
        ProjectElement *project = projects[size_t(i % projectCount)];
        // Dividing by projectCount first keeps project and suffix independent: file 23 goes to
        // project 3 with suffix 2, "s". Both counts are 10, so a plain i % folderCount would give
        // each project a single suffix and fill one of its folders. The pattern repeats every 100
        // files.
        const char *suffix = suffixes[(i / projectCount) % folderCount];
        files.push_back(system.addFile(project, QStringLiteral("src/file%1.%2").arg(i).arg(QLatin1String(suffix))));
    }
    // The timer has run since before the solution was created, so this figure includes the
    // projects, configurations and folders, though it is divided by files alone.
    report("build tree (addFile through filters)", timer.nsecsElapsed(), fileCount);

    timer.restart();
    // Sums the result sizes of the lookup loops and is printed at the end, so the results are used
    // and runs with the same file count can be compared.
    qsizetype total = 0;
    for (ProjectElement *file : files)
        total += system.propertyValue(file, &single, QStringLiteral("Debug")).size();
    report("single value from solution Common", timer.nsecsElapsed(), fileCount);

    timer.restart();
    for (ProjectElement *file : files)
        total += system.propertyValue(file, &list, QStringLiteral("Release")).size();
    report("list accumulated, inherited configuration", timer.nsecsElapsed(), fileCount);

    timer.restart();
    for (ProjectElement *file : files)
        total += system.propertyValue(file, &unset, QStringLiteral("Debug")).size();
    report("set nowhere (default)", timer.nsecsElapsed(), fileCount);

    timer.restart();
    for (ProjectElement *file : files)
        total += system.elementFilePath(file, QStringLiteral("Debug")).size();
    report("file paths resolved", timer.nsecsElapsed(), fileCount);

    // Must follow the Debug pass, which resolves the paths first. It asks for another
    // configuration, so what it measures is reuse across configurations.
    timer.restart();
    for (ProjectElement *file : files)
        total += system.elementFilePath(file, QStringLiteral("Release")).size();
    report("file paths again (cached)", timer.nsecsElapsed(), fileCount);

    timer.restart();
    // With fewer than 10,000 files all of them are taken, and the time is divided by this number
    // instead of fileCount.
    const int macroFiles = std::min(fileCount, 10000);
    for (int i = 0; i < macroFiles; ++i)
        total += system.buildMacros(files[size_t(i)], QStringLiteral("Debug")).size();
    report("build macros (first 10000 files)", timer.nsecsElapsed(), macroFiles);

    timer.restart();
    system.refreshSolution();
    report("refresh solution indexes", timer.nsecsElapsed(), fileCount);

    std::printf("(checksum %lld)\n", static_cast<long long>(total));
    return 0;
}
