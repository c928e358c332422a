// The edit primitives of CodeEdit: every undoable change of the text goes
// through these. Each asks whether the document may be edited, opens its own
// transaction level, makes its position exist and, when asked, records what
// it did in the open transaction.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditlinelayout.h"
#include "editor/commands/codeeditview.h"

bool CodeEdit::ensurePosition(const CodeEditBufferPosition &position)
{
    beginTransaction(0, 0);
    if (position.line >= buffer.lineCount()) {
        const CodeEditBufferPosition end = endOfDocument();
        const QString breaks(position.line - buffer.lineCount() + 1, QLatin1Char('\n'));
        const CodeEditBufferPosition after = buffer.insert(end, breaks);
        // Always recorded, so that undoing the step takes the lines away too.
        recordAction(std::make_unique<CodeEditInsertAction>(breaks, end, after));
        updateFlags |= 0x82;
    }
    bool padded = false;
    const CodeEditLine *line = buffer.lineAt(position.line);
    const int length = line ? int(line->text.size()) : 0;
    if (position.column > length) {
        insertWhitespace(options.useTabs, CodeEditBufferPosition(position.line, length), position.column - length, true);
        padded = options.useTabs;
    }
    endTransaction(0);
    return padded;
}

void CodeEdit::deleteText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to, bool record)
{
    if (!(from < to) || !checkEditable())
        return;
    const int linesBefore = buffer.lineCount();
    beginTransaction(0, 0);
    ensurePosition(from);
    ++editCount;
    if (record)
        recordAction(std::make_unique<CodeEditDeleteAction>(text(from, to), from, to));
    if (from.line != to.line)
        clearSnippet();
    buffer.remove(from, to);
    if (buffer.lineCount() < linesBefore)
        Q_EMIT numberOfLinesChanged(from.column == 0 ? from.line + 1 : from.line + 2,
                                    buffer.lineCount() - linesBefore);
    endTransaction(0x82);
}

void CodeEdit::insertWhitespace(bool useTabs, const CodeEditBufferPosition &position, int width, bool record)
{
    if (width <= 0)
        return;
    const CodeEditLine *line = buffer.lineAt(position.line);
    int start = position.column;
    if (line && position.column <= line->text.size()) {
        while (start > 0 && (line->text.at(start - 1) == QLatin1Char(' ') || line->text.at(start - 1) == QLatin1Char('\t')))
            --start;
    }
    if (start < position.column) {
        // Merge with the white space before, so tabs can cover the whole run.
        const CodeEditBufferPosition runStart(position.line, start);
        const int runColumn = coordinates.displayColumn(runStart);
        const int endColumn = coordinates.displayColumn(position);
        deleteText(runStart, position, record);
        insertTextAt(runStart, makeWhitespace(useTabs, options.tabSize, width + endColumn - runColumn, runColumn),
                     record);
        return;
    }
    const int startColumn = coordinates.displayColumn(position);
    insertTextAt(position, makeWhitespace(useTabs, options.tabSize, width, startColumn), record);
}

QString CodeEdit::makeWhitespace(bool useTabs, int tabSize, int width, int startColumn) const
{
    // The first tab reaches the editor's own next stop.
    return CodeEditLineLayout::whitespace(useTabs, options.tabSize, tabSize, width, startColumn);
}

void CodeEdit::updateCaretLines()
{
    emitPaint(false);
    int first = caret.line;
    int last = caret.line;
    if (selectionMode == 1 && hasSelection() && anchorDisplay.isValid() && endDisplay.isValid()) {
        first = std::min(selectionAnchor.line, selectionEnd.line);
        last = std::max(selectionAnchor.line, selectionEnd.line);
    }
    for (CodeEditView *each : views) {
        if (!each)
            continue;
        for (int line = first; line <= last; ++line)
            each->repaintLine(line);
    }
}

void CodeEdit::addCaretRestorePoint(const CodeEditBufferPosition &position)
{
    recordAction(std::make_unique<CodeEditCaretRestorePointAction>(position));
}

void CodeEdit::addSelectionRestorePoint(const CodeEditSelection &selection, int mode)
{
    recordAction(std::make_unique<CodeEditSelectionRestorePointAction>(selection, mode));
}

void CodeEdit::emitPaint(bool wholeEditor)
{
    if (m_paintHook)
        m_paintHook(wholeEditor);
}
