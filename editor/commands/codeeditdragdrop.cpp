// Drops on the code editor: local files open in the editor's docking area,
// each in the editor its kind picks (as every window opens dropped files),
// whatever the drag-and-drop setting says; text is inserted at
// the drop point (moved or copied when the drag began in this editor) only
// with "Text Editor/Drag Drop Editing" on, each drop one undo step.

#include "editor/core/codeeditpointeroperations.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditcoordinates.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/codeedittextmetrics.h"
#include "editor/core/codeedittextsize.h"
#include "editor/document/codedocument.h"
#include "editor/core/codeeditshared.h"
#include "support/gui/droppedfiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The local files of the data, in their order; empty when any entry is
// no local file.
QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        // One URL that is not local empties the whole list, so the handlers below go on to treat
        // mixed data as text and never open just a part of it.
        if (!url.isLocalFile())
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

// The nearest ancestor that is a docking area.
QWidget *windowGroupOf(QWidget *widget)
{
    // The walk starts at the parent, so the widget itself is never the result; null comes back
    // when no ancestor matches.
    for (QWidget *each = widget ? widget->parentWidget() : nullptr; each; each = each->parentWidget()) {
        if (each->inherits("WindowGroup"))
            return each;
    }
    return nullptr;
}

} // namespace

void CodeEditPointerOperations::hideCaretForDrag()
{
    // The value returned by the first call goes into the second, so the caret stays off only when
    // that value is false.
    const bool wasBlinking = m_parts.view.setCaretEnabled(false);
    m_parts.view.setCaretEnabled(wasBlinking);
}

void CodeEditPointerOperations::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    const bool text = event->mimeData() && event->mimeData()->hasText();
    event->setAccepted(text);
    // `dragOver` keeps a repeated enter from overwriting the saved position and from starting the
    // timer again.
    if (!text || !codeEditShared().dragDropEditing || dragOver)
        return;
    // Saved here because dragMoveEvent moves the real caret along with the pointer.
    dropPosition = m_parts.caret.position();
    dragOver = true;
    hideCaretForDrag();
    m_parts.timers.mouseTickTimer.start(50);
}

void CodeEditPointerOperations::dragMoveEvent(QDragMoveEvent *event)
{
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    CodeEditBufferPosition position = positionUnder(event->position().toPoint(), false);
    // The setting is read again on each move, so text is refused here while dragging is switched
    // off.
    const bool accepted = event->mimeData() && event->mimeData()->hasText() && codeEditShared().dragDropEditing;
    event->setAccepted(accepted);
    if (!accepted)
        return;
    m_parts.brackets.beginTransaction(0, 0);
    CodeEditView *view = m_parts.viewState.currentView;
    if (view && m_parts.coordinates.lineToVisibleLine(position.line) == view->topLine() && position.line > 0
        && (!dragScrollTime.isValid() || dragScrollTime.elapsed() > 50)) {
        m_parts.view.scrollDown();
        --position.line;
        dragScrollTime.start();
    }
    m_parts.caret.setPosition(position);
    m_parts.brackets.endTransaction(0);
}

void CodeEditPointerOperations::dragLeaveEvent(QDragLeaveEvent *)
{
    // Without `dragOver`, dragEnterEvent started no timer, so there is nothing to undo.
    if (!dragOver)
        return;
    m_parts.timers.mouseTickTimer.stop();
    dragOver = false;
    hideCaretForDrag();
}

// Tries files first, then text. Text takes one of two ways: a nonzero `mouseMode` marks a drag
// that began in this editor, which moves or copies the selection, and zero marks text from
// elsewhere, which goes in like a paste.
void CodeEditPointerOperations::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    if (!files.isEmpty()) {
        // Accepted first: opening may ask questions.
        event->acceptProposedAction();
        openDroppedFiles(files, windowGroupOf(&m_parts.widget));
        return;
    }
    CodeEditBufferPosition position = positionUnder(event->position().toPoint(), false);
    if (!codeEditShared().dragDropEditing)
        return;
    dragOver = false;
    if (!event->mimeData() || !event->mimeData()->hasText())
        return;
    const QString text = event->mimeData()->text();
    // Accepted as it is: the proposed action would replace the chosen one.
    event->accept();
    if (m_parts.pointerState.mouseMode != 0) {
        m_parts.pointerState.mouseMode = 0;
        // Text dropped on its own selection changes nothing in the document: the selection is
        // cleared, and the return comes before a transaction begins, so no undo step arises.
        if (isInSelection(position)) {
            if (!m_parts.caret.isZeroWidthBlock())
                m_parts.caret.clearSelection();
            m_parts.caret.updateSelectionHighlight();
            m_parts.brackets.requestRepaint();
            dropPosition = m_parts.caret.position();
            return;
        }
        if (event->dropAction() == Qt::MoveAction) {
            const auto [a, b] = std::minmax(m_parts.caret.selectionAnchor(), m_parts.caret.selectionEnd());
            m_parts.brackets.beginTransaction(0, CodeEditTransaction::Move);
            if (a < position) {
                if (position.line == b.line)
                    position.column = a.column + (position.column - b.column);
                position.line -= b.line - a.line;
            }
            m_parts.view.deleteSelection();
        } else {
            m_parts.brackets.beginTransaction(0, CodeEditTransaction::Copy);
        }
        m_parts.caret.setPosition(position);
        // Set before insertText moves the caret, so this endpoint marks where the dropped text
        // begins.
        m_parts.caret.setSelectionEndpoint(0, m_parts.caret.position());
        m_parts.view.insertText(text);
        m_parts.brackets.endTransaction(8);
    } else {
        m_parts.brackets.beginTransaction(0, CodeEditTransaction::Paste);
        m_parts.caret.setPosition(position);
        m_parts.view.insertText(text);
        m_parts.brackets.endTransaction(0);
    }
    dropPosition = m_parts.caret.position();
}

void CodeEdit::dragEnterEvent(QDragEnterEvent *event)
{
    pointer.dragEnterEvent(event);
}

void CodeEdit::dragMoveEvent(QDragMoveEvent *event)
{
    pointer.dragMoveEvent(event);
}

void CodeEdit::dragLeaveEvent(QDragLeaveEvent *event)
{
    pointer.dragLeaveEvent(event);
}

void CodeEdit::dropEvent(QDropEvent *event)
{
    pointer.dropEvent(event);
}
