#include "widgets/kernel/backgroundpaint.h"

#include "widgets/kernel/qt4compat.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

BackgroundPaintDevice::BackgroundPaintDevice() = default;

BackgroundPaintDevice::~BackgroundPaintDevice()
{
    delete m_image;
}

void BackgroundPaintDevice::paintBackground()
{
}

QImage *BackgroundPaintDevice::backgroundImage()
{
    if (!m_image) {
        m_image = new QImage(backgroundSize(), QImage::Format_ARGB32_Premultiplied);
        // A new image holds whatever the memory held; a background that
        // leaves pixels alone must show nothing there.
        m_image->fill(Qt::transparent);
    }
    return m_image;
}

void BackgroundPaintDevice::discardBackground()
{
    if (!m_image)
        return;
    delete m_image;
    m_image = nullptr;
    m_painted = false;
}

void BackgroundPaintDevice::invalidateBackground()
{
    m_painted = false;
}

void BackgroundPaintDevice::drawBackground(const QPaintEvent *event, QPainter *painter, const QPoint &origin)
{
    if (!m_painted) {
        paintBackground();
        m_painted = true;
    }
    if (!m_image)
        return;
    const QRect target = event->rect();
    painter->drawImage(target.topLeft(), *m_image, target.translated(-origin));
}

BackgroundPaintWidget::BackgroundPaintWidget(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    QTx::setObjectName(this, name);
}

QSize BackgroundPaintWidget::backgroundSize() const
{
    return size();
}

void BackgroundPaintWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    drawBackground(event, &painter);
}

void BackgroundPaintWidget::resizeEvent(QResizeEvent *event)
{
    discardBackground();
    QWidget::resizeEvent(event);
}

BackgroundPaintFrame::BackgroundPaintFrame(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    QTx::setObjectName(this, name);
}

QSize BackgroundPaintFrame::backgroundSize() const
{
    return contentsRect().size();
}

void BackgroundPaintFrame::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect contents = contentsRect();
    if (!event->rect().intersects(contents))
        return;
    painter.setClipRegion(event->region().intersected(contents), Qt::ReplaceClip);
    // The image covers the contents rectangle, so it starts at its corner.
    drawBackground(event, &painter, contents.topLeft());
}

void BackgroundPaintFrame::resizeEvent(QResizeEvent *event)
{
    discardBackground();
    QWidget::resizeEvent(event);
}
