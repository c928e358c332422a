// A solution's files collected into a package archive: the converted
// uVision sample lists exactly its sources under relative names (read back
// by data/kwq.py); files named twice once, files beside the solution's
// directory left out and reported, macro names and configurations skipped.

#include "packages/archive/packagearchive.h"
#include "packages/archive/solutioncollect.h"
#include "project/projectelement.h"
#include "settings/macros/macrotable.h"
#include "tests/packages/kwqtest.h"
#include "tests/project/minimalprojectsystem.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace kwqtest;

namespace {

// Packs a solution's files through addSolutionFiles() and checks the result from two sides:
// collect() returns the names the archive object holds and the files left outside, and listed()
// has the Kwq helper list the archive as written to disk. convertedSample() feeds it a project
// produced by the external converter program, treeRules() a solution written by hand with one
// entry for each rule. initTestCase() must call Kwq's require() first; both tests return early
// when the helper is not available.
const QByteArray header = "<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n";

// The names are in archive order, and outside holds full paths. If the solution cannot be read
// both lists stay empty, so a comparison with expected names fails instead of crashing.
struct Collected {
    QStringList names;
    QStringList outside;
};

// Packaged as the packaging command does: the solution file under its own
// name, then the tree below it.
Collected collect(const QString &solutionPath, const QString &archivePath)
{
    // Declared before the system that is given its address, so it is destroyed after it.
    MacroTable macros;
    MinimalProjectSystem system(&macros);
    std::unique_ptr<ProjectElement> solution = system.readSolutionFile(QString(), solutionPath, nullptr, nullptr, QString());
    Collected collected;
    if (!solution)
        return collected;
    PackageArchive archive;
    const QFileInfo file(solutionPath);
    // Added before the tree is walked, which puts the solution file first in the archive; the
    // expected lists count on that.
    archive.addFile(file.absoluteFilePath(), file.fileName());
    // The solution's directory is the base against which a file is judged inside or outside, and
    // from which its entry name is taken. The walk starts at the first project, not at the
    // solution element.
    collected.outside = addSolutionFiles(file.absolutePath(), solution->firstChildElement(), &archive);
    archive.write(archivePath);
    // These are the names in memory. That the written file carries the same ones is checked
    // separately through listed().
    for (const PackageArchiveFile *entry : archive.files())
        collected.names.append(entry->name());
    return collected;
}

} // namespace

class TestSolutionCollect : public QObject
{
    Q_OBJECT

private:
    Kwq m_kwq;

    QStringList listed(const QString &archive) const
    {
        QStringList names;
        for (const QJsonValue &value : m_kwq.list(archive)["entries"].toArray())
            names.append(value.toObject()["name"].toString());
        return names;
    }

private Q_SLOTS:
    void initTestCase() { m_kwq.require(); }

    void convertedSample()
    {
        if (!m_kwq.available())
            return;
        QTemporaryDir work;
        // The sample is copied first because the converter's output is expected beside its input;
        // the source tree stays unchanged.
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"), QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision"),
                                                          work.path()}),
                 0);
        QProcess converter;
        // The project is given as a relative path, so the converter has to run in the temporary
        // directory.
        converter.setWorkingDirectory(work.path());
        converter.start(QStringLiteral(WSCONVERT_PATH), {QStringLiteral("uvision2kwp"), QStringLiteral("uvision/Blinky/Blinky.uvprojx")});
        QVERIFY(converter.waitForFinished(60000));
        QCOMPARE(converter.exitCode(), 0);
        const QString archive = work.filePath(QStringLiteral("Blinky.kwr"));
        const Collected collected = collect(work.filePath(QStringLiteral("uvision/Blinky/Blinky.kwp")), archive);
        // Both targets name both sources: each once.
        const QStringList expected {"Blinky.kwp", "src/main.c", "src/led.c"};
        QCOMPARE(collected.names, expected);
        QCOMPARE(listed(archive), expected);
        QVERIFY(collected.outside.isEmpty());
    }

    void treeRules()
    {
        if (!m_kwq.available())
            return;
        QTemporaryDir work;
        const QString app = work.filePath(QStringLiteral("app"));
        // Every file named in the solution below exists, conf.c and $x.c included, so what the
        // archive lacks was left out by rule and not because it could not be read.
        for (const char *name : {"app/main.c", "app/src/b.c", "app/src/a.c", "app/conf.c", "app/lib/$x.c", "shared/common.c"})
            QVERIFY(writeFile(work.filePath(QString::fromLatin1(name)), name));
        // conf.c is named just inside a configuration, b.c stands before a.c to show that order is
        // kept, common.c lies beside the solution's directory, $x.c is reached through a macro,
        // and Q names P's src/a.c in another spelling.
        QVERIFY(writeFile(app + QStringLiteral("/app.kwp"),
                          header + "<solution Name=\"App\" version=\"2\">\n"
                                   "  <project Name=\"P\">\n"
                                   "    <configuration Name=\"Common\"><file file_name=\"conf.c\" /></configuration>\n"
                                   "    <folder Name=\"Source\">\n"
                                   "      <file file_name=\"main.c\" />\n"
                                   "      <file file_name=\"src/b.c\" />\n"
                                   "      <file file_name=\"src/a.c\" />\n"
                                   "      <file file_name=\"../shared/common.c\" />\n"
                                   "      <file file_name=\"$(ProjectDir)/lib/$x.c\" />\n"
                                   "    </folder>\n"
                                   "  </project>\n"
                                   "  <project Name=\"Q\"><file file_name=\"./src/a.c\" /></project>\n"
                                   "</solution>\n"));
        const QString archive = work.filePath(QStringLiteral("app.kwr"));
        const Collected collected = collect(app + QStringLiteral("/app.kwp"), archive);
        const QStringList expected {"app.kwp", "main.c", "src/b.c", "src/a.c"};
        QCOMPARE(collected.names, expected);
        QCOMPARE(listed(archive), expected);
        // The path is reported in full with the ".." resolved. The macro name and the file in the
        // configuration are dropped without being reported.
        QCOMPARE(collected.outside, QStringList {work.filePath(QStringLiteral("shared/common.c"))});

        MacroTable macros;
        MinimalProjectSystem system(&macros);
        // Read again here because collect() destroys its element tree when it returns.
        std::unique_ptr<ProjectElement> solution =
            system.readSolutionFile(QString(), app + QStringLiteral("/app.kwp"), nullptr, nullptr, QString());
        QVERIFY(solution);
        // From the solution to project P, to its configuration Common, and on to the next sibling,
        // the folder Source.
        ProjectElement *folder = solution->firstChildElement()->firstChildElement()->nextSiblingElement();
        // The folder's second entry is src/b.c, and its file name comes back without the
        // directory.
        QCOMPARE(elementFileName(folder->firstChildElement()->nextSiblingElement(), QStringLiteral("Common")),
                 QStringLiteral("b.c"));
        // A null element is allowed and gives an empty name.
        QCOMPARE(elementFileName(nullptr, QStringLiteral("Common")), QString());
    }
};

QTEST_GUILESS_MAIN(TestSolutionCollect)
#include "tst_solutioncollect.moc"
