#include "widgets/itemviews/matchlistboxitem.h"

#include "widgets/kernel/badge.h"
#include "widgets/kernel/selectionlook.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace matchlistboxitem {

// The match ranges cut to the text: a range reaching past either end keeps
// what lies inside, and one of no or negative length is dropped (it must
// never stand for "the rest of the text"). Sorted by start.
QList<QPair<int, int>> spansWithin(const QList<QPair<int, int>> &ranges, int textLength)
{
    QList<QPair<int, int>> spans;
    for (const QPair<int, int> &range : ranges) {
        const qint64 begin = qMax<qint64>(range.first, 0);
        const qint64 end = qMin<qint64>(qint64(range.first) + range.second, textLength);
        if (end > begin)
            spans.append({int(begin), int(end - begin)});
    }
    std::stable_sort(spans.begin(), spans.end(),
                     [](const QPair<int, int> &a, const QPair<int, int> &b) { return a.first < b.first; });
    return spans;
}

// Draws `piece` at the left edge of `rect` and moves the edge past it.
void drawPiece(QPainter *painter, QRect &rect, const QString &piece)
{
    if (piece.isEmpty())
        return;
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, piece);
    rect.setLeft(rect.left() + painter->fontMetrics().horizontalAdvance(piece));
}

} // namespace matchlistboxitem

MatchListBoxItem::MatchListBoxItem(const MatchIterator::Match &match)
    : m_match(match)
{
    setCustomHighlighting(false);
}

void MatchListBoxItem::setBadge(const QString &badge)
{
    m_match.badge = badge;
}

int MatchListBoxItem::height(const QTx::ListBox *list) const
{
    if (!list)
        return 0;
    int tallest = QFontMetrics(list->font()).height();
    if (!m_match.icon.isNull())
        tallest = qMax(tallest, m_match.icon.height());
    return tallest + 2;
}

int MatchListBoxItem::width(const QTx::ListBox *list) const
{
    if (!list)
        return 0;
    return QFontMetrics(list->font()).horizontalAdvance(m_match.text) + 24;
}

void MatchListBoxItem::paint(QPainter *painter)
{
    const QTx::ListBox *list = listBox();
    if (!list)
        return;
    const int h = height(list);
    const QRect row(0, 0, list->width(), h);
    if (isSelected()) {
        // A chooser's list shows its selection as focused while the typing
        // happens in the line edit above it.
        selectionlook::paint(painter, row, true);
        painter->setPen(selectionlook::textColor(true));
    } else
        painter->fillRect(row, list->palette().brush(list->viewport()->backgroundRole()));
    if (!m_match.icon.isNull())
        painter->drawPixmap(QPointF(4.0, (h - m_match.icon.height()) / 2), m_match.icon);
    paintText(painter, QRect(24, 0, list->width(), h));
    if (!m_match.badge.isEmpty())
        paintBadge(painter, h);
}

void MatchListBoxItem::paintText(QPainter *painter, const QRect &textRect) const
{
    using matchlistboxitem::drawPiece;
    const QString &text = m_match.text;
    QRect rect = textRect;
    int drawn = 0;
    for (const QPair<int, int> &span : matchlistboxitem::spansWithin(m_match.ranges, int(text.size()))) {
        int start = span.first;
        int length = span.second;
        if (start < drawn) {
            // Overlaps what is drawn: only the part beyond it is new.
            length = start + length - drawn;
            if (length <= 0)
                continue;
            start = drawn;
        } else {
            drawPiece(painter, rect, text.mid(drawn, start - drawn));
            drawn = start;
        }
        const QPen pen = painter->pen();
        painter->setPen(QColor(Qt::red));
        drawPiece(painter, rect, text.mid(start, length));
        painter->setPen(pen);
        drawn = start + length;
    }
    drawPiece(painter, rect, text.mid(drawn));
}

void MatchListBoxItem::paintBadge(QPainter *painter, int rowHeight) const
{
    QFont font = painter->font();
    if (font.pointSize() > 0)
        font.setPointSize(qMax(1, int(font.pointSize() * 0.9)));
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(font.pixelSize() * 0.9)));
    // The painted cell is the clip the list gives the row.
    const int cellWidth = painter->hasClipping() ? int(painter->clipBoundingRect().width())
                                                 : listBox()->viewport()->width();
    const QRect bounds(QPoint(0, 0), QPoint(cellWidth - 6, rowHeight - 1));
    ::paintBadge(StudioLinearGradient::selectionGradient(true, isSelected(), false), painter, m_match.badge, font,
                 bounds, Qt::AlignRight | Qt::AlignVCenter, -1.0, 5, 0, 7, 0);
}
