#pragma once

// A page of the main window dragged out of its docking area as the user
// drags it (a press in the area, a move past the start distance, the
// release): with Control held it lands in a floating frame of its own,
// over another docking area without Control in that area. The mouse events
// go to the docking area and to the floating area that carries the page,
// as the drag's own filters take them.

#include "framework/docking/dockdrag.h"
#include "framework/docking/hud.h"
#include "framework/docking/windowgroup.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolBar>

#include <functional>

namespace floatingframes {

inline void sendMouseAt(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), changed, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// The page of a docking area that holds `widget`, or null.
inline QWidget *pageOf(QWidget *widget)
{
    while (widget && !WindowGroup::isPage(widget))
        widget = widget->parentWidget();
    return widget;
}

// Drags the page that holds `widget` to the global point `to` gives once
// the page floats (the drag shows the empty docking areas, those of the
// floating frames too); the docking area it lands in, or null when no drag
// started.
inline WindowGroup *dragPage(QWidget *widget, const std::function<QPoint()> &to, bool control)
{
    QWidget *page = pageOf(widget);
    WindowGroup *from = page ? WindowGroup::groupOf(page) : nullptr;
    if (!from)
        return nullptr;
    from->showWidget(page, false);
    const QPoint press = from->mapToGlobal(from->rect().center());
    sendMouseAt(from, QEvent::MouseButtonPress, press, Qt::NoModifier);
    sendMouseAt(from, QEvent::MouseMove, press + QPoint(QApplication::startDragDistance() + 5, 0), Qt::NoModifier);
    WindowGroup *floating = DockDrag::gesture().floating;
    if (!floating)
        return nullptr;
    const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
    // The areas shown for the drag take their places, as the event loop
    // lays them out while the user moves on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const QPoint end = to();
    sendMouseAt(floating, QEvent::MouseMove, end, modifiers);
    sendMouseAt(floating, QEvent::MouseButtonRelease, end, modifiers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return WindowGroup::groupOf(page);
}

// A tool bar of the main window dragged by its handle (its left end) out
// of the window and let go at `to`, over no tool-bar area: it floats, a
// window of its own. True when it does.
inline bool floatToolBar(QToolBar *bar, const QPoint &to)
{
    if (!bar || !bar->isMovable() || !bar->isFloatable())
        return false;
    const QPoint handle = bar->mapToGlobal(QPoint(3, bar->height() / 2));
    sendMouseAt(bar, QEvent::MouseButtonPress, handle, Qt::NoModifier);
    // Along the bar's line it would only move in it: out of the line, it
    // comes off the window.
    sendMouseAt(bar, QEvent::MouseMove, handle + QPoint(0, bar->height() * 4), Qt::NoModifier);
    sendMouseAt(bar, QEvent::MouseMove, to, Qt::NoModifier);
    sendMouseAt(bar, QEvent::MouseButtonRelease, to, Qt::NoModifier);
    QCoreApplication::processEvents();
    return bar->isFloating() && bar->isWindow();
}

// The middle of a docking area on the screen.
inline QPoint middleOf(const QWidget *area)
{
    return area->mapToGlobal(area->rect().center());
}

// The floating frame that holds `widget`, or null.
inline HUD *frameOf(QWidget *widget)
{
    return widget ? qobject_cast<HUD *>(widget->window()) : nullptr;
}

} // namespace floatingframes
