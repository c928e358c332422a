// Packaged solutions in the IDE: the main window installs the package
// library's archives for the Project window while it exists, so "Package
// Solution", fired through the command table, writes a real package archive
// that the independent reader (tests/packages/data/kwq.py) lists.

#include "mainwindow/framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "packages/archive/packagearchiveservice.h"
#include "projectexplorer/core/solutionpackages.h"
#include "support/hexception.h"
#include "tests/mainwindow/solutiontest.h"
#include "tests/testrequire.h"

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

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

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestPackagedSolutions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The window's archives while it exists; the stand-in once it is gone.
    void installedWhileTheWindowExists()
    {
        {
            SolutionWindow fixture;
            QVERIFY(dynamic_cast<PackageArchiveService *>(&solutionPackageArchives()));
        }
        QVERIFY(!dynamic_cast<PackageArchiveService *>(&solutionPackageArchives()));
        QString error;
        try {
            solutionPackageArchives().write(QStringLiteral("/nowhere.kwr"), {});
        } catch (const HException &e) {
            error = e.text();
        }
        QCOMPARE(error, QStringLiteral("Packaging solutions is not available."));
    }

    void packageSolutionWritesAnArchive()
    {
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (python.isEmpty())
            return;
        QTemporaryDir directory;
        const QString app = directory.filePath(QStringLiteral("app"));
        const QString path = app + QStringLiteral("/app.kwp");
        QVERIFY(QDir().mkpath(app));
        QVERIFY(writeSolutionFile(path, solutionBody));
        QVERIFY(writeFile(app + QStringLiteral("/main.c"), "int main(void) { return 0; }\n"));
        QVERIFY(writeFile(app + QStringLiteral("/src/util.c"), "void util(void) {}\n"));
        QVERIFY(writeFile(directory.filePath(QStringLiteral("shared/common.c")), "int common;\n"));
        SolutionWindow fixture;
        {
            DialogAnswers none({});
            fixture.solution().openSolution(path, true);
            QCOMPARE(none.unexpected, 0);
        }
        QAction *command = commandTable->findCommand(QStringLiteral("PackageSolution"));
        QVERIFY(command);
        const QString archive = directory.filePath(QStringLiteral("out.kwr"));
        DialogAnswers answers({{QDialog::Accepted, archive}, {int(StudioDialog::Ok)}});
        command->trigger();
        QCOMPARE(answers.unexpected, 0);
        QVERIFY(answers.allUsed());
        // The file outside the solution's directory is left out and named.
        QCOMPARE(answers.answered.size(), 2);
        QVERIFY2(answers.answered.at(1).text.contains(directory.filePath(QStringLiteral("shared/common.c"))),
                 qPrintable(answers.answered.at(1).text));

        QProcess kwq;
        kwq.start(python, {QStringLiteral(TESSARY_SOURCE_DIR "/tests/packages/data/kwq.py"), QStringLiteral("list"), archive});
        QVERIFY(kwq.waitForFinished(30000));
        QCOMPARE(kwq.exitCode(), 0);
        const QJsonObject listed = QJsonDocument::fromJson(kwq.readAllStandardOutput()).object();
        QCOMPARE(listed["version"].toInt(), 1);
        QStringList names;
        QByteArray main;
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
        fixture.solution().closeSolution();
    }
};

TESSARY_GUI_TEST_MAIN(TestPackagedSolutions)
#include "tst_packagedsolutions.moc"
