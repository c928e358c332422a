// The Project window's current row: what it shows in the properties
// window, how often it reloads it, the edit-state properties per kind of
// row, the edit commands left alone while an editor has the focus, and
// following the editor's file through the recent rows and the search.

#include "tests/guitest.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "project/projectpropertyvalue.h"

#include <QLineEdit>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;

// Drives a ProjectWindow through a recording host and compares what the host noted with what the
// current row should cause. A test makes the window, adds elements to the fixture's tree, and
// calls build() before asking itemOf() for rows; then it moves the current row or calls refresh().
// Loads, clears, titles and selected properties are read back from the host, while the edit states
// are asked of the window directly. Window and tree are new in each test, but one environment
// object serves them all.
class TestCommandState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void propertyRowWithoutConfiguration();
    void reloadsOnlyWhenForcedOrChanged();
    void pasteUntouchedWhileEditorHasFocus();
    void editStates_data();
    void editStates();
    void editorFileFollowed();

private:
    // A setting written by one test, such as the number editStates sets, goes into the same object
    // the next test's window is made with.
    std::unique_ptr<EnvironmentFixture> m_environment;
};

void TestCommandState::propertyRowWithoutConfiguration()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    f.build();
    auto definition = testDefinition(QStringLiteral("test_value"), PropertyClass::String);
    // The row is hung under the project's row by hand. Its value gets an empty configuration name,
    // and the first check below expects the window to show "Common" for it.
    auto *row = new ProjectItem(window->itemOf(project), nullptr, project,
                                std::make_unique<ProjectPropertyValue>(&f.tree.system, definition.get(), QString(), project));
    window->listView()->setCurrentItem(row);
    QCOMPARE(f.host.shownConfiguration, QStringLiteral("Common"));
    QCOMPARE(f.host.shownTitle, QStringLiteral("Project 'P' Properties"));
    // Reads the last selected property. With an empty list the index is -1, for which value()
    // gives an empty string, so the comparison fails instead of reading out of bounds.
    QCOMPARE(f.host.selectedProperties.value(f.host.selectedProperties.size() - 1), QStringLiteral("test_value"));
    // The row was built with the project as its element, yet a property row must not pass for an
    // element row, so both answers are null.
    QCOMPARE(window->currentElement(), nullptr);
    QCOMPARE(window->currentElementItem(), nullptr);
    // The main window's questions: no item to add to, and the row's kind.
    ProjectWindowInterface *asked = window;
    QCOMPARE(asked->currentProjectItem(), nullptr);
    QCOMPARE(asked->currentProjectItemKind(), int(ProjectItem::Property));
    window->listView()->setCurrentItem(window->itemOf(project));
    // QCOMPARE needs both sides to have the same type, hence the cast to the base class the
    // interface returns.
    QCOMPARE(asked->currentProjectItem(), static_cast<ProjectWindowItem *>(window->itemOf(project)));
    QCOMPARE(asked->currentProjectItemKind(), int(ProjectItem::Project));
}

void TestCommandState::reloadsOnlyWhenForcedOrChanged()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    f.build();
    window->listView()->setCurrentItem(window->itemOf(project));
    // The baseline is taken after the row became current, so the load caused by selecting it does
    // not count. From n loads, two unforced refreshes leave n, the forced one makes n + 1, and
    // moving to the solution makes n + 2 without any force.
    const int loads = f.host.propertyLoads;
    window->refresh(false);
    window->refresh(false);
    QCOMPARE(f.host.propertyLoads, loads);
    window->refresh(true);
    QCOMPARE(f.host.propertyLoads, loads + 1);
    window->listView()->setCurrentItem(window->itemOf(f.tree.solution));
    QCOMPARE(f.host.propertyLoads, loads + 2);
    window->listView()->setCurrentItem(nullptr);
    // With no current row there is nothing to load and the host is told to clear. Clears from
    // earlier steps may be in the count, so it is checked against zero and not for an exact
    // number.
    QVERIFY(f.host.clears > 0);
}

void TestCommandState::pasteUntouchedWhileEditorHasFocus()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    f.build();
    // Editor and tree share one top-level widget so that the focus can move between them. It is
    // declared after the fixture and therefore destroyed before it.
    QWidget top;
    auto *editor = new QLineEdit(&top);
    window->setParent(&top);
    top.resize(400, 300);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    QAction *paste = f.host.commands.value(QStringLiteral("EditPaste"));
    QAction *copy = f.host.commands.value(QStringLiteral("EditCopy"));
    window->listView()->setCurrentItem(window->itemOf(project));
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    // Paste is switched on by hand although the clipboard is empty and the current row is a
    // project. Had the refresh touched the command, it would have gone back to disabled and the
    // check would show it.
    paste->setEnabled(true);
    window->refresh(false);
    QVERIFY(paste->isEnabled());
    // With the focus in the tree the states follow the current row.
    window->listView()->setFocus();
    // The focus may arrive only after events have been processed, so the check is retried rather
    // than made once.
    QTRY_VERIFY(window->listView()->hasFocus());
    window->refresh(false);
    QVERIFY(!paste->isEnabled());
    QVERIFY(copy->isEnabled());
    // A widget deletes its children. Without this the top widget would delete the window, which
    // the fixture still refers to.
    window->setParent(nullptr);
}

// Rows: the solution, a linked solution, a project, a folder, a file, a
// property and a configuration node; the clipboard holds nothing, a
// project or a folder.
void TestCommandState::editStates_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected"); // c(opy) p(aste) r(ename) d(elete) f(older)
    // The expected letters stand in the order in which editStates() appends them: "pr" can match,
    // "rp" never could.
    QTest::newRow("solution") << "solution" << "" << "r";
    QTest::newRow("solution, project in clipboard") << "solution" << "project" << "pr";
    // What may be pasted depends on the target: the solution takes a project but no folder, and
    // the project rows below take a folder but no project.
    QTest::newRow("solution, folder in clipboard") << "solution" << "folder" << "r";
    QTest::newRow("linked solution") << "linked" << "" << "crd";
    QTest::newRow("project") << "project" << "" << "crdf";
    QTest::newRow("project, folder in clipboard") << "project" << "folder" << "cprdf";
    QTest::newRow("project, project in clipboard") << "project" << "project" << "crdf";
    QTest::newRow("folder") << "folder" << "folder" << "cprdf";
    QTest::newRow("file") << "file" << "folder" << "cpd";
    QTest::newRow("property") << "property" << "folder" << "d";
    QTest::newRow("configuration") << "configuration" << "folder" << "d";
}

void TestCommandState::editStates()
{
    QFETCH(QString, row);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    m_environment->setNumber(QStringLiteral("Properties Display"), 2);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *linked = f.tree.add(f.tree.solution, QStringLiteral("solution"), QStringLiteral("Linked"));
    linked->setLinked(true);
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("Source"));
    ProjectElement *file = f.tree.add(folder, QStringLiteral("file"), QStringLiteral("main.c"));
    // Gives the project a value under Debug, so that the Debug node found below has a child to
    // serve as the property row.
    f.tree.set(project, QStringLiteral("Debug"), QStringLiteral("build_exclude_from_build"), QStringLiteral("No"));
    f.build();
    window->refreshProperties(window->itemOf(project));
    ProjectItem *node = findChildByText(window->itemOf(project), QStringLiteral("Project Properties"));
    QVERIFY(node);
    ProjectItem *configuration = findChildByText(node, QStringLiteral("Debug"));
    QVERIFY(configuration && configuration->childCount() > 0);
    const QHash<QString, QTreeWidgetItem *> rows{
        {"solution", window->itemOf(f.tree.solution)}, {"linked", window->itemOf(linked)},
        {"project", window->itemOf(project)},         {"folder", window->itemOf(folder)},
        {"file", window->itemOf(file)},               {"property", configuration->child(0)},
        {"configuration", configuration},
    };
    // The clipboard element is created from its kind name alone and is put into the window's state
    // directly, without going through a copy.
    if (!clipboard.isEmpty())
        window->state().clipboardElement = f.tree.system.createElement(clipboard);
    // A misspelt row name would give a null pointer here and leave the window without a current
    // row.
    window->listView()->setCurrentItem(rows.value(row));
    // Each granted right adds its letter. A project with a folder in the clipboard collects c, p,
    // r, d and f, giving "cprdf".
    QString got;
    if (window->canCopy())
        got += QLatin1Char('c');
    if (window->canPaste())
        got += QLatin1Char('p');
    if (window->canRename())
        got += QLatin1Char('r');
    if (window->canDelete())
        got += QLatin1Char('d');
    if (window->canAddFolder())
        got += QLatin1Char('f');
    QCOMPARE(got, expected);
    QCOMPARE(window->canCut(), window->canCopy());
    // The same answer must be readable by name through the meta-object system, not just through
    // the method.
    QCOMPARE(window->property("canDelete").toBool(), window->canDelete());
    QVERIFY(!window->canUndo());
    QVERIFY(!window->canRedo());
    // A read-only solution leaves nothing to edit in its rows.
    f.tree.solution->setCanModify(false);
    // The property and configuration rows are left out of this check. For the solution row copy
    // and delete were refused before, so there the flag changes just the renaming.
    if (row != QLatin1String("property") && row != QLatin1String("configuration")) {
        QVERIFY(!window->canCopy());
        QVERIFY(!window->canRename());
        QVERIFY(!window->canDelete());
    }
}

void TestCommandState::editorFileFollowed()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *main = f.tree.add(project, QStringLiteral("file"));
    // The elements carry bare names while the editor reports full paths, so the search has to
    // resolve "main.c" to "/w/main.c" to find the row.
    main->setFileName(QStringLiteral("main.c"));
    ProjectElement *util = f.tree.add(project, QStringLiteral("file"));
    util->setFileName(QStringLiteral("util.c"));
    f.build();
    window->setActiveProjectItem(window->itemOf(project));
    QCOMPARE(f.host.activeProjects, QList<ProjectElement *>{project});
    QVERIFY(window->itemOf(project)->bold());
    // Found by the search, then remembered at the front.
    window->selectEditorFile(Path(QStringLiteral("/w/util.c")));
    QCOMPARE(window->currentItem(), window->itemOf(util));
    QCOMPARE(window->recentFiles(), QList<ProjectItem *>{window->itemOf(util)});
    window->selectEditorFile(Path(QStringLiteral("/w/main.c")));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(window->recentFiles(), (QList<ProjectItem *>{window->itemOf(main), window->itemOf(util)}));
    // The next focus finds it in the list, which keeps its order.
    window->selectEditorFile(Path(QStringLiteral("/w/util.c")));
    QCOMPARE(window->currentItem(), window->itemOf(util));
    // Moving the file to the front again would give util, main; the expected order is still main,
    // util.
    QCOMPARE(window->recentFiles(), (QList<ProjectItem *>{window->itemOf(main), window->itemOf(util)}));
    // A file of no element leaves the current row alone.
    window->selectEditorFile(Path(QStringLiteral("/elsewhere/other.c")));
    QCOMPARE(window->currentItem(), window->itemOf(util));
    // A deleted row is forgotten.
    delete window->itemOf(main);
    QCOMPARE(window->recentFiles(), QList<ProjectItem *>{window->itemOf(util)});
    // No row is deleted here: util's row lies below the project's, and forgetting the project has
    // to drop the rows below it too.
    window->forgetItems(window->itemOf(project));
    QVERIFY(window->recentFiles().isEmpty());
}

TESSARY_GUI_TEST_MAIN(TestCommandState)
#include "tst_commandstate.moc"
