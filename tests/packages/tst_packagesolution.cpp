// A solution packed into one archive by the package system: the solution
// under its bare name and each file inside its directory once (a file two
// projects share, macro names and files outside left out), the extra file
// when it lies inside; read back with the archive reader.

#include "packages/archive/packagearchive.h"
#include "packages/model/packagesystem.h"
#include "project/projectelement.h"
#include "settings/macros/macrotable.h"
#include "tests/packages/kwqtest.h"
#include "tests/project/minimalprojectsystem.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kwqtest;

namespace {

// Writes a small solution into a temporary directory, reads it through MinimalProjectSystem and
// hands the element tree to PackageSystem, then opens the archive again by its path and compares
// what it holds. packed() runs once for each row of packed_data(), with the extra file as the
// varying part, while failureRaised() blocks the target path to make the write fail. Both tests
// set up their own directory, macro table and systems, so no state passes between them. The macro
// table has to come first, since the project system and the package system are built on it.
const QByteArray header = "<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n";

// Names come in archive order, and packed() compares the list as it stands, so a change in packing
// order fails the test too.
QStringList entryNames(const QString &archivePath)
{
    PackageArchive archive(archivePath);
    QStringList names;
    for (const PackageArchiveFile *entry : archive.files())
        names.append(entry->name());
    return names;
}

} // namespace

class TestPackageSolution : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void packed_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("names");
        // The solution file comes first, then the sources in the order the projects name them.
        // Project Q names src/a.c again as ./src/a.c, which adds no second entry.
        const QStringList plain {"app.kwp", "main.c", "src/a.c"};
        QTest::newRow("no extra file") << QString() << plain;
        // No project names notes.txt, so it gets in through the extra argument alone and lands
        // after the project files.
        QTest::newRow("extra file inside") << "app/notes.txt" << (plain + QStringList {"notes.txt"});
        QTest::newRow("extra file outside") << "shared/common.c" << plain;
        QTest::newRow("extra file already packed") << "app/main.c" << plain;
    }

    void packed()
    {
        QFETCH(QString, extra);
        QFETCH(QStringList, names);
        QTemporaryDir work;
        const QString app = work.filePath(QStringLiteral("app"));
        // A file's content is its own path, so reading it back tells which file was packed. $x.c
        // and common.c exist on disk, so their absence from the archive cannot come from a missing
        // file.
        for (const char *name : {"app/main.c", "app/src/a.c", "app/notes.txt", "app/lib/$x.c", "shared/common.c"})
            QVERIFY(writeFile(work.filePath(QString::fromLatin1(name)), name));
        QVERIFY(writeFile(app + QStringLiteral("/app.kwp"),
                          header + "<solution Name=\"App\" version=\"2\">\n"
                                   "  <project Name=\"P\">\n"
                                   "      <file file_name=\"main.c\" />\n"
                                   "      <file file_name=\"src/a.c\" />\n"
                                   "      <file file_name=\"../shared/common.c\" />\n"
                                   "      <file file_name=\"$(ProjectDir)/lib/$x.c\" />\n"
                                   "  </project>\n"
                                   "  <project Name=\"Q\"><file file_name=\"./src/a.c\" /></project>\n"
                                   "</solution>\n"));
        MacroTable macros;
        MinimalProjectSystem projects(&macros);
        std::unique_ptr<ProjectElement> solution =
            projects.readSolutionFile(QString(), app + QStringLiteral("/app.kwp"), nullptr, nullptr, QString());
        QVERIFY(solution);
        PackageSystem packages(nullptr, macros);
        const QString archive = work.filePath(QStringLiteral("out/app.kwr"));
        QDir().mkpath(work.filePath(QStringLiteral("out")));
        // A null extra is passed on as an empty string, because filePath() of an empty name would
        // give the temporary directory itself.
        packages.packageSolution(solution.get(), archive, extra.isNull() ? QString() : work.filePath(extra));
        QCOMPARE(entryNames(archive), names);
        PackageArchive written(archive);
        QCOMPARE(written.fileContents(QStringLiteral("src/a.c")), QByteArray("app/src/a.c"));
    }

    // The write fails as a whole: an HException, no archive left behind.
    void failureRaised()
    {
        QTemporaryDir work;
        // A project without files is enough here, as the failure is to come from writing the
        // archive.
        QVERIFY(writeFile(work.filePath(QStringLiteral("s/s.kwp")),
                          header + "<solution Name=\"S\" version=\"2\"><project Name=\"P\"/></solution>\n"));
        MacroTable macros;
        MinimalProjectSystem projects(&macros);
        std::unique_ptr<ProjectElement> solution =
            projects.readSolutionFile(QString(), work.filePath(QStringLiteral("s/s.kwp")), nullptr, nullptr, QString());
        QVERIFY(solution);
        PackageSystem packages(nullptr, macros);
        const QString target = work.filePath(QStringLiteral("taken.kwr"));
        QVERIFY(QDir().mkpath(target)); // a directory where the archive goes
        QVERIFY(!raised([&] { packages.packageSolution(solution.get(), target, QString()); }).isEmpty());
        // The directory standing in the way must survive: a failed write may neither remove nor
        // replace it.
        QVERIFY(QFileInfo(target).isDir());
    }
};

QTEST_GUILESS_MAIN(TestPackageSolution)
#include "tst_packagesolution.moc"
