// Buffer and display coordinates of CodeEdit, and the read-only queries on
// the selection, the text and the highlight pattern.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "support/findparameters.h"

#include <algorithm>

namespace {

// The display column after one more character at display column d.
int advanced(int d, QChar character, int tabSize)
{
    return character == QLatin1Char('\t') ? tabSize * (d / tabSize + 1) : d + 1;
}

} // namespace

int CodeEdit::currentViewIndex() const
{
    return currentView ? currentView->viewIndex() : -1;
}

int CodeEdit::expandedColumn(CodeEditLine *line, int column) const
{
    if (!line || !line->containsTab())
        return column;
    const int tabSize = std::max(1, options.tabSize);
    const int length = int(line->text.size());
    const int walked = std::clamp(column, 0, length);
    int d = 0;
    for (int index = 0; index < walked; ++index)
        d = advanced(d, line->text.at(index), tabSize);
    return column > length ? d + (column - length) : d;
}

int CodeEdit::unexpandedColumn(CodeEditLine *line, int displayColumn, bool exact) const
{
    if (!line || displayColumn < 0 || line->text.isEmpty() || !line->containsTab())
        return displayColumn;
    const int tabSize = std::max(1, options.tabSize);
    const int length = int(line->text.size());
    int d = 0;
    int consumed = 0;
    while (d < displayColumn) {
        if (consumed == length)
            return displayColumn - d + length;
        d = advanced(d, line->text.at(consumed++), tabSize);
    }
    if (d == displayColumn)
        return consumed;
    return exact ? -1 : consumed;
}

int CodeEdit::lineToVisibleLine(int line, int view) const
{
    return buffer.lineToVisibleLine(line, view < 0 ? currentViewIndex() : view);
}

int CodeEdit::visibleLineToLine(int row) const
{
    return buffer.visibleLineToLine(row, currentViewIndex());
}

CodeEditBufferPosition CodeEdit::bufferToDisplayPosition(const CodeEditBufferPosition &position) const
{
    if (position.column < 0)
        return CodeEditBufferPosition(-1, -1);
    return CodeEditBufferPosition(lineToVisibleLine(position.line), displayColumn(position));
}

CodeEditBufferPosition CodeEdit::displayToBufferPosition(const CodeEditBufferPosition &position) const
{
    const int line = visibleLineToLine(position.line);
    return CodeEditBufferPosition(line, unexpandedColumn(buffer.lineAt(line), position.column, false));
}

CodeEditSelection CodeEdit::bufferToDisplaySelection(const CodeEditSelection &selection) const
{
    return {bufferToDisplayPosition(selection.first), bufferToDisplayPosition(selection.second)};
}

CodeEditSelection CodeEdit::displayToBufferSelection(const CodeEditSelection &selection) const
{
    return {displayToBufferPosition(selection.first), displayToBufferPosition(selection.second)};
}

int CodeEdit::displayColumn(const CodeEditBufferPosition &position) const
{
    return expandedColumn(buffer.lineAt(position.line), position.column);
}

int CodeEdit::bufferColumn(int displayColumn, int line, bool exact) const
{
    return unexpandedColumn(buffer.lineAt(line), displayColumn, exact);
}

int CodeEdit::bufferColumnAt(const CodeEditBufferPosition &displayPosition) const
{
    return unexpandedColumn(buffer.lineAt(visibleLineToLine(displayPosition.line)), displayPosition.column, false);
}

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
        (index == 0 ? anchorDisplay : endDisplay) = bufferToDisplayPosition(position);
}

QString CodeEdit::text(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const
{
    return buffer.text(from, to);
}

QString CodeEdit::blockText(const CodeEditBufferPosition &earlier, const CodeEditBufferPosition &later) const
{
    const CodeEditBufferPosition first = bufferToDisplayPosition(earlier);
    const CodeEditBufferPosition last = bufferToDisplayPosition(later);
    const int left = std::min(first.column, last.column);
    const int right = std::max(first.column, last.column);
    QStringList rows;
    for (int row = first.line; row <= last.line; ++row) {
        const int line = visibleLineToLine(row);
        const CodeEditLine *record = buffer.lineAt(line);
        if (!record)
            break;
        const int from = bufferColumn(left, line, false);
        const int to = bufferColumn(right, line, false);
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
    if (line && line->startsFold() && buffer.isCollapsed(last, currentViewIndex()))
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

bool CodeEdit::hasHighlightPattern() const
{
    return !highlightPattern.pattern().isEmpty() && highlightPattern.isValid();
}

void CodeEdit::clearHighlightPattern()
{
    highlightPattern = QRegularExpression();
}

void CodeEdit::setHighlightPattern(const QRegularExpression &pattern, bool wholeWords)
{
    highlightPattern = pattern;
    highlightWholeWords = wholeWords;
}

void CodeEdit::setHighlightPattern(const QString &text, bool wholeWords, bool caseSensitive)
{
    setHighlightPattern(makeRegExp(text, false, caseSensitive, false), wholeWords);
}

int CodeEdit::highlightMatchCount() const
{
    if (!hasHighlightPattern())
        return 0;
    int count = 0;
    for (const auto &line : buffer.lines)
        count += countMatches(highlightPattern, line->text, 0, highlightWholeWords);
    return count;
}

int CodeEdit::highlightMatchIndex() const
{
    if (!hasHighlightPattern())
        return 0;
    int before = 0;
    int index = 0;
    for (buffer.cursor = buffer.lines.begin(); buffer.cursor != buffer.lines.end() && index < caret.line;
         ++buffer.cursor, ++index) {
        before += countMatches(highlightPattern, (*buffer.cursor)->text, 0, highlightWholeWords);
    }
    if (!hasSelection())
        return 0;
    const CodeEditBufferPosition start = std::min(selectionAnchor, selectionEnd);
    const CodeEditBufferPosition lineStart(caret.line, 0);
    if (start > lineStart)
        before += countMatches(highlightPattern, text(lineStart, start), 0, highlightWholeWords);
    return before + 1;
}
