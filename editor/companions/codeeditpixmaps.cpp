/*
 * Paints each margin image once into a transparent square and hands out the stored copy
 * afterwards. draw() chooses by kind between simple polygons, the breakpoint disc, the three-faced
 * box and the SVG renderer. Colours come from the colour scheme and the light or dark appearance
 * at the moment of drawing, so a stored image keeps the colours it was first drawn with.
 */
#include "editor/companions/codeeditpixmaps.h"

#include "editor/companions/colorschemes.h"
#include "icons/appearance.h"
#include "icons/studiosvgrenderer.h"
#include "support/gui/widgethelpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// Colour-scheme entries the images use.
constexpr int BreakpointEntry = 38;
constexpr int KeywordEntry = 3;

// An entry without a valid colour gives the fallback, so the images never get an invalid colour
// from the scheme.
QColor schemeColorOr(int entry, const QColor &fallback)
{
    const QColor color = ColorSchemes::instance().color(entry);
    return color.isValid() ? color : fallback;
}

} // namespace

// A size of 0 or less becomes 1, since a pixmap without area could not be painted on.
CodeEditPixmaps::CodeEditPixmaps(int size) : m_size(std::max(1, size)) {}

CodeEditPixmaps::~CodeEditPixmaps() = default;

const QPixmap &CodeEditPixmaps::pixmap(int kind)
{
    // Static, because the function returns a reference that must outlive the call.
    static const QPixmap none;
    if (kind < 0 || kind >= KindCount)
        return none;
    std::optional<QPixmap> &slot = m_slots[std::size_t(kind)];
    if (!slot) {
        QPixmap image(m_size, m_size);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, kind);
        // Painting ends before the image is copied into the slot; a pixmap should not be copied
        // while a painter is active on it.
        painter.end();
        slot = image;
    }
    return *slot;
}

void CodeEditPixmaps::draw(QPainter &painter, int kind) const
{
    const double s = m_size;
    // The branches and their helpers move the origin and change pen and brush without undoing it;
    // the restore at the end does that for all of them.
    painter.save();
    switch (kind) {
    case 0: case 1: case 2: case 3: case 4: case 5:
        drawBreakpoint(painter, kind);
        break;
    case 6: {
        const double o = 0.5 * s + 1;
        const QPolygonF triangle{{o - s / 8, o - s / 7}, {o - s / 8, o + s / 7}, {o + s / 8, o}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(schemeColorOr(KeywordEntry, isDarkAppearance() ? QColor(122, 193, 255) : QColor(0, 0, 128)));
        painter.drawPolygon(triangle);
        break;
    }
    case 7: {
        // At size 21 the shaft runs from x 3.5 to 10.5, the head spans y 3 to 18 and the tip lies
        // at x 17.5.
        const double u = s / 2;
        const QPolygonF arrow{{u - s / 3, u - s / 7}, {u - s / 3, u + s / 7}, {u, u + s / 7}, {u, u + 2.5 * s / 7},
                              {u + s / 3, u}, {u, u - 2.5 * s / 7}, {u, u - s / 7}};
        const bool dark = isDarkAppearance();
        painter.setPen(QPen(dark ? QColor(224, 224, 224) : QColor(Qt::black), 0.5));
        painter.setBrush(dark ? QColor(215, 172, 106) : QColor(255, 255, 0));
        painter.drawPolygon(arrow);
        break;
    }
    case 8: case 9: case 10: case 11: case 14: case 16: case 17: case 18:
        drawSvg(painter, kind);
        break;
    case 12:
        drawBox(painter, isDarkAppearance() ? QColor(145, 89, 210) : QColor(104, 53, 169), 0.05, 0.5, 0, 0.25);
        break;
    case 13:
        drawBox(painter, QColor(88, 174, 254), 0, 0.3, 0.05, 0.35);
        break;
    case 15: {
        const double t = 0.7 * s;
        painter.translate(0.15 * s, 0.15 * s);
        painter.setPen(QPen(Qt::black, 0.06 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(0, 0), QPointF(0, t));
        painter.drawLine(QPointF(t, 0), QPointF(t, t));
        QColor fill(88, 174, 254);
        // The pen takes the colour while it is still opaque; the alpha of 16 set next affects the
        // fill alone.
        painter.setPen(fill);
        fill.setAlpha(16);
        painter.setBrush(fill);
        painter.drawPolygon(QPolygonF{{0.2 * t, 0}, {0.8 * t, 0.5 * t}, {0.2 * t, t}});
        break;
    }
    default:
        break;
    }
    painter.restore();
}

void CodeEditPixmaps::drawBreakpoint(QPainter &painter, int kind) const
{
    const double s = m_size;
    const QColor color = kind >= 3 ? QColor(51, 153, 0) : schemeColorOr(BreakpointEntry, QColor(200, 0, 0));
    const bool hollow = kind == 1 || kind == 4;
    painter.setPen(QPen(color, 0.1 * s));
    painter.setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(color));
    // The radius of 0.4 s plus half the pen's 0.1 s reaches 0.45 s, which keeps the ring inside
    // the square.
    painter.drawEllipse(QPointF(s / 2, s / 2), s / 2.5, s / 2.5);
    if (kind != 2 && kind != 5)
        return;
    // A question mark in the colour that stands out on the disc.
    const double h = s / 2;
    painter.translate(s / 4, s / 4);
    QPainterPath mark(QPointF(0.14 * h, 0.14 * h));
    // Starts at the left and sweeps clockwise over the top to the right; the curve after it leads
    // back to the middle.
    mark.arcTo(QRectF(0.085 * h, 0, 0.825 * h, 0.825 * h), 180, -180);
    mark.cubicTo(QPointF(0.69 * h, 0.69 * h), QPointF(0.5 * h, 0.5 * h), QPointF(0.5 * h, 0.65 * h));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(contrastingColor(color), 0.25 * h));
    painter.drawPath(mark);
    painter.drawPoint(QPointF(0.5 * h, 0.98 * h));
}

void CodeEditPixmaps::drawBox(QPainter &painter, const QColor &color, double e, double c, double b,
                              double a) const
{
    const double s = m_size;
    const double m = 0.15 * s;
    const double t = s - 2 * m;
    painter.translate(m, m);
    painter.setPen(QPen(color, 0.06 * t, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    QColor fill = color;
    fill.setAlpha(16);
    painter.setBrush(fill);
    const QPolygonF outline{{t - c * t, b * t}, {t - e * t, a * t}, {t - e * t, t - a * t},
                            {c * t, t - b * t}, {e * t, t - a * t}, {e * t, a * t}};
    painter.drawPolygon(outline);
    // The fourth corner of the parallelogram through corners 5, 0 and 1, cut to whole pixels. For
    // kind 12 at size 100, t is 70 and this gives (35, 35).
    const QPointF centre(int(c * t), int(2 * a * t - b * t));
    for (int corner : {1, 3, 5})
        painter.drawLine(centre, outline[corner]);
}

void CodeEditPixmaps::drawSvg(QPainter &painter, int kind) const
{
    StudioSvgRenderer renderer(svgText(kind), QString());
    renderer.setViewBox(svgViewBox(kind));
    renderer.render(&painter, QRectF(0, 0, m_size, m_size));
}
