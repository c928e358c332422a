#pragma once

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

// The framed gauge of a list row: grey border lines, the inner rectangle
// gray with ceil((width - 2) x progress / total) pixels of blue at its left.
void paintListProgress(QPainter *painter, int x, int y, int width, int height, int totalSteps, int progress);

// Fills a gauge part with a vertical gradient chosen by colour: red, green
// and blue have their own, anything else is gray.
void paintGaugeFill(QPainter *painter, const QRect &rect, const QColor &color);
