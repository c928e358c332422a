#pragma once

#include <QtGlobal>

class QColor;
class QPainter;
class QRect;

// The rounded progress bar of the build log and the status bar: a track in
// the colour that contrasts with `background` at opacity 0.1, then
// ceil(progress / total x width) pixels of bar from the left in the colour
// scheme's "progress-bar" colour (RGB 76, 154, 255 without a scheme). No bar
// part unless total and progress are both above 0. The painter's state is
// kept.
void paintProgressBar(QPainter *painter, const QColor &background, int x, int y, int width, int height,
                      int totalSteps, int progress);

// The framed gauge of a list row: grey (163, 163, 163) border lines, the
// inner rectangle gray with ceil((width - 2) x progress / total) pixels of
// blue at its left (at most all of it); empty inside while the total or the
// progress is below 1. Counts are 64-bit: files past 2 GiB.
void paintListProgress(QPainter *painter, int x, int y, int width, int height, qint64 totalSteps, qint64 progress);
// The same gauge under the name the download rows use.
inline void drawProgressBar(QPainter *painter, int x, int y, int width, int height, qint64 total, qint64 done)
{
    paintListProgress(painter, x, y, width, height, total, done);
}

// Fills a gauge part with a vertical gradient chosen by colour: red, green
// and blue have their own, anything else is gray.
void paintGaugeFill(QPainter *painter, const QRect &rect, const QColor &color);
