#pragma once

#include <QString>

// One thread of the debugged program, created and owned by its debugger.
class DebuggerThread
{
public:
    DebuggerThread() = default;
    DebuggerThread(const DebuggerThread &) = delete;
    DebuggerThread &operator=(const DebuggerThread &) = delete;
    virtual ~DebuggerThread();

    // The text of a column of the Threads window; empty by default.
    virtual QString text(int column) const;
    // The debugger's own state code (0: unknown).
    virtual int state() const;
};
