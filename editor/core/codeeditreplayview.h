#pragma once

// The editor's side of undoing and redoing: the document's history replays
// its records on the buffer and tells this view where the caret and the
// selection go and which text changed, and the view keeps the editor's
// state in step (its caret, its selection, its line-number report, its
// snippet and the update flags of the bracket the undo runs in).

#include "editor/document/codeedittransaction.h"

#include <functional>

class CodeEditCaret;
class CodeEditCoordinates;
class CodeEditEditHost;
struct CodeEditTransactionState;

class CodeEditReplayView : public CodeEditUndoView
{
public:
    // `clearSnippet` drops the snippet's placeholders before a removal
    // across lines.
    CodeEditReplayView(CodeEditTransactionState &transactionState, CodeEditCaret &caret,
                       const CodeEditCoordinates &coordinates,
                       CodeEditEditHost &host, std::function<void()> clearSnippet)
        : m_transactionState(transactionState), m_caret(caret), m_coordinates(coordinates), m_host(host),
          m_clearSnippet(std::move(clearSnippet))
    {
    }
    CodeEditReplayView(const CodeEditReplayView &) = delete;
    CodeEditReplayView &operator=(const CodeEditReplayView &) = delete;

    void restoreCaret(const CodeEditBufferPosition &position) override;
    void restoreSelection(const CodeEditSelection &selection, int mode) override;
    void textInserted(const CodeEditBufferPosition &at, int addedLines) override;
    void aboutToRemoveText(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) override;
    void textRemoved(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to, int removedLines) override;
    void linesMoved() override;

private:
    CodeEditTransactionState &m_transactionState;
    CodeEditCaret &m_caret;
    const CodeEditCoordinates &m_coordinates;
    CodeEditEditHost &m_host;
    std::function<void()> m_clearSnippet;
};
