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
    return !fields.undoStack.empty();
}

bool CodeEdit::canRedo() const
{
    return !fields.redoStack.empty();
}

void CodeEdit::undo()
{
    recordMacroCommand(EditorCommand::Undo);
    if (fields.undoStack.empty() || !checkEditable())
        return;
    beginTransaction(0x810, 0);
    fields.redoStack.push_front(std::move(fields.undoStack.front()));
    fields.undoStack.pop_front();
    fields.redoStack.front()->undo(this);
    endTransaction(0x402);
}

void CodeEdit::redo()
{
    recordMacroCommand(EditorCommand::Redo);
    if (fields.redoStack.empty() || !checkEditable())
        return;
    beginTransaction(0, 0);
    fields.undoStack.push_front(std::move(fields.redoStack.front()));
    fields.redoStack.pop_front();
    fields.undoStack.front()->redo(this);
    endTransaction(0xC12);
}

namespace {

// Runs the step until the stack is empty, in one transaction.
void repeatStep(CodeEdit &editor, void (CodeEdit::*step)(), const CodeEditState::TransactionStack &stack,
                const QString &report)
{
    if (!editor.checkEditable())
        return;
    editor.beginTransaction(0, 0);
    int count = 0;
    for (; !stack.empty(); ++count)
        (editor.*step)();
    editor.endTransaction(0);
    Q_EMIT editor.message(report.arg(count));
}

} // namespace

void CodeEdit::undoAll()
{
    recordMacroCommand(EditorCommand::UndoAll);
    repeatStep(*this, &CodeEdit::undo, fields.undoStack, QStringLiteral("Undone %1 actions"));
}

void CodeEdit::redoAll()
{
    recordMacroCommand(EditorCommand::RedoAll);
    repeatStep(*this, &CodeEdit::redo, fields.redoStack, QStringLiteral("Redone %1 actions"));
}


void CodeEditEditOperations::clearUndoHistory()
{
    CodeEdit &editor = m_editor;
    editor.fields.undoStack.clear();
    editor.fields.redoStack.clear();
}

void CodeEditEditOperations::clearUndoList()
{
    m_editor.fields.undoStack.clear();
}

void CodeEditEditOperations::clearRedoHistory()
{
    m_editor.fields.redoStack.clear();
}

bool CodeEdit::isModified() const
{
    if (fields.forceModified)
        return true;
    if (fields.undoStack.empty())
        return fields.savedTransaction != 0;
    return fields.undoStack.front()->serial != fields.savedTransaction;
}

void CodeEdit::setUnmodified()
{
    fields.savedTransaction = fields.undoStack.empty() ? 0 : fields.undoStack.front()->serial;
    fields.forceModified = false;
    updateAutoRecovery();
}

quint64 CodeEditEditOperations::typingJoinTarget(const QString &typed, bool hadSelection) const
{
    const CodeEdit &editor = m_editor;
    if (hadSelection || !editor.fields.redoStack.empty() || editor.fields.undoStack.empty())
        return 0;
    const int mode = editor.fields.options.undoMode;
    if (mode == 0 || (mode == 1 && typed == QStringLiteral(" ")) || (mode != 1 && mode != 2))
        return 0;
    const CodeEditTransaction &head = *editor.fields.undoStack.front();
    if (head.kind != CodeEditTransaction::TypingCharacter || head.caretAfter != editor.fields.caret)
        return 0;
    return head.serial;
}

void CodeEditEditOperations::joinTypingStep(quint64 target)
{
    CodeEdit &editor = m_editor;
    // The character's own step must be the head, and the step it joins the
    // one below it; a character that recorded nothing joins nothing.
    if (target == 0 || editor.fields.undoStack.size() < 2)
        return;
    auto head = editor.fields.undoStack.begin();
    auto previous = std::next(head);
    if ((*previous)->serial != target || (*head)->kind != CodeEditTransaction::TypingCharacter)
        return;
    (*head)->mergeInto(**previous);
    editor.fields.undoStack.erase(head);
}

void CodeEdit::setModified()
{
    if (fields.forceModified)
        return;
    fields.forceModified = true;
    updateAutoRecovery();
    Q_EMIT finished();
}

void CodeEdit::clearUndoHistory()
{
    editOperations.clearUndoHistory();
}
