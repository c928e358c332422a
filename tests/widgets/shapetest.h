#pragma once

// Helpers of the diagram canvas tests: a view that counts its paints, small
// concrete star and cross shapes, painting a shape into a white image, and
// mouse and key events sent straight to a view.

#include "tests/guitest.h"
#include "widgets/diagram/shapecanvas.h"
#include "widgets/diagram/shapekinds.h"
#include "widgets/diagram/shapeview.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <functional>

namespace shapetest {

class CountingView : public ShapeView
{
public:
    using ShapeView::ShapeView;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        ShapeView::paintEvent(event);
    }
};

// Shows the view and lets pending paints happen; then counts from zero.
inline bool settle(CountingView &view)
{
    if (!view.isVisible()) {
        view.resize(400, 300);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return false;
    }
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    view.paints = 0;
    return true;
}

// The paints that follow `change`.
inline int paintsAfter(CountingView &view, const std::function<void()> &change)
{
    if (!settle(view))
        return -1;
    change();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return view.paints;
}

// A star with handle 8 (the inner-ratio grip) at the top point.
class TestStar : public ShapeStar
{
public:
    using ShapeStar::ShapeStar;
    int handleCount() const override { return 9; }
    ShapeHandle handle(int index) const override
    {
        if (index == 8)
            return {x() + width() / 2, y(), HandleGrip};
        return {0, 0, HandleNone};
    }
};

class TestCross : public ShapeCross
{
public:
    using ShapeCross::ShapeCross;
    int handleCount() const override { return 10; }
    ShapeHandle handle(int index) const override
    {
        const QVector<ShapeHandle> handles = handleList();
        return index >= 0 && index < handles.size() ? handles.at(index) : ShapeHandle{};
    }
};

class TestLine : public ShapeObjectLine
{
public:
    using ShapeObjectLine::ShapeObjectLine;
    int handleCount() const override { return 0; }
    ShapeHandle handle(int) const override { return {}; }
};

// A white image of the size with `draw` painted into it.
inline QImage paintedImage(const QSize &size, const std::function<void(QPainter &)> &draw)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

// The number of pixels of the image near `color` in the rectangle.
inline int pixelsNear(const QImage &image, const QRect &area, const QColor &color, int tolerance = 16)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y)
                && guitest::colorsNear(image.pixelColor(x, y), color, tolerance))
                ++count;
    return count;
}

inline void sendMouse(ShapeView &view, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), view.mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

inline void press(ShapeView &view, QPoint pos)
{
    sendMouse(view, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

inline void move(ShapeView &view, QPoint pos)
{
    sendMouse(view, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

inline void release(ShapeView &view, QPoint pos)
{
    sendMouse(view, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// Press at `from`, moves along `steps`, release at the last step.
inline void drag(ShapeView &view, QPoint from, const QList<QPoint> &steps)
{
    press(view, from);
    for (const QPoint &step : steps)
        move(view, step);
    release(view, steps.isEmpty() ? from : steps.last());
}

// Whether the view accepted the key press.
inline bool sendKey(ShapeView &view, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
    return event.isAccepted();
}

} // namespace shapetest
