#include "editor/core/codeeditdebugoperations.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "editor/parsers/codeeditline.h"
#include "support/gui/guihost.h"

namespace {

// The debugger and the file's debug location, when both are there.
struct DebugLocation
{
    SymbolicDebuggerInterface *debugger = nullptr;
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
    location.debugger = host->debugger();
    location.debugPath = host->debugSourcePath(editor.path(), location.sourceName);
    return location;
}

} // namespace

CodeEdit &CodeEditDebugOperations::self()
{
    return static_cast<CodeEdit &>(*this);
}

void CodeEditDebugOperations::forgetLineCodeFlags()
{
    CodeEdit &editor = self();
    for (int index = 0; index < editor.buffer.lineCount(); ++index) {
        if (CodeEditLine *line = editor.buffer.lineAt(index))
            line->flags &= ~quint32(lineCodeFlagMask);
    }
    editor.requestRepaint();
}

void CodeEditDebugOperations::forgetAllLineCodeFlags()
{
    // A copy: a repaint must not change the list being walked.
    const QList<CodeEdit *> editors = codeEditShared().editors;
    for (CodeEdit *editor : editors)
        editor->forgetLineCodeFlags();
}

bool CodeEditDebugOperations::runToCursor()
{
    CodeEdit &editor = self();
    const DebugLocation location = debugLocationOf(editor);
    if (!location.isValid())
        return false;
    BreakpointOptions options;
    options.ignoreCount = 0;
    options.useHardware = true;
    options.temporary = true;
    return location.debugger->setSourceBreakpoint(location.sourceName, location.debugPath, editor.caret.line + 1,
                                                  options)
        != nullptr;
}

bool CodeEditDebugOperations::setNextStatement()
{
    CodeEdit &editor = self();
    const DebugLocation location = debugLocationOf(editor);
    return location.isValid()
        && location.debugger->setNextStatement(location.sourceName, location.debugPath, editor.caret.line + 1);
}

void CodeEditDebugOperations::repaintLineRows(int line)
{
    if (line < 0)
        return;
    if (m_rowRepaintHook)
        m_rowRepaintHook(line);
    CodeEdit &editor = self();
    for (int index = 0; index < 2; ++index) {
        if (CodeEditView *view = editor.view(index))
            view->repaintLine(line);
    }
}
