// The Project window around a solution's life: the open branches and the
// login in the session, renaming rows in place, emptying the window when
// the solution closes, CMake inputs changed on disk, and where the window
// docks in each perspective.

#include "tests/filetimes.h"
#include "tests/guitest.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "projectexplorer/core/refreshqueues.h"
#include "projectexplorer/tree/projectlistview.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;

namespace {

// A Project window over a small solution: S holds the project App, which holds the sibling folders
// Sources and Headers. Tests reach the rows through the element pointers and window->itemOf().
struct SessionFixture : WindowFixture {
    ProjectElement *project = nullptr;
    ProjectElement *folder = nullptr;
    ProjectElement *other = nullptr;

    explicit SessionFixture(EnvironmentFixture *settings, const QString &solution = QStringLiteral("/w/s.kwp"))
        : WindowFixture(settings)
    {
        tree.solution->setResolvedPath(solution);
        project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("App"));
        folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Sources"));
        other = tree.add(project, QStringLiteral("folder"), QStringLiteral("Headers"));
        // The elements must all be in the tree by now: make() and build() run last, and from then
        // on itemOf() finds a row for each of them. An element added later would not be covered by
        // this build.
        make();
        build();
    }
    // Saves the session below a new root element and returns that element. It is a handle to a
    // node of the document, so whatever is appended to it later is seen by a restore that reads
    // the same document.
    QDomElement write(QDomDocument &document)
    {
        QDomElement parent = document.createElement(QStringLiteral("ProjectExplorerWindow"));
        document.appendChild(parent);
        window->saveSessionState(document, parent, QString());
        return parent;
    }
    QStringList recordPaths(const QDomElement &parent) const
    {
        QStringList paths;
        for (QDomElement record = parent.firstChildElement(QStringLiteral("ProjectSessionItem")); !record.isNull();
             record = record.nextSiblingElement(QStringLiteral("ProjectSessionItem")))
            paths.append(record.attribute(QStringLiteral("path")));
        return paths;
    }
    // Plays the end of an in-place edit: the row already shows the typed text when itemRenamed()
    // is called, and the window then accepts it or keeps the old name.
    void rename(ProjectElement *element, const QString &text)
    {
        ProjectItem *row = window->itemOf(element);
        row->setText(0, text);
        window->itemRenamed(row, 0);
    }
};

} // namespace

class TestProjectSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    // The queue is static and shared by all tests. Runs after every test and every data row, so
    // unused answers and logged titles do not reach the next one.
    void cleanup() { MessageBoxAnswerQueue::clear(); }

    void openBranchesWrittenAndRestored()
    {
        // Declared outside the block because they are all that passes from the first window to the
        // second.
        QDomDocument document;
        QDomElement parent;
        {
            // This window is gone at the end of the block, so the rows opened later can owe their
            // state only to the document.
            SessionFixture f(m_environment.get());
            f.window->itemOf(f.tree.solution)->setExpanded(true);
            f.window->itemOf(f.project)->setExpanded(true);
            f.window->itemOf(f.folder)->setExpanded(true);
            parent = f.write(document);
            QVERIFY(f.recordPaths(parent).contains(QStringLiteral("S;App;Sources")));
            // No provider connected: no login element.
            QVERIFY(parent.firstChildElement(QStringLiteral("SourceCodeControlLogin")).isNull());
        }
        SessionFixture f(m_environment.get());
        // The saved record still says S;App;Sources, which now leads nowhere. The row's text is
        // brought into line as well, so the old name is left neither in the element nor in the
        // row.
        f.folder->setDisplayName(QStringLiteral("Renamed"));
        f.window->itemOf(f.folder)->updateText();
        // An empty part of the path is dropped; a record whose names lead
        // nowhere is skipped.
        QDomElement extra = document.createElement(QStringLiteral("ProjectSessionItem"));
        // Splits into S, an empty part, App, Headers and another empty part; without the empty
        // ones it leads to Headers. That folder was not opened before saving, so only this record
        // can open it.
        extra.setAttribute(QStringLiteral("path"), QStringLiteral("S;;App;Headers;"));
        parent.appendChild(extra);
        // Filled in beforehand, so that the emptying checked below can be seen to happen.
        f.window->state().sourceControlLogin.set(QStringLiteral("bob"), QStringLiteral("pw"));
        f.window->state().sourceControlLoginKnown = true;
        f.window->restoreSessionState(document, parent, QString());
        QVERIFY(f.window->itemOf(f.project)->isExpanded());
        QVERIFY(f.window->itemOf(f.other)->isExpanded());
        // The unmatched record must not stop the others: App and Headers are open although the
        // path to this folder failed.
        QVERIFY(!f.window->itemOf(f.folder)->isExpanded());
        // Read without a login element: the login is emptied.
        QCOMPARE(f.window->state().sourceControlLogin.user(), QString());
        QCOMPARE(f.window->state().sourceControlLogin.password(), QString());
        QVERIFY(!f.window->state().sourceControlLoginKnown);
    }

    void renames_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("name");
        // The number of undo records the rename must leave: one for an accepted name, none when
        // the name stays as it was.
        QTest::addColumn<int>("records");
        // Typing the row's own name again is refused with a message, just like a sibling's name.
        // Empty text also keeps the old name, but without a message.
        QTest::newRow("own name") << "folder" << "Sources" << true << "Sources" << 0;
        QTest::newRow("sibling's name") << "folder" << "Headers" << true << "Sources" << 0;
        QTest::newRow("empty text") << "folder" << "" << false << "Sources" << 0;
        QTest::newRow("new folder name") << "folder" << "Code" << false << "Code" << 1;
        QTest::newRow("new project name") << "project" << "Tool" << false << "Tool" << 1;
        QTest::newRow("new solution name") << "solution" << "Suite" << false << "Suite" << 1;
    }

    void renames()
    {
        QFETCH(QString, target);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(QString, name);
        QFETCH(int, records);
        SessionFixture f(m_environment.get());
        ProjectElement *element = target == QLatin1String("folder")    ? f.folder
                                  : target == QLatin1String("project") ? f.project
                                                                       : f.tree.solution;
        // Queued before the rename so that a refusal's message box is answered without a user. An
        // accepted name leaves the answer unused, and cleanup() drops it.
        MessageBoxAnswerQueue::push({StudioDialog::Ok});
        f.rename(element, text);
        QCOMPARE(MessageBoxAnswerQueue::log(), refused ? QStringList{QStringLiteral("Rename error")} : QStringList());
        QCOMPARE(element->displayName(), name);
        // Tests for the name within the row's text, so anything else the row may show beside it
        // does not matter.
        QCOMPARE(f.window->itemOf(element)->text(0).contains(name), true);
        QCOMPARE(f.window->state().undoStack.size(), records);
        // Undo has to bring back the name given by the fixture: Sources renamed to Code is Sources
        // again. A refused or empty name left no record, so there is nothing to undo.
        if (records) {
            QCOMPARE(f.window->state().undoStack.last().kind, UndoRecord::ItemRenamed);
            f.window->undo();
            QCOMPARE(element->displayName(), target == QLatin1String("folder")    ? QStringLiteral("Sources")
                                             : target == QLatin1String("project") ? QStringLiteral("App")
                                                                                  : QStringLiteral("S"));
        }
    }

    void clearLeavesTheEmptyWindow()
    {
        // Each piece of state is given a value before the single clear() call, so that the checks
        // after it are not met by a window that was empty from the start.
        QTemporaryDir directory;
        const QString temporary = directory.filePath(QStringLiteral("scratch.txt"));
        QFile scratch(temporary);
        QVERIFY(scratch.open(QIODevice::WriteOnly));
        scratch.close();
        SessionFixture f(m_environment.get());
        ProjectWindow *window = f.window.get();
        window->setWindowTitle(QStringLiteral("Project Explorer - S"));
        window->setActiveProjectItem(window->itemOf(f.project));
        window->listView()->setCurrentItem(window->itemOf(f.folder));
        window->scheduleRefresh(window->itemOf(f.folder));
        // Both records hold a pointer to a row. The rows go when the list is emptied, so the
        // stacks have to be emptied with them or a later undo would use a row that is gone.
        window->state().undoStack.append({window->itemOf(f.folder), nullptr, QStringLiteral("Old"), UndoRecord::ItemRenamed});
        window->state().redoStack.append({window->itemOf(f.folder), nullptr, QStringLiteral("New"), UndoRecord::ItemRenamed});
        window->rememberFileItem(window->itemOf(f.folder));
        window->state().temporaryFiles.append(Path(temporary));
        // The two debug commands as the main window makes them, with the
        // active project's name as their argument.
        QList<StudioAction *> debugCommands;
        // The window finds these commands by name through the host, so they must be in the host's
        // table before clear() is called.
        for (const char *name : {"DebugDownloadActive", "DebugVerifyActive"}) {
            auto *command = new StudioAction(QString::fromLatin1(name), QStringLiteral("&Run%1"), QKeySequence(),
                                             &f.host.owner, name);
            command->setMenuTextArgument(QStringLiteral("App"));
            // The %1 directly follows the word, so the space before "App" comes from filling in
            // the argument and not from the text.
            QCOMPARE(command->text(), QStringLiteral("&Run App"));
            f.host.commands.insert(QString::fromLatin1(name), command);
            debugCommands.append(command);
        }
        window->clear();
        for (StudioAction *command : std::as_const(debugCommands)) {
            // The argument and the text built from it are checked separately, because the menu
            // shows the text: a stale one would still name the closed project.
            QCOMPARE(command->menuTextArgument(), QString());
            QVERIFY(!command->text().contains(QStringLiteral("App")));
        }
        QCOMPARE(window->listView()->topLevelItemCount(), 0);
        QVERIFY(window->refreshQueues().isEmpty());
        QCOMPARE(window->activeProjectItem(), nullptr);
        // The lookup from element to row is emptied as well, not just the visible list.
        QCOMPARE(window->itemOf(f.project), nullptr);
        QCOMPARE(window->windowTitle(), QStringLiteral("Project Explorer"));
        QVERIFY(window->state().undoStack.isEmpty());
        QVERIFY(window->state().redoStack.isEmpty());
        QVERIFY(window->recentFiles().isEmpty());
        QVERIFY(window->state().deletedItems.isEmpty());
        QVERIFY(!window->state().clipboardElement);
        // The file itself is removed from the disk, besides being dropped from the window's list.
        QVERIFY(!QFile::exists(temporary));
        QVERIFY(window->state().temporaryFiles.isEmpty());
        QCOMPARE(f.host.toolsElement, nullptr);
        QVERIFY(!window->state().sourceControlConnected);
        QVERIFY(f.host.clears > 0);
        // The solution is also taken out of the system that held it, so nothing can reach the
        // closed one from there.
        QCOMPARE(f.tree.system.solution(), nullptr);
    }

    void changedCMakeInputs()
    {
        QTemporaryDir directory;
        const QString lists = directory.filePath(QStringLiteral("CMakeLists.txt"));
        const QString depends = directory.filePath(QStringLiteral("cmake/deps.cmake"));
        QVERIFY(QDir(directory.path()).mkpath(QStringLiteral("cmake")));
        for (const QString &path : {lists, depends}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
        }
        SessionFixture f(m_environment.get(), directory.filePath(QStringLiteral("s.kwp")));
        // The two attributes cover both kinds of path: a relative name here and an absolute one in
        // the list below. That list also has an empty entry and a file that does not exist, and
        // neither of them may lead to a question.
        f.tree.solution->setAttribute(QStringLiteral("cmakelists_file_name"), QStringLiteral("CMakeLists.txt"));
        f.tree.solution->setAttribute(QStringLiteral("cmake_depends_on"),
                                      QStringLiteral(";missing.cmake;") + depends);
        // The command has to exist before the spy can be attached to its action.
        f.host.addCommand(QStringLiteral("RunCMakeDialog"), QKeySequence());
        QSignalSpy runs(f.host.command(QStringLiteral("RunCMakeDialog")), &QAction::triggered);
        // Puts the load 100 seconds into the past. A file time 50 seconds after it is then later
        // than the load but still not in the future.
        const QDateTime loaded = QDateTime::currentDateTime().addSecs(-100);
        f.window->state().solutionLoadedAt = loaded;
        // Not later than the load: nothing asks.
        for (const QString &path : {lists, depends}) {
            QFile file(path);
            // A file must be open before its time can be set. ReadWrite is used because WriteOnly
            // alone would empty it.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(loaded.addSecs(-5), QFileDevice::FileModificationTime));
        }
        // The two calls differ: checkExternalChanges() asks about each changed input, while
        // solutionChangedOnDisk() only reports whether there is one. Both must be quiet while the
        // inputs are older than the load.
        QVERIFY(!f.window->checkExternalChanges());
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
        QVERIFY(!f.window->solutionChangedOnDisk(&f.tree.system));
        for (const QString &path : {lists, depends}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(loaded.addSecs(50), QFileDevice::FileModificationTime));
        }
        // Reported to the main window's activation without a question; the
        // relative one is found beside the solution; "&No" keeps it quiet
        // until the next load, "&Yes" runs the CMake dialog.
        QVERIFY(f.window->solutionChangedOnDisk(&f.tree.system));
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
        // The answers are used in order: No for CMakeLists.txt, then Yes for deps.cmake. Only the
        // declined file joins the ignored list, and only the accepted one triggers the command.
        // The result is false both times, so a changed input alone does not count as a changed
        // solution file.
        MessageBoxAnswerQueue::push({StudioDialog::No, StudioDialog::Yes});
        QVERIFY(!f.window->checkExternalChanges());
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 2);
        QCOMPARE(f.window->state().ignoredExternalChanges, QList<Path>{Path(lists)});
        QCOMPARE(runs.count(), 1);
        MessageBoxAnswerQueue::clear();
        // Only deps.cmake asks now: Yes did not put it on the ignored list, and its time is still
        // later than the recorded load. CMakeLists.txt stays quiet, so one answer is enough.
        MessageBoxAnswerQueue::push({StudioDialog::No});
        QVERIFY(!f.window->checkExternalChanges());
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 1);
        // Both declined: nothing is left to report.
        QVERIFY(!f.window->solutionChangedOnDisk(&f.tree.system));
    }

    // A solution file written after the load (its time set, never waited
    // for) is a change the main window offers to reload; an untouched one
    // is none, and no question is asked either way.
    void changedSolutionFile_data()
    {
        // Seconds added to the file's first time when it is written again; 0 keeps that time
        // exactly.
        QTest::addColumn<int>("shift");
        QTest::addColumn<QByteArray>("added"); // appended by the other program
        QTest::addColumn<bool>("changed");
        QTest::newRow("untouched") << 0 << QByteArray() << false;
        QTest::newRow("written later") << 100 << QByteArray() << true;
        // A time before the first one counts as well, so the solution file is compared for any
        // difference. The CMake inputs, in contrast, count only when later than the load.
        QTest::newRow("set back") << -100 << QByteArray() << true;
        // What whole seconds or milliseconds of the time alone miss.
        QTest::newRow("the same time, another size") << 0 << QByteArray("<!-- edited -->\n") << true;
    }

    void changedSolutionFile()
    {
        QFETCH(int, shift);
        QFETCH(QByteArray, added);
        QFETCH(bool, changed);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("s.kwp"));
        const QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE Lumora_Project_File>\n"
                                "<solution Name=\"S\" version=\"2\">\n  <project Name=\"App\"/>\n</solution>\n";
        // Starts 1000 seconds back, so a shift of 100 gives a time 900 seconds ago and -100 gives
        // one 1100 seconds ago, neither in the future. The part added to the whole seconds is the
        // same in both writes, so it cannot cause a difference by itself.
        const qint64 written = (QDateTime::currentSecsSinceEpoch() - 1000) * filetimes::perSecond + 123456789;
        QVERIFY(filetimes::writeWithTime(path, text, written));
        WindowFixture f(m_environment.get());
        f.make();
        // The solution is read from the real file, so the window has its state at load time to
        // compare with. SessionFixture builds its solution in memory and would not do here.
        QVERIFY(f.window->loadSolution(&f.tree.system, path, nullptr, false));
        // The baseline: right after loading nothing may be reported, or a true result further down
        // would prove nothing.
        QVERIFY(!f.window->checkExternalChanges());
        // The untouched row skips the second write altogether. The size row writes the longer text
        // with a shift of 0, so the time is equal and only the contents differ.
        if (shift || !added.isEmpty())
            QVERIFY(filetimes::writeWithTime(path, text + added, written + shift * filetimes::perSecond));
        QCOMPARE(f.window->checkExternalChanges(), changed);
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
        // The file on disk stays as it was changed, so the false result below comes from the
        // solution being closed.
        f.window->clear();
        // Without a solution nothing has changed.
        QVERIFY(!f.window->checkExternalChanges());
    }

    void defaultDockSite_data()
    {
        QTest::addColumn<QString>("perspective");
        QTest::addColumn<QString>("site");
        // The site is compared as a whole string, including the leading caret, which the Debug row
        // alone does not have.
        QTest::newRow("Standard") << "Standard" << "^DockRightTop";
        QTest::newRow("Properties") << "Properties" << "^DockRightTop";
        QTest::newRow("Debug") << "Debug" << "DockRightTop";
    }

    void defaultDockSite()
    {
        QFETCH(QString, perspective);
        QFETCH(QString, site);
        SessionFixture f(m_environment.get());
        QCOMPARE(f.window->dockSite(perspective), site);
    }

private:
    // Made once in initTestCase() and lent to every fixture as a plain pointer. The fixtures are
    // locals of the test functions, so they are gone before it is.
    std::unique_ptr<EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestProjectSession)
#include "tst_projectsession.moc"
