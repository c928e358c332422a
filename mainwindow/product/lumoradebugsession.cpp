// The start sequence of a debug session of the product window: the target,
// the load files and symbols of every debug project, the processor check,
// the download, the start-up breakpoints and the start or attach of each
// program.

#include "mainwindow/product/lumoradebugsession.h"

#include "console/debugterminalwidget.h"
#include "console/outputwindow.h"
#include "build/buildlog.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugger/symbolic/targetioserver.h"
#include "debugwindows/breakpointwindow.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/outputwindowlookup.h"
#include "mainwindow/product/lumoratargetconnections.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "mainwindow/product/targetlogtask.h"
#include "mainwindow/product/targetwindowhooks.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiodebugwindows.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyvaluegroup.h"
#include "project/solutionfile.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "target/studiocancelexception.h"
#include "target/projectloadfilelist.h"
#include "target/targetinterface.h"
#include "target/targetinterfacefactory.h"
#include "target/targetinterfacehelperfunctions.h"
#include "widgets/actions/studioaction.h"
#include "widgets/actions/studiocomboaction.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiocombobox.h"
#include "icons/images.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QScopeGuard>
#include <QTimer>

namespace {

// The mode passed to debugStart is a sum of these bits: 3 resets and downloads, 7 does the same
// and passes the step-into flag to the debugger's start. A mode with neither the reset nor the
// load bit, such as 0 or 4, attaches instead, and the step bit then has no effect.
constexpr int resetBit = 1;
constexpr int loadBit = 2;
constexpr int stepIntoBit = 4;

// The ';'-list of the text without line ends, empty parts skipped.
QStringList listOf(QString text)
{
    // Line ends go before the split, so a value broken over lines stays whole: "Debug;;Rel\nease;"
    // gives "Debug" and "Release". Blanks are kept, so "A; B" yields " B" as its second part.
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Null when the window does not exist or has another type, as qobject_cast passes null through;
// callers test the result before use.
BreakpointWindow *breakpointWindow()
{
    return qobject_cast<BreakpointWindow *>(StudioDebugWindows::window("BreakpointsWindow"));
}

// A temporary breakpoint at the location, through the debugger's look-up in
// the program's symbols; throws DebuggerBreakpointFailure with the reason.
DebuggerBreakpoint *temporaryBreakpoint(SymbolicDebuggerInterface &debugger, const QString &location)
{
    DebugContext scope;
    BreakpointOptions options;
    options.triggerType = QStringLiteral("Execute");
    options.temporary = true;
    DebuggerBreakpoint *breakpoint = debugger.setExpressionBreakpoint(&scope, location, options);
    // A null result is turned into the same exception as a failed look-up, so callers have one
    // failure to catch and never see a null breakpoint.
    if (!breakpoint)
        throw DebuggerBreakpointFailure(QStringLiteral("cannot set a breakpoint at ") + location);
    return breakpoint;
}

// The Targets window's interface of that name; null without one.
TargetInterface *findTargetInterface(TargetWindowHooks *targets, const QString &name)
{
    if (!targets || name.isEmpty())
        return nullptr;
    // The comparison is exact and case-sensitive, and the first match wins when two interfaces
    // share a name.
    for (TargetInterface *target : targets->targetInterfaces()) {
        if (target->name() == name)
            return target;
    }
    return nullptr;
}

} // namespace

// Without a breakpoints window the result is 0, which setStartupCompletionBreakpoint treats as no
// breakpoints set when it decides on the initial one.
int LumoraDebugSession::applyBreakpoints()
{
    BreakpointWindow *breakpoints = breakpointWindow();
    return breakpoints ? breakpoints->applyBreakpoints() : 0;
}

LumoraDebugSession::LumoraDebugSession(LumoraWindow &window) : m_window(window)
{
    // The constructor only connects the timers. The debug timer is started at the very end of
    // finishStart, so a session that is still being set up is not polled through it by this code.
    connect(window.debugTimer(), &QTimer::timeout, this, &LumoraDebugSession::pollDebugger);
    connect(window.externalDisconnectTimer(), &QTimer::timeout, this,
            &LumoraDebugSession::pollExternalDisconnection);
    connect(window.cycleCounterResetAction(), &QAction::triggered, this, &LumoraDebugSession::cycleCounterReset);
    connect(window.cycleCounterPauseAction(), &QAction::triggered, this, &LumoraDebugSession::cycleCounterPause);
    connect(window.cycleCounterStartAction(), &QAction::triggered, this, &LumoraDebugSession::cycleCounterStart);
}

LumoraDebugSession::~LumoraDebugSession()
{
    // A session the window did not end leaves the directory it started in.
    if (!m_previousDirectory.isEmpty())
        QDir::setCurrent(m_previousDirectory);
}

void LumoraDebugSession::releaseCreatedTarget(TargetInterface *kept)
{
    // Passing null, or any other interface, destroys the one this session made; passing that very
    // interface keeps it alive. The window holds only a raw pointer to it, so it must not be using
    // the interface when it is released.
    if (m_createdTarget.get() != kept)
        m_createdTarget.reset();
}

// Step 1: a connected target for the project, made when none is connected.
void LumoraDebugSession::connectTarget(ProjectElement *project, const QString &configuration)
{
    // An existing connection is reused and merely told the new project and configuration; nothing
    // is created, and a target made earlier stays as it is.
    if (TargetInterface *target = m_window.targetInterface()) {
        target->setProject(project, configuration);
        return;
    }
    const QString autoConnect = m_window.autoConnectTarget();
    // The auto-connect target belongs to the Targets window, so m_createdTarget is left alone
    // here. If the name is empty, unknown or the connection does not come about, the test below
    // falls through to creating an interface.
    if (TargetInterface *found = findTargetInterface(m_window.targetWindowHooks(), autoConnect))
        m_window.connectTargetInterface(found, true, project, configuration);
    if (m_window.isTargetConnected())
        return;
    const QString name = m_window.selectTargetInterfaceName();
    TargetInterfaceFactory *factory = m_window.targetInterfaceFactory();
    // Returning without a connection is not reported from here; debugStart sees it by asking the
    // window for its target again.
    if (name.isEmpty() || !factory)
        return;
    std::unique_ptr<TargetInterface> made = m_window.createTargetInterface(name.toUtf8());
    if (!made)
        return;
    // Ownership moves to the member before the window receives the raw pointer, so the interface
    // outlives this call even if connecting throws.
    m_createdTarget = std::move(made);
    m_window.connectTargetInterface(m_createdTarget.get(), false, project, configuration);
}

void LumoraDebugSession::debugStart(ProjectElement *project, const QString &configuration, int mode)
{
    connectTarget(project, configuration);
    // Without a target the start ends here, before the perspective, the working directory and the
    // cursor have been touched, so there is nothing to restore.
    if (!m_window.targetInterface())
        return;
    if (QObject *log = LaterObjects::instance().object(QStringLiteral("BuildLog")))
        log->setProperty("active", true);
    // A start that fails goes back to where it came from.
    m_startPerspective = m_window.perspective();
    // The former perspective has to be read before this switch; afterwards it would read as
    // "Debug" and failStart would have nothing to go back to.
    m_window.setPerspective(QStringLiteral("Debug"));
    const QString directory = m_window.projectProperty(project, configuration, "debug_working_directory", true);
    // Recorded even when no working directory is set, and before any change, because the
    // destructor returns to it.
    m_previousDirectory = QDir::currentPath();
    if (!directory.isEmpty())
        QDir::setCurrent(directory);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each set needs exactly one restore. The guard gives it on
    // every way out, including an exception that the handler below does not catch.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The start is one task of the target log, which reads how it ended;
    // what the target logs meanwhile goes below it.
    ProjectSystem *system = m_window.projectSystem();
    // Declared outside the try block so that it still exists in the handler, where a cancelled
    // start is marked on it. A missing project system just leaves the name in the title empty.
    TargetLogTask task(TargetOutputView(productOutputWindow()).log(),
                       QStringLiteral("Starting the debug session of '%1'")
                           .arg(system ? system->debugProjectName(project, configuration) : QString()));
    try {
        runStart(project, configuration, mode);
    } catch (const HException &failure) {
        // The task has to be told of a cancellation before failStart does its work, as it reads
        // how the start ended when it closes.
        if (isCancellation(failure))
            task.cancel();
        failStart(failure);
    }
}

// Step 13: the session stops, the target is disconnected, the text logged
// and shown; a start the user cancelled is logged as such and shown in no
// error box (the user asked for it).
// The stop restores the perspective only of a session that got as far as
// running: the one the start came from is restored here in any case.
void LumoraDebugSession::failStart(const HException &failure)
{
    // The text and the kind of failure are taken first; after that the session is stopped before
    // its target is disconnected.
    const QString text = failure.text();
    const bool cancelled = isCancellation(failure);
    stopDebugging(true);
    m_window.disconnectTargetInterface(true);
    // The comparison avoids a second switch when stopping the session has already brought the old
    // perspective back.
    if (!m_startPerspective.isEmpty() && m_window.perspective() != m_startPerspective)
        m_window.setPerspective(m_startPerspective);
    m_window.targetConnections().logTargetEnd(failure);
    // A cancelled start shows only the first line of its text as a message, so
    // "Cancelled\nDetails" appears as "Cancelled"; other failures show the full text in an error
    // box.
    if (cancelled)
        m_window.showMessage(text.section(QLatin1Char('\n'), 0, 0));
    else
        m_window.displayError(text, false);
}

// Whether the entry shares the first entry's program: another of the
// debugged project's configurations debugged alongside.
bool LumoraDebugSession::sharesFirstProgram(const DebugProject *entry, ProjectElement *project,
                                            const QStringList &additionalConfigurations) const
{
    // The list must not be empty, which holds for callers that pass an entry taken from it. With
    // the project App debugged in Debug and "Release" as additional configuration, the App/Release
    // entry shares the program, while an entry of another project in Release does not. The first
    // entry never shares with itself.
    const QList<DebugProject *> &entries = m_window.debugProjects();
    return entry != entries.first() && entry->project == project
           && additionalConfigurations.contains(entry->configuration);
}

// Runs the passes in a fixed order: debuggers, session, symbols of all entries, then reset and
// download of all entries, then the starts. Each pass covers the whole list before the next
// begins, so no program is started while another is still to be downloaded. Exceptions are left to
// debugStart.
void LumoraDebugSession::runStart(ProjectElement *project, const QString &configuration, int mode)
{
    const QStringList additionalConfigurations =
        listOf(m_window.projectProperty(project, configuration, "debug_additional_configurations", true));
    // The debuggers run before the session begins: the debug windows that
    // start with it ask them for their registers and threads.
    for (DebugProject *entry : m_window.debugProjects()) {
        // The flag is true for a plain attach only: mode 3 gives false, mode 0 gives true. Entries
        // that share the first program are left out here.
        if (!sharesFirstProgram(entry, project, additionalConfigurations))
            m_window.startEntryDebugger(*entry, (mode & (resetBit | loadBit)) == 0);
    }
    m_window.beginDebugSession(project, configuration);
    m_window.showTargetOutput(true);
    QStringList loadedAsAdditional;
    // loadedAsAdditional has to be complete before prepareEntries runs, because a later entry can
    // name an earlier one as its additional project.
    openEntries(project, additionalConfigurations, loadedAsAdditional);
    if (m_window.state() != StudioWindow::DebugRunning)
        return; // the processor check stopped the session
    prepareEntries(mode, loadedAsAdditional);
    // The argument is evaluated first, so all programs are started or attached before the selector
    // is filled with their names.
    fillProjectSelector(startEntries(mode));
    finishStart(project, configuration);
}

// The passes call this before they work on an entry, since later steps ask the window for its
// active project, debugger and target instead of receiving them. Leaving it out would apply them
// to the previous entry.
void LumoraDebugSession::makeActive(DebugProject *entry)
{
    m_window.setActiveDebugProject(entry);
    m_window.setTargetProject(entry->project, entry->configuration);
}

// Step 5, the first pass: each entry's debugger, load files and symbols.
void LumoraDebugSession::openEntries(ProjectElement *project, const QStringList &additionalConfigurations,
                                     QStringList &loadedAsAdditional)
{
    for (DebugProject *entry : m_window.debugProjects()) {
        makeActive(entry);
        // A failed entry skips the processor check but is still opened below. A refused check
        // stops the whole session, not just this entry, and runStart notices that from the
        // window's state.
        if (!entry->failed && !checkTargetProcessor(entry->project, entry->configuration)) {
            stopDebugging(false);
            return;
        }
        openEntry(entry, project, additionalConfigurations, loadedAsAdditional);
    }
}

// The entry's program: its load files opened and their symbols loaded (an
// entry that shares the first entry's program loads that one's symbols).
void LumoraDebugSession::openEntry(DebugProject *entry, ProjectElement *project,
                                   const QStringList &additionalConfigurations, QStringList &loadedAsAdditional)
{
    SymbolicDebuggerInterface *debugger = entry->debugger;
    const QList<DebugProject *> &entries = m_window.debugProjects();
    // openEntries goes through the list in order, so the first entry's files, including those of
    // its additional projects, are already there to be read. This entry's own loadFiles gets
    // nothing here, and prepareEntries skips the download for an empty list, so the shared program
    // is not downloaded a second time on its behalf.
    if (sharesFirstProgram(entry, project, additionalConfigurations)) {
        DebugProject *first = entries.first();
        entry->mainLoadFile = first->mainLoadFile;
        for (const LoadFileListEntry &file : first->loadFiles)
            debugger->loadSymbols(Path(QString::fromUtf8(file.name)), 0, 0);
        return;
    }
    if (ProjectLoadFileList *list = m_window.loadFileList())
        entry->mainLoadFile = list->loadProjectLoadFiles(entry->project, entry->configuration, entry->loadFiles);
    for (const LoadFileListEntry &file : entry->loadFiles)
        debugger->loadSymbols(Path(QString::fromUtf8(file.name)), 0, 0);
    LoadFileList extra;
    QStringList names;
    loadAdditionalProjects(entry->project, entry->configuration, extra, names);
    // Collected over all entries; prepareEntries does not download an entry whose name is in this
    // list, as its files already go down with the project that named it.
    loadedAsAdditional += names;
    bool ownEntry = false;
    ProjectSystem *system = m_window.projectSystem();
    for (DebugProject *other : entries)
        ownEntry = ownEntry || (system && names.contains(system->debugProjectName(other->project, other->configuration)));
    // When one of the additional projects is also debugged as an entry, symbols of the extra files
    // are not loaded into this debugger. The entry for that project loads them into its own.
    if (!ownEntry) {
        for (const LoadFileListEntry &file : extra)
            debugger->loadSymbols(Path(QString::fromUtf8(file.name)), 0, 0);
    }
    // The files are appended in either case, since they are downloaded together with this entry's.
    // This must follow the symbol loop above, because moving leaves the records in extra without
    // usable contents.
    for (LoadFileListEntry &file : extra)
        entry->loadFiles.push_back(std::move(file));
    // Four property pairs are read: the plain name first, then the names ending in 1, 2 and 3. A
    // gap is allowed; an empty second file does not hide the third.
    for (int i = 0; i < 4; ++i) {
        const QByteArray suffix = i ? QByteArray::number(i) : QByteArray();
        const QString symbols = m_window.projectProperty(
            entry->project, entry->configuration, QByteArray("external_debug_symbols_file_name" + suffix).constData(), true);
        if (symbols.isEmpty())
            continue;
        const QString offset = m_window.projectProperty(
            entry->project, entry->configuration, QByteArray("external_debug_symbols_load_address" + suffix).constData(), false);
        bool ok = false;
        // Base 0 lets the prefix choose the base: "0x100" is 256, "100" is 100 and "010" is 8. An
        // empty or unreadable offset leaves ok false, and the symbols are then loaded at 0.
        const quint64 address = offset.isEmpty() ? 0 : offset.toULongLong(&ok, 0);
        debugger->loadSymbols(Path(symbols), ok ? address : 0, 0);
    }
}

// Step 6, the second pass: reset, start location, start-up breakpoints or
// the attach, and the download.
void LumoraDebugSession::prepareEntries(int mode, const QStringList &loadedAsAdditional)
{
    ProjectSystem *system = m_window.projectSystem();
    for (DebugProject *entry : m_window.debugProjects()) {
        if (TargetInterfaceHelperFunctions *helper = m_window.targetHelper())
            helper->processEvents();
        makeActive(entry);
        TargetInterface *target = m_window.targetInterface();
        // The target is looked up anew for each entry, as the connection can go away between two
        // of them. The exception ends the start through failStart.
        if (!target)
            throw HException(QStringLiteral("Target connection has been lost"));
        loadExceptions(*entry);
        // The second argument tells the target whether a download follows this reset.
        if (mode & (resetBit | loadBit))
            target->reset(true, (mode & loadBit) != 0);
        // The start location is settled before the breakpoints are set, because the initial
        // breakpoint may fall back on it. A property value other than the three handled here
        // leaves startLocation as it was.
        const QString from = m_window.projectProperty(entry->project, entry->configuration,
                                                      "debug_start_from_entry_point_symbol", false);
        if (from == QLatin1String("No")) {
            entry->startLocation = QStringLiteral("0xffffffff");
        } else if (from == QLatin1String("Yes") || from.isEmpty()) {
            const QString symbol =
                m_window.projectProperty(entry->project, entry->configuration, "debug_entry_point_symbol", true);
            // A named symbol wins over the load file's entry point: with no symbol and an entry
            // point of 32768 the location becomes "0x8000". With neither, it is cleared.
            if (!symbol.isEmpty())
                entry->startLocation = symbol;
            else if (entry->mainLoadFile && entry->mainLoadFile->hasEntryPoint())
                entry->startLocation = QStringLiteral("0x") + QString::number(entry->mainLoadFile->entryPoint(), 16);
            else
                entry->startLocation.clear();
        } else if (from == QLatin1String("Don't")) {
            // A marker rather than an address: startEntries compares against this text and
            // attaches instead of starting, even after a reset or download.
            entry->startLocation = QStringLiteral("Don't");
        }
        // setStartupCompletionBreakpoint also applies the user's breakpoints and restarts the
        // trace, so only the attach branch has to do both itself, and it does so before the target
        // is attached.
        if (mode & (resetBit | loadBit)) {
            setStartupCompletionBreakpoint(entry->project, entry->configuration);
        } else if (!entry->failed) {
            applyBreakpoints();
            StudioDebugWindows::tell("TraceWindow", "restartTrace");
            target->attach();
        }
        const QString name = system ? system->debugProjectName(entry->project, entry->configuration) : QString();
        // A download needs the load bit, files to send, and an entry that has not been covered as
        // another one's additional project.
        if ((mode & loadBit) && !loadedAsAdditional.contains(name) && !entry->loadFiles.empty()) {
            m_window.forgetLoadFiles(*entry);
            // Each region is selected first and then offered the complete file list, so two
            // regions mean two passes over the same files.
            for (const QString &region : target->downloadRegionNames()) {
                target->selectMemory(region);
                m_window.downloadLoadFiles(entry->loadFiles, true);
            }
        }
    }
}

// The Breakpoints window's rows of the debugger's exception set, made
// before the breakpoints are applied so that their settings reach it. A
// debugger without such a set has no rows to show.
void LumoraDebugSession::loadExceptions(DebugProject &entry)
{
    BreakpointWindow *breakpoints = breakpointWindow();
    QStringList names;
    // The failed test comes first so that the debugger of an entry that failed is not asked for
    // anything.
    if (!entry.failed && breakpoints && !entry.debugger->specialBreakpoints(names).isEmpty())
        breakpoints->loadExceptions();
}

// Step 7, the third pass: each program started or attached; the names of
// the entries that can be switched to.
QStringList LumoraDebugSession::startEntries(int mode)
{
    QStringList switchable;
    ProjectSystem *system = m_window.projectSystem();
    for (DebugProject *entry : m_window.debugProjects()) {
        makeActive(entry);
        if (!entry->failed)
            StudioDebugWindows::tell("BreakpointsWindow", "refreshItems");
        if (TargetInterface *target = m_window.targetInterface())
            target->beginDebug();
        // With mode 3 and the location "main" this calls start("main", false), with mode 7
        // start("main", true). Mode 0 attaches, and so does any mode when the location is the
        // "Don't" marker.
        if ((mode & (resetBit | loadBit)) && entry->startLocation != QLatin1String("Don't"))
            entry->debugger->start(entry->startLocation, (mode & stepIntoBit) != 0);
        else
            entry->debugger->attach();
        entry->stopped = false;
        // Failed entries go through the steps above as well but are not offered for switching.
        if (!entry->failed && system)
            switchable << system->debugProjectName(entry->project, entry->configuration);
    }
    return switchable;
}

// Step 8: the project selector lists the entries that did not fail.
void LumoraDebugSession::fillProjectSelector(const QStringList &names)
{
    StudioComboBox *combo = m_window.switchProjectComboBox();
    StudioComboAction *action = m_window.switchProjectAction();
    // Combo box and action show the same list, so both are emptied and refilled together; a second
    // session would otherwise add its names to the old ones.
    combo->clear();
    action->clear();
    const QIcon icon = projectPixmap() ? QIcon(*projectPixmap()) : QIcon();
    for (const QString &name : names) {
        combo->addItem(icon, name);
        action->insertItem(name);
    }
    const QList<DebugProject *> &entries = m_window.debugProjects();
    // startEntries leaves the last entry active, so the choice is made again here: the first entry
    // that did not fail, or the last one when all failed. An empty list leaves the active project
    // unchanged.
    DebugProject *active = entries.isEmpty() ? nullptr : entries.last();
    for (DebugProject *entry : entries) {
        if (!entry->failed) {
            active = entry;
            break;
        }
    }
    if (active)
        makeActive(active);
}

// Steps 9 to 12: the terminal, the I/O server, the windows and the poll.
void LumoraDebugSession::finishStart(ProjectElement *project, const QString &configuration)
{
    m_window.setShowTerminalFlags(true, true);
    // The program's host files: its project's folder and its output folder.
    const QString folder = project->directory();
    const QString output = m_window.projectProperty(project, configuration, "build_output_directory", true);
    QStringList folders{folder};
    // A relative output directory is resolved against the project's folder, not the working
    // directory that debugStart may have changed: "out/../bin" under /work/app becomes
    // /work/app/bin. An absolute one stays as given apart from the clean-up.
    if (!output.isEmpty())
        folders.append(QDir::cleanPath(QDir(folder).absoluteFilePath(output)));
    m_window.resetDebugIO(
        splitCommandLine(m_window.projectProperty(project, configuration, "debug_command_arguments", true)), folders);
    if (environmentSettingOn(QStringLiteral("Debugging/Hide Transcript On Successful Load"))) {
        if (OutputWindow *output = productOutputWindow())
            m_window.hideWindow(output);
    }
    if (environmentSettingOn(QStringLiteral("Environment/Clear Debug Terminal On Run")))
        m_window.debugTerminalWindow()->terminal()->clear();
    openDebugTerminalLog(project, configuration, true);
    // Applied once more now that every program has been started or attached; the earlier calls
    // came before that.
    applyBreakpoints();
    m_window.updateTargetCommands();
    StudioDebugWindows::tell("SymbolsWindow", "reload");
    // Started last, so that the terminal, its log and the windows are in place when pollDebugger
    // first runs.
    m_window.debugTimer()->start(1);
}

// Answers whether the start may go on. Whenever there is nothing to compare, because the setting
// is off, the property group is not found or no target is connected, the answer is yes; only the
// user's refusal gives false.
bool LumoraDebugSession::checkTargetProcessor(ProjectElement *project, const QString &configuration)
{
    const QString checkKey = QStringLiteral("Target/Enable Processor Check");
    if (!environmentSettingOn(checkKey))
        return true;
    ProjectSystem *system = m_window.projectSystem();
    const PropertyClass *group =
        system ? system->findPropertyValueGroup(project, configuration, QStringLiteral("Target"),
                                                system->isCppProject(project, configuration))
               : nullptr;
    const auto *groupClass = dynamic_cast<const PropertyValueGroupClass *>(group);
    if (!groupClass)
        return true;
    const QString processor = PropertyValueGroupValue(system, groupClass, project, configuration).propertyValue();
    TargetInterface *target = m_window.targetInterface();
    if (!target || target->processorMatches(processor))
        return true;
    // No is both the default and the escape button, so pressing Enter or Escape in the box
    // declines the download; continuing takes a deliberate Yes.
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, &m_window, QStringLiteral("Target System"), QStringLiteral("Target processor mismatch"),
        QStringLiteral("The target processor defined in the project (%1) \ndoes not match the processor attached to "
                       "the target interface.\n\nDo you want to continue and download anyway?")
            .arg(processor),
        int(StudioDialog::Yes), int(StudioDialog::No) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton)
                                    | int(StudioMessageBox::SkipWhenFalse),
        0, environmentSetting(checkKey));
    // Anything but Yes counts as a refusal, upon which openEntries stops the session.
    return answer == StudioDialog::Yes;
}

// Appends to records and names without clearing them. The list mixes projects with optional
// configurations: in "Boot;Release;Net", Release belongs to Boot if Boot has a configuration of
// that name, and Net is then loaded in the configuration passed in.
void LumoraDebugSession::loadAdditionalProjects(ProjectElement *project, const QString &configuration,
                                                LoadFileList &records, QStringList &names)
{
    const QStringList list =
        listOf(m_window.projectProperty(project, configuration, "debug_load_additional_projects", true));
    ProjectSystem *system = m_window.projectSystem();
    ProjectElement *solution = solutionElement(project);
    for (int i = 0; i < list.size(); ++i) {
        ProjectElement *found = solution && system ? solution->findProject(list[i]) : nullptr;
        // A project that cannot be found is reported and skipped; the rest of the list is still
        // loaded. Past this point the project system is known to exist, since found is null
        // without it.
        if (!found) {
            m_window.displayError(QStringLiteral("Additional Load Project \"") + list[i]
                                      + QStringLiteral("\" not found."),
                                  false);
            continue;
        }
        QString chosen = configuration;
        if (i + 1 < list.size() && system->configurationNames(found, 4).contains(list[i + 1]))
            chosen = list[++i];
        if (ProjectLoadFileList *files = m_window.loadFileList())
            files->loadProjectLoadFiles(found, chosen, records);
        names << system->debugProjectName(found, chosen);
    }
}

void LumoraDebugSession::setStartupCompletionBreakpoint(ProjectElement *project, const QString &configuration)
{
    SymbolicDebuggerInterface *debugger = m_window.debugger();
    if (!debugger)
        return;
    // Cleared for each entry, so that the comparison with the initial breakpoint cannot match a
    // point left from the entry before.
    m_completionPoint.clear();
    DebuggerBreakpoint *completion = nullptr;
    const QString points = m_window.projectProperty(project, configuration, "debug_startup_completion_point", true);
    TargetInterfaceHelperFunctions *log = m_window.targetHelper();
    if (!points.isEmpty()) {
        if (log)
            log->beginGroup(QStringLiteral("Setting Startup Completion Breakpoint"), 0, false, false);
        // The candidates are alternatives in order of preference: the first that can be set is
        // used and the rest are not tried. A failure is only logged, and if all fail the start
        // goes on without a completion breakpoint.
        for (const QString &candidate : points.split(QLatin1Char(';'))) {
            try {
                completion = temporaryBreakpoint(*debugger, candidate);
            } catch (const DebuggerBreakpointFailure &failure) {
                if (log)
                    log->message(QStringLiteral("Failed to set startup completion breakpoint: ") + failure.message(), 0);
                continue;
            }
            debugger->setStartupCompletionBreakpoint(completion);
            m_completionPoint = candidate;
            if (log)
                log->message(QStringLiteral("Startup completion breakpoint set at ") + candidate, 0);
            break;
        }
        if (log)
            log->endGroup(QString());
    }
    QString initial = m_window.projectProperty(project, configuration, "debug_initial_breakpoint", true);
    const QString option = m_window.projectProperty(project, configuration, "debug_initial_breakpoint_set_option", true);
    // Applied before the decision below, which depends on the result: with "Only With No
    // Breakpoints Set", a result of 2 leaves the initial breakpoint out and 0 sets it. Any option
    // other than this and "Never", an empty one included, always wants it.
    const int enabled = applyBreakpoints();
    const bool wanted = option != QLatin1String("Never")
                        && !(option == QLatin1String("Only With No Breakpoints Set") && enabled > 0);
    if (wanted) {
        DebugProject *active = m_window.activeDebugProject();
        // An empty location or the option "On Entry" takes the start location that prepareEntries
        // worked out for the active entry.
        if (initial.isEmpty() || option == QLatin1String("On Entry"))
            initial = active ? active->startLocation : QString();
        DebuggerBreakpoint *breakpoint = nullptr;
        // One breakpoint serves both purposes when the texts are equal: with "main" as completion
        // point and as initial location, no second temporary breakpoint is placed there. The
        // comparison is by text, so an address for the same place does not match.
        if (completion && initial == m_completionPoint) {
            breakpoint = completion;
        } else {
            try {
                breakpoint = temporaryBreakpoint(*debugger, initial);
            } catch (const DebuggerBreakpointFailure &failure) {
                // The user sees the failure but the start continues, only without an initial
                // breakpoint.
                m_window.displayError(QStringLiteral("Failed to set initial breakpoint: ") + failure.message(), false);
            }
        }
        if (breakpoint)
            debugger->setInitialBreakpoint(breakpoint);
    }
    StudioDebugWindows::tell("TraceWindow", "restartTrace");
}

void LumoraDebugSession::openDebugTerminalLog(ProjectElement *project, const QString &configuration, bool truncate)
{
    const QString name = m_window.projectProperty(project, configuration, "debug_terminal_log_file", true);
    // A log file that cannot be opened is reported without throwing, so the session carries on
    // without it. The start passes truncate as true, which asks for a fresh log with each session.
    if (!m_window.debugTerminalWindow()->terminal()->setLogFile(name, truncate))
        m_window.displayError(QStringLiteral("Cannot open debug terminal log file '") + name + QLatin1Char('\''),
                              false);
}
