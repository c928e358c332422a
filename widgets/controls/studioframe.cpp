/*
 * Replaces QFrame's border painting with its own: paintEvent() hands a painter to the virtual
 * drawFrame(), which subclasses can override. The frame style still decides between no border, a
 * middle line and an outline. The optional size grip is positioned by hand, once when added and
 * again on each resize.
 */
#include "widgets/controls/studioframe.h"

#include "widgets/kernel/qt4compat.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QSizeGrip>

// Named: the library is compiled in unity batches.
namespace studioframe {

constexpr int boxPlain = QFrame::Box | QFrame::Plain;
constexpr int horizontalLinePlain = QFrame::HLine | QFrame::Plain;

} // namespace studioframe

StudioFrame::StudioFrame(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    QTx::setObjectName(this, name);
    setFrameStyle(studioframe::boxPlain);
    setLineWidth(1);
}

StudioFrame::~StudioFrame() = default;

void StudioFrame::setFrameColor(const QColor &color)
{
    m_frameColor = color;
    update();
}

void StudioFrame::addSizeGrip()
{
    if (m_sizeGrip)
        return;
    m_sizeGrip = new QSizeGrip(this);
    // The grip is in no layout, so it is sized and placed here. The explicit show() matters when
    // the frame is already visible, as children added then stay hidden.
    m_sizeGrip->resize(m_sizeGrip->sizeHint());
    placeSizeGrip();
    m_sizeGrip->raise();
    m_sizeGrip->show();
}

void StudioFrame::placeSizeGrip()
{
    // In a frame of 300 by 200, a grip of 16 by 16 goes to 284, 184.
    m_sizeGrip->move(width() - m_sizeGrip->width(), height() - m_sizeGrip->height());
}

void StudioFrame::resizeEvent(QResizeEvent *event)
{
    if (m_sizeGrip)
        placeSizeGrip();
    QFrame::resizeEvent(event);
}

void StudioFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
}

void StudioFrame::drawFrame(QPainter *painter)
{
    const int style = frameStyle();
    if (style == QFrame::NoFrame)
        return;
    const QColor pen = m_frameColor.isValid() ? m_frameColor : palette().color(QPalette::Mid);
    const QRect frame = frameRect();
    if (style == studioframe::horizontalLinePlain) {
        // The caller's pen is put back after the line is drawn.
        const QPen previous = painter->pen();
        painter->setPen(pen);
        // A frame rectangle 5 pixels high starting at 0 gives row 2.
        const int middle = (frame.bottom() - frame.top() + 1) / 2;
        painter->drawLine(frame.left(), middle, frame.right() + 1, middle);
        painter->setPen(previous);
        return;
    }
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // An aliased one-pixel outline covers one pixel more than the rectangle's
    // width and height: this one runs along the widget's outer edge.
    painter->drawRect(0, 0, width() - 1, height() - 1);
}
