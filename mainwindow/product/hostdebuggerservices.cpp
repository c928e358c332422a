/*
 * Carries the host debugger's requests over to the main window. Most calls go straight through to
 * the window, while the panes and dialogs are members built with it. The last two methods run the
 * other way, redrawing the window after the debugger's state or breakpoints have changed.
 */
#include "mainwindow/product/hostdebuggerservices.h"

#include "debugwindows/breakpointwindow.h"
#include "mainwindow/studiowindow/studiodebugwindows.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/path.h"
#include "widgets/controls/studiostatusbar.h"

HostDebuggerServices::HostDebuggerServices(StudioWindow *window, OutputWindow *output)
    : m_window(window), m_views(output), m_dialogs(window)
{
}

ProjectSystem *HostDebuggerServices::projectSystem()
{
    return m_window->projectSystem();
}

MacroTable *HostDebuggerServices::macroTable()
{
    return m_window->macroTable();
}

QObject *HostDebuggerServices::callbackObject()
{
    return m_window;
}

void HostDebuggerServices::showStatus(const QString &text)
{
    m_window->showMessage(text);
}

void HostDebuggerServices::clearStatus(const QString &text)
{
    // A newer message from elsewhere stays: the line is emptied only while it still shows exactly
    // this text.
    if (StudioStatusBar *bar = m_window->studioStatusBar(); bar && bar->currentMessage() == text)
        m_window->showMessage(QString());
}

void HostDebuggerServices::debuggerStateChanged()
{
    if (m_window->state() != StudioWindow::DebugStopped)
        return;
    // The state is the same as before; setting it again is what refreshes the display.
    m_window->setState(StudioWindow::DebugStopped);
    // The lines' code marks are asked again too.
    m_window->updateEditor(true);
}

void HostDebuggerServices::breakpointsSetLate()
{
    if (auto *breakpoints = qobject_cast<BreakpointWindow *>(StudioDebugWindows::window("BreakpointsWindow")))
        breakpoints->applyBreakpoints();
    // The empty path and 0 name no particular source line.
    m_window->sourceBreakpointStateChanged(Path(), 0);
}
