// Delimiter matching: the search for a delimiter's partner over the
// parser's delimiter pairs, and the match the views mark.

#include "editor/core/codeeditdelimitermatcher.h"

#include "editor/commands/codeeditview.h"
#include "editor/companions/colorschemes.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditpaintstate.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codeeditbuffer.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"

#include <algorithm>

namespace {

// Colour scheme entries for the line joining two matched delimiters. The second applies to a
// misaligned pair and falls back to the first when the scheme has no valid colour for it.
constexpr int ConnectorEntry = 23;
constexpr int MisalignedConnectorEntry = 24;

// The column of the nearest delimiter character to `start` on the text: a
// forward match strictly nearer than the backward one wins; -1 for none.
int nearestDelimiter(const QString &text, const QString &characters, int start)
{
    int forward = -1;
    for (int column = start; column < text.size(); ++column) {
        if (characters.contains(text.at(column))) {
            forward = column;
            break;
        }
    }
    int backward = -1;
    // The caret may stand behind the last character, so the backward search starts at that
    // character at the latest. On an empty text it starts at -1 and does not run.
    for (int column = std::min(start, int(text.size()) - 1); column >= 0; --column) {
        if (characters.contains(text.at(column))) {
            backward = column;
            break;
        }
    }
    // With one side missing the other wins; with both missing this returns -1.
    if (forward < 0 || backward < 0)
        return forward < 0 ? backward : forward;
    // In "(ab)" from column 2, the closing one is 1 away and the opening one 2, so 3 is returned.
    // In "(a)" from column 1 both are 1 away and the tie goes backward, to 0.
    return forward - start < start - backward ? forward : backward;
}

// Whether the line holds exactly one character that is not white space.
bool standsAlone(const CodeEditLine *line)
{
    int count = 0;
    for (const QChar character : line->text)
        count += character.isSpace() ? 0 : 1;
    return count == 1;
}

} // namespace

CodeEditParser *CodeEditDelimiterMatcher::parser() const
{
    // The buffer holds the editor's parser (setParser sets both).
    return m_buffer.parser;
}

bool CodeEditDelimiterMatcher::isCodeAt(const CodeEditLine *line, int column) const
{
    CodeEditParser *lineParser = parser();
    // The parser is asked last, once the line is known to exist and to be active.
    return lineParser && line && !(line->flags & CodeEditLine::InactiveCode) && lineParser->isCode(line, column);
}

bool CodeEditDelimiterMatcher::findMatchingDelimiter(CodeEditBufferPosition &from, CodeEditBufferPosition &to,
                                                     bool limitToView) const
{
    // Both results are reset before the first exit. A search that fails later leaves `to` at (0,
    // 0), but `from` may already hold the delimiter it started at.
    from = CodeEditBufferPosition(0, 0);
    to = CodeEditBufferPosition(0, 0);
    const CodeEditLine *caretLine = m_buffer.lineAt(m_caret.position().line);
    // Tests the caret's own column, not that of the delimiter found below.
    if (!parser() || !isCodeAt(caretLine, m_caret.position().column))
        return false;
    // The delimiter text is groups of "\<open>\<close>": the characters sit
    // at the odd indexes, openings at 4k + 1, closings at 4k + 3.
    const QString pairs = parser()->delimiters();
    QString characters;
    for (int index = 1; index < pairs.size(); index += 2)
        characters.append(pairs.at(index));
    // The caret can stand past the end of the text, and distances are measured from the clamped
    // column.
    const int start = std::min(m_caret.position().column, int(caretLine->text.size()));
    const int column = nearestDelimiter(caretLine->text, characters, start);
    if (column < 0)
        return false;
    const int index = int(pairs.indexOf(caretLine->text.at(column)));
    // Clearing the low two bits gives the start of the group of four: a closing character at index
    // 7 belongs to group 4, whose opening sits at 5.
    const int group = index & ~3;
    // An incomplete last group has no partner to look for.
    if (index < 0 || group + 3 >= pairs.size())
        return false;
    const QChar opening = pairs.at(group + 1);
    const QChar closing = pairs.at(group + 3);
    const bool forward = index == group + 1;
    // `from` is the outer edge of the starting delimiter: before an opening one, behind a closing
    // one. With `to` at the partner's outer edge, the range covers both delimiters.
    from = CodeEditBufferPosition(m_caret.position().line, forward ? column : column + 1);

    // Counts the line changes still allowed; -1 means no limit.
    int linesLeft = limitToView && m_viewState.currentView ? m_viewState.currentView->visibleRows() + 1 : -1;
    // Openings add 1 and closings subtract 1 in both directions, so the partner is where the depth
    // reaches 0. From column 0 of "(a(b))" it runs 1, 2, 1, 0 and ends at column 5.
    int depth = forward ? 1 : -1;
    int lineIndex = m_caret.position().line;
    int position = column;
    // The lines are walked through the list itself: looking each one up by
    // index would cost a walk from the nearer end per line.
    const CodeEditLines &lines = m_buffer.lines;
    auto node = lines.iteratorAt(lineIndex);
    const CodeEditLine *line = caretLine;
    for (;;) {
        position += forward ? 1 : -1;
        // A loop and not a single test, because an empty line has no valid position in either
        // direction and must be stepped over as well.
        while (position < 0 || position >= line->text.size()) {
            lineIndex += forward ? 1 : -1;
            // Checked before the iterator moves, so that it is never dereferenced outside the
            // list.
            if (linesLeft == 0 || lineIndex < 0 || lineIndex >= m_buffer.lineCount())
                return false;
            if (linesLeft > 0)
                --linesLeft;
            forward ? ++node : --node;
            line = node->get();
            position = forward ? 0 : int(line->text.size()) - 1;
        }
        const QChar character = line->text.at(position);
        // Delimiters outside code or on inactive lines must not change the depth, or a bracket in
        // a comment would unbalance the count.
        if ((character != opening && character != closing) || !isCodeAt(line, position))
            continue;
        depth += character == opening ? 1 : -1;
        if (depth == 0)
            break;
    }
    to = CodeEditBufferPosition(lineIndex, forward ? position + 1 : position);
    return true;
}

bool CodeEditDelimiterMatcher::matchDelimiter(QChar character)
{
    if (m_settings.options.mateMatchingMode == 0 || !parser())
        return false;
    const QString pairs = parser()->delimiters();
    bool isDelimiter = false;
    for (int index = 1; index < pairs.size(); index += 2)
        isDelimiter = isDelimiter || pairs.at(index) == character;
    if (!isDelimiter)
        return false;
    // A delimiter on an inactive line or outside code has no match.
    if (!isCodeAt(m_buffer.lineAt(m_caret.position().line), m_caret.position().column)) {
        m_displayFlags.delimiterMatchShown = false;
        return false;
    }
    CodeEditBufferPosition first;
    CodeEditBufferPosition second;
    m_displayFlags.delimiterMatchShown = findMatchingDelimiter(first, second, !m_settings.options.mateMatchOffScreen);
    if (!m_displayFlags.delimiterMatchShown)
        return false;
    CodeEditDelimiterMatch &match = m_paintState.match;
    const ColorSchemes &schemes = ColorSchemes::instance();
    match.connectorColor = schemes.color(ConnectorEntry);
    // A search from a closing delimiter returns its positions in reverse order, and the steps
    // below need the opening one first.
    if (second < first)
        std::swap(first, second);
    // The later position lies behind the closing delimiter; one back is the character itself. For
    // "(a)" found from its end, (0, 3) and (0, 0) become columns 0 and 2.
    second.column -= 1;
    match.first = first;
    match.second = second;
    const CodeEditCoordinates &coordinates = m_coordinates;
    match.firstStart = coordinates.bufferToDisplayPosition(first);
    match.firstEnd = coordinates.bufferToDisplayPosition(CodeEditBufferPosition(first.line, first.column + 1));
    match.secondStart = coordinates.bufferToDisplayPosition(second);
    match.secondEnd = coordinates.bufferToDisplayPosition(CodeEditBufferPosition(second.line, second.column + 1));

    // The search limit counted lines from the caret, which does not prove that both ends are on
    // screen. With top row 10 and 20 visible rows, both must lie in rows 10 to 29.
    if (!m_settings.options.mateMatchOffScreen && m_viewState.currentView) {
        const int top = m_viewState.currentView->topLine();
        const int bottom = top + m_viewState.currentView->visibleRows();
        auto shown = [&](int row) { return row >= top && row < bottom; };
        m_displayFlags.delimiterMatchShown = shown(match.firstStart.line) && shown(match.secondStart.line);
    }
    const CodeEditLine *firstLine = m_buffer.lineAt(first.line);
    const CodeEditLine *secondLine = m_buffer.lineAt(second.line);
    // Alignment is judged only when each delimiter is alone on its line; an opening one at the end
    // of a statement keeps the normal colour.
    if (firstLine && secondLine && standsAlone(firstLine) && standsAlone(secondLine)) {
        const int indent = std::max(1, m_settings.options.indentSize);
        // Equal columns are not enough, they must also fall on an indent step: with an indent of
        // 4, a pair at column 4 is aligned and a pair at column 6 is not, since 6 % 4 is 2.
        const bool aligned = match.firstStart.column == match.secondStart.column
                          && match.firstStart.column % indent == 0;
        if (!aligned) {
            const QColor misaligned = schemes.color(MisalignedConnectorEntry);
            match.connectorColor = misaligned.isValid() ? misaligned : schemes.color(ConnectorEntry);
        }
    }
    // When this is false because an end is off screen, the match fields above have been filled all
    // the same; delimiterMatchShown tells whether they count.
    return m_displayFlags.delimiterMatchShown;
}
