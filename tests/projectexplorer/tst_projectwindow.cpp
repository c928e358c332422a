// The Project window as it stands after construction: its title, commands,
// build menu, columns and empty tree; its reactions to the display
// settings; the search field's hint; and the source-control property
// definitions it makes.

#include "tests/guitest.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "framework/guibuilder/dropdownaction.h"
#include "project/projectpropertyvalue.h"
#include "project/propertyclass.h"
#include "support/productidentity.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QHeaderView>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;

// Builds a fresh window for the slots that need one and compares its public state with literal
// expectations. One environment is shared by the whole run, so a setting written in one test is
// still there in the next, and init() puts back the ones the expectations lean on. Tests of
// reactions write a setting after make(), which proves that the living window follows the change
// and did not merely read it while being built. Slots ending in _data supply the rows that the
// slot of the same name fetches by column name.
class TestProjectWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this once, ahead of the first test, while init() runs again before every data
    // row.
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void init();
    void construction();
    void commands_data();
    void commands();
    void buildMenuShowsNoKeys();
    void columns_data();
    void columns();
    void readOnlyDataSwapsBetweenHeaders_data();
    void readOnlyDataSwapsBetweenHeaders();
    void headerAndWidths_data();
    void headerAndWidths();
    void nothingQueuedWithoutSolution();
    void favouritesSortFirst();
    void searchHint_data();
    void searchHint();
    void sourceControlDefinitions_data();
    void sourceControlDefinitions();
    void dockSites_data();
    void dockSites();

private:
    // Owned here for the whole run. The window fixtures borrow the raw pointer and are locals of
    // the test functions, so they are gone before this is destroyed.
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// Gives each test and each data row the same starting settings. Without it the order of the tests
// would matter: headerAndWidths() ends with both display flags on, and columns() would then start
// from whatever the last row left.
void TestProjectWindow::init()
{
    // The read-only flag has to be off for columns(), which expects "=Code" and "=Data+RO"; with
    // the flag on the two titles are "=Code+RO" and "=Data".
    for (const char *name : {"Statistics Display", "Show Source Control Column", "Statistics Read-Only Data Handling"})
        m_environment->setFlag(QString::fromLatin1(name), false);
    m_environment->setNumber(QStringLiteral("Properties Display"), 0);
    // An empty list means no favourites, so rows sort by their other criteria until a test names
    // one.
    m_environment->setList(QStringLiteral("Favorite Properties"), {});
}

// Nothing is built on the fixture here, so these are the values that the window's construction
// alone leaves behind.
void TestProjectWindow::construction()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    QCOMPARE(window->windowTitle(), QStringLiteral("Project Explorer"));
    QCOMPARE(window->objectName(), QStringLiteral("$ide_project_explorer"));
    QCOMPARE(window->name(), QStringLiteral("ProjectExplorerWindow"));
    // The tests make one window after another in the same process, so instance() must answer with
    // the one that is alive now.
    QCOMPARE(ProjectWindow::instance(), window);
    QCOMPARE(window->listView()->emptyMessage(), QStringLiteral("No project"));
    QCOMPARE(window->listView()->topLevelItemCount(), 0);
    // The window is never shown in this test. isHidden() tells whether the bar itself was hidden,
    // while isVisible() would be false for any child of an unshown window and prove nothing.
    QVERIFY(window->filterBar()->isHidden());
    QVERIFY(!window->actions().nameFilterAction->isChecked());
    QVERIFY(!window->actions().sourceControlFilterAction->isChecked());
    // This filter has to be disabled as well as unchecked; for the name filter only the check
    // state is pinned.
    QVERIFY(!window->actions().sourceControlFilterAction->isEnabled());
    QCOMPARE(window->searchBox()->objectName(), QStringLiteral("ProjectSearchBox"));
    QCOMPARE(window->activeProjectItem(), nullptr);
    // Building the window must leave no refresh waiting: the queues are empty and the timer that
    // would work through them is stopped.
    QVERIFY(window->refreshQueues().isEmpty());
    QVERIFY(!window->refreshTimer()->isActive());
    // A single-shot timer fires once for each start, so work queued after it has fired needs
    // another start.
    QVERIFY(window->refreshTimer()->isSingleShot());
    // With this proxy, giving the window the focus puts the keyboard in the list.
    QCOMPARE(window->focusProxy(), window->listView());
    QCOMPARE(window->actions().nameFilterAction->toolTip(), QStringLiteral("Name Filter"));
    QCOMPARE(window->actions().sourceControlFilterAction->toolTip(), QStringLiteral("Pending Changes Filter"));
}

// The first column names a member of actions() and doubles as the row's tag, the second is the
// object name the action must carry, the third whether it can be checked. A new command needs a
// row here and an entry of the same key in the hash in commands().
void TestProjectWindow::commands_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("toggle");
    const struct {
        const char *member;
        const char *name;
        bool toggle;
    } rows[] = {
        {"copyFileToProjectAction", "CopyFileToProject", false},
        {"importPackageFilesAction", "ImportPackageFiles", false},
        {"importDynamicFolderAction", "ImportDynamicFolder", false},
        {"editSolutionAsTextAction", "EditSolutionAsText", false},
        {"saveSolutionAsAction", "SaveSolutionAs", false},
        {"packageSolutionAction", "PackageSolution", false},
        {"nextPropertyAction", "ProjectExplorerNextProperty", false},
        {"previousPropertyAction", "ProjectExplorerPreviousProperty", false},
        {"collapseSolutionsAction", "ProjectExplorerCollapseSolutions", false},
        {"collapseProjectsAction", "ProjectExplorerCollapseProjects", false},
        {"collapseFoldersAction", "ProjectExplorerCollapseFolders", false},
        {"collapseFilesAction", "ProjectExplorerCollapseFiles", false},
        {"collapseAllAction", "ProjectExplorerCollapseAll", false},
        {"expandAllAction", "ProjectExplorerExpandAll", false},
        {"excludeFromBuildAction", "ProjectExplorerExcludeFromBuild", true},
        {"nameFilterAction", "ToggleProjectNameFilter", true},
        {"sourceControlFilterAction", "ToggleProjectSourceControlFilter", true},
        {"deviceTreeAction", "OpenDeviceTreeDialog", false},
    };
    // The table holds plain literals, so row.member can serve directly as the tag, which newRow()
    // takes as a const char pointer.
    for (const auto &row : rows)
        QTest::newRow(row.member) << QString::fromLatin1(row.member) << QString::fromLatin1(row.name) << row.toggle;
}

void TestProjectWindow::commands()
{
    QFETCH(QString, member);
    QFETCH(QString, name);
    QFETCH(bool, toggle);
    WindowFixture f(m_environment.get());
    ProjectWindow *w = f.make();
    // The data function runs before any window exists and can only supply names. This hash turns a
    // name into the action of the window just made.
    const QHash<QString, StudioAction *> members{
        {"copyFileToProjectAction", w->actions().copyFileToProjectAction},
        {"importPackageFilesAction", w->actions().importPackageFilesAction},
        {"importDynamicFolderAction", w->actions().importDynamicFolderAction},
        {"editSolutionAsTextAction", w->actions().editSolutionAsTextAction},
        {"saveSolutionAsAction", w->actions().saveSolutionAsAction},
        {"packageSolutionAction", w->actions().packageSolutionAction},
        {"nextPropertyAction", w->actions().nextPropertyAction},
        {"previousPropertyAction", w->actions().previousPropertyAction},
        {"collapseSolutionsAction", w->actions().collapseSolutionsAction},
        {"collapseProjectsAction", w->actions().collapseProjectsAction},
        {"collapseFoldersAction", w->actions().collapseFoldersAction},
        {"collapseFilesAction", w->actions().collapseFilesAction},
        {"collapseAllAction", w->actions().collapseAllAction},
        {"expandAllAction", w->actions().expandAllAction},
        {"excludeFromBuildAction", w->actions().excludeFromBuildAction},
        {"nameFilterAction", w->actions().nameFilterAction},
        {"sourceControlFilterAction", w->actions().sourceControlFilterAction},
        {"deviceTreeAction", w->actions().deviceTreeAction},
    };
    // value() answers null for a key that is not in the hash, so a row without its entry stops at
    // the QVERIFY and never reaches the dereference.
    StudioAction *command = members.value(member);
    QVERIFY(command);
    QCOMPARE(command->objectName(), name);
    QCOMPARE(command->isCheckable(), toggle);
    // From here on the checks do not depend on the row and are simply repeated for each one.
    QCOMPARE(w->actions().buildDropdownAction->objectName(), QStringLiteral("ProjectExplorerBuildAction"));
    // QCOMPARE wants both sides to be of one type, so the build menu's pointer is raised to its
    // QMenu base before the two are compared.
    QCOMPARE(w->actions().buildDropdownAction->dropdownMenu(), static_cast<QMenu *>(w->buildMenu()));
    // The new folder button carries no object name, so a search by name cannot find it.
    QVERIFY(w->actions().newFolderDropdownAction->objectName().isEmpty());
}

// The menu's entries share their object names with the main window's commands but are separate
// actions: the entries have no shortcut while the commands of the same names do. In Qt, two active
// actions with one key make that key ambiguous, and then neither is triggered by it.
void TestProjectWindow::buildMenuShowsNoKeys()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    QStringList entries;
    // Separators are noted as "|", so the comparison below pins the grouping along with the order.
    // They go through the shortcut check too.
    for (QAction *entry : window->buildMenu()->actions()) {
        entries.append(entry->isSeparator() ? QStringLiteral("|") : entry->objectName());
        QVERIFY2(entry->shortcut().isEmpty(), qPrintable(entry->objectName()));
    }
    QCOMPARE(entries, (QStringList{"BuildCompile", "|", "BuildBuildProject", "BuildRebuildProject",
                                   "BuildCleanProject", "|", "BuildBuildSolution", "BuildRebuildSolution",
                                   "BuildCleanSolution", "|", "BuildBatchBuildProject", "BuildBatchRebuildProject",
                                   "BuildBatchCleanProject", "|", "BuildBatchBuildSolution",
                                   "BuildBatchRebuildSolution", "BuildBatchCleanSolution"}));
    // The main window's commands keep their keys, and an entry runs its
    // command.
    for (auto it = f.host.commands.cbegin(); it != f.host.commands.cend(); ++it) {
        // Only commands whose name begins with "Build" must have a key; others the host may hold
        // are passed over.
        if (it.key().startsWith(QLatin1String("Build")))
            QVERIFY2(!it.value()->shortcut().isEmpty(), qPrintable(it.key()));
    }
    // The counter listens to the main window's command while the menu's entry is the one
    // triggered. Exactly 1 shows that the entry passes the click on, and that it does so only
    // once.
    int runs = 0;
    QObject::connect(f.host.commands.value(QStringLiteral("BuildCleanSolution")), &QAction::triggered,
                     [&runs] { ++runs; });
    for (QAction *entry : window->buildMenu()->actions()) {
        if (entry->objectName() == QLatin1String("BuildCleanSolution"))
            entry->trigger();
    }
    QCOMPARE(runs, 1);
    // Enabling must follow the command as well. constFirst() is the "BuildCompile" entry, as the
    // order compared above established.
    f.host.commands.value(QStringLiteral("BuildCompile"))->setEnabled(false);
    QVERIFY(!window->buildMenu()->actions().constFirst()->isEnabled());
}

// The texts are the stored ones, so the leading "=" belongs to the expectation. They hold for
// read-only data handling switched off, which init() sees to.
void TestProjectWindow::columns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::newRow("items") << 0 << "Project Items" << int(Qt::AlignLeft);
    QTest::newRow("code") << 1 << "=Code" << int(Qt::AlignRight);
    QTest::newRow("data") << 2 << "=Data+RO" << int(Qt::AlignRight);
    QTest::newRow("status") << 3 << "" << int(Qt::AlignRight);
}

void TestProjectWindow::columns()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    WindowFixture f(m_environment.get());
    ProjectListView *view = f.make()->listView();
    QCOMPARE(view->columns(), 4);
    QCOMPARE(view->headerItem()->text(column), text);
    // An alignment can carry a vertical flag too. The mask drops it: AlignRight with AlignVCenter
    // is 0x82, and 0x82 & 0x1f leaves 0x02, which is AlignRight.
    QCOMPARE(view->columnAlignment(column) & Qt::AlignHorizontal_Mask, alignment);
    // Column 3 has an empty title and shows an icon in its place. The check names that column
    // outright, whichever row is running.
    QCOMPARE(view->headerItem()->icon(3).isNull(), false);
    // The first column takes up the width that the others leave.
    QCOMPARE(view->header()->sectionResizeMode(0), QHeaderView::Stretch);
}

// The "+RO" suffix sits on exactly one of the two titles: on the code title when the flag is on,
// on the data title when it is off.
void TestProjectWindow::readOnlyDataSwapsBetweenHeaders_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("data");
    QTest::newRow("on") << true << "=Code+RO" << "=Data";
    QTest::newRow("off") << false << "=Code" << "=Data+RO";
}

void TestProjectWindow::readOnlyDataSwapsBetweenHeaders()
{
    QFETCH(bool, on);
    QFETCH(QString, code);
    QFETCH(QString, data);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    // Written after make(), so the titles must change in a window that already exists. In the
    // "off" row the flag is false already, and the titles just have to stay as they were.
    m_environment->setFlag(QStringLiteral("Statistics Read-Only Data Handling"), on);
    QCOMPARE(window->listView()->headerItem()->text(1), code);
    QCOMPARE(window->listView()->headerItem()->text(2), data);
}

// The header is expected when at least one of the two displays is on; only the row with both off
// hides it.
void TestProjectWindow::headerAndWidths_data()
{
    QTest::addColumn<bool>("statistics");
    QTest::addColumn<bool>("status");
    QTest::addColumn<bool>("header");
    QTest::newRow("both off") << false << false << false;
    QTest::newRow("statistics") << true << false << true;
    QTest::newRow("status column") << false << true << true;
    QTest::newRow("both") << true << true << true;
}

void TestProjectWindow::headerAndWidths()
{
    QFETCH(bool, statistics);
    QFETCH(bool, status);
    QFETCH(bool, header);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    // The two flags arrive one after the other, so the header rule has to weigh both current
    // values on each change. In the "status column" row the statistics flag is written as false
    // first, and the second write alone must bring up the header.
    m_environment->setFlag(QStringLiteral("Statistics Display"), statistics);
    m_environment->setFlag(QStringLiteral("Show Source Control Column"), status);
    ProjectListView *view = window->listView();
    QCOMPARE(!view->header()->isHidden(), header);
    QCOMPARE(view->isColumnHidden(1), !statistics);
    QCOMPARE(view->isColumnHidden(2), !statistics);
    QCOMPARE(view->isColumnHidden(3), !status);
    // The items column stays visible in all four combinations.
    QVERIFY(!view->isColumnHidden(0));
    // Widths are compared only for columns that are shown, since Qt reports 0 as the width of a
    // hidden one.
    if (statistics) {
        QCOMPARE(view->columnWidth(1), 60);
        QCOMPARE(view->columnWidth(2), 60);
    }
    if (status)
        QCOMPARE(view->columnWidth(3), 40);
    // A key no rule knows changes nothing but the header rule.
    window->settingChanged(QStringLiteral("Environment/Project Explorer/No Such Setting"));
    QCOMPARE(!view->header()->isHidden(), header);
}

void TestProjectWindow::nothingQueuedWithoutSolution()
{
    WindowFixture f(m_environment.get());
    // Cleared before make(), so the window is built with no solution system and stays without one
    // while the settings change.
    f.gui.system = nullptr;
    ProjectWindow *window = f.make();
    // The settings change under a window that has no rows to renew, so the notifications must come
    // to nothing.
    for (const char *name : {"Statistics Display", "Statistics Read-Only Data Handling", "Show Output Files"})
        m_environment->setFlag(QString::fromLatin1(name), true);
    m_environment->setNumber(QStringLiteral("Dependencies Display"), 2);
    // Both halves matter: a queued entry would wait for a later refresh, and a running timer would
    // start one.
    QVERIFY(window->refreshQueues().isEmpty());
    QVERIFY(!window->refreshTimer()->isActive());
}

void TestProjectWindow::favouritesSortFirst()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    auto alpha = testDefinition(QStringLiteral("alpha_key"), PropertyClass::String);
    auto zulu = testDefinition(QStringLiteral("zulu_key"), PropertyClass::String);
    // Building comes after the project is added, so that itemOf() has a row to find for it.
    f.build();
    ProjectItem *projectRow = window->itemOf(project);
    QVERIFY(projectRow);
    // Hangs a property row below the project by hand. The row takes over the property value
    // through the unique_ptr, and both rows get the same sort priority, so priority cannot decide
    // between them.
    const auto addProperty = [&](const PropertyClass *definition, const QString &title) {
        auto *row = new ProjectItem(projectRow, nullptr, project,
                                    std::make_unique<ProjectPropertyValue>(&f.tree.system, definition,
                                                                           QStringLiteral("Common"), project));
        row->setText(0, title);
        row->setSortPriority(-2);
    };
    addProperty(alpha.get(), QStringLiteral("Alpha: 1"));
    addProperty(zulu.get(), QStringLiteral("Zulu: 2"));
    // The starting order, with no favourite named: Alpha stands before Zulu.
    QCOMPARE(projectRow->child(0)->text(0), QStringLiteral("Alpha: 1"));
    // An enumeration read as a Boolean; the settings files store its index.
    m_environment->setting(QStringLiteral("Environment/Properties Windows/Favorites Grouped"))
        ->setPropertyValue(QStringLiteral("1"));
    // Favourites are matched by the definition's name, "zulu_key", not by the shown title "Zulu:
    // 2". Writing the list must sort the existing rows again with no rebuild in between.
    m_environment->setList(QStringLiteral("Favorite Properties"), {QStringLiteral("zulu_key")});
    QCOMPARE(projectRow->child(0)->text(0), QStringLiteral("Zulu: 2"));
    // Grouping is still on here, so it is the empty list alone that brings the first order back.
    m_environment->setList(QStringLiteral("Favorite Properties"), {});
    QCOMPARE(projectRow->child(0)->text(0), QStringLiteral("Alpha: 1"));
}

void TestProjectWindow::searchHint_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("hint");
    QTest::newRow("no command") << QKeySequence() << "Filter Project";
    // The key's native text differs between platforms, so the expectation is computed: where
    // Ctrl+J is written that way, the hint is "Filter Project (Ctrl+J)".
    QTest::newRow("with a key") << QKeySequence(Qt::CTRL | Qt::Key_J)
                                << QStringLiteral("Filter Project (%1)")
                                       .arg(QKeySequence(Qt::CTRL | Qt::Key_J).toString(QKeySequence::NativeText));
}

void TestProjectWindow::searchHint()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, hint);
    WindowFixture f(m_environment.get());
    // The command has to be registered before make() for the new window to find it. In the other
    // row it does not exist at all, which is a different case from a command without a key.
    if (!key.isEmpty())
        f.host.addCommand(QStringLiteral("FocusProjectFilter"), key);
    ProjectWindow *window = f.make();
    QCOMPARE(window->searchBox()->lineEdit()->hintText(), hint);
}

void TestProjectWindow::sourceControlDefinitions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("help");
    // The product's name is part of one title and one help text, so both are put together from the
    // same function and follow a change of name.
    const QString product = QString::fromLatin1(ideFamilyName());
    // The column is declared as int, and QTest checks the type of what is streamed into a row, so
    // the enumerators are turned into plain ints first.
    const int s = PropertyClass::String;
    const int b = PropertyClass::Boolean;
    QTest::newRow("provider") << "sccs_provider_name" << s << "Provider" << "The source control provider";
    QTest::newRow("status") << "sccs_status" << s << product + " Status"
                            << "The source control status of the local file as viewed by " + product + ".";
    QTest::newRow("provider status") << "sccs_provider_status" << s << "Provider Status"
                                     << "The source control status of the local file reported by the provider.";
    QTest::newRow("locked") << "sccs_locked" << b << "Status: Locked?" << "Is the file locked in the repository?";
    QTest::newRow("conflict") << "sccs_in_conflict" << b << "Status: In Conflict?"
                              << "Does the local file conflict with updates received?";
    QTest::newRow("update") << "sccs_update_available" << b << "Status: Update Available?"
                            << "Is there a more recent copy in the repository?";
    QTest::newRow("different") << "sccs_different" << b << "Status: Modified?"
                               << "Does the local file differ from the repository?";
    QTest::newRow("repository path") << "sccs_file_path" << s << "Path: Repository"
                                     << "The item's path in the repository.";
    QTest::newRow("working path") << "sccs_working_file_path" << s << "Path: Working Copy"
                                  << "The item's path in the working copy.";
    QTest::newRow("relative path") << "sccs_relative_file_path" << s << "Path: Relative"
                                   << "The item's path relative to the repository root.";
    QTest::newRow("local revision") << "sccs_local_revision" << s << "Revision: Local"
                                    << "The local revision of the file.";
    QTest::newRow("remote revision") << "sccs_remote_revision" << s << "Revision: Remote"
                                     << "The remote revision of the file.";
    QTest::newRow("author") << "sccs_last_author" << s << "Last Author" << "The author of the last check in or commit.";
}

void TestProjectWindow::sourceControlDefinitions()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(QString, help);
    const PropertyClass *found = nullptr;
    // Looked up by name, so the order of the definitions is not pinned. If a name occurred twice
    // the last one would be checked.
    for (const PropertyClass *definition : ProjectWindow::sourceControlDefinitions()) {
        if (definition->name() == name)
            found = definition;
    }
    // Stops here for a missing name, since all the checks below dereference the pointer.
    QVERIFY(found);
    QCOMPARE(int(found->type()), type);
    // Page, group and the read-only state are the same for all the definitions, so they are
    // written here and not in the table.
    QCOMPARE(found->page(), QStringLiteral("Source Control"));
    QCOMPARE(found->group(), QStringLiteral("(Source Control Status)"));
    QCOMPARE(found->shortDescription(), title);
    QCOMPARE(found->description(), help);
    // The default is compared for text properties only; the rows leave the default of a Boolean
    // open.
    if (type == PropertyClass::String)
        QCOMPARE(found->defaultValue(), QString());
    QVERIFY(found->isReadOnly());
}

// Raised at the right top in the two perspectives that show it at once,
// closed there in the others.
void TestProjectWindow::dockSites_data()
{
    QTest::addColumn<QString>("perspective");
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("mark");
    // The site is the same in all rows and only the mark differs: 2 where the window is raised, 0
    // where it is closed. Names are matched exactly, so "standard" and the empty name count as
    // other perspectives.
    QTest::newRow("standard") << "Standard" << "DockRightTop" << 2;
    QTest::newRow("properties") << "Properties" << "DockRightTop" << 2;
    QTest::newRow("debug") << "Debug" << "DockRightTop" << 0;
    QTest::newRow("case matters") << "standard" << "DockRightTop" << 0;
    QTest::newRow("empty") << "" << "DockRightTop" << 0;
}

void TestProjectWindow::dockSites()
{
    QFETCH(QString, perspective);
    QFETCH(QString, site);
    QFETCH(int, mark);
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    // Both are plain questions about a perspective by name; the test never switches the window to
    // it.
    QCOMPARE(window->dockSiteName(perspective), site);
    QCOMPARE(window->dockSiteMark(perspective), mark);
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below it.
TESSARY_GUI_TEST_MAIN(TestProjectWindow)
#include "tst_projectwindow.moc"
