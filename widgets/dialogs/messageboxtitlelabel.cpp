#include "widgets/dialogs/messageboxtitlelabel.h"

#include "widgets/kernel/qt4compat.h"

#include <QFontInfo>
#include <QPainter>

// Named: the library is compiled in unity batches.
namespace messageboxtitle {

constexpr int textIndent = 20;
constexpr int pixmapLeft = 10;

} // namespace messageboxtitle

MessageBoxTitleLabel::MessageBoxTitleLabel(const QString &text, QWidget *parent, bool bold)
    : StudioLabel(text, parent)
{
    setIndent(messageboxtitle::textIndent);
    QFont title = font();
    // A font given in pixels has no point size: it grows by the same factor.
    if (title.pointSize() > 0)
        title.setPointSize(int(title.pointSizeF() * 1.9));
    else if (title.pixelSize() > 0)
        title.setPixelSize(int(title.pixelSize() * 1.9));
    title.setWeight(QTx::fontWeight(bold ? 75 : 50));
    setFont(title);
    // The pixel size the font really has (one given in points has none of
    // its own).
    setMinimumHeight(int(QFontInfo(title).pixelSize() * 2.6));
}

void MessageBoxTitleLabel::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    setIndent(pixmap.width() + messageboxtitle::textIndent);
}

QSize MessageBoxTitleLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (size.width() >= 0)
        size.rwidth() += indent();
    return size;
}

QSize MessageBoxTitleLabel::sizeHint() const
{
    return minimumSizeHint();
}

void MessageBoxTitleLabel::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        if (hasGradientFill())
            paintGradient(painter);
        if (!m_pixmap.isNull())
            painter.drawPixmap(messageboxtitle::pixmapLeft, (height() - m_pixmap.height()) / 2, m_pixmap);
    }
    QLabel::paintEvent(event);
}
