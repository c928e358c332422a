// The debugger's marks on the text: the line where the stopped program
// executes next, and whether code that the preprocessor leaves out is shown
// as inactive. The main window sets both as the debug state changes; the
// repaint reads them.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditprivate.h"

// The switch for every code editor: while debugging, the dimming of
// inactive code may be switched off so the code shown is the code that runs.
void CodeEdit::setShowInactiveCode(bool show)
{
    CodeEditDisplayOptions::setInactiveCodeDimmingEnabled(show);
}

int CodeEdit::executionLine() const
{
    return d->executionLine;
}

// A debugger's finding of code on an inactive line (which turned the
// editor's dimming off) belongs to the debug state that gave it: the
// editor dims again.
void CodeEdit::invalidateInactiveCode()
{
    displayOptions.setInactiveCodeDimming(true);
    update();
}

// The mark is the line (1-based; 0 or less for none) the stopped program
// runs next. One transaction stores it 0-based where the painter reads it,
// brings the line into view with the caret at its start, and repaints the
// rows of the line left and of the line marked.
void CodeEdit::setExecutionLine(int line)
{
    const int next = line < 1 ? -1 : line - 1;
    const int previous = paintState.currentStatementLine;
    if (next == previous)
        return;
    beginTransaction(0, 0);
    paintState.currentStatementLine = next;
    d->executionLine = next < 0 ? -1 : line;
    if (next >= 0) {
        setCaretPosition(CodeEditBufferPosition(next, 0));
        ensureCaretVisible(true);
    }
    debugging.repaintLineRows(previous);
    debugging.repaintLineRows(next);
    endTransaction(0);
}
