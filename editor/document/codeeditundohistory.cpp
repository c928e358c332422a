/*
 * Gathers the records of an edit into a step and moves finished steps between the undo and redo
 * stacks. A step must be opened, filled and closed before it can be undone. The serial of the
 * newest undo step stands for the document's state and is compared with the saved one.
 */
#include "editor/document/codeeditundohistory.h"

void CodeEditUndoHistory::open(int kind, const CodeEditBufferPosition &caretBefore)
{
    m_open = std::make_unique<CodeEditTransaction>(kind);
    m_open->serial = ++m_lastSerial;
    m_open->setCaretBefore(caretBefore);
}

bool CodeEditUndoHistory::record(std::unique_ptr<CodeEditAction> action)
{
    if (!m_open)
        return false;
    m_open->append(std::move(action));
    return true;
}

void CodeEditUndoHistory::close(const CodeEditBufferPosition &caretAfter)
{
    if (m_open && !m_open->isEmpty()) {
        m_open->caretAfter = caretAfter;
        // Reached only by a step with records, so an edit that recorded nothing keeps the redo
        // steps.
        m_redo.clear();
        m_undo.push_front(std::move(m_open));
    }
    m_open.reset();
}

bool CodeEditUndoHistory::undo(CodeEditUndoView &view)
{
    if (m_undo.empty())
        return false;
    // The step changes stacks before its records run, so headSerial() already names the new state
    // during the replay.
    m_redo.push_front(std::move(m_undo.front()));
    m_undo.pop_front();
    m_redo.front()->undo(CodeEditReplay(m_buffer, view));
    return true;
}

bool CodeEditUndoHistory::redo(CodeEditUndoView &view)
{
    if (m_redo.empty())
        return false;
    m_undo.push_front(std::move(m_redo.front()));
    m_redo.pop_front();
    m_undo.front()->redo(CodeEditReplay(m_buffer, view));
    return true;
}

bool CodeEditUndoHistory::joinNewestInto(quint64 target)
{
    // The character's own step must be the head, and the step it joins the
    // one below it; a character that recorded nothing joins nothing.
    if (target == 0 || m_undo.size() < 2)
        return false;
    auto head = m_undo.begin();
    auto previous = std::next(head);
    if ((*previous)->serial != target || (*head)->kind != CodeEditTransaction::TypingCharacter)
        return false;
    (*head)->mergeInto(**previous);
    // The merged step has taken the newer serial: joining 8 into 7 leaves one step 8, so a save
    // noted at 7 still reads as modified.
    m_undo.erase(head);
    return true;
}

void CodeEditUndoHistory::clearUndoHistory()
{
    m_undo.clear();
    m_redo.clear();
}

bool CodeEditUndoHistory::isModified() const
{
    // Saved at serial 5, undoing to 4 reads as modified and redoing to 5 as unmodified, unless the
    // mark is set.
    return m_saved.forceModified || headSerial() != m_saved.savedTransaction;
}

void CodeEditUndoHistory::setUnmodified()
{
    m_saved.savedTransaction = headSerial();
    m_saved.forceModified = false;
}

bool CodeEditUndoHistory::markModified()
{
    if (m_saved.forceModified)
        return false;
    m_saved.forceModified = true;
    return true;
}
