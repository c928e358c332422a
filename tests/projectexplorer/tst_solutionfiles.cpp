// The Project window's solution file commands: Save As typed into the file
// dialog and written whole or not at all, packaged solutions unpacked
// through a made-up archive (times compared as epoch seconds, escaping
// names refused and reported once), packaging that leaves files outside the
// solution directory out, and load errors placed at their source line.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "projectexplorer/core/solutionpackages.h"
#include "projectexplorer/window/projectwindowprojectfilenotfounderrorhandler.h"
#include "projectexplorer/window/solutionloadreport.h"
#include "project/solutionfile.h"
#include "support/hexception.h"
#include "widgets/dialogs/messageboxanswerqueue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <ctime>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

// A file dialog answered as a user would: the path typed, then accepted.
ModalKeys::Answer typePath(const QString &path)
{
    // The path is captured by value, since the answer runs later, inside the modal's own event
    // loop, when the caller's string may be gone.
    return [path](QWidget *modal) {
        auto *files = qobject_cast<QFileDialog *>(modal);
        // Some other modal is closed instead of left waiting, so the command under test returns
        // and the test fails at its checks rather than hanging.
        if (!files) {
            modal->close();
            return;
        }
        // This is the object name Qt gives the name field of its own file dialog.
        if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        // QFileDialog keeps accept() protected while QDialog has it public; the call is virtual,
        // so the file dialog's own version still runs. It is queued so that it happens after this
        // answer has returned, and the dialog as context drops the call if the dialog is deleted
        // first.
        QMetaObject::invokeMethod(files, [files] { static_cast<QDialog *>(files)->accept(); }, Qt::QueuedConnection);
    };
}

// The list behind texts is written when the box appears, so it must outlive the ModalKeys object
// holding this answer. The box has to offer the given button, because QMessageBox::button()
// returns null for one it lacks.
ModalKeys::Answer pressButton(QMessageBox::StandardButton button, QStringList *texts)
{
    return [button, texts](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        // The text is taken before the click, which ends the box.
        texts->append(box->text());
        box->button(button)->click();
    };
}

// An archive of entries with times; extracting writes the entry's text and
// gives the file the entry's time.
class FakeArchives : public SolutionPackageArchives
{
public:
    // Extraction addresses entries by their position in this list, so it must not change between
    // entries() and extract().
    QList<PackageEntry> list;
    // Names in the order they were unpacked; a skipped or refused entry leaves no trace here.
    QStringList extracted;
    // Names as stored in the package, such as "src/util.c", not the source paths that form the
    // second half of each pair.
    QStringList written;
    // Only the name decides, so the tests can load an "s.kwr" that was never created on disk.
    bool isPackageArchive(const QString &path) override { return path.endsWith(QLatin1String(".kwr")); }
    QList<PackageEntry> entries(const QString &) override { return list; }
    void extract(const QString &, int index, const QString &directory) override
    {
        const PackageEntry &entry = list.at(index);
        // The target comes from the same planner the window relies on. An empty target stands for
        // a refused name, and the throw turns any attempt to unpack such an entry into a failure
        // instead of a file outside the directory.
        const QString target = UnpackPlanner(directory).targetOf(entry.name);
        if (target.isEmpty())
            throw HException(QStringLiteral("refused"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            throw HException(QStringLiteral("cannot write"));
        file.write(entry.name.toUtf8());
        file.flush();
        // Carrying the entry's time over makes a second unpacking see equal times, as a real
        // archive would.
        file.setFileTime(QDateTime::fromSecsSinceEpoch(entry.time), QFileDevice::FileModificationTime);
        extracted.append(entry.name);
    }
    void write(const QString &, const QList<QPair<QString, QString>> &files) override
    {
        for (const auto &file : files)
            written.append(file.first);
    }
};

// Missing parent directories are created, so callers can pass paths such as "into/later.c"
// directly. A time of 0 means the file keeps the time of writing; any other value is epoch
// seconds.
void writeFile(const QString &path, const QByteArray &bytes, qint64 time = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Written out first: a later flush would set the time again.
    QVERIFY(file.flush());
    if (time)
        QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(time), QFileDevice::FileModificationTime));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so callers compare against text that is not
    // empty to tell the two apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray solutionText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Lumora_Project_File>\n"
                                "<solution Name=\"S\" version=\"2\"/>\n";

// Turns the host calls of a failed load into lines of one log, so a test can check their order as
// well as their content. The tests never pass it to the window: creating it is enough to put it in
// use, so it has to exist before the call under test.
class LoadHost : public TestProjectExplorerHost
{
public:
    QStringList log;
    int reloads = 0;
    void reloadProject() override { ++reloads; }
    void logFailure(const QString &title, int flags, const QString &error, int fill) override
    {
        // The flags are printed in base 16, which is why the expected lines read "10000100".
        log.append(QStringLiteral("%1|%2|%3|%4").arg(title).arg(flags, 0, 16).arg(error).arg(fill));
    }
    void showTextLocation(const Path &path, int line, int column, bool mark) override
    {
        log.append(QStringLiteral("at %1:%2:%3 %4").arg(path.toString()).arg(line).arg(column).arg(mark));
    }
    QWidget *openTextFile(const Path &path) override
    {
        log.append(QStringLiteral("text %1").arg(path.toString()));
        // No editor is handed back, so the caller also has to cope with a null widget.
        return nullptr;
    }
};

} // namespace

class TestSolutionFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Built once and shared by all tests; each WindowFixture borrows it through a plain pointer.
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    // Qt Test runs this after each data row, also after a failed one, so global state set by a
    // test cannot reach the next.
    void cleanup()
    {
        // The archives are locals of the test functions, so the registered pointer would dangle
        // once such a test has returned.
        setSolutionPackageArchives(nullptr);
        // Some rows push an answer that no box takes, such as the well-formed import; left in the
        // queue it would answer a box of a later test.
        MessageBoxAnswerQueue::clear();
    }

    void saveAsAddsTheExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("x") << "x" << "x.kwp";
        // The check for the extension respects case: "x.KWP" does not count as having it and gets
        // a second one.
        QTest::newRow("x.KWP") << "x.KWP" << "x.KWP.kwp";
        QTest::newRow("x.kwp") << "x.kwp" << "x.kwp";
    }

    void saveAsAddsTheExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir directory;
        WindowFixture f(m_environment.get());
        f.tree.solution->setResolvedPath(directory.filePath(QStringLiteral("s.kwp")));
        f.make();
        f.build();
        QSignalSpy messages(f.window.get(), &ProjectWindow::message);
        // The answers must be in place before the command starts, because saveProjectFileAs() does
        // not return until its dialog is closed.
        ModalKeys keys({typePath(directory.filePath(typed))});
        f.window->saveProjectFileAs();
        QCOMPARE(keys.answered(), 1);
        const QString target = directory.filePath(written);
        QVERIFY(QFile::exists(target));
        QVERIFY(readFile(target).startsWith("<?xml"));
        // A successful save goes on to open the new file, once and under the name with the
        // extension added.
        QCOMPARE(f.host.opened, QStringList{target});
        QCOMPARE(messages.count(), 0);
    }

    void saveAsThatCannotWriteOpensNothing()
    {
        QTemporaryDir directory;
        const QString own = directory.filePath(QStringLiteral("s.kwp"));
        writeFile(own, solutionText);
        const QString target = directory.filePath(QStringLiteral("copy.kwp"));
        // A directory occupies the target name, and its content keeps it from being removed as an
        // empty one. Replacing it with a file therefore fails with EISDIR.
        QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
        WindowFixture f(m_environment.get());
        f.tree.solution->setResolvedPath(own);
        f.make();
        f.build();
        QSignalSpy messages(f.window.get(), &ProjectWindow::message);
        // The name typed without its extension: the dialog takes it, and the
        // extension added leads to the directory.
        ModalKeys keys({typePath(directory.filePath(QStringLiteral("copy")))});
        f.window->saveProjectFileAs();
        // The failed save must leave the solution's own file byte for byte as it was.
        QCOMPARE(readFile(own), solutionText);
        QVERIFY(QFileInfo(target).isDir());
        QVERIFY(f.host.opened.isEmpty());
        QCOMPARE(messages.count(), 1);
        // The pattern uses %1 twice, and arg() fills both places with the target. The reason is
        // taken from strerror() because its wording depends on the system and locale.
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Cannot save %1: cannot replace %1: %2")
                                                          .arg(target, QString::fromLocal8Bit(std::strerror(EISDIR))));
    }

    // Run in two zones so that a comparison through local time would show: in the Berlin row it
    // would be off by 3600 seconds and "same.c" would no longer match.
    void unpackPlansByEpochSeconds_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin");
    }

    void unpackPlansByEpochSeconds()
    {
        QFETCH(QByteArray, zone);
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", zone);
        // The C library reads TZ again only when told to, so each change of the variable is
        // followed by this call.
        tzset();
        QTemporaryDir directory;
        const qint64 time = 1700000000; // a winter date: Berlin is an hour off UTC
        writeFile(directory.filePath(QStringLiteral("same.c")), "x", time);
        // Ten seconds newer than the entry, so unpacking would overwrite later work and the plan
        // has to ask.
        writeFile(directory.filePath(QStringLiteral("later.c")), "x", time + 10);
        const UnpackPlanner planner(directory.path());
        const UnpackStep same = planner.plan({QStringLiteral("same.c"), time});
        const UnpackStep later = planner.plan({QStringLiteral("later.c"), time});
        // Neither the file nor its directory exists, so there is nothing to compare and the entry
        // is simply extracted.
        const UnpackStep fresh = planner.plan({QStringLiteral("new/fresh.c"), time});
        const UnpackStep absolute = planner.plan({QStringLiteral("/abs"), time});
        // "a/.." leads back to the directory and the second ".." leaves it, although the name does
        // not begin with dots.
        const UnpackStep escaping = planner.plan({QStringLiteral("a/../../evil"), time});
        // The zone is put back before the checks, since a failing QCOMPARE returns from the
        // function at once and would leave the changed zone to later tests.
        qputenv("TZ", before);
        tzset();
        QCOMPARE(same.action, UnpackStep::Skip);
        QCOMPARE(later.action, UnpackStep::Ask);
        QCOMPARE(fresh.action, UnpackStep::Extract);
        QCOMPARE(fresh.target, directory.filePath(QStringLiteral("new/fresh.c")));
        QCOMPARE(absolute.action, UnpackStep::Refuse);
        QCOMPARE(escaping.action, UnpackStep::Refuse);
        QVERIFY(escaping.target.isEmpty());
    }

    void unpackingAPackagedSolution_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("extracted");
        // "s.kwp" is in none of the lists: its file already has the entry's time and is skipped.
        // Yes overwrites "later.c", No passes over that file alone, and Cancel stops everything,
        // including "new.c" further down.
        QTest::newRow("Yes") << QMessageBox::Yes << true << QStringList{"later.c", "new.c"};
        QTest::newRow("No") << QMessageBox::No << true << QStringList{"new.c"};
        QTest::newRow("Cancel") << QMessageBox::Cancel << false << QStringList();
    }

    void unpackingAPackagedSolution()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, loaded);
        QFETCH(QStringList, extracted);
        QTemporaryDir directory;
        const QString into = directory.filePath(QStringLiteral("into"));
        const qint64 time = 1700000000;
        writeFile(into + QStringLiteral("/s.kwp"), solutionText, time);
        // Dated 100 seconds after the entry, which is what raises the question.
        writeFile(into + QStringLiteral("/later.c"), "mine", time + 100);
        FakeArchives archives;
        // "new.c" comes last on purpose: finding it among the extracted names shows that unpacking
        // went on past the question and both refused names.
        archives.list = {{QStringLiteral("s.kwp"), time},
                         {QStringLiteral("later.c"), time},
                         {QStringLiteral("/abs"), time},
                         {QStringLiteral("../evil"), time},
                         {QStringLiteral("new.c"), time}};
        setSolutionPackageArchives(&archives);
        WindowFixture f(m_environment.get());
        f.make();
        QStringList questions;
        // In order: the directory to unpack into, the overwrite question, and the report of
        // refused names. The question's text goes to questions, so keys.texts holds the report
        // alone.
        ModalKeys keys({typePath(into), pressButton(answer, &questions), ModalKeys::key(Qt::Key_Return)});
        const bool result = f.window->loadSolution(&f.tree.system, directory.filePath(QStringLiteral("s.kwr")),
                                                   nullptr, false);
        QCOMPARE(result, loaded);
        QCOMPARE(archives.extracted, extracted);
        QCOMPARE(questions, QStringList{into + QStringLiteral("/later.c exists and is dated later than package "
                                                              "file - overwrite?")});
        // "../evil" seen from "into" would land here, beside that directory.
        QVERIFY(!QFile::exists(directory.filePath(QStringLiteral("evil"))));
        if (loaded) {
            // The one report names both refused entries.
            QCOMPARE(keys.answered(), 3);
            QCOMPARE(keys.texts.size(), 1);
            QVERIFY(keys.texts.first().contains(QStringLiteral("/abs")));
            QVERIFY(keys.texts.first().contains(QStringLiteral("../evil")));
            // From here on the window works with the unpacked solution, not with the package it
            // came from.
            QCOMPARE(f.window->loadedSolutionFileName(), into + QStringLiteral("/s.kwp"));
        } else {
            // After Cancel the user's newer file still has its own content.
            QCOMPARE(readFile(into + QStringLiteral("/later.c")), QByteArray("mine"));
        }
    }

    void twoSolutionsAskWhichToOpen()
    {
        QTemporaryDir directory;
        const QString into = directory.filePath(QStringLiteral("into"));
        // Both files carry their entries' time of 5, so nothing is unpacked and only the choice
        // between the two solutions remains.
        writeFile(into + QStringLiteral("/a.kwp"), solutionText, 5);
        writeFile(into + QStringLiteral("/b.kwp"), solutionText, 5);
        FakeArchives archives;
        archives.list = {{QStringLiteral("a.kwp"), 5}, {QStringLiteral("b.kwp"), 5}};
        setSolutionPackageArchives(&archives);
        WindowFixture f(m_environment.get());
        f.make();
        QStringList titles;
        // The second answer is written out so that it can note the window title before typePath()
        // closes the dialog.
        ModalKeys keys({typePath(into), [&titles](QWidget *modal) {
                            titles.append(modal->windowTitle());
                            typePath(QFileInfo(modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                                                   ? QStringLiteral("b.kwp")
                                                   : QString())
                                         .absoluteFilePath())(modal);
                        }});
        f.window->loadSolution(&f.tree.system, directory.filePath(QStringLiteral("s.kwr")), nullptr, false);
        QVERIFY(archives.extracted.isEmpty());
        QCOMPARE(titles, QStringList{QStringLiteral("Open Solution")});
    }

    void packagingLeavesOutsideFilesOut()
    {
        QTemporaryDir directory;
        WindowFixture f(m_environment.get());
        // The solution sits one level down in "app", which leaves room for a file that is inside
        // the temporary directory but outside the solution's.
        f.tree.solution->setResolvedPath(directory.filePath(QStringLiteral("app/s.kwp")));
        ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        // One name for each case: two plain files, one that resolves to "shared/common.c" outside
        // "app", one with an unresolved macro, and a repeat of "main.c". None of them exists on
        // disk.
        for (const char *name : {"main.c", "src/util.c", "../shared/common.c", "$(Macro)/x.c", "main.c"}) {
            ProjectElement *file = f.tree.add(project, QStringLiteral("file"));
            file->setFileName(QString::fromLatin1(name));
        }
        FakeArchives archives;
        setSolutionPackageArchives(&archives);
        f.make();
        f.build();
        ModalKeys keys({typePath(directory.filePath(QStringLiteral("out.kwr"))), ModalKeys::key(Qt::Key_Return)});
        f.window->packageSolution();
        // The solution file goes first, the repeated "main.c" is packed once, and the outside file
        // and the macro path are absent.
        QCOMPARE(archives.written, (QStringList{"s.kwp", "main.c", "src/util.c"}));
        QCOMPARE(keys.texts.size(), 1);
        // The left-out file is reported by its resolved path, not by the "../shared/common.c"
        // written in the project.
        QVERIFY(keys.texts.first().contains(directory.filePath(QStringLiteral("shared/common.c"))));
    }

    void packagingWithoutThePackageLibrary()
    {
        QTemporaryDir directory;
        WindowFixture f(m_environment.get());
        f.tree.solution->setResolvedPath(directory.filePath(QStringLiteral("s.kwp")));
        f.make();
        f.build();
        // No archives are registered in this test. The answers still begin with the file dialog,
        // as the message is expected only after a package name has been chosen.
        ModalKeys keys({typePath(directory.filePath(QStringLiteral("out.kwr"))), ModalKeys::key(Qt::Key_Return)});
        f.window->packageSolution();
        QCOMPARE(keys.texts, QStringList{QStringLiteral("Packaging solutions is not available.")});
    }

    void loadErrorsAtTheirSourceLine()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("bad.kwp"));
        // The project element is never closed, so the end tag on the fourth line does not match.
        writeFile(path, "<?xml version=\"1.0\"?>\n<solution Name=\"S\">\n<project>\n</solution>\n");
        SolutionTree tree;
        TestGuiHost gui;
        gui.system = &tree.system;
        LoadHost host;
        ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow");
        // Pushed ahead of the load, which shows its message box before it returns.
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        QVERIFY(!window.loadSolution(&tree.system, path, nullptr, false));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Can't load project file")});
        // Two calls in a fixed order: the failure is logged first, then its place is shown.
        QCOMPARE(host.log.size(), 2);
        QVERIFY(host.log.at(0).startsWith(QStringLiteral("Project load failed|10000100|Reported error: ")));
        QVERIFY(host.log.at(0).endsWith(QStringLiteral("|37")));
        // Only the path is checked, and the final 1 below says the line is marked, unlike in the
        // import test, where it is 0.
        QVERIFY(host.log.at(1).startsWith(QStringLiteral("at ") + path + QLatin1Char(':')));
        QVERIFY(host.log.at(1).endsWith(QStringLiteral(" 1")));
    }

    void locationFromProgressLines()
    {
        QTemporaryDir directory;
        const QString solution = directory.filePath(QStringLiteral("s.kwp"));
        // Both names are relative to the solution's directory, and locate() takes them from this
        // file.
        writeFile(solution, "<solution cmakelists_file_name=\"build/CMakeLists.txt\" dts_overlay_file_name=\"ov.dts\"/>");
        const SolutionLoadError error(solution, QStringLiteral("load command failed"));
        const SolutionLoadReport::Location cmake = SolutionLoadReport::locate(
            error, {QStringLiteral("-- Configuring"), QStringLiteral("CMake Error at CMakeLists.txt:12 (add_executable):"),
                    QStringLiteral("CMake Error at other.cmake:3")},
            solution);
        // The progress line says just "CMakeLists.txt"; the path comes from the solution's
        // attribute, hence the "build" part.
        QCOMPARE(cmake.path, directory.filePath(QStringLiteral("build/CMakeLists.txt")));
        QCOMPARE(cmake.line, 11);
        QVERIFY(!cmake.deviceTreeFailed);
        const SolutionLoadReport::Location tree =
            SolutionLoadReport::locate(error, {QStringLiteral("FATAL ERROR: Unable to parse input tree")}, solution);
        QVERIFY(tree.deviceTreeFailed);
        // This message names no file or line, so only the flag is set and there is no position to
        // go to.
        QVERIFY(!tree.valid());
    }

    void missingLinkedProjectFailsTheLoad()
    {
        // The window's answer for every missing file: the load fails.
        ProjectWindowProjectFileNotFoundErrorHandler handler;
        QVERIFY(!handler.fileNotFound(QStringLiteral("missing.kwp")));
        QVERIFY(!handler.fileNotFound(QString()));
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("s.kwp"));
        // The solution itself is well-formed and "missing.kwp" is never written, so the link is
        // what makes the load fail.
        writeFile(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE Lumora_Project_File>\n<solution Name=\"S\">\n"
                        "  <import file_name=\"missing.kwp\"/>\n</solution>\n");
        SolutionTree tree;
        TestGuiHost gui;
        gui.system = &tree.system;
        LoadHost host;
        ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow");
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        QVERIFY(!window.loadSolution(&tree.system, path, nullptr, false));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Can't load project file")});
    }

    // The report of a failed load without a position of its own: a CMake
    // error line opens the file the solution names at that line, marked;
    // the device-tree compiler's failure opens the solution's overlay file.
    void reportOpensTheFileOfTheProgressLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("cmake error")
            << QStringList{"-- Configuring", "CMake Error at CMakeLists.txt:12 (add_executable):"}
            << QStringList{"at %1/build/CMakeLists.txt:11:0 1"};
        // The position in "ov.dts:3.1-2" is not used: the overlay is opened as a plain text file
        // without a line.
        QTest::newRow("device tree")
            << QStringList{"Error: ov.dts:3.1-2 syntax error", "FATAL ERROR: Unable to parse input tree"}
            << QStringList{"text %1/dts/ov.dts"};
        // The CMake place is shown first even though its line comes second in the output.
        QTest::newRow("both") << QStringList{"FATAL ERROR: Unable to parse input tree", "CMake Error at CMakeLists.txt:2"}
                              << QStringList{"at %1/build/CMakeLists.txt:1:0 1", "text %1/dts/ov.dts"};
        // Near misses: another fatal error and a CMake warning must open nothing.
        QTest::newRow("neither") << QStringList{"FATAL ERROR: something else", "CMake Warning at CMakeLists.txt:4"}
                                 << QStringList();
    }

    void reportOpensTheFileOfTheProgressLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, opened);
        QTemporaryDir directory;
        const QString solution = directory.filePath(QStringLiteral("s.kwp"));
        writeFile(solution, "<solution cmakelists_file_name=\"build/CMakeLists.txt\" dts_overlay_file_name=\"dts/ov.dts\"/>");
        LoadHost host;
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        SolutionLoadReport(nullptr).reportLoad(SolutionLoadError(solution, QStringLiteral("load command failed")), lines,
                                               solution);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Can't load project file")});
        // Every row starts with the same logged failure, its text followed by the solution's path.
        // Comparing the whole log also catches a file opened without cause.
        QStringList expected{QStringLiteral("Project load failed|10000100|Reported error: load command failed: ")
                             + solution + QStringLiteral("|37")};
        // The %1 in the data rows stands for the temporary directory, which does not exist yet
        // when the rows are built.
        for (const QString &line : std::as_const(opened))
            expected.append(line.arg(directory.path()));
        QCOMPARE(host.log, expected);
    }

    // Linking a solution file into the open one: its rows go below the
    // solution's row and the main window's reload is queued; a file that
    // does not read is reported at its line, not marked, and links nothing.
    void importSolution_data()
    {
        QTest::addColumn<QByteArray>("linked");
        QTest::addColumn<bool>("links");
        QTest::newRow("well-formed") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Lumora_Project_File>\n"
                                                   "<solution Name=\"Lib\">\n  <project Name=\"Driver\"/>\n</solution>\n")
                                     << true;
        QTest::newRow("XML error") << QByteArray("<?xml version=\"1.0\"?>\n<solution Name=\"Lib\">\n<project>\n</solution>\n")
                                   << false;
    }

    void importSolution()
    {
        QFETCH(QByteArray, linked);
        QFETCH(bool, links);
        QTemporaryDir directory;
        const QString own = directory.filePath(QStringLiteral("s.kwp"));
        writeFile(own, solutionText);
        const QString other = directory.filePath(QStringLiteral("lib/lib.kwp"));
        writeFile(other, linked);
        WindowFixture f(m_environment.get());
        f.tree.solution->setResolvedPath(own);
        f.make();
        ProjectItem *top = f.build();
        // Created after the fixture's window, so that the reload and the error place of the import
        // arrive here.
        LoadHost host;
        // The import acts from the current row, so the solution's row is selected first.
        f.window->listView()->setCurrentItem(top);
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        ModalKeys keys({typePath(other)});
        f.window->importSolution();
        QCOMPARE(keys.answered(), 1);
        // Still zero straight after the call in both rows, because the reload waits for the event
        // loop.
        QCOMPARE(host.reloads, 0);
        if (links) {
            QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
            QCOMPARE(top->childCount(), 1);
            auto *row = static_cast<ProjectItem *>(top->child(0));
            QVERIFY(row->element() && row->element()->isKind(ProjectElement::Solution));
            QCOMPARE(row->element()->displayName(), QStringLiteral("Lib"));
            QCOMPARE(row->childCount(), 1);
            QCOMPARE(static_cast<ProjectItem *>(row->child(0))->element()->displayName(), QStringLiteral("Driver"));
            // Runs the event loop until the queued reload has arrived.
            QTRY_COMPARE(host.reloads, 1);
            QVERIFY(host.log.isEmpty());
        } else {
            QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Can't load project file")});
            QCOMPARE(top->childCount(), 0);
            // The mismatched end tag of the fourth line.
            QCOMPARE(host.log.size(), 1);
            QVERIFY2(host.log.first().startsWith(QStringLiteral("at %1:3:").arg(other)), qPrintable(host.log.first()));
            QVERIFY(host.log.first().endsWith(QStringLiteral(" 0")));
            // Gives a wrongly queued reload time to run; without the wait the count would be zero
            // in any case.
            QTest::qWait(20);
            QCOMPARE(host.reloads, 0);
        }
    }

private:
    // Made in initTestCase() rather than with the test object, and kept until that object goes, so
    // it outlives the windows local to each test.
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// The test class is declared in this source file, so the moc output has to be included below for
// its Q_OBJECT code to be built.
TESSARY_GUI_TEST_MAIN(TestSolutionFiles)
#include "tst_solutionfiles.moc"
