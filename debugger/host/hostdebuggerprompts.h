#pragma once

#include <QString>

#include <optional>

// The questions the debugger asks the user: those of an attach, whether to
// end a session whose gdb stopped answering, and whether to go on waiting. The host main window
// answers them with its dialogs; nothing stands for a cancel.
class HostDebuggerPrompts
{
public:
    virtual ~HostDebuggerPrompts() = default;

    // The "Attach" text input "Enter Remote Process ID", offering the id
    // entered last.
    virtual std::optional<QString> askRemoteProcessId(const QString &lastId) = 0;
    // Tells what gdb did not answer; true when the user wants the debug
    // session ended.
    virtual bool offerEndingSession(const QString &message) = 0;

    // A slow wait the user sees and may end (the connection to a remote
    // target): begun and ended around it, asked between its slices. The
    // window repaints meanwhile; true once the user cancelled.
    virtual void beginWait(const QString &text) = 0;
    virtual bool waitCancelled() = 0;
    virtual void endWait() = 0;

    // A wait that leaves the window free (a step gdb has not acknowledged):
    // its box takes no input from the window, which runs on meanwhile. The
    // debugger's polls ask whether the user cancelled it; the question runs
    // no events.
    virtual void beginBackgroundWait(const QString &text) = 0;
    virtual bool backgroundWaitCancelled() = 0;
    virtual void endBackgroundWait() = 0;
};
