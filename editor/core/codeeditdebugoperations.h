#pragma once

// The code editor's operations for the debugger that are not slots: the
// per-line code and breakpoint information the editor caches in its line
// flags, and running to or setting the next statement at the caret line.
// An editor owns one (`CodeEdit::debugging`); the overridable questions
// (breakpointStateAt, setBreakpointState, runToCursor, setNextStatement,
// addressOfLine) stay virtual on CodeEdit, which a disassembly view
// answers by address, and reach the source-file answers here. The bodies
// sit in codeeditdebugoperations.cpp. The current-statement mark itself is
// CodeEdit::setExecutionLine (codeeditexecution.cpp).

#include <QtGlobal>

#include <functional>

class CodeDocument;
class CodeEditBrackets;
class CodeEditLine;
class CodeEditCaret;
struct CodeEditSettingsState;
struct CodeEditViewState;

class CodeEditDebugOperations
{
public:
    // The line flags that cache what the debugger and the Breakpoints
    // window said about a line (bits 13 to 17).
    static constexpr unsigned lineCodeFlagMask = 0x3E000;

    // The editor's answer for a line's breakpoint (overridden by a
    // disassembly view): 0 none, 1 enabled, 2 disabled, 3 unverified.
    using BreakpointQuestion = std::function<int(int line, CodeEditLine *record, bool *isTracePoint)>;

    // `document` gives the lines and the file, `settings` and `viewState`
    // the options and the views, `caret` the line run control acts on,
    // `brackets` the repaint.
    CodeEditDebugOperations(const CodeDocument &document, const CodeEditSettingsState &settings,
                            const CodeEditViewState &viewState, const CodeEditCaret &caret,
                            CodeEditBrackets &brackets, BreakpointQuestion breakpointStateAt)
        : m_document(document), m_settings(settings), m_viewState(viewState), m_caret(caret), m_brackets(brackets),
          m_breakpointStateAt(std::move(breakpointStateAt))
    {
    }
    CodeEditDebugOperations(const CodeEditDebugOperations &) = delete;
    CodeEditDebugOperations &operator=(const CodeEditDebugOperations &) = delete;

    // Forgets the cached code and breakpoint information of every line,
    // then repaints (and the vertical scroll bars while they show
    // breakpoints); the next paint asks again.
    void invalidateBreakpointMarks();
    // The same for every live code editor.
    static void invalidateAllBreakpointMarks();

    // The state of the Breakpoints window's source breakpoint at the line
    // (0-based; the window counts from 1): 0 none, 1 enabled, 2 disabled,
    // 3 unverified. `isTracePoint` is set false first, then true for a
    // breakpoint that traces.
    int sourceBreakpointState(int line, bool *isTracePoint) const;
    // Changes or makes the line's breakpoint through the Breakpoints window.
    void setSourceBreakpoint(int line, int state);
    // The state of a line as its flags cache it, asking the editor's
    // breakpointStateAt and storing the answer when they do not.
    int cachedBreakpointState(int line);

    // Asks the debugger for a temporary stop at the caret line (a hardware
    // breakpoint, no ignore count); false without a debugger, when the
    // debug information does not know the file, or when the debugger made
    // none (EditorDebugger::setRunToLineBreakpoint). A breakpoint the
    // debugger cannot set throws the debugger's exception.
    bool runToCursor();
    // Moves the program counter to the caret line; false as above, or when
    // the debugger refused.
    bool setNextStatement();
    // The address of a 0-based line in the debug information; -1 for none.
    qint64 addressOfLine(int line) const;

    // Repaints the rows of a line (0-based) in every view; -1 does nothing.
    void repaintLineRows(int line);
    // Sees each line whose rows repaintLineRows repaints (tests).
    using RowRepaintHook = std::function<void(int line)>;
    void setRowRepaintHook(RowRepaintHook hook) { m_rowRepaintHook = std::move(hook); }

private:
    // The debugger and the file's debug location, when both are there.
    struct DebugLocation;
    DebugLocation debugLocation() const;

    const CodeDocument &m_document;
    const CodeEditSettingsState &m_settings;
    const CodeEditViewState &m_viewState;
    const CodeEditCaret &m_caret;
    CodeEditBrackets &m_brackets;
    BreakpointQuestion m_breakpointStateAt;
    RowRepaintHook m_rowRepaintHook;
};
