#pragma once

// What all docking areas share about the one page drag there can be at a
// time: whether a drag is in progress and the page buttons whose deletion
// waits for its end (a button may be the object handling the current mouse
// event, so it is hidden now and deleted when the drag ends).

#include <QList>

class QWidget;

namespace DockDrag {

bool isDragging();
void setDragging(bool dragging);

// Hides the button and keeps it for deletePending(); once is enough.
void deferDeletion(QWidget *button);
// A button being destroyed leaves the list, so it is never deleted twice.
void forget(QWidget *button);
QList<QWidget *> pendingDeletions();
// Deletes every kept button through the event loop and empties the list.
void deletePending();

} // namespace DockDrag
