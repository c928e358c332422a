/*
 * Shows a pop-up at a given point with the keyboard focus, and works out where one fits along an
 * area's bottom edge.
 */
#include "widgets/kernel/showpopup.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <algorithm>

void showPopupAt(QWidget *widget, const QPoint &position, int width)
{
    if (!widget)
        return;
    widget->move(position);
    widget->setFixedWidth(width);
    widget->show();
    widget->setFocus(Qt::OtherFocusReason);
}

QRect popupRectAtBottom(const QSize &size, const QRect &area, const QRect &screen)
{
    QRect room = area.intersected(screen);
    if (room.isEmpty())
        room = screen;
    const int width = std::min(size.width(), room.width());
    const int height = std::min(size.height(), room.height());
    // QRect::bottom() is the last row inside, hence the + 1: rows 0 to 99 and height 30 give top
    // 70.
    return QRect(room.left(), room.bottom() + 1 - height, width, height);
}
