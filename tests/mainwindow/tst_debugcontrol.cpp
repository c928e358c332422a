// Debug control from the main window: the start of a debug operation (the
// status check, the question when the project is out of date, the build
// before debugging, the dispatch of the operation bits), run control and
// automatic stepping, the call-frame box and the source display of a frame,
// switching the debug mode, and the session hooks.

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugwindows/debugwindowhost.h"
#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiodebugcontrol.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "project/buildflag.h"
#include "project/builder.h"
#include "tests/codeeditinspector.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "tests/project/minimalprojectsystem.h"
#include "tests/symbolic/testdebugger.h"
#include "widgets/actions/studiocomboaction.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// The debug windows of later libraries as the debug control reaches them:
// every call is logged as "<window> <slot>[ <argument>]".
class RecordingDebugWindow : public QWidget
{
    Q_OBJECT
public:
    // The log is borrowed, not owned, so the list must outlive the window; the tests declare it
    // first for that reason. Several windows can share one log, which then shows the order of
    // calls across them.
    RecordingDebugWindow(const QString &name, QStringList *log) : m_name(name), m_log(log)
    {
        // The code under test finds a debug window by its registered name, so building this object
        // is enough to have it receive the calls.
        LaterObjects::instance().registerObject(name, this);
    }
    // Call texts innermost first; callStackText hands them out in this or the opposite order.
    // Empty by default, which stands for a stop without frames.
    QStringList frames;

public Q_SLOTS:
    void applyBreakpoints() { note(QStringLiteral("applyBreakpoints")); }
    void enableAllBreakpoints() { note(QStringLiteral("enableAllBreakpoints")); }
    // A bool argument is written as 0 or 1, so resetBreakpoints(true) is logged as
    // "BreakpointsWindow resetBreakpoints 1".
    void resetBreakpoints(bool deleteAddress) { note(QStringLiteral("resetBreakpoints %1").arg(deleteAddress)); }
    void disableAddressBreakpoints() { note(QStringLiteral("disableAddressBreakpoints")); }
    void refreshItems() { note(QStringLiteral("refreshItems")); }
    void markHitBreakpoint() { note(QStringLiteral("markHitBreakpoint")); }
    void newSourceCodeBreakpoint() { note(QStringLiteral("newSourceCodeBreakpoint")); }
    void selectFrame(int frame) { note(QStringLiteral("selectFrame %1").arg(frame)); }
    void clear() { note(QStringLiteral("clear")); }
    void markCurrentFrame(int frame) { note(QStringLiteral("markCurrentFrame %1").arg(frame)); }
    void clearFrames() { note(QStringLiteral("clearFrames")); }
    void invalidate() { note(QStringLiteral("invalidate")); }
    void refresh() { note(QStringLiteral("refresh")); }
    void reload() { note(QStringLiteral("reload")); }
    void reset() { note(QStringLiteral("reset")); }
    // Works on a copy of frames, so reversing does not disturb the stored order. With inner,
    // middle, outer stored, false returns outer, middle, inner, which is the order the call-frame
    // box is filled in.
    QStringList callStackText(bool innermostFirst)
    {
        note(QStringLiteral("callStackText %1").arg(innermostFirst));
        QStringList texts = frames;
        if (!innermostFirst)
            std::reverse(texts.begin(), texts.end());
        return texts;
    }

private:
    void note(const QString &call) { m_log->append(m_name + QLatin1Char(' ') + call); }
    QString m_name;
    QStringList *m_log;
};

// The Disassembly window's editor: the addresses it is asked to show.
class TestDisassemblyEdit : public CodeEdit
{
    Q_OBJECT
public:
    explicit TestDisassemblyEdit(QWidget *parent) : CodeEdit(parent, nullptr, {}, 2, false)
    {
        // Registered under the name of the view, not of the window: switchDebugModeBothWays
        // registers a separate widget as "DisassemblyWindow" and puts this editor inside it.
        LaterObjects::instance().registerObject(QStringLiteral("DisassemblyView"), this);
    }
    // Addresses in the order they were requested; a test reads the last one, so earlier requests
    // from state changes do not matter.
    QList<quint64> shown;

public Q_SLOTS:
    void showAddress(quint64 address, bool) { shown.append(address); }
};

// A frame of the test debugger at a source line.
class TestFrame : public Frame
{
public:
    TestFrame(const QString &file, int line, quint64 address) : file(file), line(line), address(address) {}
    QString file;
    int line;
    quint64 address;
};

class FrameDebugger : public TestDebugger
{
public:
    FrameDebugger() : TestDebugger(nullptr)
    {
        for (int n = 0; n < 3; ++n)
            frames.push_back(std::make_unique<TestFrame>(QStringLiteral("/src/main.c"), 10 + n, 0x100 + 4 * n));
    }
    // Answers from the frame itself, with the same load file and function for all three. The last
    // output, which has no name here, is left untouched. Without a frame it returns false and sets
    // no output.
    bool frameLocation(Frame *frame, QString &loadFile, Path &file, QString &function, int &line,
                       quint64 &programCounter, quint64 &) override
    {
        // The cast is unchecked, so whatever is put into frames must be a TestFrame. A null frame
        // stays null through the cast and is caught by the test below.
        auto *test = static_cast<TestFrame *>(frame);
        if (!test)
            return false;
        loadFile = QStringLiteral("app.elf");
        file = Path(test->file);
        function = QStringLiteral("f");
        line = test->line;
        programCounter = test->address;
        return true;
    }
};

// An editor whose caret-line debug operations answer from fields.
class CaretLineEdit : public CodeEdit
{
public:
    explicit CaretLineEdit(QWidget *parent) : CodeEdit(parent) {}
    // The call is counted before the refusal, so runs also includes attempts that threw. The three
    // outcomes are true for accepted, false for declined without a message, and an exception that
    // the caller has to report.
    bool runToCursor() override
    {
        ++runs;
        if (refuse)
            throw DebuggerBreakpointFailure(QStringLiteral("no breakpoint left"));
        return answer;
    }
    // Unlike runToCursor this ignores refuse; it can decline but not throw.
    bool setNextStatement() override
    {
        ++nexts;
        return answer;
    }
    bool answer = true;
    bool refuse = false;
    int runs = 0;
    int nexts = 0;
};

// The window with the product layer's run control recorded.
class DebugWindow : public TestStudioWindow
{
public:
    // The overrides below append to the same debugCalls list as the base class, so one comparison
    // checks both which calls were made and their order.
    void programProject(ProjectElement *, const QString &) override
    {
        debugCalls.append(QStringLiteral("programProject"));
    }
    void continueExecution(bool all) override { debugCalls.append(QStringLiteral("continue %1").arg(all)); }
    void breakExecution(bool all) override { debugCalls.append(QStringLiteral("break %1").arg(all)); }
    // Records into, instruction and all in that order: "step 1 1 0" is an instruction step into on
    // the current thread of control, not on all. The call is recorded before a failure is thrown,
    // so a failed step appears in debugCalls but is not counted in steps.
    void step(bool into, bool instruction, bool all) override
    {
        debugCalls.append(QStringLiteral("step %1 %2 %3").arg(into).arg(instruction).arg(all));
        if (failSteps)
            throw DebuggerBreakpointFailure(QStringLiteral("cannot step here"));
        ++steps;
        // The stop is posted, not made at once, so that step returns first and the state change
        // arrives through the event loop, as it would from a running target. A caller that waits
        // for the stop must therefore process events.
        if (stopAfterStep)
            QTimer::singleShot(0, this, [this] {
                // The command is unchecked before the state changes, so whoever reacts to the stop
                // already sees automatic stepping switched off and takes no further step.
                if (steps >= stepsBeforeOff) {
                    if (QAction *command = commandTable->findCommand(QStringLiteral("Debug.AutoStep")))
                        command->setChecked(false);
                }
                // The counter is at least 1 here, so the default endSessionAtStep of -1 does not
                // match and the window goes to stopped. With 2, the second step ends in Idle
                // instead.
                setState(steps == endSessionAtStep ? Idle : DebugStopped);
            });
    }
    void stepOut(Frame *frame) override { debugCalls.append(QStringLiteral("stepOut %1").arg(frame != nullptr)); }
    // The base class records the start; the optional doDebug afterwards runs while the outer one
    // is still active, which is the situation doDebugDoesNotReenter needs.
    void startDebugging(ProjectElement *project, const QString &configuration, int flags) override
    {
        TestStudioWindow::startDebugging(project, configuration, flags);
        // Entered again from its own event processing: nothing happens.
        if (reenter)
            doDebug();
    }
    // Gives the same editor for whatever file is asked for. The default null means that no source
    // is found, so tests of the source display must set sourceEditor first.
    CodeEdit *locateSourceFile(const QString &, const Path &) override { return sourceEditor; }
    // A plain field decides; changing it notifies nobody, so a test that looks at command states
    // has to call updateDebugActions afterwards.
    bool canStartDebugging() const override { return canDebug; }

    StudioDebugControl *control() const { return debugControl(); }

    bool canDebug = true;
    bool failSteps = false;
    bool stopAfterStep = false;
    bool reenter = false;
    int steps = 0;
    // Number of steps after which the posted stop switches Debug.AutoStep off. It matters only
    // together with stopAfterStep.
    int stepsBeforeOff = 1;
    int endSessionAtStep = -1;
    CodeEdit *sourceEditor = nullptr;
};

// A Project window whose solution save can fail.
class SavingProjectWindow : public TestProjectWindow
{
public:
    // Counts the attempt whatever the outcome, so a test can tell a save that failed from one that
    // was not tried.
    bool saveSolution(ProjectSystem *) override
    {
        ++saves;
        return saves_;
    }
    bool saves_ = true;
    int saves = 0;
};

// A modified editor that cannot be saved.
class UnsavableEdit : public TestBinaryEdit
{
public:
    // Modified and refusing to save: together these make saving before a start fail, since an
    // unmodified editor would give no reason to save.
    bool isModified() const override { return true; }
    bool save() override { return false; }
};

// Answers the "Project out of date" box from a timer: with the show-again
// option unticked first when asked, then a click on the button.
class OutOfDateAnswer : public guitest::ModalAnswer
{
public:
    // The button goes to the base class for the ordinary answer and is also kept here, because the
    // untick path clicks it itself. Create the object before the call that opens the box.
    OutOfDateAnswer(int button, bool untick) : ModalAnswer(button), m_button(button), m_untick(untick) {}
    QString heading;

protected:
    void record(QWidget *modal) override
    {
        // Other modal widgets are ignored, so text and heading stay empty unless a
        // StudioMessageBox was seen.
        auto *box = qobject_cast<StudioMessageBox *>(modal);
        if (!box)
            return;
        m_text = box->text();
        heading = box->windowTitle();
        // Without a request to untick, or in a box that has no such option, the text has been
        // recorded and nothing more is done here. This lets the class serve plain error boxes too.
        if (!m_untick || !box->showAgainBox())
            return;
        // Through the box's own button, which stores the option.
        box->showAgainBox()->setChecked(false);
        if (auto *push = qobject_cast<QPushButton *>(box->button(m_button)))
            push->click();
    }

private:
    int m_button;
    bool m_untick;
};

// The window over a solution of two projects (the active one and the one
// selected in the Project window), each with one file; the output file
// exists.
struct Fixture
{
    // Members are built in declaration order: the settings exist before the window, and macros
    // before the project system that is given its address. Keep that order when adding members.
    StudioSettings settings;
    DebugWindow window;
    SavingProjectWindow projects;
    MacroTable macros;
    DebugProjectSystem system{&macros};
    // Both point into the solution owned by the project system and are filled in by the
    // constructor.
    ProjectElement *active = nullptr;
    ProjectElement *selected = nullptr;
    QTemporaryDir directory;
    QList<RecordingBuildEngine::Record> builds;
    QStringList windowLog;

    // The argument is the result that the recording engine gives for a build, so a test chooses
    // here whether builds succeed, are up to date, fail or are stopped.
    explicit Fixture(int buildResult = StudioBuildCommands::Complete)
    {
        auto root = system.createElement(QStringLiteral("solution"));
        // The plain pointer is taken before the root is moved into the project system; afterwards
        // root is null.
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        // Iterates over the addresses of the two members, so each round creates a project and
        // stores it in the matching member. Active comes first in the solution, selected second.
        for (ProjectElement **project : {&active, &selected}) {
            *project = solution->appendChild(system.createElement(QStringLiteral("project")));
            auto file = system.createElement(QStringLiteral("file"));
            file->setFileName(QStringLiteral("main.c"));
            (*project)->appendChild(std::move(file));
        }
        window.useProjectSystem(&system);
        // The two differ on purpose: a build of the active project and a build of the Project
        // window's element can then be told apart by the element in the recorded request.
        projects.active = active;
        projects.current = selected;
        // A real file is written because a start looks for the executable on disk;
        // executableErrors shows the error raised when it is missing.
        system.output = writeTestFile(directory, QStringLiteral("app.elf"), "ELF").toString();
        // The engine writes its records into builds. Both build options are then switched off, so
        // by default a start makes no status check, asks nothing and builds nothing; tests switch
        // on what they need.
        window.builds()->setBuildEngine(std::make_unique<RecordingBuildEngine>(&builds, buildResult));
        set("Environment/Build/Build Before Debug", false);
        set("Environment/Build/Show Build Before Debug", false);
        // The queue is shared by the whole process, so answers or log entries left by one test
        // would otherwise reach the next. The destructor clears it again.
        MessageBoxAnswerQueue::clear();
    }
    ~Fixture() { MessageBoxAnswerQueue::clear(); }

    // Settings are stored as the texts Yes and No; setting reads them back through the property
    // value's boolean conversion.
    void set(const char *key, bool on)
    {
        settings.set(QLatin1String(key), on ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    // A setting that does not exist reads as false, so a misspelt key looks the same as an option
    // that is off.
    bool setting(const char *key) const
    {
        const EnvironmentPropertyValue *value = settings.settings->setting(QLatin1String(key));
        return value && value->booleanValue();
    }
    StudioDebugControl *control() const { return window.control(); }
    // Lets the posted steps of a start run.
    void settle() { QTest::qWait(30); }
};

// A command that is not in the table counts as disabled. When expecting false, make sure the name
// is right, as a misspelt one passes too.
bool enabled(const char *name)
{
    QAction *command = commandTable->findCommand(QLatin1String(name));
    return command && command->isEnabled();
}

// The texts of the main build log's entries, depth first, with the status of
// groups ("Checking project status|Project up to date").
QStringList logTexts()
{
    // Entries without a status give just their message; the others join both with a bar, so a
    // group and its outcome can be checked as one string.
    QStringList texts;
    for (const BuildLogEntry *entry : buildLogEntries())
        texts.append(entry->statusText().isEmpty() ? entry->messageText()
                                                   : entry->messageText() + QLatin1Char('|') + entry->statusText());
    return texts;
}

} // namespace

// Each test builds its own Fixture, drives the window or the debug control, and compares what was
// recorded: debugCalls for the product layer, builds for the build engine, the string log for the
// debug windows. A start is carried out in posted steps, so tests check the pending state right
// after the call and the result after settle or a QTRY macro.
class TestDebugControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- starting

    void withoutTheSettingsNoStatusCheckRuns()
    {
        Fixture fixture;
        // The previous build's failure must not count against this start: no build is made before
        // it, so the old result is irrelevant and debugging still begins.
        fixture.window.builds()->setLastBuildResult(StudioBuildCommands::Failed);
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
        // Before events are processed the operation is merely stored along with its project;
        // nothing has reached the product layer yet.
        QCOMPARE(fixture.control()->pendingDebugOperation(), 3);
        QCOMPARE(fixture.control()->debugProject(), fixture.active);
        QCOMPARE(fixture.control()->statusCheckResult(), 0);
        fixture.settle();
        // No step was planned, which shows that the status check was left out and not just that it
        // found everything up to date.
        QVERIFY(fixture.system.stepFlags.isEmpty());
        QCOMPARE(fixture.window.debugCalls, QStringList{"startDebugging 3"});
        // Carried out once: nothing stays pending, and a build that ends
        // later starts nothing again.
        QCOMPARE(fixture.control()->pendingDebugOperation(), 0);
        QCOMPARE(fixture.control()->debugProject(), nullptr);
        // A later, unrelated build. If the operation were still pending, the end of this build
        // would add a second startDebugging to the list.
        fixture.window.builds()->build(0, false, false);
        QTRY_VERIFY(!fixture.window.builds()->buildRunning());
        fixture.settle();
        QCOMPARE(fixture.builds.size(), 1);
        QCOMPARE(fixture.window.debugCalls, QStringList{"startDebugging 3"});
    }

    void statusCheckRunsNothing_data()
    {
        QTest::addColumn<bool>("unityOff");
        QTest::addColumn<int>("flags");
        // The second value is the first plus one bit: 12 + 1024 = 1036. Disabling unity builds
        // therefore adds 1024 to the flags and leaves the others as they are.
        QTest::newRow("unity builds") << false << 12;
        QTest::newRow("unity builds disabled") << true << 1036;
    }
    void statusCheckRunsNothing()
    {
        QFETCH(bool, unityOff);
        QFETCH(int, flags);
        Fixture fixture;
        // Build Before Debug alone is enough to cause the status check, with the question switched
        // off.
        fixture.set("Environment/Build/Build Before Debug", true);
        fixture.set("Environment/Build/Disable Unity Build", unityOff);
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
        // Checked before settle, so the status check has to run within startDebugOperation itself.
        // The list must not be empty, or the loop below would pass without comparing anything.
        QVERIFY(!fixture.system.stepFlags.isEmpty());
        // Planning runs each file on its own (the no-recursion bit).
        for (int seen : std::as_const(fixture.system.stepFlags))
            QCOMPARE(seen & ~int(BuildFlag::NoRecurse), flags);
        QCOMPARE(fixture.system.nullBuilders, QList<bool>{true});
        fixture.settle();
        // Up to date: the group says so, and the operation follows.
        QVERIFY2(logTexts().contains(QStringLiteral("Checking project status|Project up to date")),
                 qPrintable(logTexts().join(QLatin1Char('\n'))));
        // An up-to-date project goes straight on to the operation, without a build in between.
        QCOMPARE(fixture.window.debugCalls, QStringList{"startDebugging 3"});
        QVERIFY(fixture.builds.isEmpty());
    }

    void outOfDateYesBuilds_data()
    {
        // The selected project is also the Project window's current element, so the row decides
        // which kind of build is started and which element it must name.
        QTest::addColumn<bool>("selectedProject");
        QTest::newRow("active project: kind 7") << false;
        QTest::newRow("another element: kind 18") << true;
    }
    void outOfDateYesBuilds()
    {
        QFETCH(bool, selectedProject);
        Fixture fixture;
        // Only the question is switched on; the build that follows comes from the answer and not
        // from Build Before Debug.
        fixture.set("Environment/Build/Show Build Before Debug", true);
        fixture.system.outOfDate = true;
        // The box is modal and blocks the code that opens it, so the answer has to be armed
        // beforehand.
        OutOfDateAnswer answer(StudioDialog::Yes, false);
        ProjectElement *project = selectedProject ? fixture.selected : fixture.active;
        fixture.window.startDebugOperation(project, QStringLiteral("Debug"), 7);
        QTRY_VERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Project System"));
        QCOMPARE(answer.text(), QStringLiteral("The project '") + project->displayName()
                                    + QStringLiteral("' is out of date and needs to be built.\n\n"
                                                     "Build the project before debugging?"));
        QTRY_COMPARE(fixture.builds.size(), 1);
        // Kind 7 builds the active project, kind 18 the Project window's element.
        QCOMPARE(fixture.builds.first().request.element, project);
        QVERIFY(!fixture.builds.first().request.batch);
        // The log was prepared: the build kept the status check's group.
        QVERIFY2(logTexts().contains(QStringLiteral("Checking project status|Project out of date")),
                 qPrintable(logTexts().join(QLatin1Char('\n'))));
        // The mark is used up by the build it was made for. Left set, it would make a later build
        // keep the old log.
        QVERIFY(!fixture.control()->buildLogPrepared());
        // The build finished (built): the operation follows.
        QTRY_COMPARE(fixture.window.debugCalls, QStringList{"startDebugging 7"});
    }

    void outOfDateNoDebugsWithoutBuilding()
    {
        Fixture fixture;
        fixture.set("Environment/Build/Show Build Before Debug", true);
        // Build Before Debug is on as well, so this shows that an answer of No wins over the
        // setting for this start.
        fixture.set("Environment/Build/Build Before Debug", true);
        fixture.system.outOfDate = true;
        OutOfDateAnswer answer(StudioDialog::No, false);
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
        QTRY_VERIFY(answer.answered());
        QTRY_COMPARE(fixture.window.debugCalls, QStringList{"startDebugging 3"});
        QVERIFY(fixture.builds.isEmpty());
        // The option still on: Build Before Debug stays as it was.
        QVERIFY(fixture.setting("Environment/Build/Build Before Debug"));
    }

    void untickingTheOptionKeepsTheAnswer_data()
    {
        // The option says whether to ask again. Once it is unticked, the answer becomes the
        // standing choice: No stores false in Build Before Debug and Yes stores true.
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("buildBefore");
        QTest::newRow("No") << int(StudioDialog::No) << false;
        QTest::newRow("Yes") << int(StudioDialog::Yes) << true;
    }
    void untickingTheOptionKeepsTheAnswer()
    {
        QFETCH(int, button);
        QFETCH(bool, buildBefore);
        Fixture fixture;
        fixture.set("Environment/Build/Show Build Before Debug", true);
        // Starts from the opposite of the expected value. For No the setting begins as true and
        // must become false, so the final check can pass only if the answer was written.
        fixture.set("Environment/Build/Build Before Debug", !buildBefore);
        fixture.system.outOfDate = true;
        OutOfDateAnswer answer(button, true);
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
        QTRY_VERIFY(answer.answered());
        fixture.settle();
        QVERIFY(!fixture.setting("Environment/Build/Show Build Before Debug"));
        QCOMPARE(fixture.setting("Environment/Build/Build Before Debug"), buildBefore);
    }

    // Ending the question leaves nothing running and nothing pending: a
    // build finishing afterwards (one not started through build(int)) starts
    // no stale operation.
    void cancelLeavesNothingPending_data()
    {
        QTest::addColumn<int>("button");
        // Two ways to end the box without deciding: the Cancel button, and -1 for the Escape key,
        // which clicks no button.
        QTest::newRow("Cancel") << int(StudioDialog::Cancel);
        QTest::newRow("Escape") << -1;
    }
    void cancelLeavesNothingPending()
    {
        QFETCH(int, button);
        Fixture fixture;
        fixture.set("Environment/Build/Show Build Before Debug", true);
        fixture.system.outOfDate = true;
        frameworktest::MessageBoxAnswer answer(button);
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
        QTRY_VERIFY(answer.answered());
        fixture.settle();
        QVERIFY(fixture.builds.isEmpty());
        // Operation and project must be cleared together, since either one left behind would
        // describe a start that the user gave up.
        QCOMPARE(fixture.control()->pendingDebugOperation(), 0);
        QCOMPARE(fixture.control()->debugProject(), nullptr);
        // This build ends successfully, which is just what would release a pending operation. With
        // nothing pending, debugCalls stays empty.
        fixture.window.builds()->build(0, false, false);
        QTRY_COMPARE(fixture.builds.size(), 1);
        QTRY_VERIFY(!fixture.window.builds()->buildRunning());
        fixture.settle();
        QVERIFY(fixture.window.debugCalls.isEmpty());
    }

    // The build commands that debug or run after building: the build's
    // result decides.
    void buildAndDebug_data()
    {
        QTest::addColumn<bool>("run");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("calls");
        // Complete and up to date both let the operation follow; failed and stopped both drop it.
        // Debugging ends in startDebugging 3, running in downloadProject.
        QTest::newRow("debug after a build") << false << int(StudioBuildCommands::Complete)
                                             << QStringList{"startDebugging 3"};
        QTest::newRow("run, up to date") << true << int(StudioBuildCommands::UpToDate)
                                         << QStringList{"downloadProject"};
        QTest::newRow("failed build") << false << int(StudioBuildCommands::Failed) << QStringList();
        QTest::newRow("stopped build") << true << int(StudioBuildCommands::Terminated) << QStringList();
    }
    void buildAndDebug()
    {
        QFETCH(bool, run);
        QFETCH(int, result);
        QFETCH(QStringList, calls);
        // The row's result is fixed when the fixture is built, before the command starts the
        // build.
        Fixture fixture(result);
        if (run)
            fixture.window.builds()->buildAndRun();
        else
            fixture.window.builds()->buildAndDebug();
        QTRY_VERIFY(!fixture.window.builds()->buildRunning());
        // The operation is dispatched by a posted step after the build, so waiting for the build
        // alone would be too early, above all for the rows that expect no call.
        fixture.settle();
        QCOMPARE(fixture.builds.size(), 1);
        QCOMPARE(fixture.builds.first().request.element, fixture.active);
        QCOMPARE(fixture.window.debugCalls, calls);
        QCOMPARE(fixture.control()->pendingDebugOperation(), 0);
    }

    // The two choices of "Disassembly Breakpoints" that act here.
    void disassemblyBreakpointSettings()
    {
        Fixture fixture;
        QStringList log;
        RecordingDebugWindow breakpoints(QStringLiteral("BreakpointsWindow"), &log);
        const QString key = QStringLiteral("Environment/Debugger/Disassembly Breakpoints");
        fixture.settings.set(key, QStringLiteral("Disable On Build Before Debug"));
        // With Build Before Debug on and the question off, an out-of-date project is built without
        // a box, so this test needs no answer.
        fixture.set("Environment/Build/Build Before Debug", true);
        fixture.system.outOfDate = true;
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
        QTRY_COMPARE(fixture.builds.size(), 1);
        // The address breakpoints are disabled once the build is under way, and the start follows
        // afterwards; the log holds that one call and nothing else.
        QCOMPARE(log, QStringList{"BreakpointsWindow disableAddressBreakpoints"});
        QTRY_COMPARE(fixture.window.debugCalls, QStringList{"startDebugging 3"});
        log.clear();
        fixture.window.debugSessionStopped();
        // At the end of the session the argument says whether address breakpoints are deleted: 0
        // under this choice, 1 under "Delete On Debug Stop" below.
        QCOMPARE(log, QStringList{"BreakpointsWindow resetBreakpoints 0"});
        fixture.settings.set(key, QStringLiteral("Delete On Debug Stop"));
        log.clear();
        fixture.window.debugSessionStopped();
        QCOMPARE(log, QStringList{"BreakpointsWindow resetBreakpoints 1"});
    }

    // The build before debugging was refused (here: no element to build):
    // nothing stays pending for a later build.
    void refusedBuildLeavesNothingPending()
    {
        Fixture fixture;
        fixture.set("Environment/Build/Build Before Debug", true);
        fixture.system.outOfDate = true;
        fixture.window.startDebugOperation(fixture.selected, QStringLiteral("Debug"), 3);
        // Taken away between the start and the posted build step. The start itself has accepted
        // the project, but the build then finds no element, so the refusal comes at the later
        // point.
        fixture.projects.current = nullptr;
        fixture.settle();
        QVERIFY(fixture.builds.isEmpty());
        QCOMPARE(fixture.control()->pendingDebugOperation(), 0);
        // The log was prepared for a build that did not happen, so this mark has to be withdrawn
        // along with the pending operation.
        QVERIFY(!fixture.control()->buildLogPrepared());
        fixture.window.builds()->build(0, false, false);
        QTRY_VERIFY(!fixture.window.builds()->buildRunning());
        fixture.settle();
        QVERIFY(fixture.window.debugCalls.isEmpty());
    }

    void executableErrors()
    {
        Fixture fixture;
        // An empty output name is a different case from a name without a file, which the second
        // half tests. Operation 3 contains bit 2 (1 + 2), so the missing name is reported at once
        // by startDebugOperation.
        fixture.system.output.clear();
        try {
            fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
            QFAIL("no error");
        } catch (const HException &error) {
            QCOMPARE(error.text(), QStringLiteral("No executable to debug"));
        }
        // Without bit 2 the start goes on; the missing file stops it.
        fixture.system.output = fixture.directory.filePath(QStringLiteral("missing.elf"));
        // 16 does not contain bit 2, so this call returns normally and the missing file is noticed
        // only when the operation is carried out.
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 16);
        try {
            // Called directly and not left to the event loop, so that the exception reaches the
            // catch block here.
            fixture.control()->carryOutPendingOperation();
            QFAIL("no error");
        } catch (const HException &error) {
            QCOMPARE(error.text(), QStringLiteral("Executable file not found"));
        }
        // The pending operation is dropped even though carrying it out threw; otherwise the next
        // event or build could try it again.
        QCOMPARE(fixture.control()->pendingDebugOperation(), 0);
        QVERIFY(fixture.window.debugCalls.isEmpty());
    }

    void failedSavesStopSilently()
    {
        {
            // First case: an editor that cannot be saved. The block destroys this window and its
            // settings before the second fixture is built.
            Fixture fixture;
            auto *editor = new UnsavableEdit;
            fixture.window.addEditor(editor, nullptr);
            fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
            fixture.settle();
            QCOMPARE(fixture.control()->pendingDebugOperation(), 0);
            QVERIFY(fixture.window.debugCalls.isEmpty());
        }
        Fixture fixture;
        fixture.set("Environment/Build/Build Before Debug", true);
        // The project file is saved before a build only with this option on, and the failing save
        // below would otherwise not be reached.
        fixture.set("Environment/Build/Save Project File On Build", true);
        fixture.projects.saves_ = false;
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
        fixture.settle();
        QCOMPARE(fixture.projects.saves, 1);
        // The save comes before the status check, so a failed save means that no step is planned
        // at all.
        QVERIFY(fixture.system.stepFlags.isEmpty());
        QVERIFY(fixture.window.debugCalls.isEmpty());
    }

    void dispatchByOperation_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("call");
        // The starts combine bits: 3 = 1 + 2, 7 = 1 + 2 + 4, 11 = 1 + 2 + 8. The complete value is
        // handed on to startDebugging, which is why it appears in the expected text.
        for (int start : {1, 3, 7, 11, 16})
            QTest::addRow("%d starts", start) << start << QStringLiteral("startDebugging %1").arg(start);
        QTest::newRow("32 downloads") << 32 << "downloadProject";
        QTest::newRow("128 downloads") << 128 << "downloadProject";
        QTest::newRow("64 verifies") << 64 << "verifyProject";
        QTest::newRow("256 programs") << 256 << "programProject";
        // The whole value decides, not single bits: 5 = 1 + 4 starts nothing although 1 and 7 do,
        // and 48 = 16 + 32 does nothing although 16 and 32 each act alone.
        for (int other : {0, 2, 5, 48, 512})
            QTest::addRow("%d nothing", other) << other << QString();
    }
    void dispatchByOperation()
    {
        QFETCH(int, operation);
        QFETCH(QString, call);
        Fixture fixture;
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), operation);
        fixture.settle();
        // An empty text in the row means an empty list. A list holding one empty string would not
        // compare equal to it.
        QCOMPARE(fixture.window.debugCalls, call.isEmpty() ? QStringList() : QStringList{call});
    }

    void failedBuildClearsThePending()
    {
        // Here the build itself was made and failed, unlike a refused build, and it has to clear
        // the pending operation as well.
        Fixture fixture(StudioBuildCommands::Failed);
        fixture.set("Environment/Build/Build Before Debug", true);
        fixture.system.outOfDate = true;
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
        QTRY_COMPARE(fixture.builds.size(), 1);
        QTRY_VERIFY(!fixture.window.builds()->buildRunning());
        fixture.settle();
        QVERIFY(fixture.window.debugCalls.isEmpty());
        QCOMPARE(fixture.control()->pendingDebugOperation(), 0);
    }

    void doDebugDoesNotReenter()
    {
        Fixture fixture;
        // startDebugging calls doDebug again from inside the first one. Without protection a
        // second entry would be added, and each new start would enter once more.
        fixture.window.reenter = true;
        fixture.window.startDebugOperation(fixture.active, QStringLiteral("Debug"), 3);
        fixture.settle();
        QCOMPARE(fixture.window.debugCalls, QStringList{"startDebugging 3"});
    }

    // Run to Main is a start: enabled when Start Debugging is.
    void runToMainFollowsTheStartRule_data()
    {
        // The rows take away one condition at a time, so each of the three is shown to be needed:
        // a connection, a debugger, and the idle state 0.
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("canDebug");
        QTest::addColumn<int>("state");
        QTest::newRow("ready") << true << true << 0;
        QTest::newRow("no target") << false << true << 0;
        QTest::newRow("no debugger") << true << false << 0;
        QTest::newRow("debugging") << true << true << 3;
    }
    void runToMainFollowsTheStartRule()
    {
        QFETCH(bool, connected);
        QFETCH(bool, canDebug);
        QFETCH(int, state);
        Fixture fixture;
        fixture.window.createGUI();
        fixture.window.connected = connected;
        fixture.window.canDebug = canDebug;
        fixture.window.setState(state);
        // connected and canDebug are plain fields whose change is not signalled, so the commands
        // have to be updated by hand before they are read.
        fixture.window.updateDebugActions();
        // The first comparison ties the two commands together, the second ties them to the rule.
        // Without the second, both being wrong in the same way would pass.
        QCOMPARE(enabled("Debug.RunToMain"), enabled("Debug.StartActive"));
        QCOMPARE(enabled("Debug.RunToMain"), connected && canDebug && state == 0);
        // A disabled command starts nothing; an enabled one starts at main.
        commandTable->findCommand(QStringLiteral("Debug.RunToMain"))->trigger();
        fixture.settle();
        // 11 is the operation for a start at main; Step Over in the idle state uses the same one.
        QCOMPARE(fixture.window.debugCalls,
                 enabled("Debug.StartActive") ? QStringList{"startDebugging 11"} : QStringList());
    }

    // A start in a window that cannot debug says so, through every way in.
    void startWithoutADebuggerSaysSo_data()
    {
        // Slots are named here and called directly, so a disabled menu command cannot hide the
        // case: the slot itself has to notice that there is no debugger.
        QTest::addColumn<QString>("slot");
        QTest::newRow("Start Debugging") << "debugStartActiveClicked";
        QTest::newRow("Run to Main") << "debugRunToMainClicked";
        QTest::newRow("Step Over when idle") << "debugStepOverClicked";
        QTest::newRow("Step Into when idle") << "debugStepIntoClicked";
    }
    void startWithoutADebuggerSaysSo()
    {
        QFETCH(QString, slot);
        Fixture fixture;
        fixture.window.connected = true;
        fixture.window.canDebug = false;
        fixture.window.setState(StudioWindow::Idle);
        // The error box answered from a timer: its text is the report.
        OutOfDateAnswer answer(StudioDialog::Ok, false);
        // invokeMethod returns false for a name it does not find, so the check also guards against
        // a misspelt slot in the table.
        QVERIFY(QMetaObject::invokeMethod(fixture.control(), slot.toLatin1().constData()));
        QTRY_VERIFY(answer.answered());
        QCOMPARE(answer.text(), QStringLiteral("No debugger for this project"));
        QVERIFY(fixture.window.debugCalls.isEmpty());
        QCOMPARE(fixture.control()->pendingDebugOperation(), 0);
        QCOMPARE(fixture.window.state(), int(StudioWindow::Idle));
    }

    // The debug-state update after a stop marks the hit breakpoint before
    // anything else is refreshed.
    void stopMarksTheHitBreakpointFirst()
    {
        Fixture fixture;
        QStringList log;
        RecordingDebugWindow breakpoints(QStringLiteral("BreakpointsWindow"), &log);
        RecordingDebugWindow callStack(QStringLiteral("CallStackWindow"), &log);
        FrameDebugger debugger;
        fixture.window.testDebugger = &debugger;
        // The update is tied to the change from running to stopped, so the window is first put
        // into the running state and the calls made by that are then thrown away.
        fixture.window.setState(2);
        log.clear();
        fixture.window.setState(3);
        QVERIFY(log.size() > 2);
        // Marking comes first because the refresh that follows has to show the mark. The check
        // above for more than two entries makes sure that other updates really do come after
        // these.
        QCOMPARE(log.mid(0, 2), (QStringList{"BreakpointsWindow markHitBreakpoint", "BreakpointsWindow refreshItems"}));
        QCOMPARE(log.count(QStringLiteral("BreakpointsWindow markHitBreakpoint")), 1);
    }

    // ---- run control

    void runControlByState_data()
    {
        // States are 0 for idle, 2 for running and 3 for stopped. The column "after" is 2 wherever
        // execution was resumed, since the recording overrides never report a stop on their own.
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("after");
        QTest::newRow("Go stopped") << "debugGoClicked" << 3 << QStringList{"continue 0"} << 2;
        // The same slot acts by state: idle it starts debugging, stopped it continues. Continue
        // and Break, in contrast, do nothing in a state that does not suit them.
        QTest::newRow("Go idle starts") << "debugGoClicked" << 0 << QStringList{"startDebugging 3"} << 0;
        QTest::newRow("Continue stopped") << "debugContinueClicked" << 3 << QStringList{"continue 0"} << 2;
        QTest::newRow("Continue running") << "debugContinueClicked" << 2 << QStringList() << 2;
        QTest::newRow("Continue All") << "debugContinueAllClicked" << 3 << QStringList{"continue 1"} << 2;
        QTest::newRow("Break running") << "debugBreakClicked" << 2 << QStringList{"break 0"} << 2;
        QTest::newRow("Break stopped") << "debugBreakClicked" << 3 << QStringList() << 3;
        QTest::newRow("Break All") << "debugBreakAllClicked" << 2 << QStringList{"break 1"} << 2;
        QTest::newRow("Step Into") << "debugStepIntoClicked" << 3 << QStringList{"step 1 0 0"} << 2;
        QTest::newRow("Step Into idle") << "debugStepIntoClicked" << 0 << QStringList{"startDebugging 7"} << 0;
        QTest::newRow("Instruction Step Into") << "debugIStepIntoClicked" << 3 << QStringList{"step 1 1 0"} << 2;
        QTest::newRow("Instruction Step Into idle")
            << "debugIStepIntoClicked" << 0 << QStringList{"startDebugging 7"} << 0;
        QTest::newRow("Step Over") << "debugStepOverClicked" << 3 << QStringList{"step 0 0 0"} << 2;
        QTest::newRow("Step Over idle") << "debugStepOverClicked" << 0 << QStringList{"startDebugging 11"} << 0;
        QTest::newRow("Step Into All") << "debugStepIntoAllClicked" << 3 << QStringList{"step 1 0 1"} << 2;
        QTest::newRow("Step Over All") << "debugStepOverAllClicked" << 3 << QStringList{"step 0 0 1"} << 2;
        // The 1 means that a frame was passed, which needs the debugger with frames that the test
        // body installs.
        QTest::newRow("Step Out") << "debugStepOutClicked" << 3 << QStringList{"stepOut 1"} << 2;
        // Stop and Restart are passed on to the product layer, whose recorded version leaves the
        // state alone, so the window stays stopped.
        QTest::newRow("Stop") << "debugStopClicked" << 3 << QStringList{"debugStopClicked"} << 3;
        QTest::newRow("Restart") << "debugRestartClicked" << 3 << QStringList{"debugRestartClicked"} << 3;
    }
    void runControlByState()
    {
        QFETCH(QString, slot);
        QFETCH(int, state);
        QFETCH(QStringList, calls);
        QFETCH(int, after);
        Fixture fixture;
        FrameDebugger debugger;
        fixture.window.testDebugger = &debugger;
        // The rows that start from idle need a connected target.
        fixture.window.connected = true;
        fixture.window.setState(state);
        QVERIFY(QMetaObject::invokeMethod(fixture.control(), slot.toLatin1().constData()));
        fixture.settle();
        QCOMPARE(fixture.window.debugCalls, calls);
        QCOMPARE(fixture.window.state(), after);
    }

    // A breakpoint failure is shown in a box and stops; only the Step Into
    // variants enable every breakpoint first.
    void breakpointFailures_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("enablesBreakpoints");
        QTest::newRow("Step Into") << "debugStepIntoClicked" << true;
        QTest::newRow("Step Into All") << "debugStepIntoAllClicked" << true;
        QTest::newRow("Step Over All") << "debugStepOverAllClicked" << true;
        QTest::newRow("Step Over") << "debugStepOverClicked" << false;
        QTest::newRow("Instruction Step Into") << "debugIStepIntoClicked" << false;
        QTest::newRow("Run To Cursor") << "debugRunToClicked" << false;
    }
    void breakpointFailures()
    {
        QFETCH(QString, slot);
        QFETCH(bool, enablesBreakpoints);
        Fixture fixture;
        QStringList log;
        RecordingDebugWindow breakpoints(QStringLiteral("BreakpointsWindow"), &log);
        CaretLineEdit editor(&fixture.window);
        // Both failures are prepared for each row: the editor refuses Run To Cursor, and the
        // window refuses the steps. One body then serves all the slots.
        editor.refuse = true;
        // Caret-line commands go to the proxy action's target, so without this Run To Cursor would
        // not reach the editor.
        ProxyAction::setTarget(&editor);
        fixture.window.failSteps = true;
        fixture.window.setState(3);
        // The answer is queued beforehand, so the error box is answered without user input and is
        // noted in the queue's log.
        MessageBoxAnswerQueue::push({int(StudioDialog::Ok)});
        QVERIFY(QMetaObject::invokeMethod(fixture.control(), slot.toLatin1().constData()));
        // The editor is a local object, so the target is withdrawn before the comparisons, which
        // leave the function when they fail.
        ProxyAction::setTarget(nullptr);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Error reported"});
        // The failed command must not leave the window in the running state, because nothing is
        // running that could stop later.
        QCOMPARE(fixture.window.state(), 3);
        QCOMPARE(log.contains(QStringLiteral("BreakpointsWindow enableAllBreakpoints")), enablesBreakpoints);
    }

    // The command's toggle starts the loop (the signal is held back, so
    // that a connection made by the menus does not start it twice).
    static void switchAutoStepOn(Fixture &fixture)
    {
        QAction *command = commandTable->findCommand(QStringLiteral("Debug.AutoStep"));
        QVERIFY(command && command->isCheckable());
        {
            const QSignalBlocker blocker(command);
            command->setChecked(true);
        }
        // Returns only when stepping has ended: the loop processes events while it waits for each
        // stop. The tests can therefore compare the step count right after this call.
        fixture.control()->debugAutoStepToggled(true);
    }

    void automaticStepping()
    {
        Fixture fixture;
        fixture.window.setState(3);
        fixture.window.stopAfterStep = true;
        // Traced: steps 1 and 2 stop with the command still checked and lead to another step;
        // after step 3 the command is unchecked before the stop is reported, and the loop ends.
        fixture.window.stepsBeforeOff = 3;
        switchAutoStepOn(fixture);
        QCOMPARE(fixture.window.steps, 3);
        QVERIFY(!fixture.window.stepping());
        QCOMPARE(fixture.window.state(), 3);
        // Switched off, nothing happens.
        fixture.control()->debugAutoStepToggled(false);
        // The count is unchanged: switching off takes no step of its own.
        QCOMPARE(fixture.window.steps, 3);
    }

    void automaticSteppingEndsWhenTheSessionStops()
    {
        Fixture fixture;
        fixture.window.setState(3);
        fixture.window.stopAfterStep = true;
        // Far out of reach, so the end of the session is the only thing that can finish this loop.
        fixture.window.stepsBeforeOff = 100;
        // The second step reports Idle and not stopped. The loop has to treat that as an end, or
        // it would step without a session or wait for a stop that does not come.
        fixture.window.endSessionAtStep = 2;
        switchAutoStepOn(fixture);
        QCOMPARE(fixture.window.steps, 2);
        QCOMPARE(fixture.window.state(), 0);
        QVERIFY(!fixture.window.stepping());
    }

    void automaticSteppingFailureGoesToTheStatusBar()
    {
        Fixture fixture;
        fixture.window.setState(3);
        // The very first step throws. In automatic stepping the message goes to the status bar,
        // and the state returns to stopped as it does for a single step.
        fixture.window.failSteps = true;
        switchAutoStepOn(fixture);
        QCOMPARE(fixture.window.state(), 3);
        QCOMPARE(fixture.window.studioStatusBar()->messageText(), QStringLiteral("cannot step here"));
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
        QVERIFY(!fixture.window.stepping());
    }

    void breakEndsAutomaticStepping()
    {
        Fixture fixture;
        fixture.window.setState(3);
        QAction *command = commandTable->findCommand(QStringLiteral("Debug.AutoStep"));
        QVERIFY(command);
        // The blocker lives until the end of the test, so neither this setChecked nor the
        // unchecking done by Break emits a signal that could start or end a loop.
        const QSignalBlocker blocker(command);
        command->setChecked(true);
        // Set by hand to pose as a loop in progress; Break must then reset both this mark and the
        // command, since the loop looks at them to decide whether to go on.
        fixture.window.setStepping(true);
        fixture.control()->debugBreakClicked();
        QVERIFY(!fixture.window.stepping());
        QVERIFY(!command->isChecked());
    }

    void caretLineCommands()
    {
        Fixture fixture;
        FrameDebugger debugger;
        fixture.window.testDebugger = &debugger;
        fixture.window.setState(3);
        CaretLineEdit editor(&fixture.window);
        ProxyAction::setTarget(&editor);
        fixture.control()->debugRunToClicked();
        QCOMPARE(editor.runs, 1);
        // When the editor accepts, the control itself continues execution; the editor merely
        // prepares the stop at the caret.
        QCOMPARE(fixture.window.debugCalls, QStringList{"continue 0"});
        QCOMPARE(fixture.window.state(), 2);
        fixture.window.setState(3);
        // A frame other than 0 is selected first, so the reset to 0 after setting the next
        // statement can be seen. The statement was set in the innermost frame, and an outer
        // selection would no longer fit.
        fixture.window.setSelectedFrame(2);
        fixture.control()->debugSetNextStatementClicked();
        QCOMPARE(editor.nexts, 1);
        QCOMPARE(fixture.window.selectedFrame(), 0);
        // Refused: nothing runs, the frame stays.
        editor.answer = false;
        fixture.window.setSelectedFrame(2);
        // Drops the "continue 0" recorded by the accepted run, so that the empty list below speaks
        // for the refused calls alone.
        fixture.window.debugCalls.clear();
        fixture.control()->debugRunToClicked();
        fixture.control()->debugSetNextStatementClicked();
        QVERIFY(fixture.window.debugCalls.isEmpty());
        QCOMPARE(fixture.window.selectedFrame(), 2);
        QCOMPARE(fixture.window.state(), 3);
        // The target must not outlive the local editor.
        ProxyAction::setTarget(nullptr);
    }

    // ---- call frames

    void callFrameBox()
    {
        Fixture fixture;
        QStringList log;
        RecordingDebugWindow callStack(QStringLiteral("CallStackWindow"), &log);
        // Innermost first, as the recording window expects; the control asks for them with false
        // and receives them reversed.
        callStack.frames = {QStringLiteral("inner"), QStringLiteral("middle"), QStringLiteral("outer")};
        FrameDebugger debugger;
        fixture.window.testDebugger = &debugger;
        StudioComboAction *box = fixture.control()->callFrameBox();
        QVERIFY(box && box->master());
        fixture.window.setState(3);
        // Filled outermost first, frame 0 selected: the last item.
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->master()->itemText(0), QStringLiteral("outer"));
        // Box index and frame number run in opposite directions: index = count - 1 - frame, here 3
        // - 1 - 0 = 2.
        QCOMPARE(box->master()->currentIndex(), 2);
        QCOMPARE(fixture.window.selectedFrame(), 0);
        QVERIFY(log.contains(QStringLiteral("CallStackWindow callStackText 0")));
        QVERIFY(log.contains(QStringLiteral("CallStackWindow markCurrentFrame 0")));
        // Item 0 is the outermost frame.
        QSignalSpy invalidated(&fixture.window, &StudioWindow::invalidateDisplayWindows);
        // Takes the index in the box and not the frame number: index 0 of three gives frame 3 - 1
        // - 0 = 2.
        fixture.window.callFrameSelected(0);
        QCOMPARE(fixture.window.selectedFrame(), 2);
        QCOMPARE(invalidated.count(), 1);
        // Frame 2 is the outermost, so there is nothing further up. Down leads towards frame 0.
        QVERIFY(!enabled("Debug.FrameUp"));
        QVERIFY(enabled("Debug.FrameDown"));
        fixture.control()->debugFrameDownClicked();
        QCOMPARE(fixture.window.selectedFrame(), 1);
        // The box follows the selection: frame 1 is at index 3 - 1 - 1 = 1.
        QCOMPARE(box->master()->currentIndex(), 1);
        QVERIFY(enabled("Debug.FrameUp"));
    }

    void callFrameBoxTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("stopped without frames") << 3 << "No calls";
        QTest::newRow("running") << 2 << "Running...";
        QTest::newRow("idle") << 0 << "Not debugging";
    }
    void callFrameBoxTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        Fixture fixture;
        QStringList log;
        RecordingDebugWindow callStack(QStringLiteral("CallStackWindow"), &log);
        RecordingDebugWindow threads(QStringLiteral("ThreadsWindow"), &log);
        StudioComboAction *box = fixture.control()->callFrameBox();
        QVERIFY(box && box->master());
        // A leftover item, so that the count of 0 below proves the box was emptied and did not
        // just start empty.
        box->insertItem(QStringLiteral("stale"));
        fixture.window.setState(state);
        // -1 stands for no frame. In the stopped state frame 0 is asked for although the call
        // stack is empty, which leads to "No calls".
        fixture.window.selectCallFrame(state == 3 ? 0 : -1);
        QCOMPARE(box->master()->emptyText(), text);
        QCOMPARE(box->master()->emptyTextGradient().fill(), 3873);
        QCOMPARE(box->count(), 0);
        QVERIFY(log.contains(QStringLiteral("CallStackWindow clearFrames")));
        QVERIFY(log.contains(QStringLiteral("ThreadsWindow clear")));
        fixture.window.clearCallFrames();
        // Clearing outright gives its own text whatever the state, unlike the three texts chosen
        // by state above.
        QCOMPARE(box->master()->emptyText(), QStringLiteral("Not running"));
    }

    // ---- the source display

    void unsavedSourceNeverShowsTheLine_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("saved") << false;
        QTest::newRow("unsaved changes") << true;
    }
    void unsavedSourceNeverShowsTheLine()
    {
        QFETCH(bool, modified);
        Fixture fixture;
        FrameDebugger debugger;
        fixture.window.testDebugger = &debugger;
        fixture.window.show();
        // Keyboard focus can be checked only in an active window, so the test waits for it before
        // going on.
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
        auto *source = new CodeEdit(&fixture.window);
        source->setText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\n"));
        fixture.window.addEditor(source, nullptr);
        if (modified)
            source->setModified();
        else
            source->setUnmodified();
        TestDisassemblyEdit disassembly(&fixture.window);
        disassembly.show();
        fixture.window.sourceEditor = source;
        fixture.window.setState(3);
        fixture.window.locateEditor(debugger.frame(1));
        // The disassembly is moved to the frame in both cases; only the source display depends on
        // whether the editor has unsaved changes.
        QCOMPARE(disassembly.shown.last(), quint64(0x104));
        if (modified) {
            // -1 means that no line is marked. With unsaved changes the line numbers may no longer
            // match the built program, so the focus goes to the disassembly instead.
            QCOMPARE(source->executionLine(), -1);
            QTRY_VERIFY(disassembly.hasFocus());
            QVERIFY(fixture.control()->lastLocatedSource().isEmpty());
        } else {
            QCOMPARE(source->executionLine(), 11);
            QCOMPARE(inspect(source).paintState().currentStatementLine, 10);
            // What is remembered is the load file of the frame, not the path of the source.
            QCOMPARE(fixture.control()->lastLocatedSource(), QStringLiteral("app.elf"));
        }
    }

    void switchDebugModeBothWays()
    {
        Fixture fixture;
        FrameDebugger debugger;
        fixture.window.testDebugger = &debugger;
        fixture.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
        auto *source = new CodeEdit(&fixture.window);
        source->setText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\n"));
        fixture.window.addEditor(source, nullptr);
        source->setUnmodified();
        fixture.window.sourceEditor = source;
        QWidget disassemblyWindow(&fixture.window);
        // The window and the editor inside it are registered separately: the window is what gets
        // shown and hidden, the editor is what takes the focus.
        LaterObjects::instance().registerObject(QStringLiteral("DisassemblyWindow"), &disassemblyWindow);
        auto *disassembly = new TestDisassemblyEdit(&disassemblyWindow);
        disassemblyWindow.hide();
        // Without this option nothing in this test asks for the window to be closed on the way
        // back.
        fixture.set("Environment/Debugger/Close Disassembly On Mode Switch", true);
        fixture.window.setState(3);
        // The focus decides the direction of the switch, so it must be settled in the source
        // editor before the first switch and in the disassembly before the second.
        source->setFocus();
        QTRY_VERIFY(source->hasFocus());
        // Source first: the disassembly is shown and focused.
        fixture.control()->debugSwitchDebugModeClicked();
        QTRY_VERIFY(disassemblyWindow.isVisible());
        disassembly->setFocus();
        QTRY_VERIFY(disassembly->hasFocus());
        // Back: the window goes, the source editor takes the focus and shows the frame.
        source->setExecutionLine(-1);
        fixture.control()->debugSwitchDebugModeClicked();
        QVERIFY(!disassemblyWindow.isVisible());
        QTRY_VERIFY(source->hasFocus());
        QCOMPARE(source->executionLine(), 10);
        // The widget is local to this test, so its registration is withdrawn before it goes away.
        LaterObjects::instance().registerObject(QStringLiteral("DisassemblyWindow"), nullptr);
    }

    // ---- session hooks

    void sessionHooks()
    {
        Fixture fixture;
        QStringList log;
        RecordingDebugWindow breakpoints(QStringLiteral("BreakpointsWindow"), &log);
        RecordingDebugWindow symbols(QStringLiteral("SymbolsWindow"), &log);
        RecordingDebugWindow disassembly(QStringLiteral("DisassemblyWindow"), &log);
        CodeEdit editor(&fixture.window);
        editor.setText(QStringLiteral("one\ntwo\n"));
        // Sets the line flags in bits 13 to 17 (0x2000 up to 0x20000), which each of the three
        // session hooks has to clear. They are set again before each hook so that every one is
        // tested on its own.
        inspect(editor).buffer().lineAt(1)->flags |= 0x3E000;
        // QSignalSpy stores the signal's arguments as variants, which needs the pointer type to be
        // registered before the spies are made.
        qRegisterMetaType<ProjectElement *>();
        QSignalSpy starting(&fixture.window, &StudioWindow::startingDebugger);
        QSignalSpy switching(&fixture.window, &StudioWindow::switchingDebugger);
        QSignalSpy stopping(&fixture.window, &StudioWindow::stoppingDebugger);
        // The debug windows hear them through their host.
        QSignalSpy hostStarting(debugWindowHost(), &DebugWindowHost::startingDebugger);
        QSignalSpy hostStopping(debugWindowHost(), &DebugWindowHost::stoppingDebugger);

        fixture.window.beginDebugSession(fixture.active, QStringLiteral("Debug"));
        QCOMPARE(starting.count(), 1);
        QCOMPARE(starting.first().at(0).value<ProjectElement *>(), fixture.active);
        QCOMPARE(starting.first().at(1).toString(), QStringLiteral("Debug"));
        // A new session begins as running; the stopped state comes only with the first stop.
        QCOMPARE(fixture.window.state(), 2);
        QCOMPARE(fixture.control()->debugProject(), fixture.active);
        QCOMPARE(inspect(editor).buffer().lineAt(1)->flags & 0x3E000, 0u);

        inspect(editor).buffer().lineAt(1)->flags |= 0x3E000;
        fixture.window.switchDebugSession(fixture.selected, QStringLiteral("Release"));
        QCOMPARE(switching.count(), 1);
        QCOMPARE(switching.first().at(0).value<ProjectElement *>(), fixture.selected);
        // A switch replaces the debugged project without stopping the session; the spies below
        // confirm one start and one stop in total.
        QCOMPARE(fixture.control()->debugProject(), fixture.selected);
        QCOMPARE(inspect(editor).buffer().lineAt(1)->flags & 0x3E000, 0u);
        // Holds the calls of both the start and the switch, since the log has not been cleared in
        // between.
        QCOMPARE(log, (QStringList{"BreakpointsWindow applyBreakpoints", "SymbolsWindow reload"}));

        log.clear();
        inspect(editor).buffer().lineAt(1)->flags |= 0x3E000;
        // From here on, values are set to something other than what the end of the session must
        // leave behind, so each check after the stop proves a reset.
        fixture.control()->locatedSources().addSource(Path(QStringLiteral("/src/a.c")), QStringLiteral("app"),
                                                      Path(QStringLiteral("/build/a.c")));
        fixture.control()->setSkipSourcePrompt(true);
        fixture.control()->setSearchPathOption(false);
        fixture.window.setStepping(true);
        fixture.window.setPerspectiveName(QStringLiteral("Debug"));
        fixture.window.debugSessionStopped();
        QCOMPARE(stopping.count(), 1);
        // Still one, although the session was switched in between: a switch is not announced to
        // the debug windows as another start.
        QCOMPARE(hostStarting.count(), 1);
        QCOMPARE(hostStopping.count(), 1);
        QCOMPARE(fixture.window.state(), 0);
        QCOMPARE(fixture.window.perspective(), QStringLiteral("Standard"));
        QVERIFY(!fixture.window.stepping());
        QCOMPARE(fixture.control()->debugProject(), nullptr);
        QCOMPARE(fixture.control()->pendingDebugOperation(), 0);
        QVERIFY(fixture.control()->locatedSources().isEmpty());
        QVERIFY(!fixture.control()->skipSourcePrompt());
        QVERIFY(fixture.control()->searchPathOption());
        QCOMPARE(inspect(editor).buffer().lineAt(1)->flags & 0x3E000, 0u);
        // The order counts as well as the calls. The argument is 0 because no deletion of address
        // breakpoints was chosen in the settings of this test.
        QCOMPARE(log, (QStringList{"BreakpointsWindow resetBreakpoints 0", "DisassemblyWindow reset",
                                   "SymbolsWindow reload"}));
    }
};

// Classes with Q_OBJECT are defined in this source file itself, so the generated moc code has to
// be included after them; without it the program would not link.
TESSARY_GUI_TEST_MAIN(TestDebugControl)
#include "tst_debugcontrol.moc"
