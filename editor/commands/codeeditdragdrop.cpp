// Drops on the code editor: local files open as documents in the editor's
// docking area whatever the drag-and-drop setting says; text is inserted at
// the drop point (moved or copied when the drag began in this editor) only
// with "Text Editor/Drag Drop Editing" on, each drop one undo step.

#include "editor/core/codeeditpointeroperations.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "support/gui/guihost.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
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
        if (!url.isLocalFile())
            return {};
        files.append(url.toLocalFile());
    }
    return files;
}

// The nearest ancestor that is a docking area.
QWidget *windowGroupOf(QWidget *widget)
{
    for (QWidget *each = widget ? widget->parentWidget() : nullptr; each; each = each->parentWidget()) {
        if (each->inherits("WindowGroup"))
            return each;
    }
    return nullptr;
}

} // namespace

void CodeEditPointerOperations::hideCaretForDrag()
{
    CodeEdit &editor = m_editor;
    const bool wasBlinking = editor.setCaretEnabled(false);
    editor.setCaretEnabled(wasBlinking);
}

void CodeEditPointerOperations::dragEnterEvent(QDragEnterEvent *event)
{
    CodeEdit &editor = m_editor;
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    const bool text = event->mimeData() && event->mimeData()->hasText();
    event->setAccepted(text);
    if (!text || !codeEditShared().dragDropEditing || dragOver)
        return;
    dropPosition = editor.fields.caret;
    dragOver = true;
    hideCaretForDrag();
    editor.fields.mouseTickTimer.start(50);
}

void CodeEditPointerOperations::dragMoveEvent(QDragMoveEvent *event)
{
    CodeEdit &editor = m_editor;
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    CodeEditBufferPosition position = positionUnder(event->position().toPoint(), false);
    const bool accepted = event->mimeData() && event->mimeData()->hasText() && codeEditShared().dragDropEditing;
    event->setAccepted(accepted);
    if (!accepted)
        return;
    editor.beginTransaction(0, 0);
    CodeEditView *view = editor.fields.currentView;
    if (view && editor.coordinates.lineToVisibleLine(position.line) == view->topLine() && position.line > 0
        && (!dragScrollTime.isValid() || dragScrollTime.elapsed() > 50)) {
        editor.scrollDown();
        --position.line;
        dragScrollTime.start();
    }
    editor.setCaretPosition(position);
    editor.endTransaction(0);
}

void CodeEditPointerOperations::dragLeaveEvent(QDragLeaveEvent *)
{
    CodeEdit &editor = m_editor;
    if (!dragOver)
        return;
    editor.fields.mouseTickTimer.stop();
    dragOver = false;
    hideCaretForDrag();
}

void CodeEditPointerOperations::dropEvent(QDropEvent *event)
{
    CodeEdit &editor = m_editor;
    const QStringList files = localFiles(event->mimeData());
    if (!files.isEmpty()) {
        QWidget *group = windowGroupOf(&m_editor);
        for (const QString &file : files)
            guiHost()->openTextFile(file, 0, QString(), QPixmap(), group);
        event->acceptProposedAction();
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
    if (editor.fields.mouseMode != 0) {
        editor.fields.mouseMode = 0;
        if (isInSelection(position)) {
            if (editor.fields.selectionMode == 0 || editor.fields.anchorDisplay.column != editor.fields.endDisplay.column)
                editor.clearSelection();
            editor.updateSelectionHighlight();
            editor.requestRepaint();
            dropPosition = editor.fields.caret;
            return;
        }
        if (event->dropAction() == Qt::MoveAction) {
            const auto [a, b] = std::minmax(editor.fields.selectionAnchor, editor.fields.selectionEnd);
            editor.beginTransaction(0, CodeEditTransaction::Move);
            if (a < position) {
                if (position.line == b.line)
                    position.column = a.column + (position.column - b.column);
                position.line -= b.line - a.line;
            }
            editor.deleteSelection();
        } else {
            editor.beginTransaction(0, CodeEditTransaction::Copy);
        }
        editor.setCaretPosition(position);
        editor.setSelectionEndpoint(0, editor.fields.caret);
        editor.insertText(text);
        editor.endTransaction(8);
    } else {
        editor.beginTransaction(0, CodeEditTransaction::Paste);
        editor.setCaretPosition(position);
        editor.insertText(text);
        editor.endTransaction(0);
    }
    dropPosition = editor.fields.caret;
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
