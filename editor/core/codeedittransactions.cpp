// The edit bracket of CodeEdit and the basic edits built on it: inserting a
// text, typing at the caret, deleting the selection and moving lines. The
// outermost bracket collects the undo records into one step and runs the
// costly consequences (scrolling, repainting, follow-up requests, finished())
// once at its end (CodeEditTransactionEnd).

#include "editor/core/codeedit.h"
#include "editor/core/codeeditselectioncontent.h"
#include "editor/core/codeeditsearch.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditshared.h"

#include <algorithm>
#include <cmath>

// Takes a bare flag number counted from bit 9 and opens a bracket of undo kind 0: n = 4 becomes 4
// << 9 = 0x800, the flag that drops a multi-line block selection.
void CodeEdit::beginTransaction(int n)
{
    beginTransaction(n << 9, 0);
}

void CodeEdit::beginTransaction(int flags, int kind)
{
    // A nested begin only counts. Its flags and kind are dropped, so the undo kind and the
    // selection handling are those of the outermost caller; the flags of a nested end do count.
    if (fields.transactionDepth++ > 0)
        return;
    // The undo step takes the caret position here, before the flags below can change the
    // selection.
    document.undoHistory().open(kind, caret.position());
    // Before the selection changes below: a selection there repaints it all.
    paintState.rowRepaint.begin(
        {buffer, fields.viewState(), fields.transactionState(), caret, selectionQueries, search, folding});
    if (fields.currentView) {
        // The offset is counted in visible rows from the top of the view. With 40 visible rows and
        // both margins 3, offsets up to 3 are in the top margin and those from 37 on in the bottom
        // one.
        const int offset = coordinates.lineToVisibleLine(caret.position().line) - fields.currentView->topLine();
        const CodeEditShared &shared = codeEditShared();
        fields.caretInTopMargin = offset <= shared.topMargin;
        fields.caretInBottomMargin = offset >= fields.currentView->visibleRows() - shared.bottomMargin;
    }
    if ((flags & 0x10) && hasSelection())
        transactionEnd.clearSelectionForFlag();
    if (flags & 0x800)
        clearMultiLineBlockSelection();
    if (flags & 0x08) {
        // A selection in mode 0, or a block whose two corners differ, keeps its anchor and can be
        // extended. In all other cases endpoint 0 is set to the caret.
        const bool blockWithExtent = caret.selectionMode() == 1
            && (caret.anchorDisplay().column != caret.endDisplay().column || caret.anchorDisplay().line != caret.endDisplay().line);
        if (!(hasSelection() && (caret.selectionMode() == 0 || blockWithExtent)))
            setSelectionEndpoint(0, caret.position());
    }
    // Stays off through all nested brackets; the outermost end switches it on again whatever the
    // flags were.
    if (flags & 0x2000)
        buffer.adjustFolds = false;
    // Assigned, not combined, so nothing of the previous bracket's flags survives. The values
    // stored here are the state at the start of the bracket.
    fields.updateFlags = flags;
    fields.caretAtBegin = caret.position();
    fields.maxLineLengthAtBegin = buffer.maxLineLength();
}

void CodeEdit::endTransaction(int flags)
{
    // Collected before the depth is tested, so a nested end still reaches the outermost one: the
    // 0x82 of insertTextAt() is in effect when insertText() ends with 0x02.
    fields.updateFlags |= flags;
    CodeEditTransactionEnd &end = transactionEnd;
    if (--fields.transactionDepth > 0) {
        end.applyLevelFlags(flags);
        return;
    }
    // An end without a begin takes the depth to -1; the reset lets the next begin count as the
    // outermost again.
    fields.transactionDepth = 0;
    // The bit has to be added before repaintAtEnd() runs below.
    if (fields.delimiterMatchShown) {
        fields.delimiterMatchShown = false;
        fields.updateFlags |= 0x02;
    }
    // Flag 0x20 from any end, or from the outermost begin, leaves the scroll position alone.
    if (!(fields.updateFlags & 0x20)) {
        end.scrollCaretHorizontally();
        end.scrollCaretIntoMargins();
    }
    end.repaintAtEnd();
    // Closed with the final caret position, so the undo step has the caret of both ends of the
    // bracket.
    document.undoHistory().close(caret.position());
    files.updateAutoRecovery();
    // Tests the argument of this outermost end, not the collected flags: 0x800 given to the begin
    // has already acted there.
    if (flags & 0x800)
        clearMultiLineBlockSelection();
    const int maxLength = buffer.maxLineLength();
    // The second argument is the change: growing from 80 to 95 columns emits (95, 15), and
    // shrinking emits a negative number.
    if (maxLength != fields.maxLineLengthAtBegin)
        Q_EMIT numberOfColumnsChanged(maxLength, maxLength - fields.maxLineLengthAtBegin);
    if ((fields.updateFlags & 0x1000) && fields.currentView)
        fields.currentView->updateVerticalRange();
    buffer.adjustFolds = true;
    end.runFollowUps();
    end.applyLevelFlags(flags);
    // Comes last, so receivers find the follow-ups done; one 0x40 in the collected flags silences
    // it for the whole bracket.
    if (!(fields.updateFlags & 0x40))
        Q_EMIT finished();
}

void CodeEdit::clearMultiLineBlockSelection()
{
    if (!selectionQueries.hasMultiLineBlockSelection())
        return;
    clearSelection();
    caret.leaveBlockMode();
    updateSelectionHighlight();
    requestRepaint();
}


void CodeEdit::insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record)
{
    if (!checkEditable())
        return;
    // Taken before ensurePosition(), so lines added to reach the position are part of the number
    // emitted below.
    const int linesBefore = buffer.lineCount();
    beginTransaction(0, 0);
    CodeEditBufferPosition at = position;
    if (fields.options.useTabs) {
        // Padding made of tabs has fewer characters than columns: with tab size 4, display column
        // 8 is buffer column 2 behind two tabs. The display position is therefore noted before the
        // padding and converted back after it.
        const CodeEditBufferPosition display = coordinates.bufferToDisplayPosition(position);
        editOperations.ensurePosition(position);
        at = coordinates.displayToBufferPosition(display);
    } else {
        editOperations.ensurePosition(position);
    }
    ++fields.editCount;
    const CodeEditBufferPosition after = buffer.insert(at, text);
    if (buffer.lineCount() > linesBefore)
        Q_EMIT numberOfLinesChanged(at.line + 1, buffer.lineCount() - linesBefore);
    setCaretPosition(after);
    // Recorded after the caret has moved, because the record also takes the caret position behind
    // the text.
    if (record)
        editOperations.recordAction(std::make_unique<CodeEditInsertAction>(text, at, caret.position()));
    endTransaction(0x82);
}

void CodeEdit::insertText(const QString &text)
{
    if (!checkEditable())
        return;
    beginTransaction(0, 0);
    if (selectionQueries.hasMultiLineBlockSelection()) {
        editOperations.insertColumnText(blockTopLeft(caret), blockRowCount(caret), text, false, true);
    } else {
        insertTextAt(caret.position(), text, true);
    }
    endTransaction(0x02);
}

void CodeEdit::deleteSelection()
{
    if (!checkEditable())
        return;
    beginTransaction(0, 3);
    // Nothing to delete, but the bracket is already open: each return below the begin has to end
    // it, or the depth never gets back to 0.
    if (!hasSelection() || caret.isZeroWidthBlock()) {
        endTransaction(0);
        return;
    }
    if (caret.selectionMode() == 1) {
        // The corners are read before the block is deleted, and sorted because the selection may
        // have been drawn in any direction.
        const int top = std::min(caret.anchorDisplay().line, caret.endDisplay().line);
        const int bottom = std::max(caret.anchorDisplay().line, caret.endDisplay().line);
        const int left = std::min(caret.anchorDisplay().column, caret.endDisplay().column);
        const int caretRow = coordinates.bufferToDisplayPosition(caret.position()).line;
        editOperations.deleteBlock(caret.anchorDisplay(), caret.endDisplay(), true);
        // A block of no width stays at the left edge: rows 3 to 6, columns 4 to 9 leave (3, 4) to
        // (6, 4). The caret keeps its row and is converted only now, since the deletion changed
        // the buffer columns.
        caret.storeBlockSelection({CodeEditBufferPosition(top, left), CodeEditBufferPosition(bottom, left)});
        setCaretPosition(coordinates.displayToBufferPosition(CodeEditBufferPosition(caretRow, left)));
        updateSelectionHighlight();
        endTransaction(0);
        return;
    }
    if (checkEditable()) {
        // The anchor lies behind the end when the selection was made backwards. The smaller
        // position is not shifted by the deletion, so the caret can go there afterwards.
        const CodeEditBufferPosition from = std::min(caret.selectionAnchor(), caret.selectionEnd());
        const CodeEditBufferPosition to = std::max(caret.selectionAnchor(), caret.selectionEnd());
        editOperations.deleteText(from, to, true);
        setCaretPosition(from);
        clearSelection();
        updateSelectionHighlight();
        requestRepaint();
    }
    endTransaction(0);
}

void CodeEdit::moveLines(int first, int count, int delta, bool record)
{
    if (count < 1 || first < 0 || first >= buffer.lineCount() || !checkEditable())
        return;
    // The record holds the move the buffer makes: a block or a target past
    // the document is cut to fit, and undo must reverse exactly that.
    count = std::min(count, buffer.lineCount() - first);
    // In a document of 10 lines, first 7 and count 5 become count 3, and delta is limited to -7 to
    // 0. Cutting the count first keeps the upper limit from falling below the lower one.
    delta = std::clamp(delta, -first, buffer.lineCount() - first - count);
    // Leaves before the bracket opens, so a move that goes nowhere makes no undo step.
    if (delta == 0)
        return;
    beginTransaction(0, 0);
    if (record)
        editOperations.recordAction(std::make_unique<CodeEditMoveLinesAction>(first, count, delta));
    buffer.moveLines(first, count, delta);
    endTransaction(0x02);
}

void CodeEdit::caretDownRow(int flags)
{
    // Starts from the preferred column, not the caret's own, so that passing a short line does not
    // lose the column. The step of one is made in display rows.
    const CodeEditBufferPosition display =
        coordinates.bufferToDisplayPosition(CodeEditBufferPosition(caret.position().line, caret.preferredColumn()));
    beginTransaction(flags, 0);
    setCaretPosition(coordinates.displayToBufferPosition(CodeEditBufferPosition(display.line + 1, display.column)));
    endTransaction(flags);
}

