#pragma once

#include "widgets/diagram/shapeobject.h"

#include <array>

// What one handle of a connector is attached to: a handle of another shape.
struct ShapeAttachment
{
    ShapeObject *target = nullptr;
    int targetHandle = -1;
};

// A connector: a cubic bezier curve from handle 0 to handle 3 with control
// points 1 and 2, an arrow head at the end and a caption box on the curve.
// An attached end follows the handle of the shape it is attached to; when it
// is detached it returns to its stored point.
class ShapeObjectBezierCurve : public ShapeObject
{
public:
    // Steps of the curve; the caption sits at one of them.
    static constexpr int Steps = 50;

    explicit ShapeObjectBezierCurve(ShapeCanvas *canvas);

    int handleCount() const override;
    // Indices outside 0 to 3 answer (0, 0) of kind HandleNone.
    ShapeHandle handle(int index) const override;
    void moveHandle(int index, const QPoint &point) override;
    void connectHandle(int index, ShapeObject *target, int targetHandle) override;
    bool contains(const QPoint &point) const override;
    void paint(QPainter *painter) override;
    void drawHandles(QPainter *painter, uint kindMask) override;
    void save(QDomDocument &document, QDomNode &parent) override;
    void moveCaptionBack() override;
    void moveCaptionForward() override;
    void forgetShape(ShapeObject *shape) override;

    QPoint startPoint() const { return handle(0).pos(); }
    QPoint startControl() const { return handle(1).pos(); }
    QPoint endControl() const { return handle(2).pos(); }
    QPoint endPoint() const { return handle(3).pos(); }
    void setStart(const QPoint &point) { moveHandle(0, point); }
    void setStartControl(const QPoint &point) { moveHandle(1, point); }
    void setEndControl(const QPoint &point) { moveHandle(2, point); }
    void setEnd(const QPoint &point) { moveHandle(3, point); }

    ShapeAttachment startAttachment() const { return m_attachments[0]; }
    ShapeAttachment endAttachment() const { return m_attachments[3]; }
    void setStartAttachment(ShapeObject *target, int targetHandle);
    void setEndAttachment(ShapeObject *target, int targetHandle);

    int captionPosition() const { return m_captionPosition; }
    void setCaptionPosition(int position);

    // Moves the shape, and the control points with it; the ends stay.
    void setX(double x);
    void setY(double y);

    // The curve point at t by de Casteljau's construction, every level
    // truncated to whole pixels.
    QPoint bezierPoint(double t) const;

private:
    // Connectors attached to each other in a ring would follow one another
    // for ever: past this depth an end stays at its stored point.
    static constexpr int MaxAttachmentDepth = 16;

    ShapeHandle handleAtDepth(int index, int depth) const;
    QPoint endAtDepth(int index, int depth) const;

    QPoint m_startPoint;
    QPoint m_endPoint;
    QPoint m_startControlOffset;
    QPoint m_endControlOffset;
    std::array<ShapeAttachment, 4> m_attachments{};
    int m_captionPosition = 25;
};
