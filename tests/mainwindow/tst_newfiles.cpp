// New files, new projects and added items of the main window: the file
// templates it offers with and without C++, the item each command hands
// on, adding existing files through the file dialog, the new-project
// command around its dialog, and the handler for solution files that
// cannot be written.

#include "projectexplorer/window/projectwindowprojectfilesaveerrorhandler.h"
#include "mainwindow/studiowindow/studiocommandservices.h"
#include "mainwindow/studiowindow/studionewitems.h"
#include "support/productidentity.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/solutiontreefixture.h"
#include "widgets/dialogs/newfiledialog.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A Project-window item over an element.
class TestItem : public ProjectWindowItem
{
public:
    // The item keeps the element pointer without owning it, so the element has to outlive the
    // item. Fixture ensures this by declaring its tree before its two items.
    TestItem(ProjectElement *element, const QString &name) : m_element(element), m_name(name) {}
    ProjectElement *projectElement() const override { return m_element; }
    Path path() const override { return Path(); }
    QString name() const { return m_name; }

private:
    ProjectElement *m_element;
    QString m_name;
};

// Turns the item a command handed on into text the rows can compare. A null pointer and an item of
// another class both fail the cast and give "none", so a command that passes no item is recorded
// instead of crashing the test.
QString itemName(ProjectWindowItem *item)
{
    auto *test = dynamic_cast<TestItem *>(item);
    return test ? test->name() : QStringLiteral("none");
}

// A project window whose answers the test sets beforehand and whose additions it reads afterwards.
// The current item, its kind and the active item are independent fields, so a row can change the
// kind alone and see whether the command still passes the item.
class ItemProjectWindow : public TestProjectWindow
{
public:
    ProjectWindowItem *currentProjectItem() const override { return currentItem; }
    int currentProjectItemKind() const override { return currentKind; }
    ProjectWindowItem *activeProjectItem() const override { return activeItem; }
    void addFileToProject(ProjectWindowItem *item, const QString &path) override
    {
        // Only the file name is logged, since the folder is a temporary one that differs on each
        // run. Adding b.c to the active item gives "active b.c".
        added.append(itemName(item) + QLatin1Char(' ') + QFileInfo(path).fileName());
    }
    bool refreshAfterAdding() const override { return refreshFlag; }
    // The refresh goes into the same list as the additions, so comparing the list also checks that
    // it comes once and after the last file.
    void refresh() override { added.append(QStringLiteral("refresh")); }

    ProjectWindowItem *currentItem = nullptr;
    // With kinds 1 and 2 the selection commands pass the current item on, with 4 and 9 they pass
    // null. The commands for the active project do not depend on it.
    int currentKind = 1;
    ProjectWindowItem *activeItem = nullptr;
    bool refreshFlag = false;
    QStringList added;
};

// The commands' own routing, with the dialogs they would run recorded.
class RoutingItems : public StudioNewItems
{
public:
    using StudioNewItems::StudioNewItems;
    void newFileDialog(ProjectWindowItem *item) override { calls.append("file " + itemName(item)); }
    void addExistingItems(ProjectWindowItem *item) override { calls.append("add " + itemName(item)); }
    // The flag tells the two callers apart: newProject gives "project S new",
    // addNewProjectToSolution gives "project S added". Without a project system the element is
    // null and the name becomes "none".
    void newProjectDialog(ProjectElement *element, bool newProject) override
    {
        calls.append(QStringLiteral("project %1 %2")
                         .arg(element ? element->displayName() : QStringLiteral("none"))
                         .arg(newProject ? "new" : "added"));
    }
    QStringList calls;
};

// Replaces only the question about stopping the debugger. The rest of the new-project command runs
// as it is, up to the dialog that the registered factory creates, whereas RoutingItems cuts the
// commands off before any dialog.
class DebuggerItems : public StudioNewItems
{
public:
    using StudioNewItems::StudioNewItems;
    bool confirmStopDebugger() override { return mayStop; }
    bool mayStop = true;
};

// The log and the result are globals because the command creates the dialog through a factory and
// the test never holds the object. The dialog writes through the pointer unchecked, so it must
// point to a living list before the command runs.
QStringList *projectDialogLog = nullptr;
int projectDialogResult = QDialog::Rejected;

class FakeNewProjectDialog : public QObject, public StudioNewProjectDialog
{
public:
    using QObject::QObject;
    // Logs the solution it is given and the mode as a plain number. The rows expect "set up S 2"
    // with a solution and "set up none 0" without a project system.
    void setUp(ProjectElement *solution, int mode) override
    {
        projectDialogLog->append(QStringLiteral("set up %1 %2")
                                     .arg(solution ? solution->displayName() : QStringLiteral("none"))
                                     .arg(mode));
    }
    void refresh() override { projectDialogLog->append(QStringLiteral("refresh")); }
    int run() override
    {
        projectDialogLog->append(QStringLiteral("run"));
        return projectDialogResult;
    }
};

// Records the rows and the current row of the next new-file dialog.
class NewFileDialogAnswer : public guitest::ModalAnswer
{
public:
    // Rejecting the dialog means its rows can be read without a template being chosen or a file
    // being created.
    NewFileDialogAnswer() : ModalAnswer(QDialog::Rejected) {}
    QStringList rows;
    QString current;

protected:
    void record(QWidget *modal) override
    {
        // For a modal window of another class nothing is recorded. The lists then stay empty and
        // the comparison in the test fails with a readable difference.
        auto *dialog = qobject_cast<NewFileDialog *>(modal);
        if (!dialog)
            return;
        // Joins the four parts of a template in the order the expected rows use, for example "C|C
        // File|Creates a C source file.|c". The sequence of the templates is kept, so the test
        // checks their order too.
        for (NewFileTemplate *kind : dialog->templates())
            rows.append(kind->category() + QLatin1Char('|') + kind->title() + QLatin1Char('|') + kind->description()
                        + QLatin1Char('|') + kind->extension());
        if (QTreeWidgetItem *item = dialog->templateList()->currentItem())
            current = item->text(0);
    }
};

// Members are initialised in the order they are declared, and the later ones use the earlier: the
// tree needs the directory for its path, the elements need the tree, and the items need the
// elements. Moving a member up can make it read one that is not built yet.
struct Fixture
{
    StudioSettings settings;
    QTemporaryDir directory;
    SolutionTree tree{directory.filePath(QStringLiteral("s.kwp"))};
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = tree.add(project, QStringLiteral("file"), QStringLiteral("f.c"));
    TestStudioWindow window;
    ItemProjectWindow projects;
    TestItem activeItem{project, QStringLiteral("active")};
    TestItem currentItem{file, QStringLiteral("current")};

    // The window gets the tree's project system here, so a test of the case without one has to
    // take it away again with useProjectSystem(nullptr) after building the fixture.
    Fixture()
    {
        window.useProjectSystem(&tree.system);
        projects.activeItem = &activeItem;
        projects.currentItem = &currentItem;
        projects.current = file;
    }
};

} // namespace

class TestNewFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void templatesFollowTheCppFlag_data()
    {
        QTest::addColumn<bool>("cpp");
        QTest::addColumn<QStringList>("rows");
        // These six rows do not depend on the flag. The two assembly rows differ only in their
        // extension, asm and s. With C++ three rows come before them, nine in all; without it two
        // do, which makes eight, and the header's description no longer mentions C++.
        const QStringList common{
            "Assembly|Assembly File|Creates an assembly language source file.|asm",
            "Assembly|Assembly File|Creates an assembly language source file.|s",
            "Assembly|Include File|Creates an assembly language include file.|inc",
            "Miscellaneous|JavaScript File|Creates a JavaScript file.|js",
            "Miscellaneous|XML File|Creates an XML file.|xml",
            "Miscellaneous|Text File|Creates a text file.|txt",
        };
        QTest::newRow("with C++") << true
                                  << QStringList{"C|C++ File|Creates a C++ source file.|cpp",
                                                 "C|C File|Creates a C source file.|c",
                                                 "C|Header File|Creates a C/C++ header file.|h"}
                                         + common;
        QTest::newRow("without C++") << false
                                     << QStringList{"C|C File|Creates a C source file.|c",
                                                    "C|Header File|Creates a C header file.|h"}
                                            + common;
    }

    void templatesFollowTheCppFlag()
    {
        QFETCH(bool, cpp);
        QFETCH(QStringList, rows);
        Fixture fixture;
        // The flag is global to the program, so its old value is kept and put back for the tests
        // that follow.
        const bool was = cppSupported();
        setCppSupported(cpp);
        // The answer has to exist before the command runs, because newFile returns only after its
        // modal dialog has been closed.
        NewFileDialogAnswer answer;
        StudioNewItems::of(&fixture.window)->newFile();
        // Restored ahead of the checks: a failing QVERIFY or QCOMPARE returns from the function at
        // once and would otherwise leave the changed flag to later rows.
        setCppSupported(was);
        QVERIFY(answer.answered());
        QCOMPARE(answer.rows, rows);
        // The C file is preselected in both rows. With C++ it is the second template, after the
        // C++ file, so the dialog does not simply select its first row.
        QCOMPARE(answer.current, QStringLiteral("C File (.c)"));
    }

    void commandsHandTheirItems_data()
    {
        // The rows pair a command with the kind of the current item and the single call expected
        // from it. "addNewFileToActiveProject" with kind 4 still gives "file active", while
        // "addNewFileToSelection" with the same kind gives "file none".
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("currentKind");
        QTest::addColumn<bool>("withSystem");
        QTest::addColumn<QString>("call");
        QTest::newRow("newFile") << "newFile" << 1 << true << "file active";
        QTest::newRow("addNewFileToActiveProject") << "addNewFileToActiveProject" << 4 << true << "file active";
        QTest::newRow("addNewFileToSelection") << "addNewFileToSelection" << 1 << true << "file current";
        QTest::newRow("addNewFileToSelection kind 4") << "addNewFileToSelection" << 4 << true << "file none";
        QTest::newRow("addNewFileToSelection kind 9") << "addNewFileToSelection" << 9 << true << "file none";
        QTest::newRow("addExistingFileToActiveProject")
            << "addExistingFileToActiveProject" << 9 << true << "add active";
        QTest::newRow("addExistingFileToSelection") << "addExistingFileToSelection" << 2 << true << "add current";
        QTest::newRow("addExistingFileToSelection kind 4") << "addExistingFileToSelection" << 4 << true << "add none";
        QTest::newRow("addExistingFileToSelection kind 9") << "addExistingFileToSelection" << 9 << true << "add none";
        QTest::newRow("addNewProjectToSolution") << "addNewProjectToSolution" << 1 << true << "project S added";
        QTest::newRow("newProject") << "newProject" << 1 << true << "project S new";
        QTest::newRow("newProject without project system") << "newProject" << 1 << false << "project none new";
    }

    void commandsHandTheirItems()
    {
        QFETCH(QString, command);
        QFETCH(int, currentKind);
        QFETCH(bool, withSystem);
        QFETCH(QString, call);
        Fixture fixture;
        fixture.projects.currentKind = currentKind;
        if (!withSystem)
            fixture.window.useProjectSystem(nullptr);
        RoutingItems items(&fixture.window);
        // Calling by name lets the command be a table column. It works only for slots and
        // invokable methods; for an unknown name invokeMethod returns false and the check fails.
        QVERIFY(QMetaObject::invokeMethod(&items, command.toLatin1().constData()));
        // Comparing with a list of one entry also shows that the command opened no second dialog.
        QCOMPARE(items.calls, QStringList{call});
    }

    void addingExistingFilesAsksForEachInOrder_data()
    {
        QTest::addColumn<bool>("refreshFlag");
        QTest::addColumn<QStringList>("added");
        // The expected order is b.c before a.c, as typed into the dialog and not sorted by name,
        // so a command that sorted the files would fail here.
        QTest::newRow("no refresh") << false << QStringList{"active b.c", "active a.c"};
        QTest::newRow("refresh") << true << QStringList{"active b.c", "active a.c", "refresh"};
    }

    void addingExistingFilesAsksForEachInOrder()
    {
        QFETCH(bool, refreshFlag);
        QFETCH(QStringList, added);
        Fixture fixture;
        fixture.projects.refreshFlag = refreshFlag;
        const QDir folder(fixture.directory.path());
        // The files stay empty, since the project window records their names and never reads them.
        // Each QFile closes its file when it goes out of scope.
        for (const char *name : {"a.c", "b.c"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString shownDirectory;
        QString caption;
        // The command blocks inside the modal dialog, so the zero timer is started first and fires
        // from the dialog's own event loop. Capturing by reference works because this function is
        // still running then.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shownDirectory = dialog->directory().absolutePath();
            caption = dialog->windowTitle();
            // This is the object name of the line edit in Qt's own file dialog; a native dialog
            // has no such child. Names in quotes are read as separate files, which is how two are
            // chosen at once.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("\"b.c\" \"a.c\""));
            // QFileDialog makes accept protected while QDialog has it public. The cast gets past
            // that, and the virtual call still runs the file dialog's version.
            static_cast<QDialog *>(dialog)->accept();
        });
        StudioNewItems::of(&fixture.window)->addExistingFileToActiveProject();
        QCOMPARE(fixture.projects.added, added);
        // The fixture's solution file s.kwp lies in this directory, so the dialog is expected to
        // start there.
        QCOMPARE(shownDirectory, QFileInfo(fixture.directory.path()).absoluteFilePath());
        QCOMPARE(caption, QStringLiteral("Add Existing Items"));
    }

    void newProjectCommandAroundItsDialog_data()
    {
        QTest::addColumn<bool>("mayStop");
        QTest::addColumn<bool>("withSystem");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("perspectives");
        const QStringList run{"set up S 2", "refresh", "run"};
        // The result is Accepted on purpose: the empty log shows that the refusal ended the
        // command before the dialog was set up, not that the dialog was cancelled.
        QTest::newRow("debugger may not stop") << false << true << int(QDialog::Accepted) << QStringList{}
                                               << QStringList{};
        QTest::newRow("accepted") << true << true << int(QDialog::Accepted) << run << QStringList{"Standard"};
        // Acceptance still updates the window in this row, but without a project system no
        // perspective is applied.
        QTest::newRow("accepted without project system")
            << true << false << int(QDialog::Accepted) << QStringList{"set up none 0", "refresh", "run"}
            << QStringList{};
        QTest::newRow("cancelled") << true << true << int(QDialog::Rejected) << run << QStringList{};
    }

    void newProjectCommandAroundItsDialog()
    {
        QFETCH(bool, mayStop);
        QFETCH(bool, withSystem);
        QFETCH(int, result);
        QFETCH(QStringList, log);
        QFETCH(QStringList, perspectives);
        Fixture fixture;
        if (!withSystem)
            fixture.window.useProjectSystem(nullptr);
        QStringList events;
        // Log and result are set before the factory is registered, so a dialog it creates finds
        // both ready.
        projectDialogLog = &events;
        projectDialogResult = result;
        LaterObjects::instance().registerFactory(QStringLiteral("NewProjectDialog"),
                                                 [](QObject *parent) { return new FakeNewProjectDialog(parent); });
        DebuggerItems items(&fixture.window);
        items.mayStop = mayStop;
        // Building the fixture may already have updated the window and applied a perspective. The
        // count is therefore compared with this starting value, and the list of perspectives is
        // emptied below.
        const int updatesBefore = fixture.window.updateCalls;
        fixture.projects.perspectives.clear();
        items.newProject();
        // The factory and the pointer to the local list are removed before the first check,
        // because a failing check returns early and would leave later tests a pointer to a list
        // that no longer exists.
        LaterObjects::instance().unregisterFactory(QStringLiteral("NewProjectDialog"));
        projectDialogLog = nullptr;
        QCOMPARE(events, log);
        QCOMPARE(fixture.projects.perspectives, perspectives);
        // Acceptance applies the state again, which refreshes the commands.
        QCOMPARE(fixture.window.updateCalls > updatesBefore, mayStop && result == QDialog::Accepted);
    }

    void saveErrorHandlerAnswers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("belowAFile");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("ignoreErrors");
        QTest::addColumn<bool>("writable");
        // The flag starts as the opposite of what Cancel and Ignore must leave: Cancel turns true
        // into false, Ignore turns false into true. Overwrite starts with true and keeps it. Only
        // an overwrite that works returns true and makes the file writable.
        QTest::newRow("Cancel") << int(StudioDialog::Cancel) << false << false << false << false;
        QTest::newRow("Ignore") << int(StudioDialog::Ignore) << false << false << true << false;
        QTest::newRow("Overwrite") << int(StudioDialog::Overwrite) << false << true << true << true;
        QTest::newRow("Overwrite below a regular file")
            << int(StudioDialog::Overwrite) << true << false << true << false;
    }

    void saveErrorHandlerAnswers()
    {
        QFETCH(int, button);
        QFETCH(bool, belowAFile);
        QFETCH(bool, result);
        QFETCH(bool, ignoreErrors);
        QFETCH(bool, writable);
        StudioSettings settings;
        QTemporaryDir directory;
        // A regular file used as if it were a folder: "blocker/s.kwp" can neither exist nor be
        // made writable, even by a user with all rights, so Overwrite has to report failure there.
        QFile blocker(directory.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = belowAFile ? directory.filePath(QStringLiteral("blocker/s.kwp"))
                                        : directory.filePath(QStringLiteral("s.kwp"));
        if (!belowAFile) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // Leaves out the owner's write bit, the one that the last check reads back. Reading
            // the permission instead of trying to write gives the same result for every user.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                    | QFileDevice::ReadOther));
        }
        SolutionTree tree(path);
        TestStudioWindow window;
        ProjectWindowProjectFileSaveErrorHandler handler(&window);
        // Cancel clears what an earlier Ignore set; the others leave it or set it.
        handler.ignoreErrors = button != int(StudioDialog::Ignore);
        frameworktest::MessageBoxAnswer answer(button);
        const QString reason = QStringLiteral("cannot create a file beside %1: Permission denied").arg(path);
        QCOMPARE(handler.saveFailed(tree.solution, reason), result);
        QVERIFY(answer.answered());
        QCOMPARE(answer.heading(), QStringLiteral("Cannot save solution"));
        // The box puts the path before the reason it was passed, so the path appears twice in the
        // full text: once from the handler and once from the reason.
        QCOMPARE(answer.text(), QStringLiteral("Cannot write %1: %2.").arg(path, reason));
        QCOMPARE(handler.ignoreErrors, ignoreErrors);
        // Below the regular file there is no solution file whose permissions could be read, so
        // that row skips the check.
        if (!belowAFile)
            QCOMPARE(bool(QFileInfo(path).permissions() & QFileDevice::WriteOwner), writable);
    }
};

TESSARY_GUI_TEST_MAIN(TestNewFiles)
#include "tst_newfiles.moc"
