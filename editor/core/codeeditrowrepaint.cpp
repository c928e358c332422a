#include "editor/core/codeeditrowrepaint.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"

#include <algorithm>

namespace {

// The flags of an end that change the selection: its rows repaint too.
constexpr int SelectionFlags = 0x08 | 0x10 | 0x800;

} // namespace

void CodeEditRowRepaint::begin(CodeEdit &editor)
{
    for (std::size_t index = 0; index < m_topLines.size(); ++index) {
        const CodeEditView *view = editor.fields.views[index];
        m_topLines[index] = view ? view->topLine() : -1;
        m_leftColumns[index] = view ? view->leftColumn() : -1;
    }
    m_lineCount = editor.buffer.lineCount();
    m_caretLine = editor.fields.caret.line;
    m_hadSelection = editor.hasSelection();
    m_wholeAsked = false;
    m_highlightPattern = editor.search.highlightPattern();
    m_highlightWholeWords = editor.search.highlightWholeWords();
    editor.buffer.damage().reset();
}

bool CodeEditRowRepaint::keepsRowsInPlace(const CodeEdit &editor) const
{
    if (m_wholeAsked || (editor.fields.updateFlags & SelectionFlags) || m_hadSelection || editor.hasSelection())
        return false;
    if (editor.buffer.lineCount() != m_lineCount || editor.fields.caret.line != m_caretLine)
        return false;
    if (editor.search.highlightPattern() != m_highlightPattern
        || editor.search.highlightWholeWords() != m_highlightWholeWords)
        return false;
    // With a collapsed fold a row is no longer its line's index.
    if (editor.buffer.hasCollapsedFolds(0) || editor.buffer.hasCollapsedFolds(1))
        return false;
    for (std::size_t index = 0; index < m_topLines.size(); ++index) {
        const CodeEditView *view = editor.fields.views[index];
        if ((view ? view->topLine() : -1) != m_topLines[index] || (view ? view->leftColumn() : -1) != m_leftColumns[index])
            return false;
    }
    return editor.buffer.damage().isSpan();
}

bool CodeEditRowRepaint::repaintChangedRows(CodeEdit &editor)
{
    if (!keepsRowsInPlace(editor))
        return false;
    // The colouring the paint would run, run now: a change of the state at a
    // line's end recolours the lines below, and their rows repaint too.
    editor.folding.refreshFoldsBeforePaint();
    const CodeEditLineDamage &damage = editor.buffer.damage();
    if (!damage.isSpan() || editor.buffer.hasCollapsedFolds(0) || editor.buffer.hasCollapsedFolds(1))
        return false;
    notePaint(false);
    for (CodeEditView *view : editor.fields.views) {
        if (view)
            view->repaintRows(damage.first() - view->topLine(), damage.last() - view->topLine());
    }
    return true;
}
