// Packaged solutions in the IDE: the main window installs the package
// library's archives for the Project window while it exists, so "Package
// Solution", fired through the command table, writes a real package archive
// that the independent reader (tests/packages/data/kwq.py) lists, and
// opening a ".kwr" unpacks it safely into the chosen directory.

#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "packages/archive/packagearchiveservice.h"
#include "projectexplorer/core/solutionpackages.h"
#include "support/hexception.h"
#include "tests/mainwindow/solutiontest.h"
#include "tests/packages/kwqtest.h"
#include "tests/testrequire.h"

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two of the three files lie under the solution's own directory and "../shared/common.c" lies
// beside it, so packaging this one solution shows both what goes into the archive and what is left
// out.
const QByteArray solutionBody = "<solution Name=\"App\">\n"
                                "  <project Name=\"Blink\">\n"
                                "    <configuration Name=\"Common\" />\n"
                                "    <folder Name=\"Source\">\n"
                                "      <file file_name=\"main.c\" />\n"
                                "      <file file_name=\"src/util.c\" />\n"
                                "      <file file_name=\"../shared/common.c\" />\n"
                                "    </folder>\n"
                                "  </project>\n"
                                "</solution>\n";

using kwqtest::writeFile;

} // namespace

class TestPackagedSolutions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The window's archives while it exists; the stand-in once it is gone.
    void installedWhileTheWindowExists()
    {
        {
            // The inner scope destroys the window before the second check, since the archives in
            // place follow the window's lifetime.
            SolutionWindow fixture;
            // A cast of a pointer yields null for another type instead of throwing, so it serves
            // as a test of which archives are installed.
            QVERIFY(dynamic_cast<PackageArchiveService *>(&solutionPackageArchives()));
        }
        QVERIFY(!dynamic_cast<PackageArchiveService *>(&solutionPackageArchives()));
        QString error;
        try {
            // No file or entry is needed, as only the exception's text matters. If nothing is
            // thrown, the text stays empty and the comparison below fails.
            solutionPackageArchives().write(QStringLiteral("/nowhere.kwr"), {});
        } catch (const HException &e) {
            error = e.text();
        }
        QCOMPARE(error, QStringLiteral("Packaging solutions is not available."));
    }

    void packageSolutionWritesAnArchive()
    {
        kwqtest::Kwq kwq;
        // Nothing below can be checked without the independent reader, so the test leaves before
        // it makes any file or window.
        if (!kwq.require())
            return;
        QTemporaryDir directory;
        // The solution gets a directory of its own so that "../shared" still resolves inside the
        // temporary directory and is removed with it.
        const QString app = directory.filePath(QStringLiteral("app"));
        const QString path = app + QStringLiteral("/app.kwp");
        QVERIFY(QDir().mkpath(app));
        QVERIFY(writeSolutionFile(path, solutionBody));
        QVERIFY(writeFile(app + QStringLiteral("/main.c"), "int main(void) { return 0; }\n"));
        QVERIFY(writeFile(app + QStringLiteral("/src/util.c"), "void util(void) {}\n"));
        QVERIFY(writeFile(directory.filePath(QStringLiteral("shared/common.c")), "int common;\n"));
        SolutionWindow fixture;
        {
            // With no answers prepared, any dialog raised while the solution opens counts as
            // unexpected. The scope ends before the next set of answers is put up.
            DialogAnswers none({});
            fixture.solution().openSolution(path, true);
            QCOMPARE(none.unexpected, 0);
        }
        QAction *command = commandTable->findCommand(QStringLiteral("PackageSolution"));
        QVERIFY(command);
        const QString archive = directory.filePath(QStringLiteral("out.kwr"));
        {
            // Answers are taken in order: the archive's path for the file choice, then Ok for the
            // report. The trigger returns only after both dialogs are closed, so the checks can
            // follow directly.
            DialogAnswers answers({{QDialog::Accepted, archive}, {int(StudioDialog::Ok)}});
            command->trigger();
            QCOMPARE(answers.unexpected, 0);
            // This catches the opposite case from the line above: a dialog that never came up
            // leaves its answer unused.
            QVERIFY(answers.allUsed());
            // The file outside the solution's directory is left out and named.
            QCOMPARE(answers.answered.size(), 2);
            QVERIFY2(answers.answered.at(1).text.contains(directory.filePath(QStringLiteral("shared/common.c"))),
                     qPrintable(answers.answered.at(1).text));
        }

        const QJsonObject listed = kwq.list(archive);
        QCOMPARE(listed["version"].toInt(), 1);
        QStringList names;
        QByteArray main;
        // The listing carries each file's contents as hex digits. Names are collected in archive
        // order, so the comparison below also requires the solution file to come first.
        for (const QJsonValue &value : listed["entries"].toArray()) {
            names.append(value.toObject()["name"].toString());
            if (names.last() == QStringLiteral("main.c"))
                main = QByteArray::fromHex(value.toObject()["data"].toString().toLatin1());
        }
        QCOMPARE(names, (QStringList{"app.kwp", "main.c", "src/util.c"}));
        QCOMPARE(main, QByteArray("int main(void) { return 0; }\n"));

        // The unpacking reads the same archive's entries.
        const QList<PackageEntry> entries = solutionPackageArchives().entries(archive);
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0).name, QStringLiteral("app.kwp"));
        QVERIFY(solutionPackageArchives().isPackageArchive(archive));
        QVERIFY(!solutionPackageArchives().isPackageArchive(path));
        // The original is closed first, so the file name checked further down can only come from
        // the unpacked copy.
        fixture.solution().closeSolution();

        // Opened the way File > Open takes it: unpacked into the chosen
        // directory and the solution found there loaded.
        const QString into = directory.filePath(QStringLiteral("into"));
        QVERIFY(QDir().mkpath(into));
        {
            // One answer is enough here: every entry of this archive can be unpacked, so no report
            // follows the choice of directory.
            DialogAnswers chosen({{QDialog::Accepted, into}});
            fixture.solution().openSolution(archive, true);
            QCOMPARE(chosen.unexpected, 0);
            QVERIFY(chosen.allUsed());
        }
        QCOMPARE(fixture.window.solutionFileName(), into + QStringLiteral("/app.kwp"));
        // The 19 bytes are the length of "void util(void) {}" with its newline.
        QCOMPARE(QFile(into + QStringLiteral("/src/util.c")).size(), qint64(19));
        QVERIFY(!QFile::exists(into + QStringLiteral("/shared")));
        fixture.solution().closeSolution();
    }

    // A hostile packaged solution: the escaping entries are named once each
    // in the one report, and nothing is written outside the chosen directory.
    void hostilePackageStaysInside()
    {
        kwqtest::Kwq kwq;
        if (!kwq.require())
            return;
        QTemporaryDir directory;
        // The mode is a Unix file mode in octal: 0100644 is a regular file and 0120777 a symbolic
        // link, whose data is the link's target. Contents are passed as hex, the form in which the
        // listing returns them.
        auto entry = [](const char *name, int mode, const QByteArray &data) {
            return QJsonObject {{"name", QString::fromLatin1(name)}, {"mode", mode}, {"time", 1},
                                {"data", QString::fromLatin1(data.toHex())}};
        };
        QByteArray solution = "<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n"
                              "<solution Name=\"Evil\" />\n";
        // Only "s.kwp" is an ordinary entry. "../x" climbs out of the directory, "/abs/x" is
        // absolute, "l" links to the root, and "l/x" would land in the root if that link were made
        // and followed.
        const QJsonObject description {{"version", 2},
                                       {"entries", QJsonArray {entry("s.kwp", 0100644, solution), entry("../x", 0100644, "x"),
                                                               entry("/abs/x", 0100644, "x"), entry("l", 0120777, "/"),
                                                               entry("l/x", 0100644, "x")}}};
        const QString archive = directory.filePath(QStringLiteral("evil.kwr"));
        QVERIFY(kwq.write(archive, description));
        const QString into = directory.filePath(QStringLiteral("into"));
        QVERIFY(QDir().mkpath(into));
        // Taken after the archive and the target directory exist, so any later difference is
        // something unpacking put beside the target. Hidden names are included.
        const QStringList before = QDir(directory.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        SolutionWindow fixture;
        {
            DialogAnswers answers({{QDialog::Accepted, into}, {int(StudioDialog::Ok)}});
            fixture.solution().openSolution(archive, true);
            QCOMPARE(answers.unexpected, 0);
            QVERIFY(answers.allUsed());
            const QString report = answers.answered.at(1).text;
            for (const char *name : {"../x", "/abs/x", "l: unsafe symbolic link l"})
                QCOMPARE(report.count(QString::fromLatin1(name)), 1);
        }
        // The refused entries do not stop the rest: the solution file is still unpacked and
        // loaded.
        QCOMPARE(fixture.window.solutionFileName(), into + QStringLiteral("/s.kwp"));
        QCOMPARE(QDir(directory.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QVERIFY(!QFile::exists(QStringLiteral("/abs/x")));
        // This looks at "l" itself and not at what it points to, so an ordinary directory of that
        // name, such as "l/x" may need, still passes.
        QVERIFY(!QFileInfo(into + QStringLiteral("/l")).isSymLink());
        fixture.solution().closeSolution();
    }
};

TESSARY_GUI_TEST_MAIN(TestPackagedSolutions)
#include "tst_packagedsolutions.moc"
