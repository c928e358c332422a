// The debugger's marks on the text: the line where the stopped program
// executes next, and whether code that the preprocessor leaves out is shown
// as inactive. The main window sets both as the debug state changes; the
// repaint reads them.

#include "editor/core/codeedit.h"

#include <QApplication>

namespace {

// One switch for every code editor: while debugging the inactive-code
// marking may be switched off so the code shown is the code that runs.
bool showInactive = true;

} // namespace

void CodeEdit::setShowInactiveCode(bool show)
{
    if (showInactive == show)
        return;
    showInactive = show;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (auto *editor = qobject_cast<CodeEdit *>(widget))
            editor->update();
    }
}

bool CodeEdit::showInactiveCode()
{
    return showInactive;
}

void CodeEdit::invalidateInactiveCode()
{
    m_inactiveCodeInvalid = true;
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
    m_executionLine = next < 0 ? -1 : line;
    if (next >= 0) {
        setCaretPosition(CodeEditBufferPosition(next, 0));
        ensureCaretVisible(true);
    }
    repaintLineRows(previous);
    repaintLineRows(next);
    endTransaction(0);
}
