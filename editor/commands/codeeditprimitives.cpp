// The edit primitives of CodeEdit: every undoable change of the text goes
// through these. Each asks whether the document may be edited, opens its own
// transaction level, makes its position exist and, when asked, records what
// it did in the open transaction.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditprivate.h"

#include "editor/commands/codeeditlinelayout.h"
#include "editor/commands/codeeditview.h"

CodeEditEditOperations::CodeEditEditOperations(const CodeEditEditParts &parts)
    : m_parts(parts),
      m_replayView(parts.transactionState, parts.caret, parts.coordinates, parts.host, [this] { clearSnippet(); })
{
}

// Adds the missing lines and then the missing columns. The result is true when padding was added
// with the tab option on: tabs cover the width with fewer characters, so the line may still be
// shorter than position.column and the caller cannot rely on that index.
bool CodeEditEditOperations::ensurePosition(const CodeEditBufferPosition &position)
{
    m_parts.brackets.beginTransaction(0, 0);
    if (position.line >= m_parts.buffer.lineCount()) {
        const CodeEditBufferPosition end = m_parts.selection.endOfDocument();
        const QString breaks(position.line - m_parts.buffer.lineCount() + 1, QLatin1Char('\n'));
        const CodeEditBufferPosition after = m_parts.buffer.insert(end, breaks);
        // Always recorded, so that undoing the step takes the lines away too.
        recordAction(std::make_unique<CodeEditInsertAction>(breaks, end, after));
        m_parts.transactionState.updateFlags |= 0x82;
    }
    bool padded = false;
    // Looked up only after the lines were added, as the line may not have existed before. A null
    // line counts as empty.
    const CodeEditLine *line = m_parts.buffer.lineAt(position.line);
    const int length = line ? int(line->text.size()) : 0;
    if (position.column > length) {
        insertWhitespace(m_parts.settings.options.useTabs, CodeEditBufferPosition(position.line, length),
                         position.column - length, true);
        padded = m_parts.settings.options.useTabs;
    }
    m_parts.brackets.endTransaction(0);
    return padded;
}

void CodeEditEditOperations::deleteText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to,
                                        bool record)
{
    // An empty or reversed range returns before the edit check, so that a deletion of nothing
    // never asks whether the document may be edited.
    if (!(from < to) || !m_parts.host.checkEditable())
        return;
    const int linesBefore = m_parts.buffer.lineCount();
    m_parts.brackets.beginTransaction(0, 0);
    ensurePosition(from);
    ++m_parts.transactionState.editCount;
    // The action takes its copy of the text here, before the buffer removes it; afterwards the
    // range would hold other text.
    if (record)
        recordAction(std::make_unique<CodeEditDeleteAction>(m_parts.selection.text(from, to), from, to));
    // A deletion within one line leaves the snippet in place.
    if (from.line != to.line)
        clearSnippet();
    m_parts.buffer.remove(from, to);
    // The first line that moves depends on whether part of the start line remains. Deleting from
    // (3, 0) to (5, 0) passes 4 and -2; deleting from (3, 2) to (5, 1) passes 5 and -2.
    if (m_parts.buffer.lineCount() < linesBefore)
        m_parts.host.lineCountChanged(from.column == 0 ? from.line + 1 : from.line + 2,
                                      m_parts.buffer.lineCount() - linesBefore);
    m_parts.brackets.endTransaction(0x82);
}

// The width is in display columns, not characters, so with tabs fewer characters may be inserted.
// Zero or less does nothing.
void CodeEditEditOperations::insertWhitespace(bool useTabs, const CodeEditBufferPosition &position, int width,
                                              bool record)
{
    if (width <= 0)
        return;
    const CodeEditLine *line = m_parts.buffer.lineAt(position.line);
    int start = position.column;
    if (line && position.column <= line->text.size()) {
        while (start > 0 && (line->text.at(start - 1) == QLatin1Char(' ') || line->text.at(start - 1) == QLatin1Char('\t')))
            --start;
    }
    if (start < position.column) {
        // Merge with the white space before, so tabs can cover the whole run.
        const CodeEditBufferPosition runStart(position.line, start);
        // Both columns are measured before the run is deleted, since the deletion changes them. If
        // the run starts at display column 2 and the position is at 4, a width of 4 gives a new
        // run of 4 + 4 - 2 = 6 columns, starting at 2.
        const int runColumn = m_parts.coordinates.displayColumn(runStart);
        const int endColumn = m_parts.coordinates.displayColumn(position);
        deleteText(runStart, position, record);
        const int runWidth = width + endColumn - runColumn;
        m_parts.host.insertTextAt(runStart, makeWhitespace(useTabs, m_parts.settings.options.tabSize, runWidth,
                                  runColumn),
                                  record);
        return;
    }
    const int startColumn = m_parts.coordinates.displayColumn(position);
    m_parts.host.insertTextAt(position, makeWhitespace(useTabs, m_parts.settings.options.tabSize, width, startColumn),
                              record);
}

QString CodeEditEditOperations::makeWhitespace(bool useTabs, int tabSize, int width, int startColumn) const
{
    // The first tab reaches the editor's own next stop.
    return CodeEditLineLayout::whitespace(useTabs, m_parts.settings.options.tabSize, tabSize, width, startColumn);
}

// Repaints the caret's line in each view, or all lines of the selection when the selection mode is
// 1 and both of its display ends are valid.
void CodeEditEditOperations::updateCaretLines()
{
    m_parts.paintState.rowRepaint.notePaint(false);
    int first = m_parts.caret.position().line;
    int last = m_parts.caret.position().line;
    if (m_parts.caret.selectionMode() == 1 && m_parts.selection.hasSelection() && m_parts.caret.anchorDisplay().isValid()
        && m_parts.caret.endDisplay().isValid()) {
        first = std::min(m_parts.caret.selectionAnchor().line, m_parts.caret.selectionEnd().line);
        last = std::max(m_parts.caret.selectionAnchor().line, m_parts.caret.selectionEnd().line);
    }
    for (CodeEditView *each : m_parts.viewState.views) {
        if (!each)
            continue;
        for (int line = first; line <= last; ++line)
            each->repaintLine(line);
    }
}

// The narrower form of updateCaretLines: one cell in each view. A selection in mode 1 covers more
// than the caret's cell, so it falls back to whole lines.
void CodeEditEditOperations::updateCaretCells()
{
    if (m_parts.caret.selectionMode() == 1 && m_parts.selection.hasSelection()) {
        updateCaretLines();
        return;
    }
    m_parts.paintState.rowRepaint.notePaint(false);
    const CodeEditBufferPosition caret = m_parts.caret.position();
    // The cell is addressed by buffer line but display column, so that tabs before the caret are
    // counted at their full width.
    const int column = m_parts.coordinates.bufferToDisplayPosition(caret).column;
    for (CodeEditView *each : m_parts.viewState.views) {
        if (each)
            each->repaintCell(caret.line, column);
    }
}

void CodeEditEditOperations::addCaretRestorePoint(const CodeEditBufferPosition &position)
{
    recordAction(std::make_unique<CodeEditCaretRestorePointAction>(position));
}

void CodeEditEditOperations::addSelectionRestorePoint(const CodeEditSelection &selection, int mode)
{
    recordAction(std::make_unique<CodeEditSelectionRestorePointAction>(selection, mode));
}

// The history takes ownership of the action, so it cannot be used after this call. The transaction
// is marked as having changed the text only when the history's record returns true.
void CodeEditEditOperations::recordAction(std::unique_ptr<CodeEditAction> action)
{
    if (m_parts.document.undoHistory().record(std::move(action)))
        m_parts.transactionState.textChanged = true;
}
