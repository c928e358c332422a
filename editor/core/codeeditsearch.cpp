// The search engine of CodeEdit and its match bookkeeping.

#include "editor/core/codeeditsearch.h"

#include "editor/core/codeedit.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstatusline.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codeeditbuffer.h"
#include "editor/document/codeedittransaction.h"
#include "support/findparameters.h"

#include <QCoreApplication>

#include <algorithm>

// Finds text across the buffer's lines, replaces it, and tells which word, selection or
// highlighted match the caret is at. A find builds one pattern, keeps it as both the last and the
// highlight pattern, then tests the lines one by one, so a match lies within a single line. On a
// hit it selects the match and puts the caret at its end, and the next find starts from that
// selection. The match count and index read the highlight pattern afterwards. Replacing runs
// inside one transaction that keeps text, caret and undo records together.
bool isEditorWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character == QLatin1Char('_');
}

// Named: the library is compiled in unity batches.
namespace editorsearch {

// The status texts are the editor's.
QString tr(const char *text)
{
    return QCoreApplication::translate("CodeEdit", text);
}

// The word around a column of a text as (start, end); empty when the column
// is on no word character.
std::pair<int, int> wordBounds(const QString &text, int column)
{
    // A column just past a word counts as outside it: in "foo_bar+1", column 5 gives (0, 7), but
    // column 7, on the plus sign, gives the empty range (7, 7).
    if (column < 0 || column >= text.size() || !isEditorWordCharacter(text.at(column)))
        return {column, column};
    int start = column;
    while (start > 0 && isEditorWordCharacter(text.at(start - 1)))
        --start;
    int end = column;
    while (end < text.size() && isEditorWordCharacter(text.at(end)))
        ++end;
    return {start, end};
}

} // namespace editorsearch

bool CodeEditSearch::find(const CodeEditBufferPosition &start, const QString &findString, const FindParameters &options)
{
    m_parts.transactionState.updateFlags |= 0x02;
    const quint32 flags = options.flags;
    const bool backwards = flags & FindParameters::Backwards;
    const bool report = flags & FindParameters::ReportStatus;
    const bool wrap = flags & FindParameters::WrapAround;
    int column = start.column;
    // Starting one column off the selection's start keeps a repeated find from stopping at the
    // match already selected: with columns 4 to 7 selected, forward starts at 5 and backward at 3.
    // Backward from column 0 gives -1, which the loop skips, going on to the line above.
    if (!(flags & FindParameters::StartExactly) && m_parts.caret.isSelecting())
        column = std::min(m_parts.caret.selectionAnchor(), m_parts.caret.selectionEnd()).column + (backwards ? -1 : 1);
    const int lineCount = m_parts.buffer.lineCount();
    // The start line is clamped once; the end of the search compares with
    // the clamped line, which a wrapped search meets again.
    const int startLine = std::clamp(start.line, 0, lineCount);
    int line = startLine;
    CodeEditLines::const_iterator node = m_parts.buffer.lines.iteratorAt(line);
    if (report)
        m_parts.status.showStatus(CodeEditStatusLine::Kind::Message, editorsearch::tr("Ready"));
    // Both patterns are set before the search, so the highlights follow the new text even when
    // nothing is found, while the last match changes on a hit alone.
    m_lastPattern = findRegExp(findString, flags);
    setHighlightPattern(m_lastPattern, flags & FindParameters::WholeWord);

    // Every line once before the wrap and once after it, the start line and
    // the place past the last line: the search ends even where a backward
    // search from past the end never meets its start line again.
    bool wrapped = false;
    // The place past the last line is a stop of its own, with node at end(); it must not be
    // dereferenced. With 3 lines, line runs from 0 to 3 and the limit is 9 visits.
    for (int visits = 2 * lineCount + 3; visits > 0; --visits) {
        if (column >= 0 && node != m_parts.buffer.lines.end()) {
            QString matched;
            QRegularExpressionMatch match;
            const int at = findInText(m_lastPattern, (*node)->text, column, flags, matched, &match);
            if (at >= 0) {
                m_lastMatch = match;
                const CodeEditBufferPosition end(line, at + int(matched.size()));
                m_parts.caret.setSelection(CodeEditSelection{CodeEditBufferPosition(line, at), end}, true);
                m_parts.caret.setPosition(end);
                m_parts.caret.ensureVisible(true);
                return true;
            }
        }
        // This test comes after the search of the line, so a wrapped search looks at the start
        // line a second time, now from its far side, and finds matches the first visit began
        // beyond.
        if (line == startLine && wrapped)
            break;
        if (backwards) {
            if (line > 0) {
                --line;
                --node;
                column = int((*node)->text.size());
                continue;
            }
            if (!wrap)
                return false;
            line = std::max(0, lineCount - 1);
            node = lineCount > 0 ? std::prev(m_parts.buffer.lines.end()) : m_parts.buffer.lines.end();
            column = node != m_parts.buffer.lines.end() ? int((*node)->text.size()) : 0;
            wrapped = true;
            if (report)
                m_parts.status.showStatus(CodeEditStatusLine::Kind::Note, editorsearch::tr("Passed the start of file"));
        } else {
            if (line < lineCount) {
                ++line;
                ++node;
                column = 0;
                continue;
            }
            if (!wrap)
                return false;
            line = 0;
            node = m_parts.buffer.lines.begin();
            column = 0;
            wrapped = true;
            if (report)
                m_parts.status.showStatus(CodeEditStatusLine::Kind::Note, editorsearch::tr("Passed the end of file"));
        }
    }
    if (report)
        m_parts.status.showStatus(CodeEditStatusLine::Kind::Error, editorsearch::tr("Can't find '%1'").arg(findString));
    return false;
}

void CodeEditSearch::replaceText(const CodeEditBufferPosition &position, const QString &oldText,
                                 const QString &newText, bool record)
{
    if (m_parts.view.checkEditable())
        replaceCheckedText(position, oldText, newText, record);
}

// Makes no check that the editor may be changed; replaceText does that, and another caller must do
// it first.
void CodeEditSearch::replaceCheckedText(const CodeEditBufferPosition &at, const QString &oldText,
                                        const QString &newText, bool record)
{
    // A copy: the caller may pass the caret, which moves below.
    const CodeEditBufferPosition position = at;
    // Counted before ensurePosition, so any lines that call adds are reported along with those of
    // the edit.
    const int linesBefore = m_parts.buffer.lineCount();
    m_parts.brackets.beginTransaction(0, 0);
    m_parts.view.ensurePosition(position);
    // The old text must lie within one line: only its length is used, and it is not compared with
    // the buffer. At column 4, "abc" removes columns 4 to 7.
    const CodeEditBufferPosition oldEnd(position.line, position.column + int(oldText.size()));
    m_parts.buffer.remove(position, oldEnd);
    const CodeEditBufferPosition after = m_parts.buffer.insert(position, newText);
    if (m_parts.buffer.lineCount() != linesBefore)
        m_parts.view.lineCountChanged(position.line + 1, m_parts.buffer.lineCount() - linesBefore);
    m_parts.caret.setPosition(after);
    ++m_parts.transactionState.editCount;
    // Without a record the text and the edit count still change, but nothing is added to undo and
    // textChanged is left alone here.
    if (record) {
        // A replace record undoes within one line; a line feed in the new
        // text is undone as the deletion and the insertion it is.
        if (newText.contains(QLatin1Char('\n'))) {
            // Recorded in the order the edit was made, so undoing backwards takes the new text out
            // before the old text goes back to its place.
            m_parts.view.recordAction(std::make_unique<CodeEditDeleteAction>(oldText, position, oldEnd));
            m_parts.view.recordAction(std::make_unique<CodeEditInsertAction>(newText, position, after));
        } else {
            m_parts.view.recordAction(std::make_unique<CodeEditReplaceAction>(oldText, newText, position));
        }
        m_parts.transactionState.textChanged = true;
    }
    m_parts.brackets.endTransaction(0x82);
}

// Searches on from a place the caller holds, in slices of at most `budget` lines. On a hit,
// column, line and node tell where the match starts. On false, node at end() means the lines ran
// out; otherwise the budget did, and a later call can go on from the same variables. A negative
// budget never reaches 0 and so sets no limit.
bool CodeEditSearch::searchLines(const QRegularExpression &regExp, bool forward, int &column, int &line,
                                 CodeEditLines::const_iterator &node, int &budget) const
{
    while (node != m_parts.buffer.lines.end() && budget != 0) {
        if (column >= 0) {
            QString matched;
            const int at = searchText(regExp, (*node)->text, column, forward, false, matched);
            column = at;
            if (at >= 0)
                return true;
        }
        // A line skipped for its negative column uses up budget too.
        --budget;
        if (forward) {
            ++node;
            ++line;
            column = 0;
        } else {
            // Stepping back from the first line leaves the list.
            node = node == m_parts.buffer.lines.begin() ? m_parts.buffer.lines.end() : std::prev(node);
            --line;
            column = node != m_parts.buffer.lines.end() ? int((*node)->text.size()) : 0;
        }
    }
    return false;
}

std::pair<int, int> CodeEditSearch::wordBoundsAtCaret() const
{
    const CodeEditBufferPosition caret = m_parts.caret.position();
    const CodeEditLine *line = m_parts.buffer.lineAt(caret.line);
    // A caret on a line the buffer does not have gets an empty range at its own column.
    return line ? editorsearch::wordBounds(line->text, caret.column) : std::pair<int, int>(caret.column, caret.column);
}

QString CodeEditSearch::wordAtCaret() const
{
    const CodeEditLine *line = m_parts.buffer.lineAt(m_parts.caret.position().line);
    if (!line)
        return QString();
    const auto [start, end] = wordBoundsAtCaret();
    return line->text.mid(start, end - start);
}

QString CodeEditSearch::selectionOrWordAtCaret(bool *isWord) const
{
    // A selection over several lines is passed over in favour of the word at the caret.
    if (m_parts.caret.isSelecting() && m_parts.caret.selectionAnchor().line == m_parts.caret.selectionEnd().line) {
        const QString selected = m_parts.selection.selectedText();
        if (!selected.isEmpty()) {
            if (isWord)
                *isWord = false;
            return selected;
        }
    }
    // Set even when the caret is on no word and the string returned is empty.
    if (isWord)
        *isWord = true;
    return wordAtCaret();
}

bool CodeEditSearch::hasHighlightPattern() const
{
    // A cleared pattern is an empty one, and an expression that does not compile counts as none,
    // so the counting methods return 0 for both.
    return !m_highlightPattern.pattern().isEmpty() && m_highlightPattern.isValid();
}

void CodeEditSearch::clearHighlightPattern()
{
    m_highlightPattern = QRegularExpression();
}

void CodeEditSearch::setHighlightPattern(const QRegularExpression &pattern, bool wholeWords)
{
    m_highlightPattern = pattern;
    m_highlightWholeWords = wholeWords;
}

void CodeEditSearch::setHighlightPattern(const QString &text, bool wholeWords, bool caseSensitive)
{
    // The whole-word choice is stored beside the pattern, because countMatches takes it as a
    // separate argument.
    setHighlightPattern(makeRegExp(text, false, caseSensitive, false), wholeWords);
}

int CodeEditSearch::highlightMatchCount() const
{
    if (!hasHighlightPattern())
        return 0;
    int count = 0;
    for (const auto &line : m_parts.buffer.lines)
        count += countMatches(m_highlightPattern, line->text, 0, m_highlightWholeWords);
    return count;
}

// The position of the selected match among all matches, from 1, or 0 without a pattern or a
// selection. With 3 matches on the lines above and 1 earlier on the caret's line, the result is 5.
int CodeEditSearch::highlightMatchIndex() const
{
    if (!hasHighlightPattern())
        return 0;
    CodeEditBuffer &buffer = m_parts.buffer;
    int before = 0;
    int index = 0;
    // This walk moves the buffer's own cursor, although the method is const: it is left on the
    // caret's line, or at the end, so code relying on the cursor must set it again.
    for (buffer.cursor = buffer.lines.begin(); buffer.cursor != buffer.lines.end() && index < m_parts.caret.position().line;
         ++buffer.cursor, ++index) {
        before += countMatches(m_highlightPattern, (*buffer.cursor)->text, 0, m_highlightWholeWords);
    }
    if (!m_parts.caret.hasSelection())
        return 0;
    const CodeEditBufferPosition start = std::min(m_parts.caret.selectionAnchor(), m_parts.caret.selectionEnd());
    const CodeEditBufferPosition lineStart(m_parts.caret.position().line, 0);
    // Only the text before the selection is counted, so the selected match is left out and the 1
    // added below stands for it. A selection starting at column 0 or on an earlier line adds
    // nothing.
    if (start > lineStart)
        before += countMatches(m_highlightPattern, m_parts.selection.text(lineStart, start), 0, m_highlightWholeWords);
    return before + 1;
}

