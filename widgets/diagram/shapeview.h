#pragma once

#include "widgets/diagram/shapeobject.h"

#include <QFrame>
#include <QPoint>

class ShapeCanvas;
class ShapeObjectBezierCurve;

// Shows a shape canvas and edits it: a click selects the topmost shape, a
// drag moves a movable shape or one of its handles, a drag out of a
// rectangle's connector handle draws a new connector that attaches where it
// is dropped. Tab shows or hides the connector handles; Left and Right move
// the selected connector's caption along the curve.
class ShapeView : public QFrame
{
    Q_OBJECT

public:
    explicit ShapeView(ShapeCanvas *canvas, QWidget *parent = nullptr);
    ~ShapeView() override;

    ShapeCanvas *canvas() const { return m_canvas; }
    ShapeObject *selectedShape() const { return m_selected; }
    void setSelected(ShapeObject *shape);
    bool showsConnectors() const { return m_showConnectors; }
    ShapeObjectBezierCurve *newConnector() const { return m_newConnector; }

    // Clears the selection, the drag and the connector being drawn, without
    // a signal or a repaint.
    void reset();
    // Drops every pointer to `shape` as reset() does (called by the canvas
    // when the shape leaves it).
    void forgetShape(ShapeObject *shape);

    // The topmost shape (pages excepted) with a handle of a kind in
    // `kindMask` within 5 pixels of `point`; null and -1 when there is none.
    void handleAt(const QPoint &point, ShapeObject **shape, int *index, uint kindMask) const;
    // The direction, in radians, in which the control point of a connector
    // end on handle `index` leaves it.
    static double handleAngle(int index);
    // One step of a drag to `point`.
    void dragTo(const QPoint &point);

Q_SIGNALS:
    void shapeSelected(ShapeObject *shape);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Paints the canvas into `painter`, which covers the whole widget.
    void drawContents(QPainter *painter);

private:
    void drawConnectorOut(const QPoint &point);
    void dragCurveEnd(const QPoint &point);
    static int controlLength(const QPoint &from, const QPoint &to);
    static QPoint controlPoint(const QPoint &end, double angle, int length);

    ShapeObject *m_selected = nullptr;
    ShapeObject *m_dragShape = nullptr;
    int m_dragHandle = -1;
    bool m_dragging = false;
    bool m_showConnectors = true;
    QPoint m_lastMousePos;
    QPoint m_lastDragPos;
    QPoint m_pressPos;
    ShapeObjectBezierCurve *m_newConnector = nullptr;
    ShapeObject *m_attachTarget = nullptr;
    int m_attachTargetHandle = -1;
    ShapeCanvas *m_canvas;
};
