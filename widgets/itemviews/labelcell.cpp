/*
 * Paints a label in layers, gradient first, then outline, then text, so that each stays visible
 * over the one before; an invalid colour skips its layer, and the caller's pen and brush are
 * restored.
 */
#include "widgets/itemviews/labelcell.h"

#include "widgets/kernel/studiolineargradient.h"

#include <QPainter>
#include <QRect>
#include <QRectF>

void paintLabelCell(QPainter *painter, const QRect &rect, const StudioLinearGradient &gradient,
                    const QColor &borderColor, const QColor &textColor, const QString &text)
{
    gradient.paint(painter, QRectF(rect), true, 0);
    if (borderColor.isValid()) {
        painter->save();
        painter->setPen(borderColor);
        // A brush left set by the caller would fill the rectangle and hide the gradient.
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect);
        painter->restore();
    }
    if (textColor.isValid()) {
        painter->save();
        painter->setPen(textColor);
        painter->drawText(rect, Qt::AlignCenter, text);
        painter->restore();
    }
}
