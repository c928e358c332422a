// The undo commands of CodeEdit over its document's undo history, which
// moves whole steps between its two stacks and keeps the modified state;
// each runs in one edit bracket, so the view repaints once. Typed characters
// may join the typing step before them.

#include "editor/core/codeedit.h"

#include "editor/commands/editorcommandnumbers.h"
#include "editor/commands/keystrokerecorder.h"

#include <array>

// Kinds count from 1, so the order of the table is part of the meaning: kind 1 is "Cut", and both
// 8 and 9 read "Typing". Numbers outside 1 to 23 read "Macro", like 23 itself.
QString CodeEditEditOperations::transactionDescription(int kind)
{
    static const std::array<const char *, 23> texts{
        "Cut", "Paste", "Delete", "Move", "Copy", "Indent", "Outdent", "Typing",
        "Typing", "Make Uppercase", "Make Lowercase", "Switch Case", "Comment", "Uncomment", "Sort Ascending",
        "Sort Descending", "Transpose Lines", "Transpose Words", "Template Expansion", "Tabify", "Untabify", "Align",
        "Macro"};
    if (kind < 1 || kind > int(texts.size()))
        return QStringLiteral("Macro");
    return QString::fromLatin1(texts[std::size_t(kind - 1)]);
}

bool CodeEdit::canUndo() const
{
    return document.undoHistory().canUndo();
}

bool CodeEdit::canRedo() const
{
    return document.undoHistory().canRedo();
}

void CodeEdit::undo()
{
    // Comes before the checks, so the command is passed on for recording even when there is
    // nothing to undo.
    recordMacroCommand(EditorCommand::Undo);
    if (!canUndo() || !checkEditable())
        return;
    beginTransaction(0x810, 0);
    document.undoHistory().undo(editOperations.replayView());
    endTransaction(0x402);
}

void CodeEdit::redo()
{
    recordMacroCommand(EditorCommand::Redo);
    if (!canRedo() || !checkEditable())
        return;
    beginTransaction(0, 0);
    document.undoHistory().redo(editOperations.replayView());
    endTransaction(0xC12);
}

namespace {

// Runs the step until the stack is empty, in one transaction.
void repeatStep(CodeEdit &editor, void (CodeEdit::*step)(), const CodeEditUndoHistory::Steps &stack,
                const QString &report)
{
    // Has to be checked before the loop: undo() and redo() return without taking a step when
    // editing is refused, so the stack would never become empty.
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0, 0);
    int count = 0;
    // Relies on `stack` being the history's own list, which shrinks with each step; a copy would
    // keep the loop running.
    for (; !stack.empty(); ++count)
        (editor.*step)();
    editor.endTransaction(0);
    // Sent for an empty stack too, with a count of 0.
    Q_EMIT editor.message(report.arg(count));
}

} // namespace

void CodeEdit::undoAll()
{
    recordMacroCommand(EditorCommand::UndoAll);
    repeatStep(*this, &CodeEdit::undo, document.undoHistory().undoSteps(), QStringLiteral("Undone %1 actions"));
}

void CodeEdit::redoAll()
{
    recordMacroCommand(EditorCommand::RedoAll);
    repeatStep(*this, &CodeEdit::redo, document.undoHistory().redoSteps(), QStringLiteral("Redone %1 actions"));
}


bool CodeEdit::isModified() const
{
    return document.undoHistory().isModified();
}

void CodeEdit::setUnmodified()
{
    document.undoHistory().setUnmodified();
    files.updateAutoRecovery();
}

// Gives the serial of the step that the typed text may join, or 0 for a step of its own. Must be
// asked before the text goes in, as it compares the caret with the place where the newest step
// left it.
quint64 CodeEditEditOperations::typingJoinTarget(const QString &typed, bool hadSelection) const
{
    const CodeEditUndoHistory &history = m_parts.document.undoHistory();
    if (hadSelection || history.canRedo() || !history.canUndo())
        return 0;
    const int mode = m_parts.settings.options.undoMode;
    // Mode 0 and unknown modes join nothing, mode 2 joins spaces as well. In mode 1 a space starts
    // a new step that later characters can join, so "ab cd" becomes "ab" and " cd".
    if (mode == 0 || (mode == 1 && typed == QStringLiteral(" ")) || (mode != 1 && mode != 2))
        return 0;
    // The newest step is at the front; the canUndo() check above keeps this from reading an empty
    // list.
    const CodeEditTransaction &head = *history.undoSteps().front();
    if (head.kind != CodeEditTransaction::TypingCharacter || head.caretAfter != m_parts.caret.position())
        return 0;
    return head.serial;
}

void CodeEditEditOperations::joinTypingStep(quint64 target)
{
    m_parts.document.undoHistory().joinNewestInto(target);
}

void CodeEdit::setModified()
{
    // False ends the call here, so neither the auto-recovery update nor the signal follows.
    if (!document.undoHistory().markModified())
        return;
    files.updateAutoRecovery();
    Q_EMIT finished();
}
