#include "editor/core/codeeditrowrepaint.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditfolding.h"
#include "editor/core/codeeditsearch.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codeeditbuffer.h"

#include <algorithm>

namespace {

// The flags of an end that change the selection: its rows repaint too.
constexpr int SelectionFlags = 0x08 | 0x10 | 0x800;

} // namespace

void CodeEditRowRepaint::begin(const CodeEditRowRepaintParts &parts)
{
    for (std::size_t index = 0; index < m_topLines.size(); ++index) {
        const CodeEditView *view = parts.viewState.views[index];
        m_topLines[index] = view ? view->topLine() : -1;
        m_leftColumns[index] = view ? view->leftColumn() : -1;
    }
    m_lineCount = parts.buffer.lineCount();
    m_caretLine = parts.caret.position().line;
    m_hadSelection = parts.selection.hasSelection();
    m_wholeAsked = false;
    m_highlightPattern = parts.search.highlightPattern();
    m_highlightWholeWords = parts.search.highlightWholeWords();
    parts.buffer.damage().reset();
}

bool CodeEditRowRepaint::keepsRowsInPlace(const CodeEditRowRepaintParts &parts) const
{
    if (m_wholeAsked || (parts.transactionState.updateFlags & SelectionFlags) || m_hadSelection
        || parts.selection.hasSelection())
        return false;
    if (parts.buffer.lineCount() != m_lineCount || parts.caret.position().line != m_caretLine)
        return false;
    if (parts.search.highlightPattern() != m_highlightPattern
        || parts.search.highlightWholeWords() != m_highlightWholeWords)
        return false;
    // With a collapsed fold a row is no longer its line's index.
    if (parts.buffer.hasCollapsedFolds(0) || parts.buffer.hasCollapsedFolds(1))
        return false;
    for (std::size_t index = 0; index < m_topLines.size(); ++index) {
        const CodeEditView *view = parts.viewState.views[index];
        if ((view ? view->topLine() : -1) != m_topLines[index] || (view ? view->leftColumn() : -1) != m_leftColumns[index])
            return false;
    }
    return parts.buffer.damage().isSpan();
}

bool CodeEditRowRepaint::repaintChangedRows(const CodeEditRowRepaintParts &parts)
{
    if (!keepsRowsInPlace(parts))
        return false;
    // The colouring the paint would run, run now: a change of the state at a
    // line's end recolours the lines below, and their rows repaint too.
    parts.folding.refreshFoldsBeforePaint();
    const CodeEditLineDamage &damage = parts.buffer.damage();
    if (!damage.isSpan() || parts.buffer.hasCollapsedFolds(0) || parts.buffer.hasCollapsedFolds(1))
        return false;
    notePaint(false);
    for (CodeEditView *view : parts.viewState.views) {
        if (view)
            view->repaintRows(damage.first() - view->topLine(), damage.last() - view->topLine());
    }
    return true;
}
