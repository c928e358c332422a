/*
 * Keeps the drag state in one static object, made on first use and shared without a lock, so it
 * belongs to the GUI thread.
 */
#include "framework/docking/dockdrag.h"

#include <QWidget>

#include <utility>

namespace dockdrag {

struct State
{
    bool dragging = false;
    QList<QWidget *> buttonsToDelete;
    DockDrag::Gesture gesture;
};

State &state()
{
    static State shared;
    return shared;
}

} // namespace dockdrag

namespace DockDrag {

Gesture &gesture()
{
    return dockdrag::state().gesture;
}

bool isDragging()
{
    return dockdrag::state().dragging;
}

void setDragging(bool dragging)
{
    dockdrag::state().dragging = dragging;
}

// Null is ignored, and a repeated call hides the button again without listing it twice.
void deferDeletion(QWidget *button)
{
    if (!button)
        return;
    button->hide();
    QList<QWidget *> &pending = dockdrag::state().buttonsToDelete;
    if (!pending.contains(button))
        pending.append(button);
}

void forget(QWidget *button)
{
    dockdrag::state().buttonsToDelete.removeAll(button);
}

QList<QWidget *> pendingDeletions()
{
    return dockdrag::state().buttonsToDelete;
}

void deletePending()
{
    // The list is emptied before the buttons are handed to the event loop, so a second call finds
    // nothing to delete again.
    const QList<QWidget *> pending = std::exchange(dockdrag::state().buttonsToDelete, {});
    for (QWidget *button : pending)
        button->deleteLater();
}

} // namespace DockDrag
