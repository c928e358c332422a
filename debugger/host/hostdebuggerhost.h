#pragma once

class GDBOutputPanes;
class HostDebuggerPrompts;
class HostProcessChooser;
class MacroTable;
class ProjectSystem;
class QObject;
class QString;

// What the gdb debugger asks of the window that runs it: the project system
// whose properties say how to start gdb, the macro table of installation
// paths, the object on which "debugStopClicked" is invoked by name (queued)
// when the program has exited, the panes, questions and status lines shown
// to the user. The host main window implements it; tests give a stand-in.
class HostDebuggerHost
{
public:
    virtual ~HostDebuggerHost() = default;

    virtual ProjectSystem *projectSystem() = 0;
    virtual MacroTable *macroTable() = 0;
    // Null: nobody is told that the program exited.
    virtual QObject *callbackObject() = 0;
    // The "GDB Console" and "GDB Debug" panes; null keeps no text.
    virtual GDBOutputPanes *outputPanes() = 0;
    // The questions of an attach; null answers every one with a cancel.
    virtual HostDebuggerPrompts *prompts() = 0;
    virtual HostProcessChooser *processChooser() = 0;
    // A line for the window's status bar (a command gdb was not sent, a
    // wait the user cancelled); none by default.
    virtual void showStatus(const QString &) {}
    // Takes the status line away if it still says `text`.
    virtual void clearStatus(const QString &) {}
    // What the debugger knows of the stop changed after the window showed
    // it (gdb answered a command late, or stopped answering): the window
    // shows the stop again. Nothing by default.
    virtual void debuggerStateChanged() {}
    // gdb set a breakpoint after the window's wait for it had ended: the
    // window places its breakpoints again (the one that asked for it takes
    // it; the debugger deletes one none takes). Nothing by default.
    virtual void breakpointsSetLate() {}
};

// The host's panes; null without a host or panes.
inline GDBOutputPanes *panesOf(HostDebuggerHost *host)
{
    return host ? host->outputPanes() : nullptr;
}
