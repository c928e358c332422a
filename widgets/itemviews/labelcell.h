#pragma once

#include <QColor>
#include <QString>

class QPainter;
class QRect;
class StudioLinearGradient;

// A painted label cell: the gradient top to bottom over the rectangle with
// square corners; its outline in `borderColor` when that colour is valid;
// the text centred in `textColor` when that colour is valid.
void paintLabelCell(QPainter *painter, const QRect &rect, const StudioLinearGradient &gradient,
                    const QColor &borderColor, const QColor &textColor, const QString &text);
