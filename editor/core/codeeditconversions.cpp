// The read-only queries of CodeEdit on the selection and the text
// (CodeEditSelectionQueries).

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"

#include <algorithm>

// Answers questions about the selection and text by reading the caret model, the buffer and the
// coordinate conversions, without changing them. The CodeEdit methods at the end hold no logic:
// the queries go to selectionQueries, while the two that change the selection go straight to the
// caret model. Selected text takes one of two paths, a plain buffer range in stream mode or a
// rectangle cut row by row in block mode.
bool CodeEditSelectionQueries::hasSelection() const
{
    return m_caret.hasSelection();
}

bool CodeEditSelectionQueries::hasMultiLineBlockSelection() const
{
    // The display ends are kept only in block mode, so the mode is tested before they are
    // compared.
    return m_caret.isBlockMode() && hasSelection() && m_caret.anchorDisplay().line != m_caret.endDisplay().line;
}

QString CodeEditSelectionQueries::text(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const
{
    return m_buffer.text(from, to);
}

QString CodeEditSelectionQueries::blockText(const CodeEditBufferPosition &earlier,
                                            const CodeEditBufferPosition &later) const
{
    const CodeEditBufferPosition first = m_coordinates.bufferToDisplayPosition(earlier);
    const CodeEditBufferPosition last = m_coordinates.bufferToDisplayPosition(later);
    // The earlier end may be the right-hand one: ends at columns 8 and 2 give left 2 and right 8.
    const int left = std::min(first.column, last.column);
    const int right = std::max(first.column, last.column);
    QStringList rows;
    for (int row = first.line; row <= last.line; ++row) {
        const int line = m_coordinates.visibleLineToLine(row);
        const CodeEditLine *record = m_buffer.lineAt(line);
        if (!record)
            break;
        const int from = m_coordinates.bufferColumn(left, line, false);
        const int to = m_coordinates.bufferColumn(right, line, false);
        // A row too short for the block still adds an empty string, so the rows keep their places.
        // The clamp matters because QString::mid takes a negative length as the rest of the line.
        rows.append(record->text.mid(from, std::max(0, to - from)));
    }
    return rows.join(QLatin1Char('\n'));
}

QString CodeEditSelectionQueries::selectedText() const
{
    if (!hasSelection())
        return QString();
    // The anchor lies after the moving end when the selection was extended backwards.
    const CodeEditBufferPosition earlier = std::min(m_caret.selectionAnchor(), m_caret.selectionEnd());
    const CodeEditBufferPosition later = std::max(m_caret.selectionAnchor(), m_caret.selectionEnd());
    return m_caret.isBlockMode() ? blockText(earlier, later) : text(earlier, later);
}

// The range is half-open: (2,0) to (5,0) gives {2, 5}, while (2,0) to (5,3) gives {2, 6}. Without
// a selection both ends are (-1, -1), which gives the empty {-1, -1}.
std::pair<int, int> CodeEditSelectionQueries::selectedLineRange(const CodeEditSelection &selection) const
{
    const int first = std::min(selection.first.line, selection.second.line);
    int last = std::max(selection.first.line, selection.second.line);
    // Ends that both lie at the start of lines leave the last line out.
    if (selection.first.column <= 0 && selection.second.column <= 0)
        return {first, last};
    const CodeEditLine *line = m_buffer.lineAt(last);
    if (line && line->startsFold() && m_buffer.isCollapsed(last, m_coordinates.currentViewIndex()))
        last += m_buffer.foldBodyLength(last);
    return {first, last + 1};
}

CodeEditBufferPosition CodeEditSelectionQueries::endOfDocument() const
{
    const CodeEditBuffer &buffer = m_buffer;
    // Without lines the result has line -1, which is no valid index.
    if (buffer.lineCount() == 0)
        return CodeEditBufferPosition(-1, 0);
    const int last = buffer.lineCount() - 1;
    return CodeEditBufferPosition(last, int(buffer.lineAt(last)->text.size()));
}

bool CodeEdit::hasSelection() const
{
    return selectionQueries.hasSelection();
}

void CodeEdit::clearSelection()
{
    caret.clearSelection();
}

void CodeEdit::setSelectionEndpoint(int index, const CodeEditBufferPosition &position)
{
    caret.setSelectionEndpoint(index, position);
}

QString CodeEdit::text(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const
{
    return selectionQueries.text(from, to);
}

QString CodeEdit::selectedText() const
{
    return selectionQueries.selectedText();
}

QString CodeEdit::blockText(const CodeEditBufferPosition &earlier, const CodeEditBufferPosition &later) const
{
    return selectionQueries.blockText(earlier, later);
}

std::pair<int, int> CodeEdit::selectedLineRange(const CodeEditSelection &selection) const
{
    return selectionQueries.selectedLineRange(selection);
}

CodeEditBufferPosition CodeEdit::endOfDocument() const
{
    return selectionQueries.endOfDocument();
}
