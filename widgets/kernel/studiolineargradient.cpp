/*
 * Turns a fill code into colour stops, edge colours and a text colour, and paints rectangles with
 * them. setFill masks out the preset number, resolves aliases and copies one row of a constant
 * table into the members. brush turns the stops into a Qt gradient, and paint fills with that
 * brush before it draws the edges; pixmap goes through the same paint call on a transparent image.
 * A later setFill replaces the stops but overwrites only those edge and text colours that its
 * preset supplies.
 */
#include "widgets/kernel/studiolineargradient.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

// The preset table. A named namespace: the library is compiled in unity
// batches, where anonymous namespaces of several files meet.
namespace gradientpresets {

// How a preset hands out its edge colour.
enum class EdgeRule : unsigned char {
    ByBits,      // to the edges whose bits are set
    AllAlways,   // to all four edges whatever the bits
    TopAlways,   // to the top edge only, whatever the bits
};

struct PresetStop
{
    float position;
    QRgb color;
};

// One table row. Only the first stopCount entries of stops count, the rest are zeroed; edge and
// text mean something only when their flag is set.
struct Preset
{
    int stopCount;
    PresetStop stops[4];
    bool hasEdge;
    QRgb edge;
    bool hasText;
    QRgb text;
    EdgeRule rule;
};

// Packs an opaque colour as 0xAARRGGBB: rgb(8, 33, 99) gives 0xFF082163. Each part has to lie in 0
// to 255, since nothing masks it and a larger one would spill into its neighbour.
constexpr QRgb rgb(int red, int green, int blue)
{
    return 0xFF000000u | (QRgb(red) << 16) | (QRgb(green) << 8) | QRgb(blue);
}

constexpr bool Edge = true;
constexpr bool NoEdge = false;
constexpr bool Text = true;
constexpr bool NoText = false;
constexpr EdgeRule Bits = EdgeRule::ByBits;

// Two-stop preset from (0: top) to (1: bottom).
constexpr Preset two(QRgb top, QRgb bottom, bool hasEdge, QRgb edge, bool hasText, QRgb text,
                     EdgeRule rule = Bits)
{
    return {2, {{0.0f, top}, {1.0f, bottom}, {}, {}}, hasEdge, edge, hasText, text, rule};
}

// One stop. Qt extends the end stops over the rest of the gradient, so the whole area gets this
// colour wherever the position lies. The position matters to colorAt, which finds the colour of
// preset 36 at 1 and nothing at 0.
constexpr Preset flat(float position, QRgb color, bool hasEdge, QRgb edge, bool hasText, QRgb text,
                      EdgeRule rule = Bits)
{
    return {1, {{position, color}, {}, {}, {}}, hasEdge, edge, hasText, text, rule};
}

// Four stops, the middle two close together: two bands with a hard step.
constexpr Preset banded(QRgb start, float firstStep, QRgb first, float secondStep, QRgb second, QRgb end,
                        bool hasText, QRgb text)
{
    return {4, {{0.0f, start}, {firstStep, first}, {secondStep, second}, {1.0f, end}}, NoEdge, 0, hasText, text,
            Bits};
}

// Filler for a colour whose flag is off; setFill tests the flag first, so this value is never
// turned into a colour.
constexpr QRgb none = 0;
constexpr QRgb white = rgb(255, 255, 255);
constexpr QRgb black = rgb(0, 0, 0);

// Presets 1 to 62 (index 0 is unused). 26 has no stops; 58 and 59 stand for
// 54 and 57 and are resolved before the table is read.
const Preset presets[] = {
    {},
    two(rgb(242, 177, 177), rgb(229, 106, 111), Edge, rgb(167, 29, 35), Text, white),      // 1
    two(rgb(249, 204, 167), rgb(244, 151, 88), Edge, rgb(173, 77, 13), Text, rgb(32, 32, 32)),
    two(rgb(255, 233, 168), rgb(255, 204, 83), Edge, rgb(180, 128, 2), NoText, none),
    two(rgb(255, 252, 179), rgb(255, 249, 89), Edge, rgb(154, 149, 25), NoText, none),
    two(rgb(196, 232, 190), rgb(134, 210, 126), Edge, rgb(55, 126, 45), NoText, none),     // 5
    two(rgb(185, 232, 218), rgb(127, 211, 183), Edge, rgb(44, 126, 101), NoText, none),
    two(rgb(216, 225, 198), rgb(179, 195, 142), Edge, rgb(100, 116, 62), NoText, none),
    two(rgb(183, 201, 238), rgb(118, 157, 218), Edge, rgb(40, 81, 142), NoText, none),
    two(rgb(202, 187, 232), rgb(149, 123, 210), Edge, rgb(77, 49, 141), Text, white),
    two(rgb(227, 196, 210), rgb(197, 135, 165), Edge, rgb(129, 61, 95), Text, white),      // 10
    two(rgb(235, 233, 237), rgb(199, 206, 222), Edge, rgb(69, 86, 119), NoText, none),
    two(rgb(124, 137, 164), rgb(75, 89, 120), Edge, rgb(47, 57, 77), NoText, none),
    two(rgb(209, 209, 209), rgb(168, 168, 168), Edge, rgb(79, 79, 79), Text, black),
    two(rgb(128, 128, 128), rgb(80, 80, 80), Edge, rgb(51, 51, 51), Text, white),
    two(rgb(91, 91, 91), rgb(7, 7, 7), Edge, rgb(0, 0, 0), Text, white),                   // 15
    two(rgb(214, 36, 48), rgb(170, 29, 36), Edge, rgb(102, 18, 23), Text, white),
    two(rgb(240, 109, 21), rgb(177, 79, 13), Edge, rgb(102, 46, 8), Text, white),
    two(rgb(216, 170, 64), rgb(171, 123, 5), Edge, rgb(102, 73, 1), NoText, none),
    two(rgb(202, 196, 0), rgb(153, 148, 0), Edge, rgb(122, 122, 29), NoText, none),
    two(rgb(68, 166, 57), rgb(53, 121, 43), Edge, rgb(44, 102, 37), Text, white),          // 20
    two(rgb(60, 176, 139), rgb(46, 125, 100), Edge, rgb(38, 102, 82), NoText, none),
    two(rgb(134, 154, 85), rgb(95, 108, 58), Edge, rgb(67, 77, 41), NoText, none),
    two(rgb(52, 103, 184), rgb(42, 81, 145), Edge, rgb(31, 58, 102), Text, white),
    two(rgb(105, 74, 179), rgb(80, 50, 143), Edge, rgb(43, 27, 77), Text, white),
    two(rgb(164, 79, 121), rgb(130, 55, 95), Edge, rgb(77, 37, 57), Text, white),          // 25
    {},                                                                                     // 26
    two(rgb(250, 251, 253), rgb(235, 243, 253), Edge, rgb(184, 214, 251), Text, black, EdgeRule::AllAlways),
    two(rgb(220, 235, 252), rgb(193, 219, 252), Edge, rgb(125, 162, 206), Text, rgb(8, 33, 99)),
    flat(0.0f, white, Edge, rgb(125, 162, 206), Text, black, EdgeRule::AllAlways),
    two(rgb(239, 243, 249), rgb(185, 214, 252), Edge, rgb(125, 162, 206), Text, black),    // 30
    flat(0.0f, white, Edge, rgb(192, 192, 192), Text, rgb(64, 64, 64)),
    flat(0.0f, rgb(240, 240, 240), Edge, rgb(224, 224, 224), Text, rgb(96, 96, 96)),
    flat(0.0f, rgb(232, 232, 232), Edge, rgb(224, 224, 224), Text, rgb(96, 96, 96)),
    flat(0.0f, rgb(80, 80, 80), Edge, rgb(88, 88, 88), Text, rgb(160, 160, 160)),
    flat(0.0f, rgb(110, 202, 98), NoEdge, none, Text, white),                              // 35
    flat(1.0f, rgb(255, 211, 74), NoEdge, none, Text, black),
    flat(0.0f, rgb(173, 0, 0), NoEdge, none, Text, white),
    flat(0.0f, rgb(51, 153, 255), NoEdge, none, Text, white),
    flat(0.0f, white, Edge, rgb(173, 0, 0), Text, rgb(173, 0, 0)),
    two(rgb(255, 245, 204), rgb(255, 218, 117), Edge, rgb(255, 218, 117), Text, black, EdgeRule::TopAlways),
    flat(0.0f, rgb(227, 237, 255), NoEdge, none, Text, black),
    two(rgb(23, 119, 21), rgb(64, 177, 60), NoEdge, none, Text, white),
    two(rgb(242, 177, 0), rgb(254, 205, 72), NoEdge, none, Text, black),
    two(rgb(172, 0, 0), rgb(221, 0, 0), NoEdge, none, Text, white),
    two(rgb(168, 168, 168), rgb(209, 209, 209), NoEdge, none, Text, black),                // 45
    two(rgb(8, 65, 115), rgb(24, 121, 156), NoEdge, none, Text, white),
    two(rgb(247, 178, 0), rgb(255, 211, 74), NoEdge, none, Text, black),
    two(rgb(173, 0, 0), rgb(235, 2, 0), NoEdge, none, Text, white),
    two(rgb(226, 246, 252), rgb(184, 200, 217), Edge, rgb(101, 147, 207), NoText, none),
    two(rgb(93, 148, 213), rgb(25, 86, 173), Edge, rgb(69, 128, 200), Text, white),        // 50
    two(rgb(245, 245, 245), rgb(214, 214, 214), Edge, rgb(189, 189, 189), NoText, none),
    banded(rgb(138, 176, 228), 0.49f, rgb(156, 204, 239), 0.5f, rgb(90, 174, 230), rgb(130, 222, 249),
           NoText, none),
    two(rgb(249, 252, 253), rgb(211, 219, 233), Edge, rgb(158, 182, 206), NoText, none),
    banded(rgb(197, 255, 194), 0.4f, rgb(142, 220, 152), 0.41f, rgb(34, 207, 29), rgb(40, 200, 35),
           Text, white),
    banded(rgb(255, 197, 194), 0.4f, rgb(249, 160, 131), 0.41f, rgb(228, 23, 7), rgb(247, 31, 15),
           NoText, none),                                                                   // 55
    banded(rgb(206, 221, 240), 0.4f, rgb(146, 188, 237), 0.41f, rgb(84, 156, 230), rgb(174, 219, 250),
           NoText, none),
    banded(rgb(240, 240, 240), 0.4f, rgb(209, 209, 209), 0.41f, rgb(189, 181, 189), rgb(229, 229, 229),
           NoText, none),
    {},                                                                                     // 58 -> 54
    {},                                                                                     // 59 -> 57
    two(rgb(175, 252, 165), rgb(175, 252, 165), NoEdge, none, Text, white),                // 60
    two(rgb(255, 229, 229), rgb(255, 229, 229), NoEdge, none, NoText, none),
    flat(0.0f, rgb(135, 206, 235), NoEdge, none, Text, white),
};
// A row's index is its preset number, so a row added or dropped would shift those after it. The
// check catches a wrong count (63 rows for 0 to 62) but not two rows swapped.
static_assert(sizeof(presets) / sizeof(presets[0]) == StudioLinearGradient::LastPreset + 1);

} // namespace gradientpresets

StudioLinearGradient::StudioLinearGradient() = default;

StudioLinearGradient::StudioLinearGradient(int fill)
{
    setFill(fill);
}

// On an object already in use, setFill(0xF01) followed by setFill(0x103) gives the top edge the
// colour of preset 3, while the other three edges and the white text stay from preset 1.
void StudioLinearGradient::setFill(int fill)
{
    m_fill = fill;
    m_stops = QMap<float, QColor>();
    // Separates the preset from the edge bits: 0xF02 & 0xFF is 2, and the bits are read from fill
    // later. Numbers above LastPreset must not get past the next test, as the table has no row for
    // them.
    const int preset = fill & PresetMask;
    if (preset == 0 || preset == 26 || preset > LastPreset)
        return;
    // Two presets are aliases; the code they store is the one they stand for,
    // without the edge bits (neither uses an edge colour).
    if (preset == 58) {
        // The nested call overwrites m_fill, so 0xF3A (58 with all edges) ends with fill()
        // returning 54. It goes one level deep, as 54 is no alias.
        setFill(54);
        return;
    }
    if (preset == 59) {
        setFill(57);
        return;
    }
    const gradientpresets::Preset &row = gradientpresets::presets[preset];
    for (int i = 0; i < row.stopCount; ++i)
        setColorAt(row.stops[i].position, QColor::fromRgb(row.stops[i].color));
    if (row.hasEdge) {
        const QColor edge = QColor::fromRgb(row.edge);
        // The rule decides whether the bits count: preset 29 sets four edges even from the bare
        // code 29, preset 40 sets the top one and leaves the others alone, and preset 2 given as
        // 0x102 sets just the top because of its bit.
        switch (row.rule) {
        case gradientpresets::EdgeRule::AllAlways:
            m_topColor = m_bottomColor = m_leftColor = m_rightColor = edge;
            break;
        case gradientpresets::EdgeRule::TopAlways:
            m_topColor = edge;
            break;
        case gradientpresets::EdgeRule::ByBits:
            if (fill & TopEdge)
                m_topColor = edge;
            if (fill & BottomEdge)
                m_bottomColor = edge;
            if (fill & LeftEdge)
                m_leftColor = edge;
            if (fill & RightEdge)
                m_rightColor = edge;
            break;
        }
    }
    if (row.hasText)
        m_textColor = QColor::fromRgb(row.text);
}

StudioLinearGradient::StudioLinearGradient(const QColor &color, const QColor &textColor)
    : m_textColor(textColor)
{
    setColorAt(0.0f, color);
}

void StudioLinearGradient::setColorAt(float position, const QColor &color)
{
    m_stops.insert(position, color);
}

QColor StudioLinearGradient::colorAt(float position) const
{
    // QMap::value gives a default QColor, which is invalid, for an absent key. Float keys are
    // compared without tolerance, so ask with the same float that set the stop, such as 0.41f.
    return m_stops.value(position);
}

void StudioLinearGradient::clearStops()
{
    m_stops.clear();
}

bool StudioLinearGradient::operator==(const StudioLinearGradient &other) const
{
    // The stop maps must agree in positions as well as colours, so two gradients that paint alike
    // can still differ, such as one colour at 0 and the same colour at 1.
    return m_textColor == other.m_textColor && m_stops == other.m_stops && m_leftColor == other.m_leftColor
        && m_rightColor == other.m_rightColor && m_topColor == other.m_topColor
        && m_bottomColor == other.m_bottomColor;
}

bool StudioLinearGradient::hasUniformEdges() const
{
    // The validity test is needed because four unset colours are equal too; testing one is enough,
    // since the others must equal it.
    return m_leftColor.isValid() && m_leftColor == m_rightColor && m_leftColor == m_topColor
        && m_leftColor == m_bottomColor;
}

QBrush StudioLinearGradient::brush(const QPointF &start, const QPointF &finalStop) const
{
    // With no stops added, Qt falls back to its own black to white gradient, so fill code 0 does
    // not mean that nothing is painted. QGradient rejects positions outside 0 to 1.
    QLinearGradient gradient(start, finalStop);
    for (auto it = m_stops.constBegin(); it != m_stops.constEnd(); ++it)
        gradient.setColorAt(it.key(), it.value());
    return QBrush(gradient);
}

QPixmap StudioLinearGradient::pixmap(int width, int height, int radius) const
{
    QPixmap result(width, height);
    // A new QPixmap has undefined content; the transparent fill is what shows outside the rounded
    // corners.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(&painter, QRectF(0, 0, width, height), true, radius);
    return result;
}

void StudioLinearGradient::paint(QPainter *painter, const QRectF &rect, bool vertical, int radius) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The gradient runs from one corner of the rectangle to the next, so it spans exactly the
    // painted area. QRectF::bottomLeft lies at y + height, not one less as with QRect.
    const QBrush fillBrush = brush(rect.topLeft(), vertical ? rect.bottomLeft() : rect.topRight());
    if (radius != 0) {
        QPainterPath shape;
        shape.addRoundedRect(rect, radius, radius, Qt::AbsoluteSize);
        painter->fillPath(shape, fillBrush);
        // The rounded outline is one path drawn with one pen, so differing edge colours cannot be
        // shown and are left out altogether.
        if (hasUniformEdges())
            painter->strokePath(shape, QPen(m_leftColor, 0.25, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    } else {
        painter->fillRect(rect, fillBrush);
        const qreal left = rect.x();
        const qreal top = rect.y();
        const qreal right = rect.x() + rect.width();
        const qreal bottom = rect.y() + rect.height();
        // The order decides the corners: left, bottom, top, right.
        const struct
        {
            QColor color;
            QLineF line;
        } edges[] = {
            {m_leftColor, QLineF(left, top, left, bottom)},
            {m_bottomColor, QLineF(left, bottom, right, bottom)},
            {m_topColor, QLineF(left, top, right, top)},
            {m_rightColor, QLineF(right, top, right, bottom)},
        };
        // A later line covers an earlier one where they meet: with both a top and a right colour,
        // the top right corner gets the right one.
        for (const auto &edge : edges) {
            if (!edge.color.isValid())
                continue;
            painter->setPen(edge.color);
            painter->drawLine(edge.line);
        }
    }
    painter->restore();
}

StudioLinearGradient StudioLinearGradient::selectionGradient(bool focused, bool selected, bool hovered)
{
    // Built once on the first call and shared after that. Callers get copies, so changing a
    // returned gradient leaves these as they are.
    struct Selection
    {
        StudioLinearGradient focusedSelected{2 | AllEdges};
        StudioLinearGradient unfocusedOrHovered{28 | AllEdges};
        StudioLinearGradient plain = [] {
            // Preset 33 brings its own text colour (96, 96, 96), so the darker one has to be set
            // after construction.
            StudioLinearGradient gradient(33 | AllEdges);
            gradient.setTextColor(QColor(48, 48, 48));
            return gradient;
        }();
    };
    static const Selection gradients;
    // Selection is tested first, so hovering over a selected row changes nothing: selected,
    // focused and hovered still gives preset 2.
    if (selected)
        return focused ? gradients.focusedSelected : gradients.unfocusedOrHovered;
    return hovered ? gradients.unfocusedOrHovered : gradients.plain;
}
