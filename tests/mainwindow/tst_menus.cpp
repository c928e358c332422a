// The main window's GUI build and its rebuilt menus: the active project and
// build configuration menus and choosers, the tool-bar menu with showing and
// hiding all tool bars, the Output views menu, the configuration chooser's
// place, and what createGUI builds from a definition.

#include "framework/choosers/configurationselector.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/dropdownaction.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiocommandservices.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiomenus.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/solutiontreefixture.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/fluentribbon.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

// The builder loads by file name, so the definition is written to a temporary file: a fixed
// message scheme, then `body`, then the closing tag. The directory goes away on return, so the
// builder has to read the file within the call. False means that the file could not be opened or
// whatever failure the builder reports.
bool loadDefinition(GUIBuilder &builder, const QString &body)
{
    QTemporaryDir directory;
    QFile file(directory.filePath(QStringLiteral("definition.xml")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // There is no space before "%1": activeProjectChangedFollowsTheProject() expects "&Build%1" to
    // become "&Build Blinky", so the space has to come with the project's name.
    file.write("<?xml version=\"1.0\"?>\n<studio>\n<messagescheme name=\"Default\">\n"
               "<item name=\"BuildBuildProject\"><menu>&amp;Build%1</menu></item>\n"
               "<item name=\"BuildRebuildProject\"><menu>&amp;Rebuild%1</menu></item>\n"
               "<item name=\"BuildCleanProject\"><menu>&amp;Clean%1</menu></item>\n"
               "<item name=\"BuildBatchBuildProject\"><menu>Batch Build%1</menu></item>\n"
               "<item name=\"BuildBatchRebuildProject\"><menu>Batch Rebuild%1</menu></item>\n"
               "<item name=\"BuildBatchCleanProject\"><menu>Batch Clean%1</menu></item>\n"
               "<item name=\"ExportBatchBuildProject\"><menu>Export Batch Build%1</menu></item>\n"
               "</messagescheme>\n");
    file.write(body.toUtf8());
    file.write("</studio>\n");
    // Closing writes out what is still buffered; the builder opens the file by its name and would
    // miss that part.
    file.close();
    return builder.loadDefinition(file.fileName());
}

// The definitions createGUI asks for, small.
const char *const definitions =
    "<defineribbon name=\"MainRibbon\"><panel caption=\"Files\"><item name=\"FileOpenFile\"/></panel></defineribbon>\n"
    "<definestrip name=\"NavigatorStrip\"><item name=\"FileSaveAll\"/></definestrip>\n"
    "<definemenu name=\"NewMenu\"><item name=\"FileNewBlankFile\"/><item name=\"FileNewProject\"/></definemenu>\n"
    "<definemenu name=\"OpenMenu\"><item name=\"FileOpenSolution\"/></definemenu>\n";

// A Project window that records the configurations made active.
class ConfigurationProjectWindow : public QObject, public ProjectWindowInterface
{
    Q_OBJECT
public:
    // Registers itself under the name "ProjectWindow", so that the code under test reaches this
    // object and its records can be checked.
    ConfigurationProjectWindow() { LaterObjects::instance().registerObject(QStringLiteral("ProjectWindow"), this); }
    ProjectElement *activeProject() const override { return active; }
    ProjectElement *currentElement() const override { return current; }
    void editorFocused(const Path &) override {}
    void sourceControlStatusArrived(const QString &, const SourceControlFileStatus &, const QString &) override {}

    // Null until the fixture sets it to the first project; it stays null in a solution without
    // projects.
    ProjectElement *active = nullptr;
    ProjectElement *current = nullptr;
    // The names in the order of the calls, repeats included, so a needless second call shows up in
    // a comparison.
    QStringList applied;
    int snapshots = 0;
public Q_SLOTS:
    // These two are slots and no overrides of the interface, so they can be called by name through
    // the meta-object.
    void setActiveConfiguration(const QString &name) { applied.append(name); }
    void snapshotAllStatistics() { ++snapshots; }
};

// Takes the place of the configuration dialog and returns at once, as if the user had cancelled
// it. The count lives with the test, so it can still be read when the editor is gone.
class RecordingConfigurationEditor : public QObject, public StudioConfigurationEditor
{
public:
    // `runs` is borrowed and must outlive the editor.
    explicit RecordingConfigurationEditor(QObject *parent, int *runs) : QObject(parent), m_runs(runs) {}
    int run(ProjectElement *) override
    {
        ++*m_runs;
        return QDialog::Rejected;
    }

private:
    int *m_runs;
};

// An Output window with three views, "Tasks" the current one.
class ViewsWindow : public QWidget
{
    Q_OBJECT
public:
    QStringList raised;
    // Invokable methods can be called by name, without a shared interface. Two of the titles carry
    // a '&' to show that titles reach the menu, and later raiseView(), unchanged.
    Q_INVOKABLE QStringList viewTitles() const { return {"&Build", "Tasks", "&Target"}; }
    Q_INVOKABLE QString currentViewTitle() const { return QStringLiteral("Tasks"); }
    Q_INVOKABLE void raiseView(const QString &title) { raised.append(title); }
};

// Separators read "-", so that one list comparison checks the texts, their order and the places of
// the separators.
QStringList itemTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *item : menu->actions())
        texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

QStringList checkedTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *item : menu->actions()) {
        if (item->isChecked())
            texts.append(item->text());
    }
    return texts;
}

// A combo box has no query for separators. Qt marks the rows it inserts as such with the word
// "separator" under the accessible description role, which is what is looked for here.
QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        const bool separator =
            combo->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
        texts.append(separator ? QStringLiteral("-") : combo->itemText(i));
    }
    return texts;
}

// A solution S with the projects of `projects` and the configurations of
// `configurations`, shown in a window of its own.
struct Fixture
{
    // The order of the members counts: the settings and the builder exist, and the definitions are
    // loaded, before the window is made.
    StudioSettings settings;
    GUIBuilder builder;
    bool loaded = loadDefinition(builder, QString::fromLatin1(definitions));
    SolutionTree tree;
    // Held by pointer so that the destructor can end it ahead of the other members.
    std::unique_ptr<TestStudioWindow> window = std::make_unique<TestStudioWindow>();
    ConfigurationProjectWindow projects;
    QList<ProjectElement *> made;

    // Fills the solution first, then refreshes the project system once and hands it to the window,
    // so the window gets a solution that is complete.
    Fixture(const QStringList &projectNames, const QStringList &configurations)
    {
        // `made` keeps the order of the names, so made.at(1) is the second project.
        for (const QString &name : projectNames)
            made.append(tree.add(tree.solution, QStringLiteral("project"), name));
        for (const QString &name : configurations)
            tree.configuration(tree.solution, name);
        tree.system.refreshSolution();
        window->useProjectSystem(&tree.system);
        // value(0) gives null for an empty list, where first() would be invalid.
        projects.active = made.value(0);
    }
    // Members are destroyed in reverse order, which would end `projects` before the window.
    // Resetting the window here lets it go while the project window, the tree and the builder
    // still exist.
    ~Fixture() { window.reset(); }

    StudioMenus *menus() const { return StudioMenus::of(window.get()); }
    QMenu *menu(const char *name) const { return window->findChild<QMenu *>(QLatin1String(name)); }
    // The choosers are looked up through the builder and not among the window's children. The
    // result is null when there is no such widget or it is no combo box.
    QComboBox *combo(const char *name) const
    {
        return qobject_cast<QComboBox *>(GUIBuilder::lookupWidget(QLatin1String(name)));
    }
};

} // namespace

// The windows are made anew for each test, but the registry of later objects and the ribbon
// pointer are shared by the whole program. The editor factory, the Output window and the ribbon
// are therefore put back by the tests that change them.
class TestMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activeProjectMenu_data()
    {
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<bool>("enabled");
        // An empty solution still gives one item, a placeholder that is disabled and unchecked.
        QTest::newRow("no projects") << QStringList() << QStringList{"(No Projects)"} << QStringList() << false;
        QTest::newRow("two projects") << QStringList{"Alpha", "Blinky"} << QStringList{"Alpha", "Blinky"}
                                      << QStringList{"Blinky"} << true;
    }

    void activeProjectMenu()
    {
        QFETCH(QStringList, projects);
        QFETCH(QStringList, items);
        QFETCH(QStringList, checked);
        QFETCH(bool, enabled);
        Fixture fixture(projects, {});
        QVERIFY(fixture.loaded);
        // The last project is made active, not the first, so the check mark on "Blinky" cannot
        // come from a default to the first item.
        if (!fixture.made.isEmpty())
            fixture.menus()->activeProjectChanged(fixture.made.last());
        QMenu *menu = fixture.menu("ActiveProjectMenu");
        // The qualified call runs StudioWindow's own version even if the test window overrides it,
        // and fills the menu without showing it.
        fixture.window->StudioWindow::activeProjectMenuAboutToShow();
        QCOMPARE(itemTexts(menu), items);
        QCOMPARE(checkedTexts(menu), checked);
        QCOMPARE(menu->actions().first()->isEnabled(), enabled);
    }

    // `chosen` is the name passed in, `items` and `checked` describe the menu, `combo` and
    // `selected` the chooser. The chooser has two rows more than the configurations: a separator
    // and the entry that opens the editor.
    void configurationMenuAndChooser_data()
    {
        QTest::addColumn<QStringList>("configurations");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("combo");
        QTest::addColumn<QString>("selected");
        // Without configurations the separator is the chooser's first row and is expected to be
        // the current one, hence "-".
        QTest::newRow("no configurations")
            << QStringList() << QString() << QStringList{"(No Configurations)"} << QStringList()
            << QStringList{"-", "<Edit Configurations...>"} << QString("-");
        QTest::newRow("known name") << QStringList{"Debug", "Release"} << "Release"
                                    << QStringList{"Debug", "Release"} << QStringList{"Release"}
                                    << QStringList{"Debug", "Release", "-", "<Edit Configurations...>"} << "Release";
        QTest::newRow("unknown name selects the first")
            << QStringList{"Debug", "Release"} << "Profile" << QStringList{"Debug", "Release"} << QStringList{"Debug"}
            << QStringList{"Debug", "Release", "-", "<Edit Configurations...>"} << "Debug";
    }

    void configurationMenuAndChooser()
    {
        QFETCH(QStringList, configurations);
        QFETCH(QString, chosen);
        QFETCH(QStringList, items);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, combo);
        QFETCH(QString, selected);
        Fixture fixture({"Blinky"}, configurations);
        // A project system answers "Common" for a solution without
        // configurations: none at all comes without one.
        if (configurations.isEmpty())
            fixture.window->useProjectSystem(nullptr);
        fixture.menus()->setBuildConfiguration(chosen);
        QComboBox *chooser = fixture.combo("BuildConfigurationComboBox");
        QCOMPARE(comboTexts(chooser), combo);
        // Index -1 means no current row and must not reach at(). Going through comboTexts() makes
        // a current separator read "-".
        QCOMPARE(chooser->currentIndex() < 0 ? QString() : comboTexts(chooser).at(chooser->currentIndex()), selected);
        QMenu *menu = fixture.menu("BuildConfigurationMenu");
        fixture.window->StudioWindow::activeConfigurationMenuAboutToShow();
        QCOMPARE(itemTexts(menu), items);
        QCOMPARE(checkedTexts(menu), checked);
        // Only the placeholder is disabled; a real configuration can be chosen.
        QCOMPARE(menu->actions().first()->isEnabled(), !configurations.isEmpty());
    }

    // "<Edit Configurations...>" opens the editor and leaves the applied
    // configuration selected; a configuration entry applies itself.
    void editConfigurationsKeepsTheApplied()
    {
        Fixture fixture({"Blinky"}, {"Debug", "Release"});
        int editorRuns = 0;
        // The factory captures the local count by reference, so it must not stay registered beyond
        // this function.
        LaterObjects::instance().registerFactory(QStringLiteral("ConfigurationEditor"), [&editorRuns](QObject *parent) {
            return new RecordingConfigurationEditor(parent, &editorRuns);
        });
        fixture.menus()->setBuildConfiguration(QStringLiteral("Release"));
        QComboBox *chooser = fixture.combo("BuildConfigurationComboBox");
        QCOMPARE(fixture.projects.applied, QStringList{"Release"});
        // The sizes shown are measured against the last configuration's.
        QCOMPARE(fixture.projects.snapshots, 1);
        // The index counts the configurations from 0: Debug is 0, Release is 1.
        QCOMPARE(buildConfigurationIndex, 1);
        // This passes a row number, as a choice in the chooser would. The rows are Debug 0,
        // Release 1, the separator 2 and the edit entry 3, so findText() gives 3.
        fixture.menus()->setBuildConfiguration(chooser->findText(QStringLiteral("<Edit Configurations...>")));
        // Taken back before the next comparison: a failing QCOMPARE leaves the function at once,
        // and the factory would then refer to a count that no longer exists.
        LaterObjects::instance().unregisterFactory(QStringLiteral("ConfigurationEditor"));
        QCOMPARE(editorRuns, 1);
        // The edit entry must not stay selected: the chooser returns to Release, the index stays 1
        // and nothing is applied again.
        QCOMPARE(chooser->currentText(), QStringLiteral("Release"));
        QCOMPARE(buildConfigurationIndex, 1);
        QCOMPARE(fixture.projects.applied, QStringList{"Release"});
        // Choosing Debug from the menu applies it.
        fixture.window->StudioWindow::activeConfigurationMenuAboutToShow();
        // Triggering the first item, Debug, does what a click on it would do.
        fixture.menu("BuildConfigurationMenu")->actions().first()->trigger();
        QCOMPARE(fixture.projects.applied, (QStringList{"Release", "Debug"}));
        // One snapshot per configuration applied, Release and Debug; the visit to the editor added
        // none.
        QCOMPARE(fixture.projects.snapshots, 2);
        QCOMPARE(chooser->currentText(), QStringLiteral("Debug"));
    }

    // A new active project refills the project chooser, keeps the
    // configuration when the project has it and names the project in the
    // seven project build commands.
    void activeProjectChangedFollowsTheProject()
    {
        Fixture fixture({"Alpha", "Blinky"}, {"Debug", "Release"});
        // Release is the second configuration, so finding it still selected afterwards shows that
        // it was kept and not replaced by the first.
        fixture.menus()->setBuildConfiguration(QStringLiteral("Release"));
        // The fixture starts with Alpha as the active project, so this is a real change to Blinky.
        fixture.menus()->activeProjectChanged(fixture.made.at(1));
        QComboBox *projects = fixture.combo("BuildActiveProjectComboBox");
        QCOMPARE(comboTexts(projects), (QStringList{"Alpha", "Blinky"}));
        QCOMPARE(projects->currentText(), QStringLiteral("Blinky"));
        QCOMPARE(fixture.combo("BuildConfigurationComboBox")->currentText(), QStringLiteral("Release"));
        // Runs parallel to `commands` below: the text at an index belongs to the command at the
        // same index. A command added to one needs its partner in the other, and the loop's bound
        // raised.
        const QStringList texts{"&Build Blinky",       "&Rebuild Blinky",     "&Clean Blinky",
                                "Batch Build Blinky",  "Batch Rebuild Blinky", "Batch Clean Blinky",
                                "Export Batch Build Blinky"};
        const char *const commands[] = {"BuildBuildProject",        "BuildRebuildProject",
                                        "BuildCleanProject",        "BuildBatchBuildProject",
                                        "BuildBatchRebuildProject", "BuildBatchCleanProject",
                                        "ExportBatchBuildProject"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(commandTable->findCommand(QLatin1String(commands[i]))->text(), texts.at(i));
        // A project outside the solution's list selects nothing.
        ProjectElement stray(nullptr, nullptr, QStringLiteral("project"));
        fixture.menus()->activeProjectChanged(&stray);
        // -1 is a combo box without a current row: Blinky must not stay selected for a project
        // that is not in the list.
        QCOMPARE(projects->currentIndex(), -1);
    }

    // Titled tool bars are listed, checked while shown, then the two
    // commands without key texts; show and hide all leave an untitled bar.
    void toolbarMenuAndShowHideAll()
    {
        Fixture fixture({}, {});
        auto *standard = new QToolBar(QStringLiteral("Standard"), fixture.window.get());
        auto *build = new QToolBar(QStringLiteral("Build"), fixture.window.get());
        // Without a title there is no text to list it by, so it has to be missing from the menu.
        auto *untitled = new QToolBar(fixture.window.get());
        fixture.window->addToolBar(standard);
        fixture.window->addToolBar(build);
        fixture.window->addToolBar(untitled);
        // The window is never shown in this test, so isVisible() would be false for the bars in
        // any case. The checks use isHidden(), which tells whether a bar itself was hidden.
        build->hide();
        untitled->hide();
        auto *menu = qobject_cast<StudioPopupMenu *>(fixture.menu("ToolbarMenu"));
        fixture.window->StudioWindow::toolbarMenuAboutToShow();
        QCOMPARE(itemTexts(menu).mid(0, 3), (QStringList{"Standard", "Build", "-"}));
        // Compares the actions themselves, not their texts: the menu has to hold the command
        // table's own actions.
        QCOMPARE(menu->actions().at(3), commandTable->findCommand(QStringLiteral("ShowAllToolbars")));
        QCOMPARE(menu->actions().at(4), commandTable->findCommand(QStringLiteral("HideAllToolbars")));
        // Two titled bars, the separator and the two commands; a sixth item would be the untitled
        // bar.
        QCOMPARE(menu->actions().size(), 5);
        QCOMPARE(checkedTexts(menu), QStringList{"Standard"});
        QVERIFY(menu->shortcutTextsHidden());
        // The item of a hidden bar shows it.
        menu->actions().at(1)->trigger();
        QVERIFY(!build->isHidden());

        fixture.menus()->showAllToolbars();
        QVERIFY(!standard->isHidden());
        QVERIFY(untitled->isHidden());
        // Shown first, so that hiding the others can be seen to leave it alone.
        untitled->show();
        fixture.menus()->hideAllToolbars();
        QVERIFY(standard->isHidden());
        QVERIFY(build->isHidden());
        QVERIFY(!untitled->isHidden());
    }

    // Without an Output window the menu stays empty; with one it lists the
    // views with the current one checked, and choosing one raises it.
    void logMenu()
    {
        Fixture fixture({}, {});
        QMenu *menu = fixture.menu("LogMenu");
        // No Output window is registered yet at this point, which is the empty case.
        fixture.window->StudioWindow::logMenuAboutToShow();
        QVERIFY(menu->actions().isEmpty());
        ViewsWindow output;
        LaterObjects::instance().registerObject(QStringLiteral("OutputWindow"), &output);
        // Filling the menu again looks the window up anew, so one that is registered later is
        // found.
        fixture.window->StudioWindow::logMenuAboutToShow();
        QCOMPARE(itemTexts(menu), (QStringList{"&Build", "Tasks", "&Target"}));
        QCOMPARE(checkedTexts(menu), QStringList{"Tasks"});
        // Item 2 is the third view. Its title has to arrive with the '&', as viewTitles() gave it.
        menu->actions().at(2)->trigger();
        QCOMPARE(output.raised, QStringList{"&Target"});
        // An id that is gone raises the empty name.
        fixture.menus()->logWindowSelected(7);
        QCOMPARE(output.raised, (QStringList{"&Target", QString()}));
        // `output` is a local object, so the registry has to let go of it before the function
        // ends.
        LaterObjects::instance().registerObject(QStringLiteral("OutputWindow"), nullptr);
    }

    // The chooser stands 380 pixels above the bottom-left corner of the
    // area's page, 350 wide; without a project system there is none.
    void configurationChooserPlace()
    {
        Fixture fixture({"Blinky"}, {"Debug"});
        auto *page = new TestBinaryEdit;
        fixture.window->addEditor(page, nullptr);
        fixture.window->resize(900, 700);
        fixture.window->show();
        // The expected place comes from the page's global position, which is settled only once the
        // window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
        fixture.menus()->findBuildConfiguration();
        ConfigurationSelector *chooser = nullptr;
        // The chooser is a window of its own and is searched for among the top-level widgets.
        // Hidden ones are passed over, since a closed chooser may still exist.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *selector = qobject_cast<ConfigurationSelector *>(top); selector && selector->isVisible())
                chooser = selector;
        }
        QVERIFY(chooser);
        // Screen coordinates grow downwards, so going up subtracts: with the page's corner at
        // (100, 650) the chooser stands at (100, 270).
        QCOMPARE(chooser->pos(), page->mapToGlobal(page->rect().bottomLeft()) - QPoint(0, 380));
        QCOMPARE(chooser->width(), 350);
        chooser->close();
        // Lets the events of closing run before the second search, which must not meet the first
        // chooser.
        QCoreApplication::processEvents();

        fixture.window->useProjectSystem(nullptr);
        fixture.menus()->findBuildConfiguration();
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<ConfigurationSelector *>(top) && top->isVisible()));
    }

    // With a ribbon: its panels and a stretch; without one, nothing of it,
    // and the rest is built the same.
    void createGuiWithAndWithoutRibbon()
    {
        // Kept from the first build to compare with the second: leaving out the ribbon must not
        // change the number of connections.
        int withRibbon = 0;
        {
            // The block ends the first window before the second fixture makes its own.
            Fixture fixture({}, {});
            fixture.window->createGUI();
            // The test's definitions hold a single panel, "Files".
            QCOMPARE(ribbon->findChildren<FluentPanel *>().size(), 1);
            withRibbon = int(fixture.menus()->connections().size());
            QVERIFY(fixture.menus()->navigationStrip());
            auto *dropdown = fixture.window->findChild<DropdownAction *>(QStringLiteral("FileNewFileDropdown"));
            // The two items of "NewMenu" in the definitions.
            QCOMPARE(itemTexts(dropdown->dropdownMenu()).size(), 2);
        }
        Fixture fixture({}, {});
        // The pointer is global, so the second window's ribbon is kept aside while createGUI()
        // runs without one.
        FluentRibbon *own = ribbon;
        ribbon = nullptr;
        fixture.window->createGUI();
        // Put back before the checks, because a failing one returns at once and would leave the
        // pointer null for what follows.
        ribbon = own;
        // The ribbon object still exists and must have stayed empty, as createGUI() could not see
        // it.
        QVERIFY(own->findChildren<FluentPanel *>().isEmpty());
        QCOMPARE(int(fixture.menus()->connections().size()), withRibbon);
        QVERIFY(fixture.menus()->navigationStrip());
        auto *dropdown = fixture.window->findChild<DropdownAction *>(QStringLiteral("FileNewFileDropdown"));
        QCOMPARE(itemTexts(dropdown->dropdownMenu()).size(), 2);
    }

    // A definition without "NavigatorStrip": no strip is left behind.
    void missingNavigatorStripDeletesTheStrip()
    {
        // Made by hand, since Fixture loads definitions that contain the strip. The order is the
        // same: settings and builder first, the window after the definition is loaded.
        StudioSettings settings;
        GUIBuilder builder;
        QVERIFY(loadDefinition(
            builder, QStringLiteral("<definemenu name=\"NewMenu\"><item name=\"FileNewFile\"/></definemenu>")));
        TestStudioWindow window;
        window.createGUI();
        QCOMPARE(StudioMenus::of(&window)->navigationStrip(), nullptr);
        // A null accessor alone would also fit a strip that was made and then forgotten, so the
        // window's children are searched by object name too.
        QCOMPARE(window.findChild<WidgetStrip *>(QStringLiteral("NavigationStrip")), nullptr);
    }
};

TESSARY_GUI_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
