// The read-only queries of CodeEdit on the selection and the text.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"

#include <algorithm>

bool CodeEdit::hasSelection() const
{
    return selectionAnchor.line >= 0 && selectionAnchor.column >= 0 && selectionEnd.line >= 0
        && selectionEnd.column >= 0;
}

void CodeEdit::clearSelection()
{
    selectionAnchor = CodeEditBufferPosition(-1, -1);
    selectionEnd = CodeEditBufferPosition(-1, -1);
    if (selectionMode == 1) {
        selectionMode = 0;
        anchorDisplay = endDisplay = CodeEditBufferPosition(-1, -1);
    }
}

void CodeEdit::setSelectionEndpoint(int index, const CodeEditBufferPosition &position)
{
    (index == 0 ? selectionAnchor : selectionEnd) = position;
    if (selectionMode == 1)
        (index == 0 ? anchorDisplay : endDisplay) = coordinates.bufferToDisplayPosition(position);
}

QString CodeEdit::text(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const
{
    return buffer.text(from, to);
}

QString CodeEdit::blockText(const CodeEditBufferPosition &earlier, const CodeEditBufferPosition &later) const
{
    const CodeEditBufferPosition first = coordinates.bufferToDisplayPosition(earlier);
    const CodeEditBufferPosition last = coordinates.bufferToDisplayPosition(later);
    const int left = std::min(first.column, last.column);
    const int right = std::max(first.column, last.column);
    QStringList rows;
    for (int row = first.line; row <= last.line; ++row) {
        const int line = coordinates.visibleLineToLine(row);
        const CodeEditLine *record = buffer.lineAt(line);
        if (!record)
            break;
        const int from = coordinates.bufferColumn(left, line, false);
        const int to = coordinates.bufferColumn(right, line, false);
        rows.append(record->text.mid(from, std::max(0, to - from)));
    }
    return rows.join(QLatin1Char('\n'));
}

QString CodeEdit::selectedText() const
{
    if (!hasSelection())
        return QString();
    const CodeEditBufferPosition earlier = std::min(selectionAnchor, selectionEnd);
    const CodeEditBufferPosition later = std::max(selectionAnchor, selectionEnd);
    return selectionMode == 1 ? blockText(earlier, later) : text(earlier, later);
}

std::pair<int, int> CodeEdit::selectedLineRange(const CodeEditSelection &selection) const
{
    const int first = std::min(selection.first.line, selection.second.line);
    int last = std::max(selection.first.line, selection.second.line);
    // Ends that both lie at the start of lines leave the last line out.
    if (selection.first.column <= 0 && selection.second.column <= 0)
        return {first, last};
    const CodeEditLine *line = buffer.lineAt(last);
    if (line && line->startsFold() && buffer.isCollapsed(last, coordinates.currentViewIndex()))
        last += buffer.foldBodyLength(last);
    return {first, last + 1};
}

CodeEditBufferPosition CodeEdit::endOfDocument() const
{
    if (buffer.lineCount() == 0)
        return CodeEditBufferPosition(-1, 0);
    const int last = buffer.lineCount() - 1;
    return CodeEditBufferPosition(last, int(buffer.lineAt(last)->text.size()));
}
