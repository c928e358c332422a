#include "debugwindows/framebufferview.h"

#include "support/gui/guihost.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int messageFill = 3873;

// Scales are multiples of the zoom step: repeated steps must not drift
// (1.0 less four steps is 0.2, not a hair above it).
double roundedScale(double scale)
{
    return std::round(scale * 1000.0) / 1000.0;
}

} // namespace

FrameBufferView::FrameBufferView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
}

void FrameBufferView::beginUpdate(int changes)
{
    if (m_batchDepth++ == 0)
        m_pendingChanges = 0;
    m_pendingChanges |= changes;
}

void FrameBufferView::endUpdate()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    if (m_pendingChanges & SizeChange)
        updateSize(availableSize());
    update();
}

QSize FrameBufferView::availableSize() const
{
    return parentWidget() ? parentWidget()->size() : size();
}

void FrameBufferView::setPixmap(const QPixmap &pixmap)
{
    beginUpdate(pixmap.size() != m_pixmap.size() ? SizeChange : 0);
    m_pixmap = pixmap;
    endUpdate();
}

void FrameBufferView::setMessage(const QString &text)
{
    beginUpdate(m_pixmap.isNull() ? 0 : SizeChange);
    m_message = text;
    m_pixmap = QPixmap();
    endUpdate();
}

void FrameBufferView::setScale(double scale)
{
    if (scale == m_scale || m_zoomToFit)
        return;
    beginUpdate(SizeChange);
    m_scale = scale;
    endUpdate();
}

void FrameBufferView::zoomIn(int steps)
{
    if (!m_zoomToFit)
        setScale(roundedScale(m_scale + scaleStep * steps));
}

void FrameBufferView::zoomOut(int steps)
{
    if (!m_zoomToFit && m_scale > smallestScale)
        setScale(std::max(smallestScale, roundedScale(m_scale - scaleStep * steps)));
}

void FrameBufferView::setZoomToFit(bool on)
{
    if (on == m_zoomToFit)
        return;
    beginUpdate(SizeChange);
    m_zoomToFit = on;
    endUpdate();
}

void FrameBufferView::setKeepAspectRatio(bool on)
{
    if (on == m_keepAspectRatio)
        return;
    beginUpdate(SizeChange);
    m_keepAspectRatio = on;
    endUpdate();
}

void FrameBufferView::setShowGrid(bool on)
{
    if (on == m_showGrid)
        return;
    m_showGrid = on;
    update();
}

void FrameBufferView::updateSize(const QSize &available)
{
    QSize wanted = available;
    if (!m_pixmap.isNull()) {
        if (m_zoomToFit) {
            if (m_keepAspectRatio)
                wanted = m_pixmap.size().scaled(available, Qt::KeepAspectRatio);
        } else {
            wanted = QSize(std::max(1, int(std::lround(m_pixmap.width() * m_scale))),
                           std::max(1, int(std::lround(m_pixmap.height() * m_scale))));
        }
    }
    if (wanted != size())
        setFixedSize(wanted);
}

bool FrameBufferView::gridDrawn() const
{
    if (!m_showGrid || m_pixmap.isNull())
        return false;
    return double(width()) / m_pixmap.width() > 2.0 && double(height()) / m_pixmap.height() > 2.0;
}

QPoint FrameBufferView::pixelAt(const QPoint &globalPosition, QRect *cell) const
{
    const QPoint p = mapFromGlobal(globalPosition);
    double xScale = m_scale, yScale = m_scale;
    if (m_zoomToFit && !m_pixmap.isNull()) {
        xScale = double(width()) / m_pixmap.width();
        yScale = double(height()) / m_pixmap.height();
    }
    const int column = int(p.x() / xScale);
    const int row = int(p.y() / yScale);
    if (cell)
        *cell = QRect(int(column * xScale), int(row * yScale), int(xScale), int(yScale));
    return QPoint(column, row);
}

void FrameBufferView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_pixmap.isNull()) {
        if (!m_message.isEmpty())
            paintBadge(StudioLinearGradient(messageFill), &painter, m_message, font(), rect(), Qt::AlignCenter, -1, 15,
                       10, 7, 0);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPixmap scaled = m_pixmap.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    style()->drawItemPixmap(&painter, rect(), Qt::AlignCenter, scaled);
    if (!gridDrawn())
        return;
    const double xStep = double(width()) / m_pixmap.width();
    const double yStep = double(height()) / m_pixmap.height();
    const QColor scheme = guiHost()->schemeColor(QStringLiteral("editor-text"));
    QPen pen(scheme.isValid() ? scheme : palette().color(QPalette::Text));
    pen.setWidthF(0.5);
    painter.setPen(pen);
    painter.setOpacity(0.25);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (double x = xStep; x < width(); x += xStep)
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    for (double y = yStep; y < height(); y += yStep)
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

FrameBufferScrollArea::FrameBufferScrollArea(QWidget *parent) : QScrollArea(parent) {}

FrameBufferView *FrameBufferScrollArea::view() const
{
    return dynamic_cast<FrameBufferView *>(widget());
}

void FrameBufferScrollArea::resizeEvent(QResizeEvent *event)
{
    if (FrameBufferView *shown = view(); shown && (shown->zoomToFit() || shown->pixmap().isNull()))
        shown->updateSize(event->size());
    QScrollArea::resizeEvent(event);
}

void FrameBufferScrollArea::wheelEvent(QWheelEvent *event)
{
    FrameBufferView *shown = view();
    const QPoint delta = event->angleDelta();
    const bool vertical = delta.y() != 0 && delta.x() == 0;
    if (shown && vertical && (event->modifiers() & Qt::ControlModifier) && !shown->zoomToFit()) {
        const int steps = delta.y() / 120;
        if (delta.y() >= 0)
            shown->zoomIn(steps);
        else
            shown->zoomOut(-steps);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
