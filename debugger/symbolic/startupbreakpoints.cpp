// The breakpoints the IDE places itself when a debug session starts: the one
// that marks the end of program start-up and the initial stop.

#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"

void SymbolicDebuggerInterface::setStartupCompletionBreakpoint(DebuggerBreakpoint *breakpoint)
{
    m_startupCompletionBreakpoint = breakpoint;
    if (breakpoint)
        breakpoint->clearUserBreakpoint();
}

void SymbolicDebuggerInterface::setInitialBreakpoint(DebuggerBreakpoint *breakpoint)
{
    m_initialBreakpoint = breakpoint;
    if (breakpoint)
        breakpoint->clearUserBreakpoint();
}

bool SymbolicDebuggerInterface::handleStartupBreakpoints()
{
    const std::set<DebuggerBreakpoint *> hit = hitBreakpoints();
    bool runOn = false;
    DebuggerBreakpoint *completion = m_startupCompletionBreakpoint;
    if (completion && hit.count(completion)) {
        const bool alone = hit.size() == 1;
        const bool apart = m_initialBreakpoint != completion;
        if (!apart)
            m_initialBreakpoint = nullptr;
        m_startupCompletionBreakpoint = nullptr;
        deleteBreakpoint(completion);
        startupCompleted();
        runOn = alone && apart;
    }
    if (m_initialBreakpoint && hit.count(m_initialBreakpoint)) {
        DebuggerBreakpoint *initial = m_initialBreakpoint;
        m_initialBreakpoint = nullptr;
        deleteBreakpoint(initial);
    }
    return runOn;
}
