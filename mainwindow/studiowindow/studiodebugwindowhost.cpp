/*
 * Joins the debug windows to the main window: their queries and requests are mostly passed on to
 * the window, and the window's session signals are passed back to them. Construction installs the
 * host, connects the signals and then creates the window set, whose windows are registered by
 * class name so that other parts can find them. The host also looks after the target connection,
 * either through a connector or, without one, through its own pointer to the connected target. The
 * window is used without null checks, so it must outlive the calls made here.
 */
#include "mainwindow/studiowindow/studiodebugwindowhost.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/disassemblywindow.h"
#include "debugwindows/targetwindow.h"
#include "framework/documents/edit.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofilecommands.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "mainwindow/studiowindow/studiosourcelocation.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/bookmark.h"
#include "support/hexception.h"
#include "target/loadfile.h"
#include "target/targetinterface.h"

StudioDebugWindowHost::StudioDebugWindowHost(StudioWindow *window, QObject *parent)
    : DebugWindowHost(parent), m_window(window)
{
    // Installed before the window set is created below, so that a window asking for the host
    // during its construction can find it.
    setDebugWindowHost(this);
    connect(window, &StudioWindow::fileLinesChanged, this, &DebugWindowHost::fileLinesChanged);
    // The debug control's session signals reach the windows through the host.
    connect(window, &StudioWindow::startingDebugger, this, &DebugWindowHost::startingDebugger);
    connect(window, &StudioWindow::switchingDebugger, this, &DebugWindowHost::switchingDebugger);
    connect(window, &StudioWindow::stoppingDebugger, this, &DebugWindowHost::stoppingDebugger);
    connect(window, &StudioWindow::invalidateDisplayWindows, this, &DebugWindowHost::invalidateDisplayWindows);
    // A run, a step included: the windows' values are the last stop's.
    connect(window, &StudioWindow::onDebugRun, this, &DebugWindowHost::startingExecution);
    connect(window, &StudioWindow::onConnect, this, &DebugWindowHost::onConnect);
    connect(window, &StudioWindow::onDisconnect, this, &DebugWindowHost::onDisconnect);
    // The set is the window's child, made through the registry like every
    // object of a later library.
    LaterObjects &registry = LaterObjects::instance();
    // The factory has to be registered before create is called with the same name. The main window
    // passed there arrives as the parent and becomes the set's parent widget.
    registry.registerFactory(windowSetClassName(), [](QObject *parent) -> QObject * {
        return new DebugWindowSet(qobject_cast<QWidget *>(parent));
    });
    QObject *set = registry.create(windowSetClassName(), window);
    // The window's parts reach the debug windows by their class names, each
    // from the moment it is made.
    if (auto *windows = qobject_cast<DebugWindowSet *>(set)) {
        // Windows made during the set's construction have announced themselves before anything was
        // connected, so they are registered by hand. Those made later arrive through windowMade.
        for (QWidget *made : windows->windows())
            registerDebugWindow(made->objectName(), made);
        connect(windows, &DebugWindowSet::windowMade, this, &StudioDebugWindowHost::registerDebugWindow);
    }
}

void StudioDebugWindowHost::registerDebugWindow(const QString &windowName, QWidget *made)
{
    // Maps the object name a window carries to the class name it is looked up by. The two differ
    // for one entry: BreakpointWindow is registered as BreakpointsWindow, the name the debug
    // control uses. A window whose name is not listed gets no entry from this table.
    static const struct
    {
        const char *className;
        const char *windowName;
    } names[] = {{"BreakpointsWindow", "BreakpointWindow"},
                 {"CallStackWindow", "CallStackWindow"},
                 {"DisassemblyWindow", "DisassemblyWindow"},
                 {"DebugImmediateWindow", "DebugImmediateWindow"},
                 {"AutosWindow", "AutosWindow"},
                 {"CallGraphWindow", "CallGraphWindow"},
                 {"ExecutionCountWindow", "ExecutionCountWindow"},
                 {"DataSampleWindow", "DataSampleWindow"},
                 {"CalcpadWindow", "CalcpadWindow"},
                 {"ThreadsWindow", "ThreadsWindow"},
                 {"TraceWindow", "TraceWindow"}};
    LaterObjects &registry = LaterObjects::instance();
    for (const auto &name : names) {
        if (windowName == QLatin1String(name.windowName))
            registry.registerObject(QLatin1String(name.className), made);
    }
    // The disassembly window gets a second entry for the editor inside it, so that the editor can
    // be reached without going through the window.
    if (auto *disassembly = qobject_cast<DisassemblyWindow *>(made))
        registry.registerObject(QStringLiteral("DisassemblyView"), disassembly->codeEdit());
}

int StudioDebugWindowHost::mainWindowState() const
{
    return m_window->state();
}

SymbolicDebuggerInterface *StudioDebugWindowHost::debugger() const
{
    return m_window->debugger();
}

bool StudioDebugWindowHost::isTargetConnected() const
{
    return m_window->isTargetConnected();
}

TargetInterface *StudioDebugWindowHost::connectedTargetInterface() const
{
    // With a connector installed, its answer counts and m_connectedTarget is not consulted. Both
    // paths ask isConnected again, so a target that has lost its connection since is reported as
    // null.
    if (m_targetConnector) {
        TargetInterface *target = m_targetConnector->connectedTarget();
        return target && target->isConnected() ? target : nullptr;
    }
    return m_connectedTarget && m_connectedTarget->isConnected() ? m_connectedTarget : nullptr;
}

void StudioDebugWindowHost::connectTargetInterface(TargetInterface *target, bool ask, ProjectElement *project,
                                                   const QString &configuration)
{
    // The connector takes over the whole operation, including the ask flag, which the path below
    // does not use.
    if (m_targetConnector) {
        m_targetConnector->connectTarget(target, ask, project, configuration);
        return;
    }
    // The pointer is cleared before disconnecting, so that code reached from disconnect or from
    // the signal already sees no connected target. The signal is sent even if the previous target
    // had dropped its connection by itself.
    if (TargetInterface *previous = m_connectedTarget) {
        m_connectedTarget = nullptr;
        if (previous->isConnected())
            previous->disconnect(false);
        Q_EMIT m_window->onDisconnect();
    }
    // A null target is a plain request to disconnect, which is complete at this point.
    if (!target)
        return;
    try {
        // The project is set before connecting, so the target already knows it when the connection
        // is made.
        target->setProject(project, configuration);
        target->connect(target->connection());
    } catch (const HException &error) {
        showError(error.text());
    }
    // Asks the target instead of relying on the absence of an exception: a target that reported an
    // error but is connected is still adopted, and one that failed quietly is not.
    if (target->isConnected()) {
        m_connectedTarget = target;
        Q_EMIT m_window->onConnect();
    }
}

void StudioDebugWindowHost::setTargetInterface(TargetInterface *target)
{
    // Passing the current target again does not disconnect it; it just receives the active project
    // anew. A different one, or null, replaces it, and here onDisconnect is sent only if the old
    // target was still connected.
    if (TargetInterface *previous = m_connectedTarget; previous && previous != target) {
        m_connectedTarget = nullptr;
        if (previous->isConnected()) {
            previous->disconnect(false);
            Q_EMIT m_window->onDisconnect();
        }
    }
    // The target is adopted as it is: nothing is connected here and onConnect is not sent. Until
    // it is connected, connectedTargetInterface goes on returning null.
    m_connectedTarget = target;
    if (target)
        target->setProject(activeProject(), buildConfiguration());
}

LoadFileInterface *StudioDebugWindowHost::loadFileOpener(const QString &path, const QString &format)
{
    try {
        // release() hands ownership to the caller, who has to dispose of the load file. A file
        // that cannot be opened yields null without a message, so the caller must check.
        return m_loadFiles.open(path, format.toLatin1().constData()).release();
    } catch (const HException &) {
        return nullptr;
    }
}

void StudioDebugWindowHost::registerTargetInterfaceFactory(TargetInterfaceFactory *factory)
{
    m_targetKinds.add(factory);
    // A target window that already exists is reloaded after the kind has been added. If there is
    // none yet, there is nothing to reload.
    if (TargetWindow *targets = TargetWindow::instance())
        targets->load();
}

bool StudioDebugWindowHost::isTargetBusy() const
{
    return m_window->isTargetBusy();
}

int StudioDebugWindowHost::currentFrame() const
{
    return m_window->selectedFrame();
}

ProjectSystem *StudioDebugWindowHost::projectSystem() const
{
    return m_window->projectSystem();
}

QString StudioDebugWindowHost::buildConfiguration() const
{
    return m_window->buildConfiguration();
}

CodeEdit *StudioDebugWindowHost::activeCodeEdit() const
{
    return m_window->activeCodeEdit(1);
}

void StudioDebugWindowHost::setCurrentFrame(int frame)
{
    // Choosing another frame goes through the window, whose showing of the frame refreshes the
    // displays. Choosing the current frame again just asks the windows to refresh, without moving
    // any editor.
    if (frame != m_window->selectedFrame()) {
        m_window->selectCallFrame(frame);
        return;
    }
    Q_EMIT invalidateDisplayWindows();
}

ProjectElement *StudioDebugWindowHost::debugSession(QString &configuration) const
{
    const int state = m_window->state();
    // Outside a session the result is null and the configuration argument keeps its former value.
    if (state != StudioWindow::DebugRunning && state != StudioWindow::DebugStopped)
        return nullptr;
    return m_window->debugSession(0, configuration);
}

void StudioDebugWindowHost::refreshAfterContextChange()
{
    // The debugger's context is refreshed first, because updateDebugState reads the frames from
    // it.
    if (SymbolicDebuggerInterface *current = m_window->debugger())
        current->refreshContext();
    m_window->updateDebugState();
    m_window->updateDebugActions();
}

void StudioDebugWindowHost::focusEditor(QWidget *editor)
{
    // A widget that is not an Edit, or a null one, is ignored.
    if (auto *edit = dynamic_cast<Edit *>(editor))
        m_window->focusEdit(edit);
}

void StudioDebugWindowHost::locateTextEditor(const Path &path, int column, int line)
{
    m_window->locateTextEditor(path, column, line);
}

void StudioDebugWindowHost::updateDebugState()
{
    m_window->updateDebugState();
}

void StudioDebugWindowHost::updateEditor(bool breakpointsChanged)
{
    m_window->updateEditor(breakpointsChanged);
}

CodeEdit *StudioDebugWindowHost::newTextEditor(const QString &nameTemplate)
{
    return m_window->newTextEditor(nameTemplate);
}

void StudioDebugWindowHost::showWindow(QWidget *window)
{
    m_window->showWindow(window);
}

void StudioDebugWindowHost::focusWindow(QWidget *window)
{
    m_window->focusWindow(window);
}

void StudioDebugWindowHost::showError(const QString &text)
{
    m_window->showMessage(text);
}

void StudioDebugWindowHost::locateBookmark(const Bookmark &bookmark)
{
    if (StudioLocate *locate = studioLocate(m_window))
        locate->locateBookmark(bookmark);
}

void StudioDebugWindowHost::installScriptObjects(ESContext *context)
{
    m_window->addScriptObjects(context);
}

DebugContext *StudioDebugWindowHost::currentDebugContext() const
{
    Frame *frame = m_window->currentDebugContext();
    if (!frame)
        return nullptr;
    // The result points into this host: it is not the caller's to delete, and the next call
    // overwrites it. Resetting the whole context first keeps values of an earlier call from
    // lingering.
    m_context = DebugContext();
    m_context.frame = frame;
    m_context.macrosAllowed = true;
    return &m_context;
}

// Resolved as the source location does, but without its question: the
// Call Stack window looks up every frame's file at every stop, and the
// stopped frame's own file is asked for when its editor is located.
Path StudioDebugWindowHost::findSourceFile(const Path &path, bool)
{
    return m_window->resolveSourcePath(path, false);
}

CodeEdit *StudioDebugWindowHost::locateSourceFile(const QString &text, const Path &path, int)
{
    return m_window->locateSourceFile(text, path);
}

void StudioDebugWindowHost::locateDisassembly(quint64 address)
{
    if (StudioFileCommands *commands = StudioFileCommands::of(m_window))
        commands->locateDisassembly(address);
}

void StudioDebugWindowHost::locateToPC(quint64 address)
{
    if (StudioSourceLocation *location = m_window->sourceLocation())
        location->locateToPC(address);
}

ObjectFileInterface *StudioDebugWindowHost::activeObjectFile()
{
    StudioToolsMenu *tools = StudioToolsMenu::of(m_window);
    return tools ? tools->activeObjectFile(false) : nullptr;
}

void StudioDebugWindowHost::releaseObjectFile(ObjectFileInterface *file)
{
    if (file)
        m_window->closeObjectFile(file);
}
