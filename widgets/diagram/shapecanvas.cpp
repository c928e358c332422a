#include "widgets/diagram/shapecanvas.h"

#include "widgets/diagram/shapeobject.h"
#include "widgets/diagram/shapeview.h"

ShapeCanvas::ShapeCanvas(QObject *parent)
    : QObject(parent)
{
}

ShapeCanvas::~ShapeCanvas() = default;

void ShapeCanvas::addShape(ShapeObject *shape)
{
    if (shape && !m_shapes.contains(shape))
        m_shapes.append(shape);
}

void ShapeCanvas::removeShape(ShapeObject *shape)
{
    // A copy: forgetting may not change the list, but a shape's own
    // override is free to.
    const QList<ShapeObject *> shapes = m_shapes;
    for (ShapeObject *other : shapes)
        other->forgetShape(shape);
    m_shapes.removeAll(shape);
    for (ShapeView *view : std::as_const(m_views))
        view->forgetShape(shape);
    updateViews();
}

void ShapeCanvas::clear()
{
    // Each deletion takes the shape, and its children, out of the list; the
    // shape is unlinked first so that a shape made for another canvas cannot
    // keep the walk from ending.
    while (!m_shapes.isEmpty()) {
        ShapeObject *shape = m_shapes.takeFirst();
        delete shape;
    }
    for (ShapeView *view : std::as_const(m_views))
        view->reset();
}

void ShapeCanvas::updateViews()
{
    for (ShapeView *view : std::as_const(m_views))
        view->update();
}

void ShapeCanvas::addView(ShapeView *view)
{
    if (view && !m_views.contains(view))
        m_views.append(view);
}

void ShapeCanvas::removeView(ShapeView *view)
{
    m_views.removeAll(view);
}
