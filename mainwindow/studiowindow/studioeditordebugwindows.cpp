#include "mainwindow/studiowindow/studioeditordebugwindows.h"

#include "debugger/symbolic/symbolicdebuggeraddress.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/memorywindow.h"
#include "debugwindows/variablewindowhooks.h"
#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/path.h"

#include <QMetaObject>

namespace {

BreakpointWindow *breakpoints()
{
    DebugWindowSet *set = DebugWindowSet::instance();
    return set ? qobject_cast<BreakpointWindow *>(set->breakpointWindow()) : nullptr;
}

QWidget *debugWindow(const QString &name)
{
    DebugWindowSet *set = DebugWindowSet::instance();
    return set ? set->window(name) : nullptr;
}

} // namespace

int StudioEditorDebugWindows::findSourceBreakpoint(const Path &path, int line, bool *isTracePoint)
{
    if (isTracePoint)
        *isTracePoint = false;
    BreakpointWindow *window = breakpoints();
    return window ? int(window->breakpointState(path, line, isTracePoint)) : 0;
}

void StudioEditorDebugWindows::setBreakpoint(const Path &path, int line, int state)
{
    if (BreakpointWindow *window = breakpoints())
        window->setBreakpoint(path, line, BreakpointState(state));
}

void StudioEditorDebugWindows::setExpressionBreakpoint(const Path &path, int line, const QString &expression)
{
    if (BreakpointWindow *window = breakpoints())
        window->setBreakpoint(path, line, expression);
}

void StudioEditorDebugWindows::editBreakpoint(const Path &path, int line)
{
    if (BreakpointWindow *window = breakpoints())
        window->editBreakpoint(path, line);
}

void StudioEditorDebugWindows::locateDisassembly(qint64 address)
{
    // The file commands show the live disassembly while debugging, else the
    // output file's.
    if (QObject *commands = objectOffering(m_window, "locateDisassembly(SymbolicDebuggerAddress)"))
        QMetaObject::invokeMethod(commands, "locateDisassembly",
                                  Q_ARG(SymbolicDebuggerAddress, SymbolicDebuggerAddress(address)));
}

void StudioEditorDebugWindows::addWatch(const Path &path, int line, const QString &expression)
{
    VariableWindowHooks::addWatch(path, line, expression);
}

void StudioEditorDebugWindows::removeWatch(const QString &expression)
{
    VariableWindowHooks::removeWatch(expression);
}

void StudioEditorDebugWindows::showWatchWindow()
{
    if (QWidget *watches = debugWindow(QStringLiteral("Watch1Window")))
        m_window->showWindow(watches);
}

void StudioEditorDebugWindows::locateMemory(const QString &address, const QString &size)
{
    // The active Memory window, else the first; it is shown also when it
    // refuses the range (its address and size then stay).
    DebugWindowSet *set = DebugWindowSet::instance();
    auto *memory = qobject_cast<MemoryWindow *>(set ? set->activeMemoryWindow() : nullptr);
    if (!memory)
        memory = qobject_cast<MemoryWindow *>(debugWindow(QStringLiteral("Memory1Window")));
    if (!memory)
        return;
    m_window->showWindow(memory);
    memory->update(address, size);
}

void StudioEditorDebugWindows::quickWatch(CodeEdit *editor, const Path &path, int line, const QString &expression)
{
    VariableWindowHooks::quickWatch(editor ? editor->window() : m_window, path, line, expression);
}

void StudioEditorDebugWindows::runScript(const Path &path, const QString &text)
{
    m_window->runScript(path, text);
}
