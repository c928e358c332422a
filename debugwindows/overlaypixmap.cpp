/*
 * Lays one pixmap over another on a canvas as large as the larger of the two in each direction.
 * The lower image sits at the top left corner, the upper one is centred unless flags push it to an
 * edge, and each resulting pixel is either fully opaque or fully transparent.
 */
#include "debugwindows/overlaypixmap.h"

#include <QImage>

#include <algorithm>

QPixmap overlayPixmap(const QPixmap &top, const QPixmap &bottom, int flags)
{
    const QImage upper = top.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage lower = bottom.toImage().convertToFormat(QImage::Format_ARGB32);
    const int width = std::max(upper.width(), lower.width());
    const int height = std::max(upper.height(), lower.height());
    if (width <= 0 || height <= 0)
        return QPixmap();
    QImage result(width, height, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    for (int y = 0; y < lower.height(); ++y)
        for (int x = 0; x < lower.width(); ++x) {
            const QRgb pixel = lower.pixel(x, y);
            // Partly transparent pixels are dropped, not blended.
            result.setPixel(x, y, qAlpha(pixel) == 0xFF ? pixel : qRgba(0, 0, 0, 0));
        }
    // Left wins if both side flags are set, as top does below.
    int left = width / 2 - upper.width() / 2;
    if (flags & OverlayLeft)
        left = 0;
    else if (flags & OverlayRight)
        left = width - upper.width();
    int topEdge = height / 2 - upper.height() / 2;
    if (flags & OverlayTop)
        topEdge = 0;
    else if (flags & OverlayBottom)
        topEdge = height - upper.height();
    const bool hasAlpha = top.hasAlphaChannel();
    for (int y = 0; y < upper.height(); ++y)
        for (int x = 0; x < upper.width(); ++x) {
            const QRgb pixel = upper.pixel(x, y);
            // Without an alpha channel every upper pixel covers the lower image.
            if (hasAlpha && qAlpha(pixel) != 0xFF)
                continue;
            result.setPixel(left + x, topEdge + y, pixel | 0xFF000000u);
        }
    return QPixmap::fromImage(result);
}
