#include "editor/core/codeeditdebugoperations.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "editor/core/editordebugger.h"
#include "editor/commands/codeeditscrollbar.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "support/gui/guihost.h"

#include <algorithm>

namespace {

// The debugger and the file's debug location, when both are there.
struct DebugLocation
{
    EditorDebugger *debugger = nullptr;
    QString sourceName;
    Path debugPath;

    bool isValid() const { return debugger && !debugPath.isEmpty(); }
};

DebugLocation debugLocationOf(const CodeEdit &editor)
{
    DebugLocation location;
    GuiHost *host = guiHost();
    if (!host)
        return location;
    location.debugger = editorHost()->editorDebugger();
    location.debugPath = host->debugSourcePath(editor.path(), location.sourceName);
    return location;
}

} // namespace

void CodeEditDebugOperations::invalidateBreakpointMarks()
{
    CodeEdit &editor = m_editor;
    for (int index = 0; index < editor.buffer.lineCount(); ++index) {
        if (CodeEditLine *line = editor.buffer.lineAt(index))
            line->flags &= ~quint32(lineCodeFlagMask);
    }
    editor.requestRepaint();
    if (!editor.fields.options.showBreakpointsInScrollBar)
        return;
    for (int index = 0; index < 2; ++index) {
        if (CodeEditView *view = editor.view(index)) {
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
        editor->debugging.invalidateBreakpointMarks();
}

int CodeEditDebugOperations::sourceBreakpointState(int line, bool *isTracePoint) const
{
    bool trace = false;
    const int state = editorHost()->debugWindows()->findSourceBreakpoint(m_editor.path(), line + 1, &trace);
    if (isTracePoint)
        *isTracePoint = state != 0 && trace;
    return state;
}

void CodeEditDebugOperations::setSourceBreakpoint(int line, int state)
{
    editorHost()->debugWindows()->setBreakpoint(m_editor.path(), line + 1, state);
}

int CodeEditDebugOperations::cachedBreakpointState(int line)
{
    CodeEditLine *record = m_editor.buffer.lineAt(line);
    if (!record)
        return 0;
    if (!(record->flags & CodeEditLine::BreakpointKnown)) {
        bool trace = false;
        const int state = std::clamp(m_editor.breakpointStateAt(line, record, &trace), 0, 3);
        record->flags &= ~quint32(CodeEditLine::BreakpointKindMask | CodeEditLine::BreakpointDisabled);
        record->flags |= CodeEditLine::BreakpointKnown | (quint32(state) << 15)
                         | (trace ? quint32(CodeEditLine::BreakpointDisabled) : 0u);
    }
    return int((record->flags & CodeEditLine::BreakpointKindMask) >> 15);
}

qint64 CodeEditDebugOperations::addressOfLine(int line) const
{
    const DebugLocation location = debugLocationOf(m_editor);
    if (!location.isValid())
        return -1;
    return location.debugger->addressOfLine(location.sourceName, location.debugPath, line + 1);
}

bool CodeEditDebugOperations::runToCursor()
{
    CodeEdit &editor = m_editor;
    const DebugLocation location = debugLocationOf(editor);
    if (!location.isValid())
        return false;
    return location.debugger->setRunToLineBreakpoint(location.sourceName, location.debugPath, editor.fields.caret.line + 1);
}

bool CodeEditDebugOperations::setNextStatement()
{
    CodeEdit &editor = m_editor;
    const DebugLocation location = debugLocationOf(editor);
    return location.isValid()
        && location.debugger->setNextStatement(location.sourceName, location.debugPath, editor.fields.caret.line + 1);
}

void CodeEditDebugOperations::repaintLineRows(int line)
{
    if (line < 0)
        return;
    if (m_rowRepaintHook)
        m_rowRepaintHook(line);
    CodeEdit &editor = m_editor;
    for (int index = 0; index < 2; ++index) {
        if (CodeEditView *view = editor.view(index))
            view->repaintLine(line);
    }
}

int CodeEdit::breakpointStateAt(int line, CodeEditLine *, bool *isTracePoint)
{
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
