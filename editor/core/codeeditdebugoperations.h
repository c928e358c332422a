#pragma once

// The code editor's operations for the debugger that are not slots: the
// per-line code and breakpoint information the editor caches in its line
// flags, and running to or setting the next statement at the caret line.
// CodeEdit inherits them, so they are CodeEdit's members; the bodies sit
// in codeeditdebugoperations.cpp. The current-statement mark itself is
// CodeEdit::setExecutionLine (codeeditexecution.cpp).

#include <functional>

class CodeEdit;

class CodeEditDebugOperations
{
public:
    // The line flags that cache what the debugger and the Breakpoints
    // window said about a line (bits 13 to 17).
    static constexpr unsigned lineCodeFlagMask = 0x3E000;

    virtual ~CodeEditDebugOperations() = default;

    // Forgets the cached code and breakpoint information of every line,
    // then repaints; the next paint asks again.
    void forgetLineCodeFlags();
    // The same for every live code editor.
    static void forgetAllLineCodeFlags();

    // Asks the debugger for a temporary stop at the caret line (a hardware
    // breakpoint, no ignore count); false without a debugger, when the
    // debug information does not know the file, or when the debugger made
    // none. A breakpoint the debugger cannot set throws
    // DebuggerBreakpointFailure.
    virtual bool runToCursor();
    // Moves the program counter to the caret line; false as above, or when
    // the debugger refused.
    virtual bool setNextStatement();

    // Repaints the rows of a line (0-based) in every view; -1 does nothing.
    void repaintLineRows(int line);
    // Sees each line whose rows repaintLineRows repaints (tests).
    using RowRepaintHook = std::function<void(int line)>;
    void setRowRepaintHook(RowRepaintHook hook) { m_rowRepaintHook = std::move(hook); }

private:
    CodeEdit &self();
    RowRepaintHook m_rowRepaintHook;
};
