#include "editor/core/codeeditreplayview.h"

#include "editor/core/codeedit.h"

void CodeEditReplayView::restoreCaret(const CodeEditBufferPosition &position)
{
    m_editor.setCaretPosition(position);
}

void CodeEditReplayView::restoreSelection(const CodeEditSelection &selection, int mode)
{
    CodeEditState &fields = m_editor.fields;
    fields.selectionAnchor = selection.first;
    fields.selectionEnd = selection.second;
    fields.selectionMode = mode;
    if (fields.selectionMode == 1) {
        fields.anchorDisplay = m_editor.coordinates.bufferToDisplayPosition(selection.first);
        fields.endDisplay = m_editor.coordinates.bufferToDisplayPosition(selection.second);
    }
    m_editor.updateSelectionHighlight();
}

void CodeEditReplayView::textInserted(const CodeEditBufferPosition &at, int addedLines)
{
    ++m_editor.fields.editCount;
    if (addedLines > 0)
        Q_EMIT m_editor.numberOfLinesChanged(at.line + 1, addedLines);
    m_editor.fields.updateFlags |= 0x82;
}

void CodeEditReplayView::aboutToRemoveText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to)
{
    // The snippet's placeholders live on its line, which a removal across
    // lines may delete: they go first.
    if (from.line != to.line)
        m_editor.editOperations.clearSnippet();
}

void CodeEditReplayView::textRemoved(const CodeEditBufferPosition &from, const CodeEditBufferPosition &,
                                     int removedLines)
{
    ++m_editor.fields.editCount;
    if (removedLines > 0)
        Q_EMIT m_editor.numberOfLinesChanged(from.column == 0 ? from.line + 1 : from.line + 2, -removedLines);
    m_editor.fields.updateFlags |= 0x82;
}

void CodeEditReplayView::linesMoved()
{
    m_editor.fields.updateFlags |= 0x02;
}
