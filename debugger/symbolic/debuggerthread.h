#pragma once

// One thread of the debugged program, created and owned by its debugger.
class DebuggerThread
{
public:
    DebuggerThread() = default;
    DebuggerThread(const DebuggerThread &) = delete;
    DebuggerThread &operator=(const DebuggerThread &) = delete;
    virtual ~DebuggerThread();
};
