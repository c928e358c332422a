// The primitives that work at display columns over several rows: inserting
// or overwriting a text on each row (typing into a column caret, pasting a
// block), deleting a block, deleting the characters before a column, and
// deleting white space at the edge of a column range.

#include "editor/core/codeediteditoperations.h"

#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/document/codeeditlines.h"
#include "editor/core/codeeditstate.h"

#include <algorithm>

namespace {

// Makes the selection the zero-width column at the caret's display column,
// from the caret's row to `otherRow`.
void selectColumnToRow(const CodeEditEditParts &parts, int otherRow)
{
    // The caret supplies both the column and one end of the selection, so callers must have moved
    // it to its final position before.
    const CodeEditBufferPosition caretAt = parts.coordinates.bufferToDisplayPosition(parts.caret.position());
    parts.caret.storeSelection(
        {parts.coordinates.displayToBufferPosition(CodeEditBufferPosition(otherRow, caretAt.column)),
         parts.caret.position()});
    // In block mode the ends are stored in display coordinates as well, both at the same column,
    // which gives the selection no width.
    if (parts.caret.isBlockMode())
        parts.caret.storeDisplayEnds({CodeEditBufferPosition(otherRow, caretAt.column), caretAt});
    parts.caret.updateSelectionHighlight();
}

// Inserting and overwriting walk the rows alike; they differ in what they
// do with one row's text.
class ColumnEdit
{
public:
    ColumnEdit(const CodeEditEditParts &parts, CodeEditEditOperations &edits, bool overwrite, bool record)
        : m_parts(parts), m_edits(edits), m_overwrite(overwrite), m_record(record)
    {
    }

    void run(const CodeEditBufferPosition &display, int rows, const QString &text, bool asBlock);

private:
    // Puts the text at the row's position; answers the position after it.
    CodeEditBufferPosition editRow(const CodeEditBufferPosition &display, const QString &text);

    // The object only refers to its parts and edits and must not outlive them; runColumnEdit uses
    // it as a temporary within one statement.
    const CodeEditEditParts &m_parts;
    CodeEditEditOperations &m_edits;
    bool m_overwrite;
    bool m_record;
};

CodeEditBufferPosition ColumnEdit::editRow(const CodeEditBufferPosition &display, const QString &text)
{
    CodeEditBufferPosition at = m_parts.coordinates.displayToBufferPosition(display);
    // When ensurePosition answers true, the buffer position worked out before no longer counts, so
    // it is derived again from the display position, which has not changed.
    if (m_edits.ensurePosition(at))
        at = m_parts.coordinates.displayToBufferPosition(display);
    if (!m_overwrite) {
        const CodeEditBufferPosition after = m_parts.buffer.insert(at, text);
        if (m_record)
            m_edits.recordAction(std::make_unique<CodeEditInsertAction>(text, at, after));
        return after;
    }
    // At most as many characters as the new text has. The removal goes by what was really found,
    // so if only "a" is left where "xyz" is written, one character is removed and three are
    // inserted.
    const QString old = m_parts.buffer.textAt(at, int(text.size()));
    m_parts.buffer.removeAt(at, int(old.size()));
    const CodeEditBufferPosition after = m_parts.buffer.insert(at, text);
    // One record holds both the old and the new text, so the removal and the insertion count as a
    // single action.
    if (m_record)
        m_edits.recordAction(std::make_unique<CodeEditReplaceAction>(old, text, at));
    return after;
}

void ColumnEdit::run(const CodeEditBufferPosition &display, int rows, const QString &text, bool asBlock)
{
    const QStringList parts = text.split(QLatin1Char('\n'));
    int blockWidth = 0;
    // A width above 0 also serves as the sign, further down, that the parts are spread over the
    // rows. A single part leaves it at 0 and is repeated on each row. For "ab\ncde" the width is
    // 3, the longest part.
    if (asBlock && parts.size() > 1) {
        for (const QString &part : parts)
            blockWidth = std::max(blockWidth, int(part.size()));
    }
    // A negative row count means as many rows as the text has parts.
    const int rowCount = rows < 0 ? int(parts.size()) : rows;
    const CodeEditBufferPosition caretDisplay = m_parts.coordinates.bufferToDisplayPosition(m_parts.caret.position());
    const bool caretOnFirstRow = caretDisplay.line == display.line;
    CodeEditBufferPosition newCaret = m_parts.caret.position();
    // A text with line breaks that is inserted whole pushes the rows below it down. With "a\nb"
    // starting at row 10, the next row to edit has moved from 11 to 12, hence a step of 2.
    const int step = blockWidth > 0 ? 1 : int(parts.size());
    for (int index = 0; index < rowCount; ++index) {
        // In a block, rows beyond the last part get an empty text and are skipped.
        const QString rowText = blockWidth > 0 ? (index < parts.size() ? parts[index] : QString()) : text;
        if (rowText.isEmpty())
            continue;
        const CodeEditBufferPosition after =
            editRow(CodeEditBufferPosition(display.line + index * step, display.column), rowText);
        // A caret on the first row takes the position after that row's text; otherwise each row
        // overwrites the value and the last edited one wins.
        if (blockWidth == 0 && (!caretOnFirstRow || index == 0))
            newCaret = after;
    }
    // After a block the caret stays on its row and moves right by the full width, even if its own
    // part was shorter: from column 4 with width 3 to column 7.
    if (blockWidth > 0)
        newCaret = m_parts.coordinates.displayToBufferPosition(
            CodeEditBufferPosition(caretDisplay.line, caretDisplay.column + blockWidth));
    // Set before selectColumnToRow, which reads the caret to find the column.
    m_parts.caret.setPosition(newCaret, true);
    // With more than one row, the selection becomes the zero-width column
    // through them at the caret, anchored on the other end row.
    if (rows > 1)
        selectColumnToRow(m_parts, caretOnFirstRow ? display.line + rows - 1 : display.line);
}

// Removes the text between two positions of one row, with its delete
// record when asked; nothing for an empty range.
void removeRowText(const CodeEditEditParts &parts, CodeEditEditOperations &edits, const CodeEditBufferPosition &from,
                   const CodeEditBufferPosition &to, bool record)
{
    // Read before the removal, because the delete record needs the text that is about to go.
    const QString removed = parts.selection.text(from, to);
    if (removed.isEmpty())
        return;
    if (record)
        edits.recordAction(std::make_unique<CodeEditDeleteAction>(removed, from, to));
    parts.buffer.remove(from, to);
}

// One level around a column edit: the edit counted, lines added reported.
void runColumnEdit(const CodeEditEditParts &parts, CodeEditEditOperations &edits, const CodeEditBufferPosition &display,
                   int rows, const QString &text, bool overwrite, bool asBlock, bool record)
{
    if (!parts.host.checkEditable())
        return;
    // Kept for comparison after the edit: a text with line breaks inserted whole makes the buffer
    // longer, and the host is then told how many lines came in.
    const int linesBefore = parts.buffer.lineCount();
    parts.brackets.beginTransaction(0, 0);
    ++parts.transactionState.editCount;
    ColumnEdit(parts, edits, overwrite, record).run(display, rows, text, asBlock);
    if (parts.buffer.lineCount() > linesBefore)
        parts.host.lineCountChanged(display.line + 1, parts.buffer.lineCount() - linesBefore);
    parts.brackets.endTransaction(0x82);
}

} // namespace

void CodeEditEditOperations::insertColumnText(const CodeEditBufferPosition &displayPosition, int rows,
                                              const QString &text, bool asBlock, bool record)
{
    runColumnEdit(m_parts, *this, displayPosition, rows, text, false, asBlock, record);
}

void CodeEditEditOperations::overwriteColumnText(const CodeEditBufferPosition &displayPosition, int rows,
                                                 const QString &text, bool record)
{
    // Several lines overwrite as a block, one part a row.
    runColumnEdit(m_parts, *this, displayPosition, rows, text, true, true, record);
}

void CodeEditEditOperations::deleteBlock(const CodeEditBufferPosition &first, const CodeEditBufferPosition &second,
                                         bool record)
{
    if (!m_parts.host.checkEditable())
        return;
    m_parts.brackets.beginTransaction(0, 0);
    ++m_parts.transactionState.editCount;
    // The two corners may come in any order: (2, 8) and (5, 3) give the rows 2 to 5 and the
    // columns 3 to 8.
    const int top = std::min(first.line, second.line);
    const int lastRow = m_parts.coordinates.lineToVisibleLine(m_parts.buffer.lineCount() - 1);
    // A block may reach below the document, so the bottom is held to the row of the last line.
    const int bottom = std::min(std::max(first.line, second.line), lastRow);
    const int left = std::min(first.column, second.column);
    const int right = std::max(first.column, second.column);
    // From the bottom up, so that a removal does not affect the position of a row still to be
    // done.
    for (int row = bottom; row >= top; --row) {
        const CodeEditBufferPosition from =
            m_parts.coordinates.displayToBufferPosition(CodeEditBufferPosition(row, left));
        const CodeEditBufferPosition to =
            m_parts.coordinates.displayToBufferPosition(CodeEditBufferPosition(row, right));
        removeRowText(m_parts, *this, from, to, record);
    }
    m_parts.brackets.endTransaction(0x82);
}

void CodeEditEditOperations::deleteColumnText(const CodeEditBufferPosition &displayPosition, int rows, int count,
                                              bool record)
{
    if (!m_parts.host.checkEditable())
        return;
    m_parts.brackets.beginTransaction(0, 0);
    ++m_parts.transactionState.editCount;
    // Noted before the deletions, since it decides afterwards which end of the column the caret
    // belongs to.
    const int caretRow = m_parts.coordinates.bufferToDisplayPosition(m_parts.caret.position()).line;
    const int lastRow = m_parts.coordinates.lineToVisibleLine(m_parts.buffer.lineCount() - 1);
    // A row count of 0 or less is treated as 1. From row 4, three rows end at row 6, or sooner
    // where the document does.
    const int endRow = std::min(displayPosition.line + std::max(1, rows) - 1, lastRow);
    // Both start as the caret's position, so the caret stays where it is when the loop visits no
    // row.
    CodeEditBufferPosition firstStart = m_parts.caret.position();
    CodeEditBufferPosition lastStart = m_parts.caret.position();
    for (int row = displayPosition.line; row <= endRow; ++row) {
        const CodeEditBufferPosition end =
            m_parts.coordinates.displayToBufferPosition(CodeEditBufferPosition(row, displayPosition.column));
        // The display column is converted first and the count then taken in characters. Near the
        // line start fewer are removed: with the end at 2 and a count of 5, the start is 0 and two
        // characters go.
        const CodeEditBufferPosition start(end.line, std::max(0, end.column - count));
        removeRowText(m_parts, *this, start, end, record);
        if (row == displayPosition.line)
            firstStart = start;
        lastStart = start;
    }
    // The caret stays at the end of the column where it was, and the selection is then drawn to
    // the opposite end row.
    m_parts.caret.setPosition(caretRow == displayPosition.line ? firstStart : lastStart, true);
    selectColumnToRow(m_parts, caretRow == displayPosition.line ? endRow : displayPosition.line);
    m_parts.brackets.endTransaction(0x82);
}

// Closes up the white space at the right edge of a column range by the same amount on the rows it
// covers, and answers how many columns went.
int CodeEditEditOperations::deleteBlockWhitespace(const CodeEditBufferPosition &position, int columns, int rows,
                                                  bool record)
{
    if (columns == 0 || !m_parts.host.checkEditable())
        return 0;
    // A positive count reaches right from the position, a negative one left: column 10 with -4
    // covers 6 to 10, and column 2 with -4 is cut off to 0 to 2.
    const int start = columns > 0 ? position.column : std::max(0, position.column + columns);
    const int end = columns > 0 ? position.column + columns : position.column;
    const int lastLine = std::min(position.line + rows - 1, m_parts.buffer.lineCount() - 1);
    // The widest text found in the range once trailing spaces are taken off; no row may lose more
    // than this leaves. Only the space character is stripped, so a tab counts as text.
    int kept = 0;
    for (int line = position.line; line <= lastLine; ++line) {
        QString part =
            m_parts.selection.blockText(CodeEditBufferPosition(line, start), CodeEditBufferPosition(line, end));
        while (!part.isEmpty() && part.back() == QLatin1Char(' '))
            part.chop(1);
        kept = std::max(kept, int(part.size()));
    }
    // At least one row fills the range to its edge, so nothing can go, and no transaction is
    // opened.
    if (kept >= end - start)
        return 0;
    m_parts.brackets.beginTransaction(0, 0);
    ++m_parts.transactionState.editCount;
    for (int line = position.line; line <= lastLine; ++line) {
        const int length = int(m_parts.buffer.lineAt(line)->text.size());
        // With a range of 4 columns and the parts "ab  " and "a   ", two columns are kept and both
        // rows lose the last two. On a line too short to reach the range both ends fall on its
        // length, and removeRowText skips the empty range.
        const CodeEditBufferPosition from(line, std::min(start + kept, length));
        const CodeEditBufferPosition to(line, std::min(end, length));
        removeRowText(m_parts, *this, from, to, record);
    }
    m_parts.brackets.endTransaction(0x82);
    return end - start - kept;
}
