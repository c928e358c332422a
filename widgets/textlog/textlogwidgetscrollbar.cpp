/*
 * Sets up the log's two scroll bars and paints line markers and the cursor mark on the vertical
 * one. Each bar is a child of its log and reads lines and cursor from it at every paint, keeping
 * no copy. Marks are placed by row among the unhidden lines, and both kinds use the same scale, so
 * they agree with each other.
 */
#include "widgets/textlog/textlogwidgetscrollbar.h"

#include "support/gui/guihost.h"
#include "widgets/textlog/textlogwidget.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionSlider>

TextLogWidgetScrollBar::TextLogWidgetScrollBar(Qt::Orientation orientation, TextLogWidget *log)
    : StudioScrollBar(orientation, log)
{
    // Without a cursor of its own the bar would inherit the one set on the log.
    setCursor(Qt::ArrowCursor);
}

TextLogWidget *TextLogWidgetScrollBar::log() const
{
    // The cast holds because the constructor takes a TextLogWidget as parent; the bar must not be
    // moved to another kind of parent.
    return static_cast<TextLogWidget *>(parentWidget());
}

TextLogWidgetHorizontalScrollBar::TextLogWidgetHorizontalScrollBar(TextLogWidget *log)
    : TextLogWidgetScrollBar(Qt::Horizontal, log)
{
    setFixedHeight(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

TextLogWidgetVerticalScrollBar::TextLogWidgetVerticalScrollBar(TextLogWidget *log)
    : TextLogWidgetScrollBar(Qt::Vertical, log)
{
    setFixedWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

void TextLogWidgetVerticalScrollBar::setShowCursorMark(bool on)
{
    m_showCursorMark = on;
    update();
}

double TextLogWidgetVerticalScrollBar::markerScale(int grooveHeight, int unhiddenLines)
{
    // Dividing by one less than the count puts the last row at the groove's end: 200 pixels and
    // 101 lines give 2 per row, so row 100 lies at 200.
    return unhiddenLines > 1 ? double(grooveHeight) / (unhiddenLines - 1) : double(grooveHeight);
}

void TextLogWidgetVerticalScrollBar::paintEvent(QPaintEvent *event)
{
    StudioScrollBar::paintEvent(event);
    TextLogWidget *owner = log();
    if (!owner->showLineMarkers())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
    const double scale = markerScale(groove.height(), owner->visibleLineCount());
    QPainter painter(this);
    if (m_showCursorMark) {
        QColor color = guiHost()->schemeColor(QStringLiteral("editor-text"));
        if (!color.isValid())
            color = palette().color(QPalette::Text);
        const int row = owner->rowForLine(owner->cursorPosition().y());
        const int y = qMin(groove.top() + int(row * scale), groove.top() + groove.height());
        painter.setPen(color);
        painter.drawLine(0, y, width(), y);
    }
    QPixmap markers;
    QPainter markerPainter;
    int row = 0;
    for (int i = 0; i < owner->lineCount(); ++i) {
        const TextLogWidgetLine *line = owner->line(i);
        if (line->isHidden())
            continue;
        const QColor color = line->markerColor();
        if (color.isValid()) {
            // Created at the first valid marker, so a log without markers needs no pixmap.
            if (markers.isNull()) {
                markers = QPixmap(groove.size());
                markers.fill(Qt::transparent);
                markerPainter.begin(&markers);
                markerPainter.setRenderHint(QPainter::Antialiasing);
            }
            markerPainter.fillRect(QRectF(groove.width() * 0.5 - 2.5, int(row * scale) - 2.5, 5, 5), color);
        }
        // Counts unhidden lines only, to match the count behind the scale.
        ++row;
    }
    if (markers.isNull())
        return;
    // Painting on the pixmap has to end before it is drawn.
    markerPainter.end();
    painter.setOpacity(0.75);
    painter.drawPixmap(groove.topLeft(), markers);
}
