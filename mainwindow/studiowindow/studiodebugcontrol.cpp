#include "mainwindow/studiowindow/studiodebugcontrol.h"

#include "build/buildloginterface.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "mainwindow/framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/commandlookup.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "mainwindow/studiowindow/waitcursor.h"
#include "project/buildflag.h"
#include "project/builder.h"
#include "project/buildlogsink.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/actions/studiocomboaction.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QScopeGuard>
#include <QTimer>

namespace {

const QString buildBeforeDebugKey = QStringLiteral("Environment/Build/Build Before Debug");
const QString showBuildBeforeDebugKey = QStringLiteral("Environment/Build/Show Build Before Debug");
const QString disassemblyBreakpointsKey = QStringLiteral("Environment/Debugger/Disassembly Breakpoints");

// The status check's log group and the fill of the call-frame box's texts.
constexpr int statusCheckGroupKind = 0x2100;
constexpr int callFrameTextFill = 3873;
// Build kinds: the active project, the Project window's element.
constexpr int buildActiveProjectKind = 7;
constexpr int buildSelectionKind = 18;

// Re-entry guard of carrying out an operation: one for the process.
bool carryingOut = false;

EnvironmentPropertyValue *setting(const QString &key)
{
    return environmentSettings ? environmentSettings->setting(key) : nullptr;
}

QString settingText(const QString &key)
{
    const EnvironmentPropertyValue *value = setting(key);
    return value ? value->propertyValue() : QString();
}

QObject *laterWindow(const char *className)
{
    return LaterObjects::instance().object(QLatin1String(className));
}

// Calls a slot of a window of a later library when it is there.
void tell(const char *className, const char *method, QGenericArgument argument = QGenericArgument())
{
    if (QObject *window = laterWindow(className))
        QMetaObject::invokeMethod(window, method, Qt::DirectConnection, argument);
}

bool isDebuggingState(int state)
{
    return state == StudioWindow::DebugRunning || state == StudioWindow::DebugStopped;
}

bool commandEnabled(const char *name)
{
    const QAction *command = tableCommand(name);
    return command && command->isEnabled();
}

// The editor of the Disassembly window ("DisassemblyView") and the window.
CodeEdit *disassemblyEditor()
{
    return qobject_cast<CodeEdit *>(laterWindow("DisassemblyView"));
}

QWidget *disassemblyWindow()
{
    return qobject_cast<QWidget *>(laterWindow("DisassemblyWindow"));
}

bool hasFocusWithin(const QWidget *widget)
{
    for (const QWidget *focus = QApplication::focusWidget(); widget && focus; focus = focus->parentWidget()) {
        if (focus == widget)
            return true;
    }
    return false;
}

} // namespace

StudioDebugControl::StudioDebugControl(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioDebugControl"));
}

StudioDebugControl::~StudioDebugControl() = default;

// ---- State

ProjectElement *StudioDebugControl::debugProject() const
{
    const StudioBuildCommands *builds = m_window->builds();
    return builds ? builds->afterBuildElement() : nullptr;
}

int StudioDebugControl::pendingDebugOperation() const
{
    const StudioBuildCommands *builds = m_window->builds();
    return builds ? builds->afterBuildAction() : 0;
}

int StudioDebugControl::statusCheckResult() const
{
    const StudioBuildCommands *builds = m_window->builds();
    return builds ? builds->lastBuildResult() : 0;
}

bool StudioDebugControl::buildLogPrepared() const
{
    const StudioBuildCommands *builds = m_window->builds();
    return builds && builds->keepBuildLog();
}

StudioComboAction *StudioDebugControl::callFrameBox() const
{
    for (QObject *widget : m_window->commandWidgets()) {
        auto *box = qobject_cast<StudioComboAction *>(widget);
        if (box && box->objectName() == QLatin1String("DebugCallFrame"))
            return box;
    }
    return nullptr;
}

bool StudioDebugControl::skipSourcePrompt() const
{
    return m_window->m_skipSourcePrompt && m_window->m_skipSourcePrompt->booleanValue();
}

void StudioDebugControl::setSkipSourcePrompt(bool skip)
{
    if (m_window->m_skipSourcePrompt)
        m_window->m_skipSourcePrompt->setPropertyValue(skip ? QStringLiteral("Yes") : QStringLiteral("No"));
}

bool StudioDebugControl::searchPathOption() const
{
    return m_window->m_searchPathOption;
}

void StudioDebugControl::setSearchPathOption(bool on)
{
    m_window->m_searchPathOption = on;
}

void StudioDebugControl::setPending(ProjectElement *project, int operation)
{
    if (StudioBuildCommands *builds = m_window->builds()) {
        builds->setAfterBuildElement(project);
        builds->setAfterBuildAction(operation);
    }
}

void StudioDebugControl::clearPending()
{
    setPending(nullptr, 0);
}

void StudioDebugControl::guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const HException &error) {
        m_window->displayError(error.text());
    }
}

// ---- Starting a debug operation

void StudioDebugControl::startDebugOperation(ProjectElement *project, const QString &configuration, int flags)
{
    ProjectSystem *system = m_window->projectSystem();
    StudioBuildCommands *builds = m_window->builds();
    if (!system || !builds)
        return;
    const QString output = project ? system->outputFilePath(project, configuration, 0) : QString();
    if ((flags & StudioDebugOperations::RunProgram) && output.isEmpty())
        throw HException("No executable to debug");
    if (!builds->saveAll())
        return;
    if (!environmentSettingOn(buildBeforeDebugKey) && !environmentSettingOn(showBuildBeforeDebugKey)) {
        setPending(project, flags);
        builds->setLastBuildResult(StudioBuildCommands::UpToDate);
        QTimer::singleShot(0, this, &StudioDebugControl::doDebug);
        return;
    }
    if (environmentSettingOn(QStringLiteral("Environment/Build/Save Project File On Build"))) {
        ProjectWindowInterface *projects = m_window->projectWindow();
        if (projects && !projects->saveSolution(system))
            return;
    }
    setPending(project, flags);
    runStatusCheck(project, configuration);
}

// A build that runs nothing tells whether any step would run.
void StudioDebugControl::runStatusCheck(ProjectElement *project, const QString &configuration)
{
    StudioBuildCommands *builds = m_window->builds();
    if (BuildLogInterface *log = builds->buildLog()) {
        log->clear();
        if (environmentSettingOn(QStringLiteral("Environment/Show Transcript On Build")))
            builds->showBuildLog();
        if (StudioListView *view = log->listView())
            view->viewport()->update();
        QCoreApplication::processEvents();
        log->setActive(true);
        if (BuildLogSink *sink = log->sink())
            sink->beginGroup(QStringLiteral("Checking project status"), statusCheckGroupKind, -1);
    }
    int result = StudioBuildCommands::UpToDate;
    ProjectSystem *system = m_window->projectSystem();
    if (project && system) {
        const WaitCursor wait;
        NullBuilder builder;
        Idler idler;
        Builder *builders[] = {&builder};
        int flags = BuildFlag::NoBuild | BuildFlag::Quiet;
        if (environmentSettingOn(QStringLiteral("Environment/Build/Disable Unity Build")))
            flags |= BuildFlag::NoUnityBuild;
        result = system->build(project, configuration, 1, builders, &idler, flags, true, false);
    }
    builds->setLastBuildResult(result);
    QTimer::singleShot(0, this, &StudioDebugControl::checkDebugStatusCheckFinished);
}

void StudioDebugControl::checkDebugStatusCheckFinished()
{
    StudioBuildCommands *builds = m_window->builds();
    if (!builds)
        return;
    BuildLogInterface *log = builds->buildLog();
    if (log)
        log->setActive(false);
    if (builds->lastBuildResult() == StudioBuildCommands::UpToDate) {
        if (log)
            log->endGroup(QStringLiteral("Project up to date"), QString());
        QTimer::singleShot(0, this, &StudioDebugControl::doDebug);
        return;
    }
    if (log)
        log->endGroup(QStringLiteral("Project out of date"), QString());
    bool build = environmentSettingOn(buildBeforeDebugKey);
    if (EnvironmentPropertyValue *show = setting(showBuildBeforeDebugKey); show && show->booleanValue()) {
        const ProjectElement *project = debugProject();
        const QString name = project ? project->displayName() : QString();
        // The box's option says "show next time": the skip flag makes it so.
        const int answer = StudioMessageBox::message(
            StudioMessageBox::Warning, m_window, QStringLiteral("Project System"),
            QStringLiteral("Project out of date"),
            QStringLiteral("The project '") + name
                + QStringLiteral("' is out of date and needs to be built.\n\nBuild the project before debugging?"),
            int(StudioDialog::Yes) | int(StudioDialog::DefaultButton) | int(StudioMessageBox::SkipWhenFalse),
            int(StudioDialog::No), int(StudioDialog::Cancel) | int(StudioDialog::EscapeButton), show);
        if (answer == StudioDialog::Yes) {
            build = true;
        } else if (answer == StudioDialog::No) {
            build = false;
        } else {
            // Ended here: nothing may start it later.
            clearPending();
            return;
        }
        if (!show->booleanValue()) {
            if (EnvironmentPropertyValue *always = setting(buildBeforeDebugKey))
                always->setValue(build);
        }
    }
    if (build)
        buildBeforeDebugging();
    else
        QTimer::singleShot(0, this, &StudioDebugControl::doDebug);
}

void StudioDebugControl::buildBeforeDebugging()
{
    StudioBuildCommands *builds = m_window->builds();
    builds->setKeepBuildLog(true);
    if (settingText(disassemblyBreakpointsKey) == QLatin1String("Disable On Build Before Debug"))
        tell("BreakpointsWindow", "disableAddressBreakpoints");
    ProjectWindowInterface *projects = m_window->projectWindow();
    const bool active = projects && debugProject() == projects->activeProject();
    // The build-finished handler carries out the pending operation.
    builds->build(active ? buildActiveProjectKind : buildSelectionKind, false, true);
    if (!builds->buildRunning()) {
        // Refused: no build will end and nothing may start later.
        builds->setKeepBuildLog(false);
        clearPending();
    }
}

void StudioDebugControl::doDebug()
{
    m_window->doDebug();
}

void StudioDebugControl::carryOutAndReport()
{
    guarded([this] { carryOutPendingOperation(); });
}

void StudioDebugControl::carryOutPendingOperation()
{
    StudioBuildCommands *builds = m_window->builds();
    if (!builds)
        return;
    const int result = builds->lastBuildResult();
    if (result == StudioBuildCommands::Failed || result == StudioBuildCommands::Terminated) {
        clearPending();
        return;
    }
    if (carryingOut)
        return;
    carryingOut = true;
    const auto done = qScopeGuard([] { carryingOut = false; });
    ProjectElement *project = debugProject();
    const int operation = pendingDebugOperation();
    // Carried out once, also when it fails; the session's start records its
    // project again.
    clearPending();
    const QString configuration = m_window->buildConfiguration();
    ProjectSystem *system = m_window->projectSystem();
    const QString output = project && system ? system->outputFilePath(project, configuration, 0) : QString();
    if (output.isEmpty() || !QFileInfo::exists(output))
        throw HException("Executable file not found");
    dispatch(project, configuration, operation);
}

void StudioDebugControl::dispatch(ProjectElement *project, const QString &configuration, int operation)
{
    switch (operation) {
    case 1:
    case 3:
    case 7:
    case 11:
    case 16:
        m_window->startDebugging(project, configuration, operation);
        break;
    case 32:
    case 128:
        m_window->downloadProject(project, configuration);
        break;
    case 64:
        m_window->verifyProject(project, configuration);
        break;
    case 256:
        m_window->programProject(project, configuration);
        break;
    default:
        break;
    }
}

// ---- Project commands

ProjectElement *StudioDebugControl::activeProject() const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    return projects ? projects->activeProject() : nullptr;
}

ProjectElement *StudioDebugControl::selectedElement() const
{
    ProjectWindowInterface *projects = m_window->projectWindow();
    return projects ? projects->currentElement() : nullptr;
}

void StudioDebugControl::startOn(ProjectElement *project, int flags)
{
    guarded([&] { m_window->startDebugOperation(project, m_window->buildConfiguration(), flags); });
}

void StudioDebugControl::debugDownloadActiveClicked() { startOn(activeProject(), 128); }
void StudioDebugControl::debugStartActiveClicked() { startOn(activeProject(), 3); }
void StudioDebugControl::debugStepIntoActiveClicked() { startOn(activeProject(), 7); }
void StudioDebugControl::debugResetActiveClicked() { startOn(activeProject(), 1); }
void StudioDebugControl::debugAttachActiveClicked() { startOn(activeProject(), 16); }
void StudioDebugControl::debugExecuteActiveClicked() { startOn(activeProject(), 32); }
void StudioDebugControl::debugVerifyActiveClicked() { startOn(activeProject(), 64); }
void StudioDebugControl::debugRunToMainClicked() { startOn(activeProject(), 11); }
void StudioDebugControl::debugStartSelectedClicked() { startOn(selectedElement(), 3); }
void StudioDebugControl::debugStepIntoSelectedClicked() { startOn(selectedElement(), 7); }
void StudioDebugControl::debugResetSelectedClicked() { startOn(selectedElement(), 1); }
void StudioDebugControl::debugAttachSelectedClicked() { startOn(selectedElement(), 16); }
void StudioDebugControl::debugExecuteSelectedClicked() { startOn(selectedElement(), 32); }
void StudioDebugControl::debugVerifySelectedClicked() { startOn(selectedElement(), 64); }

// ---- Run control

void StudioDebugControl::runStep(const std::function<void()> &step, bool enableBreakpoints)
{
    guarded([&] {
        if (enableBreakpoints)
            tell("BreakpointsWindow", "enableAllBreakpoints");
        m_window->setState(StudioWindow::DebugRunning);
        try {
            step();
        } catch (const DebuggerBreakpointFailure &failure) {
            m_window->displayError(failure.message(), true);
            m_window->setState(StudioWindow::DebugStopped);
        }
    });
}

void StudioDebugControl::stopStepping()
{
    m_window->setStepping(false);
    if (QAction *command = tableCommand("Debug.AutoStep"))
        command->setChecked(false);
}

void StudioDebugControl::debugGoClicked()
{
    if (commandEnabled("Debug.StartActive"))
        debugStartActiveClicked();
    else if (commandEnabled("Debug.Continue") && m_window->state() == StudioWindow::DebugStopped)
        runStep([this] { m_window->continueExecution(false); }, false);
}

void StudioDebugControl::debugContinueClicked()
{
    if (m_window->state() == StudioWindow::DebugStopped)
        runStep([this] { m_window->continueExecution(false); }, false);
}

void StudioDebugControl::debugContinueAllClicked()
{
    runStep([this] { m_window->continueExecution(true); }, false);
}

void StudioDebugControl::debugBreakClicked()
{
    if (m_window->state() == StudioWindow::DebugRunning)
        guarded([this] { m_window->breakExecution(false); });
    stopStepping();
}

void StudioDebugControl::debugBreakAllClicked()
{
    if (m_window->state() == StudioWindow::DebugRunning)
        guarded([this] { m_window->breakExecution(true); });
}

void StudioDebugControl::debugStopClicked()
{
    guarded([this] { m_window->debugStopClicked(); });
}

void StudioDebugControl::debugRestartClicked()
{
    guarded([this] { m_window->debugRestartClicked(); });
}

void StudioDebugControl::debugStepIntoClicked()
{
    if (m_window->state() == StudioWindow::Idle)
        debugStepIntoActiveClicked();
    else
        runStep([this] { m_window->step(true, StudioDebugOperations::disassemblyFocused(), false); }, true);
}

void StudioDebugControl::debugIStepIntoClicked()
{
    if (m_window->state() == StudioWindow::Idle)
        debugStepIntoActiveClicked();
    else
        runStep([this] { m_window->step(true, true, false); }, false);
}

void StudioDebugControl::debugStepOverClicked()
{
    if (m_window->state() == StudioWindow::Idle)
        debugRunToMainClicked();
    else
        runStep([this] { m_window->step(false, StudioDebugOperations::disassemblyFocused(), false); }, false);
}

void StudioDebugControl::debugStepIntoAllClicked()
{
    runStep([this] { m_window->step(true, StudioDebugOperations::disassemblyFocused(), true); }, true);
}

void StudioDebugControl::debugStepOverAllClicked()
{
    runStep([this] { m_window->step(false, StudioDebugOperations::disassemblyFocused(), true); }, true);
}

void StudioDebugControl::debugStepOutClicked()
{
    runStep(
        [this] {
            SymbolicDebuggerInterface *debugger = m_window->debugger();
            m_window->stepOut(debugger ? debugger->frame(1) : nullptr);
        },
        false);
}

// Steps until the command is switched off, the session leaves running and
// stopped, or the stepping flag is cleared (Break); each step's end is
// waited for in the event loop.
void StudioDebugControl::debugAutoStepToggled(bool on)
{
    if (!on)
        return;
    m_window->setStepping(true);
    const auto goingOn = [this] {
        const QAction *command = tableCommand("Debug.AutoStep");
        return command && command->isChecked() && isDebuggingState(m_window->state()) && m_window->stepping();
    };
    while (goingOn()) {
        m_window->setState(StudioWindow::DebugRunning);
        try {
            m_window->step(true, StudioDebugOperations::disassemblyFocused(), false);
        } catch (const DebuggerBreakpointFailure &failure) {
            m_window->showError(failure.message());
            m_window->setState(StudioWindow::DebugStopped);
            break;
        } catch (const HException &error) {
            m_window->showError(error.text());
            m_window->setState(StudioWindow::DebugStopped);
            break;
        }
        while (m_window->state() == StudioWindow::DebugRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    m_window->setStepping(false);
    m_window->refreshState();
    m_window->updateDebugActions();
    m_window->updateGUI();
}

namespace {

// The editor a caret-line command acts on.
CodeEdit *caretLineEditor(StudioWindow *window)
{
    if (auto *editor = qobject_cast<CodeEdit *>(ProxyAction::target()))
        return editor;
    if (CodeEdit *editor = codeEditShared().current)
        return editor;
    if (auto *editor = dynamic_cast<CodeEdit *>(window->activeEditor(false)))
        return editor;
    auto *focus = qobject_cast<CodeEdit *>(QApplication::focusWidget());
    return focus && StudioDebugOperations::disassemblyFocused() ? focus : nullptr;
}

} // namespace

void StudioDebugControl::debugRunToClicked()
{
    CodeEdit *editor = caretLineEditor(m_window);
    if (!editor)
        return;
    guarded([&] {
        try {
            if (editor->runToCursor()) {
                m_window->setState(StudioWindow::DebugRunning);
                m_window->continueExecution(false);
            }
        } catch (const DebuggerBreakpointFailure &failure) {
            m_window->displayError(failure.message(), true);
            m_window->setState(StudioWindow::DebugStopped);
        }
    });
}

void StudioDebugControl::debugSetNextStatementClicked()
{
    CodeEdit *editor = caretLineEditor(m_window);
    if (!editor)
        return;
    guarded([&] {
        if (editor->setNextStatement())
            m_window->selectCallFrame(0);
    });
}

// The debugger interface has no operation that reports the stop location
// again; the window shows the current one anew.
void StudioDebugControl::debugShowNextClicked()
{
    m_window->updateDebugState();
    m_window->updateDebugActions();
}

void StudioDebugControl::debugSwitchDebugModeClicked()
{
    QWidget *window = disassemblyWindow();
    CodeEdit *disassembly = disassemblyEditor();
    if (window && window->isVisible() && disassembly && hasFocusWithin(disassembly)) {
        if (environmentSettingOn(QStringLiteral("Environment/Debugger/Close Disassembly On Mode Switch")))
            m_window->hideWindow(window);
        for (CodeEdit *editor : codeEditShared().recentEditors) {
            if (editor != disassembly) {
                editor->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        SymbolicDebuggerInterface *debugger = m_window->debugger();
        m_window->locateEditor(debugger ? debugger->frame(m_window->selectedFrame()) : nullptr);
        return;
    }
    if (window) {
        m_window->showWindow(window);
        m_window->focusWindow(disassembly ? static_cast<QWidget *>(disassembly) : window);
    }
}

void StudioDebugControl::debugFrameUpClicked()
{
    m_window->selectCallFrame(m_window->selectedFrame() + 1);
}

void StudioDebugControl::debugFrameDownClicked()
{
    m_window->selectCallFrame(m_window->selectedFrame() - 1);
}

void StudioDebugControl::newSourceCodeBreakpoint() { tell("BreakpointsWindow", "newSourceCodeBreakpoint"); }
void StudioDebugControl::newFunctionBreakpoint() { tell("BreakpointsWindow", "newFunctionBreakpoint"); }
void StudioDebugControl::newDataBreakpoint() { tell("BreakpointsWindow", "newDataBreakpoint"); }

// ---- Call frames

void StudioDebugControl::setCallFrameText(const QString &text)
{
    tell("CallStackWindow", "clear");
    tell("ThreadsWindow", "clear");
    if (StudioComboAction *box = callFrameBox()) {
        box->setEmptyText(text, StudioLinearGradient(callFrameTextFill));
        box->clear();
    }
}

void StudioDebugControl::showCallFrame(int frame)
{
    m_window->setSelectedFrame(frame);
    const int state = m_window->state();
    SymbolicDebuggerInterface *debugger = state == StudioWindow::DebugStopped ? m_window->debugger() : nullptr;
    const int count = debugger ? debugger->frameCount() : 0;
    if (state == StudioWindow::DebugStopped && frame != -1 && count > 0) {
        tell("CallStackWindow", "selectFrame", Q_ARG(int, frame));
        if (StudioComboAction *box = callFrameBox())
            box->setCurrentItem(count - 1 - frame);
        enableCommand("Debug.FrameUp", frame + 1 < count);
        enableCommand("Debug.FrameDown", frame > 0);
        m_window->locateEditor(debugger->frame(frame));
    } else if (state == StudioWindow::DebugStopped) {
        setCallFrameText(QStringLiteral("No calls"));
    } else if (state == StudioWindow::DebugRunning) {
        setCallFrameText(QStringLiteral("Running..."));
    } else {
        setCallFrameText(QStringLiteral("Not debugging"));
    }
    if (m_window->selectedFrame() != -1)
        Q_EMIT m_window->invalidateDisplayWindows();
}

void StudioDebugControl::clearCallFrames()
{
    if (StudioComboAction *box = callFrameBox()) {
        box->clear();
        box->setEmptyText(QStringLiteral("Not running"));
    }
}

void StudioDebugControl::callFrameSelected(int index)
{
    const StudioComboAction *box = callFrameBox();
    m_window->selectCallFrame((box ? box->count() : 0) - 1 - index);
}

void StudioDebugControl::updateDebugState()
{
    tell("BreakpointsWindow", "refreshItems");
    tell("CallStackWindow", "invalidate");
    tell("AutosWindow", "refresh");
    if (StudioComboAction *box = callFrameBox()) {
        box->clear();
        QStringList frames;
        if (QObject *callStack = laterWindow("CallStackWindow"))
            QMetaObject::invokeMethod(callStack, "callStackText", Qt::DirectConnection,
                                      Q_RETURN_ARG(QStringList, frames),
                                      Q_ARG(bool, false));
        for (const QString &text : std::as_const(frames))
            box->insertItem(text);
    }
    m_window->selectCallFrame(0);
    tell("ThreadsWindow", "invalidate");
}

// ---- Showing a frame

void StudioDebugControl::locateEditor(Frame *frame)
{
    m_window->clearExecutionMarks();
    const bool disassemblyHadFocus = StudioDebugOperations::disassemblyFocused();
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    QString sourceName;
    QString function;
    Path file;
    int line = 0;
    quint64 address = 0;
    quint64 extra = 0;
    if (!debugger || !debugger->frameLocation(frame, sourceName, file, function, line, address, extra))
        return;
    CodeEdit *disassembly = disassemblyEditor();
    if (disassembly)
        QMetaObject::invokeMethod(disassembly, "showAddress", Qt::DirectConnection, Q_ARG(quint64, address),
                                  Q_ARG(bool, true));
    const auto focusDisassembly = [disassembly] {
        if (disassembly)
            disassembly->setFocus(Qt::OtherFocusReason);
    };
    CodeEdit *source = file.isEmpty() ? nullptr : m_window->locateSourceFile(sourceName, file);
    if (!source || source->isModified()) {
        focusDisassembly();
        return;
    }
    m_window->focusEdit(source);
    source->setExecutionLine(line);
    m_lastLocatedSource = sourceName;
    if (disassemblyHadFocus)
        focusDisassembly();
}

// ---- Session hooks

void StudioDebugControl::forgetLineCodeFlags(bool documentEditorsOnly)
{
    const QList<CodeEdit *> editors = codeEditShared().editors;
    for (CodeEdit *editor : editors) {
        if (!documentEditorsOnly || editor->kind() == 0)
            editor->forgetLineCodeFlags();
    }
}

void StudioDebugControl::beginDebugSession(ProjectElement *project, const QString &configuration)
{
    Q_EMIT m_window->startingDebugger(project, configuration);
    m_window->setState(StudioWindow::DebugRunning);
    forgetLineCodeFlags(false);
    if (StudioBuildCommands *builds = m_window->builds())
        builds->setAfterBuildElement(project);
}

void StudioDebugControl::switchDebugSession(ProjectElement *project, const QString &configuration)
{
    Q_EMIT m_window->switchingDebugger(project, configuration);
    tell("BreakpointsWindow", "applyBreakpoints");
    tell("SymbolsWindow", "reload");
    forgetLineCodeFlags(false);
    if (StudioBuildCommands *builds = m_window->builds())
        builds->setAfterBuildElement(project);
}

void StudioDebugControl::debugSessionStopped()
{
    Q_EMIT m_window->stoppingDebugger();
    m_window->setState(StudioWindow::Idle);
    m_window->setPerspective(QStringLiteral("Standard"));
    stopStepping();
    forgetLineCodeFlags(true);
    clearPending();
    tell("BreakpointsWindow", "resetBreakpoints",
         Q_ARG(bool, settingText(disassemblyBreakpointsKey) == QLatin1String("Delete On Debug Stop")));
    m_window->clearLocatedFiles();
    setSkipSourcePrompt(false);
    setSearchPathOption(true);
    m_lastLocatedSource.clear();
    if (WindowGroup *group = m_window->mainWindowGroup()) {
        if (QWidget *shown = group->activeWidget())
            shown->setFocus(Qt::OtherFocusReason);
    }
    tell("DisassemblyWindow", "reset");
    tell("SymbolsWindow", "reload");
}

// ---- Project file elements

bool StudioDebugControl::findProjectFileElement(ProjectElement *project, const QString &configuration,
                                                const Path &file, Path &located)
{
    ProjectSystem *system = m_window->projectSystem();
    if (!system)
        return false;
    ProjectElement *root = project ? project : system->solution();
    const QString used = configuration.isNull() ? m_window->buildConfiguration() : configuration;
    ProjectElement *element = system->findElementForFile(root, used, file);
    if (!element)
        element = system->findFileByName(root, file.toString());
    if (!element)
        return false;
    located = Path(system->absolutePath(element, used));
    return QFileInfo::exists(located.toString());
}
