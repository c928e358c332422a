/*
 * Finishes an outermost edit bracket by scrolling the caret into view, repainting and sending
 * language-server requests. The steps share `updateFlags`: both scroll methods add 0x82, whose
 * 0x02 bit is one of `WholeRepaintFlags`, so they have to run before repaintAtEnd for the scrolled
 * view to be repainted. runFollowUps reads other bits of the same field, while applyLevelFlags
 * works on the flags passed to it.
 */
#include "editor/core/codeedittransactionend.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditdelimitermatcher.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditpaintstate.h"
#include "editor/core/codeeditsearch.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/core/codeeditshared.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/document/codedocument.h"

#include <algorithm>
#include <cmath>

namespace {

// The flags that make the outermost end repaint the whole editor.
constexpr int WholeRepaintFlags = 0x02 | 0x08 | 0x10 | 0x800;

} // namespace

// Mixes two units: `x` and `width` are pixels in the text area, the left column counts characters.
// With cells of 8 pixels, left column 20, a left margin of 4 and x = -16, the new left column is
// -2 - 4 + 20 = 14, which puts the caret, at column 18, four cells inside.
void CodeEditTransactionEnd::scrollCaretHorizontally()
{
    CodeEditView *view = m_parts.viewState.currentView;
    const double characterWidth = m_parts.fonts.spaceWidth;
    // The width is a divisor below, so an unmeasured font ends the method here.
    if (!view || characterWidth <= 0)
        return;
    const CodeEditShared &shared = codeEditShared();
    const double x = m_parts.metrics.displayPositionToX(m_parts.coordinates.bufferToDisplayPosition(m_parts.caret.position()));
    const double width = view->textAreaWidth();
    const double left = view->leftColumn();
    int &updateFlags = m_parts.transactionState.updateFlags;
    if (x < 0) {
        m_parts.view.setLeftColumn(int(std::trunc(x / characterWidth - shared.leftMargin + left)));
        updateFlags |= 0x82;
    } else if (width > 0 && x + characterWidth > width) {
        // With width 800, x = 800, cells of 8, left column 0 and a right margin of 4 this gives 5:
        // the caret cell then ends at 768, four cells before the edge.
        m_parts.view.setLeftColumn(int(std::trunc(shared.rightMargin + ((x - width) / characterWidth + left) + 1)));
        updateFlags |= 0x82;
    }
}

void CodeEditTransactionEnd::scrollCaretIntoMargins()
{
    CodeEditView *view = m_parts.viewState.currentView;
    const CodeEditDisplayFlags &flags = m_parts.displayFlags;
    const CodeEditShared &shared = codeEditShared();
    if (!view || !shared.marginsEnabled || view->visibleRows() < 13 || flags.caretInTopMargin
        || flags.caretInBottomMargin)
        return;
    // Compares visible rows, not line numbers, since `topLine` counts rows too and folded lines
    // take none.
    const int row = m_parts.coordinates.lineToVisibleLine(m_parts.caret.position().line);
    const int top = view->topLine();
    const int rows = view->visibleRows();
    int &updateFlags = m_parts.transactionState.updateFlags;
    if (row - top <= shared.topMargin) {
        // The extra row takes the caret just past the margin, so the test above no longer holds:
        // margin 3, top 50 and row 52 give top 48, with the caret 4 rows down. Near the start of
        // the document the top stops at 0.
        m_parts.view.setTopLine(std::max(0, row - shared.topMargin - 1));
        updateFlags |= 0x82;
    } else if (row - top >= rows - shared.bottomMargin) {
        // With 40 rows, a margin of 3, top 0 and row 37 the new top is 1; the caret is then at row
        // 36 of the view, one short of the limit of 37.
        m_parts.view.setTopLine(row - rows + shared.bottomMargin + 1);
        updateFlags |= 0x82;
    }
}

void CodeEditTransactionEnd::repaintAtEnd()
{
    CodeEditDisplayFlags &flags = m_parts.displayFlags;
    CodeEditTransactionState &transaction = m_parts.transactionState;
    CodeEditBuffer &buffer = m_parts.document.buffer();
    const CodeEditBufferPosition caret = m_parts.caret.position();
    const bool matchesAfterEvery = m_parts.settings.options.mateMatchingMode == 2;
    // A match already shown has to be erased as much as a new one has to be drawn, and its
    // delimiters can lie far from the caret, so both cases repaint everything. While one is shown,
    // matchDelimiter is not called here.
    if (flags.delimiterMatchShown || (matchesAfterEvery && m_parts.delimiters.matchDelimiter(buffer.characterAt(caret)))) {
        transaction.updateFlags |= 0x02;
        m_parts.brackets.requestRepaint();
        return;
    }
    if (transaction.updateFlags & WholeRepaintFlags) {
        // A false answer means the row-wise repaint did not do the job, so the whole editor is
        // repainted instead.
        if (!m_parts.paintState.rowRepaint.repaintChangedRows({buffer, m_parts.viewState, transaction, m_parts.caret,
                                                                m_parts.selection, m_parts.search, m_parts.folding}))
            m_parts.brackets.requestRepaint();
        return;
    }
    const CodeEditBufferPosition before = transaction.caretAtBegin;
    if (caret == before)
        return;
    // Only the caret moved: the caret lines and the margin strip between the
    // old and the new caret line are enough.
    const bool wasBlinking = flags.caretBlinking;
    // Blinking is switched off and the timer stopped before the repaint, so the caret is not shown
    // again while its old place is cleared; the saved state is put back at the end.
    flags.caretBlinking = false;
    m_parts.timers.caretBlinkTimer.stop();
    if (flags.caretShown) {
        flags.caretShown = false;
        m_parts.caretView.repaintCaretLines();
    }
    CodeEditView *view = m_parts.viewState.currentView;
    if (caret.line != before.line && view) {
        const int first = m_parts.coordinates.lineToVisibleLine(std::min(caret.line, before.line)) - view->topLine();
        const int last = m_parts.coordinates.lineToVisibleLine(std::max(caret.line, before.line)) - view->topLine();
        const int lineHeight = m_parts.fonts.lineHeight;
        view->update(QRect(0, first * lineHeight, m_parts.metrics.marginWidth(), (last - first + 1) * lineHeight));
    }
    m_parts.view.setCaretEnabled(wasBlinking);
}

// The order matters: 0x08 first moves selection endpoint 1 to the caret, and the 0x10 test then
// sees the selection as it stands after that.
void CodeEditTransactionEnd::applyLevelFlags(int flags)
{
    if (flags & 0x08) {
        m_parts.caret.setSelectionEndpoint(1, m_parts.caret.position());
        m_parts.caret.updateSelectionHighlight();
    }
    if ((flags & 0x10) && m_parts.caret.hasSelection())
        clearSelectionForFlag();
    if (flags & 0x800)
        m_parts.view.clearMultiLineBlockSelection();
}

void CodeEditTransactionEnd::clearSelectionForFlag()
{
    // A block selection without width stays: it is a column caret.
    if (m_parts.caret.isZeroWidthBlock())
        return;
    m_parts.caret.clearSelection();
    m_parts.caret.updateSelectionHighlight();
    m_parts.brackets.requestRepaint();
}

void CodeEditTransactionEnd::runFollowUps()
{
    const int flags = m_parts.transactionState.updateFlags;
    CodeEditLanguageServerOperations &server = m_parts.languageServer;
    const bool suggestWhileTyping = codeEditSettings::boolean("Text Editor/Suggest Completion While Typing", false);
    // Old suggestions are dealt with before anything is requested, so the `showsSuggestionList`
    // test below sees only a list that survived this step.
    if (flags & 0x10000)
        server.hideSuggestions();
    else
        server.hideSuggestionsLeftBehind();
    bool refresh = flags & 0x4000;
    // A list still shown after typing is in the word it was answered for,
    // which has grown since: it is asked again for the word as it stands.
    if (!refresh && (flags & 0x8000))
        refresh = server.showsSuggestionList();
    if (!refresh && (flags & 0x8000) && suggestWhileTyping) {
        const bool withinWord = codeEditSettings::boolean("Text Editor/Code Completion Within Word", false);
        const QChar atCaret = m_parts.document.buffer().characterAt(m_parts.caret.position());
        // With the default of 3, "pr" asks for nothing and "pri" does. If a word character follows
        // the caret, the request also needs the within-word setting.
        refresh = server.wordLengthBeforeCaret() >= codeEditSettings::integer("Text Editor/Code Completion Characters", 3)
            && (withinWord || !isEditorWordCharacter(atCaret));
    }
    if (refresh)
        server.requestSuggestions(false);
    // 0x20000 asks for signature help regardless of settings, 0x40000 only when suggesting while
    // typing is on.
    if ((flags & 0x20000) || ((flags & 0x40000) && suggestWhileTyping))
        server.requestSignatureHelp();
    if ((flags & 0x100000) && codeEditSettings::boolean("Text Editor/Highlight References", false))
        server.requestDocumentHighlight();
}
