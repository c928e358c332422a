// The main-window state and what follows from it: the enabled commands, the
// window title, the build and target fields of the status bar, the
// inactive-code display of the editors and the debug commands. setState is
// the one place that recomputes them all.

#include "mainwindow/studiowindow/studiowindow.h"
#include "mainwindow/studiowindow/studiolocationlists.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "editor/core/codeedit.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiodebugcontrol.h"
#include "mainwindow/studiowindow/statereasons.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiomenus.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/productidentity.h"
#include "widgets/controls/studiolabel.h"

#include <QComboBox>

#include <initializer_list>

int buildErrorCount = 0;
int buildWarningCount = 0;
int buildNoteCount = 0;

namespace {

const char *const buildCommands[] = {
    "BuildBuildSolution", "BuildRebuildSolution", "BuildCleanSolution", "BuildBatchBuildSolution",
    "BuildBatchRebuildSolution", "BuildBatchCleanSolution", "ExportBatchBuildSolution", "BuildBuildProject",
    "BuildRebuildProject", "BuildCleanProject", "BuildLinkProject", "BuildBatchBuildProject",
    "BuildBatchRebuildProject", "BuildBatchCleanProject", "ExportBatchBuildProject", "BackgroundBuildBuildProject",
    "BuildCompile", "BuildLink", "BuildBuildSelection", "BuildRebuildSelection", "BuildCleanSelection",
    "ExportBuildSelection", "BatchBuildBuildSelection", "BatchBuildRebuildSelection", "BatchBuildCleanSelection",
    "BatchExportBuildSelection", "AnalyzeSelection", "BuildBuildSelectionOnly", "BuildRebuildSelectionOnly",
    "BuildCleanSelectionOnly", "ExportBuildSelectionOnly", "ExportMakefileSelection",
    "ExportCompilationDatabaseSelection"};

const EnvironmentPropertyValue *setting(const QString &key)
{
    return environmentSetting(key);
}

bool isDebugging(int state)
{
    return state == StudioWindow::DebugRunning || state == StudioWindow::DebugStopped;
}

// Enables the command, or disables it saying why.
void enable(const char *name, bool on, const QString &whyNot)
{
    enableCommand(name, on, whyNot);
}

void enable(std::initializer_list<const char *> names, bool on, const QString &whyNot)
{
    for (const char *name : names)
        enable(name, on, whyNot);
}

QPixmap icon(QPixmap *pixmap)
{
    return pixmap ? *pixmap : QPixmap();
}

TextIconLabel *statusLabel(const QList<QWidget *> &fields, const char *name)
{
    for (QWidget *field : fields) {
        if (field->objectName() == QLatin1String(name))
            return qobject_cast<TextIconLabel *>(field);
    }
    return nullptr;
}

// Shows a count with its icon, or nothing when the count is 0.
void showCount(TextIconLabel *label, int cell, int count, QPixmap *pixmap)
{
    label->setText(cell, count ? QStringLiteral(" %1 ").arg(count) : QString());
    label->setPixmap(cell, count ? icon(pixmap) : QPixmap());
}

// How the last build ended, in the first cell of the build field: " Built
// OK " with its tick only for a build that ran and succeeded without a
// diagnostic and left its project's program on disk. A clean says that it
// removed the outputs; a success without the program says that it is
// missing. A cancelled build says so whatever it counted; a failed one
// shows its error count, or, where no error row tells the failure (a step
// of the user's that printed nothing a rule reads), that it failed.
void showBuildOutcome(TextIconLabel *label, const StudioBuildCommands &builds)
{
    const int result = builds.endedBuildResult();
    if (result == StudioBuildCommands::Terminated) {
        label->setPixmap(0, icon(stopPixmap()));
        label->setText(0, QStringLiteral(" Build terminated "));
    } else if (result == StudioBuildCommands::Failed) {
        if (buildErrorCount > 0)
            return;
        label->setPixmap(0, icon(errorPixmap()));
        label->setText(0, QStringLiteral(" Build failed "));
    } else if (buildErrorCount + buildWarningCount + buildNoteCount > 0) {
        return;
    } else if (builds.endedBuildCleaned()) {
        label->setPixmap(0, QPixmap());
        label->setText(0, QStringLiteral(" Outputs removed "));
    } else if (builds.endedWithoutProgram()) {
        label->setPixmap(0, icon(warningPixmap()));
        label->setText(0, QStringLiteral(" Program missing "));
    } else {
        label->setPixmap(0, icon(builtOkPixmap()));
        label->setText(0, QStringLiteral(" Built OK "));
    }
}

} // namespace

void StudioWindow::setBuildErrorCounts(int errors, int warnings, int notes)
{
    buildErrorCount = errors;
    buildWarningCount = warnings;
    buildNoteCount = notes;
    TextIconLabel *label = statusLabel(m_statusFields, "BuildResults");
    if (!label)
        return;
    // Warnings alone still show the error cell, with 0.
    if (errors || warnings) {
        label->setText(0, QStringLiteral(" %1 ").arg(errors));
        label->setPixmap(0, icon(errorPixmap()));
    } else {
        label->setText(0, QString());
        label->setPixmap(0, QPixmap());
    }
    showCount(label, 1, warnings, warningPixmap());
    showCount(label, 2, notes, notePixmap());
    // While a build runs: what it counted so far, else " Building ", never
    // the tick of a success it has not had yet. Once it ended, its outcome
    // (setState).
    if (!errors && !warnings && !notes && m_state == Building && builds() && builds()->buildRunning())
        label->setText(0, QStringLiteral(" Building "));
}

void StudioWindow::refreshState()
{
    const int previous = m_state == StateNotSet ? Idle : m_state;
    m_state = StateNotSet;
    setState(previous);
}

void StudioWindow::setState(int newState)
{
    ProjectSystem *system = m_projectSystem;
    const bool editable = system && system->isEditable(system->solution());
    const int oldState = m_state;
    m_state = newState;

    // Loading a solution and exporting a build pass through the building
    // state too; only a build that runs resets and shows the counts.
    if (newState == Building) {
        if (builds() && builds()->buildRunning())
            setBuildErrorCounts(0, 0, 0);
    } else if (oldState == Building && builds() && builds()->endedBuildResult() >= 0) {
        // A window that has built nothing yet (a solution load passes
        // through this state too) shows no result.
        if (TextIconLabel *label = statusLabel(m_statusFields, "BuildResults"))
            showBuildOutcome(label, *builds());
    }

    if (isDebugging(oldState) != isDebugging(newState)) {
        const EnvironmentPropertyValue *show = setting(QStringLiteral("Text Editor/Show Inactive Code"));
        const bool whenNotDebugging = show && show->propertyValue() == QLatin1String("When Not Debugging");
        if (whenNotDebugging) {
            CodeEdit::setShowInactiveCode(!isDebugging(newState));
        } else if (!isDebugging(newState)) {
            for (CodeEdit *editor : std::as_const(codeEditorList))
                editor->invalidateInactiveCode();
        }
    }

    if (newState == Idle)
        endCancellableOperations(this); // a cancel request ends with the operations it was for
    updateDebugActions();
    enableBuildCommands(system, editable);
    if (ProjectWindowInterface *projects = projectWindow())
        projects->updateActions();

    using namespace statereason;
    enable({"BreakpointDelete", "BreakpointDeleteAll", "BreakpointDisableAll", "BreakpointEnableAll",
            "BreakpointToggle", "BreakpointToggleEnable", "BreakpointGoToNext", "BreakpointGoToPrev",
            "BreakpointNewGroup", "BreakpointDisableGroup", "BreakpointEnableGroup", "SetExpressionBreakpoint"},
           system, QString::fromLatin1(noSolution));
    enable({"BreakpointNewSourceCodeBreakpoint", "BreakpointNewFunctionBreakpoint", "BreakpointNewDataBreakpoint"},
           system && isTargetConnected(), firstReason({{!system, noSolution}, {!isTargetConnected(), noTarget}}));
    enable("HelpSupportReport", newState != Building, QString::fromLatin1(buildRunning));

    if (newState == DebugStopped) {
        // Stopped before: the stop is shown again, where the user is.
        const StudioDebugControl::ShowingAgain again(debugControl(), oldState == DebugStopped);
        updateDebugState();
    } else {
        clearExecutionMarks();
        selectCallFrame(-1);
    }
    updateTargetFrame();
    WindowGroup::updateContextStrips();
    updateWindowTitle();
    updateGUI();

    if (oldState != newState) {
        if (newState == DebugRunning)
            Q_EMIT onDebugRun();
        else if (newState == DebugStopped)
            Q_EMIT onDebugStop();
    }
}

// The build, configuration and project-choice commands of setState. A
// project system that holds no solution (none opened, the solution closed,
// or one that did not load) has nothing to build or choose: its commands
// say so, and no entry names a project of the solution that was open.
void StudioWindow::enableBuildCommands(ProjectSystem *system, bool editable)
{
    using namespace statereason;
    const bool solutionOpen = system && system->solution();
    const bool canBuild = solutionOpen && m_state != Building;
    const QString cannotBuild = firstReason({{!solutionOpen, noSolution}, {m_state == Building, buildRunning}});
    // Choosing another project or configuration waits while the target
    // is busy or being debugged; the busy answer is asked at each use.
    const auto locked = [this](bool on) { return on && !(isTargetBusy() || isDebugging(m_state)); };
    const QString cannotChoose = cannotBuild.isEmpty() ? QString::fromLatin1(choiceLocked) : cannotBuild;
    // A solution load passes through the building state before its
    // solution is there.
    enable("BuildCancelBuild", system && m_state == Building,
           firstReason({{!solutionOpen, noSolution}, {true, noBuildRunning}}));
    enable({"ViewProjectDependencies", "ViewProjectConfigurations"}, editable && canBuild,
           firstReason({{!solutionOpen, noSolution}, {!editable, readOnlySolution}, {!canBuild, buildRunning}}));
    enable("ViewBatchBuildConfigurations", canBuild, cannotBuild);
    for (const char *name : buildCommands)
        enable(name, canBuild, cannotBuild);
    if (m_buildCommands)
        m_buildCommands->enableBatchCommands(canBuild, cannotBuild);
    if (m_configurationCombo)
        m_configurationCombo->setEnabled(locked(canBuild));
    const auto lockMenu = [this, &locked, canBuild](const char *name) {
        for (QObject *object : std::as_const(m_commandWidgets)) {
            auto *menu = qobject_cast<QWidget *>(object);
            if (menu && menu->objectName() == QLatin1String(name))
                menu->setEnabled(locked(canBuild));
        }
    };
    lockMenu("BuildConfigurationMenu");
    enable({"ProjectSetActiveProject", "BuildFindConfiguration"}, locked(canBuild), cannotChoose);
    lockMenu("ActiveProjectMenu");
    if (!solutionOpen) {
        if (StudioMenus *menus = StudioMenus::of(this))
            menus->nameActiveProject(QString());
    }
}

void StudioWindow::updateWindowTitle()
{
    QString title;
    // A project system that holds no solution (a load that failed) names none.
    if (m_projectSystem && m_projectSystem->solution()) {
        ProjectElement *solution = m_projectSystem->solution();
        const EnvironmentPropertyValue *full =
            setting(QStringLiteral("Environment/General/Title Bar/Show Full Solution Path"));
        // The path the window loaded the solution from, else the one the
        // project system knows.
        const QString path = m_solutionFileName.isEmpty() ? m_projectSystem->solutionFileName() : m_solutionFileName;
        title = full && full->booleanValue() ? path : m_projectSystem->elementName(solution);
        title += QStringLiteral(" - ");
    }
    title += QString::fromUtf8(ideProductName()) + QLatin1Char(' ') + QString::fromUtf8(shortVersionText());
    if (m_state == Building)
        title += QStringLiteral(" (Building)");
    else if (isDebugging(m_state) && m_stepping)
        title += QStringLiteral(" (Stepping)");
    else if (m_state == DebugRunning)
        title += QStringLiteral(" (Running)");
    // A stop the debugger could not be asked about is no fresh one.
    else if (SymbolicDebuggerInterface *current = m_state == DebugStopped ? debugger() : nullptr;
             current && !current->framesKnown())
        title += QStringLiteral(" (Stopped, Debugger Not Answering)");
    else if (m_state == DebugStopped)
        title += QStringLiteral(" (Stopped)");
    setWindowTitle(title);
}

void StudioWindow::clearExecutionMarks()
{
    for (CodeEdit *editor : std::as_const(codeEditorList))
        editor->setExecutionLine(-1);
    // The Disassembly window's code view, once its library registers it.
    if (auto *disassembly = qobject_cast<CodeEdit *>(LaterObjects::instance().object(QStringLiteral("DisassemblyView"))))
        disassembly->setExecutionLine(-1);
}

void StudioWindow::updateTargetFrame()
{
    auto *label = statusLabel(m_statusFields, "TargetStatus");
    // The build log takes an "active" property once its library registers it.
    QObject *buildLog = LaterObjects::instance().object(QStringLiteral("BuildLog"));
    const auto setActive = [buildLog](bool on) {
        if (buildLog)
            buildLog->setProperty("active", on);
    };
    if (m_state == Building) {
        setActive(false);
        return;
    }
    QString tip;
    if (m_state == DebugRunning) {
        tip = QStringLiteral("Running");
        if (label)
            label->setPixmap(0, icon(targetRunningPixmap()));
    } else if (m_state == DebugStopped) {
        tip = QStringLiteral("Stopped");
        if (label && !m_stepping)
            label->setPixmap(0, icon(targetStoppedPixmap()));
    } else {
        tip = QStringLiteral("Idle");
        if (label)
            label->setPixmap(0, icon(isTargetConnected() ? targetIdlePixmap() : targetDisconnectedPixmap()));
    }
    if (label) {
        label->setToolTip(QString());
        label->setToolTip(tip);
    }
    setActive(isDebugging(m_state));
}

void StudioWindow::updateDebugActions()
{
    using namespace statereason;
    const int s = m_state;
    SymbolicDebuggerInterface *current = s == DebugStopped ? debugger() : nullptr;
    const int frames = current ? current->frameCount() : 0;
    // A stop whose frames the debugger did not list may still be stepped
    // from: the step tells what it could not do.
    const bool framesUnknown = current && !current->framesKnown();
    const int sel = s == DebugStopped ? m_selectedFrame : 0;
    const bool reach = isTargetConnected() || isTargetAutoConnectable();
    const bool busy = isTargetBusy();
    // A project system without a solution (none opened, or one that did not
    // load) has nothing to debug.
    const bool solutionOpen = m_projectSystem && m_projectSystem->solution();
    const bool capable = solutionOpen && s == Idle && reach;
    const bool d = capable && canLoad() && canStartDebugging() && !busy;
    const bool x = capable && canLoad() && canExecute() && !busy;
    const bool v = capable && canVerify() && !busy;
    const bool a = capable && canAttach() && !busy;
    bool p1 = false;
    bool p2 = false;
    if (m_projectSystem) {
        ProjectWindowInterface *projects = projectWindow();
        ProjectElement *active = projects ? projects->activeProject() : nullptr;
        ProjectElement *selected = projects ? projects->currentElement() : nullptr;
        p1 = active && m_projectSystem->isExecutable(active, buildConfiguration());
        p2 = selected && m_projectSystem->isExecutable(selected, buildConfiguration());
    }
    const bool debugging = isDebugging(s);
    const bool halted = s == DebugStopped && !m_stepping;
    const bool several = debugSessionCount() > 1;

    // Why nothing can be started on the target now, before what each
    // command needs of the target itself.
    const Need cannotStart[] = {{!solutionOpen, noSolution}, {s == Building, buildRunning},
                                {debugging, sessionRunning}, {!reach, noTarget}, {busy, targetBusy}};
    const auto startReason = [&](const Need &program, std::initializer_list<Need> target) {
        if (program.lacking && solutionOpen)
            return QString::fromLatin1(program.reason);
        const QString now = firstReason(cannotStart);
        return now.isEmpty() ? firstReason(target) : now;
    };
    const Need active{!p1, noActiveProgram};
    const Need selected{!p2, noSelectedProgram};
    const Need download{!canLoad(), targetCannotDownload};
    const Need debug{!canStartDebugging(), targetCannotDebug};
    const Need execute{!canExecute(), targetCannotExecute};
    const Need verify{!canVerify(), targetCannotVerify};
    const Need attach{!canAttach(), targetCannotAttach};
    // Why a stopped program's commands cannot act.
    const QString notHalted = firstReason({{!debugging, noSession}, {s == DebugRunning, programRunning},
                                           {m_stepping, statereason::stepping}});

    enable("BuildAndDebug", p1 && d, startReason(active, {download, debug}));
    enable("BuildAndRun", p1 && x, startReason(active, {download, execute}));
    enable("DebugDownloadActive", p1 && x, startReason(active, {download, execute}));
    // Run to Main starts as Start does: enabled by the same rule.
    enable({"Debug.StartActive", "DebugStepIntoActive", "DebugResetActive", "Debug.RunToMain"}, p1 && d,
           startReason(active, {download, debug}));
    enable("DebugAttachActive", p1 && a, startReason(active, {attach}));
    enable("DebugExecuteActive", p1 && x, startReason(active, {download, execute}));
    enable("DebugVerifyActive", p1 && v, startReason(active, {verify}));
    enable({"DebugStart", "DebugStepIntoSelected", "DebugReset"}, p2 && d, startReason(selected, {download, debug}));
    enable("DebugAttach", p2 && a, startReason(selected, {attach}));
    enable("DebugExecute", p2 && x, startReason(selected, {download, execute}));
    enable("DebugVerify", p2 && v, startReason(selected, {verify}));
    // Idle, Go starts the active project and the steps start it stepping
    // (Step Over runs to main): they need what Start needs.
    const bool startsActive = p1 && d;
    enable("Debug.Go", startsActive || halted, debugging ? notHalted : startReason(active, {download, debug}));
    enable("Debug.Stop", debugging, QString::fromLatin1(noSession));
    enable("Debug.Break", s == DebugRunning || (s == DebugStopped && m_stepping),
           QString::fromLatin1(s == DebugStopped ? programStopped : noProgramRunning));
    enable({"Debug.AutoStep", "Debug.Continue"}, halted, notHalted);
    const bool stepsFromFrames = (frames != 0 || framesUnknown) && halted;
    enable({"Debug.StepInto", "Debug.StepOver", "Debug.IStepInto"}, startsActive || stepsFromFrames,
           !debugging ? startReason(active, {download, debug})
           : halted   ? QString::fromLatin1(noFrames)
                      : notHalted);
    enable("Debug.StepOut", frames > 1 && halted, halted ? QString::fromLatin1(noCaller) : notHalted);
    enable({"Debug.SwitchDebugMode", "Debug.RunToCursor"}, halted, notHalted);
    enable("Debug.Restart", debugging && canRestart(),
           firstReason({{!debugging, noSession}, {true, targetCannotReset}}));
    enable("Debug.ShowNextStatement", frames != 0 && halted, halted ? QString::fromLatin1(noFrames) : notHalted);
    enable("Debug.SetNextStatement", halted, notHalted);
    enable("Debug.FrameUp", sel + 1 < frames && sel != -1 && halted,
           halted ? QString::fromLatin1(frames ? outermostFrame : noFrames) : notHalted);
    enable("Debug.FrameDown", sel > 0 && halted, halted ? QString::fromLatin1(frames ? innermostFrame : noFrames) : notHalted);
    const QString noStoppedSession = firstReason({{!debugging, noSession}, {m_stepping, statereason::stepping}});
    enable({"DebugLoadSymbols", "DebugUnLoadSymbols", "DebugLocate"}, debugging && !m_stepping, noStoppedSession);
    // The Memory window reads through the target's memory interface, or
    // through the debugger of a stopped program (a GDB target has no
    // interface of its own).
    enable("DebugLocateMemory", isTargetConnected() && (canAccessMemory() || halted),
           firstReason({{!isTargetConnected(), noTarget}, {!debugging, targetHidesMemory},
                        {s == DebugRunning, programRunning}, {m_stepping, statereason::stepping}}));
    enable("DebugQuickWatch", debugging && !m_stepping, noStoppedSession);
    enable("Debug.ContinueAll", s == DebugStopped && several,
           firstReason({{!debugging, noSession}, {s != DebugStopped, programRunning}, {true, oneProgram}}));
    enable("Debug.BreakAll", s == DebugRunning && several,
           firstReason({{s != DebugRunning, noProgramRunning}, {true, oneProgram}}));
    enable({"Debug.StepIntoAll", "Debug.StepOverAll"}, s == DebugStopped && several,
           firstReason({{!debugging, noSession}, {s != DebugStopped, programRunning}, {true, oneProgram}}));
    enable({"DebugSetToZero", "DebugSetToOne", "DebugIncrement", "DebugDecrement", "DebugNegate", "DebugInvert"},
           debugging, QString::fromLatin1(noSession));
    enable({"RestoreDefaultEnvironmentSettings", "RestoreDefaultWindowSettings", "RemoveAllUserData"}, s == Idle,
           firstReason({{s == Building, buildRunning}, {true, sessionRunning}}));
}
