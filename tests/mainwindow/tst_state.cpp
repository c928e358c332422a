/*
 * Puts a test window into idle (0), building (1), running (2) and stopped (3) and checks what
 * follows: commands on or off, the title, the build result cells, the target label and the marks
 * in editors. The table tests create the settings, then the window, then set inputs such as
 * stepping or the connection, and call setState last, so that the state change finds them in
 * place. Commands are read back from the shared command table by name, labels from the window by
 * object name. Icons are compared by pixmap cache key, so a label has to hold the registered
 * picture itself.
 */
#include "build/buildlog.h"
#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "settings/macros/macrotable.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "support/productidentity.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/minimalprojectsystem.h"
#include "widgets/controls/studiolabel.h"

#include <QSignalSpy>

namespace {

// A project system whose projects are executables when they say so.
class StateProjectSystem : public MinimalProjectSystem
{
public:
    using MinimalProjectSystem::MinimalProjectSystem;
    // The configuration name plays no part: an element is executable if it is in the list. A null
    // element is answered with false before the list is searched.
    bool isExecutable(ProjectElement *element, const QString &) override { return element && executables.contains(element); }
    // Borrowed pointers. A test appends its project here and keeps the element alive itself; with
    // the list empty no project counts as executable.
    QList<ProjectElement *> executables;
};

// A solution named App in a project system of its own.
struct Solution
{
    // Declared before the project system because that system is constructed with its address.
    // Members are destroyed in reverse order, so the table also outlives the system.
    MacroTable macros;
    StateProjectSystem system{&macros};
    ProjectElement *solution = nullptr;

    // Passing false gives the locked solution of commandsByState, where changing configurations is
    // off while building stays on.
    explicit Solution(bool editable = true)
    {
        auto root = system.createElement(QStringLiteral("solution"));
        root->setAttribute("Name", "App");
        root->setCanModify(editable);
        // The raw pointer has to be taken before the next line moves the element into the project
        // system, which holds it from then on.
        solution = root.get();
        system.setSolution(std::move(root));
    }
};

// A command that is not in the table counts as off. A false result therefore does not prove that
// the command exists, while a true one does.
bool enabled(const char *name)
{
    QAction *command = commandTable->findCommand(QLatin1String(name));
    return command && command->isEnabled();
}

// Searches the window's descendants by object name and gives null if there is no such label. The
// tests use the result without a check, so the name has to match the one the window sets.
TextIconLabel *field(StudioWindow &window, const char *name)
{
    return window.findChild<TextIconLabel *>(QLatin1String(name));
}

// Copies of a pixmap share its cache key, so equal keys mean the same picture without comparing
// pixels. A null pointer gives 0, which is also the key of a null pixmap.
qint64 key(QPixmap *pixmap)
{
    return pixmap ? pixmap->cacheKey() : 0;
}

// The fixed middle part of each expected title. It is put together from the product's own
// functions, so the title tests need no edit when the version changes.
QString version()
{
    return QString::fromUtf8(ideProductName()) + QLatin1Char(' ') + QString::fromUtf8(shortVersionText());
}

} // namespace

class TestState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row lists six values in the order of the comment below. Comparing neighbouring rows
    // shows what a single input does: locking the solution clears the third value, and a busy
    // target clears the fourth.
    void commandsByState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("withSystem");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("busy");
        // build, cancel, configurations, chooser, breakpoints, support report
        QTest::addColumn<QList<bool>>("expected");
        using L = QList<bool>;
        QTest::newRow("idle, no project system") << 0 << false << false << false << L{0, 0, 0, 0, 0, 1};
        QTest::newRow("idle, editable") << 0 << true << true << false << L{1, 0, 1, 1, 1, 1};
        QTest::newRow("idle, locked solution") << 0 << true << false << false << L{1, 0, 0, 1, 1, 1};
        QTest::newRow("idle, target busy") << 0 << true << true << true << L{1, 0, 1, 0, 1, 1};
        // A build with a project system leaves two of the six on, cancelling and breakpoints. Even
        // the support report is off here, though it is on in the idle, running and stopped rows.
        QTest::newRow("building") << 1 << true << true << false << L{0, 1, 0, 0, 1, 0};
        // Without a project system there is no build to cancel, so the building state alone does
        // not turn the cancel command on.
        QTest::newRow("building, no project system") << 1 << false << false << false << L{0, 0, 0, 0, 0, 0};
        QTest::newRow("running") << 2 << true << true << false << L{1, 0, 1, 0, 1, 1};
        QTest::newRow("stopped") << 3 << true << true << false << L{1, 0, 1, 0, 1, 1};
    }
    void commandsByState()
    {
        QFETCH(int, state);
        QFETCH(bool, withSystem);
        QFETCH(bool, editable);
        QFETCH(bool, busy);
        QFETCH(QList<bool>, expected);
        // Created before the window and destroyed after it, so the settings exist for the window's
        // whole life. The other tests keep this order.
        StudioSettings settings;
        TestStudioWindow window;
        Solution solution(editable);
        if (withSystem)
            window.useProjectSystem(&solution.system);
        window.busy = busy;
        window.setState(state);
        // The first value joins two commands and is true when both are on. In a row that expects 0
        // there, one of them being off is enough.
        const QList<bool> actual{enabled("BuildBuildSolution") && enabled("ExportCompilationDatabaseSelection"),
                                 enabled("BuildCancelBuild"), enabled("ViewProjectConfigurations"),
                                 enabled("ProjectSetActiveProject"), enabled("BreakpointToggle"),
                                 enabled("HelpSupportReport")};
        QCOMPARE(actual, expected);
    }

    // Loading a solution passes through the building state: without a
    // build the counts stay as they were, and a window that has built
    // nothing shows no result at all (no "Built OK").
    void onlyABuildShowsItsResult()
    {
        StudioSettings settings;
        TestStudioWindow window;
        TextIconLabel *cells = field(window, "BuildResults");
        QCOMPARE(cells->text(0), QString());
        QVERIFY(cells->pixmap(0).isNull());
        // Building and back to idle without any counts being set, as when a solution is loaded.
        // The cells have to come out as empty as they went in.
        window.setState(StudioWindow::Building);
        window.setState(StudioWindow::Idle);
        QCOMPARE(cells->text(0), QString());
        QVERIFY(cells->pixmap(0).isNull());
        // The counts are set while the window is idle. The pass through the building state that
        // follows must not reset them, so cell 0 still reads 3 with a space on each side.
        window.setBuildErrorCounts(3, 0, 0);
        window.setState(StudioWindow::Building);
        window.setState(StudioWindow::Idle);
        QCOMPARE(cells->text(0), QStringLiteral(" 3 "));
        QCOMPARE(cells->pixmap(0).cacheKey(), key(errorPixmap()));
    }

    void warningsAloneShowZeroErrors()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.setState(StudioWindow::Building);
        // The arguments fill cells 0, 1 and 2 in that order. With (0, 2, 0) the error cell shows
        // its zero because there are warnings, the warning cell shows 2, and the third cell stays
        // blank at zero.
        window.setBuildErrorCounts(0, 2, 0);
        window.setState(StudioWindow::Idle);
        TextIconLabel *cells = field(window, "BuildResults");
        QCOMPARE(cells->text(0), QStringLiteral(" 0 "));
        QCOMPARE(cells->pixmap(0).cacheKey(), key(errorPixmap()));
        QCOMPARE(cells->text(1), QStringLiteral(" 2 "));
        QCOMPARE(cells->pixmap(1).cacheKey(), key(warningPixmap()));
        QCOMPARE(cells->text(2), QString());
    }

    // The suffix depends on both the state and the stepping flag. Stepping replaces Running and
    // Stopped, but a build keeps its own suffix, as the row with both shows.
    void title_data()
    {
        QTest::addColumn<bool>("withSystem");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("stepping");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("idle") << true << 0 << false << QString();
        QTest::newRow("building") << true << 1 << false << QStringLiteral(" (Building)");
        QTest::newRow("running") << true << 2 << false << QStringLiteral(" (Running)");
        QTest::newRow("running, stepping") << true << 2 << true << QStringLiteral(" (Stepping)");
        QTest::newRow("stopped") << true << 3 << false << QStringLiteral(" (Stopped)");
        QTest::newRow("stopped, stepping") << true << 3 << true << QStringLiteral(" (Stepping)");
        QTest::newRow("building, stepping") << true << 1 << true << QStringLiteral(" (Building)");
        // Without a project system the solution part of the title drops out, while the state
        // suffix stays.
        QTest::newRow("no project system") << false << 3 << false << QStringLiteral(" (Stopped)");
    }
    void title()
    {
        QFETCH(bool, withSystem);
        QFETCH(int, state);
        QFETCH(bool, stepping);
        QFETCH(QString, suffix);
        StudioSettings settings;
        TestStudioWindow window;
        Solution solution;
        if (withSystem)
            window.useProjectSystem(&solution.system);
        window.setStepping(stepping);
        window.setState(state);
        // The expected title is the solution's name and a dash if there is one, then the product
        // and version, then the suffix. The running row gives "App - ", the version text and "
        // (Running)".
        const QString prefix = withSystem ? QStringLiteral("App - ") : QString();
        QCOMPARE(window.windowTitle(), prefix + version() + suffix);
    }

    void titleWithFullPath()
    {
        StudioSettings settings;
        // Written before the window is created, so that the window finds the option already set.
        settings.set(QStringLiteral("Environment/General/Title Bar/Show Full Solution Path"), QStringLiteral("1"));
        TestStudioWindow window;
        Solution solution;
        // Nothing is created at this path; the title takes the name as text. With the option on,
        // it stands where the solution's name "App" would otherwise be.
        window.setSolutionFileName(QStringLiteral("/projects/App.kwp"));
        window.useProjectSystem(&solution.system);
        window.setState(StudioWindow::Idle);
        QCOMPARE(window.windowTitle(), QStringLiteral("/projects/App.kwp - ") + version());
    }

    void inactiveCode()
    {
        StudioSettings settings;
        settings.set(QStringLiteral("Text Editor/Show Inactive Code"), QStringLiteral("When Not Debugging"));
        TestStudioWindow window;
        // A new window has no state yet, so idle is entered first to make the next call a real
        // step from idle into debugging.
        window.setState(StudioWindow::Idle);
        window.setState(StudioWindow::DebugStopped);
        QVERIFY(!CodeEditDisplayOptions::inactiveCodeDimmingEnabled());
        // Running is still part of the debug session, so going from stopped to running must not
        // switch dimming back on. That happens on the return to idle.
        window.setState(StudioWindow::DebugRunning);
        QVERIFY(!CodeEditDisplayOptions::inactiveCodeDimmingEnabled());
        window.setState(StudioWindow::DebugStopped);
        window.setState(StudioWindow::Idle);
        QVERIFY(CodeEditDisplayOptions::inactiveCodeDimmingEnabled());
    }

    // Two flags are involved: the static one for all editors and the one in each editor's own
    // display options. With the setting at "Always", stopping leaves both on, so the false set
    // below can come from the test alone.
    void leavingDebuggingMarksEditors()
    {
        StudioSettings settings;
        settings.set(QStringLiteral("Text Editor/Show Inactive Code"), QStringLiteral("Always"));
        TestStudioWindow window;
        CodeEdit *editor = window.newTextEditor(QStringLiteral("Untitled%1"));
        QVERIFY(editor);
        window.setState(StudioWindow::DebugStopped);
        QVERIFY(inspect(editor).displayOptions().inactiveCodeDimming());
        QVERIFY(CodeEditDisplayOptions::inactiveCodeDimmingEnabled());
        // The debugger found code on an inactive line: the editor stopped
        // dimming; leaving the session makes it dim again.
        inspect(editor).displayOptions().setInactiveCodeDimming(false);
        window.setState(StudioWindow::Idle);
        QVERIFY(inspect(editor).displayOptions().inactiveCodeDimming());
    }

    void refreshState()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.setState(StudioWindow::DebugRunning);
        // The spy is attached after the first change to running, so that change is not counted and
        // the expected numbers start from zero.
        QSignalSpy runs(&window, &StudioWindow::onDebugRun);
        window.setState(StudioWindow::DebugRunning);
        QCOMPARE(runs.size(), 0);
        // Setting the state the window already has emits nothing, whereas refreshState announces
        // it again. The state value itself does not change.
        window.refreshState();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(window.state(), int(StudioWindow::DebugRunning));

        TestStudioWindow fresh;
        QCOMPARE(fresh.state(), int(StudioWindow::StateNotSet));
        // A window whose state was never set has nothing to repeat, so refreshing it puts it into
        // idle.
        fresh.refreshState();
        QCOMPARE(fresh.state(), int(StudioWindow::Idle));
    }

    void executionMarksClearedOutsideStopped()
    {
        StudioSettings settings;
        TestStudioWindow window;
        CodeEdit *editor = window.newTextEditor(QStringLiteral("Untitled%1"));
        QVERIFY(editor);
        window.setState(StudioWindow::DebugStopped);
        editor->setExecutionLine(4);
        window.setState(StudioWindow::DebugStopped);
        QCOMPARE(editor->executionLine(), 4);
        window.setState(StudioWindow::DebugRunning);
        QCOMPARE(editor->executionLine(), -1);
    }

    // Icon, tool tip and log are three separate results. A disconnected target changes the icon
    // but not the tip, and a step changes the icon to running while the tip still says Stopped.
    void targetFrame_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("stepping");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("logActive");
        QTest::newRow("idle, connected") << 0 << true << false << "idle" << "Idle" << false;
        QTest::newRow("idle, disconnected") << 0 << false << false << "disconnected" << "Idle" << false;
        QTest::newRow("running") << 2 << true << false << "running" << "Running" << true;
        QTest::newRow("stopped") << 3 << true << false << "stopped" << "Stopped" << true;
        // A step keeps the running icon until it ends.
        QTest::newRow("stopped, stepping") << 3 << true << true << "running" << "Stopped" << true;
        // A build borrows the icon and tip of a running program, but the log stays inactive
        // because there is no debug session.
        QTest::newRow("building") << 1 << true << false << "running" << "Running" << false;
    }
    void targetFrame()
    {
        QFETCH(int, state);
        QFETCH(bool, connected);
        QFETCH(bool, stepping);
        QFETCH(QString, icon);
        QFETCH(QString, tip);
        QFETCH(bool, logActive);
        // The rows name an icon by a word and this map turns the word into the pixmap. A word that
        // is not a key gives a null pointer and so the key 0.
        const QMap<QString, QPixmap *> icons{{"idle", targetIdlePixmap()}, {"disconnected", targetDisconnectedPixmap()},
                                             {"running", targetRunningPixmap()}, {"stopped", targetStoppedPixmap()}};
        StudioSettings settings;
        TestStudioWindow window;
        // The window's main build log follows the state.
        BuildLog *buildLog = registeredBuildLog();
        QVERIFY(buildLog);
        window.connected = connected;
        // Each row starts from a running session, so the idle and building rows test that the log
        // is switched off again. In the running row the later setState repeats this state.
        window.setState(StudioWindow::DebugRunning);
        window.setStepping(stepping);
        window.setState(state);
        TextIconLabel *target = field(window, "TargetStatus");
        QCOMPARE(target->pixmap(0).cacheKey(), key(icons.value(icon)));
        QCOMPARE(target->toolTip(), tip);
        QCOMPARE(buildLog->property("active").toBool(), logActive);
    }

    // The last column lists the commands expected to be on, and whatever else the test observes
    // has to be off. The selected frame is -1 in each row, meaning none.
    void debugActions_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("stepping");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("sessions");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("program"); // the active project builds a program
        QTest::addColumn<QStringList>("on");
        // On in each running or stopped row, stepping included, and off in the idle rows.
        const QStringList always{"DebugSetToZero", "Debug.Stop", "Debug.Restart"};
        QTest::newRow("idle, disconnected") << 0 << false << -1 << 1 << false << true
                                            << QStringList{"RestoreDefaultEnvironmentSettings"};
        QTest::newRow("idle, connected") << 0 << false << -1 << 1 << true << true
                                         << QStringList{"Debug.Go", "Debug.StepInto", "DebugLocateMemory",
                                                        "RestoreDefaultEnvironmentSettings"};
        // Idle, Go and the steps start the active project: without a
        // program there is nothing to start.
        QTest::newRow("idle, connected, no program") << 0 << false << -1 << 1 << true << false
                                                     << QStringList{"DebugLocateMemory",
                                                                    "RestoreDefaultEnvironmentSettings"};
        QTest::newRow("running") << 2 << false << -1 << 1 << true << true
                                 << QStringList{"Debug.Break", "DebugQuickWatch", "DebugLocateMemory"} + always;
        // A second session adds Debug.BreakAll here, and Debug.ContinueAll in the stopped row with
        // two sessions. The single-session commands stay on beside them.
        QTest::newRow("running, two sessions") << 2 << false << -1 << 2 << true << true
                                               << QStringList{"Debug.Break", "Debug.BreakAll", "DebugQuickWatch",
                                                              "DebugLocateMemory"} + always;
        QTest::newRow("stopped, no frame selected")
            << 3 << false << -1 << 1 << true << true
            << QStringList{"Debug.Go", "Debug.Continue", "Debug.SetNextStatement", "DebugQuickWatch",
                           "DebugLocateMemory"} + always;
        QTest::newRow("stopped, two sessions")
            << 3 << false << -1 << 2 << true << true
            << QStringList{"Debug.Go", "Debug.Continue", "Debug.ContinueAll", "Debug.SetNextStatement",
                           "DebugQuickWatch", "DebugLocateMemory"} + always;
        // During a step the program counts as running for Go and Break: Break is on and Go and
        // Continue are off. DebugQuickWatch is off too, unlike in the plain running row.
        QTest::newRow("stopped, stepping") << 3 << true << -1 << 1 << true << true
                                           << QStringList{"Debug.Break", "DebugLocateMemory"} + always;
    }
    void debugActions()
    {
        QFETCH(int, state);
        QFETCH(bool, stepping);
        QFETCH(int, selected);
        QFETCH(int, sessions);
        QFETCH(bool, connected);
        QFETCH(bool, program);
        QFETCH(QStringList, on);
        // Without a debugger the stopped program has no frames: the frame
        // and step-out commands stay off.
        const QStringList observed{"Debug.Go", "Debug.Stop", "Debug.Break", "Debug.Continue", "Debug.StepInto",
                                   "Debug.StepOut", "Debug.Restart", "Debug.ShowNextStatement",
                                   "Debug.SetNextStatement", "Debug.FrameUp", "Debug.FrameDown", "DebugQuickWatch",
                                   "DebugLocateMemory", "Debug.ContinueAll", "Debug.BreakAll", "DebugSetToZero",
                                   "RestoreDefaultEnvironmentSettings"};
        StudioSettings settings;
        TestStudioWindow window;
        Solution solution;
        // The test owns the project, which is not added to the solution. The project window and
        // the list of executables hold plain pointers to it.
        const std::unique_ptr<ProjectElement> project = solution.system.createElement(QStringLiteral("project"));
        TestProjectWindow projects;
        projects.active = project.get();
        if (program)
            solution.system.executables.append(project.get());
        window.useProjectSystem(&solution.system);
        window.connected = connected;
        window.sessions = sessions;
        window.setStepping(stepping);
        window.setSelectedFrame(selected);
        window.setState(state);
        QStringList actual;
        for (const QString &name : observed) {
            if (enabled(name.toLatin1().constData()))
                actual << name;
        }
        // Both lists are built by walking the observed names, so the order within a row does not
        // matter. A name that appears in a row but not among the observed ones is dropped, so a
        // new command has to be added in both places.
        QStringList expected;
        for (const QString &name : observed) {
            if (on.contains(name))
                expected << name;
        }
        QCOMPARE(actual, expected);
    }

    // A target without a memory interface of its own (the GDB target): the
    // Memory window reads through the debugger of a stopped program, so
    // Debug > Locate Memory is on exactly then, and off it says what holds
    // it off.
    void locateMemoryThroughTheDebugger_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("stepping");
        QTest::addColumn<QString>("tip"); // empty: on
        QTest::newRow("idle") << 0 << false
                              << "The target shows its memory only to the debugger of a stopped program: start a "
                                 "debug session (Debug > Start Debugging) and stop the program.";
        QTest::newRow("running") << 2 << false << "The program is running: break it first (Debug > Break).";
        QTest::newRow("stopped") << 3 << false << "";
        QTest::newRow("stopped, stepping") << 3 << true << "A step is under way: wait for it to end.";
    }
    void locateMemoryThroughTheDebugger()
    {
        QFETCH(int, state);
        QFETCH(bool, stepping);
        QFETCH(QString, tip);
        StudioSettings settings;
        TestStudioWindow window;
        window.connected = true;
        // Takes away the target's own way to memory. With it, as in debugActions, the command is
        // also on when idle but connected or while running.
        window.memoryInterface = false;
        window.sessions = 1;
        window.setStepping(stepping);
        window.setState(state);
        QAction *locate = commandTable->findCommand(QStringLiteral("DebugLocateMemory"));
        QVERIFY(locate);
        // An empty tip in the row means the command is on. The status tip is compared just for the
        // rows where it is off, since there it has to give the reason.
        QCOMPARE(locate->isEnabled(), tip.isEmpty());
        if (!tip.isEmpty())
            QCOMPARE(locate->statusTip(), tip);
    }
};

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it is
// included at the end, after the full definition.
TESSARY_GUI_TEST_MAIN(TestState)
#include "tst_state.moc"
