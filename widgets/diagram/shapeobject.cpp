/*
 * Holds the state that diagram shapes share and tells the canvas when it changes. A shape
 * registers with its canvas on construction, and the setters for geometry and look end in
 * refresh(), which asks the canvas to update its views; painting then reads the state back.
 * Children are owned: a move is passed down to them as an offset, and the destructor deletes them.
 * Several virtual methods do nothing here, so that a caller can use them on a shape of whatever
 * kind.
 */
#include "widgets/diagram/shapeobject.h"

#include "widgets/diagram/shapecanvas.h"

#include <QDomDocument>
#include <QPainter>

ShapeObject::ShapeObject(ShapeCanvas *canvas)
    : m_canvas(canvas), m_id(QUuid::createUuid())
{
    // Only the base part exists here, so addShape() must not reach handleCount() or handle(),
    // which are still pure virtual at this point.
    if (m_canvas)
        m_canvas->addShape(this);
    setBrush(QBrush(Qt::white, Qt::SolidPattern));
}

ShapeObject::~ShapeObject()
{
    // The derived part is gone by now, so during removeShape() this object answers virtual calls
    // as a plain ShapeObject.
    if (m_canvas)
        m_canvas->removeShape(this);
    // A child deleted on its own earlier has left this list already; one
    // deleted here is unlinked first so that its destructor leaves the list
    // alone.
    const QList<ShapeObject *> children = std::exchange(m_children, {});
    for (ShapeObject *child : children) {
        child->m_parentShape = nullptr;
        delete child;
    }
    // A child deleted on its own takes itself off the parent's list; otherwise the parent would
    // delete it a second time.
    if (m_parentShape)
        m_parentShape->m_children.removeAll(this);
}

void ShapeObject::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
    refresh();
}

void ShapeObject::setMovable(bool movable)
{
    m_movable = movable;
}

void ShapeObject::setUserFlag(bool flag)
{
    m_userFlag = flag;
}

void ShapeObject::save(QDomDocument &, QDomNode &)
{
}

void ShapeObject::setX(int x)
{
    // The offset must be taken before m_x changes. Children keep their distance: going from 10 to
    // 25 moves a child at 40 to 55, and its own children by the same 15 through the recursion.
    const int delta = x - m_x;
    m_x = x;
    for (ShapeObject *child : std::as_const(m_children))
        child->setX(child->x() + delta);
    refresh();
}

void ShapeObject::setY(int y)
{
    const int delta = y - m_y;
    m_y = y;
    for (ShapeObject *child : std::as_const(m_children))
        child->setY(child->y() + delta);
    refresh();
}

void ShapeObject::setPen(const QPen &pen)
{
    m_pen = pen;
    refresh();
}

void ShapeObject::setBrush(const QBrush &brush)
{
    m_brush = brush;
    refresh();
}

QPoint ShapeObject::position() const
{
    return QPoint(m_x, m_y);
}

void ShapeObject::setShadowColor(const QColor &color)
{
    if (color == m_shadowColor)
        return;
    m_shadowColor = color;
    refresh();
}

void ShapeObject::setFillColor(const QColor &color)
{
    if (color == m_fillColor)
        return;
    m_fillColor = color;
    setBrush(QBrush(color, Qt::SolidPattern));
}

void ShapeObject::setUserValue(double value)
{
    m_userValue = value;
    refresh();
}

void ShapeObject::setPenColor(const QColor &color)
{
    if (color == m_pen.color())
        return;
    m_pen.setColor(color);
    refresh();
}

void ShapeObject::setPenCapStyle(Qt::PenCapStyle style)
{
    if (style == m_pen.capStyle())
        return;
    m_pen.setCapStyle(style);
    refresh();
}

void ShapeObject::setPenJoinStyle(Qt::PenJoinStyle style)
{
    if (style == m_pen.joinStyle())
        return;
    m_pen.setJoinStyle(style);
    refresh();
}

void ShapeObject::setPenWidth(int width)
{
    if (width == m_pen.width())
        return;
    m_pen.setWidth(width);
    refresh();
}

void ShapeObject::setPenStyle(Qt::PenStyle style)
{
    if (style == m_pen.style())
        return;
    m_pen.setStyle(style);
    refresh();
}

int ShapeObject::type() const
{
    return Type;
}

bool ShapeObject::contains(const QPoint &point) const
{
    // The right and bottom edges are exclusive: x 10 with width 20 covers 10 to 29. A shape of
    // zero width or height contains no point.
    return QRect(m_x, m_y, m_width, m_height).contains(point);
}

void ShapeObject::drawHandle(QPainter *painter, const ShapeHandle &handle)
{
    const int x = handle.x;
    const int y = handle.y;
    const QRect square = handleRect(handle.pos());
    painter->save();
    switch (handle.kind) {
    case HandleGrip: {
        painter->setBrush(QBrush(Qt::green, Qt::SolidPattern));
        painter->setPen(Qt::NoPen);
        painter->drawRect(square);
        // The dots alternate like a chessboard within two pixels of the centre, leaving the centre
        // itself out.
        painter->setPen(QPen(Qt::black));
        const QPoint dots[] = {{x - 2, y - 1}, {x - 2, y + 1}, {x - 1, y - 2}, {x - 1, y},
                               {x - 1, y + 2}, {x, y - 1},     {x, y + 1},     {x + 1, y - 2},
                               {x + 1, y},     {x + 1, y + 2}, {x + 2, y - 1}, {x + 2, y + 1}};
        painter->drawPoints(dots, int(std::size(dots)));
        break;
    }
    case HandleCurveEnd:
        painter->setBrush(QBrush(Qt::green, Qt::SolidPattern));
        painter->setPen(QPen(Qt::black));
        painter->drawRect(square);
        painter->drawLine(x - 1, y, x + 1, y);
        painter->drawLine(x, y - 1, x, y + 1);
        break;
    case HandleCurveControl:
        painter->setBrush(QBrush(Qt::green, Qt::SolidPattern));
        painter->setPen(QPen(Qt::black));
        painter->drawEllipse(square);
        break;
    case HandleConnector:
        drawConnectorMark(painter, handle.pos());
        break;
    default:
        painter->setBrush(QBrush(Qt::green, Qt::SolidPattern));
        painter->setPen(QPen(Qt::black));
        painter->drawRect(square);
        break;
    }
    painter->restore();
}

void ShapeObject::drawHandles(QPainter *painter, uint kindMask)
{
    // With ShapeConnectorHandles, which is bit 11 alone, a grip of kind 8 is skipped and a
    // connector of kind 11 is drawn.
    for (int index = 0; index < handleCount(); ++index) {
        const ShapeHandle h = handle(index);
        if (h.inMask(kindMask))
            drawHandle(painter, h);
    }
}

void ShapeObject::moveHandle(int, const QPoint &)
{
}

void ShapeObject::connectHandle(int, ShapeObject *, int)
{
}

void ShapeObject::paint(QPainter *)
{
}

void ShapeObject::addChild(ShapeObject *child)
{
    if (!child || child == this || m_children.contains(child))
        return;
    // setParentShape() sets only the pointer, so the child may already name this shape as its
    // parent without being listed; then nothing has to be removed.
    if (child->m_parentShape && child->m_parentShape != this)
        child->m_parentShape->m_children.removeAll(child);
    m_children.append(child);
    child->m_parentShape = this;
}

void ShapeObject::moveCaptionBack()
{
}

void ShapeObject::moveCaptionForward()
{
}

void ShapeObject::forgetShape(ShapeObject *)
{
}

void ShapeObject::setWidth(int width)
{
    m_width = width;
    refresh();
}

void ShapeObject::setHeight(int height)
{
    m_height = height;
    refresh();
}

void ShapeObject::setCaption(const QString &caption)
{
    m_caption = caption;
    refresh();
}

void ShapeObject::refresh()
{
    if (m_canvas)
        m_canvas->updateViews();
}

QRect ShapeObject::handleRect(const QPoint &point)
{
    // Both corners belong to the rectangle, giving 7 by 7 pixels: a point at 10 covers 7 to 13.
    return QRect(QPoint(point.x() - 3, point.y() - 3), QPoint(point.x() + 3, point.y() + 3));
}

void ShapeObject::drawConnectorMark(QPainter *painter, const QPoint &point)
{
    const int x = point.x();
    const int y = point.y();
    painter->save();
    painter->setPen(QPen(Qt::blue));
    painter->drawLine(x + 2, y - 2, x - 2, y + 2);
    painter->drawLine(x - 2, y - 2, x + 2, y + 2);
    // The white lines run one pixel to either side of the blue strokes, which keeps the cross
    // visible on a dark background.
    painter->setPen(QPen(Qt::white));
    painter->drawLine(x - 3, y - 2, x + 2, y + 3);
    painter->drawLine(x - 2, y - 3, x + 3, y + 2);
    painter->drawLine(x + 3, y - 2, x - 2, y + 3);
    painter->drawLine(x + 2, y - 3, x - 3, y + 2);
    painter->restore();
}

void ShapeObject::drawConnectorMarks(QPainter *painter, const QPolygon &points)
{
    for (const QPoint &point : points)
        drawConnectorMark(painter, point);
}

void ShapeObject::translatePolygon(QPolygon &polygon, const QPoint &offset)
{
    polygon.translate(offset);
}

void ShapeObject::paintOutline(QPainter *painter, const QPolygon &outline) const
{
    painter->save();
    // A default QColor is invalid, so a shape has no shadow until a colour is set, and setting an
    // invalid one removes it again. The shadow goes first because the shape is painted over it.
    if (m_shadowColor.isValid()) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(m_shadowColor, Qt::SolidPattern));
        painter->drawPolygon(outline.translated(5, 5), Qt::WindingFill);
        painter->restore();
    }
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawPolygon(outline, Qt::WindingFill);
    painter->restore();
}
