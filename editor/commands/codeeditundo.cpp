// The undo history of CodeEdit: undo and redo move whole steps between the
// two stacks; the step noted at the last save decides the modified state.

#include "editor/core/codeedit.h"

#include <array>

namespace {

// Stands for a saved step that was deleted: it matches no step, so the
// document stays modified until it is saved again (a freed step's address
// may be reused by a new one).
const CodeEditTransaction &lostSavedStep()
{
    static const CodeEditTransaction step;
    return step;
}

} // namespace

QString CodeEdit::transactionDescription(int kind)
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
    repeatStep(&CodeEdit::undo, undoStack, QStringLiteral("Undone %1 actions"));
}

void CodeEdit::redoAll()
{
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

void CodeEdit::clearUndoHistory()
{
    undoStack.clear();
    redoStack.clear();
    if (savedTransaction)
        savedTransaction = &lostSavedStep();
}

void CodeEdit::clearRedoHistory()
{
    for (const auto &step : redoStack) {
        if (step.get() == savedTransaction)
            savedTransaction = &lostSavedStep();
    }
    redoStack.clear();
}

bool CodeEdit::isModified() const
{
    if (forceModified)
        return true;
    if (undoStack.empty())
        return savedTransaction != nullptr;
    return undoStack.front().get() != savedTransaction;
}

void CodeEdit::setUnmodified()
{
    savedTransaction = undoStack.empty() ? nullptr : undoStack.front().get();
    forceModified = false;
    updateAutoRecovery();
}

void CodeEdit::setModified()
{
    if (forceModified)
        return;
    forceModified = true;
    updateAutoRecovery();
    Q_EMIT finished();
}
