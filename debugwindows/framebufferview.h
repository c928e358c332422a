#pragma once

#include <QPixmap>
#include <QScrollArea>
#include <QString>
#include <QWidget>

// The picture decoded from target memory, drawn with sharp pixels at a zoom
// scale or fitted to the space available, with an optional pixel grid; or,
// without a picture, a short message on a badge. It maps a screen position
// to the picture pixel under it for the tool tips. Size changes wait for the
// end of the outermost batch.
class FrameBufferView : public QWidget
{
public:
    // The change bit of a batch: the size must be worked out again.
    static constexpr int SizeChange = 1;
    static constexpr double scaleStep = 0.2;
    static constexpr double smallestScale = 0.2;

    explicit FrameBufferView(QWidget *parent = nullptr);

    const QPixmap &pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap &pixmap);
    QString message() const { return m_message; }
    // Drops the picture and shows the text instead.
    void setMessage(const QString &text);

    double scale() const { return m_scale; }
    void setScale(double scale);
    void resetScale() { setScale(1.0); }
    void zoomIn(int steps);
    void zoomOut(int steps);
    bool zoomToFit() const { return m_zoomToFit; }
    void setZoomToFit(bool on);
    bool keepAspectRatio() const { return m_keepAspectRatio; }
    void setKeepAspectRatio(bool on);
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool on);
    // Whether the grid would be drawn at the present size (a picture pixel
    // wider and taller than two screen pixels).
    bool gridDrawn() const;

    void beginUpdate(int changes = 0);
    void endUpdate();
    // Sizes the view for the space `available`.
    void updateSize(const QSize &available);
    // The picture pixel under a global position, and the screen cell of that
    // pixel; may lie outside the picture.
    QPoint pixelAt(const QPoint &globalPosition, QRect *cell = nullptr) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize availableSize() const;

    QPixmap m_pixmap;
    QString m_message;
    double m_scale = 1.0;
    bool m_keepAspectRatio = false;
    bool m_zoomToFit = false;
    bool m_showGrid = false;
    int m_batchDepth = 0;
    int m_pendingChanges = 0;
};

// The scroll area that holds a FrameBufferView: a fitted or picture-less
// view follows its size, and Control with the wheel zooms.
class FrameBufferScrollArea : public QScrollArea
{
public:
    explicit FrameBufferScrollArea(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    FrameBufferView *view() const;
};
