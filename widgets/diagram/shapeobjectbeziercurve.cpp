/*
 * Computes, paints, hit-tests and saves a connector whose ends follow the shapes they are attached
 * to. Nothing is pushed to the curve when such a shape moves: handle() works out each end afresh
 * from the attached handle, and the control points are stored as offsets from the ends, so they
 * come along. Painting, hit testing and saving all go through handle() for that reason.
 * Attachments are bare pointers, so forgetShape() has to run when an attached shape goes away,
 * before handle() is called again.
 */
#include "widgets/diagram/shapeobjectbeziercurve.h"

#include "widgets/diagram/shapekinds.h"

#include <QDomDocument>
#include <QDomElement>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

ShapeObjectBezierCurve::ShapeObjectBezierCurve(ShapeCanvas *canvas)
    : ShapeObject(canvas)
{
}

int ShapeObjectBezierCurve::handleCount() const
{
    return 4;
}

ShapeHandle ShapeObjectBezierCurve::handle(int index) const
{
    return handleAtDepth(index, 0);
}

QPoint ShapeObjectBezierCurve::endAtDepth(int index, int depth) const
{
    // Callers pass 0 or 3 only. Slots 1 and 2 of the array may be written but are never read, as
    // the control points take their place from an end.
    const ShapeAttachment &attachment = m_attachments[size_t(index)];
    const QPoint stored = index == 0 ? m_startPoint : m_endPoint;
    if (!attachment.target || attachment.target == this)
        return stored;
    if (const auto *curve = dynamic_cast<const ShapeObjectBezierCurve *>(attachment.target)) {
        // Two curves attached end to end, A to B and B to A, call each other with depth 1, 2 and
        // so on. If A was asked first, depth 16 is A's turn again, so A answers with its own
        // stored point.
        if (depth >= MaxAttachmentDepth)
            return stored;
        return curve->handleAtDepth(attachment.targetHandle, depth + 1).pos();
    }
    return attachment.target->handle(attachment.targetHandle).pos();
}

ShapeHandle ShapeObjectBezierCurve::handleAtDepth(int index, int depth) const
{
    switch (index) {
    case 0: {
        const QPoint p = endAtDepth(0, depth);
        return {p.x(), p.y(), HandleCurveEnd};
    }
    case 1: {
        // An end at (100, 50) with offset (20, 0) puts the control point at (120, 50); when the
        // end moves by 5, so does this point.
        const QPoint p = endAtDepth(0, depth) + m_startControlOffset;
        return {p.x(), p.y(), HandleCurveControl};
    }
    case 2: {
        const QPoint p = endAtDepth(3, depth) + m_endControlOffset;
        return {p.x(), p.y(), HandleCurveControl};
    }
    case 3: {
        const QPoint p = endAtDepth(3, depth);
        return {p.x(), p.y(), HandleCurveEnd};
    }
    default:
        return {0, 0, HandleNone};
    }
}

void ShapeObjectBezierCurve::moveHandle(int index, const QPoint &point)
{
    if (index < 0 || index > 3)
        return;
    // Moving an end detaches it first, or the attachment would hide the new stored point. For 1
    // and 2 this clears an unread slot, and the ends stay attached.
    m_attachments[size_t(index)].target = nullptr;
    switch (index) {
    case 0: m_startPoint = point; break;
    case 1: m_startControlOffset = point - handle(0).pos(); break;
    case 2: m_endControlOffset = point - handle(3).pos(); break;
    case 3: m_endPoint = point; break;
    }
    refresh();
}

void ShapeObjectBezierCurve::connectHandle(int index, ShapeObject *target, int targetHandle)
{
    if (index < 0 || index > 3)
        return;
    // The stored point is left as it is, so a null target sends the end back there.
    m_attachments[size_t(index)] = {target, targetHandle};
    refresh();
}

void ShapeObjectBezierCurve::setStartAttachment(ShapeObject *target, int targetHandle)
{
    m_attachments[0] = {target, targetHandle};
}

void ShapeObjectBezierCurve::setEndAttachment(ShapeObject *target, int targetHandle)
{
    m_attachments[3] = {target, targetHandle};
}

void ShapeObjectBezierCurve::forgetShape(ShapeObject *shape)
{
    if (m_attachments[0].target == shape)
        m_attachments[0].target = nullptr;
    if (m_attachments[3].target == shape)
        m_attachments[3].target = nullptr;
}

QPoint ShapeObjectBezierCurve::bezierPoint(double t) const
{
    const double a = 1 - t;
    const auto mix = [a, t](const QPoint &p, const QPoint &q) {
        // The cast cuts towards zero: halfway between 0 and 5 is 2. At t = 0 and t = 1 the result
        // is exactly handle 0 and handle 3.
        return QPoint(int(a * p.x() + t * q.x()), int(a * p.y() + t * q.y()));
    };
    const QPoint p0 = handle(0).pos();
    const QPoint p1 = handle(1).pos();
    const QPoint p2 = handle(2).pos();
    const QPoint p3 = handle(3).pos();
    const QPoint q0 = mix(p0, p1);
    const QPoint q1 = mix(p1, p2);
    const QPoint q2 = mix(p2, p3);
    const QPoint r0 = mix(q0, q1);
    const QPoint r1 = mix(q1, q2);
    return mix(r0, r1);
}

bool ShapeObjectBezierCurve::contains(const QPoint &point) const
{
    QPoint prev = handle(0).pos();
    for (int i = 1; i <= Steps; ++i) {
        // The square is built on the start of each step, before prev moves on, and spans 20
        // pixels: a start at 100 covers 90 to 109.
        const QRect square(QPoint(prev.x() - 10, prev.y() - 10), QPoint(prev.x() + 9, prev.y() + 9));
        prev = bezierPoint(double(i) / Steps);
        if (square.contains(point))
            return true;
    }
    return false;
}

void ShapeObjectBezierCurve::paint(QPainter *painter)
{
    painter->save();
    painter->setPen(pen());
    painter->setBrush(brush());
    QPoint prev = handle(0).pos();
    QPoint anchor = prev;
    for (int i = 1; i <= Steps; ++i) {
        const QPoint point = bezierPoint(double(i) / Steps);
        painter->drawLine(prev, point);
        // Position 25 of 50 is t = 0.5. The position is kept at 1 or more, as step 0 does not pass
        // through this loop.
        if (i == m_captionPosition)
            anchor = point;
        prev = point;
    }

    painter->save();
    painter->setBrush(QBrush(pen().color(), Qt::SolidPattern));
    // The line from the last control point to the end gives the curve's direction there, so the
    // head lines up with it.
    painter->drawPolygon(shapeArrowHead(handle(2).pos(), handle(3).pos()), Qt::OddEvenFill);
    painter->restore();

    QRect box = painter->boundingRect(QRect(0, 0, 200, 200), Qt::AlignLeft | Qt::AlignTop, caption());
    box.moveTopLeft(QPoint(anchor.x() - box.width() / 2, anchor.y() - box.height() / 2));
    painter->setPen(QPen(Qt::lightGray));
    painter->setBrush(QBrush(QToolTip::palette().color(QPalette::Active, QPalette::Base),
                             Qt::SolidPattern));
    painter->drawRect(box);
    painter->setPen(QPen(Qt::black));
    painter->drawText(box, Qt::AlignLeft | Qt::AlignTop, caption());
    painter->restore();
}

void ShapeObjectBezierCurve::drawHandles(QPainter *painter, uint kindMask)
{
    painter->save();
    QPen guide(Qt::green);
    guide.setStyle(Qt::DotLine);
    painter->setPen(guide);
    painter->drawLine(handle(1).pos(), handle(0).pos());
    painter->drawLine(handle(2).pos(), handle(3).pos());
    painter->restore();
    ShapeObject::drawHandles(painter, kindMask);
}

void ShapeObjectBezierCurve::save(QDomDocument &document, QDomNode &parent)
{
    QDomElement bezier = document.createElement(QStringLiteral("bezier"));
    parent.appendChild(bezier);
    // The resolved positions are written, with the control points as absolute coordinates and not
    // as offsets.
    const QPoint start = handle(0).pos();
    const QPoint startControl = handle(1).pos();
    const QPoint endControl = handle(2).pos();
    const QPoint end = handle(3).pos();
    bezier.setAttribute(QStringLiteral("id"), id().toString());
    bezier.setAttribute(QStringLiteral("x"), x());
    bezier.setAttribute(QStringLiteral("y"), y());
    bezier.setAttribute(QStringLiteral("startx"), start.x());
    bezier.setAttribute(QStringLiteral("starty"), start.y());
    bezier.setAttribute(QStringLiteral("endx"), end.x());
    bezier.setAttribute(QStringLiteral("endy"), end.y());
    bezier.setAttribute(QStringLiteral("captionpos"), m_captionPosition);
    bezier.setAttribute(QStringLiteral("startcontrolx"), startControl.x());
    bezier.setAttribute(QStringLiteral("startcontroly"), startControl.y());
    bezier.setAttribute(QStringLiteral("endcontrolx"), endControl.x());
    bezier.setAttribute(QStringLiteral("endcontroly"), endControl.y());
    for (int index : {0, 3}) {
        const ShapeAttachment &attachment = m_attachments[size_t(index)];
        if (!attachment.target || attachment.target == this)
            continue;
        // Each attachment becomes a sibling of the bezier element, not a child, and names both
        // shapes by id.
        QDomElement connect = document.createElement(QStringLiteral("connect"));
        parent.appendChild(connect);
        connect.setAttribute(QStringLiteral("source"), id().toString());
        connect.setAttribute(QStringLiteral("sourceindex"), index);
        connect.setAttribute(QStringLiteral("target"), attachment.target->id().toString());
        connect.setAttribute(QStringLiteral("targetindex"), attachment.targetHandle);
    }
}

void ShapeObjectBezierCurve::setCaptionPosition(int position)
{
    // At 1 and 50 a further step is clamped to the same value, so the early return saves a
    // repaint.
    const int clamped = std::clamp(position, 1, Steps);
    if (clamped == m_captionPosition)
        return;
    m_captionPosition = clamped;
    refresh();
}

void ShapeObjectBezierCurve::moveCaptionBack()
{
    setCaptionPosition(m_captionPosition - 1);
}

void ShapeObjectBezierCurve::moveCaptionForward()
{
    setCaptionPosition(m_captionPosition + 1);
}

void ShapeObjectBezierCurve::setX(double value)
{
    const int delta = int(value - x());
    // The base name is needed: a bare setX() would convert the int to double and call this method
    // again without end.
    ShapeObject::setX(int(value));
    m_startControlOffset.rx() += delta;
    m_endControlOffset.rx() += delta;
}

void ShapeObjectBezierCurve::setY(double value)
{
    const int delta = int(value - y());
    ShapeObject::setY(int(value));
    m_startControlOffset.ry() += delta;
    m_endControlOffset.ry() += delta;
}
