#pragma once

#include <QColor>
#include <QFrame>

class QSizeGrip;

// A frame that draws its own one-pixel border, in a colour of its own or in
// the palette's mid colour, and can carry a size grip that stays in its
// bottom-right corner. Panels, strips and dialog parts derive from it.
class StudioFrame : public QFrame
{
    Q_OBJECT

public:
    // Box and plain with line width 1; no colour of its own, no size grip.
    explicit StudioFrame(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    ~StudioFrame() override;

    // An invalid colour returns the border to the palette's mid colour.
    void setFrameColor(const QColor &color);
    QColor frameColor() const { return m_frameColor; }

    // Adds the size grip once; later calls change nothing.
    void addSizeGrip();
    QSizeGrip *sizeGrip() const { return m_sizeGrip; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The border: a line through the middle for a plain horizontal line, the
    // outline for any other style, nothing without a frame.
    virtual void drawFrame(QPainter *painter);

private:
    void placeSizeGrip();

    QColor m_frameColor;
    QSizeGrip *m_sizeGrip = nullptr; // a child of the frame
};
