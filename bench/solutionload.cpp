// Reading and writing a generated solution file: the solution reader
// (preprocessing, tree building, indexes) and the writer in document and
// in sorted order, beside xmllint --noout on the same file for scale.
// Run with the number of files (default 100000); the same is measured for a
// tenth of them first, so that the time per file shows whether the work
// grows linearly.

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/solutionfile.h"
#include "settings/macros/macrotable.h"
#include "tests/project/minimalprojectsystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Together 100 folders whatever the file count, so a larger run has fuller folders, not more of
// them: 1000 files in each at the default size, 100 in the run before it.
constexpr int projectCount = 10;
constexpr int foldersPerProject = 10;

// Every tenth file carries a configuration of its own, as files with
// individual options do.
QByteArray generateSolution(int fileCount)
{
    // measure() compares the file saved in document order with this text byte for byte.
    // Indentation, attribute order and even the two spaces after <?xml therefore matter: a change
    // here that the writer does not reproduce makes the bench fail.
    QByteArray text = "<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n"
                      "<solution Name=\"Bench\" target=\"8\" version=\"2\">\n"
                      "  <configuration Name=\"Common\" build_intermediate_directory=\"obj\" />\n"
                      "  <configuration Name=\"Debug\" c_preprocessor_definitions=\"DEBUG\" />\n";
    text.reserve(qsizetype(fileCount) * 90 + 4096);
    int file = 0;
    for (int project = 0; project < projectCount; ++project) {
        text += "  <project Name=\"project" + QByteArray::number(project) + "\">\n"
                "    <configuration Name=\"Common\" project_type=\"Executable\" />\n";
        for (int folder = 0; folder < foldersPerProject; ++folder) {
            text += "    <folder Name=\"folder" + QByteArray::number(folder) + "\" filter=\"c;h\">\n";
            // The end is computed from the running folder number, so rounding never loses files.
            // With 1005 files the first folder ends at 1005 * 1 / 100 = 10, the twentieth at 201
            // and the last at exactly 1005. With fewer than 100 files some folders stay empty.
            const int end = fileCount * (project * foldersPerProject + folder + 1) / (projectCount * foldersPerProject);
            // The file counter carries on across folders and projects, so each file name occurs
            // once in the solution.
            for (; file < end; ++file) {
                const QByteArray name = "src/f" + QByteArray::number(file) + ".c";
                if (file % 10 == 0) {
                    text += "      <file file_name=\"" + name + "\">\n"
                            "        <configuration Name=\"Debug\" c_preprocessor_definitions=\"FILE_" +
                            QByteArray::number(file) + "\" />\n      </file>\n";
                } else {
                    text += "      <file file_name=\"" + name + "\" />\n";
                }
            }
            text += "    </folder>\n";
        }
        text += "  </project>\n";
    }
    text += "</solution>\n";
    return text;
}

// For example, 250,000,000 ns over 100000 files prints 250.0 ms and 2500.0 ns/file. The count must
// not be zero; main() sees to that.
void report(const char *what, qint64 nanoseconds, int count)
{
    std::printf("  %-34s %9.1f ms %8.1f ns/file\n", what, double(nanoseconds) / 1e6, double(nanoseconds) / count);
}

bool measure(const QString &directory, int fileCount)
{
    const QString path = directory + QStringLiteral("/bench") + QString::number(fileCount) + QStringLiteral(".kwp");
    const QByteArray text = generateSolution(fileCount);
    QFile file(path);
    // write() may only fill QFile's buffer, so flush() is checked too, to notice a disk error
    // before the file is read back.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    file.close();
    std::printf("%d files, %.1f MB\n", fileCount, double(text.size()) / 1e6);

    MacroTable macros;
    MinimalProjectSystem system(&macros);
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<ProjectElement> solution;
    try {
        solution = system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    } catch (const SolutionLoadError &error) {
        std::fprintf(stderr, "%s%s\n", qPrintable(error.fileName), qPrintable(error.message));
        return false;
    }
    report("readSolutionFile", timer.nsecsElapsed(), fileCount);

    timer.restart();
    const bool saved = system.saveSolution(solution.get(), false);
    report("saveSolution (document order)", timer.nsecsElapsed(), fileCount);
    QFile written(path);
    // This comparison has to come before the sorted save, which may arrange the entries
    // differently. It lies between two timed steps, and the restart below keeps it out of the
    // figures.
    const bool same = written.open(QIODevice::ReadOnly) && written.readAll() == text;

    timer.restart();
    const bool savedSorted = system.saveSolution(solution.get(), true);
    report("saveSolution (sorted)", timer.nsecsElapsed(), fileCount);

    timer.restart();
    // Ownership moves into the system and solution is null until takeSolution() hands the tree
    // back, so nothing may use it in between.
    system.setSolution(std::move(solution));
    system.refreshSolution();
    report("refreshSolution", timer.nsecsElapsed(), fileCount);

    timer.restart();
    solution = system.takeSolution();
    // With ownership back here, reset() frees the tree inside the timed span rather than at the
    // end of the function.
    solution.reset();
    report("destroying the tree", timer.nsecsElapsed(), fileCount);

    timer.restart();
    // QProcess::execute returns a negative status if the program cannot be started or crashes. Any
    // status but 0 is only printed and does not make measure() fail, so the bench also works
    // without xmllint.
    const int status = QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    const qint64 lint = timer.nsecsElapsed();
    if (status == 0)
        report("xmllint --noout", lint, fileCount);
    else
        std::printf("  xmllint --noout: status %d\n", status);
    std::printf("  written: %s; document order gives the same bytes: %s\n", saved && savedSorted ? "yes" : "NO",
                same ? "yes" : "NO");
    // False if either save failed or the document-order bytes differed; the times have no
    // influence on the result.
    return saved && savedSorted && same;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // At least 10, so that the tenth measured first is still one file and the division per file in
    // report() holds.
    const int fileCount = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100000;
    QTemporaryDir directory;
    if (!directory.isValid())
        return 1;
    // If the small run fails, the large one is skipped.
    const bool ok = measure(directory.path(), fileCount / 10) && measure(directory.path(), fileCount);
    return ok ? 0 : 1;
}
