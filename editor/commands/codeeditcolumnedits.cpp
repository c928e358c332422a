// The primitives that work at display columns over several rows: inserting
// or overwriting a text on each row (typing into a column caret, pasting a
// block), deleting a block, deleting the characters before a column, and
// deleting white space at the edge of a column range.

#include "editor/core/codeedit.h"

#include <algorithm>

namespace {

// Makes the selection the zero-width column at the caret's display column,
// from the caret's row to `otherRow`.
void selectColumnToRow(CodeEdit &editor, int otherRow)
{
    const CodeEditBufferPosition caretAt = editor.coordinates.bufferToDisplayPosition(editor.fields.caret);
    editor.fields.selectionEnd = editor.fields.caret;
    editor.fields.selectionAnchor =
        editor.coordinates.displayToBufferPosition(CodeEditBufferPosition(otherRow, caretAt.column));
    if (editor.fields.selectionMode == 1) {
        editor.fields.endDisplay = caretAt;
        editor.fields.anchorDisplay = CodeEditBufferPosition(otherRow, caretAt.column);
    }
    editor.updateSelectionHighlight();
}

// Inserting and overwriting walk the rows alike; they differ in what they
// do with one row's text.
class ColumnEdit
{
public:
    ColumnEdit(CodeEdit &editor, bool overwrite, bool record)
        : m_editor(editor), m_overwrite(overwrite), m_record(record)
    {
    }

    void run(const CodeEditBufferPosition &display, int rows, const QString &text, bool asBlock);

private:
    // Puts the text at the row's position; answers the position after it.
    CodeEditBufferPosition editRow(const CodeEditBufferPosition &display, const QString &text);

    CodeEdit &m_editor;
    bool m_overwrite;
    bool m_record;
};

CodeEditBufferPosition ColumnEdit::editRow(const CodeEditBufferPosition &display, const QString &text)
{
    CodeEditBufferPosition at = m_editor.coordinates.displayToBufferPosition(display);
    if (m_editor.editOperations.ensurePosition(at))
        at = m_editor.coordinates.displayToBufferPosition(display);
    if (!m_overwrite) {
        const CodeEditBufferPosition after = m_editor.buffer.insert(at, text);
        if (m_record)
            m_editor.editOperations.recordAction(std::make_unique<CodeEditInsertAction>(text, at, after));
        return after;
    }
    const QString old = m_editor.buffer.textAt(at, int(text.size()));
    m_editor.buffer.removeAt(at, int(old.size()));
    const CodeEditBufferPosition after = m_editor.buffer.insert(at, text);
    if (m_record)
        m_editor.editOperations.recordAction(std::make_unique<CodeEditReplaceAction>(old, text, at));
    return after;
}

void ColumnEdit::run(const CodeEditBufferPosition &display, int rows, const QString &text, bool asBlock)
{
    const QStringList parts = text.split(QLatin1Char('\n'));
    int blockWidth = 0;
    if (asBlock && parts.size() > 1) {
        for (const QString &part : parts)
            blockWidth = std::max(blockWidth, int(part.size()));
    }
    const int rowCount = rows < 0 ? int(parts.size()) : rows;
    const CodeEditBufferPosition caretDisplay = m_editor.coordinates.bufferToDisplayPosition(m_editor.fields.caret);
    const bool caretOnFirstRow = caretDisplay.line == display.line;
    CodeEditBufferPosition newCaret = m_editor.fields.caret;
    const int step = blockWidth > 0 ? 1 : int(parts.size());
    for (int index = 0; index < rowCount; ++index) {
        const QString rowText = blockWidth > 0 ? (index < parts.size() ? parts[index] : QString()) : text;
        if (rowText.isEmpty())
            continue;
        const CodeEditBufferPosition after =
            editRow(CodeEditBufferPosition(display.line + index * step, display.column), rowText);
        if (blockWidth == 0 && (!caretOnFirstRow || index == 0))
            newCaret = after;
    }
    if (blockWidth > 0)
        newCaret = m_editor.coordinates.displayToBufferPosition(
            CodeEditBufferPosition(caretDisplay.line, caretDisplay.column + blockWidth));
    m_editor.setCaretPosition(newCaret, true);
    // With more than one row, the selection becomes the zero-width column
    // through them at the caret, anchored on the other end row.
    if (rows > 1)
        selectColumnToRow(m_editor, caretOnFirstRow ? display.line + rows - 1 : display.line);
}

// Removes the text between two positions of one row, with its delete
// record when asked; nothing for an empty range.
void removeRowText(CodeEdit &editor, const CodeEditBufferPosition &from, const CodeEditBufferPosition &to,
                   bool record)
{
    const QString removed = editor.text(from, to);
    if (removed.isEmpty())
        return;
    if (record)
        editor.editOperations.recordAction(std::make_unique<CodeEditDeleteAction>(removed, from, to));
    editor.buffer.remove(from, to);
}

// One level around a column edit: the edit counted, lines added reported.
void runColumnEdit(CodeEdit &editor, const CodeEditBufferPosition &display, int rows, const QString &text,
                   bool overwrite, bool asBlock, bool record)
{
    if (!editor.checkEditable())
        return;
    const int linesBefore = editor.buffer.lineCount();
    editor.beginTransaction(0, 0);
    ++editor.fields.editCount;
    ColumnEdit(editor, overwrite, record).run(display, rows, text, asBlock);
    if (editor.buffer.lineCount() > linesBefore)
        Q_EMIT editor.numberOfLinesChanged(display.line + 1, editor.buffer.lineCount() - linesBefore);
    editor.endTransaction(0x82);
}

} // namespace

void CodeEditEditOperations::insertColumnText(const CodeEditBufferPosition &displayPosition, int rows,
                                              const QString &text, bool asBlock, bool record)
{
    runColumnEdit(m_editor, displayPosition, rows, text, false, asBlock, record);
}

void CodeEditEditOperations::overwriteColumnText(const CodeEditBufferPosition &displayPosition, int rows,
                                                 const QString &text, bool record)
{
    // Several lines overwrite as a block, one part a row.
    runColumnEdit(m_editor, displayPosition, rows, text, true, true, record);
}

void CodeEditEditOperations::deleteBlock(const CodeEditBufferPosition &first, const CodeEditBufferPosition &second,
                                         bool record)
{
    CodeEdit &editor = m_editor;
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0, 0);
    ++editor.fields.editCount;
    const int top = std::min(first.line, second.line);
    const int lastRow = editor.coordinates.lineToVisibleLine(editor.buffer.lineCount() - 1);
    const int bottom = std::min(std::max(first.line, second.line), lastRow);
    const int left = std::min(first.column, second.column);
    const int right = std::max(first.column, second.column);
    for (int row = bottom; row >= top; --row) {
        const CodeEditBufferPosition from =
            editor.coordinates.displayToBufferPosition(CodeEditBufferPosition(row, left));
        const CodeEditBufferPosition to =
            editor.coordinates.displayToBufferPosition(CodeEditBufferPosition(row, right));
        removeRowText(editor, from, to, record);
    }
    editor.endTransaction(0x82);
}

void CodeEditEditOperations::deleteColumnText(const CodeEditBufferPosition &displayPosition, int rows, int count,
                                              bool record)
{
    CodeEdit &editor = m_editor;
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0, 0);
    ++editor.fields.editCount;
    const int caretRow = editor.coordinates.bufferToDisplayPosition(editor.fields.caret).line;
    const int lastRow = editor.coordinates.lineToVisibleLine(editor.buffer.lineCount() - 1);
    const int endRow = std::min(displayPosition.line + std::max(1, rows) - 1, lastRow);
    CodeEditBufferPosition firstStart = editor.fields.caret;
    CodeEditBufferPosition lastStart = editor.fields.caret;
    for (int row = displayPosition.line; row <= endRow; ++row) {
        const CodeEditBufferPosition end =
            editor.coordinates.displayToBufferPosition(CodeEditBufferPosition(row, displayPosition.column));
        const CodeEditBufferPosition start(end.line, std::max(0, end.column - count));
        removeRowText(editor, start, end, record);
        if (row == displayPosition.line)
            firstStart = start;
        lastStart = start;
    }
    editor.setCaretPosition(caretRow == displayPosition.line ? firstStart : lastStart, true);
    selectColumnToRow(editor, caretRow == displayPosition.line ? endRow : displayPosition.line);
    editor.endTransaction(0x82);
}

int CodeEditEditOperations::deleteBlockWhitespace(const CodeEditBufferPosition &position, int columns, int rows,
                                                  bool record)
{
    CodeEdit &editor = m_editor;
    if (columns == 0 || !editor.checkEditable())
        return 0;
    const int start = columns > 0 ? position.column : std::max(0, position.column + columns);
    const int end = columns > 0 ? position.column + columns : position.column;
    const int lastLine = std::min(position.line + rows - 1, editor.buffer.lineCount() - 1);
    int kept = 0;
    for (int line = position.line; line <= lastLine; ++line) {
        QString part = editor.blockText(CodeEditBufferPosition(line, start), CodeEditBufferPosition(line, end));
        while (!part.isEmpty() && part.back() == QLatin1Char(' '))
            part.chop(1);
        kept = std::max(kept, int(part.size()));
    }
    if (kept >= end - start)
        return 0;
    editor.beginTransaction(0, 0);
    ++editor.fields.editCount;
    for (int line = position.line; line <= lastLine; ++line) {
        const int length = int(editor.buffer.lineAt(line)->text.size());
        const CodeEditBufferPosition from(line, std::min(start + kept, length));
        const CodeEditBufferPosition to(line, std::min(end, length));
        removeRowText(editor, from, to, record);
    }
    editor.endTransaction(0x82);
    return end - start - kept;
}
