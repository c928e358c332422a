#pragma once

#include "editor/core/editorhost.h"

class StudioWindow;

// The main window's answers to the code editors' debugger commands: the
// Breakpoints window's source and expression breakpoints and its dialog,
// the live disassembly, the Watch windows and Quick Watch, the Memory
// window, and the window's script engines. Each does nothing when the
// window it needs is not there.
class StudioEditorDebugWindows : public EditorDebugWindows
{
public:
    explicit StudioEditorDebugWindows(StudioWindow *window) : m_window(window) {}

    int findSourceBreakpoint(const Path &path, int line, bool *isTracePoint) override;
    void setBreakpoint(const Path &path, int line, int state) override;
    void setExpressionBreakpoint(const Path &path, int line, const QString &expression) override;
    void editBreakpoint(const Path &path, int line) override;
    void locateDisassembly(qint64 address) override;
    void addWatch(const Path &path, int line, const QString &expression) override;
    void removeWatch(const QString &expression) override;
    // The current Watch window (Watch 1 while none is) comes forward.
    void showWatchWindow() override;
    // The Memory 1 window comes forward showing the address and size.
    void locateMemory(const QString &address, const QString &size) override;
    void quickWatch(CodeEdit *editor, const Path &path, int line, const QString &expression) override;
    void runScript(const Path &path, const QString &text) override;

private:
    StudioWindow *m_window;
};
