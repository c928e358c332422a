// The debug control's start of a debug operation (the status check, the
// question when the project is out of date, the build before debugging,
// carrying out the pending operation), its project commands, its session
// hooks and the search for a file's solution element.

#include "mainwindow/studiowindow/studiodebugcontrol.h"

#include "build/buildloginterface.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studiodebugwindows.h"
#include "mainwindow/studiowindow/studiosourcelocation.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/gui/waitcursor.h"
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
#include "widgets/actions/studiocomboaction.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

// The first two settings work together: one holds the standing answer whether to build, the other
// whether to ask. With both off, a start skips the status check altogether.
const QString buildBeforeDebugKey = QStringLiteral("Environment/Build/Build Before Debug");
const QString showBuildBeforeDebugKey = QStringLiteral("Environment/Build/Show Build Before Debug");
const QString disassemblyBreakpointsKey = QStringLiteral("Environment/Debugger/Disassembly Breakpoints");

// The status check's log group.
constexpr int statusCheckGroupKind = 0x2100;
// Build kinds: the active project, the Project window's element.
constexpr int buildActiveProjectKind = 7;
constexpr int buildSelectionKind = 18;

// Re-entry guard of carrying out an operation: one for the process.
bool carryingOut = false;

EnvironmentPropertyValue *debugSetting(const QString &key)
{
    return environmentSetting(key);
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
    // Without build commands there is no pending state, so this and the next three getters fall
    // back to null, 0, 0 and false.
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
    // Searched by object name at every call, so no pointer is kept that could outlive the box.
    // Null when the window has no such box.
    for (QObject *widget : m_window->commandWidgets()) {
        auto *box = qobject_cast<StudioComboAction *>(widget);
        if (box && box->objectName() == QLatin1String("DebugCallFrame"))
            return box;
    }
    return nullptr;
}

bool StudioDebugControl::skipSourcePrompt() const
{
    const StudioSourceLocation *location = m_window->sourceLocation();
    return location && location->skipSourcePrompt();
}

PropertyValue *StudioDebugControl::skipSourcePromptValue() const
{
    StudioSourceLocation *location = m_window->sourceLocation();
    return location ? location->skipSourcePromptValue() : nullptr;
}

void StudioDebugControl::setSkipSourcePrompt(bool skip)
{
    if (StudioSourceLocation *location = m_window->sourceLocation())
        location->setSkipSourcePrompt(skip);
}

bool StudioDebugControl::searchPathOption() const
{
    const StudioSourceLocation *location = m_window->sourceLocation();
    // Without a source location the search paths count as offered and the prompt as not skipped,
    // the same values that debugSessionStopped() sets.
    return !location || location->searchPathOption();
}

void StudioDebugControl::setSearchPathOption(bool on)
{
    if (StudioSourceLocation *location = m_window->sourceLocation())
        location->setSearchPathOption(on);
}

void StudioDebugControl::setPending(ProjectElement *project, int operation)
{
    // Project and operation are written as a pair, so that one start's operation cannot meet
    // another start's project. Without build commands nothing is stored.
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
    // Only HException is turned into a message; any other exception passes through to the caller.
    try {
        command();
    } catch (const HException &error) {
        m_window->displayError(error.text());
    }
}

// ---- Starting a debug operation

void StudioDebugControl::startDebugOperation(ProjectElement *project, const QString &configuration, int flags)
{
    // A start runs in deferred steps: this method saves and records the operation,
    // runStatusCheck() fills in the result, checkDebugStatusCheckFinished() decides about
    // building, and carryOutPendingOperation() does the work. The steps share their data through
    // the build commands, not through parameters.
    ProjectSystem *system = m_window->projectSystem();
    StudioBuildCommands *builds = m_window->builds();
    if (!system || !builds)
        return;
    const QString output = project ? system->outputFilePath(project, configuration, 0) : QString();
    // Tested before anything is saved or recorded, so a start that fails here leaves the pending
    // operation as it was. The exception is for the caller to show, as startOn() does.
    if ((flags & StudioDebugOperations::RunProgram) && output.isEmpty())
        throw HException("No executable to debug");
    // When saving does not go through, the start ends before setPending(), and no later step is
    // queued.
    if (!builds->saveAll())
        return;
    if (!environmentSettingOn(buildBeforeDebugKey) && !environmentSettingOn(showBuildBeforeDebugKey)) {
        setPending(project, flags);
        // No check runs on this path, so the result must be set by hand: a Failed left by an
        // earlier build would make carryOutPendingOperation() drop the operation.
        builds->setLastBuildResult(StudioBuildCommands::UpToDate);
        // Runs from the event loop after the command has returned. With this object as context,
        // the call is dropped if the control is destroyed first.
        QTimer::singleShot(0, this, &StudioDebugControl::doDebug);
        return;
    }
    if (environmentSettingOn(QStringLiteral("Environment/Build/Save Project File On Build"))) {
        // A refused save of the solution ends the start; a window without a project window goes on
        // without that save.
        ProjectWindowInterface *projects = m_window->projectWindow();
        if (projects && !projects->saveSolution(system))
            return;
    }
    // Recorded before the check, because the step after it runs from a timer and reads the project
    // back through debugProject().
    setPending(project, flags);
    runStatusCheck(project, configuration);
}

// A build that runs nothing tells whether any step would run.
void StudioDebugControl::runStatusCheck(ProjectElement *project, const QString &configuration)
{
    // Not tested for null here: startDebugOperation() returns early when there are no build
    // commands.
    StudioBuildCommands *builds = m_window->builds();
    if (BuildLogInterface *log = builds->buildLog()) {
        log->clear();
        if (environmentSettingOn(QStringLiteral("Environment/Show Transcript On Build")))
            builds->showBuildLog();
        if (StudioListView *view = log->listView())
            view->viewport()->update();
        // The check below runs synchronously, so pending paint events are handled now; otherwise
        // the cleared log would show only after the check.
        QCoreApplication::processEvents();
        log->setActive(true);
        if (BuildLogSink *sink = log->sink())
            sink->beginGroup(QStringLiteral("Checking project status"), statusCheckGroupKind, -1);
    }
    // Without a project the result stays UpToDate and the start goes on, until
    // carryOutPendingOperation() finds no output path and throws "Executable file not found".
    int result = StudioBuildCommands::UpToDate;
    ProjectSystem *system = m_window->projectSystem();
    if (project && system) {
        const WaitCursor wait;
        NullBuilder builder;
        Idler idler;
        Builder *builders[] = {&builder};
        // These flags and the builder that does nothing belong together: the project system works
        // out the steps, but the check must not change any output.
        int flags = BuildFlag::NoBuild | BuildFlag::Quiet;
        if (environmentSettingOn(QStringLiteral("Environment/Build/Disable Unity Build")))
            flags |= BuildFlag::NoUnityBuild;
        result = system->build(project, configuration, 1, builders, &idler, flags, true, false);
    }
    // The next step takes no argument and reads the result from here, so it has to be stored
    // before the timer is set.
    builds->setLastBuildResult(result);
    QTimer::singleShot(0, this, &StudioDebugControl::checkDebugStatusCheckFinished);
}

void StudioDebugControl::checkDebugStatusCheckFinished()
{
    StudioBuildCommands *builds = m_window->builds();
    if (!builds)
        return;
    BuildLogInterface *log = builds->buildLog();
    // Ends what runStatusCheck() began: the log was made active and a group opened there, and both
    // paths below close that group.
    if (log)
        log->setActive(false);
    // Any result but UpToDate leads to the question or the build, a failed check included. If no
    // build follows, a Failed result still makes carryOutPendingOperation() give up, while out of
    // date goes on with the existing executable.
    if (builds->lastBuildResult() == StudioBuildCommands::UpToDate) {
        if (log)
            log->endGroup(QStringLiteral("Project up to date"), QString());
        QTimer::singleShot(0, this, &StudioDebugControl::doDebug);
        return;
    }
    if (log)
        log->endGroup(QStringLiteral("Project out of date"), QString());
    // The stored answer holds unless the box is shown; a Yes or No given there replaces it for
    // this start.
    bool build = environmentSettingOn(buildBeforeDebugKey);
    // The setting itself is handed to the box, which can switch it off while it is open. That is
    // why its value is read a second time after the answer.
    if (EnvironmentPropertyValue *show = debugSetting(showBuildBeforeDebugKey); show && show->booleanValue()) {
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
        // Once the box is no longer to be shown, the answer just given becomes the standing one.
        // Yes stores true, and later starts build without asking; No stores false, which leaves
        // both settings off, and later starts go straight to doDebug().
        if (!show->booleanValue()) {
            if (EnvironmentPropertyValue *always = debugSetting(buildBeforeDebugKey))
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
    // Set before the build begins and taken back below if the build is refused; buildLogPrepared()
    // reports it meanwhile.
    builds->setKeepBuildLog(true);
    // A rebuild can move code, so a breakpoint bound to an address may no longer lie on the
    // instruction it was set on. Done before the build, and only when the setting has exactly this
    // text.
    if (StudioDebugWindows::settingText(disassemblyBreakpointsKey) == QLatin1String("Disable On Build Before Debug"))
        StudioDebugWindows::tell("BreakpointsWindow", "disableAddressBreakpoints");
    ProjectWindowInterface *projects = m_window->projectWindow();
    // The project recorded by the start is compared with the active one: if they are the same, the
    // active project is built, otherwise the Project window's element.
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
    // Goes by way of the window's operation of the same name, whose body in StudioDebugOperations
    // comes back to carryOutAndReport().
    m_window->doDebug();
}

void StudioDebugControl::carryOutAndReport()
{
    // A call from a timer has no caller that could catch the errors, so they are shown here.
    guarded([this] { carryOutPendingOperation(); });
}

void StudioDebugControl::carryOutPendingOperation()
{
    StudioBuildCommands *builds = m_window->builds();
    if (!builds)
        return;
    const int result = builds->lastBuildResult();
    // After a failed or stopped build the executable may be missing or old. The operation is
    // dropped, not kept, so that a later successful build does not start it unexpectedly.
    if (result == StudioBuildCommands::Failed || result == StudioBuildCommands::Terminated) {
        clearPending();
        return;
    }
    // A call that arrives while an operation is still being carried out returns without touching
    // what is pending.
    if (carryingOut)
        return;
    // The rollback resets the guard on every way out, including the exceptions below; a guard left
    // set would block all later operations of the process.
    const QScopedValueRollback done(carryingOut, true);
    // Both values are read before clearPending(), which sets them to null and 0.
    ProjectElement *project = debugProject();
    const int operation = pendingDebugOperation();
    // Carried out once, also when it fails; the session's start records its
    // project again.
    clearPending();
    const QString configuration = m_window->buildConfiguration();
    ProjectSystem *system = m_window->projectSystem();
    // Absolute: a relative path would be looked for in the process's
    // current directory, which is anybody's.
    const QString output = project && system ? system->outputFilePath(project, configuration, 1) : QString();
    // Checked again although the start may have tested the path: that test only asked whether
    // there is a path, this one whether the file is on disk.
    if (output.isEmpty() || !QFileInfo::exists(output))
        throw HException("Executable file not found");
    dispatch(project, configuration, operation);
}

void StudioDebugControl::dispatch(ProjectElement *project, const QString &configuration, int operation)
{
    // The operation is compared as a whole, not bit by bit: 3 starts debugging, while 5 matches no
    // case and does nothing. The start cases share one call and pass the number on, so 3 and 7 are
    // told apart only in startDebugging().
    switch (operation) {
    case 1:
    case 3:
    case 7:
    case 11:
    case 16:
        // A window that cannot debug says so rather than doing nothing.
        if (!m_window->canStartDebugging())
            throw HException("No debugger for this project");
        m_window->startDebugging(project, configuration, operation);
        break;
    case 32:
    // Both numbers end in the same download; the difference between them is not passed on.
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
    // Catches what the start throws before it returns, such as "No executable to debug". Errors of
    // the deferred steps come later and are caught by carryOutAndReport().
    guarded([&] { m_window->startDebugOperation(project, m_window->buildConfiguration(), flags); });
}

// The numbers passed by these slots are the cases of dispatch(): 128 comes out at
// downloadProject(), 64 at verifyProject(). Changing one here means changing it there.
void StudioDebugControl::debugDownloadActiveClicked() { startOn(activeProject(), 128); }
void StudioDebugControl::debugStartActiveClicked() { startOn(activeProject(), 3); }
void StudioDebugControl::debugStepIntoActiveClicked() { startOn(activeProject(), 7); }
void StudioDebugControl::debugResetActiveClicked() { startOn(activeProject(), 1); }
void StudioDebugControl::debugAttachActiveClicked() { startOn(activeProject(), 16); }
void StudioDebugControl::debugExecuteActiveClicked() { startOn(activeProject(), 32); }
void StudioDebugControl::debugVerifyActiveClicked() { startOn(activeProject(), 64); }
void StudioDebugControl::debugRunToMainClicked() { startOn(activeProject(), 11); }
// The element is taken at the click and may be null when nothing is selected or there is no
// project window.
void StudioDebugControl::debugStartSelectedClicked() { startOn(selectedElement(), 3); }
void StudioDebugControl::debugStepIntoSelectedClicked() { startOn(selectedElement(), 7); }
void StudioDebugControl::debugResetSelectedClicked() { startOn(selectedElement(), 1); }
void StudioDebugControl::debugAttachSelectedClicked() { startOn(selectedElement(), 16); }
void StudioDebugControl::debugExecuteSelectedClicked() { startOn(selectedElement(), 32); }
void StudioDebugControl::debugVerifySelectedClicked() { startOn(selectedElement(), 64); }

// ---- Session hooks

void StudioDebugControl::invalidateBreakpointMarks(bool documentEditorsOnly)
{
    if (!documentEditorsOnly) {
        // Covers every editor, whatever its kind; the loop below is for the document editors,
        // those of kind 0.
        CodeEditDebugOperations::invalidateAllBreakpointMarks();
        return;
    }
    // A copy: a repaint must not change the list being walked.
    const QList<CodeEdit *> editors = codeEditShared().editors;
    for (CodeEdit *editor : editors) {
        if (editor->kind() == 0)
            editor->invalidateBreakpointMarks();
    }
}

void StudioDebugControl::beginDebugSession(ProjectElement *project, const QString &configuration)
{
    // Emitted before the state changes, so directly connected slots still see the window's state
    // from before the session.
    Q_EMIT m_window->startingDebugger(project, configuration);
    m_window->setState(StudioWindow::DebugRunning);
    invalidateBreakpointMarks(false);
    // carryOutPendingOperation() cleared the project before it dispatched. Only the project is
    // recorded again, for debugProject(); the operation stays 0, so nothing is pending.
    if (StudioBuildCommands *builds = m_window->builds())
        builds->setAfterBuildElement(project);
}

void StudioDebugControl::switchDebugSession(ProjectElement *project, const QString &configuration)
{
    // Unlike beginDebugSession(), a switch leaves the window's state alone and has the breakpoints
    // applied and the symbols reloaded for the other debugger.
    Q_EMIT m_window->switchingDebugger(project, configuration);
    StudioDebugWindows::tell("BreakpointsWindow", "applyBreakpoints");
    StudioDebugWindows::tell("SymbolsWindow", "reload");
    invalidateBreakpointMarks(false);
    if (StudioBuildCommands *builds = m_window->builds())
        builds->setAfterBuildElement(project);
}

void StudioDebugControl::debugSessionStopped()
{
    // Slots connected directly run while the window is not yet Idle and the pending project is
    // still recorded.
    Q_EMIT m_window->stoppingDebugger();
    m_window->setState(StudioWindow::Idle);
    m_window->setPerspective(QStringLiteral("Standard"));
    stopStepping();
    invalidateBreakpointMarks(true);
    // Also forgets the project that the session's start or switch recorded, so debugProject() is
    // null from here on.
    clearPending();
    StudioDebugWindows::tell("BreakpointsWindow", "resetBreakpoints",
         Q_ARG(bool, StudioDebugWindows::settingText(disassemblyBreakpointsKey) == QLatin1String("Delete On Debug Stop")));
    // What was learned or chosen about source files belongs to the session: located files, the
    // skipped prompt, the search option and the last source. Kept, it would steer the look-up in
    // the next session, perhaps of another project.
    m_window->clearLocatedFiles();
    setSkipSourcePrompt(false);
    setSearchPathOption(true);
    m_lastLocatedSource.clear();
    if (StudioSourceLocation *location = m_window->sourceLocation())
        location->clearSourceLines();
    // Gives the keyboard back to the document in front, if there is one.
    if (WindowGroup *group = m_window->mainWindowGroup()) {
        if (QWidget *shown = group->activeWidget())
            shown->setFocus(Qt::OtherFocusReason);
    }
    StudioDebugWindows::tell("DisassemblyWindow", "reset");
    StudioDebugWindows::tell("SymbolsWindow", "reload");
    // The user sees the session left before its debugger has ended (which
    // may take a moment): the layouts are made and the window painted now,
    // without running other events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Paints at once; update() would only queue a paint event, which would wait until the debugger
    // has ended.
    m_window->repaint();
}

// ---- Project file elements

bool StudioDebugControl::findProjectFileElement(ProjectElement *project, const QString &configuration,
                                                const Path &file, Path &located)
{
    ProjectSystem *system = m_window->projectSystem();
    if (!system)
        return false;
    // Without a project the whole solution is searched.
    ProjectElement *root = project ? project : system->solution();
    // Null and empty differ here: QString() takes the window's build configuration, while an empty
    // but non-null string is used as given.
    const QString used = configuration.isNull() ? m_window->buildConfiguration() : configuration;
    ProjectElement *element = system->findElementForFile(root, used, file);
    // The second try goes by name and runs only when no element was found for the file itself.
    if (!element)
        element = system->findFileByName(root, file.toString());
    if (!element)
        return false;
    // Written before the file is known to exist, so `located` can hold a path although the result
    // is false. When no element is found it keeps its old value. Callers must go by the result.
    located = Path(system->absolutePath(element, used));
    return QFileInfo::exists(located.toString());
}
