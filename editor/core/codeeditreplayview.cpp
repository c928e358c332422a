/*
 * Applies each step of a replayed undo or redo to the editor: caret and selection go straight to
 * the caret object, text changes raise the edit count and the update flags, and changes in line
 * count are reported to the host.
 */
#include "editor/core/codeeditreplayview.h"

#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeediteditoperations.h"
#include "editor/core/codeeditstate.h"

void CodeEditReplayView::restoreCaret(const CodeEditBufferPosition &position)
{
    m_caret.setPosition(position);
}

void CodeEditReplayView::restoreSelection(const CodeEditSelection &selection, int mode)
{
    m_caret.storeSelection(selection);
    m_caret.storeSelectionMode(mode);
    // A block selection gets its display ends from the restored buffer ends.
    if (mode == 1)
        m_caret.enterBlockMode();
    // Runs last, so the highlight follows the ends and the mode set above.
    m_caret.updateSelectionHighlight();
}

void CodeEditReplayView::textInserted(const CodeEditBufferPosition &at, int addedLines)
{
    ++m_transactionState.editCount;
    if (addedLines > 0)
        m_host.lineCountChanged(at.line + 1, addedLines);
    m_transactionState.updateFlags |= 0x82;
}

void CodeEditReplayView::aboutToRemoveText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to)
{
    // The snippet's placeholders live on its line, which a removal across
    // lines may delete: they go first.
    if (from.line != to.line)
        m_clearSnippet();
}

void CodeEditReplayView::textRemoved(const CodeEditBufferPosition &from, const CodeEditBufferPosition &,
                                     int removedLines)
{
    ++m_transactionState.editCount;
    if (removedLines > 0)
        m_host.lineCountChanged(from.column == 0 ? from.line + 1 : from.line + 2, -removedLines);
    m_transactionState.updateFlags |= 0x82;
}

void CodeEditReplayView::linesMoved()
{
    m_transactionState.updateFlags |= 0x02;
}
