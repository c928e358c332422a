#include "widgets/controls/titlelabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRectF>

TitleLabel::TitleLabel(const QString &text, QWidget *parent, double fontScale)
    : QLabel(parent)
{
    applyFontScale(fontScale);
    setText(text);
}

TitleLabel::TitleLabel(const QPixmap &pixmap, const QString &text, QWidget *parent, double fontScale)
    : QLabel(parent)
{
    applyFontScale(fontScale);
    setText(text);
    setPixmap(pixmap);
    updateGeometry();
}

TitleLabel::~TitleLabel() = default;

void TitleLabel::applyFontScale(double fontScale)
{
    if (fontScale == 1.0)
        return;
    QFont scaled = font();
    if (scaled.pointSize() > 0)
        scaled.setPointSize(int(scaled.pointSize() * fontScale));
    else if (scaled.pixelSize() > 0)
        scaled.setPixelSize(int(scaled.pixelSize() * fontScale));
    setFont(scaled);
}

void TitleLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void TitleLabel::setSecondText(const QString &text)
{
    if (text == m_secondText)
        return;
    m_secondText = text;
    update();
}

void TitleLabel::setPixmap(const QPixmap &pixmap, int spacing)
{
    m_pixmap = pixmap;
    if (spacing >= 0)
        m_pixmapSpacing = spacing;
    updateGeometry();
}

void TitleLabel::setPixmapPosition(int position)
{
    m_pixmapPosition = position;
    update();
}

void TitleLabel::setSecondTextShown(bool shown)
{
    if (shown == m_secondTextShown)
        return;
    m_secondTextShown = shown;
    update();
}

void TitleLabel::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void TitleLabel::setRuleColor(const QColor &color)
{
    m_ruleColor = color;
    update();
}

void TitleLabel::setGradient(const StudioLinearGradient &gradient)
{
    m_gradient = gradient;
    m_gradientShown = true;
    update();
}

QSize TitleLabel::sizeHint() const
{
    int width = 6;
    int height = -1;
    if (!m_pixmap.isNull()) {
        width = m_pixmap.width() + m_pixmapSpacing + 6;
        height = m_pixmap.height();
    }
    const QFontMetrics metrics(font());
    for (const QString *text : {&m_text, &m_secondText}) {
        if (text->isEmpty())
            continue;
        width += metrics.horizontalAdvance(*text) + 2;
        height = qMax(height, metrics.height());
    }
    return QSize(width, height);
}

void TitleLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_gradientShown)
        m_gradient.paint(&painter, QRectF(0, 0, width(), height()), true, 0);
    const QFontMetrics metrics(font());
    // Qt's -1 means "no indent of its own": nothing for a label without a frame.
    int x = qMax(0, indent());
    if (m_pixmapPosition == PixmapLeft) {
        if (!m_pixmap.isNull()) {
            painter.drawPixmap(x, (height() - m_pixmap.height()) / 2, m_pixmap);
            x += m_pixmap.width();
        }
        x += m_pixmapSpacing;
    }
    if (!m_text.isEmpty()) {
        painter.setPen(m_textColor.isValid() ? m_textColor : palette().color(QPalette::WindowText));
        painter.drawText(QRect(x, 0, width(), contentsRect().height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, m_text);
        x += metrics.horizontalAdvance(m_text);
    }
    if (m_pixmapPosition == PixmapRight) {
        painter.drawPixmap(width() - m_pixmap.width() - 5, (height() - m_pixmap.height()) / 2, m_pixmap);
        x = width() - m_pixmap.width() - 10;
    } else {
        x += metrics.horizontalAdvance(QLatin1Char(' '));
    }
    if (m_secondTextShown && !m_secondText.isEmpty()) {
        painter.setPen(secondTextColor());
        const int secondWidth = metrics.horizontalAdvance(m_secondText);
        painter.drawText(QRect(x, 0, secondWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, m_secondText);
        x += secondWidth + 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    }
    if (m_pixmapPosition == PixmapLeft && m_ruleColor.isValid()) {
        painter.setPen(m_ruleColor);
        painter.drawLine(x, height() / 2, width() - 5, height() / 2);
    }
}
