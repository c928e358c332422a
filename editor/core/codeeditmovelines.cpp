// Moving the lines of the selection, or the caret's line, one visible line
// up or down. A collapsed fold the block passes is passed as a whole, one
// inside the block travels with it, and the caret and the selection move
// with the text. Each move is one undo step of kind "Move" whose undo puts
// back the lines, the selection and the caret.

#include "editor/core/codeedit.h"


namespace {

// The lines [first, end) that move: those of the selection, or the caret's
// line with the body of the collapsed fold it starts.
std::pair<int, int> movedBlock(const CodeEdit &editor, const CodeEditCaret &caret, const CodeEditBuffer &buffer,
                               const CodeEditCoordinates &coordinates)
{
    if (caret.isSelecting())
        return editor.selectedLineRange({caret.selectionAnchor(), caret.selectionEnd()});
    const int line = caret.position().line;
    int end = line + 1;
    if (buffer.isCollapsed(line, coordinates.currentViewIndex()))
        end += buffer.foldBodyLength(line);
    return {line, end};
}

// Moves the block by delta lines in one step, with the caret and the
// selection; a document that may not be changed keeps all as it is (no
// step, the caret and the selection where they stand on the same text).
void moveBlock(CodeEdit &editor, CodeEditEditOperations &edits, CodeEditCaret &caret, int first, int end, int delta)
{
    if (delta == 0 || !editor.checkEditable())
        return;
    const bool withSelection = caret.isSelecting();
    editor.beginTransaction(0, CodeEditTransaction::Move);
    edits.addCaretRestorePoint(caret.position());
    if (withSelection)
        edits.addSelectionRestorePoint(caret.selection(), caret.selectionMode());
    editor.moveLines(first, end - first, delta, true);
    caret.setPosition(CodeEditBufferPosition(caret.position().line + delta, caret.position().column));
    if (withSelection) {
        const CodeEditBufferPosition anchor = caret.selectionAnchor();
        const CodeEditBufferPosition end = caret.selectionEnd();
        caret.storeSelection({CodeEditBufferPosition(anchor.line + delta, anchor.column),
                              CodeEditBufferPosition(end.line + delta, end.column)});
        // In block mode the display ends follow the moved buffer ends.
        if (caret.isBlockMode())
            caret.enterBlockMode();
        editor.updateSelectionHighlight();
    }
    editor.endTransaction(0);
}

} // namespace

void CodeEdit::moveSelectedLineUp()
{
    const auto [first, end] = movedBlock(*this, caret, buffer, coordinates);
    if (first <= 0)
        return;
    // The row above may end a collapsed fold: its first line is the target.
    const int target = coordinates.visibleLineToLine(coordinates.lineToVisibleLine(first) - 1);
    moveBlock(*this, editOperations, caret, first, end, target - first);
}

void CodeEdit::moveSelectedLineDown()
{
    const auto [first, end] = movedBlock(*this, caret, buffer, coordinates);
    if (end >= buffer.lineCount())
        return;
    // The line after the block may start a collapsed fold: the block passes
    // it whole.
    const int target = coordinates.visibleLineToLine(coordinates.lineToVisibleLine(end) + 1);
    moveBlock(*this, editOperations, caret, first, end, target - end);
}
