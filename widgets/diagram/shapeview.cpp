/*
 * Lets the user pick, drag and connect the shapes of a canvas, and paints them. A press stores the
 * shape under the pointer in m_dragShape and its handle in m_dragHandle, with -1 for the body.
 * Moves go through dragTo(), which shifts the shape, moves a handle or draws out a new connector;
 * the release runs the last move and clears the drag. The shape pointers held here are not owned,
 * so forgetShape() or reset() has to run when shapes are removed.
 */
#include "widgets/diagram/shapeview.h"

#include "widgets/diagram/shapecanvas.h"
#include "widgets/diagram/shapekinds.h"
#include "widgets/diagram/shapeobjectbeziercurve.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

ShapeView::ShapeView(ShapeCanvas *canvas, QWidget *parent)
    : QFrame(parent), m_canvas(canvas)
{
    // Every pixel is painted from the off-screen pixmap.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameStyle(QFrame::NoFrame);
    if (m_canvas)
        m_canvas->addView(this);
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

ShapeView::~ShapeView()
{
    if (m_canvas)
        m_canvas->removeView(this);
}

void ShapeView::setSelected(ShapeObject *shape)
{
    if (shape == m_selected)
        return;
    m_selected = shape;
    update();
    Q_EMIT shapeSelected(shape);
}

void ShapeView::reset()
{
    m_selected = nullptr;
    m_dragShape = nullptr;
    m_newConnector = nullptr;
    m_attachTarget = nullptr;
    m_dragging = false;
}

void ShapeView::forgetShape(ShapeObject *shape)
{
    if (!shape)
        return;
    if (m_selected == shape)
        m_selected = nullptr;
    if (m_dragShape == shape) {
        m_dragShape = nullptr;
        m_dragging = false;
    }
    if (m_newConnector == shape)
        m_newConnector = nullptr;
    if (m_attachTarget == shape)
        m_attachTarget = nullptr;
}

void ShapeView::handleAt(const QPoint &point, ShapeObject **shape, int *index, uint kindMask) const
{
    *shape = nullptr;
    *index = -1;
    if (!m_canvas)
        return;
    const QList<ShapeObject *> &shapes = m_canvas->shapes();
    // Painting runs from the front of the list, so the last shape lies on top and is asked first.
    for (auto it = shapes.crbegin(); it != shapes.crend(); ++it) {
        ShapeObject *candidate = *it;
        if (candidate->type() == ShapePage::Type)
            continue;
        for (int i = 0; i < candidate->handleCount(); ++i) {
            const ShapeHandle h = candidate->handle(i);
            // The target is 11 by 11 pixels, larger than the 7 by 7 square drawn: a handle at 50
            // is hit from 45 to 55.
            const QRect area(QPoint(h.x - 5, h.y - 5), QPoint(h.x + 5, h.y + 5));
            if (h.inMask(kindMask) && area.contains(point)) {
                *shape = candidate;
                *index = i;
                return;
            }
        }
    }
}

double ShapeView::handleAngle(int index)
{
    // Slightly off the exact quarter turns: control points are placed with
    // these values, truncated.
    switch (index % 4) {
    // Used in controlPoint(), the four values lead up, right, down and left from the end.
    case 0: return 1.57079632675;
    case 1: return 3.1415926535;
    case 2: return 4.71238898025;
    case 3: return 6.283185307;
    default: return 0;
    }
}

int ShapeView::controlLength(const QPoint &from, const QPoint &to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    // For points 30 and 40 pixels apart in x and y the distance is 50 and the result 50 / 5 + 20 =
    // 30; it never falls below 20.
    return int(std::sqrt(dx * dx + dy * dy) / 5 + 20);
}

QPoint ShapeView::controlPoint(const QPoint &end, double angle, int length)
{
    // The y axis points down. From (100, 100) with the angle of index 0 and length 40, the cosine
    // is a tiny positive number, so x is cut from just under 100 to 99, and y becomes 60.
    return QPoint(int(end.x() - std::cos(angle) * length), int(end.y() - std::sin(angle) * length));
}

bool ShapeView::event(QEvent *event)
{
    // Tab belongs to the canvas, not to focus navigation.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QFrame::event(event);
}

void ShapeView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    const QPoint pos = event->position().toPoint();
    m_pressPos = pos;
    // Handles win over bodies, even those of a shape further back. A miss sets m_dragShape to
    // null, so a press on empty ground or on an immovable body leaves nothing to drag.
    handleAt(pos, &m_dragShape, &m_dragHandle, ShapeAllHandles);
    if (m_dragShape) {
        setSelected(m_dragShape);
        return;
    }
    if (!m_canvas)
        return;
    const QList<ShapeObject *> shapes = m_canvas->shapes();
    for (auto it = shapes.crbegin(); it != shapes.crend(); ++it) {
        ShapeObject *shape = *it;
        if (shape->type() == ShapePage::Type || !shape->contains(pos))
            continue;
        setSelected(shape);
        if (shape->isMovable()) {
            m_dragShape = shape;
            m_dragHandle = -1;
            m_lastDragPos = pos;
        }
        return;
    }
    setSelected(nullptr);
}

void ShapeView::mouseMoveEvent(QMouseEvent *event)
{
    m_lastMousePos = event->position().toPoint();
    dragTo(m_lastMousePos);
}

void ShapeView::mouseReleaseEvent(QMouseEvent *event)
{
    ShapeView::mouseMoveEvent(event);
    // The new connector is only let go of here; it stays on the canvas, attached or not.
    m_newConnector = nullptr;
    m_dragShape = nullptr;
    m_dragging = false;
    m_attachTarget = nullptr;
}

void ShapeView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
        if (m_selected)
            m_selected->moveCaptionForward();
        break;
    case Qt::Key_Left:
        if (m_selected)
            m_selected->moveCaptionBack();
        break;
    case Qt::Key_Tab:
        m_showConnectors = !m_showConnectors;
        update();
        break;
    default:
        event->ignore();
        break;
    }
    if (m_dragging)
        dragTo(m_lastMousePos);
}

void ShapeView::dragTo(const QPoint &point)
{
    // A shape taken away during the drag ends it.
    if (!m_dragShape) {
        m_dragging = false;
        return;
    }
    // Small tremors start no drag: a shift of (6, 4) counts 10 and is ignored, (6, 5) counts 11
    // and starts it. After that the threshold no longer applies.
    if (!m_dragging && (point - m_pressPos).manhattanLength() <= 10)
        return;
    m_dragging = true;

    if (m_dragHandle < 0) {
        // On the first move m_lastDragPos still holds the press position, so the distance held
        // back by the threshold is not lost.
        m_dragShape->setX(m_dragShape->x() + point.x() - m_lastDragPos.x());
        m_dragShape->setY(m_dragShape->y() + point.y() - m_lastDragPos.y());
        m_lastDragPos = point;
        update();
        return;
    }
    const ShapeHandle h = m_dragShape->handle(m_dragHandle);
    if (h.kind == HandleConnector) {
        drawConnectorOut(point);
        return;
    }
    m_dragShape->moveHandle(m_dragHandle, point);
    if (m_dragShape->handle(m_dragHandle).kind == HandleCurveEnd)
        dragCurveEnd(point);
    update();
}

void ShapeView::drawConnectorOut(const QPoint &point)
{
    if (!m_newConnector) {
        m_newConnector = new ShapeObjectBezierCurve(m_canvas);
        m_newConnector->setMovable(false);
        m_newConnector->setStartAttachment(m_dragShape, m_dragHandle);
    }
    ShapeObjectBezierCurve *curve = m_newConnector;
    // Detaches the end and puts it at the point; a handle under it attaches
    // it again.
    curve->moveHandle(3, point);
    setSelected(curve);
    // The mask matters: the curve's own end lies right under the pointer, but its kind is
    // HandleCurveEnd, so it is not found.
    handleAt(point, &m_attachTarget, &m_attachTargetHandle, ShapeConnectorHandles);
    if (m_attachTarget)
        curve->setEndAttachment(m_attachTarget, m_attachTargetHandle);
    else
        curve->setCaption(QString());
    const QPoint p0 = curve->handle(0).pos();
    const QPoint p3 = curve->handle(3).pos();
    const double theta = std::atan2(double(p3.y() - p0.y()), double(p3.x() - p0.x()));
    const int length = controlLength(p0, p3);
    curve->moveHandle(1, controlPoint(p0, handleAngle(m_dragHandle), length));
    // A loose end has its control point on the straight line back to the start: from (0, 0) to
    // (30, 40) the length is 30 and the point about (12, 16).
    const double beta = m_attachTarget ? handleAngle(m_attachTargetHandle) : theta;
    curve->moveHandle(2, controlPoint(p3, beta, length));
}

void ShapeView::dragCurveEnd(const QPoint &point)
{
    ShapeObject *target = nullptr;
    int targetHandle = -1;
    handleAt(point, &target, &targetHandle, ShapeConnectorHandles);
    m_dragShape->connectHandle(m_dragHandle, target, target ? targetHandle : -1);
    const QPoint p0 = m_dragShape->handle(0).pos();
    const QPoint p3 = m_dragShape->handle(3).pos();
    // Only the control point beside the dragged end is placed again, and only when that end is
    // attached.
    if (m_dragHandle == 3) {
        if (!target)
            m_dragShape->setCaption(QString());
        else
            m_dragShape->moveHandle(2, controlPoint(p3, handleAngle(targetHandle), controlLength(p0, p3)));
    } else if (m_dragHandle == 0 && target) {
        m_dragShape->moveHandle(1, controlPoint(p0, handleAngle(targetHandle), controlLength(p0, p3)));
    }
}

void ShapeView::paintEvent(QPaintEvent *)
{
    QPixmap buffer(size());
    {
        // The inner scope ends this painter before the pixmap is drawn from.
        QPainter painter(&buffer);
        drawContents(&painter);
    }
    QPainter widgetPainter(this);
    const int fw = frameWidth();
    widgetPainter.drawPixmap(fw, fw, buffer, fw, fw, width(), height());
}

void ShapeView::drawContents(QPainter *painter)
{
    painter->fillRect(rect(), palette().color(QPalette::Base));
    if (!m_canvas)
        return;
    const QList<ShapeObject *> shapes = m_canvas->shapes();
    for (ShapeObject *shape : shapes) {
        if (auto *curve = dynamic_cast<ShapeObjectBezierCurve *>(shape)) {
            const bool attached = curve->startAttachment().target && curve->endAttachment().target;
            // setPenColor() repaints only on a change of colour; without that check each paint
            // would ask for the next.
            curve->setPenColor(attached ? Qt::black : Qt::red);
        }
    }
    for (ShapeObject *shape : shapes) {
        shape->paint(painter);
        if (m_showConnectors)
            shape->drawHandles(painter, ShapeConnectorHandles);
    }
    // Last, so that the handles of the selected shape lie over all shapes.
    if (m_selected)
        m_selected->drawHandles(painter, ShapeAllHandles);
}
