// The commands that remove text or rearrange lines and words: Delete and
// Backspace (Backspace takes back one indent level in leading white space),
// deleting a line, the rest or the start of a line, a sentence, trailing
// white space and the whole document; joining lines; duplicating the caret
// line or the selection; transposing two lines or two words. Each is one
// undo step (deleting lines: one a line).

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/commands/keystrokerecorder.h"
#include "editor/parsers/codeeditline.h"

#include <QRegularExpression>

namespace {

// Carries out the editing commands that remove, join, copy or swap text. Many of them tell apart
// three caret states in turn: a selection, a zero-width block over several rows (a column caret),
// and a plain caret. Rows and columns of a block are display positions, while text is addressed by
// buffer positions, and the coordinates object converts between the two. Changes made of several
// edits are bracketed by beginTransaction() and endTransaction(), which may nest. Where a command
// is recorded, this happens before its edits, and commands that work by moving the caret hold a
// guard so that those moves are not recorded.
enum DeletionCode {
    DeleteBackCode = 7,
    DeleteForwardCode = 8,
    DeleteLineCode = 112,
    DeleteStartOfLineCode = 114,
    DeleteEndOfLineCode = 115,
    DeleteSentenceCode = 116,
    TransposeLinesCode = 118,
    TransposeWordsCode = 119,
};

// Empty lines and lines of nothing but white space both count as blank; deleteSentence() uses this
// to find where a paragraph stops.
bool isBlankText(const QString &text)
{
    return text.trimmed().isEmpty();
}

// A block selection whose two display columns are equal, over two or more
// rows; its rows are (top, bottom) and its column the display column.
bool isColumnCaret(const CodeEditSelectionQueries &selection, const CodeEditCaret &caret)
{
    // The row comparison leaves out a zero-width block on a single row, which the commands then
    // treat as a plain caret.
    return selection.hasSelection() && caret.isZeroWidthBlock()
        && caret.anchorDisplay().line != caret.endDisplay().line;
}

// The anchor may lie below the moving end when the block was drawn upwards, so the smaller row has
// to be picked.
int topRow(const CodeEditCaret &caret)
{
    return std::min(caret.anchorDisplay().line, caret.endDisplay().line);
}

int bottomRow(const CodeEditCaret &caret)
{
    return std::max(caret.anchorDisplay().line, caret.endDisplay().line);
}

// One character right, at a line's end the start of the next visible line
// (so the lines hidden in a collapsed fold go with the line break).
CodeEditBufferPosition nextPosition(const CodeEditBuffer &buffer, const CodeEditCoordinates &coordinates,
                                    const CodeEditSelectionQueries &selection, const CodeEditBufferPosition &from)
{
    // In the line "abc" column 2 gives column 3. Column 3 equals the length, so from there the
    // step leaves the line.
    if (from.column < buffer.lineText(from.line).size())
        return CodeEditBufferPosition(from.line, from.column + 1);
    const int next = coordinates.visibleLineToLine(coordinates.lineToVisibleLine(from.line) + 1);
    // Past the last row, or when the mapping does not move forward, the end of the document is the
    // limit, so the result is never a line that does not exist.
    if (next >= buffer.lineCount() || next <= from.line)
        return selection.endOfDocument();
    return CodeEditBufferPosition(next, 0);
}

// Counts characters, not display columns: a tab followed by two spaces gives 3. For a blank line
// the result is its full length.
int leadingSpaceCount(const QString &text)
{
    int count = 0;
    while (count < text.size() && text.at(count).isSpace())
        ++count;
    return count;
}

// The count of a repeating command: none for a negative argument.
int repeatCount(const CodeEditCommandState &commandState, CodeEditCommandOperations &commands)
{
    // The sign is read before takeArgument() is called, and that call is made for a negative
    // argument too, although its result is then replaced by 0.
    const bool negative = commandState.argument < 0;
    const int count = commands.takeArgument();
    return negative ? 0 : count;
}

// Deleting goes through the editor, whose deleteSelection() checks that the
// document may be changed and makes the deletion one undo step.
void selectAndDelete(CodeEdit &editor, CodeEditCaret &caret, const CodeEditBufferPosition &to)
{
    // The target may lie before the caret, as in deleteStartOfLine(); the caret position is the
    // anchor in either case.
    caret.setSelection(CodeEditSelection{caret.position(), to}, true);
    editor.deleteSelection();
}

// Word search for transposing: letters (any script), digits and '_'.
const QRegularExpression &wordPattern()
{
    // Built once and shared by both searches. Without the Unicode option \w would match ASCII
    // letters and digits only.
    static const QRegularExpression pattern(QStringLiteral("[\\w_]+"), QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// The first word starting at or after `from`, over the following lines.
bool findWordForward(const CodeEditBuffer &buffer, const CodeEditBufferPosition &from, CodeEditBufferPosition &start,
                     QString &word)
{
    // Only the first line is searched from the given column, later ones from column 0. A start
    // inside a word finds just the rest of it ("llo" from column 2 of "hello"), so
    // transposeWords() first walks to the beginning of the word.
    for (int line = from.line; line < buffer.lineCount(); ++line) {
        const QString text = buffer.lineText(line);
        const QRegularExpressionMatch match = wordPattern().match(text, line == from.line ? from.column : 0);
        if (match.hasMatch()) {
            start = CodeEditBufferPosition(line, int(match.capturedStart()));
            word = match.captured();
            return true;
        }
    }
    return false;
}

// The last word ending at or before `before`, over the preceding lines.
bool findWordBackward(const CodeEditBuffer &buffer, const CodeEditBufferPosition &before, CodeEditBufferPosition &start,
                      QString &word)
{
    for (int line = before.line; line >= 0; --line) {
        const QString text = buffer.lineText(line);
        // The text is cut at the limit before matching, so on the first line nothing at or after
        // the given column can take part in a match.
        const int limit = line == before.line ? std::min(before.column, int(text.size())) : int(text.size());
        bool found = false;
        // Matches come from left to right and each overwrites the one before, which leaves the
        // last word of the line in the results.
        for (auto matches = wordPattern().globalMatch(text.left(limit)); matches.hasNext();) {
            const QRegularExpressionMatch match = matches.next();
            start = CodeEditBufferPosition(line, int(match.capturedStart()));
            word = match.captured();
            found = true;
        }
        if (found)
            return true;
    }
    return false;
}

bool isWordCharacter(QChar character)
{
    // Tests a single character, letters of any script included, for the steps by which
    // transposeWords() finds its word.
    return character.isLetterOrNumber() || character == QLatin1Char('_');
}

} // namespace

// --- Operations.

void CodeEditCommandOperations::padLineToCaret(const CodeEditBufferPosition &position)
{
    // The caret may stand beyond the end of its line. With a length of 3 and a caret at column 7,
    // white space for 4 columns is added at column 3, so that the edit that follows starts inside
    // the text. A caret within the line changes nothing.
    const int length = int(m_parts.buffer.lineText(position.line).size());
    if (position.column > length && m_parts.buffer.lineAt(position.line))
        m_parts.edits.insertWhitespace(m_parts.settings.options.useTabs, CodeEditBufferPosition(position.line, length),
                                       position.column - length, true);
}

// Each pass removes the line break together with the next line's indentation, puts in a space if
// wanted and returns the caret to where it was. The next pass therefore joins the following line
// to the same, now longer, line.
void CodeEditCommandOperations::joinNextLines(bool withoutSpace)
{
    // The argument is read and cleared before the editable check, so a refused command does not
    // leave it behind for the next one.
    const int requested = m_parts.commandState.argument;
    m_parts.commandState.argument = 0;
    if (!m_parts.host.checkEditable())
        return;
    int joins = requested == 0 ? 1 : requested;
    if (m_parts.caret.isSelecting()) {
        const CodeEditBufferPosition first = std::min(m_parts.caret.selectionAnchor(), m_parts.caret.selectionEnd());
        const CodeEditBufferPosition last = std::max(m_parts.caret.selectionAnchor(), m_parts.caret.selectionEnd());
        joins = last.line - first.line - (last.column == 0 ? 1 : 0);
    }
    // The count is fixed before the loop because the first pass replaces the selection it was
    // taken from. At least one join is tried, so a selection within one line, which gives 0, still
    // pulls up the next line.
    for (int join = std::max(1, joins); join > 0; --join) {
        const CodeEditBufferPosition p = m_parts.caret.isSelecting()
                                             ? std::min(m_parts.caret.selectionAnchor(), m_parts.caret.selectionEnd())
                                             : m_parts.caret.position();
        // The last line has nothing to join: nothing appended, nothing recorded.
        if (p.line + 1 >= m_parts.buffer.lineCount())
            break;
        const QString a = m_parts.buffer.lineText(p.line);
        // "a" followed by an indented "b" becomes "a b". An empty line or one already ending in
        // white space gets no further space.
        const bool addSpace = !withoutSpace && !a.isEmpty() && !a.back().isSpace();
        const int skipped = leadingSpaceCount(m_parts.buffer.lineText(p.line + 1));
        m_parts.caret.setSelection(CodeEditSelection{CodeEditBufferPosition(p.line, int(a.size())),
                                                     CodeEditBufferPosition(p.line + 1, skipped)},
                                   true);
        m_parts.host.deleteSelection();
        if (addSpace)
            m_parts.host.insertTextAt(CodeEditBufferPosition(p.line, int(a.size())), QStringLiteral(" "), true);
        // The deletion and the inserted space can move the caret, and the next pass reads its line
        // from it.
        m_parts.caret.setPosition(p);
    }
}

// --- Delete and Backspace.

void CodeEdit::deleteForward()
{
    if (!checkEditable())
        return;
    // The caret state is tested again in each pass: with a selection and a count of 3, the first
    // pass removes the selection and the others go on from the state it leaves. Each pass is
    // recorded separately.
    for (int count = repeatCount(fields.commandState(), commandOperations); count > 0; --count) {
        recordMacroCommand(DeleteForwardCode);
        if (isSelecting()) {
            deleteSelection();
        } else if (isColumnCaret(selectionQueries, caret)) {
            // Removes the one column to the right of the column caret: at column 4 over rows 2 to
            // 5 the block is (2, 4) to (5, 5). The caret's column stays valid, so the block need
            // not be stored again as in deleteBack().
            const int column = caret.anchorDisplay().column;
            editOperations.deleteBlock(CodeEditBufferPosition(topRow(caret), column),
                        CodeEditBufferPosition(bottomRow(caret), column + 1), true);
        } else if (caret.position() < endOfDocument()) {
            beginTransaction(0, CodeEditTransaction::Delete);
            // The padding is part of the same transaction, so one undo takes back both edits. With
            // spaces, "ab" and a caret at column 5 becomes "ab" and three spaces before its line
            // break goes, which keeps the next line's text at the caret.
            commandOperations.padLineToCaret(caret.position());
            editOperations.deleteText(caret.position(),
                                      nextPosition(buffer, coordinates, selectionQueries, caret.position()), true);
            endTransaction(0);
        }
    }
}

// Unlike deleteForward(), this takes no repeat count. One transaction encloses all three caret
// states, including the padding and the two edits that narrow an indentation.
void CodeEdit::deleteBack()
{
    if (!checkEditable())
        return;
    recordMacroCommand(DeleteBackCode);
    beginTransaction(0, CodeEditTransaction::Delete);
    if (isSelecting()) {
        deleteSelection();
    } else if (isColumnCaret(selectionQueries, caret)) {
        const int column = caret.anchorDisplay().column;
        // At column 0 there is nothing to the left of the column caret, and rows are not joined
        // from here.
        if (column > 0) {
            editOperations.deleteBlock(CodeEditBufferPosition(topRow(caret), column - 1),
                        CodeEditBufferPosition(bottomRow(caret), column), true);
            // Both corners move one column left and keep their rows, so the column caret keeps its
            // direction and the next Backspace can go on from there.
            caret.storeBlockSelection({CodeEditBufferPosition(caret.anchorDisplay().line, column - 1),
                                       CodeEditBufferPosition(caret.endDisplay().line, column - 1)});
            setCaretPosition(caret.selectionEnd());
        }
    } else {
        commandOperations.padLineToCaret(caret.position());
        const int width = commandOperations.indentWidth(caret.position().line);
        const CodeEditBufferPosition display = coordinates.bufferToDisplayPosition(caret.position());
        // The width equals the caret's display column only where the indentation ends at the
        // caret. At column 0 the plain branch is taken instead.
        if (fields.options.indentMode != 0 && display.column > 0 && width == display.column) {
            // At the end of the leading white space: back to the previous
            // multiple of the indent size.
            const int size = std::max(1, int(fields.options.indentSize));
            // With an indent size of 4, width 8 loses 4 and becomes 4, width 6 loses 2 and becomes
            // 4, and width 1 becomes 0. A whole level goes only when the width is already a
            // multiple.
            const int narrower = width - ((width - 1) % size + 1);
            const int line = caret.position().line;
            // The white space is rebuilt rather than shortened, because a tab can cover more
            // columns than have to go.
            editOperations.deleteText(CodeEditBufferPosition(line, 0), caret.position(), true);
            editOperations.insertWhitespace(fields.options.useTabs, CodeEditBufferPosition(line, 0), narrower, true);
            // The caret is placed by display column, since with tabs the new indentation can have
            // fewer characters than columns.
            setCaretPosition(coordinates.displayToBufferPosition(CodeEditBufferPosition(display.line, narrower)));
        } else {
            const CodeEditBufferPosition previous = coordinates.positionBefore(caret.position());
            editOperations.deleteText(previous, caret.position(), true);
            setCaretPosition(previous);
        }
    }
    endTransaction(0);
}

// --- Joining.

void CodeEdit::joinLines()
{
    // The outer transaction makes several joins a single undo step. Block mode is left first, so
    // that joinNextLines() works with ordinary text positions.
    beginTransaction(0, 0);
    caret.leaveBlockMode();
    commandOperations.joinNextLines(false);
    endTransaction(0);
}

void CodeEdit::joinLinesWithoutSpace()
{
    beginTransaction(0, 0);
    caret.leaveBlockMode();
    commandOperations.joinNextLines(true);
    endTransaction(0);
}

// --- Deleting lines and parts of lines.

void CodeEdit::deleteLine()
{
    // The editable check and the transaction are left to deleteSelection(), which is why each
    // deleted line can be undone on its own.
    for (int count = repeatCount(fields.commandState(), commandOperations); count > 0; --count) {
        recordMacroCommand(DeleteLineCode);
        selectLine();
        deleteSelection();
    }
}

void CodeEdit::deleteEndOfLine()
{
    recordMacroCommand(DeleteEndOfLineCode);
    selectAndDelete(*this, caret, commandOperations.lineEndPosition(0));
}

void CodeEdit::deleteStartOfLine()
{
    recordMacroCommand(DeleteStartOfLineCode);
    selectAndDelete(*this, caret, CodeEditBufferPosition(caret.position().line, 0));
}

void CodeEdit::deleteSentence()
{
    recordMacroCommand(DeleteSentenceCode);
    const int count = buffer.lineCount();
    int first = caret.position().line;
    // Blank lines at the caret are skipped, so they are deleted along with the paragraph after
    // them.
    while (first < count && isBlankText(buffer.lineText(first)))
        ++first;
    int end = first;
    while (end < count && !isBlankText(buffer.lineText(end)))
        ++end;
    // When no blank line follows, or only blank lines are left, the index has reached the line
    // count and the deletion runs to the end of the document.
    selectAndDelete(*this, caret, end < count ? CodeEditBufferPosition(end, 0) : endOfDocument());
}

void CodeEdit::deleteTrailingWhitespace()
{
    if (!checkEditable())
        return;
    // The caret's display position is noted before the edits, because trimming its own line can
    // leave the old column beyond the text.
    const CodeEditBufferPosition display = coordinates.bufferToDisplayPosition(caret.position());
    beginTransaction(0, CodeEditTransaction::Delete);
    int first = 0;
    int last = buffer.lineCount() - 1;
    // Lines touched by a selection are trimmed as a whole, whatever columns it covers; without
    // one, the whole document is.
    if (hasSelection()) {
        first = std::min(caret.selectionAnchor(), caret.selectionEnd()).line;
        last = std::max(caret.selectionAnchor(), caret.selectionEnd()).line;
    }
    for (int line = first; line <= last; ++line)
        removeTrailingWhitespace(line, buffer.lineAt(line));
    setCaretPosition(coordinates.displayToBufferPosition(display), true);
    endTransaction(0x810);
}

// Empties the document to one empty line. The language server is told
// (one change over the whole text), the histories go and the document is
// unmodified.
void CodeEdit::clear()
{
    beginTransaction(0, 0);
    clearSelection();
    updateSelectionHighlight();
    // Has to come before the buffer is emptied, since the range sent ends at the end of the old
    // text.
    buffer.sendChange(CodeEditBufferPosition(0, 0), endOfDocument(), QString());
    buffer.clear();
    buffer.appendLine(QString());
    buffer.clearCollapsedFolds();
    // The old caret could lie on a line that is gone; (0, 0) exists because the empty line was
    // appended first.
    caret.storePosition(CodeEditBufferPosition(0, 0));
    document.undoHistory().clearUndoHistory();
    // Follows the clearing of the history, so the emptied document becomes the new starting point
    // and the old text cannot be brought back by undo.
    setUnmodified();
    linesChanged();
    endTransaction(0x02);
}

// --- Duplicating.

void CodeEdit::duplicateLine()
{
    if (!checkEditable())
        return;
    // The moves it makes are its own steps: a recording keeps none of them.
    const MacroRecordingGuard inner;
    if (isColumnCaret(selectionQueries, caret)) {
        const int top = topRow(caret);
        const int rows = bottomRow(caret) - top + 1;
        const int column = caret.anchorDisplay().column;
        const bool caretOnTop = caret.endDisplay().line == top;
        beginTransaction(0, 0);
        for (int k = 0; k < rows; ++k) {
            // Each earlier pass has added one row, so the next original is two rows further down:
            // from top row 3 with 3 rows, the passes work on rows 3, 5 and 7.
            const int line = coordinates.visibleLineToLine(top + 2 * k);
            insertTextAt(CodeEditBufferPosition(line, 0), buffer.lineText(line) + QLatin1Char('\n'), true);
        }
        // The column caret now covers originals and copies, rows 3 to 8 in that example, with the
        // moving end at the top or the bottom as before.
        caret.storeBlockSelection({CodeEditBufferPosition(caretOnTop ? top + 2 * rows - 1 : top, column),
                                   CodeEditBufferPosition(caretOnTop ? top : top + 2 * rows - 1, column)});
        setCaretPosition(caret.selectionEnd(), true);
        endTransaction(0);
        return;
    }
    if (isSelecting() && caret.selectionMode() == 1) {
        const QString copied = selectedText();
        const int width = std::abs(caret.anchorDisplay().column - caret.endDisplay().column);
        const int top = topRow(caret);
        const int right = std::max(caret.anchorDisplay().column, caret.endDisplay().column);
        // Both corners are kept from before the insertion, which can change the caret's state.
        const CodeEditBufferPosition anchorBefore = caret.anchorDisplay();
        const CodeEditBufferPosition endBefore = caret.endDisplay();
        beginTransaction(0, 0);
        // The copy goes in at the right edge of the block. For columns 4 to 7 it starts at column
        // 7, and the selection moves by the width of 3 to columns 7 to 10, over the copy.
        editOperations.insertColumnText(CodeEditBufferPosition(top, right), bottomRow(caret) - top + 1, copied, true, true);
        caret.storeBlockSelection({CodeEditBufferPosition(anchorBefore.line, anchorBefore.column + width),
                                   CodeEditBufferPosition(endBefore.line, endBefore.column + width)});
        setCaretPosition(caret.selectionEnd(), true);
        endTransaction(0);
        return;
    }
    if (isSelecting()) {
        const QString copied = selectedText();
        const CodeEditBufferPosition earlier = std::min(caret.selectionAnchor(), caret.selectionEnd());
        const CodeEditBufferPosition later = std::max(caret.selectionAnchor(), caret.selectionEnd());
        const bool caretAtEarlier = caret.position() == earlier;
        beginTransaction(0, 0);
        insertTextAt(later, copied, true);
        // Relies on insertTextAt() leaving the caret behind the inserted text; this is the only
        // source for the end of the copy.
        const CodeEditBufferPosition copyEnd = caret.position();
        // The copy becomes the selection, with the caret at the same end as in the original, so
        // repeating the command adds further copies in the same direction.
        setSelection(CodeEditSelection{caretAtEarlier ? copyEnd : later, caretAtEarlier ? later : copyEnd}, true);
        setCaretPosition(caretAtEarlier ? later : copyEnd);
        endTransaction(0);
        return;
    }
    // With a plain caret the copy is inserted above the line. The saved position then names the
    // copy, and lineDown() takes the caret on to the original text.
    beginTransaction(0x810, CodeEditTransaction::Macro);
    const CodeEditBufferPosition position = caret.position();
    const QString line = buffer.lineText(caret.position().line);
    lineStart();
    insertText(line + QLatin1Char('\n'));
    setCaretPosition(position);
    lineDown();
    endTransaction(0);
}

// --- Transposing.

// Swaps the caret line with the line above (line 0: with the line below).
// Done as one replacement of the two lines, so a last line without a line
// break after it stays without one.
void CodeEdit::transposeLines()
{
    recordMacroCommand(TransposeLinesCode);
    if (!checkEditable() || buffer.lineCount() < 2)
        return;
    const int lower = std::max(1, caret.position().line);
    if (lower >= buffer.lineCount())
        return;
    const QString upperText = buffer.lineText(lower - 1);
    const QString lowerText = buffer.lineText(lower);
    beginTransaction(0, CodeEditTransaction::TransposeLines);
    clearSelection();
    const CodeEditBufferPosition target = caret.position().line == 0 ? CodeEditBufferPosition(1, 0)
                                                          : CodeEditBufferPosition(caret.position().line, 0);
    editOperations.deleteText(CodeEditBufferPosition(lower - 1, 0), CodeEditBufferPosition(lower, int(lowerText.size())), true);
    insertTextAt(CodeEditBufferPosition(lower - 1, 0), lowerText + QLatin1Char('\n') + upperText, true);
    setCaretPosition(target);
    endTransaction(0);
}

// Swaps the word at the caret, or the one before it if the caret is not on a word, with the word
// preceding it, even across lines. The text between the two stays in place.
void CodeEdit::transposeWords()
{
    recordMacroCommand(TransposeWordsCode);
    if (!checkEditable())
        return;
    // Created after the command itself was recorded, so a recording holds the command but not the
    // caret steps below.
    const MacroRecordingGuard inner;
    beginTransaction(0, CodeEditTransaction::TransposeWords);
    const CodeEditBufferPosition start = caret.position();
    // Walks back over spaces and punctuation, across line starts too, until a word character or
    // the start of the document is reached.
    while (!isWordCharacter(characterAt(caret.position())) && caret.position() != CodeEditBufferPosition(0, 0))
        setCaretPosition(coordinates.positionBefore(caret.position()));
    limitCursor();
    // Goes on to the first character of the word, because the forward search would otherwise pick
    // up only its tail.
    while (caret.position() != CodeEditBufferPosition(0, 0) && caret.position().column > 0 && isWordCharacter(characterBeforeCaret()))
        setCaretPosition(CodeEditBufferPosition(caret.position().line, caret.position().column - 1));
    CodeEditBufferPosition second = caret.position();
    CodeEditBufferPosition secondStart;
    QString secondWord;
    if (!findWordForward(buffer, second, secondStart, secondWord)) {
        setCaretPosition(start);
        endTransaction(2);
        return;
    }
    const int secondLength = int(secondWord.size());
    // The later word is removed first, so the position of the earlier one is not shifted by it.
    editOperations.deleteText(secondStart, CodeEditBufferPosition(secondStart.line, secondStart.column + secondLength), true);
    setCaretPosition(secondStart);
    CodeEditBufferPosition firstStart;
    QString firstWord;
    if (!findWordBackward(buffer, secondStart, firstStart, firstWord)) {
        // With no earlier word to swap with, the removed word is put back and the caret returns to
        // where the command began.
        insertTextAt(secondStart, secondWord, true);
        setCaretPosition(start);
        endTransaction(2);
        return;
    }
    const int firstLength = int(firstWord.size());
    editOperations.deleteText(firstStart, CodeEditBufferPosition(firstStart.line, firstStart.column + firstLength), true);
    insertTextAt(firstStart, secondWord, true);
    // On a shared line the gap moves by the difference in length. In "one three" the second word
    // starts at 4, and 4 + 5 - 3 = 6 is where "one" goes in, giving "three one". On different
    // lines the first swap does not affect the column.
    if (secondStart.line == firstStart.line)
        secondStart.column += secondLength - firstLength;
    insertTextAt(secondStart, firstWord, true);
    setCaretPosition(secondStart);
    endTransaction(2);
}
