#pragma once

// Counting the pixels of a picture that match: the tests that read what
// the IDE drew (journeys' screenshots, a widget's picture) probe with it.

#include <QImage>
#include <QList>
#include <QRect>

#include <functional>

namespace pixels {

// The pixels of the rectangle (clipped to the picture) that match.
inline int count(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &matches)
{
    const QRect inside = area.intersected(image.rect());
    int found = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            found += matches(image.pixel(x, y)) ? 1 : 0;
    return found;
}

// The bands of rows of the rectangle that hold pixels that match, each at
// least `minimum` rows high (a mark, not a speck), top to bottom: the marks
// down a column of icons.
inline QList<QRect> bands(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &matches,
                          int minimum = 4)
{
    const QRect inside = area.intersected(image.rect());
    QList<QRect> found;
    int top = -1;
    for (int y = inside.top(); y <= inside.bottom() + 1; ++y) {
        const bool hit = y <= inside.bottom() && count(image, QRect(inside.left(), y, inside.width(), 1), matches) > 0;
        if (hit && top < 0)
            top = y;
        if (!hit && top >= 0) {
            if (y - top >= minimum)
                found.append(QRect(inside.left(), top, inside.width(), y - top));
            top = -1;
        }
    }
    return found;
}

} // namespace pixels
