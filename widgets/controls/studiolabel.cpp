/*
 * Labels that report double clicks and context-menu requests as signals, plus a row of icon and
 * text segments built on top of them. In the base class a gradient supplies both the palette's
 * text colour and the background drawn before QLabel paints its text. The segment label keeps
 * parallel arrays of texts, icons and bold flags that share one index. Its setters store the value
 * and request a repaint, and its own paint handler walks the arrays from left to right. The size
 * hint walks the same arrays, so a change to the layout steps concerns both walks.
 */
#include "widgets/controls/studiolabel.h"

#include "widgets/kernel/qt4compat.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRectF>

StudioLabel::StudioLabel(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    QTx::setObjectName(this, name);
}

StudioLabel::StudioLabel(const QString &text, QWidget *parent, const char *name, Qt::WindowFlags flags)
    : StudioLabel(parent, name, flags)
{
    QLabel::setText(text);
}

void StudioLabel::setGradient(const StudioLinearGradient &gradient)
{
    m_gradient = gradient;
    QPalette colours = palette();
    const QBrush text(gradient.textColor());
    // All three groups get the same brush, so the text keeps its colour when the window loses
    // focus or the label is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setBrush(group, QPalette::Text, text);
        colours.setBrush(group, QPalette::WindowText, text);
    }
    setPalette(colours);
    // The gradient is the background: nothing is filled before painting.
    setAutoFillBackground(false);
}

void StudioLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT doubleClicked();
}

void StudioLabel::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    Q_EMIT contextMenuRequested(event->globalPos());
}

bool StudioLabel::hasGradientFill() const
{
    return (m_gradient.fill() & StudioLinearGradient::PresetMask) != 0;
}

void StudioLabel::paintGradient(QPainter &painter) const
{
    m_gradient.paint(&painter, QRectF(contentsRect()), false, 0);
}

void StudioLabel::paintEvent(QPaintEvent *event)
{
    if (hasGradientFill()) {
        // The inner block ends this painter before QLabel opens its own, since a widget takes only
        // one active painter at a time. The gradient has to come first or it would cover the text.
        QPainter painter(this);
        paintGradient(painter);
    }
    QLabel::paintEvent(event);
}

TextIconLabel::TextIconLabel(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : StudioLabel(parent, name, flags), m_boldFont(font())
{
    m_boldFont.setWeight(QTx::fontWeight(75));
}

// Returns a reference to a font the label owns, so it must not outlive the label or a font change.
// The index is not checked here; callers pass loop indices below SegmentCount.
const QFont &TextIconLabel::segmentFont(int index) const
{
    return m_bold[index] ? m_boldFont : font();
}

QSize TextIconLabel::sizeHint() const
{
    // With left margin 2 the sum starts at 6. A first icon 16 pixels wide adds 16 without spacing,
    // and a text 30 pixels wide adds 32, which gives 54.
    int width = m_leftMargin + 4;
    // Stays -1 when every segment is empty; with vertical margin 0 the returned size is then
    // invalid, which layouts read as no recommendation for the height.
    int height = -1;
    bool first = true;
    const int lineHeight = fontMetrics().height();
    for (int i = 0; i < SegmentCount; ++i) {
        if (!m_pixmaps[i].isNull()) {
            width += m_pixmaps[i].width() + (first ? 0 : m_spacing);
            height = qMax(height, m_pixmaps[i].height());
            first = false;
        }
        if (!m_texts[i].isEmpty()) {
            // The 2 pixels are the same gap paintEvent leaves after each text; change both
            // together.
            width += QFontMetrics(segmentFont(i)).horizontalAdvance(m_texts[i]) + 2;
            height = qMax(height, lineHeight);
            first = false;
        }
    }
    return QSize(width, height + 2 * m_verticalMargin);
}

// Equal to the size hint, so a layout does not squeeze the label below its contents.
QSize TextIconLabel::minimumSizeHint() const
{
    return sizeHint();
}

void TextIconLabel::setPixmap(int index, const QPixmap &pixmap)
{
    if (!isIndex(index))
        return;
    m_pixmaps[index] = pixmap;
    updateGeometry();
    update();
}

QPixmap TextIconLabel::pixmap(int index) const
{
    return isIndex(index) ? m_pixmaps[index] : QPixmap();
}

void TextIconLabel::setText(int index, const QString &text)
{
    // Setting the same text again costs neither a layout nor a repaint.
    if (!isIndex(index) || m_texts[index] == text)
        return;
    m_texts[index] = text;
    // A label of fixed width does not ask for a new layout.
    if (minimumWidth() != maximumWidth())
        updateGeometry();
    update();
}

QString TextIconLabel::text(int index) const
{
    return isIndex(index) ? m_texts[index] : QString();
}

void TextIconLabel::setBold(int index, bool bold)
{
    if (!isIndex(index) || m_bold[index] == bold)
        return;
    m_bold[index] = bold;
    updateGeometry();
    update();
}

bool TextIconLabel::isBold(int index) const
{
    return isIndex(index) && m_bold[index];
}

void TextIconLabel::setSpacing(int spacing)
{
    m_spacing = spacing;
    update();
}

void TextIconLabel::setIconPosition(int position)
{
    m_iconPosition = position;
    update();
}

void TextIconLabel::setLeftMargin(int margin)
{
    if (m_leftMargin == margin)
        return;
    m_leftMargin = margin;
    update();
}

void TextIconLabel::setVerticalMargin(int margin)
{
    if (m_verticalMargin == margin)
        return;
    m_verticalMargin = margin;
    updateGeometry();
    update();
}

void TextIconLabel::clear()
{
    // Bold flags go too, while margins, spacing and icon position survive.
    for (int i = 0; i < SegmentCount; ++i) {
        m_texts[i] = QString();
        m_pixmaps[i] = QPixmap();
        m_bold[i] = false;
    }
    updateGeometry();
    update();
}

void TextIconLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int w = width();
    const int h = height();
    // The running left edge of the next item; icons placed at the right edge do not move it.
    int x = m_leftMargin;
    for (int i = 0; i < SegmentCount; ++i) {
        const QPixmap &icon = m_pixmaps[i];
        if (m_iconPosition == 1) {
            if (!icon.isNull()) {
                // Centred vertically: a 16 pixel icon in a 20 pixel label starts at y 2. An icon
                // taller than the label gets a negative y and loses its top and bottom.
                painter.drawPixmap(x, (h - icon.height()) / 2, icon);
                x += icon.width();
            }
            x += m_spacing;
        }
        if (!m_texts[i].isEmpty()) {
            const QFont &font = segmentFont(i);
            painter.setFont(font);
            // The rectangle is as wide as the whole label and so reaches past its right edge; long
            // text is clipped there, not elided.
            painter.drawText(QRect(x, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter, m_texts[i]);
            x += QFontMetrics(font).horizontalAdvance(m_texts[i]) + 2;
        }
        // Icons on the right all land on the same place.
        if (m_iconPosition == 2 && !icon.isNull())
            painter.drawPixmap(w - icon.width() - 5, (h - icon.height()) / 2, icon);
    }
}
