#pragma once

#include "debugger/host/hostdebugger.h"
#include "debugger/host/hostdebuggertypecache.h"

#include <QString>

// The host debugger that drives gdb through its machine interface. This
// is its common ground: the terminal the program runs in and the cache of
// classified type names.
class GDBHostDebugger : public HostDebugger
{
public:
    // The terminal device the program's input and output go to (empty: a
    // pseudo-terminal of the debugger's own).
    virtual QString terminalTTY() = 0;
    // The command line of the external terminal the program runs in.
    virtual QString terminalCommandLine() = 0;

    // gdb selects a thread without a question to answer: the Threads window
    // need not hold its display during start-up.
    bool holdsDisplayDuringStartup() override;

    HostDebuggerTypeCache &typeCache() { return m_typeCache; }

private:
    HostDebuggerTypeCache m_typeCache;
};
