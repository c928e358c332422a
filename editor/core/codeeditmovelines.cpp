// Moving the lines of the selection, or the caret's line, one visible line
// up or down. A collapsed fold the block passes is passed as a whole, one
// inside the block travels with it, and the caret and the selection move
// with the text. Each move is one undo step of kind "Move" whose undo puts
// back the lines, the selection and the caret.

#include "editor/core/codeedit.h"


namespace {

// The lines [first, end) that move: those of the selection, or the caret's
// line with the body of the collapsed fold it starts.
std::pair<int, int> movedBlock(const CodeEdit &editor)
{
    if (editor.isSelecting())
        return editor.selectedLineRange({editor.caret.selectionAnchor(), editor.caret.selectionEnd()});
    const int line = editor.caret.position().line;
    int end = line + 1;
    if (editor.buffer.isCollapsed(line, editor.coordinates.currentViewIndex()))
        end += editor.buffer.foldBodyLength(line);
    return {line, end};
}

// Moves the block by delta lines in one step, with the caret and the
// selection; a document that may not be changed keeps all as it is (no
// step, the caret and the selection where they stand on the same text).
void moveBlock(CodeEdit &editor, int first, int end, int delta)
{
    if (delta == 0 || !editor.checkEditable())
        return;
    const bool withSelection = editor.isSelecting();
    editor.beginTransaction(0, CodeEditTransaction::Move);
    editor.editOperations.addCaretRestorePoint(editor.caret.position());
    if (withSelection)
        editor.editOperations.addSelectionRestorePoint(editor.caret.selection(), editor.caret.selectionMode());
    editor.moveLines(first, end - first, delta, true);
    editor.setCaretPosition(CodeEditBufferPosition(editor.caret.position().line + delta, editor.caret.position().column));
    if (withSelection) {
        const CodeEditBufferPosition anchor = editor.caret.selectionAnchor();
        const CodeEditBufferPosition end = editor.caret.selectionEnd();
        editor.caret.storeSelection({CodeEditBufferPosition(anchor.line + delta, anchor.column),
                                     CodeEditBufferPosition(end.line + delta, end.column)});
        // In block mode the display ends follow the moved buffer ends.
        if (editor.caret.isBlockMode())
            editor.caret.enterBlockMode();
        editor.updateSelectionHighlight();
    }
    editor.endTransaction(0);
}

} // namespace

void CodeEdit::moveSelectedLineUp()
{
    const auto [first, end] = movedBlock(*this);
    if (first <= 0)
        return;
    // The row above may end a collapsed fold: its first line is the target.
    const int target = coordinates.visibleLineToLine(coordinates.lineToVisibleLine(first) - 1);
    moveBlock(*this, first, end, target - first);
}

void CodeEdit::moveSelectedLineDown()
{
    const auto [first, end] = movedBlock(*this);
    if (end >= buffer.lineCount())
        return;
    // The line after the block may start a collapsed fold: the block passes
    // it whole.
    const int target = coordinates.visibleLineToLine(coordinates.lineToVisibleLine(end) + 1);
    moveBlock(*this, first, end, target - end);
}
