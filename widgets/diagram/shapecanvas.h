#pragma once

#include <QList>
#include <QObject>

class ShapeObject;
class ShapeView;

// The shapes of a diagram and the views that show them. The canvas owns
// neither: shapes and views register themselves and must not outlive it.
class ShapeCanvas : public QObject
{
public:
    explicit ShapeCanvas(QObject *parent = nullptr);
    ~ShapeCanvas() override;

    // Appends a shape unless it is listed already; later shapes lie on top.
    void addShape(ShapeObject *shape);
    // Makes every shape and view forget `shape`, unlinks it and repaints.
    void removeShape(ShapeObject *shape);
    // Deletes every shape (children with their parents) and resets the views.
    void clear();
    void updateViews();
    void addView(ShapeView *view);
    void removeView(ShapeView *view);

    const QList<ShapeObject *> &shapes() const { return m_shapes; }
    const QList<ShapeView *> &views() const { return m_views; }

private:
    QList<ShapeObject *> m_shapes;
    QList<ShapeView *> m_views;
};
