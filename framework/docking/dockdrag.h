#pragma once

// What all docking areas share about the one page drag there can be at a
// time: whether a drag is in progress and the page buttons whose deletion
// waits for its end (a button may be the object handling the current mouse
// event, so it is hidden now and deleted when the drag ends).

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRubberBand>
#include <QToolButton>

class QWidget;
class WindowGroup;

namespace DockDrag {

// The gesture in progress. Every object is guarded: a page, a button or an
// area may be destroyed while the button is held.
struct Gesture
{
    // Where the left button was pressed; the floating area once it floats.
    QPointer<WindowGroup> source;
    QPoint pressPosition;
    // The source's top-left corner at the press, both global.
    QPoint sourceOrigin;
    QPointer<QToolButton> pressedButton;
    QPointer<QToolButton> lastReorderTarget;
    QPointer<WindowGroup> floating;
    QPointer<QRubberBand> indicator;
    QPointer<WindowGroup> dropTarget;
    // Of the latest move: an end by key drops there.
    QPoint lastMovePosition;
    Qt::KeyboardModifiers lastMoveModifiers;
};

Gesture &gesture();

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
