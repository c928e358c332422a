// Writes the compilation database of a generated GCC project of 20,000 C
// files in 200 folders (precompiled header enabled, the marked header last in
// the tree) and of one of half that size, and times CMake exporting the
// compile commands of the same 20,000 files with the Ninja generator.
//
// Prints one line:
//   compiledb: 20000 files <ms> ms, 10000 files <ms> ms, cmake <ms> ms, ratio <ours/cmake>

#include "project/projectelement.h"
#include "projectsystems/gcc/gcchostprojectsystem.h"
#include "settings/macros/macrotable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Lays out small C sources on disk, describes the same files once as project elements and once as
// a CMakeLists.txt, and compares how long each side takes to write its compile commands. main goes
// in a fixed order: the sources, the solution with its two projects, then three timings, of which
// the last runs CMake as a separate process. Both projects name files in the one source directory,
// and the smaller one uses the first half of its folders. A negative time stands for a failed run,
// and a reported failure ends the bench with status 1 before the result line.
const QString common = QStringLiteral("Common");
// The result line names 20000 and 10000 as literal text, so these two values and that text have to
// change together: 200 * 100 = 20,000, and folderCount / 2 gives 100 * 100 = 10,000.
constexpr int folderCount = 200;
constexpr int filesPerFolder = 100;

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // A short write counts as a failure too, since write returns the number of bytes it took, or
    // -1.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Folder 3, file 7 gives f3/s7.c, relative to the source root. The files on disk, the project
// elements and the CMake list take their names from here, which keeps the three in step.
QString sourceName(int folder, int file)
{
    return QStringLiteral("f%1/s%2.c").arg(folder).arg(file);
}

// The sources on disk, for CMake, which refuses missing ones.
bool writeSources(const QString &root)
{
    for (int folder = 0; folder < folderCount; ++folder) {
        // The folder has to come first: opening a file for writing does not create its directory.
        if (!QDir(root).mkpath(QStringLiteral("f%1").arg(folder)))
            return false;
        for (int file = 0; file < filesPerFolder; ++file) {
            if (!writeFile(root + QLatin1Char('/') + sourceName(folder, file), "int f(void) { return 0; }\n"))
                return false;
        }
    }
    return writeFile(root + QStringLiteral("/pch.h"), "#define PCH 1\n");
}

// Sets the value for the same configuration that timeDatabase exports.
void setValue(GCCProjectSystem &system, ProjectElement *element, const char *key, const QString &value)
{
    system.setPropertyValue(element, system.findPropertyClass(QLatin1String(key)), common, value);
}

ProjectElement *addProject(GCCProjectSystem &system, const QString &name, const QString &directory, int folders)
{
    ProjectElement *project = system.newProject(system.solution(), name, directory, QStringLiteral("Executable"));
    if (!project)
        return nullptr;
    // The include directory, the two definitions and the precompiled header have counterparts in
    // the list timeCMake writes. A change on one side needs the same change on the other, or the
    // two times no longer measure like work.
    setValue(system, project, "gcc_enable_precompiled_header", QStringLiteral("Yes"));
    setValue(system, project, "build_intermediate_directory", QStringLiteral("obj"));
    setValue(system, project, "c_user_include_directories", QStringLiteral("include"));
    setValue(system, project, "c_preprocessor_definitions", QStringLiteral("NDEBUG;LEVEL=2"));
    for (int folder = 0; folder < folders; ++folder) {
        auto folderElement = system.createElement(QStringLiteral("folder"));
        folderElement->setDisplayName(QStringLiteral("f%1").arg(folder));
        // The move leaves folderElement empty, so the files are added through the pointer
        // appendChild returns; the marked header below is handled the same way.
        ProjectElement *parent = project->appendChild(std::move(folderElement));
        for (int file = 0; file < filesPerFolder; ++file) {
            auto fileElement = system.createElement(QStringLiteral("file"));
            fileElement->setFileName(sourceName(folder, file));
            parent->appendChild(std::move(fileElement));
        }
    }
    auto header = system.createElement(QStringLiteral("file"));
    header->setFileName(QStringLiteral("pch.h"));
    ProjectElement *marked = project->appendChild(std::move(header));
    setValue(system, marked, "gcc_precompiled_header", QStringLiteral("Yes"));
    return project;
}

// Times the export call alone, as the element tree is already built. A run below one millisecond
// gives 0, so only a negative result means failure.
qint64 timeDatabase(GCCProjectSystem &system, ProjectElement *project, const QString &fileName)
{
    QElapsedTimer timer;
    timer.start();
    if (!system.writeCompileCommandsFile(fileName, common, project, false))
        return -1;
    return timer.elapsed();
}

// The list is written before the clock starts. The time then covers CMake's own start, its check
// of the C compiler, configuring and generating; the listed sources are not compiled.
qint64 timeCMake(const QString &sources, const QString &work)
{
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    if (cmake.isEmpty())
        return -1;
    QByteArray list = "cmake_minimum_required(VERSION 3.16)\nproject(bench C)\nadd_library(objects OBJECT\n";
    for (int folder = 0; folder < folderCount; ++folder) {
        for (int file = 0; file < filesPerFolder; ++file)
            list += "  " + sourceName(folder, file).toUtf8() + '\n';
    }
    list += ")\ntarget_include_directories(objects PRIVATE include)\n"
            "target_compile_definitions(objects PRIVATE NDEBUG LEVEL=2)\n"
            "target_compile_options(objects PRIVATE -include pch.h -Winvalid-pch)\n";
    if (!writeFile(sources + QStringLiteral("/CMakeLists.txt"), list))
        return -1;
    QProcess process;
    // CMake's errors appear on the bench's error output, while its normal output stays in the
    // process buffer and does not mix with the result line.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(cmake, {QStringLiteral("-G"), QStringLiteral("Ninja"), QStringLiteral("-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"),
                          QStringLiteral("-S"), sources, QStringLiteral("-B"), work});
    // Waits at most ten minutes. A program that could not be started ends up here as well, because
    // waitForFinished then returns false.
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return timer.elapsed();
}

} // namespace

int main()
{
    QTemporaryDir directory;
    if (!directory.isValid())
        return 1;
    const QString sources = directory.filePath(QStringLiteral("src"));
    if (!QDir().mkpath(sources) || !writeSources(sources)) {
        std::fprintf(stderr, "compiledb: cannot write the sources\n");
        return 1;
    }

    MacroTable macros;
    GCCHostProjectSystem system(&macros, QString(), QString(), QStringList(), QStringLiteral("/usr/bin"), false, false,
                                true, false, false, true);
    if (!system.newSolution(QStringLiteral("bench"), directory.path(), 0))
        return 1;
    ProjectElement *full = addProject(system, QStringLiteral("full"), sources, folderCount);
    ProjectElement *half = addProject(system, QStringLiteral("half"), sources, folderCount / 2);
    if (!full || !half)
        return 1;
    const qint64 fullTime = timeDatabase(system, full, directory.filePath(QStringLiteral("full.json")));
    const qint64 halfTime = timeDatabase(system, half, directory.filePath(QStringLiteral("half.json")));
    const qint64 cmakeTime = timeCMake(sources, directory.filePath(QStringLiteral("cmake")));
    // CMake's time is the divisor of the ratio, so 0 is refused for it but accepted for the two
    // exports.
    if (fullTime < 0 || halfTime < 0 || cmakeTime <= 0) {
        std::fprintf(stderr, "compiledb: a run failed (ours %lld/%lld ms, cmake %lld ms)\n", fullTime, halfTime,
                     cmakeTime);
        return 1;
    }
    // For example, 300 ms against CMake's 1500 ms prints a ratio of 0.20; below 1 the export here
    // is the faster one.
    std::printf("compiledb: 20000 files %lld ms, 10000 files %lld ms, cmake %lld ms, ratio %.2f\n", fullTime, halfTime,
                cmakeTime, double(fullTime) / double(cmakeTime));
    return 0;
}
