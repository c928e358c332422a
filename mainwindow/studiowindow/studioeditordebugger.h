#pragma once

#include "editor/core/editordebugger.h"

class StudioWindow;
class SymbolicDebuggerInterface;

// The code editors' questions about lines, answered by the main window's
// current symbolic debugger. The editor's host hands it out only while the
// window has a debugger (StudioEditorHost::editorDebugger), so every answer here
// goes to that debugger; without one (it went in between) the answers are
// "none".
class StudioEditorDebugger : public EditorDebugger
{
public:
    explicit StudioEditorDebugger(StudioWindow *window) : m_window(window) {}

    // The window's debugger; null without one.
    SymbolicDebuggerInterface *current() const;

    QStringList loadedFiles() override;
    quint64 addressOfLine(const QString &loadFile, const Path &file, int line) override;
    // Not while the program runs under a debugger that answers only when stopped.
    bool answersLinesNow() override;
    // A temporary hardware breakpoint without an ignore count.
    bool setRunToLineBreakpoint(const QString &loadFile, const Path &file, int line) override;
    bool setNextStatement(const QString &loadFile, const Path &file, int line) override;

private:
    StudioWindow *m_window;
};
