// The buffer and display coordinates of a code editor.

#include "editor/core/codeeditcoordinates.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codeeditbuffer.h"

#include <algorithm>

namespace {

// The display column after one more character at display column d.
int advancedColumn(int d, QChar character, int tabSize)
{
    // A tab jumps to the next multiple of the tab size and any other character takes one column:
    // with a tab size of 4, a tab at column 5 ends at 4 * (1 + 1) = 8, and one at column 8 ends at
    // 12.
    return character == QLatin1Char('\t') ? tabSize * (d / tabSize + 1) : d + 1;
}

} // namespace

int CodeEditCoordinates::currentViewIndex() const
{
    return m_viewState.currentView ? m_viewState.currentView->viewIndex() : -1;
}

int CodeEditCoordinates::expandedColumn(CodeEditLine *line, int column) const
{
    // Without a tab the two kinds of column are the same, so the walk is skipped and even a
    // negative or overlong column comes back unchanged.
    if (!line || !line->containsTab())
        return column;
    // At least 1, because advancedColumn divides by it.
    const int tabSize = std::max(1, m_settings.options.tabSize);
    const int length = int(line->text.size());
    const int walked = std::clamp(column, 0, length);
    int d = 0;
    for (int index = 0; index < walked; ++index)
        d = advancedColumn(d, line->text.at(index), tabSize);
    // For a tab followed by "ab" and a tab size of 4, column 3 gives 6; column 5 lies two past the
    // end and gives 6 + 2 = 8.
    return column > length ? d + (column - length) : d;
}

int CodeEditCoordinates::unexpandedColumn(CodeEditLine *line, int displayColumn, bool exact) const
{
    if (!line || displayColumn < 0 || line->text.isEmpty() || !line->containsTab())
        return displayColumn;
    const int tabSize = std::max(1, m_settings.options.tabSize);
    const int length = int(line->text.size());
    int d = 0;
    int consumed = 0;
    while (d < displayColumn) {
        // The text ran out first, so the rest counts one to one: a line holding one tab of 4 turns
        // display column 6 into 6 - 4 + 1 = 3.
        if (consumed == length)
            return displayColumn - d + length;
        d = advancedColumn(d, line->text.at(consumed++), tabSize);
    }
    // Overshooting the target means it lies inside a tab. With a leading tab of 4, display column
    // 2 stops at d = 4 with one character consumed, giving -1 when exact and 1 otherwise.
    if (d == displayColumn)
        return consumed;
    return exact ? -1 : consumed;
}

CodeEditColumnWalk CodeEditCoordinates::columnWalk(CodeEditLine *line) const
{
    // The tab size gets the same lower bound as in unexpandedColumn, so that both agree on every
    // column.
    return CodeEditColumnWalk(line, std::max(1, m_settings.options.tabSize));
}

// A null line leaves m_tabs false, which keeps bufferColumn from touching the pointer. The walk
// keeps the pointer and its place in the text, so the line must outlive it and stay unedited
// meanwhile.
CodeEditColumnWalk::CodeEditColumnWalk(CodeEditLine *line, int tabSize)
    : m_line(line), m_tabSize(tabSize), m_tabs(line && !line->text.isEmpty() && line->containsTab())
{
}

int CodeEditColumnWalk::bufferColumn(int displayColumn)
{
    if (!m_tabs || displayColumn < 0)
        return displayColumn;
    const int length = int(m_line->text.size());
    // Resumes where the previous call stopped. For "a", a tab and "b" with a tab size of 4, asking
    // 1, 2, 3, 4 gives 1, -1, -1, 2; a column lower than one already passed would give -1.
    while (m_display < displayColumn) {
        if (m_consumed == length)
            return displayColumn - m_display + length;
        m_display = advancedColumn(m_display, m_line->text.at(m_consumed++), m_tabSize);
    }
    return m_display == displayColumn ? m_consumed : -1;
}

int CodeEditCoordinates::lineToVisibleLine(int line, int view) const
{
    return m_buffer.lineToVisibleLine(line, view < 0 ? currentViewIndex() : view);
}

int CodeEditCoordinates::visibleLineToLine(int row) const
{
    return m_buffer.visibleLineToLine(row, currentViewIndex());
}

CodeEditBufferPosition CodeEditCoordinates::bufferToDisplayPosition(const CodeEditBufferPosition &position) const
{
    // A negative column stands for no position, so the line is not converted either.
    if (position.column < 0)
        return CodeEditBufferPosition(-1, -1);
    return CodeEditBufferPosition(lineToVisibleLine(position.line), displayColumn(position));
}

CodeEditBufferPosition CodeEditCoordinates::displayToBufferPosition(const CodeEditBufferPosition &position) const
{
    // The row has to become a line first, since the column depends on that line's tabs.
    const int line = visibleLineToLine(position.line);
    return CodeEditBufferPosition(line, unexpandedColumn(m_buffer.lineAt(line), position.column, false));
}

CodeEditSelection CodeEditCoordinates::bufferToDisplaySelection(const CodeEditSelection &selection) const
{
    return {bufferToDisplayPosition(selection.first), bufferToDisplayPosition(selection.second)};
}

CodeEditSelection CodeEditCoordinates::displayToBufferSelection(const CodeEditSelection &selection) const
{
    return {displayToBufferPosition(selection.first), displayToBufferPosition(selection.second)};
}

int CodeEditCoordinates::displayColumn(const CodeEditBufferPosition &position) const
{
    return expandedColumn(m_buffer.lineAt(position.line), position.column);
}

int CodeEditCoordinates::bufferColumn(int displayColumn, int line, bool exact) const
{
    return unexpandedColumn(m_buffer.lineAt(line), displayColumn, exact);
}

int CodeEditCoordinates::bufferColumnAt(const CodeEditBufferPosition &displayPosition) const
{
    CodeEditLine *line = m_buffer.lineAt(visibleLineToLine(displayPosition.line));
    return unexpandedColumn(line, displayPosition.column, false);
}

CodeEditBufferPosition CodeEditCoordinates::positionBefore(const CodeEditBufferPosition &from) const
{
    if (from.column > 0)
        return CodeEditBufferPosition(from.line, from.column - 1);
    if (from.line <= 0)
        return CodeEditBufferPosition(0, 0);
    // Goes through the visible rows instead of taking line - 1, which could land on a line hidden
    // in a fold.
    const int previous = visibleLineToLine(lineToVisibleLine(from.line) - 1);
    const CodeEditLine *line = m_buffer.lineAt(previous);
    return CodeEditBufferPosition(previous, line ? int(line->text.size()) : 0);
}
