// The edit bracket of CodeEdit and the basic edits built on it: inserting a
// text, typing at the caret, deleting the selection and moving lines. The
// outermost bracket collects the undo records into one step and runs the
// costly consequences (scrolling, repainting, follow-up requests, finished())
// once at its end.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditselectioncontent.h"
#include "editor/core/codeeditsearch.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditshared.h"

#include <algorithm>
#include <cmath>

namespace {

// The flags that make the outermost end repaint the whole editor.
constexpr int WholeRepaintFlags = 0x02 | 0x08 | 0x10 | 0x800;

} // namespace

// Named: the library is compiled in unity batches.
namespace editortransactions {

// The deferred work of a transaction's end: keeping the caret inside the
// view and its margins, repainting what changed, and the selection flags
// every end applies.
class TransactionEnd
{
public:
    explicit TransactionEnd(CodeEdit &editor) : m_editor(editor) {}

    void scrollCaretHorizontally();
    void scrollCaretIntoMargins();
    void repaintAtEnd();
    void applyLevelFlags(int flags);
    // Clears the selection for flag 0x10 (a column caret stays).
    void clearSelectionForFlag();

private:
    CodeEdit &m_editor;
};

void TransactionEnd::scrollCaretHorizontally()
{
    if (!m_editor.fields.currentView || m_editor.fields.spaceWidth <= 0)
        return;
    const CodeEditShared &shared = codeEditShared();
    const double x = m_editor.metrics.displayPositionToX(m_editor.coordinates.bufferToDisplayPosition(m_editor.caret.position()));
    const double characterWidth = m_editor.fields.spaceWidth;
    const double width = m_editor.fields.currentView->textAreaWidth();
    const double left = m_editor.fields.currentView->leftColumn();
    if (x < 0) {
        m_editor.setLeftColumn(int(std::trunc(x / m_editor.fields.spaceWidth - shared.leftMargin + left)));
        m_editor.fields.updateFlags |= 0x82;
    } else if (width > 0 && x + characterWidth > width) {
        m_editor.setLeftColumn(int(std::trunc(shared.rightMargin + ((x - width) / m_editor.fields.spaceWidth + left) + 1)));
        m_editor.fields.updateFlags |= 0x82;
    }
}

void TransactionEnd::scrollCaretIntoMargins()
{
    const CodeEditShared &shared = codeEditShared();
    if (!m_editor.fields.currentView || !shared.marginsEnabled || m_editor.fields.currentView->visibleRows() < 13
        || m_editor.fields.caretInTopMargin || m_editor.fields.caretInBottomMargin)
        return;
    const int row = m_editor.coordinates.lineToVisibleLine(m_editor.caret.position().line);
    const int top = m_editor.fields.currentView->topLine();
    const int rows = m_editor.fields.currentView->visibleRows();
    if (row - top <= shared.topMargin) {
        m_editor.setTopLine(std::max(0, row - shared.topMargin - 1));
        m_editor.fields.updateFlags |= 0x82;
    } else if (row - top >= rows - shared.bottomMargin) {
        m_editor.setTopLine(row - rows + shared.bottomMargin + 1);
        m_editor.fields.updateFlags |= 0x82;
    }
}

void TransactionEnd::repaintAtEnd()
{
    const CodeEditBufferPosition caret = m_editor.caret.position();
    const bool matchesAfterEvery = m_editor.fields.options.mateMatchingMode == 2;
    if (m_editor.fields.delimiterMatchShown
        || (matchesAfterEvery && m_editor.delimiters.matchDelimiter(m_editor.characterAt(caret)))) {
        m_editor.fields.updateFlags |= 0x02;
        m_editor.requestRepaint();
        return;
    }
    if (m_editor.fields.updateFlags & WholeRepaintFlags) {
        if (!m_editor.paintState.rowRepaint.repaintChangedRows(
                {m_editor.buffer, m_editor.fields, m_editor.fields, m_editor.caret, m_editor.selectionQueries, m_editor.search, m_editor.folding}))
            m_editor.requestRepaint();
        return;
    }
    const CodeEditBufferPosition before = m_editor.fields.caretAtBegin;
    if (caret == before)
        return;
    // Only the caret moved: the caret lines and the margin strip between the
    // old and the new caret line are enough.
    const bool wasBlinking = m_editor.fields.caretBlinking;
    m_editor.fields.caretBlinking = false;
    m_editor.fields.caretBlinkTimer.stop();
    if (m_editor.fields.caretShown) {
        m_editor.fields.caretShown = false;
        m_editor.editOperations.updateCaretLines();
    }
    CodeEditView *view = m_editor.fields.currentView;
    if (caret.line != before.line && view) {
        const int first = m_editor.coordinates.lineToVisibleLine(std::min(caret.line, before.line)) - view->topLine();
        const int last = m_editor.coordinates.lineToVisibleLine(std::max(caret.line, before.line)) - view->topLine();
        const int lineHeight = m_editor.fields.lineHeight;
        view->update(QRect(0, first * lineHeight, m_editor.metrics.marginWidth(), (last - first + 1) * lineHeight));
    }
    m_editor.setCaretEnabled(wasBlinking);
}

void TransactionEnd::applyLevelFlags(int flags)
{
    if (flags & 0x08) {
        m_editor.setSelectionEndpoint(1, m_editor.caret.position());
        m_editor.updateSelectionHighlight();
    }
    if ((flags & 0x10) && m_editor.hasSelection())
        clearSelectionForFlag();
    if (flags & 0x800)
        m_editor.clearMultiLineBlockSelection();
}

void TransactionEnd::clearSelectionForFlag()
{
    // A block selection without width stays: it is a column caret.
    if (m_editor.caret.isZeroWidthBlock())
        return;
    m_editor.clearSelection();
    m_editor.updateSelectionHighlight();
    m_editor.requestRepaint();
}

} // namespace editortransactions

using editortransactions::TransactionEnd;

void CodeEdit::beginTransaction(int n)
{
    beginTransaction(n << 9, 0);
}

void CodeEdit::beginTransaction(int flags, int kind)
{
    if (fields.transactionDepth++ > 0)
        return;
    document.undoHistory().open(kind, caret.position());
    // Before the selection changes below: a selection there repaints it all.
    paintState.rowRepaint.begin({buffer, fields, fields, caret, selectionQueries, search, folding});
    if (fields.currentView) {
        const int offset = coordinates.lineToVisibleLine(caret.position().line) - fields.currentView->topLine();
        const CodeEditShared &shared = codeEditShared();
        fields.caretInTopMargin = offset <= shared.topMargin;
        fields.caretInBottomMargin = offset >= fields.currentView->visibleRows() - shared.bottomMargin;
    }
    if ((flags & 0x10) && hasSelection())
        TransactionEnd(*this).clearSelectionForFlag();
    if (flags & 0x800)
        clearMultiLineBlockSelection();
    if (flags & 0x08) {
        const bool blockWithExtent = caret.selectionMode() == 1
            && (caret.anchorDisplay().column != caret.endDisplay().column || caret.anchorDisplay().line != caret.endDisplay().line);
        if (!(hasSelection() && (caret.selectionMode() == 0 || blockWithExtent)))
            setSelectionEndpoint(0, caret.position());
    }
    if (flags & 0x2000)
        buffer.adjustFolds = false;
    fields.updateFlags = flags;
    fields.caretAtBegin = caret.position();
    fields.maxLineLengthAtBegin = buffer.maxLineLength();
}

namespace {

// The language-server requests and pop-up changes the outermost transaction
// asked for, run once at its end.
void runFollowUps(CodeEdit &editor)
{
    const bool suggestWhileTyping = codeEditSettings::boolean("Text Editor/Suggest Completion While Typing", false);
    if (editor.fields.updateFlags & 0x10000)
        editor.languageServer.hideSuggestions();
    bool refresh = editor.fields.updateFlags & 0x4000;
    if (!refresh && (editor.fields.updateFlags & 0x8000) && suggestWhileTyping) {
        const bool withinWord = codeEditSettings::boolean("Text Editor/Code Completion Within Word", false);
        refresh = editor.languageServer.wordLengthBeforeCaret() >= codeEditSettings::integer("Text Editor/Code Completion Characters", 3)
            && (withinWord || !isEditorWordCharacter(editor.characterAt(editor.caret.position())));
    }
    if (refresh)
        editor.languageServer.requestSuggestions(false);
    if ((editor.fields.updateFlags & 0x20000) || ((editor.fields.updateFlags & 0x40000) && suggestWhileTyping))
        editor.languageServer.requestSignatureHelp();
    if ((editor.fields.updateFlags & 0x100000) && codeEditSettings::boolean("Text Editor/Highlight References", false))
        editor.languageServer.requestDocumentHighlight();
}

} // namespace

void CodeEdit::endTransaction(int flags)
{
    fields.updateFlags |= flags;
    TransactionEnd end(*this);
    if (--fields.transactionDepth > 0) {
        end.applyLevelFlags(flags);
        return;
    }
    fields.transactionDepth = 0;
    if (fields.delimiterMatchShown) {
        fields.delimiterMatchShown = false;
        fields.updateFlags |= 0x02;
    }
    if (!(fields.updateFlags & 0x20)) {
        end.scrollCaretHorizontally();
        end.scrollCaretIntoMargins();
    }
    end.repaintAtEnd();
    document.undoHistory().close(caret.position());
    files.updateAutoRecovery();
    if (flags & 0x800)
        clearMultiLineBlockSelection();
    const int maxLength = buffer.maxLineLength();
    if (maxLength != fields.maxLineLengthAtBegin)
        Q_EMIT numberOfColumnsChanged(maxLength, maxLength - fields.maxLineLengthAtBegin);
    if ((fields.updateFlags & 0x1000) && fields.currentView)
        fields.currentView->updateVerticalRange();
    buffer.adjustFolds = true;
    runFollowUps(*this);
    end.applyLevelFlags(flags);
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
    const int linesBefore = buffer.lineCount();
    beginTransaction(0, 0);
    CodeEditBufferPosition at = position;
    if (fields.options.useTabs) {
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
    if (!hasSelection() || caret.isZeroWidthBlock()) {
        endTransaction(0);
        return;
    }
    if (caret.selectionMode() == 1) {
        const int top = std::min(caret.anchorDisplay().line, caret.endDisplay().line);
        const int bottom = std::max(caret.anchorDisplay().line, caret.endDisplay().line);
        const int left = std::min(caret.anchorDisplay().column, caret.endDisplay().column);
        const int caretRow = coordinates.bufferToDisplayPosition(caret.position()).line;
        editOperations.deleteBlock(caret.anchorDisplay(), caret.endDisplay(), true);
        caret.storeBlockSelection({CodeEditBufferPosition(top, left), CodeEditBufferPosition(bottom, left)});
        setCaretPosition(coordinates.displayToBufferPosition(CodeEditBufferPosition(caretRow, left)));
        updateSelectionHighlight();
        endTransaction(0);
        return;
    }
    if (checkEditable()) {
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
    delta = std::clamp(delta, -first, buffer.lineCount() - first - count);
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
    const CodeEditBufferPosition display =
        coordinates.bufferToDisplayPosition(CodeEditBufferPosition(caret.position().line, caret.preferredColumn()));
    beginTransaction(flags, 0);
    setCaretPosition(coordinates.displayToBufferPosition(CodeEditBufferPosition(display.line + 1, display.column)));
    endTransaction(flags);
}

