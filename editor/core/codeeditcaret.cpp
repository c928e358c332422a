// The caret model (CodeEditCaret): the two primitives every caret change and
// programmatic selection pass through. And CodeEdit's side of it: the view
// the model tells, the vertical scrolling with margins and centring,
// expanding folds that hide the caret, the scroll commands and the caret
// blink.

#include "editor/core/codeeditcaret.h"

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditshared.h"

#include <QApplication>

namespace {

// Narrower than QChar::isSpace, which removeTrailingWhitespace uses: a no-break space is kept at
// the start of a line but removed at its end.
bool isBlank(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('\t');
}

} // namespace

const CodeEditBufferPosition &CodeEditCaret::position() const
{
    return m_position;
}

CodeEditSelection CodeEditCaret::selection() const
{
    return CodeEditSelection{m_selectionAnchor, m_selectionEnd};
}

int CodeEditCaret::preferredColumn() const
{
    return m_preferredColumn;
}

// A cleared selection has both ends at (-1, -1). Two equal, valid ends still count as a selection
// here, and the anchor may lie after the end.
bool CodeEditCaret::hasSelection() const
{
    return m_selectionAnchor.line >= 0 && m_selectionAnchor.column >= 0 && m_selectionEnd.line >= 0
        && m_selectionEnd.column >= 0;
}

bool CodeEditCaret::isSelecting() const
{
    return hasSelection() && !isZeroWidthBlock();
}

// Compares display columns, because with tabs the same screen column can be a different buffer
// column on each line. A block from display (2, 8) to (5, 8) spans four rows but no width.
bool CodeEditCaret::isZeroWidthBlock() const
{
    return m_selectionMode == 1 && m_anchorDisplay.column == m_endDisplay.column;
}

// Besides returning the bounded target, this sets m_preferredColumn, even if setPosition then
// finds that the caret need not move. The wanted column is stored before the line length cuts it:
// column 40 on a line of 10 characters gives a target column of 10 and a preferred column of 40.
CodeEditBufferPosition CodeEditCaret::clampedTarget(const CodeEditBufferPosition &position, bool exact)
{
    CodeEditBufferPosition target = position;
    // A view that was never shown has no visible rows; one row keeps the
    // bound inside the document.
    const int rows = std::max(1, m_view.caretViewRows());
    if (target.line < 0)
        target = m_coordinates.displayToBufferPosition(CodeEditBufferPosition(0, target.column));
    if (target.line >= m_buffer.lineCount() + rows - 1)
        target = m_coordinates.displayToBufferPosition(
            CodeEditBufferPosition(m_buffer.lineCount() + rows - 2, target.column));
    target.line = std::max(0, target.line);
    m_preferredColumn = std::max(0, target.column);
    // With virtual space, or for an exact request, the target may stay below the last line or to
    // the right of the text.
    if (!m_settings.options.virtualSpace && !exact) {
        const int lastRow = std::max(0, m_buffer.visibleLineCount(m_coordinates.currentViewIndex()) - 1);
        if (m_coordinates.lineToVisibleLine(target.line) > lastRow) {
            target = m_coordinates.displayToBufferPosition(CodeEditBufferPosition(lastRow, m_preferredColumn));
            m_preferredColumn = target.column;
        }
        // Only outside block mode is the column cut to the text, so a block's corner can lie
        // beyond the end of a short line. A missing line counts as empty and gives column 0.
        if (m_selectionMode == 0) {
            const CodeEditLine *line = m_buffer.lineAt(target.line);
            target.column = std::min(std::max(0, target.column), line ? int(line->text.size()) : 0);
        }
    }
    return target;
}

// Repaints on both sides of the assignment: first with the caret hidden at the old place, then
// shown at the new one. Swapping these steps would leave the old line without its repaint. A line
// change takes this path even if the caret is not blinking, because the highlighted line must move
// too.
void CodeEditCaret::moveTo(const CodeEditBufferPosition &target)
{
    const bool lineChange = m_displayFlags.highlightCursorLine && target.line != m_position.line;
    if (m_displayFlags.caretBlinking || lineChange) {
        if (m_displayFlags.caretShown || lineChange) {
            m_displayFlags.caretShown = false;
            m_view.repaintCaretLines();
        }
        m_position = target;
        m_displayFlags.caretShown = true;
        m_view.repaintCaretLines();
    } else {
        m_position = target;
    }
}

// The outer bracket closes with closeFlags even when setPosition returns early because the caret
// is already at the target.
void CodeEditCaret::moveInBracket(const CodeEditBufferPosition &target, int openFlags, int closeFlags)
{
    m_brackets.beginTransaction(openFlags, 0);
    setPosition(target);
    m_brackets.endTransaction(closeFlags);
}

void CodeEditCaret::setPosition(const CodeEditBufferPosition &position, bool exact)
{
    const CodeEditBufferPosition target = clampedTarget(position, exact);
    // An unchanged target also skips the scrolling. A caller that wants an unmoved caret brought
    // into view must use ensureVisible.
    if (target == m_position)
        return;
    m_brackets.beginTransaction(0, 0);
    const bool anyLineChange = target.line != m_position.line;
    moveTo(target);
    // Must follow moveTo, since the editor's ensureCaretVisible reads the caret's stored position.
    m_view.ensureCaretVisible(false);
    if (anyLineChange)
        m_view.caretLineChanged();
    m_brackets.endTransaction(0x180000);
}

void CodeEditCaret::ensureVisible(bool centre)
{
    m_view.ensureCaretVisible(centre);
}

// The ends are stored as given, without clamping, and the caret goes to the later one whatever
// their order. Block mode is left only after setPosition, so during the move the display ends are
// still kept up and the column is not cut to the text.
void CodeEditCaret::setSelection(const CodeEditSelection &selection, bool leaveBlockMode)
{
    m_brackets.beginTransaction(0, 0);
    setSelectionEndpoint(0, selection.first);
    setSelectionEndpoint(1, selection.second);
    setPosition(std::max(selection.first, selection.second));
    if (leaveBlockMode && m_selectionMode == 1)
        m_selectionMode = 0;
    m_view.updateSelectionHighlight();
    m_brackets.endTransaction(0x02);
}

// Index 0 is the anchor, any other value the end. The display ends are updated in block mode only;
// in the other mode they may be out of date, which is why enterBlockMode computes both afresh.
void CodeEditCaret::setSelectionEndpoint(int index, const CodeEditBufferPosition &position)
{
    (index == 0 ? m_selectionAnchor : m_selectionEnd) = position;
    if (m_selectionMode == 1)
        (index == 0 ? m_anchorDisplay : m_endDisplay) = m_coordinates.bufferToDisplayPosition(position);
}

// Changes the stored state only. The views learn of it through updateSelectionHighlight, which the
// caller must add, as dropSelection does.
void CodeEditCaret::clearSelection()
{
    m_selectionAnchor = m_selectionEnd = CodeEditBufferPosition(-1, -1);
    if (m_selectionMode == 1) {
        m_selectionMode = 0;
        m_anchorDisplay = m_endDisplay = CodeEditBufferPosition(-1, -1);
    }
}

// Stores without moving the caret, opening a bracket or telling the view. The display ends stay as
// they were, so in block mode they have to be stored separately.
void CodeEditCaret::storeSelection(const CodeEditSelection &ends)
{
    m_selectionAnchor = ends.first;
    m_selectionEnd = ends.second;
}

void CodeEditCaret::storeDisplayEnds(const CodeEditSelection &display)
{
    m_anchorDisplay = display.first;
    m_endDisplay = display.second;
}

// Here the display ends are the source and the buffer ends are derived from them; enterBlockMode
// converts the other way.
void CodeEditCaret::storeBlockSelection(const CodeEditSelection &display)
{
    m_selectionMode = 1;
    storeDisplayEnds(display);
    m_selectionAnchor = m_coordinates.displayToBufferPosition(display.first);
    m_selectionEnd = m_coordinates.displayToBufferPosition(display.second);
}

// The buffer ends stay, so the same anchor and end go on as an ordinary selection.
void CodeEditCaret::leaveBlockMode()
{
    m_selectionMode = 0;
}

void CodeEditCaret::enterBlockMode()
{
    m_selectionMode = 1;
    m_anchorDisplay = m_coordinates.bufferToDisplayPosition(m_selectionAnchor);
    m_endDisplay = m_coordinates.bufferToDisplayPosition(m_selectionEnd);
}

void CodeEditCaret::updateSelectionHighlight()
{
    m_view.updateSelectionHighlight();
}

// Returns whether anything was dropped. A block of zero width does not count: it is left in place
// and the result is false.
bool CodeEditCaret::dropSelection()
{
    if (!isSelecting())
        return false;
    clearSelection();
    updateSelectionHighlight();
    return true;
}

void CodeEditCaret::restore(const CodeEditBufferPosition &position)
{
    m_brackets.beginTransaction(0, 0);
    // The repaint is requested here because setPosition does nothing if the caret is already at
    // the position. Dropping the selection first also ends block mode, so the position is then cut
    // to the line's text.
    if (dropSelection())
        m_brackets.requestRepaint();
    setPosition(position);
    m_brackets.endTransaction(0);
}

void CodeEdit::setCaretPosition(const CodeEditBufferPosition &position, bool exact)
{
    caret.setPosition(position, exact);
}

void CodeEdit::setSelection(const CodeEditSelection &selection, bool leaveBlockMode)
{
    caret.setSelection(selection, leaveBlockMode);
}

// Expands the collapsed folds around the caret, then scrolls. The order matters: expanding changes
// which row the caret's line occupies, and testCaretVisible computes its scrolling from that row.
void CodeEdit::ensureCaretVisible(bool centre)
{
    beginTransaction(0, 0);
    const int viewIndex = coordinates.currentViewIndex();
    if (buffer.hasCollapsedFolds(viewIndex)) {
        folding.refreshFoldsBeforePaint();
        if (folding.isHiddenInCollapsedFold(caret.position().line, viewIndex)) {
            // Walking up, each fold start shallower than all seen so far
            // encloses the caret: the inner ones come first.
            std::vector<int> enclosing;
            const CodeEditLine *caretLine = buffer.lineAt(caret.position().line);
            int smallest = caretLine ? caretLine->foldLevel : 0;
            // From a caret line of level 3, with levels 3, 2, 2, 1, 0 above it, the walk considers
            // the first 2, the 1 and the 0, then stops. Of these, only collapsed fold starts are
            // collected, and none is expanded until the walk is over.
            for (int line = caret.position().line - 1; line >= 0 && smallest > 0; --line) {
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
    testCaretVisible(caret.position(), centre, false);
    endTransaction(0);
}

// The result tells whether the position lies outside the area within the margins, so true means
// that scrolling was needed, and false that it was not or that no rows are visible. With testOnly
// nothing moves.
bool CodeEdit::testCaretVisible(const CodeEditBufferPosition &position, bool centre, bool testOnly)
{
    if (!fields.currentView)
        return false;
    const CodeEditShared &shared = codeEditShared();
    const int row = coordinates.lineToVisibleLine(position.line);
    const int top = fields.currentView->topLine();
    const int rows = fields.currentView->visibleRows();
    // A far target is centred on request, or while a transaction is open whose update flags
    // contain 0x200. Otherwise the view scrolls just far enough.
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
        // scrollMiddle centres the caret's own line, not the position argument; ensureCaretVisible
        // passes the caret, so there the two agree.
        if (far && row < top - 5)
            scrollMiddle();
        else
            setTopLine(row - topMargin);
        return true;
    }
    if (row >= top + rows - bottomMargin) {
        if (testOnly)
            return true;
        // Without margins, at top 100 with 30 rows, rows 130 to 134 scroll by the least amount,
        // and a far target from row 135 on is centred.
        if (far && row >= farBelow)
            scrollMiddle();
        else
            setTopLine(row + bottomMargin - rows + 1);
        return true;
    }
    return false;
}

// Pulls the caret to the nearest visible row: with top 50 and 20 rows, row 45 becomes 50 and row
// 75 becomes 69. It starts from the preferred column, so passing over a short line does not lose
// the wanted column.
void CodeEdit::moveCaretYToVisibleArea()
{
    if (!fields.currentView)
        return;
    const CodeEditBufferPosition display =
        coordinates.bufferToDisplayPosition(CodeEditBufferPosition(caret.position().line, caret.preferredColumn()));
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
    setCaretPosition(caret.position());
}

// Up is the direction in which the text moves: the top line grows by one and later lines come into
// view.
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
    setTopLine(coordinates.lineToVisibleLine(caret.position().line));
}

void CodeEdit::scrollMiddle()
{
    const int rows = fields.currentView ? fields.currentView->visibleRows() : 0;
    setTopLine(coordinates.lineToVisibleLine(caret.position().line) - rows / 2);
}

void CodeEdit::scrollBottom()
{
    const int rows = fields.currentView ? fields.currentView->visibleRows() : 0;
    setTopLine(coordinates.lineToVisibleLine(caret.position().line) - rows + 1);
}

void CodeEdit::lineScrollUp()
{
    beginTransaction(0, 0);
    scrollUp();
    // Has to come after the scroll, because it compares the caret with the new top line. A caret
    // that is still visible stays where it is.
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

// At column 0 the result is a null QChar; the previous line's end is not looked at.
QChar CodeEdit::characterBeforeCaret() const
{
    if (caret.position().column == 0)
        return QChar();
    return characterAt(CodeEditBufferPosition(caret.position().line, caret.position().column - 1));
}

// Works through the selection, so it replaces the one in place and moves the caret. A line holding
// only blanks is selected in full.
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

// The record must belong to the given line; this is not checked. For "ab" followed by two spaces,
// last stops at 1 and columns 2 to 4 are deleted; for a blank line it reaches -1 and everything
// goes.
void CodeEdit::removeTrailingWhitespace(int line, CodeEditLine *record)
{
    if (!record)
        return;
    int last = int(record->text.size()) - 1;
    while (last >= 0 && record->text.at(last).isSpace())
        --last;
    // Editability is asked about only when there is something to remove.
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
    caret.restore(position);
}

// caretOff leaves caretShown false, so the toggle below shows the caret on the first call after
// it.
void CodeEdit::caretOn()
{
    fields.caretBlinking = true;
    const int style = overwriteMode() ? fields.options.overwriteCaretStyle : fields.options.insertCaretStyle;
    if (style & 0x4) {
        const int flashTime = QApplication::cursorFlashTime();
        if (flashTime > 0) {
            fields.caretBlinkTimer.setSingleShot(true);
            // cursorFlashTime covers a whole on and off cycle, so each phase gets half: 1000 ms
            // gives 500 ms. With a value of 0 or less the timer is not started and the caret does
            // not blink.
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
    // Cleared as well as stopping the timer, so that a blinkSlot call that still arrives returns
    // at once.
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
    // Style and flash time are read again at each blink. The timer fires once per start, so
    // returning here without starting it ends the blinking when the style no longer asks for it.
    const int style = overwriteMode() ? fields.options.overwriteCaretStyle : fields.options.insertCaretStyle;
    if (!(style & 0x4))
        return;
    fields.caretShown = !fields.caretShown;
    // A blink changes the caret's cell alone.
    editOperations.updateCaretCells();
    const int flashTime = QApplication::cursorFlashTime();
    if (flashTime > 0) {
        fields.caretBlinkTimer.setSingleShot(true);
        fields.caretBlinkTimer.start(flashTime / 2);
    }
}
