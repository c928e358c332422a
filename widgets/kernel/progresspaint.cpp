#include "widgets/kernel/progresspaint.h"

#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace {

QColor progressBarColour()
{
    const QColor scheme = guiHost()->schemeColor(QStringLiteral("progress-bar"));
    return scheme.isValid() ? scheme : QColor(76, 154, 255);
}

int gaugeFillFor(const QColor &color)
{
    if (color == QColor(Qt::red))
        return 55;
    if (color == QColor(Qt::green))
        return 54;
    if (color == QColor(Qt::blue))
        return 56;
    return 57;
}

} // namespace

void paintProgressBar(QPainter *painter, const QColor &background, int x, int y, int width, int height,
                      int totalSteps, int progress)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    const qreal radius = height / 2.0;
    painter->setOpacity(0.1);
    painter->setBrush(contrastingColor(background));
    painter->drawRoundedRect(QRectF(x, y, width, height), radius, radius);
    if (totalSteps > 0 && progress > 0) {
        const int done = int(std::ceil(double(progress) / totalSteps * width));
        painter->setOpacity(1.0);
        painter->setBrush(progressBarColour());
        painter->drawRoundedRect(QRectF(x, y, done, height), radius, radius);
    }
    painter->restore();
}

void paintListProgress(QPainter *painter, int x, int y, int width, int height, qint64 totalSteps, qint64 progress)
{
    painter->setPen(QColor(163, 163, 163));
    painter->drawLine(x + 1, y, x + width - 2, y);
    painter->drawLine(x + 1, y + height - 1, x + width - 2, y + height - 1);
    painter->drawLine(x, y + 1, x, y + height - 2);
    painter->drawLine(x + width - 1, y + 1, x + width - 1, y + height - 2);
    const QRect inner(x + 1, y + 1, width - 2, height - 2);
    if (totalSteps < 1 || progress < 1) {
        paintGaugeFill(painter, inner, Qt::gray);
        return;
    }
    const int done = int(std::min<double>(width - 2, std::ceil(double(width - 2) * double(progress) / double(totalSteps))));
    paintGaugeFill(painter, QRect(QPoint(x + 1 + done, inner.top()), inner.bottomRight()), Qt::gray);
    paintGaugeFill(painter, QRect(x + 1, inner.top(), done, inner.height()), Qt::blue);
}

void paintGaugeFill(QPainter *painter, const QRect &rect, const QColor &color)
{
    if (rect.width() < 1)
        return;
    StudioLinearGradient gradient(gaugeFillFor(color));
    gradient.paint(painter, rect, true, 0);
}
