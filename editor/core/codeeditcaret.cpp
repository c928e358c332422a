// Placing the caret of CodeEdit and keeping it in view: the two primitives
// every caret change and programmatic selection pass through, the vertical
// scrolling with margins and centring, expanding folds that hide the caret,
// the scroll commands and the caret blink.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditshared.h"

#include <QApplication>
#include <QScrollBar>

namespace {

bool isBlank(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('\t');
}

} // namespace

void CodeEdit::setCaretPosition(const CodeEditBufferPosition &position, bool exact)
{
    CodeEditBufferPosition target = position;
    // An editor that was never shown has no visible rows; one row keeps the
    // bound inside the document.
    const int rows = std::max(1, fields.currentView ? fields.currentView->visibleRows() : 1);
    if (target.line < 0)
        target = coordinates.displayToBufferPosition(CodeEditBufferPosition(0, target.column));
    if (target.line >= buffer.lineCount() + rows - 1)
        target =
            coordinates.displayToBufferPosition(CodeEditBufferPosition(buffer.lineCount() + rows - 2, target.column));
    target.line = std::max(0, target.line);
    fields.preferredColumn = std::max(0, target.column);
    if (!fields.options.virtualSpace && !exact) {
        const int lastRow = std::max(0, buffer.visibleLineCount(coordinates.currentViewIndex()) - 1);
        if (coordinates.lineToVisibleLine(target.line) > lastRow) {
            target = coordinates.displayToBufferPosition(CodeEditBufferPosition(lastRow, fields.preferredColumn));
            fields.preferredColumn = target.column;
        }
        if (fields.selectionMode == 0) {
            const CodeEditLine *line = buffer.lineAt(target.line);
            target.column = std::min(std::max(0, target.column), line ? int(line->text.size()) : 0);
        }
    }
    if (target == fields.caret)
        return;
    beginTransaction(0, 0);
    const bool lineChange = fields.highlightCursorLine && target.line != fields.caret.line;
    const bool anyLineChange = target.line != fields.caret.line;
    if (fields.caretBlinking || lineChange) {
        if (fields.caretShown || lineChange) {
            fields.caretShown = false;
            editOperations.updateCaretLines();
        }
        fields.caret = target;
        fields.caretShown = true;
        editOperations.updateCaretLines();
    } else {
        fields.caret = target;
    }
    ensureCaretVisible(false);
    if (anyLineChange && fields.options.showCaretInScrollBar) {
        for (CodeEditView *each : fields.views) {
            if (each)
                each->verticalScrollBar()->update();
        }
    }
    if (anyLineChange)
        editOperations.clearSnippet();
    endTransaction(0x180000);
}

void CodeEdit::setSelection(const CodeEditSelection &selection, bool leaveBlockMode)
{
    beginTransaction(0, 0);
    setSelectionEndpoint(0, selection.first);
    setSelectionEndpoint(1, selection.second);
    setCaretPosition(std::max(selection.first, selection.second));
    if (leaveBlockMode && fields.selectionMode == 1)
        fields.selectionMode = 0;
    updateSelectionHighlight();
    endTransaction(0x02);
}

void CodeEdit::ensureCaretVisible(bool centre)
{
    beginTransaction(0, 0);
    const int viewIndex = coordinates.currentViewIndex();
    if (buffer.hasCollapsedFolds(viewIndex)) {
        folding.refreshFoldsBeforePaint();
        if (folding.isHiddenInCollapsedFold(fields.caret.line, viewIndex)) {
            // Walking up, each fold start shallower than all seen so far
            // encloses the caret: the inner ones come first.
            std::vector<int> enclosing;
            const CodeEditLine *caretLine = buffer.lineAt(fields.caret.line);
            int smallest = caretLine ? caretLine->foldLevel : 0;
            for (int line = fields.caret.line - 1; line >= 0 && smallest > 0; --line) {
                const CodeEditLine *record = buffer.lineAt(line);
                if (!record || record->foldLevel >= smallest)
                    continue;
                smallest = record->foldLevel;
                if (record->startsFold() && buffer.isCollapsed(line, viewIndex))
                    enclosing.push_back(line);
            }
            for (const int line : enclosing) {
                beginTransaction(0, 0);
                folding.expandFold(line, viewIndex);
                endTransaction(0x1802);
            }
        }
    }
    testCaretVisible(fields.caret, centre, false);
    endTransaction(0);
}

bool CodeEdit::testCaretVisible(const CodeEditBufferPosition &position, bool centre, bool testOnly)
{
    if (!fields.currentView)
        return false;
    const CodeEditShared &shared = codeEditShared();
    const int row = coordinates.lineToVisibleLine(position.line);
    const int top = fields.currentView->topLine();
    const int rows = fields.currentView->visibleRows();
    const bool far = centre || (fields.transactionDepth > 0 && (fields.updateFlags & 0x200));
    if (rows < 1) {
        if (!testOnly)
            setTopLine(shared.marginsEnabled ? row - shared.topMargin : row);
        return false;
    }
    const int topMargin = shared.marginsEnabled ? shared.topMargin : 0;
    const int bottomMargin = shared.marginsEnabled ? shared.bottomMargin : 0;
    // Without margins a far target lies 5 rows beyond the view; with them 5
    // rows beyond its top.
    const int farBelow = shared.marginsEnabled ? top + 5 : top + rows + 5;
    if (row < top + topMargin) {
        if (testOnly)
            return true;
        if (far && row < top - 5)
            scrollMiddle();
        else
            setTopLine(row - topMargin);
        return true;
    }
    if (row >= top + rows - bottomMargin) {
        if (testOnly)
            return true;
        if (far && row >= farBelow)
            scrollMiddle();
        else
            setTopLine(row + bottomMargin - rows + 1);
        return true;
    }
    return false;
}

void CodeEdit::moveCaretYToVisibleArea()
{
    if (!fields.currentView)
        return;
    const CodeEditBufferPosition display =
        coordinates.bufferToDisplayPosition(CodeEditBufferPosition(fields.caret.line, fields.preferredColumn));
    const int top = fields.currentView->topLine();
    const int rows = fields.currentView->visibleRows();
    int row = display.line;
    if (row < top)
        row = top;
    else if (row >= top + rows)
        row = top + rows - 1;
    else
        return;
    setCaretPosition(coordinates.displayToBufferPosition(CodeEditBufferPosition(row, display.column)));
}

void CodeEdit::scrollWindow(int rows)
{
    beginTransaction(0x20, 0);
    setTopLine(topLine() + rows);
    endTransaction(0);
}

void CodeEdit::downLine()
{
    setCaretPosition(fields.caret);
}

void CodeEdit::scrollUp()
{
    scrollWindow(1);
}

void CodeEdit::scrollDown()
{
    scrollWindow(-1);
}

void CodeEdit::scrollTop()
{
    setTopLine(coordinates.lineToVisibleLine(fields.caret.line));
}

void CodeEdit::scrollMiddle()
{
    const int rows = fields.currentView ? fields.currentView->visibleRows() : 0;
    setTopLine(coordinates.lineToVisibleLine(fields.caret.line) - rows / 2);
}

void CodeEdit::scrollBottom()
{
    const int rows = fields.currentView ? fields.currentView->visibleRows() : 0;
    setTopLine(coordinates.lineToVisibleLine(fields.caret.line) - rows + 1);
}

void CodeEdit::lineScrollUp()
{
    beginTransaction(0, 0);
    scrollUp();
    moveCaretYToVisibleArea();
    endTransaction(0);
}

void CodeEdit::lineScrollDown()
{
    beginTransaction(0, 0);
    scrollDown();
    moveCaretYToVisibleArea();
    endTransaction(0);
}

QChar CodeEdit::characterAt(const CodeEditBufferPosition &position) const
{
    return buffer.characterAt(position);
}

QChar CodeEdit::characterBeforeCaret() const
{
    if (fields.caret.column == 0)
        return QChar();
    return characterAt(CodeEditBufferPosition(fields.caret.line, fields.caret.column - 1));
}

void CodeEdit::removeLeadingWhitespace(int line)
{
    const CodeEditLine *record = buffer.lineAt(line);
    if (line < 0 || !record)
        return;
    int count = 0;
    while (count < record->text.size() && isBlank(record->text.at(count)))
        ++count;
    beginTransaction(0, 0);
    setSelection({CodeEditBufferPosition(line, 0), CodeEditBufferPosition(line, count)}, true);
    // An empty selection deletes nothing; the caret still goes to the start.
    deleteSelection();
    endTransaction(0);
}

void CodeEdit::removeTrailingWhitespace(int line, CodeEditLine *record)
{
    if (!record)
        return;
    int last = int(record->text.size()) - 1;
    while (last >= 0 && record->text.at(last).isSpace())
        --last;
    if (last + 1 >= record->text.size() || !checkEditable())
        return;
    beginTransaction(0, 0);
    editOperations.deleteText(CodeEditBufferPosition(line, last + 1), CodeEditBufferPosition(line, int(record->text.size())), true);
    endTransaction(0);
}

void CodeEdit::appendTipText(const QString &text)
{
    fields.tipText = fields.tipText.isEmpty() ? text : fields.tipText + QLatin1Char('\n') + text;
}

void CodeEdit::restoreCaret(const CodeEditBufferPosition &position)
{
    beginTransaction(0, 0);
    if (hasSelection() && (fields.selectionMode == 0 || fields.anchorDisplay.column != fields.endDisplay.column)) {
        clearSelection();
        updateSelectionHighlight();
        requestRepaint();
    }
    setCaretPosition(position);
    endTransaction(0);
}

void CodeEdit::caretOn()
{
    fields.caretBlinking = true;
    const int style = overwriteMode() ? fields.options.overwriteCaretStyle : fields.options.insertCaretStyle;
    if (style & 0x4) {
        const int flashTime = QApplication::cursorFlashTime();
        if (flashTime > 0) {
            fields.caretBlinkTimer.setSingleShot(true);
            fields.caretBlinkTimer.start(flashTime / 2);
        }
        fields.caretShown = !fields.caretShown;
        editOperations.updateCaretLines();
    } else if (!fields.caretShown) {
        fields.caretShown = true;
        editOperations.updateCaretLines();
    }
}

void CodeEdit::caretOff()
{
    fields.caretBlinking = false;
    fields.caretBlinkTimer.stop();
    if (fields.caretShown) {
        fields.caretShown = false;
        editOperations.updateCaretLines();
    }
}

void CodeEdit::blinkSlot()
{
    if (!fields.caretBlinking)
        return;
    const int style = overwriteMode() ? fields.options.overwriteCaretStyle : fields.options.insertCaretStyle;
    if (!(style & 0x4))
        return;
    fields.caretShown = !fields.caretShown;
    editOperations.updateCaretLines();
    const int flashTime = QApplication::cursorFlashTime();
    if (flashTime > 0) {
        fields.caretBlinkTimer.setSingleShot(true);
        fields.caretBlinkTimer.start(flashTime / 2);
    }
}
