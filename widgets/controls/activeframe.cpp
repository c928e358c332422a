/*
 * Draws a thin outline whose colour follows the mouse. The enter and leave handlers schedule a
 * repaint, and drawFrame() picks the colour from Qt's WA_UnderMouse at paint time, so the class
 * stores no hover state of its own.
 */
#include "widgets/controls/activeframe.h"

#include "widgets/kernel/qt4compat.h"

#include <QMouseEvent>
#include <QPainter>

ActiveFrame::ActiveFrame(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : StudioFrame(parent, name, flags)
{
    if (parent)
        setBackgroundRole(parent->backgroundRole());
}

void ActiveFrame::updateChildWidgets()
{
    for (QWidget *child : findChildren<QWidget *>())
        child->update();
}

void ActiveFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        // Sent on the press, without waiting for the release.
        Q_EMIT clicked();
        return;
    }
    // QWidget ignores the press of another button, so it can go on to the parent.
    QWidget::mousePressEvent(event);
}

void ActiveFrame::enterEvent(QEnterEvent *event)
{
    update();
    QWidget::enterEvent(event);
}

void ActiveFrame::leaveEvent(QEvent *event)
{
    update();
    QWidget::leaveEvent(event);
}

void ActiveFrame::drawFrame(QPainter *painter)
{
    painter->setPen(testAttribute(Qt::WA_UnderMouse) ? hoverColor() : restColor());
    painter->setBrush(Qt::NoBrush);
    // Right and bottom edges pulled in by one pixel: the line runs along the
    // inside of the frame rectangle.
    painter->drawRect(frameRect().adjusted(0, 0, -1, -1));
}
