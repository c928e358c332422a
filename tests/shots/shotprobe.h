#pragma once

// The pixel probe of the screenshot programs: whether the pixel at `point`
// is within `tolerance` of `expected` in each of red, green, blue and alpha.
// A miss is reported on standard error with what was found.

#include <QColor>
#include <QImage>
#include <QPoint>

#include <cstdio>

inline bool probe(const QImage &image, QPoint point, QColor expected, const char *what, int tolerance = 8)
{
    const QColor actual = image.pixelColor(point);
    const bool near = qAbs(actual.red() - expected.red()) <= tolerance
                   && qAbs(actual.green() - expected.green()) <= tolerance
                   && qAbs(actual.blue() - expected.blue()) <= tolerance
                   && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
    if (!near)
        std::fprintf(stderr, "probe failed: %s is %s\n", what, qPrintable(actual.name(QColor::HexArgb)));
    return near;
}
