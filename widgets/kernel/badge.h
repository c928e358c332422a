#pragma once

// Badges: a short text on a small rounded gradient plate (counts and states
// behind list rows, the hint at the end of a line edit, the notice in an
// empty view, the label of a tool button).

#include <QPixmap>
#include <QRect>
#include <QString>

class QFont;
class QPainter;
class StudioLinearGradient;

// Paints one badge inside `bounds` and answers the plate's rectangle rounded
// to whole pixels (halves upward). The plate is the text's width plus twice
// the horizontal padding (at least `minimumWidth`) by the font's height plus
// one plus twice the vertical padding, placed by the Qt alignment bits (left,
// centre or else right; top, centre or else bottom). A `fraction` from 0 to 1
// paints only that leading part of the plate, text and outline included; any
// other value paints all of it. The plate is outlined only when all four edge
// colours of the gradient are valid and equal.
QRect paintBadge(const StudioLinearGradient &gradient, QPainter *painter, const QString &text, const QFont &font,
                 const QRect &bounds, int alignment, double fraction, int horizontalPadding, int verticalPadding,
                 int radius, int minimumWidth);

// One badge in a transparent pixmap of exactly the plate's size (no minimum
// width).
QPixmap badgePixmap(const StudioLinearGradient &gradient, const QString &text, const QFont &font,
                    int horizontalPadding, int verticalPadding, int radius);
