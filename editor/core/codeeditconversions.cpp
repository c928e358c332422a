// The read-only queries of CodeEdit on the selection and the text
// (CodeEditSelectionQueries).

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"

#include <algorithm>

CodeEdit &CodeEditSelectionQueries::self()
{
    return static_cast<CodeEdit &>(*this);
}

const CodeEdit &CodeEditSelectionQueries::self() const
{
    return static_cast<const CodeEdit &>(*this);
}

bool CodeEditSelectionQueries::hasSelection() const
{
    const CodeEdit &editor = self();
    return editor.selectionAnchor.line >= 0 && editor.selectionAnchor.column >= 0 && editor.selectionEnd.line >= 0
        && editor.selectionEnd.column >= 0;
}

void CodeEditSelectionQueries::clearSelection()
{
    CodeEdit &editor = self();
    editor.selectionAnchor = CodeEditBufferPosition(-1, -1);
    editor.selectionEnd = CodeEditBufferPosition(-1, -1);
    if (editor.selectionMode == 1) {
        editor.selectionMode = 0;
        editor.anchorDisplay = editor.endDisplay = CodeEditBufferPosition(-1, -1);
    }
}

void CodeEditSelectionQueries::setSelectionEndpoint(int index, const CodeEditBufferPosition &position)
{
    CodeEdit &editor = self();
    (index == 0 ? editor.selectionAnchor : editor.selectionEnd) = position;
    if (editor.selectionMode == 1)
        (index == 0 ? editor.anchorDisplay : editor.endDisplay) = editor.coordinates.bufferToDisplayPosition(position);
}

QString CodeEditSelectionQueries::text(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const
{
    return self().buffer.text(from, to);
}

QString CodeEditSelectionQueries::blockText(const CodeEditBufferPosition &earlier,
                                            const CodeEditBufferPosition &later) const
{
    const CodeEdit &editor = self();
    const CodeEditBufferPosition first = editor.coordinates.bufferToDisplayPosition(earlier);
    const CodeEditBufferPosition last = editor.coordinates.bufferToDisplayPosition(later);
    const int left = std::min(first.column, last.column);
    const int right = std::max(first.column, last.column);
    QStringList rows;
    for (int row = first.line; row <= last.line; ++row) {
        const int line = editor.coordinates.visibleLineToLine(row);
        const CodeEditLine *record = editor.buffer.lineAt(line);
        if (!record)
            break;
        const int from = editor.coordinates.bufferColumn(left, line, false);
        const int to = editor.coordinates.bufferColumn(right, line, false);
        rows.append(record->text.mid(from, std::max(0, to - from)));
    }
    return rows.join(QLatin1Char('\n'));
}

QString CodeEditSelectionQueries::selectedText() const
{
    if (!hasSelection())
        return QString();
    const CodeEdit &editor = self();
    const CodeEditBufferPosition earlier = std::min(editor.selectionAnchor, editor.selectionEnd);
    const CodeEditBufferPosition later = std::max(editor.selectionAnchor, editor.selectionEnd);
    return editor.selectionMode == 1 ? blockText(earlier, later) : text(earlier, later);
}

std::pair<int, int> CodeEditSelectionQueries::selectedLineRange(const CodeEditSelection &selection) const
{
    const CodeEdit &editor = self();
    const int first = std::min(selection.first.line, selection.second.line);
    int last = std::max(selection.first.line, selection.second.line);
    // Ends that both lie at the start of lines leave the last line out.
    if (selection.first.column <= 0 && selection.second.column <= 0)
        return {first, last};
    const CodeEditLine *line = editor.buffer.lineAt(last);
    if (line && line->startsFold() && editor.buffer.isCollapsed(last, editor.coordinates.currentViewIndex()))
        last += editor.buffer.foldBodyLength(last);
    return {first, last + 1};
}

CodeEditBufferPosition CodeEditSelectionQueries::endOfDocument() const
{
    const CodeEditBuffer &buffer = self().buffer;
    if (buffer.lineCount() == 0)
        return CodeEditBufferPosition(-1, 0);
    const int last = buffer.lineCount() - 1;
    return CodeEditBufferPosition(last, int(buffer.lineAt(last)->text.size()));
}
