#include "widgets/diagram/shapekinds.h"

#include <QDomDocument>
#include <QDomElement>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The box handles of a shape: corners, then the edge middles; index 4 (the
// top middle) has the kind the caller gives.
ShapeHandle shapeBoxHandle(const ShapeObject &shape, int index, int topKind)
{
    const int x = shape.x();
    const int y = shape.y();
    const int w = shape.width();
    const int h = shape.height();
    switch (index) {
    case 0: return {x, y, HandleTopLeft};
    case 1: return {x, y + h, HandleBottomLeft};
    case 2: return {x + w, y, HandleTopRight};
    case 3: return {x + w, y + h, HandleBottomRight};
    case 4: return {x + w / 2, y, topKind};
    case 5: return {x + w, y + h / 2, HandleRight};
    case 6: return {x + w / 2, y + h, HandleBottom};
    case 7: return {x, y + h / 2, HandleLeft};
    default: return {0, 0, HandleNone};
    }
}

void placeShape(ShapeObject &shape, int x, int y, int width, int height)
{
    shape.setX(x);
    shape.setY(y);
    shape.setSize(width, height);
}

} // namespace

QPolygon shapeArrowHead(const QPoint &from, const QPoint &tip)
{
    const double theta = std::atan2(double(tip.y() - from.y()), double(tip.x() - from.x()))
        + 3.14159265358979;
    QPolygon head;
    head << tip
         << tip + QPoint(int(10 * std::cos(theta - 0.4)), int(10 * std::sin(theta - 0.4)))
         << tip + QPoint(int(10 * std::cos(theta + 0.4)), int(10 * std::sin(theta + 0.4)));
    return head;
}

// --- page

ShapePage::ShapePage(int x, int y, int width, int height, ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
    placeShape(*this, x, y, width, height);
}

int ShapePage::type() const
{
    return Type;
}

int ShapePage::handleCount() const
{
    return 0;
}

ShapeHandle ShapePage::handle(int) const
{
    return {0, 0, HandleNone};
}

void ShapePage::paint(QPainter *painter)
{
    const int px = x();
    const int py = y();
    const int w = width();
    const int h = height();
    painter->save();
    painter->fillRect(QRect(px + 4, py + 3, w, h), Qt::lightGray);
    painter->fillRect(QRect(px, py, w, h), Qt::white);
    // A page narrower than the 40 grid columns has no spacing to draw.
    const int spacing = w / 40;
    if (spacing > 0) {
        QPen grid;
        grid.setColor(Qt::lightGray);
        grid.setStyle(Qt::DotLine);
        painter->setPen(grid);
        for (int k = 0; k < 40; ++k)
            painter->drawLine(px + k * spacing, py, px + k * spacing, py + h - 1);
        const int rows = h / spacing;
        for (int k = 0; k < rows; ++k)
            painter->drawLine(px, py + k * spacing, px + w - 1, py + k * spacing);
    }
    painter->setPen(QPen(Qt::black, 0, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(px, py, w, h));
    painter->restore();
}

// --- rectangle

ShapeRectangle::ShapeRectangle(ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
}

ShapeRectangle::ShapeRectangle(int x, int y, int width, int height, ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
    placeShape(*this, x, y, width, height);
}

int ShapeRectangle::handleCount() const
{
    return 8;
}

ShapeHandle ShapeRectangle::handle(int index) const
{
    return shapeBoxHandle(*this, index, HandleConnector);
}

void ShapeRectangle::paint(QPainter *painter)
{
    const int px = x();
    const int py = y();
    QPolygon outline;
    outline << QPoint(px, py) << QPoint(px + width() - 1, py)
            << QPoint(px + width() - 1, py + height() - 1) << QPoint(px, py + height() - 1);
    paintOutline(painter, outline);
}

// --- diamond

ShapeDiamond::ShapeDiamond(ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
}

ShapeDiamond::ShapeDiamond(int x, int y, int width, int height, ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
    placeShape(*this, x, y, width, height);
}

int ShapeDiamond::handleCount() const
{
    return 8;
}

ShapeHandle ShapeDiamond::handle(int index) const
{
    return shapeBoxHandle(*this, index, HandleTop);
}

void ShapeDiamond::paint(QPainter *painter)
{
    const int px = x();
    const int py = y();
    const int w = width();
    const int h = height();
    QPolygon outline;
    outline << QPoint(px + w / 2, py) << QPoint(px + w, py + h / 2) << QPoint(px + w / 2, py + h)
            << QPoint(px, py + h / 2);
    paintOutline(painter, outline);
}

// --- oval

ShapeOval::ShapeOval(ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
    initPen();
}

ShapeOval::ShapeOval(int x, int y, int width, int height, ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
    placeShape(*this, x, y, width, height);
    initPen();
}

void ShapeOval::initPen()
{
    setPenStyle(Qt::DashLine);
    setPenColor(Qt::gray);
    setPenWidth(3);
}

void ShapeOval::setStart(bool start)
{
    m_start = start;
    setPenColor(start ? QColor(QStringLiteral("#00c000")) : QColor(Qt::gray));
}

int ShapeOval::handleCount() const
{
    return 4;
}

ShapeHandle ShapeOval::handle(int index) const
{
    if (index < 0 || index > 3)
        return {0, 0, HandleNone};
    return shapeBoxHandle(*this, index, HandleTop);
}

void ShapeOval::paint(QPainter *painter)
{
    painter->save();
    if (shadowColor().isValid()) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(shadowColor(), Qt::SolidPattern));
        painter->drawEllipse(QRect(x() + 5, y() + 5, width(), height()));
        painter->restore();
    }
    painter->setPen(pen());
    painter->setBrush(brush());
    painter->drawEllipse(QRect(x(), y(), width(), height()));
    painter->restore();
}

void ShapeOval::save(QDomDocument &document, QDomNode &parent)
{
    QDomElement state = document.createElement(QStringLiteral("state"));
    parent.appendChild(state);
    state.setAttribute(QStringLiteral("id"), id().toString());
    state.setAttribute(QStringLiteral("x"), x());
    state.setAttribute(QStringLiteral("y"), y());
    state.setAttribute(QStringLiteral("width"), width());
    state.setAttribute(QStringLiteral("height"), height());
    state.setAttribute(QStringLiteral("start"), m_start ? QStringLiteral("1") : QStringLiteral("0"));
    for (const ShapeObject *child : children()) {
        QDomElement link = document.createElement(QStringLiteral("child"));
        parent.appendChild(link);
        link.setAttribute(QStringLiteral("source"), id().toString());
        link.setAttribute(QStringLiteral("target"), child->id().toString());
    }
}

// --- star

ShapeStar::ShapeStar(ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
}

ShapeStar::ShapeStar(int x, int y, int width, int height, int pointCount, ShapeCanvas *canvas)
    : ShapeObject(canvas), m_pointCount(pointCount), m_innerRatio(0.3)
{
    placeShape(*this, x, y, width, height);
}

QPolygon ShapeStar::outline() const
{
    QPolygon vertices;
    if (!drawable())
        return vertices;
    const int n = m_pointCount;
    const int w = width();
    const int h = height();
    for (int i = 0; i < 2 * n; ++i) {
        const double phi = i * (6.283185307 / (2 * n));
        const double r = (i % 2 == 0) ? 1.0 : m_innerRatio;
        const int dx = int(std::sin(phi) * (w * r * 0.5));
        const int dy = int(-std::cos(phi) * (h * r * 0.5));
        vertices << QPoint(x() + w / 2 + dx, y() + h / 2 + dy);
    }
    return vertices;
}

void ShapeStar::moveHandle(int index, const QPoint &point)
{
    // Without points or width the ratio has no meaning: it stays.
    if (index != 8 || !drawable())
        return;
    const int g = point.x() - x() - width() / 2;
    m_innerRatio = std::max(0.0, 2 * g / std::sin(6.283185307 / (2 * m_pointCount))) / width();
}

void ShapeStar::paint(QPainter *painter)
{
    if (!drawable())
        return;
    paintOutline(painter, outline());
}

// --- cross

ShapeCross::ShapeCross(ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
}

ShapeCross::ShapeCross(double x, double y, double width, double height, ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
    placeShape(*this, int(x), int(y), int(width), int(height));
    m_barWidth = int(width) / 3;
    m_barHeight = int(height) / 3;
}

QVector<ShapeHandle> ShapeCross::handleList() const
{
    QVector<ShapeHandle> handles;
    for (int index = 0; index < 8; ++index)
        handles.append(shapeBoxHandle(*this, index, HandleTop));
    handles.append({int(x() + (width() - m_barWidth) * 0.5), y(), HandleGrip});
    handles.append({x(), int(y() + (height() - m_barHeight) * 0.5), HandleGrip});
    return handles;
}

QPolygon ShapeCross::outline() const
{
    const double w = width();
    const double h = height();
    const double hx = (w - m_barWidth) * 0.5;
    const double hy = (h - m_barHeight) * 0.5;
    const double corners[12][2] = {
        {0, hy}, {hx, hy}, {hx, 0}, {w - 1 - hx, 0}, {w - 1 - hx, hy}, {w - 1, hy},
        {w - 1, h - 1 - hy}, {w - 1 - hx, h - 1 - hy}, {w - 1 - hx, h - 1}, {hx, h - 1},
        {hx, h - 1 - hy}, {0, h - 1 - hy}};
    QPolygon polygon;
    for (const auto &corner : corners)
        polygon << QPoint(x() + int(corner[0]), y() + int(corner[1]));
    return polygon;
}

void ShapeCross::moveHandle(int index, const QPoint &point)
{
    if (index == 8) {
        const int v = std::clamp(point.x(), x(), std::max(x(), x() + width() / 2));
        m_barWidth = width() - 2 * (v - x());
    } else if (index == 9) {
        const int v = std::clamp(point.y(), y(), std::max(y(), y() + height() / 2));
        m_barHeight = height() - 2 * (v - y());
    }
}

void ShapeCross::paint(QPainter *painter)
{
    paintOutline(painter, outline());
}

// --- line

ShapeObjectLine::ShapeObjectLine(ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
}

void ShapeObjectLine::setStart(const QPoint &point)
{
    m_start = point;
    refresh();
}

void ShapeObjectLine::setEnd(const QPoint &point)
{
    m_end = point;
    refresh();
}

void ShapeObjectLine::moveHandle(int, const QPoint &)
{
}

void ShapeObjectLine::paint(QPainter *painter)
{
    painter->save();
    painter->setPen(pen());
    painter->setBrush(brush());
    painter->drawLine(m_start, m_end);
    const QPolygon head = shapeArrowHead(m_start, m_end);
    if (!caption().isEmpty())
        painter->drawText(QRect(QPoint(m_start.x() - 100, m_start.y() - 100),
                                QPoint(m_end.x() + 99, m_end.y() + 99)),
                          Qt::AlignCenter, caption());
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter->drawPolygon(head, Qt::OddEvenFill);
    painter->restore();
}
