#pragma once

// The undo history of a document: the undo and redo stacks of steps, the
// step an edit bracket has open, the serials that name the document's
// states and the state noted at the last save, which decides whether the
// document is modified. Undo and redo move whole steps between the stacks
// and replay their records on the buffer; the view hears through
// CodeEditUndoView where the caret and the selection go.

#include "editor/document/codeedittransaction.h"

#include <list>
#include <memory>

class CodeEditBuffer;

class CodeEditUndoHistory
{
public:
    // Newest first.
    using Steps = std::list<std::unique_ptr<CodeEditTransaction>>;

    explicit CodeEditUndoHistory(CodeEditBuffer &buffer) : m_buffer(buffer) {}
    CodeEditUndoHistory(const CodeEditUndoHistory &) = delete;
    CodeEditUndoHistory &operator=(const CodeEditUndoHistory &) = delete;

    const Steps &undoSteps() const { return m_undo; }
    const Steps &redoSteps() const { return m_redo; }
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // The serial of the newest undo step; 0 for an empty undo list.
    quint64 headSerial() const { return m_undo.empty() ? 0 : m_undo.front()->serial; }

    // --- The open step: the records an outermost edit bracket makes.
    // Opens a new step of that kind with the next serial, the caret before
    // it noted; a step left open is dropped.
    void open(int kind, const CodeEditBufferPosition &caretBefore);
    // The step being filled; null outside an edit bracket.
    const CodeEditTransaction *openTransaction() const { return m_open.get(); }
    bool isOpen() const { return openTransaction() != nullptr; }
    // Adds the record to the open step; false (the record dropped) when no
    // step is open.
    bool record(std::unique_ptr<CodeEditAction> action);
    // Closes the open step: one with records becomes the newest undo step,
    // with the caret after it, and the redo steps go; an empty one goes.
    void close(const CodeEditBufferPosition &caretAfter);

    // --- Undo and redo.
    // Moves the newest undo step to the redo stack and undoes its records
    // from the last to the first; false when there is none.
    bool undo(CodeEditUndoView &view);
    // Moves the newest redo step back and redoes its records in order; false
    // when there is none.
    bool redo(CodeEditUndoView &view);
    // A step made by typing one character whose caret is still where it
    // left it may join the typing step below it: merges the newest step into
    // the one below when that one has the serial `target`. False, nothing
    // changed, otherwise.
    bool joinNewestInto(quint64 target);

    // Drops every undo step, then every redo step.
    void clearUndoHistory();
    // Drops the undo steps only.
    void clearUndoList() { m_undo.clear(); }

    // --- The modified state.
    // Whether the newest step is not the one noted at the last save, or the
    // document was marked modified since.
    bool isModified() const;
    // The serial of the undo head at the last save or load; 0 when the undo
    // list was empty then.
    quint64 savedTransaction() const { return m_saved.savedTransaction; }
    // Notes the newest step as the saved state and drops the mark.
    void setUnmodified();
    // Marks the document modified whatever its steps; false when it was
    // marked already.
    bool markModified();

private:
    CodeEditBuffer &m_buffer;
    Steps m_undo;
    Steps m_redo;
    std::unique_ptr<CodeEditTransaction> m_open;
    // The state noted at the last save or load: the undo head's serial (0 for
    // an empty list; steps get their serials from m_lastSerial), and the mark
    // that makes the document modified whatever its steps.
    struct SavedState
    {
        quint64 savedTransaction = 0;
        bool forceModified = false;
    };
    SavedState m_saved;
    quint64 m_lastSerial = 0;
};
