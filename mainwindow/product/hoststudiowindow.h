#pragma once

#include "debugger/host/hostterminalsink.h"
#include "mainwindow/studiowindow/studiowindow.h"

#include <memory>

class DebugTerminalWidget;
class GDBOutputViews;
class HostDebugger;
class HostDebuggerServices;
class TargetIOServerWindow;
class QTimer;

// The main window of the IDE that develops programs for the host computer:
// one debugger, one debugged project. A debug start runs gdb for the
// project, sets the startup-completion and initial breakpoints and polls the
// debugger on a 1 ms timer ("lumora-debug-timer") until the program stops;
// the run-control commands go to the debugger. The program's input and
// output pass through the "&Debug Terminal" dock window. A program runs
// without the debugger detached, in its working directory.
//
// Abstract in the tool chain: a subclass makes the debugger (setDebugger)
// and the project system.
class HostStudioWindow : public StudioWindow, public HostTerminalSink
{
    Q_OBJECT

public:
    HostStudioWindow(MacroTable *macros, const QString &projectTemplatesFile);
    ~HostStudioWindow() override;

    // ---- The target: the host is always there.
    QString targetName() const override { return QStringLiteral("Host"); }
    bool isTargetConnected() const override { return true; }
    bool canVerify() const override { return false; }
    bool canRestart() const override { return false; }
    int debugSessionCount() const override { return 1; }
    SymbolicDebuggerInterface *debugger() const override;
    HostDebugger *hostDebugger() const { return m_debugger.get(); }
    bool confirmStopDebugging() override { return true; }

    // ---- Debug operations of the main window's commands.
    // Starts (mode bits 1 or 2, 4 stepping into the first line) or attaches
    // (16) to the project's program under the debugger.
    void startDebugging(ProjectElement *project, const QString &configuration, int flags) override;
    // The execute operation: the program runs without the debugger.
    void downloadProject(ProjectElement *project, const QString &configuration) override;
    void verifyProject(ProjectElement *, const QString &) override {}
    void debugRestartClicked() override {}
    void continueExecution(bool all) override;
    void breakExecution(bool all) override;
    // Both throw DebuggerBreakpointFailure again after stopping the poll.
    void step(bool into, bool instruction, bool all) override;
    void stepOut(Frame *frame) override;

    // Runs the program detached with the arguments after its name in
    // `debug_command_arguments`, in `debug_working_directory`; throws
    // HException "cannot start " + program.
    virtual void debugExecute(ProjectElement *project, const QString &configuration);
    // Ends the session: the poll stops, the debugger ends gdb and the
    // window leaves debugging.
    void stopDebugging(bool flag);

    // Program output: shows the terminal when it has not been shown in this
    // session, then appends the text.
    void appendDebugTerminalText(const QString &text) override;

    // Puts the debug terminal's Show command at the end of the menu bar's
    // "Debug Windows" menu (the GUI definition is the product window's,
    // which has no debug terminal); false when there is no such menu.
    bool placeDebugTerminalCommand();

    TargetIOServerWindow *debugTerminalWindow() const { return m_terminalWindow; }
    DebugTerminalWidget *debugTerminal() const;
    QTimer *debugTimer() const { return m_debugTimer; }
    GDBOutputViews *gdbOutputViews() const;
    ProjectElement *debugProject() const { return m_debugProject; }
    QString debugConfiguration() const { return m_debugConfiguration; }

public Q_SLOTS:
    // The debugger also invokes it by name when the program has exited.
    void debugStopClicked() override;
    void pollDebugger();
    void terminalInputAvailable();

protected:
    // The window owns the debugger; it knows the window as its host.
    void setDebugger(std::unique_ptr<HostDebugger> debugger);
    // What the debugger asks of the window (project system, panes, dialogs).
    HostDebuggerServices *debuggerServices() const { return m_services.get(); }
    // A project property for the project and configuration, resolved or as
    // set; empty when the project system does not define it.
    QString projectProperty(ProjectElement *project, const QString &configuration, const char *key,
                            bool resolved) const;

private:
    void createDebugTerminal();
    void setStartupBreakpoints(ProjectElement *project, const QString &configuration);
    void openTerminalLog(ProjectElement *project, const QString &configuration);
    void startPolling();

    std::unique_ptr<HostDebugger> m_debugger;
    QTimer *m_debugTimer = nullptr;
    TargetIOServerWindow *m_terminalWindow = nullptr;
    bool m_terminalPending = true;
    // The session's program has not stopped yet: where it runs is known
    // only then (a position-independent one is moved when it starts).
    bool m_firstStopPending = false;
    ProjectElement *m_debugProject = nullptr;
    QString m_debugConfiguration;
    std::unique_ptr<HostDebuggerServices> m_services;
};
