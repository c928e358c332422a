/*
 * Answers breakpoint questions and run control for source files, passing them on to the debugger
 * and the Breakpoints window. Breakpoint answers are cached in each line's flags:
 * cachedBreakpointState fills them on demand through m_breakpointStateAt, and the invalidate
 * methods clear them and ask for a repaint. Run control and address lookups first build a
 * DebugLocation and give up when it is not valid. The CodeEdit methods at the end forward to these
 * operations. Lines are 0-based here and gain 1 on the way out.
 */
#include "editor/core/codeeditdebugoperations.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codedocument.h"
#include "editor/core/editordebugger.h"
#include "editor/commands/codeeditscrollbar.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "support/gui/guihost.h"

#include <algorithm>

// What a debugger call needs to name a source file. It is built anew for each request, so no
// debugger pointer is kept between calls.
struct CodeEditDebugOperations::DebugLocation
{
    EditorDebugger *debugger = nullptr;
    QString sourceName;
    Path debugPath;

    bool isValid() const { return debugger && !debugPath.isEmpty(); }
};

CodeEditDebugOperations::DebugLocation CodeEditDebugOperations::debugLocation() const
{
    DebugLocation location;
    GuiHost *host = guiHost();
    // Without a host the location keeps its null debugger and empty path, which isValid reports as
    // false.
    if (!host)
        return location;
    location.debugger = editorHost()->editorDebugger();
    location.debugPath = host->debugSourcePath(m_document.path(), location.sourceName);
    return location;
}

void CodeEditDebugOperations::invalidateBreakpointMarks()
{
    const CodeEditBuffer &buffer = m_document.buffer();
    for (int index = 0; index < buffer.lineCount(); ++index) {
        if (CodeEditLine *line = buffer.lineAt(index))
            line->flags &= ~quint32(lineCodeFlagMask);
    }
    // Asked for after the flags are cleared, so that the paint does not show the old marks.
    m_brackets.requestRepaint();
    if (!m_settings.options.showBreakpointsInScrollBar)
        return;
    for (CodeEditView *view : m_viewState.views) {
        if (view) {
            if (QWidget *bar = view->verticalScrollBar())
                bar->update();
        }
    }
}

void CodeEditDebugOperations::invalidateAllBreakpointMarks()
{
    // A copy: a repaint must not change the list being walked.
    const QList<CodeEdit *> editors = codeEditShared().editors;
    for (CodeEdit *editor : editors)
        editor->invalidateBreakpointMarks();
}

int CodeEditDebugOperations::sourceBreakpointState(int line, bool *isTracePoint) const
{
    bool trace = false;
    const int state = editorHost()->debugWindows()->findSourceBreakpoint(m_document.path(), line + 1, &trace);
    // The trace answer counts only together with a breakpoint, so a line without one always
    // reports false.
    if (isTracePoint)
        *isTracePoint = state != 0 && trace;
    return state;
}

void CodeEditDebugOperations::setSourceBreakpoint(int line, int state)
{
    editorHost()->debugWindows()->setBreakpoint(m_document.path(), line + 1, state);
}

int CodeEditDebugOperations::cachedBreakpointState(int line)
{
    CodeEditLine *record = m_document.buffer().lineAt(line);
    // A line without a record has nowhere to cache an answer, so the question is not asked.
    if (!record)
        return 0;
    if (!(record->flags & CodeEditLine::BreakpointKnown)) {
        bool trace = false;
        // The state is stored from bit 15 up and 0 to 3 fill two bits. State 2 becomes 0x10000,
        // while an unclamped 4 would spill into bit 17.
        const int state = std::clamp(m_breakpointStateAt(line, record, &trace), 0, 3);
        // The old answer has to go before the new one is merged in: a leftover 1 combined with a
        // new 2 would read back as 3.
        record->flags &= ~quint32(CodeEditLine::BreakpointKindMask | CodeEditLine::BreakpointDisabled);
        // BreakpointDisabled carries the trace answer here; a disabled breakpoint is state 2 in
        // the kind bits.
        record->flags |= CodeEditLine::BreakpointKnown | (quint32(state) << 15)
                         | (trace ? quint32(CodeEditLine::BreakpointDisabled) : 0u);
    }
    return int((record->flags & CodeEditLine::BreakpointKindMask) >> 15);
}

qint64 CodeEditDebugOperations::addressOfLine(int line) const
{
    const DebugLocation location = debugLocation();
    if (!location.isValid())
        return -1;
    return location.debugger->addressOfLine(location.sourceName, location.debugPath, line + 1);
}

bool CodeEditDebugOperations::runToCursor()
{
    const DebugLocation location = debugLocation();
    if (!location.isValid())
        return false;
    return location.debugger->setRunToLineBreakpoint(location.sourceName, location.debugPath, m_caret.position().line + 1);
}

bool CodeEditDebugOperations::setNextStatement()
{
    const DebugLocation location = debugLocation();
    // The validity test must stay on the left, since it keeps a null debugger from being called.
    return location.isValid()
        && location.debugger->setNextStatement(location.sourceName, location.debugPath, m_caret.position().line + 1);
}

void CodeEditDebugOperations::repaintLineRows(int line)
{
    if (line < 0)
        return;
    // The hook runs once per call, before the views and even when there are none.
    if (m_rowRepaintHook)
        m_rowRepaintHook(line);
    for (CodeEditView *view : m_viewState.views) {
        if (view)
            view->repaintLine(line);
    }
}

int CodeEdit::breakpointStateAt(int line, CodeEditLine *, bool *isTracePoint)
{
    // The line record goes unused: a source file's breakpoint is found by path and line number
    // alone.
    return debugging.sourceBreakpointState(line, isTracePoint);
}

void CodeEdit::setBreakpointState(int line, int state)
{
    debugging.setSourceBreakpoint(line, state);
}

bool CodeEdit::runToCursor()
{
    return debugging.runToCursor();
}

bool CodeEdit::setNextStatement()
{
    return debugging.setNextStatement();
}

qint64 CodeEdit::addressOfLine(int line)
{
    return debugging.addressOfLine(line);
}
