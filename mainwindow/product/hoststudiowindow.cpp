#include "mainwindow/product/hoststudiowindow.h"

#include "console/debugterminalwidget.h"
#include "console/outputwindow.h"
#include "debugger/host/gdbsessionsettings.h"
#include "debugger/host/hostdebugger.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugwindows/breakpointwindow.h"
#include "icons/images.h"
#include "mainwindow/product/hostdebuggerservices.h"
#include "mainwindow/product/outputwindowlookup.h"
#include "mainwindow/product/projectpropertytext.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiodebugwindows.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "target/studiocancelexception.h"
#include "widgets/actions/studioaction.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>

#include <utility>

namespace {

// The number of enabled breakpoints of the Breakpoints window, which sets
// them in the debugger now; 0 without the window.
int applyUserBreakpoints()
{
    auto *breakpoints = qobject_cast<BreakpointWindow *>(StudioDebugWindows::window("BreakpointsWindow"));
    return breakpoints ? breakpoints->applyBreakpoints() : 0;
}

} // namespace

HostStudioWindow::HostStudioWindow(MacroTable *macros, const QString &projectTemplatesFile)
    : StudioWindow(macros, projectTemplatesFile),
      m_services(std::make_unique<HostDebuggerServices>(this, productOutputWindow()))
{
    m_debugTimer = new QTimer(this);
    m_debugTimer->setObjectName(QStringLiteral("lumora-debug-timer"));
    connect(m_debugTimer, &QTimer::timeout, this, &HostStudioWindow::pollDebugger);
    createDebugTerminal();
}

HostStudioWindow::~HostStudioWindow()
{
    m_debugTimer->stop();
    if (m_debugger)
        m_debugger->stopDebugger();
}

void HostStudioWindow::createDebugTerminal()
{
    // Its object name is its help page's, as in the Cortex-M window: F1 in
    // the terminal shows the page.
    m_terminalWindow = new TargetIOServerWindow(QStringLiteral("&Debug Terminal"), QIcon(*debugTerminalPixmap()),
                                              "DebugTerminalWindow", this, "$ide_debug_terminal_window");
    // Ctrl+Alt+D shows and focuses it, as its help page says. No menu
    // holds the focus command: the window carries it, so that its key
    // works wherever the focus is in the window.
    if (StudioAction *focus = m_terminalWindow->focusCommand()) {
        focus->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+D")));
        addAction(focus);
    }
    // Closed at its site: the perspectives show it where its site marks it.
    placeDockWindowClosed(m_terminalWindow, perspective(), QStringLiteral("DebugTerminalWindow"));
    DebugTerminalWidget *terminal = m_terminalWindow->terminal();
    // The debugged program echoes what it reads.
    terminal->setEchoInput(false);
    connect(terminal, &DebugTerminalWidget::inputAvailable, this, &HostStudioWindow::terminalInputAvailable);
}

namespace {

// The submenu of the actions (and their submenus) with the title.
QMenu *findMenu(const QList<QAction *> &actions, const QString &title, int depth = 0)
{
    for (QAction *action : actions) {
        QMenu *menu = action->menu();
        if (!menu || depth > 8)
            continue;
        if (menu->title() == title)
            return menu;
        if (QMenu *found = findMenu(menu->actions(), title, depth + 1))
            return found;
    }
    return nullptr;
}

} // namespace

bool HostStudioWindow::placeDebugTerminalCommand()
{
    // Not menuBar(): the bar sits in a container, which menuBar() would
    // replace by a new, empty bar.
    QMenu *menu = findMenu(studioMenuBar(this)->actions(), QStringLiteral("Debug &Windows"));
    if (!menu)
        return false;
    // A GUI definition that lists the command has placed it already.
    if (!menu->actions().contains(m_terminalWindow->showCommand()))
        menu->addAction(m_terminalWindow->showCommand());
    return true;
}

SymbolicDebuggerInterface *HostStudioWindow::debugger() const
{
    return m_debugger.get();
}

DebugTerminalWidget *HostStudioWindow::debugTerminal() const
{
    return m_terminalWindow->terminal();
}

GDBOutputViews *HostStudioWindow::gdbOutputViews() const
{
    return &m_services->views();
}

void HostStudioWindow::setDebugger(std::unique_ptr<HostDebugger> debugger)
{
    m_debugger = std::move(debugger);
}

QString HostStudioWindow::projectProperty(ProjectElement *project, const QString &configuration, const char *key,
                                          bool resolved) const
{
    return projectPropertyText(projectSystem(), project, configuration, key, resolved);
}

// ---- The debug session

void HostStudioWindow::startDebugging(ProjectElement *project, const QString &configuration, int flags)
{
    // The process's directory follows the session, as it always has; gdb and
    // the program are given theirs explicitly.
    const QString directory = projectProperty(project, configuration, "debug_working_directory", true);
    if (!directory.isEmpty())
        QDir::setCurrent(directory);
    m_debugProject = project;
    m_debugConfiguration = configuration;
    if (!m_debugger)
        return;
    try {
        m_debugger->startDebugger(project, configuration, (flags & Attach) != 0);
        setPerspective(QStringLiteral("Debug"));
        beginDebugSession(project, configuration);
        setStartupBreakpoints(project, configuration);
        if (flags & (StartSession | RunProgram))
            m_debugger->start(QString(), (flags & StopAtFirstStatement) != 0);
        else
            m_debugger->attach();
        if (environmentSettingOn(QStringLiteral("Debugging/Hide Transcript On Successful Load")))
            if (OutputWindow *output = productOutputWindow())
                hideWindow(output);
        if (environmentSettingOn(QStringLiteral("Environment/Clear Debug Terminal On Run")))
            debugTerminal()->clear();
        openTerminalLog(project, configuration);
        m_terminalPending = true;
        m_firstStopPending = true;
        startPolling();
    } catch (const HException &failure) {
        try {
            debugStopClicked();
        } catch (const HException &) {
        }
        // The user's own stop (the process chooser or a wait cancelled) is
        // told in the status bar, no error.
        if (isCancellation(failure))
            showMessage(failure.text().section(QLatin1Char('\n'), 0, 0));
        else
            displayError(failure.text());
    }
}

void HostStudioWindow::setStartupBreakpoints(ProjectElement *project, const QString &configuration)
{
    DebugContext scope;
    const auto setAt = [&](const QString &location) {
        return m_debugger->setExpressionBreakpoint(&scope, location, BreakpointOptions());
    };
    const QString completion = projectProperty(project, configuration, "debug_startup_completion_point", true);
    DebuggerBreakpoint *completionBreakpoint = nullptr;
    if (!completion.isEmpty()) {
        try {
            completionBreakpoint = setAt(completion);
            m_debugger->setStartupCompletionBreakpoint(completionBreakpoint);
        } catch (const DebuggerBreakpointFailure &failure) {
            completionBreakpoint = nullptr;
            displayError(QStringLiteral("Failed to set startup completion breakpoint: ") + failure.message());
        }
    }
    const QString initial = projectProperty(project, configuration, "debug_initial_breakpoint", true);
    const QString option = projectProperty(project, configuration, "debug_initial_breakpoint_set_option", true);
    const int enabled = applyUserBreakpoints();
    const bool wanted = option != QLatin1String("Never")
                        && !(option == QLatin1String("Only With No Breakpoints Set") && enabled != 0);
    if (wanted && !initial.isEmpty()) {
        DebuggerBreakpoint *initialBreakpoint = nullptr;
        try {
            initialBreakpoint = completionBreakpoint && initial == completion ? completionBreakpoint : setAt(initial);
        } catch (const DebuggerBreakpointFailure &failure) {
            displayError(QStringLiteral("Failed to set initial breakpoint: ") + failure.message());
        }
        if (initialBreakpoint)
            m_debugger->setInitialBreakpoint(initialBreakpoint);
    }
    // The trace window, when there is one, starts its trace afresh.
    StudioDebugWindows::tell("TraceWindow", "restartTrace");
}

void HostStudioWindow::openTerminalLog(ProjectElement *project, const QString &configuration)
{
    const QString name = projectProperty(project, configuration, "debug_terminal_log_file", true);
    if (!debugTerminal()->setLogFile(name, true))
        displayError(QStringLiteral("Cannot open debug terminal log file '") + name + QLatin1Char('\''));
}

void HostStudioWindow::startPolling()
{
    m_debugTimer->start(1);
}

void HostStudioWindow::pollDebugger()
{
    if (!m_debugger || !m_debugger->isStopped())
        return;
    const bool resume = m_debugger->handleStartupBreakpoints();
    applyUserBreakpoints();
    sourceBreakpointStateChanged(Path(), 0);
    if (resume) {
        // Only the end of the start-up stopped the program: it runs on.
        m_debugger->go(0);
        return;
    }
    m_debugTimer->stop();
    setPerspective(QStringLiteral("Debug"));
    setState(DebugStopped);
    // The symbols are listed again at the addresses the program has now.
    if (std::exchange(m_firstStopPending, false))
        StudioDebugWindows::tell("SymbolsWindow", "reload");
}

void HostStudioWindow::debugStopClicked()
{
    stopDebugging(false);
}

// The window leaves the session first (its state, perspective and debug
// windows, painted at once) and says it is stopping; then gdb ends.
void HostStudioWindow::stopDebugging(bool flag)
{
    Q_UNUSED(flag);
    m_debugTimer->stop();
    const bool inSession = state() == DebugRunning || state() == DebugStopped;
    if (inSession) {
        showMessage(QStringLiteral("Stopping the debug session..."));
        debugSessionStopped();
    }
    if (m_debugger)
        m_debugger->stopDebugger();
    if (inSession)
        showMessage(QString());
}

// ---- Run control

void HostStudioWindow::continueExecution(bool)
{
    if (!m_debugger)
        return;
    m_debugger->go(0);
    startPolling();
}

void HostStudioWindow::breakExecution(bool)
{
    if (m_debugger)
        m_debugger->stop();
}

void HostStudioWindow::step(bool into, bool instruction, bool)
{
    if (!m_debugger)
        return;
    startPolling();
    showMessage(QString());
    try {
        if (into)
            m_debugger->stepInto(instruction);
        else
            m_debugger->stepOver(instruction);
    } catch (const DebuggerBreakpointFailure &) {
        m_debugTimer->stop();
        throw;
    }
}

void HostStudioWindow::stepOut(Frame *)
{
    if (!m_debugger)
        return;
    startPolling();
    showMessage(QString());
    try {
        m_debugger->stepOut();
    } catch (const DebuggerBreakpointFailure &) {
        m_debugTimer->stop();
        throw;
    }
}

// ---- The program's terminal and the run without the debugger

void HostStudioWindow::appendDebugTerminalText(const QString &text)
{
    if (m_terminalPending && !m_terminalWindow->isVisible()) {
        showWindow(m_terminalWindow);
        m_terminalPending = false;
    }
    debugTerminal()->output(text);
}

void HostStudioWindow::terminalInputAvailable()
{
    if (m_debugger)
        m_debugger->targetInput(debugTerminal()->takeInput());
}

void HostStudioWindow::downloadProject(ProjectElement *project, const QString &configuration)
{
    debugExecute(project, configuration);
}

void HostStudioWindow::debugExecute(ProjectElement *project, const QString &configuration)
{
    ProjectSystem *system = projectSystem();
    if (!system || !project)
        return;
    const QString program = system->outputFilePath(project, configuration, 1);
    const QStringList arguments = GDBSessionSettings::readProgramArguments(*system, project, configuration);
    const QString directory = projectProperty(project, configuration, "debug_working_directory", true);
    if (!QProcess::startDetached(program, arguments, directory))
        throw HException(QStringLiteral("cannot start ") + QString::fromLocal8Bit(QFile::encodeName(program)));
}
