#include "editor/companions/codeeditpixmaps.h"

#include "editor/companions/colorschemes.h"
#include "support/gui/widgethelpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// Colour-scheme entries the images use.
constexpr int BreakpointEntry = 38;
constexpr int KeywordEntry = 3;

QColor schemeColorOr(int entry, const QColor &fallback)
{
    const QColor color = ColorSchemes::instance().color(entry);
    return color.isValid() ? color : fallback;
}

} // namespace

CodeEditPixmaps::CodeEditPixmaps(int size) : m_size(std::max(1, size)) {}

CodeEditPixmaps::~CodeEditPixmaps() = default;

const QPixmap &CodeEditPixmaps::pixmap(int kind)
{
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
        painter.end();
        slot = image;
    }
    return *slot;
}

void CodeEditPixmaps::draw(QPainter &painter, int kind) const
{
    const double s = m_size;
    painter.save();
    switch (kind) {
    case 0: case 1: case 2: case 3: case 4: case 5:
        drawBreakpoint(painter, kind);
        break;
    case 6: {
        const double o = 0.5 * s + 1;
        const QPolygonF triangle{{o - s / 8, o - s / 7}, {o - s / 8, o + s / 7}, {o + s / 8, o}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(schemeColorOr(KeywordEntry, QColor(0, 0, 128)));
        painter.drawPolygon(triangle);
        break;
    }
    case 7: {
        const double u = s / 2;
        const QPolygonF arrow{{u - s / 3, u - s / 7}, {u - s / 3, u + s / 7}, {u, u + s / 7}, {u, u + 2.5 * s / 7},
                              {u + s / 3, u}, {u, u - 2.5 * s / 7}, {u, u - s / 7}};
        painter.setPen(QPen(Qt::black, 0.5));
        painter.setBrush(QColor(255, 255, 0));
        painter.drawPolygon(arrow);
        break;
    }
    case 8:
        drawMark(painter, QColor(220, 40, 40), Qt::white, kind);
        break;
    case 9:
        drawMark(painter, QColor(240, 190, 0), Qt::black, kind);
        break;
    case 10:
        drawMark(painter, QColor(60, 120, 220), Qt::white, kind);
        break;
    case 11:
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(120, 120, 120));
        painter.drawEllipse(QPointF(s / 2, s / 2), s / 10, s / 10);
        break;
    case 12:
        drawBox(painter, QColor(104, 53, 169), 0.25);
        break;
    case 13:
        drawBox(painter, QColor(88, 174, 254), 0.35);
        break;
    case 14: {
        QFont font = painter.font();
        font.setPixelSize(std::max(1, int(s * 0.7)));
        painter.setFont(font);
        painter.setPen(QColor(88, 120, 200));
        painter.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("{}"));
        break;
    }
    case 15: {
        const double t = 0.7 * s;
        painter.translate(0.15 * s, 0.15 * s);
        painter.setPen(QPen(Qt::black, 0.06 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(0, 0), QPointF(0, t));
        painter.drawLine(QPointF(t, 0), QPointF(t, t));
        QColor fill(88, 174, 254);
        painter.setPen(fill);
        fill.setAlpha(16);
        painter.setBrush(fill);
        painter.drawPolygon(QPolygonF{{0.2 * t, 0}, {0.8 * t, 0.5 * t}, {0.2 * t, t}});
        break;
    }
    case 16: case 17: case 18: {
        // A page with a plus, a tool bar and a chevron: plain strokes.
        painter.setPen(QPen(QColor(90, 90, 90), std::max(1.0, s / 12)));
        if (kind == 16) {
            painter.drawRect(QRectF(0.25 * s, 0.15 * s, 0.5 * s, 0.7 * s));
            painter.drawLine(QPointF(0.5 * s, 0.35 * s), QPointF(0.5 * s, 0.65 * s));
            painter.drawLine(QPointF(0.35 * s, 0.5 * s), QPointF(0.65 * s, 0.5 * s));
        } else if (kind == 17) {
            painter.drawLine(QPointF(0.25 * s, 0.75 * s), QPointF(0.6 * s, 0.4 * s));
            painter.drawRect(QRectF(0.5 * s, 0.2 * s, 0.3 * s, 0.2 * s));
        } else {
            painter.setPen(QPen(schemeColorOr(KeywordEntry, QColor(0, 120, 215)), std::max(1.5, s / 7)));
            painter.drawPolyline(QPolygonF{{0.35 * s, 0.25 * s}, {0.65 * s, 0.5 * s}, {0.35 * s, 0.75 * s}});
        }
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
    painter.drawEllipse(QPointF(s / 2, s / 2), s / 2.5, s / 2.5);
    if (kind != 2 && kind != 5)
        return;
    // A question mark in the colour that stands out on the disc.
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(s * 0.6)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(contrastingColor(color));
    painter.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
}

void CodeEditPixmaps::drawMark(QPainter &painter, const QColor &fill, const QColor &sign, int kind) const
{
    // A small square with a sign: a cross for errors, "!" for warnings and
    // "i" for notes.
    const double s = m_size;
    const QRectF square(0.2 * s, 0.2 * s, 0.6 * s, 0.6 * s);
    painter.setPen(QPen(fill.darker(130), std::max(1.0, s / 16)));
    painter.setBrush(fill);
    painter.drawRect(square);
    painter.setPen(QPen(sign, std::max(1.0, s / 10)));
    const double m = 0.35 * s;
    const double n = 0.65 * s;
    if (kind == 8) {
        painter.drawLine(QPointF(m, m), QPointF(n, n));
        painter.drawLine(QPointF(m, n), QPointF(n, m));
    } else {
        const double x = s / 2;
        const double dot = kind == 9 ? n : m;
        painter.drawLine(QPointF(x, kind == 9 ? m : 0.45 * s), QPointF(x, kind == 9 ? 0.55 * s : n));
        painter.drawPoint(QPointF(x, dot));
    }
}

void CodeEditPixmaps::drawBox(QPainter &painter, const QColor &color, double flatness) const
{
    const double s = m_size;
    const double m = 0.15 * s;
    const double t = s - 2 * m;
    painter.translate(m, m);
    painter.setPen(QPen(color, 0.06 * t, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    QColor fill = color;
    fill.setAlpha(16);
    painter.setBrush(fill);
    painter.drawRect(QRectF(0, flatness * t * 0.5, t, t * (1 - flatness)));
}
