// The Project window's context menus: for each kind of row and its
// conditions the entries in order, the properties group's place, the
// source-control entries while connected, real right clicks on the tree,
// and the commands' keys left as the main window bound them.

#include "tests/guitest.h"
#include "tests/projectexplorer/contextmenufixture.h"
#include "tests/projectexplorer/flagmenuchoice.h"
#include "tests/projectexplorer/scriptedprovider.h"

#include "project/projectpropertyvalue.h"
#include "projectexplorer/cmake/cmakelistsbinding.h"
#include "widgets/actions/studioaction.h"

#include <QClipboard>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace contextmenutest;
using namespace flagmenutest;
using namespace projecttreetest;
using namespace projectwindowtest;
using scstatustest::ConnectedFixture;

namespace {

// Projects marked "executable" are executables; C files are built and analysed.
class MenuProjectSystem : public TestProjectSystem
{
public:
    using TestProjectSystem::TestProjectSystem;
    // The configuration is ignored, so the answer is the same for any. A test turns App into an
    // executable by setting the attribute before build(), and that brings the Debug submenu into
    // its menu.
    bool isExecutable(ProjectElement *element, const QString &) override
    {
        return element && element->attribute(QStringLiteral("executable")) == QLatin1String("Yes");
    }
    // Together with canAnalyze() this is why main.c is offered the build and analysis commands and
    // notes.txt is not.
    bool isBuildItem(ProjectElement *element, const QString &) override { return isC(element); }
    bool canAnalyze(ProjectElement *element, const QString &) override { return isC(element); }
    // Just "Yes" counts as excluded; a missing attribute and "No" both mean that the file is
    // built.
    bool isExcludedFromBuild(ProjectElement *element, const QString &) override
    {
        return element && element->attribute(QStringLiteral("excluded")) == QLatin1String("Yes");
    }

private:
    // Accepts a null element, answering false. The suffix is compared with its case, so "main.c"
    // matches and "MAIN.C" does not.
    static bool isC(const ProjectElement *element)
    {
        return element && element->isKind(ProjectElement::File) && element->fileName().endsWith(QLatin1String(".c"));
    }
};

// A subclass's entries: one of its own and a submenu that receives the rest.
class ExtendingWindow : public ProjectWindow
{
public:
    using ProjectWindow::ProjectWindow;
    // One entry per call of the hook, as "row text@configuration", for example "App@Debug". Tests
    // read from it both how often the hook ran and what it was given.
    QStringList calls;
    // The caller puts its remaining entries into whatever menu is returned. Returning the submenu
    // shows where the hook is called: entries added earlier stay in the outer menu, later ones
    // appear inside "Rest". The submenu is a child of the menu and is deleted with it.
    StudioPopupMenu *extendContextMenu(StudioPopupMenu *menu, ProjectItem *item, const QString &configuration) override
    {
        calls.append(item->text(0) + QLatin1Char('@') + configuration);
        menu->addAction(QStringLiteral("Own Entry"));
        auto *rest = new StudioPopupMenu(menu);
        rest->setTitle(QStringLiteral("Rest"));
        rest->removeShortcuts();
        menu->addMenu(rest);
        return rest;
    }
};

// S / App / {Src: main.c notes.txt tool.js, Far: far.txt outside, Gen
// (dynamic): gen.c Inner (dynamic), dts}, and the linked solution L.
struct MenuFixture {
    // Declared before the window fixture, so it is constructed first and still exists while the
    // window is being destroyed.
    FileTypeRegistry fileTypes;
    BasicWindowFixture<MenuProjectSystem> f;
    // Elements by name, files by the last part of their path. Names have to be unique in the whole
    // tree, as a second insert under the same name replaces the first. The solution is not in
    // here; row() handles "S" itself.
    QMap<QString, ProjectElement *> elements;

    // Leaves the rows unbuilt, so that a test can still change attributes and properties before it
    // calls build(). The default position "Off" is neither "Yes" nor "No" and keeps the properties
    // group out of the expected lists.
    explicit MenuFixture(EnvironmentFixture *environment, const QString &propertiesPosition = QStringLiteral("Off"),
                         bool extending = false)
        : f(environment)
    {
        addMenuCommands(f.host);
        // Both settings go into the environment shared by all tests, so they are written anew for
        // every fixture instead of relying on what the test before left there.
        environment->setting(QStringLiteral("Context Menu Properties Position"))->setPropertyValue(propertiesPosition);
        environment->setFlag(QStringLiteral("Context Menu Show Favorites"), false);
        // The extending window is stored directly in the fixture's pointer and takes the place of
        // the one make() would create.
        if (extending)
            f.window = std::make_unique<ExtendingWindow>(QStringLiteral("&Project Explorer"), QIcon(),
                                                         "ProjectExplorerWindow", nullptr, "$ide_project_explorer");
        else
            f.make();
        ProjectElement *project = add(f.tree.solution, "project", "App");
        ProjectElement *src = add(project, "folder", "Src");
        file(src, "/w/src/main.c");
        file(src, "/w/src/notes.txt");
        file(src, "/w/src/tool.js");
        // A path outside /w: it is what adds CopyFileToProject to the menus of both this file and
        // its folder.
        file(add(project, "folder", "Far"), "/elsewhere/far.txt");
        ProjectElement *gen = add(project, "folder", "Gen");
        // The path attribute is what sets a dynamic folder apart from a plain one in this tree.
        // Gen and Inner have it; Src, Far and dts do not.
        gen->setAttribute(QStringLiteral("path"), QStringLiteral("/w/gen"));
        file(gen, "/w/gen/gen.c");
        add(gen, "folder", "Inner")->setAttribute(QStringLiteral("path"), QStringLiteral("/w/gen/inner"));
        add(project, "folder", "dts");
        add(f.tree.solution, "solution", "L")->setLinked(true);
        // Nothing in the element itself marks the device-tree folder. It is recognised because its
        // name equals this one, so the two strings have to stay the same.
        f.window->state().dtsFolder = QStringLiteral("dts");
    }
    ProjectElement *add(ProjectElement *parent, const char *kind, const char *name)
    {
        ProjectElement *element = f.tree.add(parent, QString::fromLatin1(kind), QString::fromLatin1(name));
        elements.insert(QString::fromLatin1(name), element);
        return element;
    }
    // The element gets the full path but is filed under the bare name: "/w/src/main.c" is found
    // again as "main.c".
    ProjectElement *file(ProjectElement *parent, const char *path)
    {
        ProjectElement *element = f.tree.add(parent, QStringLiteral("file"));
        element->setFileName(QString::fromLatin1(path));
        elements.insert(QFileInfo(QString::fromLatin1(path)).fileName(), element);
        return element;
    }
    // Rows exist only after this, so row() and menu() must not be used earlier. Expanding the tree
    // lets the tests with real clicks reach nested rows.
    void build()
    {
        f.build();
        f.window->listView()->expandAll();
    }
    ProjectWindow *window() const { return f.window.get(); }
    // A name that was never added yields a null element and so no usable row; rowMenus() therefore
    // checks the row before it compares menus.
    ProjectItem *row(const QString &name) const
    {
        return name == QLatin1String("S") ? f.window->itemOf(f.tree.solution) : f.window->itemOf(elements.value(name));
    }
    // The menu comes back as strings in order: a command by its name, an entry of the window's own
    // by its text, a separator as "-", and a submenu as its title with its entries in braces.
    // "Open Wit&h{}" is thus a submenu without entries.
    QStringList menu(const QString &name, int column = 0) const { return menuOf(window(), row(name), column); }
};

// The window connected to the scripted provider, with the menus' commands,
// over the project P holding /w/a.c; made and connected by connect().
struct ConnectedMenuFixture : ConnectedFixture
{
    ProjectElement *project = nullptr;
    ProjectElement *file = nullptr;

    // Construction and connect() are separate steps so that a test can script the provider in
    // between, for instance switch on locking or make a file known.
    explicit ConnectedMenuFixture(EnvironmentFixture *environment) : ConnectedFixture(environment)
    {
        addMenuCommands(window.host);
        project = addProject(QStringLiteral("P"));
        file = addFile(project, QStringLiteral("/w/a.c"));
    }
};

// Used for Src as it stands; the device-tree folder has the same entries followed by a separator
// and one command more.
const QStringList plainFolder{"-", "BuildCompile", "AnalyzeSelection", "-", "ProjectExplorerExcludeFromBuild",
                              "ProjectAddNewFileToSelection", "ProjectAddExistingFileToSelection", "ProjectNewFolder",
                              "-", "Open &With (Recursive){}", "EditCut", "EditCopy", "EditPaste", "EditRemove",
                              "EditRename"};

// Builds a file's menu from three variable parts around a fixed middle: the build and exclude
// commands come before it, the ways to open the file and then the edit commands after it. There is
// no separator between the last two, so a tail such as cutCopyRemove directly follows the opening
// entries.
QStringList fileMenu(const QStringList &head, const QStringList &opening, const QStringList &tail)
{
    return head
           + QStringList{"Copy Full Path", "Select in File &Explorer", "Fla&g{[strip]}", "-"} + opening + tail;
}

// Files are offered neither Paste nor Rename in the menu, unlike folders and projects.
const QStringList cutCopyRemove{"EditCut", "EditCopy", "EditRemove"};

// Only the parts that vary are parameters. An active project lacks the command that would make it
// active, and an empty debug list appends nothing, so the entries around it close up without a gap
// or a stray separator.
QStringList projectMenu(const QStringList &linkPart, bool active, const QStringList &debug, const QStringList &edits)
{
    QStringList menu{"-", "BuildBuildSelection", "BuildRebuildSelection", "BuildCleanSelection",
                     "ExportBuildSelection", "ExportMakefileSelection", "ExportCompilationDatabaseSelection",
                     "AnalyzeSelection"};
    menu << linkPart << "ViewProjectConfigurations" << "-";
    if (!active)
        menu << "ProjectSetActiveProject";
    menu << "ProjectAddNewFileToSelection" << "ProjectAddExistingFileToSelection" << "ProjectNewFolder"
         << "EditSolutionAsText" << "ImportPackageFiles" << debug << "ViewProjectDependencies" << "-"
         << "Open &With (Recursive){}" << edits;
    return menu;
}

// Kept apart from projectMenu() because a CMake project has a different tail in this place.
const QStringList projectEdits{"EditCut", "EditCopy", "EditPaste", "EditRemove", "EditRename"};

} // namespace

// Most tests come in pairs, with the rows in a _data() slot and a body that builds a new fixture
// for each row. Menus are mostly compared as whole lists, so a missing, extra or moved entry fails
// alike. The contents are checked on menus built without showing them; rightClicksPopMenus() then
// ties those lists to what a real click shows.
class TestContextMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }

    void rowMenus_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("entries");
        // Shared by both solution rows. They differ in one entry: a linked solution can be
        // removed, and EditRemove comes before EditRename.
        const QStringList solutionHead{"-", "BuildBuildSelection", "BuildRebuildSelection", "BuildCleanSelection",
                                       "ExportBuildSelection", "ExportCompilationDatabaseSelection",
                                       "ViewProjectConfigurations", "-", "ProjectAddNewProject",
                                       "ProjectAddLinkToSolution", "EditSolutionAsText", "SaveSolutionAs",
                                       "PackageSolution", "Select in File &Explorer", "-",
                                       "Open &With (Recursive){}", "EditPaste"};
        QTest::newRow("solution") << "S" << solutionHead + QStringList{"EditRename"};
        QTest::newRow("linked solution") << "L" << solutionHead + QStringList{"EditRemove", "EditRename"};
        QTest::newRow("plain folder") << "Src" << plainFolder;
        QTest::newRow("folder with a file outside")
            << "Far"
            << QStringList{"-", "BuildCompile", "AnalyzeSelection", "-", "ProjectExplorerExcludeFromBuild",
                           "ProjectAddNewFileToSelection", "ProjectAddExistingFileToSelection", "ProjectNewFolder",
                           "CopyFileToProject", "-", "Open &With (Recursive){}", "EditCut", "EditCopy",
                           "EditPaste", "EditRemove", "EditRename"};
        // The contents come from the disk, so the commands that add files or folders are absent,
        // as are Cut, Copy, Paste and Rename. In their place stand the entries that set up,
        // synchronise and convert the folder.
        QTest::newRow("dynamic folder")
            << "Gen"
            << QStringList{"-", "BuildCompile", "AnalyzeSelection", "-", "ProjectExplorerExcludeFromBuild",
                           "Setup...", "&Synchronize with Disk", "&Convert to Regular Folder", "EditRemove",
                           "ImportDynamicFolder"};
        // A dynamic folder below another one keeps just the build group; the setup entries appear
        // on the outer folder alone.
        QTest::newRow("dynamic inside dynamic") << "Inner" << QStringList{"-", "BuildCompile", "AnalyzeSelection"};
        QTest::newRow("device-tree folder") << "dts" << plainFolder + QStringList{"-", "OpenDeviceTreeDialog"};
        QTest::newRow("C file") << "main.c"
                                << fileMenu({"-", "BuildCompile", "ExportBuildSelection", "AnalyzeSelection",
                                             "ProjectExplorerExcludeFromBuild"},
                                            {"&Open", "Open Wit&h{}"}, cutCopyRemove);
        QTest::newRow("text file: open, view") << "notes.txt"
                                               << fileMenu({"ProjectExplorerExcludeFromBuild"},
                                                           {"&Open", "Open Wit&h{}", "View"}, cutCopyRemove);
        QTest::newRow("script: edit, run") << "tool.js"
                                           << fileMenu({"ProjectExplorerExcludeFromBuild"},
                                                       {"&Edit", "Open Wit&h{}", "Run"}, cutCopyRemove);
        QTest::newRow("file outside the project")
            << "far.txt"
            << fileMenu({"ProjectExplorerExcludeFromBuild", "CopyFileToProject"}, {"&Open", "Open Wit&h{}", "View"},
                        cutCopyRemove);
        // The empty tail means no Cut, Copy or Remove. The file can be excluded from its folder
        // instead, and that entry stands where the exclude toggle is for other files.
        QTest::newRow("file in a dynamic folder")
            << "gen.c"
            << fileMenu({"-", "BuildCompile", "ExportBuildSelection", "AnalyzeSelection", "-",
                         "Exclude File From Dynamic Folder"},
                        {"&Open", "Open Wit&h{}"}, {});
        QTest::newRow("project") << "App" << projectMenu({"BuildLink"}, false, {}, projectEdits);
    }

    void rowMenus()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, entries);
        MenuFixture m(m_environment.get());
        m.build();
        // Without this check a misspelt name would show up as an empty menu, which is also the
        // answer for no row at all.
        QVERIFY(m.row(row));
        QCOMPARE(m.menu(row), entries);
    }

    void projectMenus_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("dependencies");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QStringList>("entries");
        // With dependencies the plain BuildLink entry disappears from the top level and becomes
        // the last entry of this submenu.
        const QStringList projectOnly{"Project Only{BuildBuildSelectionOnly,BuildRebuildSelectionOnly,"
                                      "BuildCleanSelectionOnly,ExportBuildSelectionOnly,-,BuildLink}"};
        const QStringList debug{"Debug{DebugStart,DebugStepIntoSelected,DebugReset,DebugExecute,DebugAttach,"
                                "DebugVerify}"};
        const QString batch = QStringLiteral("Batc&h{BatchBuildBuildSelection,BatchBuildRebuildSelection,"
                                             "BatchBuildCleanSelection,BatchExportBuildSelection}");
        QTest::newRow("active") << true << false << false << false
                                << projectMenu({"BuildLink"}, true, {}, projectEdits);
        QTest::newRow("executable") << false << true << false << false
                                    << projectMenu({"BuildLink"}, false, debug, projectEdits);
        QTest::newRow("with dependencies") << false << false << true << false
                                           << projectMenu(projectOnly, false, {}, projectEdits);
        QTest::newRow("batch configurations") << false << false << false << true
                                              << projectMenu({"BuildLink", batch}, false, {}, projectEdits);
    }

    void projectMenus()
    {
        QFETCH(bool, active);
        QFETCH(bool, executable);
        QFETCH(bool, dependencies);
        QFETCH(bool, batch);
        QFETCH(QStringList, entries);
        MenuFixture m(m_environment.get());
        ProjectElement *project = m.elements.value(QStringLiteral("App"));
        if (executable)
            project->setAttribute(QStringLiteral("executable"), QStringLiteral("Yes"));
        // The tree has no project called Lib; the property having a value is enough to bring up
        // the submenu.
        if (dependencies)
            m.f.tree.set(project, QStringLiteral("Common"), QStringLiteral("project_dependencies"),
                         QStringLiteral("Lib"));
        // The configuration is added to the solution and named in the project's property, with the
        // same name in both places.
        if (batch) {
            m.f.tree.configuration(m.f.tree.solution, QStringLiteral("Debug"));
            m.f.tree.set(project, QStringLiteral("Common"), QStringLiteral("batch_build_configurations"),
                         QStringLiteral("Debug"));
        }
        m.build();
        // This has to wait until after build() because it needs the row, whereas the other
        // conditions are set on the element beforehand.
        if (active)
            m.window()->setActiveProjectItem(m.row(QStringLiteral("App")));
        QCOMPARE(m.menu(QStringLiteral("App")), entries);
        if (batch) {
            // The solution offers the batch of any project below it.
            const QStringList solution = m.menu(QStringLiteral("S"));
            // The batch submenu follows the build commands in both menus, but at different places.
            // In the project's list it is entry 9, after the separator, seven commands and
            // BuildLink; in the solution's it is entry 6, after the separator and five commands.
            QCOMPARE(solution.value(6), entries.value(9));
        }
    }

    void cmakeMenus_data()
    {
        // The listed column matters only when the marker column is true, since without the
        // generated section no source files are written into CMakeLists.txt at all.
        QTest::addColumn<bool>("marker");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QStringList>("projectTail");
        QTest::addColumn<QStringList>("fileTail");
        // Without the section there is nothing to edit in place: the project can just open the
        // file, and no entry offers to remove main.c from it.
        QTest::newRow("no generated section") << false << false << QStringList{"Open CMakeLists.txt in Editor"}
                                              << QStringList{"Open Wit&h{}"};
        QTest::newRow("section, file not listed")
            << true << false
            << QStringList{"Open CMakeLists.txt in Editor", "Add New File To CMakeLists.txt",
                           "Add Existing File To CMakeLists.txt", "-", "Edit Compile Options In CMakeLists.txt"}
            << QStringList{"Open Wit&h{}"};
        QTest::newRow("section, file listed")
            << true << true
            << QStringList{"Open CMakeLists.txt in Editor", "Add New File To CMakeLists.txt",
                           "Add Existing File To CMakeLists.txt", "-", "Edit Compile Options In CMakeLists.txt"}
            << QStringList{"Open Wit&h{}", "Remove File From CMakeLists.txt"};
    }

    void cmakeMenus()
    {
        QFETCH(bool, marker);
        QFETCH(bool, listed);
        QFETCH(QStringList, projectTail);
        QFETCH(QStringList, fileTail);
        // Declared before the fixture, so the directory is removed only after the window that
        // loaded the file from it has gone.
        QTemporaryDir directory;
        const QString lists = directory.filePath(QStringLiteral("CMakeLists.txt"));
        QFile file(lists);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("project(app C)\nadd_executable(app)\n");
        // The listed source is written with the full path main.c has in the tree. In the other
        // case the section exists but names other.c, so main.c gets no entry for removing it.
        if (marker)
            file.write("# begin\ntarget_sources(app PRIVATE " + QByteArray(listed ? "/w/src/main.c" : "other.c")
                       + ")\n# end\n");
        // Closing flushes the text to disk before the binding reads the file.
        file.close();
        MenuFixture m(m_environment.get());
        ProjectElement *root = m.f.tree.solution;
        root->setAttribute(QStringLiteral("cmakelists_file_name"), lists);
        // The two markers must be the same text as the lines written around target_sources above,
        // or the section will not be found.
        root->setAttribute(QStringLiteral("cmakelists_start_section"), QStringLiteral("# begin"));
        root->setAttribute(QStringLiteral("cmakelists_end_section"), QStringLiteral("# end"));
        root->setAttribute(QStringLiteral("cmakelists_project"), QStringLiteral("S;App"));
        m.build();
        // The file is loaded by hand once the rows exist. The check that follows makes sure that
        // App counts as a CMake project before its menu is compared, so a failed load is not
        // mistaken for a wrong menu.
        CMakeListsBinding::of(m.window())->load(root);
        QVERIFY(m.row(QStringLiteral("App"))->isCMakeProject());
        // The CMake entries stand exactly where projectEdits stands for an ordinary project;
        // everything before them is unchanged.
        QCOMPARE(m.menu(QStringLiteral("App")), projectMenu({"BuildLink"}, false, {}, projectTail));
        // Never Cut, Copy or Remove for a file of a CMake project.
        QCOMPARE(m.menu(QStringLiteral("main.c")),
                 fileMenu({"-", "BuildCompile", "ExportBuildSelection", "AnalyzeSelection",
                           "ProjectExplorerExcludeFromBuild"},
                          {"&Open"}, fileTail));
    }

    void otherKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<QStringList>("entries");
        // The value decides about &Import. A file under $(TargetsDir) or $(StudioDir) offers it,
        // while one under $(ProjectDir) does not.
        QTest::newRow("file-name property from the targets")
            << int(ProjectItem::Property) << "$(TargetsDir)/board.ld" << false
            << QStringList{"&Open", "&Import", "-", "&Edit...", "Remo&ve", "-", "Make &Favorite"};
        QTest::newRow("file-name property from the studio")
            << int(ProjectItem::Property) << "$(StudioDir)/board.ld" << false
            << QStringList{"&Open", "&Import", "-", "&Edit...", "Remo&ve", "-", "Make &Favorite"};
        QTest::newRow("file-name property of the project")
            << int(ProjectItem::Property) << "$(ProjectDir)/board.ld" << false
            << QStringList{"&Open", "-", "&Edit...", "Remo&ve", "-", "Make &Favorite"};
        // The definition is a plain string here, not a file name, so &Open is gone too. Being a
        // favourite turns the last entry from Make into Forget.
        QTest::newRow("favourite property") << int(ProjectItem::Property) << "" << true
                                            << QStringList{"&Edit...", "Remo&ve", "-", "Forget &Favorite"};
        QTest::newRow("output file") << int(ProjectItem::OutputFile) << "" << false
                                     << QStringList{"&Open", "Open &With{}", "Copy Full Path",
                                                    "Select in File &Explorer"};
        // ViewProperties is listed although the fixture's position is "Off", so for this kind of
        // row the entry does not depend on that setting.
        QTest::newRow("configuration node") << int(ProjectItem::ConfigurationNode) << "" << false
                                            << QStringList{"Remo&ve", "ViewProperties"};
        // Its favourites only, and none are shown here.
        QTest::newRow("properties node") << int(ProjectItem::PropertiesNode) << "" << false << QStringList();
        QTest::newRow("dependencies node") << int(ProjectItem::DependenciesNode) << "" << false << QStringList();
        QTest::newRow("output-files node") << int(ProjectItem::OutputFilesNode) << "" << false << QStringList();
    }

    void otherKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(bool, favorite);
        QFETCH(QStringList, entries);
        // The rows point at the definition: it outlives them.
        const auto definition = testDefinition(favorite ? QStringLiteral("note_text") : QStringLiteral("linker_file"),
                                               favorite ? PropertyClass::String : PropertyClass::FileName);
        MenuFixture m(m_environment.get());
        m.build();
        ProjectItem *project = m.row(QStringLiteral("App"));
        ProjectElement *element = project->element();
        ProjectItem *row = nullptr;
        // The value is stored on the element under Common before the row is made, and the row's
        // property value reads the same configuration. The other kinds need nothing but a text and
        // their kind.
        if (kind == ProjectItem::Property) {
            m.f.tree.set(element, QStringLiteral("Common"), definition->name(), value);
            row = new ProjectItem(project, nullptr, element,
                                  std::make_unique<ProjectPropertyValue>(&m.f.tree.system, definition.get(),
                                                                         QStringLiteral("Common"), element));
            m_environment->setting(QStringLiteral("Environment/Properties Windows/Favorites Grouped"))
                ->setPropertyValue(QStringLiteral("1"));
            // An empty list is written when the row is no favourite, so that the outcome does not
            // depend on an earlier test.
            m_environment->setList(QStringLiteral("Favorite Properties"),
                                   favorite ? QStringList{definition->name()} : QStringList());
        } else if (kind == ProjectItem::OutputFile) {
            row = new ProjectItem(project, nullptr, QStringLiteral("/w/out/report.txt"), kind);
        } else {
            // The node kinds all get the same text, which leaves the kind as the only thing that
            // can make their menus differ.
            row = new ProjectItem(project, nullptr, QStringLiteral("Debug"), kind);
        }
        QCOMPARE(menuOf(m.window(), row), entries);
        // The environment outlives this test, so the favourite is taken out again for those that
        // follow.
        m_environment->setList(QStringLiteral("Favorite Properties"), {});
    }

    void propertiesGroup_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QStringList>("head");
        QTest::addColumn<QStringList>("tail");
        // On top, the group opens the menu and the build commands follow after a separator. At the
        // bottom it comes last, after a separator of its own. With any other word, here "Maybe",
        // it is left out.
        QTest::newRow("top") << "Yes" << QStringList{"-", "ViewProperties", "-", "BuildCompile"}
                             << QStringList{"EditRemove", "EditRename"};
        QTest::newRow("bottom") << "No" << QStringList{"-", "BuildCompile", "AnalyzeSelection", "-"}
                                << QStringList{"EditRename", "-", "ViewProperties"};
        QTest::newRow("neither") << "Maybe" << QStringList{"-", "BuildCompile", "AnalyzeSelection", "-"}
                                 << QStringList{"EditRemove", "EditRename"};
    }

    void propertiesGroup()
    {
        QFETCH(QString, position);
        QFETCH(QStringList, head);
        QFETCH(QStringList, tail);
        MenuFixture m(m_environment.get(), position);
        m.build();
        const QStringList menu = m.menu(QStringLiteral("Src"));
        // Only the two ends are compared. For the bottom position, the last three entries have to
        // be EditRename, a separator and ViewProperties.
        QCOMPARE(menu.mid(0, head.size()), head);
        QCOMPARE(menu.mid(menu.size() - tail.size()), tail);
        // The count covers the middle, which neither comparison looks at: a second copy of the
        // entry there would fail here.
        QCOMPARE(menu.count(QStringLiteral("ViewProperties")), position == QLatin1String("Maybe") ? 0 : 1);
    }

    void sourceControlEntries_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("locking");
        QTest::addColumn<QStringList>("entries");
        // A single file gets the commands for one item. Lock and Unlock appear only when the
        // provider supports locking, and then between Resolved and Add.
        QTest::newRow("file") << "a.c" << false
                              << QStringList{"-", "SourceControlCommit", "SourceControlUpdate",
                                             "Source Control{-,SourceControlCompare,SourceControlRevert,"
                                             "SourceControlResolved,SourceControlAdd,SourceControlRemove}"};
        QTest::newRow("file, locking provider")
            << "a.c" << true
            << QStringList{"-", "SourceControlCommit", "SourceControlUpdate",
                           "Source Control{-,SourceControlCompare,SourceControlRevert,SourceControlResolved,"
                           "SourceControlLock,SourceControlUnlock,SourceControlAdd,SourceControlRemove}"};
        // A project gets the recursive commands alone.
        QTest::newRow("project") << "P" << false
                                 << QStringList{"-", "SourceControlCommitRecursive", "SourceControlUpdateRecursive",
                                                "Source Control{SourceControlRevertRecursive,"
                                                "SourceControlResolvedRecursive,SourceControlAddRecursive,"
                                                "SourceControlRemoveRecursive}"};
        // The solution gets both sets: the recursive commands first, then after a separator inside
        // the submenu the ones for the solution itself, each with its lock pair.
        QTest::newRow("solution, locking provider")
            << "S" << true
            << QStringList{"-", "SourceControlCommitRecursive", "SourceControlUpdateRecursive",
                           "Source Control{SourceControlRevertRecursive,SourceControlResolvedRecursive,"
                           "SourceControlLockRecursive,SourceControlUnlockRecursive,SourceControlAddRecursive,"
                           "SourceControlRemoveRecursive,-,SourceControlCompare,SourceControlCommit,"
                           "SourceControlUpdate,SourceControlRevert,SourceControlResolved,SourceControlLock,"
                           "SourceControlUnlock,SourceControlAdd,SourceControlRemove}"};
    }

    void sourceControlEntries()
    {
        QFETCH(QString, row);
        QFETCH(bool, locking);
        QFETCH(QStringList, entries);
        // Unlike MenuFixture, the connected fixture does not set the position, so a value left by
        // an earlier test would otherwise still apply.
        m_environment->setting(QStringLiteral("Context Menu Properties Position"))->setPropertyValue("Off");
        ConnectedMenuFixture c(m_environment.get());
        // Set before connect(), so that the window meets the provider with its locking already
        // decided.
        c.provider.locking = locking;
        c.connect();
        QVERIFY(c.w()->state().sourceControlConnected);
        QVERIFY(c.settle());
        ProjectItem *item = row == QLatin1String("a.c") ? c.row(c.file)
                            : row == QLatin1String("P") ? c.row(c.project)
                                                        : c.row(c.window.tree.solution);
        QStringList menu = menuOf(c.w(), item);
        // Keeps the commands by their name prefix and the submenu by its title, which has a space.
        // All separators of the outer menu are dropped too, so the one that belongs to this group
        // is checked separately.
        menu.removeIf([](const QString &entry) { return !entry.startsWith(QLatin1String("SourceControl"))
                                                        && !entry.startsWith(QLatin1String("Source Control")); });
        // The separator before them.
        const QStringList whole = menuOf(c.w(), item);
        // Entry 1 is the first after the separator, for example SourceControlCommit. A missing
        // entry gives -1, and the check for more than 0 rules that out as well as a group with
        // nothing before it.
        const qsizetype first = whole.indexOf(entries.value(1));
        QVERIFY(first > 0);
        QCOMPARE(whole.value(first - 1), QStringLiteral("-"));
        // The separator just verified is put back in front, so that the data rows can list the
        // group as it appears in the menu.
        QCOMPARE(QStringList{"-"} + menu, entries);
    }

    // The rows that call the hook, and where their remaining entries go.
    void extensionReceivesTheRest_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("tail");
        // The tail shows the place of the call: for a solution it comes right after "Select in
        // File &Explorer", so opening, editing and properties all land in the submenu. For a
        // project or a file it comes after the edit commands, and only the properties group is
        // left.
        QTest::newRow("solution") << "S"
                                  << QStringList{"Select in File &Explorer", "Own Entry",
                                                 "Rest{-,Open &With (Recursive){},EditPaste,EditRename,-,"
                                                 "ViewProperties}"};
        QTest::newRow("project") << "App" << QStringList{"EditRename", "Own Entry", "Rest{-,ViewProperties}"};
        QTest::newRow("file") << "main.c" << QStringList{"EditRemove", "Own Entry", "Rest{-,ViewProperties}"};
        QTest::newRow("folder: no call") << "Src" << QStringList{"EditRename", "-", "ViewProperties"};
    }

    void extensionReceivesTheRest()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, tail);
        // The position "No" puts the properties group last, which leaves something to go into the
        // returned submenu for every row that calls the hook.
        MenuFixture m(m_environment.get(), QStringLiteral("No"), true);
        m.build();
        const QStringList menu = m.menu(row);
        QCOMPARE(menu.mid(menu.size() - tail.size()), tail);
        // The cast is valid because the fixture was told to create the extending window.
        auto *window = static_cast<ExtendingWindow *>(m.window());
        // One call for each menu, and none for the folder. Its list is then empty, which is why
        // the next check first asks whether there is an entry to read.
        QCOMPARE(window->calls.size(), row == QLatin1String("Src") ? 0 : 1);
        if (!window->calls.isEmpty())
            QCOMPARE(window->calls.constFirst(), m.row(row)->text(0) + QStringLiteral("@Debug"));
    }

    // A row waiting for its status is asked about first, so that the
    // commands are enabled for what it is now.
    void pendingStatusIsRefreshedFirst_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::newRow("pending") << true;
        QTest::newRow("up to date") << false;
    }

    void pendingStatusIsRefreshedFirst()
    {
        QFETCH(bool, pending);
        ConnectedMenuFixture c(m_environment.get());
        // The file is made known to the provider before connecting, so that the window learns its
        // state during connect() and settle().
        c.provider.known.insert("a.c");
        c.connect();
        QVERIFY(c.settle());
        // Connecting asks for the status too. Dropping those calls leaves just the ones made for
        // the menu to be counted.
        c.provider.forgetCalls();
        if (pending)
            c.w()->requestRefresh(c.row(c.file), RefreshSourceControl);
        QVERIFY(!menuOf(c.w(), c.row(c.file)).isEmpty());
        // Compares two truth values: a pending row must cause at least one status call, and an
        // up-to-date row must cause none.
        QCOMPARE(c.provider.count(QStringLiteral("getStatus a.c")) > 0, pending);
        // In both cases no request may be left over, or the row would be asked about again.
        QVERIFY(!c.row(c.file)->hasRefreshFlags(RefreshSourceControl));
    }

    void sourceControlColumn()
    {
        // Declared before the fixture because the property row made below points at it and lives
        // as long as the window.
        const auto definition = testDefinition(QStringLiteral("note_text"), PropertyClass::String);
        ConnectedMenuFixture c(m_environment.get());
        c.connect();
        QVERIFY(c.settle());
        // In column 3 the source-control commands make up the whole menu and are listed flat,
        // Compare first, instead of partly in a submenu.
        QCOMPARE(menuOf(c.w(), c.row(c.file), 3),
                 (QStringList{"-", "SourceControlCompare", "SourceControlCommit", "SourceControlUpdate",
                              "SourceControlRevert", "SourceControlResolved", "SourceControlAdd",
                              "SourceControlRemove"}));
        // No source-control entries apply to a property row.
        auto *property = new ProjectItem(c.row(c.project), nullptr, c.project,
                                         std::make_unique<ProjectPropertyValue>(&c.window.tree.system, definition.get(),
                                                                                QStringLiteral("Common"), c.project));
        QCOMPARE(menuOf(c.w(), property, 3), QStringList());
        // The file's row had entries in this column a moment ago; after disconnecting, the same
        // question gives an empty menu.
        c.w()->disconnectSourceControl();
        QCOMPARE(menuOf(c.w(), c.row(c.file), 3), QStringList());
    }

    // The exclude toggle shows the element's state without running its slot.
    void excludeToggleShowsTheState_data()
    {
        QTest::addColumn<bool>("excluded");
        QTest::newRow("excluded") << true;
        QTest::newRow("built") << false;
    }

    void excludeToggleShowsTheState()
    {
        QFETCH(bool, excluded);
        MenuFixture m(m_environment.get());
        ProjectElement *main = m.elements.value(QStringLiteral("main.c"));
        main->setAttribute(QStringLiteral("excluded"), excluded ? QStringLiteral("Yes") : QStringLiteral("No"));
        m.build();
        StudioAction *toggle = m.window()->actions().excludeFromBuildAction;
        {
            // The toggle is first put in the opposite state, so that building the menu has to
            // change it. For an excluded file it goes from unchecked to checked. Signals are
            // blocked meanwhile, so this preparation does not run the slot.
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(!excluded);
        }
        // The spy starts after the preparation, so a count of zero shows that the menu itself set
        // the check mark silently. A signal would have run the slot and could have altered the
        // element just for showing a menu.
        QSignalSpy toggled(toggle, &QAction::toggled);
        QVERIFY(!m.menu(QStringLiteral("main.c")).isEmpty());
        QCOMPARE(toggle->isChecked(), excluded);
        QCOMPARE(toggled.count(), 0);
    }

    void entryRunsItsSlot()
    {
        MenuFixture m(m_environment.get());
        m.build();
        ProjectItem *row = m.row(QStringLiteral("notes.txt"));
        // A real right click makes its row current before the menu shows, as rightClicksPopMenus()
        // checks; here that is done by hand.
        m.window()->listView()->setCurrentItem(row);
        ProjectWindowContextMenu menus(*m.window());
        // The caller owns the menu, and its actions are triggered while the pointer still holds
        // it. It is never shown.
        const std::unique_ptr<StudioPopupMenu> menu = menus.menuFor(row, 0);
        // Cleared first, so that text left from elsewhere cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        for (QAction *action : menu->actions()) {
            if (action->text() == QLatin1String("Copy Full Path"))
                action->trigger();
        }
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("/w/src/notes.txt"));
    }

    // A right click on the row pops its menu; on the empty area, on nodes
    // without entries nothing. Afterwards every command keeps its key.
    void rightClicksPopMenus()
    {
        const auto definition = testDefinition(QStringLiteral("linker_file"), PropertyClass::FileName);
        MenuFixture m(m_environment.get());
        m.build();
        ProjectWindow *window = m.window();
        window->resize(400, 700);
        window->show();
        // The clicks need rows that are really laid out on screen, so the test waits for the
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QMap<QString, QKeySequence> keys = commandKeys(m.f.host);
        // Makes sure that the keys were bound to begin with; otherwise the final comparison could
        // pass on two maps of empty keys.
        QCOMPARE(keys.value(QStringLiteral("EditCut")), QKeySequence(Qt::CTRL | Qt::Key_X));
        ProjectItem *project = m.row(QStringLiteral("App"));
        // These rows are made by hand because the fixture's tree holds elements only, not nodes,
        // outputs or properties.
        auto *output = new ProjectItem(project, nullptr, QStringLiteral("/w/out/report.txt"), ProjectItem::OutputFile);
        auto *configuration = new ProjectItem(project, nullptr, QStringLiteral("Debug"), ProjectItem::ConfigurationNode);
        auto *dependencies = new ProjectItem(project, nullptr, QStringLiteral("Dependencies"),
                                             ProjectItem::DependenciesNode);
        auto *outputs = new ProjectItem(project, nullptr, QStringLiteral("Output Files"), ProjectItem::OutputFilesNode);
        auto *property = new ProjectItem(project, nullptr, project->element(),
                                         std::make_unique<ProjectPropertyValue>(&m.f.tree.system, definition.get(),
                                                                                QStringLiteral("Common"),
                                                                                project->element()));
        window->listView()->expandAll();
        for (QTreeWidgetItem *row : QList<QTreeWidgetItem *>{m.row("S"), project, m.row("Src"), m.row("Gen"),
                                                             m.row("main.c"), m.row("gen.c"), output, configuration,
                                                             property}) {
            // The list built without a popup is the expectation for the popup itself. It must not
            // be empty, or the comparison would also pass for a click that showed nothing.
            const QStringList expected = menuOf(window, static_cast<ProjectItem *>(row));
            QVERIFY(!expected.isEmpty());
            QCOMPARE(rightClick(window, row), expected);
            QCOMPARE(window->listView()->currentItem(), row);
        }
        // Both pointers are cast to the base type because a braced list in a loop needs elements
        // of one type.
        for (QTreeWidgetItem *row : {static_cast<QTreeWidgetItem *>(dependencies), static_cast<QTreeWidgetItem *>(outputs)})
            QCOMPARE(rightClick(window, row), QStringList());
        // The menus above used the window's commands, and opening and closing them must leave
        // every key as it was recorded at the start.
        QCOMPARE(commandKeys(m.f.host), keys);
    }

    // A colour or "Clear" chosen on the flag strip ends the whole menu.
    void flagChoiceClosesTheMenu_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("colour") << "Dark Blue";
        QTest::newRow("Clear") << "Clear";
    }

    void flagChoiceClosesTheMenu()
    {
        QFETCH(QString, choice);
        MenuFixture m(m_environment.get());
        m.build();
        ProjectWindow *window = m.window();
        window->resize(400, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Should the choice not end the menu, the closing timer does, later.
        const FlagMenuChoice chosen =
            chooseFromFlagMenu(window->listView(), m.row(QStringLiteral("main.c")), choice, 500);
        // Three things have to hold: the choice was found and clicked, the menu did not need the
        // timer to close it, and no popup is left open, neither the flag submenu nor the menu it
        // belongs to.
        QVERIFY(chosen.clicked);
        QVERIFY(!chosen.escaped);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    void noMenuWithoutRow()
    {
        MenuFixture m(m_environment.get());
        m.build();
        // A null row is a valid argument and yields an empty menu.
        QCOMPARE(menuOf(m.window(), nullptr), QStringList());
        // The window's slot with no row shows nothing and changes nothing.
        QTreeWidgetItem *current = m.window()->listView()->currentItem();
        // The current row is read before the call, so the comparison after it shows that a click
        // beside the rows does not move it.
        m.window()->contextMenuRequested(nullptr, QPoint(), 0);
        QCOMPARE(m.window()->listView()->currentItem(), current);
    }

private:
    // Created once in initTestCase() and shared by all tests and their data rows, so a setting
    // stays until something writes it again. The fixtures take it as a plain pointer and do not
    // own it.
    std::unique_ptr<EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestContextMenu)
#include "tst_contextmenu.moc"
