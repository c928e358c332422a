/*
 * Replays recorded edits on an editor for undo and redo, and words each one for display. A
 * transaction holds its actions in the order they were made: undo runs them backwards, redo
 * forwards, so each action finds the text as it was when recorded. The edits made here all pass
 * false as their last argument; the caret or the selection is then placed explicitly.
 */
#include "editor/core/codeedittransaction.h"

#include "editor/core/codeedit.h"

CodeEditAction::~CodeEditAction() = default;

// Ten characters are shown whole; from eleven on the first ten are kept and dots added, so "hello
// world" becomes "hello worl...".
QString CodeEditAction::shownText(const QString &text)
{
    return text.size() <= 10 ? text : text.left(10) + QStringLiteral("...");
}

// Exact inverse of takeText: `end` must be the position just behind `text` when inserted at
// `start`, because takeText deletes that range without comparing the text.
void CodeEditTextAction::putText(CodeEdit *editor) const
{
    editor->insertTextAt(start, text, false);
    editor->setCaretPosition(end);
}

void CodeEditTextAction::takeText(CodeEdit *editor) const
{
    editor->editOperations.deleteText(start, end, false);
    editor->setCaretPosition(start);
}

QString CodeEditInsertAction::description() const
{
    return QStringLiteral("Insert \"%1\"").arg(shownText(text));
}

QString CodeEditDeleteAction::description() const
{
    return QStringLiteral("Delete \"%1\"").arg(shownText(text));
}

// The range to delete is worked out from the length of the new text on one line, so it holds for
// texts without line breaks. With "count" replaced by "n" at column 5, undo deletes columns 5 to 6
// and puts "count" back; redo deletes 5 to 10 and leaves the caret at 6.
void CodeEditReplaceAction::undo(CodeEdit *editor)
{
    editor->editOperations.deleteText(position, CodeEditBufferPosition(position.line, position.column + int(newText.size())), false);
    editor->insertTextAt(position, oldText, false);
    editor->setCaretPosition(position);
}

void CodeEditReplaceAction::redo(CodeEdit *editor)
{
    editor->editOperations.deleteText(position, CodeEditBufferPosition(position.line, position.column + int(oldText.size())), false);
    editor->insertTextAt(position, newText, false);
    editor->setCaretPosition(CodeEditBufferPosition(position.line, position.column + int(newText.size())));
}

QString CodeEditReplaceAction::description() const
{
    return QStringLiteral("Replace \"%1\"").arg(shownText(oldText));
}

// The lines now stand at `first + delta`, so they are picked up there: 3 lines moved from 10 by 2
// are taken from 12 and moved by -2.
void CodeEditMoveLinesAction::undo(CodeEdit *editor)
{
    editor->moveLines(first + delta, count, -delta, false);
}

void CodeEditMoveLinesAction::redo(CodeEdit *editor)
{
    editor->moveLines(first, count, delta, false);
}

QString CodeEditMoveLinesAction::description() const
{
    // The sign chooses the word and is dropped from the number: a delta of -2 reads "up 2 lines".
    if (delta < 0)
        return QStringLiteral("Move %1 lines from %2 up %3 lines").arg(count).arg(first).arg(-delta);
    return QStringLiteral("Move %1 lines from %2 down %3 lines").arg(count).arg(first).arg(delta);
}

void CodeEditCaretRestorePointAction::undo(CodeEdit *editor)
{
    editor->setCaretPosition(position);
}

QString CodeEditCaretRestorePointAction::description() const
{
    return QStringLiteral("Caret positioned at %1, %2").arg(position.column).arg(position.line);
}

// Writes the selection fields directly, so the highlight has to be refreshed at the end.
void CodeEditSelectionRestorePointAction::undo(CodeEdit *editor)
{
    editor->fields.selectionAnchor = selection.first;
    editor->fields.selectionEnd = selection.second;
    if (editor->fields.selectionMode != mode)
        editor->fields.selectionMode = mode;
    // Tests the mode just restored. The display ends are converted now rather than stored, so they
    // match the text as undone so far.
    if (editor->fields.selectionMode == 1) {
        editor->fields.anchorDisplay = editor->coordinates.bufferToDisplayPosition(selection.first);
        editor->fields.endDisplay = editor->coordinates.bufferToDisplayPosition(selection.second);
    }
    editor->updateSelectionHighlight();
}

QString CodeEditSelectionRestorePointAction::description() const
{
    return QStringLiteral("Text Selected");
}

CodeEditTransaction::~CodeEditTransaction() = default;

void CodeEditTransaction::undo(CodeEdit *editor)
{
    // Later actions hold positions that count on the earlier ones: after "a" at column 0 and "b"
    // at column 1, removing "a" first would shift "b" out of its recorded range.
    for (auto action = actions.rbegin(); action != actions.rend(); ++action)
        (*action)->undo(editor);
}

void CodeEditTransaction::redo(CodeEdit *editor)
{
    for (const auto &action : actions)
        action->redo(editor);
}

// Appends behind the actions of `previous`, which keeps undo and redo order right, and gives it
// this step's end caret and serial. `previous` must be another transaction, as its list grows
// during the loop.
void CodeEditTransaction::mergeInto(CodeEditTransaction &previous)
{
    for (auto &action : actions)
        previous.actions.push_back(std::move(action));
    actions.clear();
    previous.caretAfter = caretAfter;
    previous.serial = serial;
}
