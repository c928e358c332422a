/*
 * Paints a fixed colour as a swatch and reports it when clicked. A click runs selected(), which
 * emits colorChanged() first and only then closes the menu that is the button's parent.
 * paintEvent() draws through the static paintSwatch().
 */
#include "editor/companions/staticcolortoolbutton.h"

#include <QMenu>
#include <QPainter>

StaticColorToolButton::StaticColorToolButton(QWidget *parent, const QColor &color)
    : QToolButton(parent), m_color(color)
{
    setAutoRaise(true);
    setCheckable(true);
    connect(this, &QToolButton::clicked, this, &StaticColorToolButton::selected);
}

void StaticColorToolButton::selected()
{
    Q_EMIT colorChanged(m_color);
    closeParentMenu(this);
}

void StaticColorToolButton::paintSwatch(QPainter &painter, const QRect &rect, const QColor &color,
                                        const QColor &outline)
{
    if (color.isValid()) {
        painter.fillRect(rect, color);
    } else {
        painter.fillRect(rect, Qt::white);
        painter.fillRect(rect, QBrush(Qt::black, Qt::BDiagPattern));
    }
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    // A one pixel pen makes drawRect() cover one pixel more than the given width and height, so
    // the outline is shrunk to stay within `rect`.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void StaticColorToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Both corners are inclusive: an 18 by 18 button gets a swatch from 3 to 14, twelve pixels
    // wide.
    paintSwatch(painter, QRect(QPoint(3, 3), QPoint(width() - 4, height() - 4)), m_color,
                palette().color(QPalette::Dark));
}

void closeParentMenu(QWidget *widget)
{
    // A menu entry made of a widget has the menu as its parent.
    if (!widget->isVisible())
        return;
    if (auto *menu = qobject_cast<QMenu *>(widget->parentWidget()))
        menu->close();
}
