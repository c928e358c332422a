#pragma once

#include "widgets/diagram/shapeobject.h"

#include <QVector>

// The sheet under a diagram: white with a drop shadow and a dotted grid.
// Views never select, hit or connect it.
class ShapePage : public ShapeObject
{
public:
    enum { Type = 1026 };

    ShapePage(int x, int y, int width, int height, ShapeCanvas *canvas);

    int type() const override;
    int handleCount() const override;
    ShapeHandle handle(int index) const override;
    void paint(QPainter *painter) override;
};

// A rectangle; the middle of its top edge is the connector handle from
// which the view draws out connectors.
class ShapeRectangle : public ShapeObject
{
public:
    explicit ShapeRectangle(ShapeCanvas *canvas);
    ShapeRectangle(int x, int y, int width, int height, ShapeCanvas *canvas);

    int handleCount() const override;
    ShapeHandle handle(int index) const override;
    void paint(QPainter *painter) override;
};

class ShapeDiamond : public ShapeObject
{
public:
    explicit ShapeDiamond(ShapeCanvas *canvas);
    ShapeDiamond(int x, int y, int width, int height, ShapeCanvas *canvas);

    int handleCount() const override;
    ShapeHandle handle(int index) const override;
    void paint(QPainter *painter) override;
};

// An ellipse standing for a state: grey and dashed, green for the start
// state. Writes itself and its child links as XML.
class ShapeOval : public ShapeObject
{
public:
    explicit ShapeOval(ShapeCanvas *canvas);
    ShapeOval(int x, int y, int width, int height, ShapeCanvas *canvas);

    bool isStart() const { return m_start; }
    void setStart(bool start);

    int handleCount() const override;
    ShapeHandle handle(int index) const override;
    void paint(QPainter *painter) override;
    void save(QDomDocument &document, QDomNode &parent) override;

private:
    void initPen();

    bool m_start = false;
};

// A star of pointCount points whose inner vertices lie at innerRatio of the
// outer radius; handle 8 of a subclass sets the ratio. Subclasses give the
// handle list.
class ShapeStar : public ShapeObject
{
public:
    // Five points, ratio 0.3.
    explicit ShapeStar(ShapeCanvas *canvas);
    ShapeStar(int x, int y, int width, int height, int pointCount, ShapeCanvas *canvas);

    int pointCount() const { return m_pointCount; }
    double innerRatio() const { return m_innerRatio; }
    // The outline; empty for fewer than one point or no width.
    QPolygon outline() const;

    void moveHandle(int index, const QPoint &point) override;
    void paint(QPainter *painter) override;

private:
    bool drawable() const { return m_pointCount >= 1 && width() != 0; }

    int m_pointCount = 5;
    double m_innerRatio = 0.3;
};

// A plus-shaped cross whose bar thicknesses handles 8 and 9 set; the
// handles come from handleList() through a subclass.
class ShapeCross : public ShapeObject
{
public:
    // Bars of 0 x 0 until handles 8 and 9 set them.
    explicit ShapeCross(ShapeCanvas *canvas);
    ShapeCross(double x, double y, double width, double height, ShapeCanvas *canvas);

    double barWidth() const { return m_barWidth; }
    double barHeight() const { return m_barHeight; }
    QVector<ShapeHandle> handleList() const;
    QPolygon outline() const;

    void moveHandle(int index, const QPoint &point) override;
    void paint(QPainter *painter) override;

private:
    double m_barWidth = 0;
    double m_barHeight = 0;
};

// A straight line with an arrow head at its end and the caption centred
// over it. Subclasses give the handle list.
class ShapeObjectLine : public ShapeObject
{
public:
    explicit ShapeObjectLine(ShapeCanvas *canvas);

    QPoint start() const { return m_start; }
    QPoint end() const { return m_end; }
    void setStart(const QPoint &point);
    void setEnd(const QPoint &point);

    void moveHandle(int index, const QPoint &point) override;
    void paint(QPainter *painter) override;

private:
    QPoint m_start;
    QPoint m_end;
};

// The arrow head at `tip` pointing away from `from`: the tip and two points
// ten pixels back, 0.4 radians either side.
QPolygon shapeArrowHead(const QPoint &from, const QPoint &tip);
