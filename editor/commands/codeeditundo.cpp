// The undo history of CodeEdit: undo and redo move whole steps between the
// two stacks; the serial of the step noted at the last save decides the
// modified state. Typed characters may join the typing step before them.

#include "editor/core/codeedit.h"

#include "editor/commands/editorcommandnumbers.h"
#include "editor/commands/keystrokerecorder.h"

#include <array>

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
    return !undoStack.empty();
}

bool CodeEdit::canRedo() const
{
    return !redoStack.empty();
}

void CodeEdit::undo()
{
    recordMacroCommand(EditorCommand::Undo);
    if (undoStack.empty() || !checkEditable())
        return;
    beginTransaction(0x810, 0);
    redoStack.push_front(std::move(undoStack.front()));
    undoStack.pop_front();
    redoStack.front()->undo(this);
    endTransaction(0x402);
}

void CodeEdit::redo()
{
    recordMacroCommand(EditorCommand::Redo);
    if (redoStack.empty() || !checkEditable())
        return;
    beginTransaction(0, 0);
    undoStack.push_front(std::move(redoStack.front()));
    redoStack.pop_front();
    undoStack.front()->redo(this);
    endTransaction(0xC12);
}

void CodeEdit::undoAll()
{
    recordMacroCommand(EditorCommand::UndoAll);
    repeatStep(&CodeEdit::undo, undoStack, QStringLiteral("Undone %1 actions"));
}

void CodeEdit::redoAll()
{
    recordMacroCommand(EditorCommand::RedoAll);
    repeatStep(&CodeEdit::redo, redoStack, QStringLiteral("Redone %1 actions"));
}

void CodeEdit::repeatStep(void (CodeEdit::*step)(), const TransactionStack &stack, const QString &report)
{
    if (!checkEditable())
        return;
    beginTransaction(0, 0);
    int count = 0;
    for (; !stack.empty(); ++count)
        (this->*step)();
    endTransaction(0);
    Q_EMIT message(report.arg(count));
}

void CodeEditEditOperations::clearUndoHistory()
{
    CodeEdit &editor = m_editor;
    editor.undoStack.clear();
    editor.redoStack.clear();
}

void CodeEditEditOperations::clearUndoList()
{
    m_editor.undoStack.clear();
}

void CodeEditEditOperations::clearRedoHistory()
{
    m_editor.redoStack.clear();
}

bool CodeEdit::isModified() const
{
    if (forceModified)
        return true;
    if (undoStack.empty())
        return savedTransaction != 0;
    return undoStack.front()->serial != savedTransaction;
}

void CodeEdit::setUnmodified()
{
    savedTransaction = undoStack.empty() ? 0 : undoStack.front()->serial;
    forceModified = false;
    updateAutoRecovery();
}

quint64 CodeEditEditOperations::typingJoinTarget(const QString &typed, bool hadSelection) const
{
    const CodeEdit &editor = m_editor;
    if (hadSelection || !editor.redoStack.empty() || editor.undoStack.empty())
        return 0;
    const int mode = editor.options.undoMode;
    if (mode == 0 || (mode == 1 && typed == QStringLiteral(" ")) || (mode != 1 && mode != 2))
        return 0;
    const CodeEditTransaction &head = *editor.undoStack.front();
    if (head.kind != CodeEditTransaction::TypingCharacter || head.caretAfter != editor.caret)
        return 0;
    return head.serial;
}

void CodeEditEditOperations::joinTypingStep(quint64 target)
{
    CodeEdit &editor = m_editor;
    // The character's own step must be the head, and the step it joins the
    // one below it; a character that recorded nothing joins nothing.
    if (target == 0 || editor.undoStack.size() < 2)
        return;
    auto head = editor.undoStack.begin();
    auto previous = std::next(head);
    if ((*previous)->serial != target || (*head)->kind != CodeEditTransaction::TypingCharacter)
        return;
    (*head)->mergeInto(**previous);
    editor.undoStack.erase(head);
}

void CodeEdit::setModified()
{
    if (forceModified)
        return;
    forceModified = true;
    updateAutoRecovery();
    Q_EMIT finished();
}

void CodeEdit::clearUndoHistory()
{
    editOperations.clearUndoHistory();
}
