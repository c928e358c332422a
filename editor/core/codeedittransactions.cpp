// The edit bracket of CodeEdit and the basic edits built on it: inserting a
// text, typing at the caret, deleting the selection and moving lines. The
// outermost bracket collects the undo records into one step and runs the
// costly consequences (scrolling, repainting, follow-up requests, finished())
// once at its end.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditshared.h"

#include <cmath>

namespace {

// The flags that make the outermost end repaint the whole editor.
constexpr int WholeRepaintFlags = 0x02 | 0x08 | 0x10 | 0x800;

bool isWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character == QLatin1Char('_');
}

} // namespace

void CodeEdit::beginTransaction(int n)
{
    beginTransaction(n << 9, 0);
}

void CodeEdit::beginTransaction(int flags, int kind)
{
    if (transactionDepth++ > 0)
        return;
    openTransaction = std::make_unique<CodeEditTransaction>(kind);
    openTransaction->setCaretBefore(caret);
    if (currentView) {
        const int offset = coordinates.lineToVisibleLine(caret.line) - currentView->topLine();
        const CodeEditShared &shared = codeEditShared();
        caretInTopMargin = offset <= shared.topMargin;
        caretInBottomMargin = offset >= currentView->visibleRows() - shared.bottomMargin;
    }
    if ((flags & 0x10) && hasSelection())
        clearSelectionForFlag();
    if (flags & 0x800)
        clearMultiLineBlockSelection();
    if (flags & 0x08) {
        const bool blockWithExtent = selectionMode == 1
            && (anchorDisplay.column != endDisplay.column || anchorDisplay.line != endDisplay.line);
        if (!(hasSelection() && (selectionMode == 0 || blockWithExtent)))
            setSelectionEndpoint(0, caret);
    }
    if (flags & 0x2000)
        buffer.adjustFolds = false;
    updateFlags = flags;
    caretAtBegin = caret;
    maxLineLengthAtBegin = buffer.maxLineLength();
}

void CodeEdit::endTransaction(int flags)
{
    updateFlags |= flags;
    if (--transactionDepth > 0) {
        applyLevelFlags(flags);
        return;
    }
    transactionDepth = 0;
    if (delimiterMatchShown) {
        delimiterMatchShown = false;
        updateFlags |= 0x02;
    }
    if (!(updateFlags & 0x20)) {
        scrollCaretHorizontally();
        scrollCaretIntoMargins();
    }
    repaintAtEnd();
    if (openTransaction && !openTransaction->isEmpty()) {
        openTransaction->caretAfter = caret;
        clearRedoHistory();
        undoStack.push_front(std::move(openTransaction));
    }
    openTransaction.reset();
    updateAutoRecovery();
    if (flags & 0x800)
        clearMultiLineBlockSelection();
    const int maxLength = buffer.maxLineLength();
    if (maxLength != maxLineLengthAtBegin)
        Q_EMIT numberOfColumnsChanged(maxLength, maxLength - maxLineLengthAtBegin);
    if ((updateFlags & 0x1000) && currentView)
        currentView->updateVerticalRange();
    buffer.adjustFolds = true;
    runFollowUps();
    applyLevelFlags(flags);
    if (!(updateFlags & 0x40))
        Q_EMIT finished();
}

void CodeEdit::scrollCaretHorizontally()
{
    if (!currentView || spaceWidth <= 0)
        return;
    const CodeEditShared &shared = codeEditShared();
    const double x = metrics.displayPositionToX(coordinates.bufferToDisplayPosition(caret));
    const double characterWidth = spaceWidth;
    const double width = currentView->textAreaWidth();
    const double left = currentView->leftColumn();
    if (x < 0) {
        setLeftColumn(int(std::trunc(x / spaceWidth - shared.leftMargin + left)));
        updateFlags |= 0x82;
    } else if (width > 0 && x + characterWidth > width) {
        setLeftColumn(int(std::trunc(shared.rightMargin + ((x - width) / spaceWidth + left) + 1)));
        updateFlags |= 0x82;
    }
}

void CodeEdit::scrollCaretIntoMargins()
{
    const CodeEditShared &shared = codeEditShared();
    if (!currentView || !shared.marginsEnabled || currentView->visibleRows() < 13 || caretInTopMargin
        || caretInBottomMargin)
        return;
    const int row = coordinates.lineToVisibleLine(caret.line);
    const int top = currentView->topLine();
    const int rows = currentView->visibleRows();
    if (row - top <= shared.topMargin) {
        setTopLine(std::max(0, row - shared.topMargin - 1));
        updateFlags |= 0x82;
    } else if (row - top >= rows - shared.bottomMargin) {
        setTopLine(row - rows + shared.bottomMargin + 1);
        updateFlags |= 0x82;
    }
}

void CodeEdit::repaintAtEnd()
{
    if (delimiterMatchShown || (options.mateMatchingMode == 2 && matchDelimiter(characterAt(caret)))) {
        updateFlags |= 0x02;
        requestRepaint();
        return;
    }
    if (updateFlags & WholeRepaintFlags) {
        requestRepaint();
        return;
    }
    if (caret == caretAtBegin)
        return;
    // Only the caret moved: the caret lines and the margin strip between the
    // old and the new caret line are enough.
    const bool wasBlinking = caretBlinking;
    caretBlinking = false;
    caretBlinkTimer.stop();
    if (caretShown) {
        caretShown = false;
        updateCaretLines();
    }
    if (caret.line != caretAtBegin.line && currentView) {
        const int first = coordinates.lineToVisibleLine(std::min(caret.line, caretAtBegin.line)) - currentView->topLine();
        const int last = coordinates.lineToVisibleLine(std::max(caret.line, caretAtBegin.line)) - currentView->topLine();
        currentView->update(QRect(0, first * lineHeight, metrics.marginWidth(), (last - first + 1) * lineHeight));
    }
    setCaretEnabled(wasBlinking);
}

void CodeEdit::runFollowUps()
{
    const bool suggestWhileTyping = codeEditSettings::boolean("Text Editor/Suggest Completion While Typing", false);
    if (updateFlags & 0x10000)
        hideSuggestions();
    bool refresh = updateFlags & 0x4000;
    if (!refresh && (updateFlags & 0x8000) && suggestWhileTyping) {
        const bool withinWord = codeEditSettings::boolean("Text Editor/Code Completion Within Word", false);
        refresh = wordLengthBeforeCaret() >= codeEditSettings::integer("Text Editor/Code Completion Characters", 3)
            && (withinWord || !isWordCharacter(characterAt(caret)));
    }
    if (refresh)
        requestSuggestions(false);
    if ((updateFlags & 0x20000) || ((updateFlags & 0x40000) && suggestWhileTyping))
        requestSignatureHelp();
    if ((updateFlags & 0x100000) && codeEditSettings::boolean("Text Editor/Highlight References", false))
        requestDocumentHighlight();
}

void CodeEdit::applyLevelFlags(int flags)
{
    if (flags & 0x08) {
        setSelectionEndpoint(1, caret);
        updateSelectionHighlight();
    }
    if ((flags & 0x10) && hasSelection())
        clearSelectionForFlag();
    if (flags & 0x800)
        clearMultiLineBlockSelection();
}

void CodeEdit::clearSelectionForFlag()
{
    // A block selection without width stays: it is a column caret.
    if (selectionMode == 1 && anchorDisplay.column == endDisplay.column)
        return;
    clearSelection();
    updateSelectionHighlight();
    requestRepaint();
}

bool CodeEdit::hasMultiLineBlockSelection() const
{
    return selectionMode == 1 && hasSelection() && anchorDisplay.line != endDisplay.line;
}

void CodeEdit::clearMultiLineBlockSelection()
{
    if (!hasMultiLineBlockSelection())
        return;
    clearSelection();
    selectionMode = 0;
    updateSelectionHighlight();
    requestRepaint();
}

void CodeEdit::recordAction(std::unique_ptr<CodeEditAction> action)
{
    if (!openTransaction)
        return;
    openTransaction->append(std::move(action));
    textChanged = true;
}

void CodeEdit::insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record)
{
    if (!checkEditable())
        return;
    const int linesBefore = buffer.lineCount();
    beginTransaction(0, 0);
    CodeEditBufferPosition at = position;
    if (options.useTabs) {
        const CodeEditBufferPosition display = coordinates.bufferToDisplayPosition(position);
        ensurePosition(position);
        at = coordinates.displayToBufferPosition(display);
    } else {
        ensurePosition(position);
    }
    ++editCount;
    const CodeEditBufferPosition after = buffer.insert(at, text);
    if (buffer.lineCount() > linesBefore)
        Q_EMIT numberOfLinesChanged(at.line + 1, buffer.lineCount() - linesBefore);
    setCaretPosition(after);
    if (record)
        recordAction(std::make_unique<CodeEditInsertAction>(text, at, caret));
    endTransaction(0x82);
}

void CodeEdit::insertText(const QString &text)
{
    if (!checkEditable())
        return;
    beginTransaction(0, 0);
    if (hasMultiLineBlockSelection()) {
        const CodeEditBufferPosition corner(std::min(anchorDisplay.line, endDisplay.line),
                                            std::min(anchorDisplay.column, endDisplay.column));
        insertColumnText(corner, std::abs(anchorDisplay.line - endDisplay.line) + 1, text, false, true);
    } else {
        insertTextAt(caret, text, true);
    }
    endTransaction(0x02);
}

void CodeEdit::deleteSelection()
{
    if (!checkEditable())
        return;
    beginTransaction(0, 3);
    if (!hasSelection() || (selectionMode == 1 && anchorDisplay.column == endDisplay.column)) {
        endTransaction(0);
        return;
    }
    if (selectionMode == 1) {
        const int top = std::min(anchorDisplay.line, endDisplay.line);
        const int bottom = std::max(anchorDisplay.line, endDisplay.line);
        const int left = std::min(anchorDisplay.column, endDisplay.column);
        const int caretRow = coordinates.bufferToDisplayPosition(caret).line;
        deleteBlock(anchorDisplay, endDisplay, true);
        anchorDisplay = CodeEditBufferPosition(top, left);
        endDisplay = CodeEditBufferPosition(bottom, left);
        selectionAnchor = coordinates.displayToBufferPosition(anchorDisplay);
        selectionEnd = coordinates.displayToBufferPosition(endDisplay);
        setCaretPosition(coordinates.displayToBufferPosition(CodeEditBufferPosition(caretRow, left)));
        updateSelectionHighlight();
        endTransaction(0);
        return;
    }
    if (checkEditable()) {
        const CodeEditBufferPosition from = std::min(selectionAnchor, selectionEnd);
        const CodeEditBufferPosition to = std::max(selectionAnchor, selectionEnd);
        deleteText(from, to, true);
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
    beginTransaction(0, 0);
    if (record)
        recordAction(std::make_unique<CodeEditMoveLinesAction>(first, count, delta));
    buffer.moveLines(first, count, delta);
    endTransaction(0x02);
}

void CodeEdit::caretDownRow(int flags)
{
    const CodeEditBufferPosition display = coordinates.bufferToDisplayPosition(CodeEditBufferPosition(caret.line, preferredColumn));
    beginTransaction(flags, 0);
    setCaretPosition(coordinates.displayToBufferPosition(CodeEditBufferPosition(display.line + 1, display.column)));
    endTransaction(flags);
}

void CodeEdit::requestSuggestions(bool) {}
