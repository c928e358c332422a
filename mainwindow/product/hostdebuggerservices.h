#pragma once

#include "debugger/host/hostdebuggerhost.h"
#include "mainwindow/product/gdboutputviews.h"
#include "mainwindow/product/hostdebuggerdialogs.h"

class StudioWindow;

// What the host debugger asks of the main window: its project system and
// macro table, the window as the object of "debugStopClicked", gdb's panes
// in the Output window, the window's dialogs and its status line.
class HostDebuggerServices : public HostDebuggerHost
{
public:
    HostDebuggerServices(StudioWindow *window, OutputWindow *output);

    ProjectSystem *projectSystem() override;
    MacroTable *macroTable() override;
    QObject *callbackObject() override;
    GDBOutputPanes *outputPanes() override { return &m_views; }
    HostDebuggerPrompts *prompts() override { return &m_dialogs; }
    HostProcessChooser *processChooser() override { return &m_dialogs; }
    void showStatus(const QString &text) override;
    void clearStatus(const QString &text) override;
    // A stopped window shows the stop again (its title, call frames, debug
    // windows and the editors' code marks).
    void debuggerStateChanged() override;
    // The Breakpoints window places its breakpoints again; the editors
    // draw their marks anew.
    void breakpointsSetLate() override;

    GDBOutputViews &views() { return m_views; }

private:
    StudioWindow *m_window;
    GDBOutputViews m_views;
    HostDebuggerDialogs m_dialogs;
};
