#pragma once

#include <QColor>
#include <QWidget>

// Thin widgets that draw a one-pixel line between groups of other widgets.
// Orientation 1 is a horizontal line (between rows); any other value a
// vertical one (between columns).

// Separates groups of controls; the line is in the palette's mid colour.
class StudioMenuSeparator : public QWidget
{
public:
    explicit StudioMenuSeparator(QWidget *parent = nullptr, int orientation = 1);

    int orientation() const { return m_orientation; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_orientation;
};

// Separates parts of choosers and window lists: a fixed thickness (3 unless
// given) and a light grey line.
class WidgetSeparator : public QWidget
{
public:
    explicit WidgetSeparator(QWidget *parent = nullptr, int orientation = 1);
    WidgetSeparator(int thickness, QWidget *parent = nullptr, int orientation = 1);

    int orientation() const { return m_orientation; }
    int thickness() const { return m_thickness; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_orientation;
    int m_thickness;
};

// What both separators paint: the base colour over the whole widget, then a
// line across the middle row (horizontal) or down column 1 (vertical,
// whatever the thickness).
void paintSeparator(QWidget *widget, int orientation, const QColor &lineColor);
