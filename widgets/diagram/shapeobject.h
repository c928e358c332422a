#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QUuid>

class QDomDocument;
class QDomNode;
class QPainter;
class ShapeCanvas;

// What a handle of a shape stands for; the value is also its bit in a kind
// mask (bit kind mod 32).
enum ShapeHandleKind {
    HandleTop = 0,
    HandleBottom = 1,
    HandleLeft = 2,
    HandleRight = 3,
    HandleTopLeft = 4,
    HandleTopRight = 5,
    HandleBottomLeft = 6,
    HandleBottomRight = 7,
    HandleGrip = 8,
    HandleCurveEnd = 9,
    HandleCurveControl = 10,
    HandleConnector = 11,
    HandleNone = 12,
};

// Masks of handle kinds.
constexpr uint ShapeAllHandles = 0xffffffffu;
constexpr uint ShapeConnectorHandles = 1u << HandleConnector;

// One handle of a shape, in view coordinates.
struct ShapeHandle
{
    int x = 0;
    int y = 0;
    int kind = HandleNone;

    QPoint pos() const { return QPoint(x, y); }
    bool inMask(uint kindMask) const { return (kindMask >> (uint(kind) % 32u)) & 1u; }
};

// A shape of a diagram canvas: a bounding rectangle with pen, brush and
// shadow, a list of owned child shapes that move with it, and handles that
// its kind defines. Every change of geometry or look repaints the views of
// its canvas.
class ShapeObject : public QObject
{
public:
    enum { Type = 1024 };

    explicit ShapeObject(ShapeCanvas *canvas);
    ~ShapeObject() override;

    virtual void setSize(int width, int height);
    virtual void setMovable(bool movable);
    virtual void setUserFlag(bool flag);
    virtual void save(QDomDocument &document, QDomNode &parent);
    virtual void setX(int x);
    virtual void setY(int y);
    virtual void setPen(const QPen &pen);
    virtual void setBrush(const QBrush &brush);
    virtual QPoint position() const;
    virtual void setShadowColor(const QColor &color);
    virtual void setFillColor(const QColor &color);
    virtual void setUserValue(double value);
    virtual void setPenColor(const QColor &color);
    virtual void setPenCapStyle(Qt::PenCapStyle style);
    virtual void setPenJoinStyle(Qt::PenJoinStyle style);
    virtual void setPenWidth(int width);
    virtual void setPenStyle(Qt::PenStyle style);
    virtual int type() const;
    virtual bool contains(const QPoint &point) const;
    virtual void drawHandle(QPainter *painter, const ShapeHandle &handle);
    virtual void drawHandles(QPainter *painter, uint kindMask);
    virtual void moveHandle(int index, const QPoint &point);
    virtual void connectHandle(int index, ShapeObject *target, int targetHandle);
    virtual void paint(QPainter *painter);
    // Makes `child` a child of this shape (owned, moved along). A child that
    // is already listed stays listed once; a child of another shape leaves
    // that shape's list.
    virtual void addChild(ShapeObject *child);
    virtual int handleCount() const = 0;
    virtual ShapeHandle handle(int index) const = 0;
    virtual void moveCaptionBack();
    virtual void moveCaptionForward();
    // Drops every reference this shape holds to `shape` (without repainting).
    virtual void forgetShape(ShapeObject *shape);

    ShapeCanvas *canvas() const { return m_canvas; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void setWidth(int width);
    void setHeight(int height);
    QPoint center() const { return QPoint(m_x + m_width / 2, m_y + m_height / 2); }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QUuid id() const { return m_id; }
    ShapeObject *parentShape() const { return m_parentShape; }
    void setParentShape(ShapeObject *parent) { m_parentShape = parent; }
    const QList<ShapeObject *> &children() const { return m_children; }
    QPen pen() const { return m_pen; }
    QBrush brush() const { return m_brush; }
    QColor shadowColor() const { return m_shadowColor; }
    QColor fillColor() const { return m_fillColor; }
    bool isMovable() const { return m_movable; }
    bool userFlag() const { return m_userFlag; }
    double userValue() const { return m_userValue; }
    int userData() const { return m_userData; }
    void setUserData(int value) { m_userData = value; }

    // Repaints every view of the canvas (nothing without a canvas).
    void refresh();

    static QRect handleRect(const QPoint &point);
    static void drawConnectorMark(QPainter *painter, const QPoint &point);
    static void drawConnectorMarks(QPainter *painter, const QPolygon &points);
    static void translatePolygon(QPolygon &polygon, const QPoint &offset);

protected:
    // Paints `outline` with the shadow (when the shadow colour is valid)
    // moved by (5, 5) under it, then with the shape's pen and brush.
    void paintOutline(QPainter *painter, const QPolygon &outline) const;

private:
    ShapeCanvas *m_canvas;
    QUuid m_id;
    QList<ShapeObject *> m_children;
    bool m_movable = true;
    bool m_userFlag = true;
    double m_userValue = 0;
    QColor m_shadowColor;
    QColor m_fillColor;
    QPen m_pen;
    QBrush m_brush{Qt::white, Qt::SolidPattern};
    int m_width = 0;
    int m_height = 0;
    QString m_caption;
    int m_x = 0;
    int m_y = 0;
    ShapeObject *m_parentShape = nullptr;
    int m_userData = 0;
};
