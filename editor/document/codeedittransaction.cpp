/*
 * Replays the records of an undo step on the text buffer and keeps the view informed. A step runs
 * its records one after another; those that change text go through the replay object, which edits
 * the buffer and reports to the view, while line moves call the buffer directly and report
 * afterwards. Positions are used as they were stored, so the buffer must be in the state the
 * record expects.
 */
#include "editor/document/codeedittransaction.h"

#include "editor/document/codeeditbuffer.h"

CodeEditUndoView::~CodeEditUndoView() = default;

void CodeEditUndoView::textInserted(const CodeEditBufferPosition &, int) {}

void CodeEditUndoView::aboutToRemoveText(const CodeEditBufferPosition &, const CodeEditBufferPosition &) {}

void CodeEditUndoView::textRemoved(const CodeEditBufferPosition &, const CodeEditBufferPosition &, int) {}

void CodeEditUndoView::linesMoved() {}

CodeEditBufferPosition CodeEditReplay::insert(const CodeEditBufferPosition &at, const QString &text) const
{
    // Taken before the edit, so that the difference afterwards gives the lines added without
    // counting breaks in the text.
    const int linesBefore = m_buffer.lineCount();
    const CodeEditBufferPosition after = m_buffer.insert(at, text);
    m_view.textInserted(at, m_buffer.lineCount() - linesBefore);
    return after;
}

void CodeEditReplay::remove(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const
{
    // An empty or reversed range reaches neither the buffer nor the view, so replacing an empty
    // text needs no special case.
    if (!(from < to))
        return;
    m_view.aboutToRemoveText(from, to);
    const int linesBefore = m_buffer.lineCount();
    m_buffer.remove(from, to);
    m_view.textRemoved(from, to, linesBefore - m_buffer.lineCount());
}

CodeEditAction::~CodeEditAction() = default;

QString CodeEditAction::shownText(const QString &text)
{
    return text.size() <= 10 ? text : text.left(10) + QStringLiteral("...");
}

void CodeEditTextAction::putText(const CodeEditReplay &replay) const
{
    replay.insert(start, text);
    replay.view().restoreCaret(end);
}

void CodeEditTextAction::takeText(const CodeEditReplay &replay) const
{
    replay.remove(start, end);
    replay.view().restoreCaret(start);
}

QString CodeEditInsertAction::description() const
{
    return QStringLiteral("Insert \"%1\"").arg(shownText(text));
}

QString CodeEditDeleteAction::description() const
{
    return QStringLiteral("Delete \"%1\"").arg(shownText(text));
}

// The end column comes from the text's length, which holds only while neither text has a line
// break. At column 4 with oldText "foo" and newText "quux!", undo removes columns 4 to 9 and puts
// "foo" back; redo removes 4 to 7 and leaves the caret at 9.
void CodeEditReplaceAction::undo(const CodeEditReplay &replay)
{
    replay.remove(position, CodeEditBufferPosition(position.line, position.column + int(newText.size())));
    replay.insert(position, oldText);
    replay.view().restoreCaret(position);
}

void CodeEditReplaceAction::redo(const CodeEditReplay &replay)
{
    replay.remove(position, CodeEditBufferPosition(position.line, position.column + int(oldText.size())));
    replay.insert(position, newText);
    replay.view().restoreCaret(CodeEditBufferPosition(position.line, position.column + int(newText.size())));
}

QString CodeEditReplaceAction::description() const
{
    return QStringLiteral("Replace \"%1\"").arg(shownText(oldText));
}

void CodeEditMoveLinesAction::undo(const CodeEditReplay &replay)
{
    // The block now starts at first + delta: with first 5, count 2 and delta -3 it lies at 2, so
    // undo moves two lines from 2 by +3.
    replay.buffer().moveLines(first + delta, count, -delta);
    replay.view().linesMoved();
}

void CodeEditMoveLinesAction::redo(const CodeEditReplay &replay)
{
    replay.buffer().moveLines(first, count, delta);
    replay.view().linesMoved();
}

QString CodeEditMoveLinesAction::description() const
{
    if (delta < 0)
        return QStringLiteral("Move %1 lines from %2 up %3 lines").arg(count).arg(first).arg(-delta);
    return QStringLiteral("Move %1 lines from %2 down %3 lines").arg(count).arg(first).arg(delta);
}

void CodeEditCaretRestorePointAction::undo(const CodeEditReplay &replay)
{
    replay.view().restoreCaret(position);
}

QString CodeEditCaretRestorePointAction::description() const
{
    return QStringLiteral("Caret positioned at %1, %2").arg(position.column).arg(position.line);
}

void CodeEditSelectionRestorePointAction::undo(const CodeEditReplay &replay)
{
    replay.view().restoreSelection(selection, mode);
}

QString CodeEditSelectionRestorePointAction::description() const
{
    return QStringLiteral("Text Selected");
}

CodeEditTransaction::~CodeEditTransaction() = default;

void CodeEditTransaction::undo(const CodeEditReplay &replay)
{
    // A record's positions fit the text as the records before it left it, so later ones must be
    // undone first.
    for (auto action = actions.rbegin(); action != actions.rend(); ++action)
        (*action)->undo(replay);
}

void CodeEditTransaction::redo(const CodeEditReplay &replay)
{
    for (const auto &action : actions)
        action->redo(replay);
}

void CodeEditTransaction::mergeInto(CodeEditTransaction &previous)
{
    for (auto &action : actions)
        previous.actions.push_back(std::move(action));
    // The moved-from pointers are null and must go, or isEmpty() would stay false and a replay
    // would call through them.
    actions.clear();
    previous.caretAfter = caretAfter;
    previous.serial = serial;
}
