#pragma once

#include <QBrush>
#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QPointF>

class QPainter;
class QRectF;

// The value behind every painted surface that the style does not draw:
// badges, selections, title bands, progress bars and flag colours. A
// gradient is usually made from a fill code, whose low byte picks one of the
// 62 presets and whose bits 0x100, 0x200, 0x400 and 0x800 give the preset's
// edge colour to the top, bottom, left and right edge. Copies share their
// stops until one of them changes.
class StudioLinearGradient
{
public:
    // Fill codes: the preset numbers with names, and the edge bits.
    enum Fill : int {
        NoFill = 0,
        Red = 1, Orange, Peach, Yellow, Green, Teal, Olive, Blue, Purple, Maroon, Steel, DarkSteel, Gray,
        DarkGray, Charcoal, DarkRed, DarkOrange, DarkPeach, DarkYellow, DarkGreen, DarkTeal, DarkOlive,
        DarkBlue, DarkPurple, DarkMaroon,
        LastPreset = 62,
        PresetMask = 0xFF,
        TopEdge = 0x100,
        BottomEdge = 0x200,
        LeftEdge = 0x400,
        RightEdge = 0x800,
        AllEdges = 0xF00,
    };

    StudioLinearGradient();
    explicit StudioLinearGradient(int fill);
    // A plain colour: one stop at 0 with `color`, the text colour, fill code
    // 0 and no edges (to paint with a palette's window colours, say).
    StudioLinearGradient(const QColor &color, const QColor &textColor);

    // Stores the code, drops every stop and applies the preset of the low
    // byte with the edge bits. Codes without a preset (0, 26, above 62) leave
    // no stops; what a preset does not set keeps its earlier value.
    void setFill(int fill);
    int fill() const { return m_fill; }

    // Puts a stop at exactly `position`, replacing one already there.
    void setColorAt(float position, const QColor &color);
    // The colour of the stop at exactly `position`; invalid when no stop sits
    // there (nothing is interpolated).
    QColor colorAt(float position) const;
    // Drops every stop; the fill code and the five colours stay.
    void clearStops();
    const QMap<float, QColor> &stops() const { return m_stops; }

    QColor leftColor() const { return m_leftColor; }
    QColor rightColor() const { return m_rightColor; }
    QColor topColor() const { return m_topColor; }
    QColor bottomColor() const { return m_bottomColor; }
    QColor textColor() const { return m_textColor; }
    void setLeftColor(const QColor &color) { m_leftColor = color; }
    void setRightColor(const QColor &color) { m_rightColor = color; }
    void setTopColor(const QColor &color) { m_topColor = color; }
    void setBottomColor(const QColor &color) { m_bottomColor = color; }
    void setTextColor(const QColor &color) { m_textColor = color; }

    // Whether all four edge colours are valid and equal: only such a
    // gradient outlines a rounded shape.
    bool hasUniformEdges() const;

    // A linear gradient from `start` to `finalStop` through every stop in
    // ascending position.
    QBrush brush(const QPointF &start, const QPointF &finalStop) const;
    // A transparent pixmap of the size with the gradient painted over all of
    // it, vertically, with corners of the radius.
    QPixmap pixmap(int width, int height, int radius) const;
    // Fills `rect` (top to bottom when vertical, else left to right). With a
    // radius the corners are rounded and the shape is outlined only in
    // uniform edge colours; without one each valid edge colour draws its
    // edge line.
    void paint(QPainter *painter, const QRectF &rect, bool vertical, int radius) const;

    // The badge gradient of a list row: preset 2 for a selected row of a
    // focused list, 28 for one without focus or for the row under the mouse,
    // 33 (with darker text) otherwise; all with full borders.
    static StudioLinearGradient selectionGradient(bool focused, bool selected, bool hovered);

    // Equal in stops, edge colours and text colour. The fill code takes no
    // part: a preset equals the same colours set stop by stop.
    bool operator==(const StudioLinearGradient &other) const;
    bool operator!=(const StudioLinearGradient &other) const { return !(*this == other); }

private:
    int m_fill = NoFill;
    QMap<float, QColor> m_stops;
    QColor m_leftColor;
    QColor m_rightColor;
    QColor m_topColor;
    QColor m_bottomColor;
    QColor m_textColor;
};
