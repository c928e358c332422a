// The edit primitives of CodeEdit: every undoable change of the text goes
// through these. Each asks whether the document may be edited, opens its own
// transaction level, makes its position exist and, when asked, records what
// it did in the open transaction.

#include "editor/core/codeedit.h"

#include "editor/core/codeeditprivate.h"

#include "editor/commands/codeeditlinelayout.h"
#include "editor/commands/codeeditview.h"

bool CodeEditEditOperations::ensurePosition(const CodeEditBufferPosition &position)
{
    CodeEdit &editor = m_editor;
    editor.beginTransaction(0, 0);
    if (position.line >= editor.buffer.lineCount()) {
        const CodeEditBufferPosition end = editor.endOfDocument();
        const QString breaks(position.line - editor.buffer.lineCount() + 1, QLatin1Char('\n'));
        const CodeEditBufferPosition after = editor.buffer.insert(end, breaks);
        // Always recorded, so that undoing the step takes the lines away too.
        editor.editOperations.recordAction(std::make_unique<CodeEditInsertAction>(breaks, end, after));
        editor.fields.updateFlags |= 0x82;
    }
    bool padded = false;
    const CodeEditLine *line = editor.buffer.lineAt(position.line);
    const int length = line ? int(line->text.size()) : 0;
    if (position.column > length) {
        insertWhitespace(editor.fields.options.useTabs, CodeEditBufferPosition(position.line, length),
                         position.column - length, true);
        padded = editor.fields.options.useTabs;
    }
    editor.endTransaction(0);
    return padded;
}

void CodeEditEditOperations::deleteText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to,
                                        bool record)
{
    CodeEdit &editor = m_editor;
    if (!(from < to) || !editor.checkEditable())
        return;
    const int linesBefore = editor.buffer.lineCount();
    editor.beginTransaction(0, 0);
    ensurePosition(from);
    ++editor.fields.editCount;
    if (record)
        editor.editOperations.recordAction(std::make_unique<CodeEditDeleteAction>(editor.text(from, to), from, to));
    if (from.line != to.line)
        clearSnippet();
    editor.buffer.remove(from, to);
    if (editor.buffer.lineCount() < linesBefore)
        Q_EMIT editor.numberOfLinesChanged(from.column == 0 ? from.line + 1 : from.line + 2,
                                           editor.buffer.lineCount() - linesBefore);
    editor.endTransaction(0x82);
}

void CodeEditEditOperations::insertWhitespace(bool useTabs, const CodeEditBufferPosition &position, int width,
                                              bool record)
{
    CodeEdit &editor = m_editor;
    if (width <= 0)
        return;
    const CodeEditLine *line = editor.buffer.lineAt(position.line);
    int start = position.column;
    if (line && position.column <= line->text.size()) {
        while (start > 0 && (line->text.at(start - 1) == QLatin1Char(' ') || line->text.at(start - 1) == QLatin1Char('\t')))
            --start;
    }
    if (start < position.column) {
        // Merge with the white space before, so tabs can cover the whole run.
        const CodeEditBufferPosition runStart(position.line, start);
        const int runColumn = editor.coordinates.displayColumn(runStart);
        const int endColumn = editor.coordinates.displayColumn(position);
        deleteText(runStart, position, record);
        editor.insertTextAt(runStart,
                            makeWhitespace(useTabs, editor.fields.options.tabSize, width + endColumn - runColumn, runColumn),
                            record);
        return;
    }
    const int startColumn = editor.coordinates.displayColumn(position);
    editor.insertTextAt(position, makeWhitespace(useTabs, editor.fields.options.tabSize, width, startColumn), record);
}

QString CodeEditEditOperations::makeWhitespace(bool useTabs, int tabSize, int width, int startColumn) const
{
    // The first tab reaches the editor's own next stop.
    return CodeEditLineLayout::whitespace(useTabs, m_editor.fields.options.tabSize, tabSize, width, startColumn);
}

void CodeEditEditOperations::updateCaretLines()
{
    CodeEdit &editor = m_editor;
    editor.paintState.rowRepaint.notePaint(false);
    int first = editor.fields.caret.line;
    int last = editor.fields.caret.line;
    if (editor.fields.selectionMode == 1 && editor.hasSelection() && editor.fields.anchorDisplay.isValid()
        && editor.fields.endDisplay.isValid()) {
        first = std::min(editor.fields.selectionAnchor.line, editor.fields.selectionEnd.line);
        last = std::max(editor.fields.selectionAnchor.line, editor.fields.selectionEnd.line);
    }
    for (CodeEditView *each : editor.fields.views) {
        if (!each)
            continue;
        for (int line = first; line <= last; ++line)
            each->repaintLine(line);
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

void CodeEditEditOperations::recordAction(std::unique_ptr<CodeEditAction> action)
{
    if (m_editor.document.undoHistory().record(std::move(action)))
        m_editor.fields.textChanged = true;
}
