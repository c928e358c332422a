#pragma once

// The editor's side of undoing and redoing: the document's history replays
// its records on the buffer and tells this view where the caret and the
// selection go and which text changed, and the view keeps the editor's
// state in step (its caret, its selection, its line-number signal, its
// snippet and the repaint of the bracket the undo runs in).

#include "editor/document/codeedittransaction.h"

class CodeEdit;

class CodeEditReplayView : public CodeEditUndoView
{
public:
    explicit CodeEditReplayView(CodeEdit &editor) : m_editor(editor) {}
    CodeEditReplayView(const CodeEditReplayView &) = delete;
    CodeEditReplayView &operator=(const CodeEditReplayView &) = delete;

    void restoreCaret(const CodeEditBufferPosition &position) override;
    void restoreSelection(const CodeEditSelection &selection, int mode) override;
    void textInserted(const CodeEditBufferPosition &at, int addedLines) override;
    void aboutToRemoveText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) override;
    void textRemoved(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to, int removedLines) override;
    void linesMoved() override;

private:
    CodeEdit &m_editor;
};
