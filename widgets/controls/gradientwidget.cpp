/*
 * Holds its own gradient and stretches it over the widget's current size at each paint;
 * setGradient() only schedules that paint.
 */
#include "widgets/controls/gradientwidget.h"

#include <QPainter>
#include <QRectF>

GradientWidget::GradientWidget(QWidget *parent)
    : QWidget(parent)
{
}

void GradientWidget::setGradient(const StudioLinearGradient &gradient)
{
    m_gradient = gradient;
    update();
}

void GradientWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_gradient.paint(&painter, QRectF(0, 0, width(), height()), true, 0);
}
