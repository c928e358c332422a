#include "widgets/kernel/badge.h"

#include "widgets/kernel/studiolineargradient.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <cmath>

namespace badgepainting {

QSizeF plateSize(const QString &text, const QFont &font, int horizontalPadding, int verticalPadding)
{
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(text) + 2 * horizontalPadding,
                  metrics.height() + 1 + 2 * verticalPadding);
}

// Rounds halves toward positive infinity (qRound takes -0.5 to -1).
int roundHalfUp(qreal value)
{
    return int(std::floor(value + 0.5));
}

QColor textColorOf(const StudioLinearGradient &gradient)
{
    return gradient.textColor().isValid() ? gradient.textColor() : QColor(Qt::black);
}

} // namespace badgepainting

QRect paintBadge(const StudioLinearGradient &gradient, QPainter *painter, const QString &text, const QFont &font,
                 const QRect &bounds, int alignment, double fraction, int horizontalPadding, int verticalPadding,
                 int radius, int minimumWidth)
{
    QSizeF size = badgepainting::plateSize(text, font, horizontalPadding, verticalPadding);
    if (minimumWidth > size.width())
        size.setWidth(minimumWidth);
    const qreal w = size.width();
    const qreal h = size.height();

    qreal x;
    if (alignment & Qt::AlignLeft)
        x = bounds.left();
    else if (alignment & Qt::AlignHCenter)
        x = bounds.left() + (bounds.width() - w) * 0.5;
    else
        x = bounds.right() + 1 - w;
    qreal y;
    if (alignment & Qt::AlignTop)
        y = bounds.top();
    else if (alignment & Qt::AlignVCenter)
        y = bounds.top() + (bounds.height() - h) * 0.5;
    else
        y = bounds.bottom() + 1 - h;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (fraction >= 0.0 && fraction <= 1.0)
        painter->setClipRect(QRect(int(x), int(y), int(fraction * w), int(h)), Qt::ReplaceClip);
    const QRectF plate(x, y, w, h);
    QPainterPath shape;
    shape.addRoundedRect(plate, radius, radius, Qt::AbsoluteSize);
    painter->fillPath(shape, gradient.brush(QPointF(x, y), QPointF(x, y + h)));
    if (gradient.hasUniformEdges())
        painter->strokePath(shape, QPen(gradient.leftColor(), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setFont(font);
    painter->setPen(badgepainting::textColorOf(gradient));
    painter->drawText(plate, Qt::AlignHCenter | Qt::AlignVCenter, text);
    painter->restore();
    using badgepainting::roundHalfUp;
    return QRect(roundHalfUp(x), roundHalfUp(y), roundHalfUp(w), roundHalfUp(h));
}

QPixmap badgePixmap(const StudioLinearGradient &gradient, const QString &text, const QFont &font,
                    int horizontalPadding, int verticalPadding, int radius)
{
    const QSizeF size = badgepainting::plateSize(text, font, horizontalPadding, verticalPadding);
    QPixmap result(int(size.width()), int(size.height()));
    if (result.isNull())
        return result;
    result.fill(Qt::transparent);
    QPainter painter(&result);
    gradient.paint(&painter, QRectF(QPointF(0, 0), size), true, radius);
    painter.setFont(font);
    painter.setPen(badgepainting::textColorOf(gradient));
    const int baseline = int(QFontMetricsF(font).ascent() - 1 + verticalPadding);
    painter.drawText(QPointF(horizontalPadding, baseline), text);
    return result;
}
