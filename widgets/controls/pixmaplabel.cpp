/*
 * Draws a pixmap and an elided text side by side and turns mouse events into signals. The setters
 * store a value and schedule a paint, and paintEvent() works out the positions afresh from the
 * margin, spacing and pixmap. Enter and leave events switch the hover flag that underlines the
 * text.
 */
#include "widgets/controls/pixmaplabel.h"

#include "support/gui/widgethelpers.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

PixmapLabel::PixmapLabel(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

void PixmapLabel::setText(const QString &text)
{
    // A null and an empty string compare equal, so the null check lets one replace the other.
    if (text == m_text && text.isNull() == m_text.isNull())
        return;
    m_text = text;
    update();
}

void PixmapLabel::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void PixmapLabel::setSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    update();
}

void PixmapLabel::setMargin(int margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    update();
}

QSize PixmapLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // With margin 2 and spacing 4, a pixmap 16 wide adds 24 to the text width; without a pixmap
    // only the 4 pixels of margin remain.
    const int pixmapPart = m_pixmap.width() + 2 * m_margin + (m_pixmap.isNull() ? 0 : m_spacing);
    return QSize(metrics.horizontalAdvance(m_text) + std::max(0, pixmapPart),
                 std::max(metrics.lineSpacing(), m_pixmap.height()));
}

QSize PixmapLabel::minimumSizeHint() const
{
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    return QSize(side, side);
}

void PixmapLabel::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
    Q_EMIT linkHighlighted(m_link);
}

void PixmapLabel::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
    // The empty link tells receivers that the pointer has left.
    Q_EMIT linkHighlighted(QString());
}

void PixmapLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Ignored presses pass on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT linkClicked(m_link);
}

void PixmapLabel::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    Q_EMIT contextMenuRequested(event->globalPos());
}

void PixmapLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int x = m_margin;
    if (!m_pixmap.isNull()) {
        painter.drawPixmap(x, 0, m_pixmap);
        x += m_pixmap.width() + m_spacing;
    }
    QFont textFont = font();
    if (m_hovered)
        textFont.setUnderline(true);
    painter.setFont(textFont);
    // Measured with the font actually drawn, underline included. In a label 100 wide with a
    // 16-pixel pixmap and default settings, x is 22 and 76 pixels remain for the text.
    const QString shown = elideRight(m_text, QFontMetrics(textFont), width() - x - m_margin);
    painter.setPen(palette().color(QPalette::Link));
    painter.drawText(QRect(QPoint(x, 0), QPoint(width() - 1 - m_margin, height() - 1)),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
