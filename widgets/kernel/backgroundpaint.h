#pragma once

#include <QFrame>
#include <QSize>
#include <QWidget>

class QImage;
class QPainter;
class QPaintEvent;

// Draws an expensive background once into an off-screen image and then
// copies only the exposed part of it on each paint event. A subclass draws
// into backgroundImage() from paintBackground(), which runs once per image:
// a resize throws the image away (and with it the painted state), and
// invalidateBackground() asks for the same image to be drawn again.
class BackgroundPaintDevice
{
public:
    BackgroundPaintDevice();
    virtual ~BackgroundPaintDevice();
    BackgroundPaintDevice(const BackgroundPaintDevice &) = delete;
    BackgroundPaintDevice &operator=(const BackgroundPaintDevice &) = delete;

    // The size of the image: the area the background covers.
    virtual QSize backgroundSize() const = 0;
    // Draws the background, normally into backgroundImage(). Does nothing
    // unless overridden.
    virtual void paintBackground();

    // The image, made on first use in the size of the background, fully
    // transparent, and kept until it is discarded.
    QImage *backgroundImage();
    bool hasBackgroundImage() const { return m_image != nullptr; }
    bool isBackgroundPainted() const { return m_painted; }

    // Drops the image (when there is one) and with it the painted state.
    void discardBackground();
    // Keeps the image but has the next paint draw it again.
    void invalidateBackground();

protected:
    // Runs paintBackground() when the background is not painted, then copies
    // the event's rectangle of the image. The image's pixel (0, 0) lands on
    // `origin` of the painter.
    void drawBackground(const QPaintEvent *event, QPainter *painter, const QPoint &origin = QPoint());

private:
    QImage *m_image = nullptr;
    bool m_painted = false;
};

// A widget whose whole area is the background.
class BackgroundPaintWidget : public QWidget, public BackgroundPaintDevice
{
    Q_OBJECT

public:
    explicit BackgroundPaintWidget(QWidget *parent = nullptr, const char *name = nullptr,
                                   Qt::WindowFlags flags = {});

    QSize backgroundSize() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

// A frame whose contents rectangle is the background; the border is drawn
// by the frame and never covered.
class BackgroundPaintFrame : public QFrame, public BackgroundPaintDevice
{
    Q_OBJECT

public:
    explicit BackgroundPaintFrame(QWidget *parent = nullptr, const char *name = nullptr,
                                  Qt::WindowFlags flags = {});

    QSize backgroundSize() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
