#pragma once

// Counting the pixels of a picture that match: the tests that read what
// the IDE drew (journeys' screenshots, a widget's picture) probe with it.

#include <QImage>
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

} // namespace pixels
