// Commands on the whole lines of a range: line comments, sorting, laying
// out words in columns, and indenting or outdenting one line.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditlinelayout.h"
#include "editor/commands/keystrokerecorder.h"

#include <algorithm>
#include <functional>

namespace {

using Layout = CodeEditLineLayout;

// The lines a comment command works on: those of the selection (a later end
// at column 0 does not take its line), the rows of a column caret, or the
// caret line.
struct CommentRange
{
    // The range is half-open: `end` is the line after the last one taken, so `end <= first` means
    // there is nothing to do.
    int first = 0;
    int end = 0;
    // Set only for a plain selection; it tells onCommentRange to select the lines again
    // afterwards, while a column caret or a single caret is left as the edits leave it.
    bool fromSelection = false;
};

CommentRange commentRange(const CodeEditCaret &caret, const CodeEditSelectionQueries &selectionQueries)
{
    if (caret.isSelecting()) {
        const CodeEditSelection selection{caret.selectionAnchor(), caret.selectionEnd()};
        auto [first, end] = selectionQueries.selectedLineRange(selection);
        // The caret may stand before its anchor, so the larger of the two positions is the
        // selection's end in the text.
        const CodeEditBufferPosition later = std::max(selection.first, selection.second);
        if (later.column == 0 && later.line > first)
            end = std::min(end, later.line);
        return {first, end, true};
    }
    if (selectionQueries.hasMultiLineBlockSelection()) {
        return {std::min(caret.anchorDisplay().line, caret.endDisplay().line),
                std::max(caret.anchorDisplay().line, caret.endDisplay().line) + 1, false};
    }
    return {caret.position().line, caret.position().line + 1, false};
}

// The length test comes first, so neither read can pass the end of a short line.
bool commentedAt(const QString &text, int column)
{
    return column + 1 < text.size() && text.at(column) == QLatin1Char('/') && text.at(column + 1) == QLatin1Char('/');
}

// Runs one comment command over its range as one step of `kind`; the
// selection becomes the range's whole lines.
void onCommentRange(CodeEdit &editor, const CodeEditBuffer &buffer, const CommentRange &range, int kind,
                    const std::function<void(int)> &perLine)
{
    editor.beginTransaction(0, kind);
    for (int line = range.first; line < range.end && line < buffer.lineCount(); ++line)
        perLine(line);
    // The new selection ends at column 0 of line `end`, which commentRange does not count as a
    // line of the range. Running a command again on it therefore takes the same lines.
    if (range.fromSelection)
        editor.setSelection({CodeEditBufferPosition(range.first, 0), CodeEditBufferPosition(range.end, 0)}, true);
    editor.endTransaction(0);
}

// Puts the slashes at one column on each line, so they stand in a straight edge. With column 4, "
// a" becomes "    //a" and "        b" becomes "    //    b".
void insertComment(CodeEdit &editor, const CodeEditBuffer &buffer, const CommentRange &range, int column)
{
    onCommentRange(editor, buffer, range, CodeEditTransaction::Comment, [&editor, &buffer, column](int line) {
        // A blank line has no share in the common indent and may be shorter than `column`, so the
        // insert position might lie outside its text.
        if (!Layout::isSpaceOnly(buffer.lineText(line)))
            editor.insertTextAt(CodeEditBufferPosition(line, column), QStringLiteral("//"), true);
    });
}

// Sorts either the rows of a column block, replacing just the block's text, or the whole lines the
// selection touches. QString's `<` compares character codes, so capitals come before small
// letters: "B" sorts before "a".
void sortLines(CodeEdit &editor, const CodeEditBuffer &buffer, const CodeEditCaret &caret,
               CodeEditEditOperations &edits, bool descending)
{
    if (!editor.checkEditable() || !editor.isSelecting())
        return;
    // Descending swaps the operands instead of negating the result. A negated `<` would answer
    // true for equal lines, and std::sort requires an order that is false for them.
    const auto order = [descending](const QString &a, const QString &b) { return descending ? b < a : a < b; };
    editor.beginTransaction(0, descending ? CodeEditTransaction::SortDescending : CodeEditTransaction::SortAscending);
    if (caret.selectionMode() == 1) {
        const QString text = editor.selectedText();
        // Splitting an empty string would give one empty row instead of none.
        QStringList rows = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        std::sort(rows.begin(), rows.end(), order);
        edits.replaceSelection(rows.join(QLatin1Char('\n')));
    } else {
        const auto [first, end] = editor.selectedLineRange({caret.selectionAnchor(), caret.selectionEnd()});
        QStringList texts;
        for (int line = first; line < end; ++line)
            texts.append(buffer.lineText(line));
        std::sort(texts.begin(), texts.end(), order);
        const CodeEditBufferPosition from(first, 0);
        // The deletion stops at the end of the last line's text, so the line break after it stays.
        // For three lines, two breaks are removed and the join puts two back, which keeps the line
        // count.
        const CodeEditBufferPosition to(end - 1, int(buffer.lineText(end - 1).size()));
        edits.deleteText(from, to, true);
        editor.insertTextAt(from, texts.join(QLatin1Char('\n')), true);
        editor.setSelection({from, CodeEditBufferPosition(end, 0)}, true);
    }
    editor.endTransaction(0);
}

} // namespace

// Counts characters, not display columns, so a tab is one. Blank lines are passed over; leading
// counts of 4, 8 and 2 give 2.
int CodeEditEditOperations::commonIndent(int first, int end) const
{
    // -1 marks that no line with text has been seen yet; a real count of 0 must stay apart from
    // that. If the range is blank throughout, the final std::max turns it into 0.
    int smallest = -1;
    for (int line = std::max(0, first); line < end && line < m_parts.buffer.lineCount(); ++line) {
        const QString text = m_parts.buffer.lineText(line);
        if (!Layout::isSpaceOnly(text)) {
            const int leading = Layout::leadingLength(text);
            smallest = smallest < 0 ? leading : std::min(smallest, leading);
        }
    }
    return std::max(0, smallest);
}

void CodeEdit::commentSelection()
{
    recordMacroCommand(74);
    const CommentRange range = commentRange(caret, selectionQueries);
    if (range.end <= range.first || !checkEditable())
        return;
    // No line with text has fewer leading characters than this column, so the slashes go into or
    // right after the white space and never split a word.
    insertComment(*this, buffer, range, editOperations.commonIndent(range.first, range.end));
}

void CodeEdit::uncommentSelection()
{
    recordMacroCommand(75);
    const CommentRange range = commentRange(caret, selectionQueries);
    if (range.end <= range.first || !checkEditable())
        return;
    // Each line is looked at behind its own leading white space, not at a common column, so
    // comments at different depths are removed together. Lines that do not begin with "//" stay as
    // they are, and a space after the slashes is kept.
    onCommentRange(*this, buffer, range, CodeEditTransaction::Uncomment, [this](int line) {
        const int leading = Layout::leadingLength(buffer.lineText(line));
        if (commentedAt(buffer.lineText(line), leading))
            editOperations.deleteText(CodeEditBufferPosition(line, leading), CodeEditBufferPosition(line, leading + 2), true);
    });
}

// Removes comments only if each line with text has "//" at the common indent; one line without it
// makes the command comment the whole range instead. "//a" above "    //b" has common indent 0, so
// the second line does not count as commented and both get another "//".
void CodeEdit::toggleCommentSelection()
{
    recordMacroCommand(76);
    const CommentRange range = commentRange(caret, selectionQueries);
    if (range.end <= range.first || !checkEditable())
        return;
    const int column = editOperations.commonIndent(range.first, range.end);
    bool allCommented = true;
    for (int line = range.first; line < range.end && line < buffer.lineCount() && allCommented; ++line) {
        const QString text = buffer.lineText(line);
        // Blank lines must count as commented, because insertComment never marks them and they
        // would otherwise block the way back.
        allCommented = Layout::isSpaceOnly(text) || commentedAt(text, column);
    }
    if (!allCommented) {
        insertComment(*this, buffer, range, column);
        return;
    }
    // The loop above has found "//" at `column` on each line with text, so two characters can be
    // deleted here without another look.
    onCommentRange(*this, buffer, range, CodeEditTransaction::Uncomment, [this, column](int line) {
        if (!Layout::isSpaceOnly(buffer.lineText(line)))
            editOperations.deleteText(CodeEditBufferPosition(line, column), CodeEditBufferPosition(line, column + 2), true);
    });
}

void CodeEdit::sortAscending()
{
    recordMacroCommand(77);
    sortLines(*this, buffer, caret, editOperations, false);
}

void CodeEdit::sortDescending()
{
    recordMacroCommand(78);
    sortLines(*this, buffer, caret, editOperations, true);
}

void CodeEdit::columnize()
{
    // No command number: the macro player has none for it.
    if (!checkEditable() || !hasSelection() || (caret.selectionMode() == 1 && !isSelecting()))
        return;
    // Layout::columnize pads rows only for a width above 0, so -1 turns that off for whole lines.
    // For a column block the width is the distance between its two edges, and short rows are
    // filled up to it.
    int width = -1;
    if (caret.selectionMode() == 1)
        width = std::abs(caret.anchorDisplay().column - caret.endDisplay().column);
    else
        editOperations.selectWholeLines();
    // Read after selectWholeLines, so that the rows are complete lines and the replacement covers
    // the same text.
    const QString text = selectedText();
    const QStringList rows = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    // The step is named: columnizing aligns.
    beginTransaction(0, CodeEditTransaction::Align);
    editOperations.replaceSelection(Layout::columnize(rows, width).join(QLatin1Char('\n')));
    endTransaction(0);
}

void CodeEditEditOperations::indentLine(int line)
{
    if (m_parts.buffer.lineText(line).simplified().isEmpty())
        return;
    m_parts.brackets.beginTransaction(0x810, 0);
    insertWhitespace(m_parts.settings.options.useTabs, CodeEditBufferPosition(line, 0),
                     m_parts.settings.options.indentSize,
                     true);
    m_parts.brackets.endTransaction(0);
}

void CodeEditEditOperations::outdentLine(int line)
{
    if (!m_parts.host.checkEditable())
        return;
    const int indentSize = m_parts.settings.options.indentSize;
    // Worked out before the edits, since deleting and inserting at the line's start can move the
    // caret. With an indent size of 4, column 10 becomes 6 and column 2 becomes 0.
    const CodeEditBufferPosition target(m_parts.caret.position().line,
                                        std::max(0, m_parts.caret.position().column - indentSize));
    // The width is in display columns, while deleteText needs a character column; a tab is one
    // character but may cover several columns. The conversion goes through the visible row because
    // display positions count rows that way.
    const int width = whitespaceWidth(m_parts.buffer.lineText(line), 0);
    const CodeEditBufferPosition end = m_parts.coordinates.displayToBufferPosition(
        CodeEditBufferPosition(m_parts.coordinates.lineToVisibleLine(line), width));
    if (end.column <= 0)
        return;
    m_parts.brackets.beginTransaction(0x810, 0);
    // The leading white space is removed whole and written again one indent narrower, so mixed
    // tabs and spaces come out in the configured form. With an indent size of 4, width 6 leaves 2
    // and width 3 leaves 0.
    deleteText(CodeEditBufferPosition(line, 0), CodeEditBufferPosition(line, end.column), true);
    insertWhitespace(m_parts.settings.options.useTabs, CodeEditBufferPosition(line, 0),
                     std::max(width - m_parts.settings.options.indentSize, 0), true);
    // The line need not be the caret's; a caret elsewhere must not be shifted.
    if (m_parts.caret.position().line == line)
        m_parts.caret.setPosition(target);
    m_parts.brackets.endTransaction(0);
}

void CodeEdit::lineIndent()
{
    recordMacroCommand(71);
    if (!checkEditable())
        return;
    // This outer transaction carries the kind of the step; the one indentLine opens inside it has
    // kind 0.
    beginTransaction(0x810, CodeEditTransaction::Indent);
    const CodeEditBufferPosition target(caret.position().line, caret.position().column + fields.options.indentSize);
    editOperations.indentLine(caret.position().line);
    setCaretPosition(target);
    endTransaction(0);
}

void CodeEdit::lineOutdent()
{
    recordMacroCommand(72);
    if (!checkEditable())
        return;
    beginTransaction(0x810, CodeEditTransaction::Outdent);
    editOperations.outdentLine(caret.position().line);
    endTransaction(0);
}
