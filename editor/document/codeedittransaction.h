#pragma once

// One undo step of a code editor and the undo records it holds. A step owns
// its records; the document's undo history owns the steps on its undo and
// redo stacks. The records change the buffer directly, never through an
// edit that records, so undoing and redoing make no new records; where the
// caret and the selection go, and which text changed, they tell the view
// (CodeEditUndoView), which keeps its own state.

#include "editor/document/codeeditposition.h"

#include <QString>

#include <memory>
#include <vector>

class CodeEditBuffer;

// The view side of undoing and redoing: the caret and the selection a record
// puts back, and the text changes the view follows (its line numbers, its
// snippet). A view that keeps none of that answers the text calls with
// nothing.
class CodeEditUndoView
{
public:
    virtual ~CodeEditUndoView();
    virtual void restoreCaret(const CodeEditBufferPosition &position) = 0;
    virtual void restoreSelection(const CodeEditSelection &selection, int mode) = 0;
    // A text was put in at `at`; `addedLines` line breaks came with it.
    virtual void textInserted(const CodeEditBufferPosition &at, int addedLines);
    // The text from `from` to `to` is about to be taken out: what points
    // into its lines goes now.
    virtual void aboutToRemoveText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to);
    // The text from `from` to `to` was taken out; `removedLines` lines went.
    virtual void textRemoved(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to,
                             int removedLines);
    // Lines were moved within the buffer.
    virtual void linesMoved();
};

// What a record replays on: the document's buffer and the view showing it.
class CodeEditReplay
{
public:
    CodeEditReplay(CodeEditBuffer &buffer, CodeEditUndoView &view) : m_buffer(buffer), m_view(view) {}

    CodeEditBuffer &buffer() const { return m_buffer; }
    CodeEditUndoView &view() const { return m_view; }
    // Puts the text in at the position and tells the view; answers the
    // position after it.
    CodeEditBufferPosition insert(const CodeEditBufferPosition &at, const QString &text) const;
    // Takes the text from `from` to `to` out and tells the view.
    void remove(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const;

private:
    CodeEditBuffer &m_buffer;
    CodeEditUndoView &m_view;
};

class CodeEditAction
{
public:
    virtual ~CodeEditAction();
    virtual void undo(const CodeEditReplay &replay) = 0;
    virtual void redo(const CodeEditReplay &replay) = 0;
    // One line naming the record for people.
    virtual QString description() const = 0;

protected:
    // A text of more than 10 characters is shown as its first 10 and "...".
    static QString shownText(const QString &text);
};

// A text between two positions: inserted or deleted. Putting it in and
// taking it out are the two halves of both records.
class CodeEditTextAction : public CodeEditAction
{
public:
    CodeEditTextAction(const QString &changedText, const CodeEditBufferPosition &from,
                       const CodeEditBufferPosition &to)
        : text(changedText), start(from), end(to)
    {
    }

    QString text;
    CodeEditBufferPosition start;
    CodeEditBufferPosition end;

protected:
    // Inserts the text at start, caret to end.
    void putText(const CodeEditReplay &replay) const;
    // Deletes from start to end, caret to start.
    void takeText(const CodeEditReplay &replay) const;
};

class CodeEditInsertAction : public CodeEditTextAction
{
public:
    using CodeEditTextAction::CodeEditTextAction;
    void undo(const CodeEditReplay &replay) override { takeText(replay); }
    void redo(const CodeEditReplay &replay) override { putText(replay); }
    QString description() const override;
};

class CodeEditDeleteAction : public CodeEditTextAction
{
public:
    using CodeEditTextAction::CodeEditTextAction;
    void undo(const CodeEditReplay &replay) override { putText(replay); }
    void redo(const CodeEditReplay &replay) override { takeText(replay); }
    QString description() const override;
};

// A replacement within one line.
class CodeEditReplaceAction : public CodeEditAction
{
public:
    CodeEditReplaceAction(const QString &before, const QString &after, const CodeEditBufferPosition &at)
        : oldText(before), newText(after), position(at)
    {
    }
    void undo(const CodeEditReplay &replay) override;
    void redo(const CodeEditReplay &replay) override;
    QString description() const override;

    QString oldText;
    QString newText;
    CodeEditBufferPosition position;
};

class CodeEditMoveLinesAction : public CodeEditAction
{
public:
    CodeEditMoveLinesAction(int firstLine, int lineCount, int lineDelta)
        : first(firstLine), count(lineCount), delta(lineDelta)
    {
    }
    void undo(const CodeEditReplay &replay) override;
    void redo(const CodeEditReplay &replay) override;
    QString description() const override;

    qint32 first = 0;
    qint32 count = 0;
    qint32 delta = 0;
};

// Undo puts the caret back; redo does nothing.
class CodeEditCaretRestorePointAction : public CodeEditAction
{
public:
    explicit CodeEditCaretRestorePointAction(const CodeEditBufferPosition &at) : position(at) {}
    void undo(const CodeEditReplay &replay) override;
    void redo(const CodeEditReplay &) override {}
    QString description() const override;

    CodeEditBufferPosition position;
};

// Undo puts the selection and its mode back; redo does nothing.
class CodeEditSelectionRestorePointAction : public CodeEditAction
{
public:
    CodeEditSelectionRestorePointAction(const CodeEditSelection &restored, int selectionMode)
        : selection(restored), mode(selectionMode)
    {
    }
    void undo(const CodeEditReplay &replay) override;
    void redo(const CodeEditReplay &) override {}
    QString description() const override;

    CodeEditSelection selection;
    qint32 mode = 0;
};

class CodeEditTransaction
{
public:
    // The kinds that name undo steps (CodeEditEditOperations::transactionDescription);
    // 0 and others read "Macro". Only TypingCharacter steps (the keyboard's)
    // merge; Typing is a whole text typed at once.
    enum Kind : int {
        Cut = 1, Paste, Delete, Move, Copy, Indent, Outdent, Typing, TypingCharacter, MakeUppercase, MakeLowercase,
        SwitchCase, Comment, Uncomment, SortAscending, SortDescending, TransposeLines, TransposeWords,
        TemplateExpansion, Tabify, Untabify, Align, Macro
    };

    explicit CodeEditTransaction(int transactionKind = 0) : kind(transactionKind) {}
    virtual ~CodeEditTransaction();
    CodeEditTransaction(const CodeEditTransaction &) = delete;
    CodeEditTransaction &operator=(const CodeEditTransaction &) = delete;

    void setCaretBefore(const CodeEditBufferPosition &position) { caretBefore = position; }
    void append(std::unique_ptr<CodeEditAction> action) { actions.push_back(std::move(action)); }
    bool isEmpty() const { return actions.empty(); }
    // Undoes the records from the last to the first.
    void undo(const CodeEditReplay &replay);
    // Redoes the records in the order they were made.
    void redo(const CodeEditReplay &replay);
    // Moves this step's records, in order, to the end of `previous`, which
    // takes this step's caret after and serial (it is a new state of the
    // document); this step is left empty.
    void mergeInto(CodeEditTransaction &previous);

    std::vector<std::unique_ptr<CodeEditAction>> actions;
    qint32 kind = 0;
    CodeEditBufferPosition caretBefore{0, 0};
    CodeEditBufferPosition caretAfter{0, 0};
    // Unique within its document and never reused: the saved state is compared
    // by serial, so a new step made where a deleted one lived is not it.
    quint64 serial = 0;
};
