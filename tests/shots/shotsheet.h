#pragma once

// Helpers of the screenshot programs: where the pictures go, the canvas of a
// contact sheet and the pixel probe.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <cstdio>

// The directory the pictures go to: the first argument, else the working
// directory; made when missing.
inline QString shotOutputDirectory(int argc, char *argv[])
{
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(output);
    return output;
}

// A grey canvas for `count` cells in rows of `columns`, and the small font
// the cells are labelled with.
inline QImage contactSheet(qsizetype count, int cellWidth, int cellHeight, int columns)
{
    const int rows = int((count + columns - 1) / columns);
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32);
    sheet.fill(QColor(0xC8, 0xC8, 0xC8));
    return sheet;
}

inline QFont labelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    return font;
}

// Whether the pixel at `point` is within `tolerance` of `expected` in each of
// red, green, blue and alpha; a miss is reported on standard error with what
// was found.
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
