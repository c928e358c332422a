/*
 * Passes the code editors' line questions on to the main window's symbolic debugger. Each method
 * fetches it through current() and keeps no pointer, so a debugger that goes away between two
 * calls is met as null.
 */
#include "mainwindow/studiowindow/studioeditordebugger.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "mainwindow/studiowindow/studiowindow.h"

SymbolicDebuggerInterface *StudioEditorDebugger::current() const
{
    return m_window ? m_window->debugger() : nullptr;
}

QStringList StudioEditorDebugger::loadedFiles()
{
    SymbolicDebuggerInterface *debugger = current();
    return debugger ? debugger->loadedFiles() : QStringList();
}

quint64 StudioEditorDebugger::addressOfLine(const QString &loadFile, const Path &file, int line)
{
    SymbolicDebuggerInterface *debugger = current();
    // All bits set means no address, which leaves 0 usable as a real one.
    return debugger ? debugger->addressOfLine(loadFile, file, line) : ~quint64(0);
}

bool StudioEditorDebugger::answersLinesNow()
{
    SymbolicDebuggerInterface *debugger = current();
    // A debugger that answers while running skips the state test; any other is refused only in the
    // DebugRunning state.
    return debugger
           && (debugger->answersLinesWhileRunning() || !m_window || m_window->state() != StudioWindow::DebugRunning);
}

bool StudioEditorDebugger::setRunToLineBreakpoint(const QString &loadFile, const Path &file, int line)
{
    SymbolicDebuggerInterface *debugger = current();
    if (!debugger)
        return false;
    BreakpointOptions options;
    options.ignoreCount = 0;
    options.useHardware = true;
    options.temporary = true;
    // Only success is reported; the breakpoint pointer is not kept here.
    return debugger->setSourceBreakpoint(loadFile, file, line, options) != nullptr;
}

bool StudioEditorDebugger::setNextStatement(const QString &loadFile, const Path &file, int line)
{
    SymbolicDebuggerInterface *debugger = current();
    return debugger && debugger->setNextStatement(loadFile, file, line);
}
