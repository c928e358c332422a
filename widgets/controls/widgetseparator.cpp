#include "widgets/controls/widgetseparator.h"

#include <QPainter>
#include <QPalette>

void paintSeparator(QWidget *widget, int orientation, const QColor &lineColor)
{
    QPainter painter(widget);
    const int w = widget->width();
    const int h = widget->height();
    painter.fillRect(QRect(0, 0, w, h), widget->palette().color(QPalette::Base));
    painter.setPen(lineColor);
    if (orientation == 1)
        painter.drawLine(0, h / 2, w, h / 2);
    else
        painter.drawLine(1, 1, 1, h - 1);
}

StudioMenuSeparator::StudioMenuSeparator(QWidget *parent, int orientation)
    : QWidget(parent), m_orientation(orientation)
{
    if (orientation == 2)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    else
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAutoFillBackground(false);
}

QSize StudioMenuSeparator::sizeHint() const
{
    return m_orientation == 1 ? QSize(0, 3) : QSize(3, 0);
}

void StudioMenuSeparator::paintEvent(QPaintEvent *)
{
    paintSeparator(this, m_orientation, palette().color(QPalette::Mid));
}

WidgetSeparator::WidgetSeparator(QWidget *parent, int orientation)
    : WidgetSeparator(3, parent, orientation)
{
}

WidgetSeparator::WidgetSeparator(int thickness, QWidget *parent, int orientation)
    : QWidget(parent), m_orientation(orientation), m_thickness(qMax(0, thickness))
{
    if (orientation == 1)
        setFixedHeight(m_thickness);
    else
        setFixedWidth(m_thickness);
}

QSize WidgetSeparator::sizeHint() const
{
    return m_orientation == 1 ? QSize(0, m_thickness) : QSize(m_thickness, 0);
}

QSize WidgetSeparator::minimumSizeHint() const
{
    return sizeHint();
}

void WidgetSeparator::paintEvent(QPaintEvent *)
{
    paintSeparator(this, m_orientation, QColor(204, 204, 204));
}
