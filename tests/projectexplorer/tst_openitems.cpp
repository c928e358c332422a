// Opening what the Project window's rows stand for: the way a file opens
// ("File Open Action", output files by suffix), Shift for the external
// editor, opening every file below a folder, the active project, the copied
// path, a property's file, the gates while the target is busy or debugged,
// the keys on rows, and the reveal through xdg-open.

#include "tests/guitest.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectitemopening.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;

namespace {

// Records every opening the window asks of the main window.
class OpeningHost : public TestProjectExplorerHost
{
public:
    // One entry a call, in order, as a prefix, a colon and the path. openFile() puts the way it
    // was given in front, so a file with no way set reads ":/work/app/main.c"; "type:", "text:"
    // and "external:" mark the other calls.
    QStringList openings;
    bool externalEditor = false;
    bool busy = false;

    void openFile(const Path &path, const QString &way) override
    {
        openings.append(way + QLatin1Char(':') + path.toString());
    }
    void openFileByType(const Path &path) override { openings.append(QStringLiteral("type:") + path.toString()); }
    // Returns no widget, as there is no editor here; only the request counts.
    QWidget *openTextFile(const Path &path) override
    {
        openings.append(QStringLiteral("text:") + path.toString());
        return nullptr;
    }
    bool externalEditorSpecified() const override { return externalEditor; }
    void openWithExternalEditor(const Path &path) override
    {
        openings.append(QStringLiteral("external:") + path.toString());
    }
    bool isTargetBusy() const override { return busy; }
};

// A solution at /work/app/s.kwp with one project and one folder. Relative file names resolve below
// /work/app, and those files need not exist on disk. Tests add their files, call build() and only
// then ask for rows.
struct OpenFixture {
    EnvironmentFixture *environment;
    SolutionTree tree{QStringLiteral("/work/app/s.kwp")};
    TestGuiHost gui;
    OpeningHost host;
    std::unique_ptr<ProjectWindow> window;
    ProjectElement *project = nullptr;
    ProjectElement *folder = nullptr;

    // The project and folder are added to the tree alone. They get rows in the window when build()
    // runs.
    explicit OpenFixture(EnvironmentFixture *settings) : environment(settings)
    {
        gui.system = &tree.system;
        window = std::make_unique<ProjectWindow>(QStringLiteral("&Project Explorer"), QIcon(),
                                                 "ProjectExplorerWindow", nullptr, "$ide_project_explorer");
        project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("App"));
        folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Sources"));
    }
    ~OpenFixture() { window.reset(); }
    ProjectElement *file(ProjectElement *parent, const QString &name)
    {
        ProjectElement *element = tree.add(parent, QStringLiteral("file"));
        element->setFileName(name);
        return element;
    }
    // Call it after the last element has been added, since the rows are made from the tree as it
    // stands now. The counter is handed over as a variable and starts at 0 for each build.
    void build()
    {
        int counter = 0;
        window->buildTree(tree.solution, nullptr, nullptr, 0, counter);
    }
    ProjectItem *row(ProjectElement *element) const { return window->itemOf(element); }
    // The opening methods work on the current row, so this is the step before each of them.
    void select(QTreeWidgetItem *item) const { window->listView()->setCurrentItem(item); }
};

} // namespace

class TestOpenItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test and is shared by them all; everything else is made afresh in
    // each test.
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }

    void fileOpensTheWayItsElementSays_data()
    {
        QTest::addColumn<QString>("action");
        // A null string here, not an empty one: the test then leaves the property unset
        // altogether.
        QTest::newRow("nothing set") << QString();
        QTest::newRow("Default") << QStringLiteral("Default");
        QTest::newRow("Binary Editor") << QStringLiteral("Binary Editor");
        QTest::newRow("Web Browser") << QStringLiteral("Web Browser");
    }

    void fileOpensTheWayItsElementSays()
    {
        QFETCH(QString, action);
        OpenFixture f(m_environment.get());
        ProjectElement *main = f.file(f.folder, QStringLiteral("main.c"));
        if (!action.isNull())
            f.tree.set(main, QStringLiteral("Common"), QStringLiteral("file_open_with"), action);
        f.build();
        f.select(f.row(main));
        // The way is passed on word for word: "Web Browser" gives "Web Browser:/work/app/main.c".
        f.window->open();
        // The main window maps the name; "Default" and nothing go by type.
        QCOMPARE(f.host.openings, QStringList{action + QStringLiteral(":/work/app/main.c")});
        // The file just opened heads the list of recent files.
        QCOMPARE(f.window->recentFiles().value(0), f.row(main));
    }

    // The case of the suffix does not matter, and it counts from the first dot: report.tar.html
    // has the suffix tar.html and so opens by type, not in the browser.
    void outputFileOpensBySuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("way");
        QTest::newRow("report.HTML") << QStringLiteral("report.HTML") << QStringLiteral("Web Browser:");
        QTest::newRow("report.htm") << QStringLiteral("report.htm") << QStringLiteral("Web Browser:");
        QTest::newRow("report.tar.html") << QStringLiteral("report.tar.html") << QStringLiteral("type:");
        QTest::newRow("app.elf") << QStringLiteral("app.elf") << QStringLiteral("type:");
        // No name means that no file is created, and a file that is not there must not be opened
        // at all.
        QTest::newRow("missing") << QString() << QString();
    }

    void outputFileOpensBySuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, way);
        QTemporaryDir directory;
        // The missing file gets a name ending in .html, which would go to the browser if it
        // existed.
        const QString path = directory.filePath(name.isEmpty() ? QStringLiteral("gone.html") : name);
        if (!name.isEmpty()) {
            QFile file(path);
            // Opening for writing creates the file, which may stay empty; it is closed at the end
            // of this block.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        OpenFixture f(m_environment.get());
        f.build();
        // An output file has no project element, only its path. The project's row is its parent
        // and deletes it with the rest of the tree, so the bare pointer needs no delete.
        auto *output = new ProjectItem(f.row(f.project), nullptr, path, ProjectItem::OutputFile);
        f.select(output);
        f.window->open();
        QCOMPARE(f.host.openings, way.isEmpty() ? QStringList() : QStringList{way + path});
    }

    // Shift alone means the external editor, so it does nothing on a project or when no such
    // editor is set. Shift with Control behaves like a plain opening: it activates a project and
    // opens a file.
    void shiftGoesToTheExternalEditor_data()
    {
        QTest::addColumn<bool>("onProject");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("external");
        QTest::addColumn<QStringList>("openings");
        QTest::addColumn<bool>("activated");
        // Kept as int to fit the column type; the test turns the value back into modifiers for the
        // call.
        const int shift = Qt::ShiftModifier;
        const int shiftControl = Qt::ShiftModifier | Qt::ControlModifier;
        const QString main = QStringLiteral("/work/app/main.c");
        QTest::newRow("Shift on a project does nothing") << true << shift << true << QStringList() << false;
        QTest::newRow("Shift+Control on a project activates it") << true << shiftControl << true << QStringList()
                                                                 << true;
        QTest::newRow("Shift on a file, external editor")
            << false << shift << true << QStringList{QStringLiteral("external:") + main} << false;
        QTest::newRow("Shift on a file, no external editor") << false << shift << false << QStringList() << false;
        QTest::newRow("Shift+Control on a file opens it")
            << false << shiftControl << true << QStringList{QStringLiteral(":") + main} << false;
    }

    void shiftGoesToTheExternalEditor()
    {
        QFETCH(bool, onProject);
        QFETCH(int, modifiers);
        QFETCH(bool, external);
        QFETCH(QStringList, openings);
        QFETCH(bool, activated);
        OpenFixture f(m_environment.get());
        ProjectElement *main = f.file(f.folder, QStringLiteral("main.c"));
        f.build();
        f.host.externalEditor = external;
        f.select(onProject ? f.row(f.project) : f.row(main));
        // The modifiers are passed in directly, so no real key has to be held down.
        ProjectItemOpening::activateCurrentItem(*f.window, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.host.openings, openings);
        // Both ways are tested: the project must become active in the one row that says so, and
        // must not in the others.
        QCOMPARE(f.window->activeProjectItem() == f.row(f.project), activated);
    }

    void openAllOpensEveryFileBelow()
    {
        OpenFixture f(m_environment.get());
        f.file(f.folder, QStringLiteral("a.c"));
        ProjectElement *inner = f.tree.add(f.folder, QStringLiteral("folder"), QStringLiteral("Inner"));
        ProjectElement *b = f.file(inner, QStringLiteral("b.c"));
        // A sibling of the folder, there to show that the search does not leave the chosen folder.
        f.file(f.project, QStringLiteral("outside.c"));
        f.build();
        f.select(f.row(f.folder));
        f.window->openAll();
        QStringList opened = f.host.openings;
        // Sorted because the order in which the files are opened is not part of what is tested.
        opened.sort();
        QCOMPARE(opened, (QStringList{QStringLiteral(":/work/app/a.c"), QStringLiteral(":/work/app/b.c")}));

        f.host.openings.clear();
        // With a file as the current row there is nothing below it, and the file itself is not
        // opened either.
        f.select(f.row(b));
        f.window->openAll();
        QVERIFY(f.host.openings.isEmpty());
    }

    // With no project in the solution and no current row, the call must change nothing and tell
    // the host nothing. It is set up by hand because OpenFixture adds a project each time.
    void setActiveProjectWithoutProjects()
    {
        EnvironmentFixture *settings = m_environment.get();
        SolutionTree tree;
        TestGuiHost gui;
        gui.system = &tree.system;
        OpeningHost host;
        ProjectWindow window(QStringLiteral("&Project Explorer"), QIcon(), "ProjectExplorerWindow");
        (void)settings;
        ProjectElement *folder = tree.add(tree.solution, QStringLiteral("folder"), QStringLiteral("Docs"));
        int counter = 0;
        window.buildTree(tree.solution, nullptr, nullptr, 0, counter);
        window.listView()->setCurrentItem(nullptr);
        window.setActiveProject();
        QCOMPARE(window.activeProjectItem(), nullptr);
        QVERIFY(host.activeProjects.isEmpty());
        QVERIFY(window.itemOf(folder));
    }

    void copyFullPath()
    {
        OpenFixture f(m_environment.get());
        // The detour through src/.. must be gone from the copied path, leaving /work/app/main.c.
        ProjectElement *main = f.file(f.folder, QStringLiteral("src/../main.c"));
        f.build();
        // A known text, so that a clipboard that was emptied can be told from one that was left
        // alone. For a folder it must be emptied.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        f.select(f.row(f.folder));
        f.window->copyFullPath();
        QCOMPARE(QApplication::clipboard()->text(), QString());
        f.select(f.row(main));
        f.window->copyFullPath();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("/work/app/main.c"));
    }

    // A relative value is taken from the project's directory and an absolute one stays as it is. A
    // value that starts with the directory macro must not get the directory a second time.
    void propertyFileBelowTheProject_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("opened");
        QTest::newRow("relative") << QStringLiteral("src/main.ld") << QStringLiteral("type:/work/app/src/main.ld");
        QTest::newRow("absolute") << QStringLiteral("/etc/main.ld") << QStringLiteral("type:/etc/main.ld");
        QTest::newRow("macro first") << QStringLiteral("$(ProjectDir)/ld/main.ld")
                                     << QStringLiteral("type:/work/app/ld/main.ld");
    }

    void propertyFileBelowTheProject()
    {
        QFETCH(QString, value);
        QFETCH(QString, opened);
        OpenFixture f(m_environment.get());
        ProjectElement *main = f.file(f.folder, QStringLiteral("main.c"));
        // The expected paths rest on this, so it is checked before the property is used.
        QCOMPARE(f.project->directory(), QStringLiteral("/work/app"));
        const auto definition = testDefinition(QStringLiteral("linker_script"), PropertyClass::FileName);
        f.tree.set(main, QStringLiteral("Debug"), QStringLiteral("linker_script"), value);
        // Works on the element and needs no row, which is why the tree is not built here.
        ProjectItemOpening::openFileForProperty(main, definition.get(), QStringLiteral("Debug"));
        QCOMPARE(f.host.openings, QStringList{opened});
    }

    // A build leaves the active project free to change. A busy target blocks the change even when
    // the state is 0, and both debugging states block it too.
    void busyOrDebuggingKeepsTheActiveProject_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("activated");
        QTest::newRow("idle") << 0 << false << true;
        QTest::newRow("building") << 1 << false << true;
        QTest::newRow("target busy") << 0 << true << false;
        QTest::newRow("debugging, running") << 2 << false << false;
        QTest::newRow("debugging, stopped") << 3 << false << false;
    }

    void busyOrDebuggingKeepsTheActiveProject()
    {
        QFETCH(int, state);
        QFETCH(bool, busy);
        QFETCH(bool, activated);
        OpenFixture f(m_environment.get());
        f.build();
        f.host.mainState = state;
        f.host.busy = busy;
        f.select(f.row(f.project));
        // Calls the window's handler directly; no mouse event or visible row is needed.
        f.window->doubleClicked(f.row(f.project));
        QCOMPARE(f.window->activeProjectItem() == f.row(f.project), activated);
    }

    void returnKeysOnRows()
    {
        OpenFixture f(m_environment.get());
        ProjectElement *main = f.file(f.folder, QStringLiteral("main.c"));
        f.build();
        // Has no effect on plain Return. It is set for the Shift+Return at the end, which would
        // otherwise open nothing.
        f.host.externalEditor = true;
        f.window->show();
        ProjectListView *view = f.window->listView();
        // Both ancestors are expanded so that the file's row is one the view can show and send
        // keys to.
        f.row(f.folder)->setExpanded(true);
        f.row(f.project)->setExpanded(true);
        f.select(f.row(main));
        view->setFocus();
        // Makes sure that the key gives a single activation, so the single opening is not the
        // result of two that were merged.
        QSignalSpy activations(view, &QTreeWidget::itemActivated);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(activations.count(), 1);
        QCOMPARE(f.host.openings, QStringList{QStringLiteral(":/work/app/main.c")});
        // A double-click opens once, though the view also activates the row.
        f.host.openings.clear();
        // The view's own order: the double-click, then the activation.
        Q_EMIT view->itemDoubleClicked(f.row(main), 0);
        // This activation belongs to the double-click just before it and must not open the file
        // again.
        Q_EMIT view->itemActivated(f.row(main), 0);
        QCOMPARE(f.host.openings, QStringList{QStringLiteral(":/work/app/main.c")});
        QTest::keyClick(view, Qt::Key_Return, Qt::ShiftModifier);
        // Index 1, because the opening from the double-click is still at index 0.
        QCOMPARE(f.host.openings.value(1), QStringLiteral("external:/work/app/main.c"));
    }

    // A small script takes the place of xdg-open and records its arguments, so no file manager is
    // started.
    void revealRunsXdgOpen()
    {
        QTemporaryDir bin;
        const QString record = bin.filePath(QStringLiteral("argv"));
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Writes one argument to a line, first into a temporary file and then renamed. Once the
        // record exists under its final name it is complete, so the test can wait for the file
        // alone.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                         .arg(record)
                         .toUtf8());
        // Closed before it is run: the text must be on disk, and Linux refuses to execute a file
        // that is still open for writing.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // Put at the front, so that the script is found before any installed xdg-open.
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        OpenFixture f(m_environment.get());
        ProjectElement *main = f.file(f.folder, QStringLiteral("main c.c"));
        f.build();
        f.select(f.row(main));
        f.window->openInExplorer();
        // Put back straight after the call, before any check can leave the function early, so
        // later tests see the old PATH.
        qputenv("PATH", path);
        // The script runs as a process of its own, so its record can appear after openInExplorer()
        // has returned.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
        QFile recorded(record);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        // The folder is revealed and not the file, as a URL. The single line shows that exactly
        // one argument was passed.
        QCOMPARE(recorded.readAll(), QByteArray("file:///work/app\n"));
    }

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestOpenItems)
#include "tst_openitems.moc"
