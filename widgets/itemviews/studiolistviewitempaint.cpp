// The one cell painter of studio list rows: subtitle bands, title rows and
// ordinary rows in the compact or the full-row layout.

#include "widgets/itemviews/studiolistviewitem.h"

#include "widgets/kernel/badge.h"
#include "widgets/kernel/selectionlook.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/itemviews/studiolistview.h"

#include "icons/images.h"
#include "support/gui/widgethelpers.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {

const QColor gridColour(224, 224, 224);

constexpr int leftCentre = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int leftCentreSingle = leftCentre | Qt::TextSingleLine;
constexpr int leftBottomSingle = Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine;

// A rectangle from inclusive corners.
QRect cornerRect(int left, int top, int right, int bottom)
{
    // QRect counts both corner points as inside, so (0, 0, 99, 19) is 100 wide and 20 high. That
    // is why callers pass width - 1 and h - 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Clips to a rectangle and lets the clip in force before be put back later,
// without undoing other painter changes made meanwhile.
class CellClip
{
public:
    // The outer clip is read in the initialisers, before the body narrows it. m_hadClip has to
    // stay declared ahead of m_outer, whose initialiser uses it.
    CellClip(QPainter *painter, const QRect &cell)
        : m_painter(painter), m_hadClip(painter->hasClipping()),
          m_outer(m_hadClip ? painter->clipRegion() : QRegion())
    {
        painter->setClipRect(cell, Qt::IntersectClip);
    }
    // The clip in force before the cell's; null when there was none.
    const QRegion *outer() const { return m_hadClip ? &m_outer : nullptr; }
    // The clip as it was before the cell's.
    void release()
    {
        // Without an earlier clip, clipping is switched off instead of setting m_outer, since an
        // empty region would hide everything drawn afterwards. QPainter gives clip regions in
        // logical coordinates, so release under the same transform as at construction.
        if (m_hadClip)
            m_painter->setClipRegion(m_outer);
        else
            m_painter->setClipping(false);
    }

private:
    QPainter *m_painter;
    bool m_hadClip;
    QRegion m_outer;
};

// Intersecting keeps the painting inside the clip already in force; save and restore then bring
// that clip back for the caller.
void paintGradientIn(QPainter *painter, const StudioLinearGradient &gradient, const QRect &rect)
{
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    gradient.paint(painter, QRectF(rect), true, 0);
    painter->restore();
}

} // namespace

void StudioListViewItem::paintBandBackground(QPainter *painter, const QRect &rect)
{
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    StudioLinearGradient band;
    band.setColorAt(0.0f, QColor(232, 232, 232));
    band.setColorAt(1.0f, QColor(208, 208, 208));
    band.paint(painter, QRectF(rect), true, 0);
    painter->setBrush(Qt::NoBrush);
    // Both edge lines follow the gradient, which would otherwise cover them.
    painter->setPen(QColor(171, 171, 171));
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter->setPen(QColor(255, 255, 255));
    painter->drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    painter->restore();
}

void StudioListViewItem::paintSelection(QPainter *painter, const QPalette &, const QRect &rect) const
{
    selectionlook::paint(painter, rect, viewHasFocus());
}

// Picks the painter by style. Bands and titles return early, without the cell clip or the grid
// lines; normal and link rows share the code below, where the view's allColumnsShowFocus() chooses
// between full-row and compact layout.
void StudioListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    // Catches up on a height put off by invalidateHeight(); it has to happen before anything reads
    // height().
    if (m_heightDirty) {
        updateHeight();
        m_heightDirty = false;
    }
    switch (m_style) {
    case SubtitleStyle:
    case SelectableSubtitleStyle:
        paintBand(painter, column, width);
        return;
    case TitleStyle:
        paintTitle(painter, palette, column, width);
        return;
    default:
        break;
    }
    const int h = height();
    painter->save();
    // Keeps fills and pictures inside the cell. The clip found before it is handed to
    // paintCompact(), whose text may run past the cell.
    CellClip clip(painter, cornerRect(0, 0, width - 1, h - 1));
    const QTx::ListView *view = listView();
    if (view && view->allColumnsShowFocus())
        paintFullRow(painter, palette, column, width, alignment);
    else
        paintCompact(painter, palette, column, width, alignment, clip.outer());
    // Grid lines may reach outside the cell (into the row's indentation).
    clip.release();
    if (const StudioListView *studioView = m_studioListView.data()) {
        painter->setPen(gridColour);
        // The line starts at -99 to cover the indentation left of column 0. It belongs to the
        // full-row layout; the compact one draws no horizontal grid.
        if (view->allColumnsShowFocus() && (studioView->decorations() & StudioListView::HorizontalGrid))
            painter->drawLine(-99, h - 1, width - 1, h - 1);
        if (column > 0 && (studioView->decorations() & StudioListView::VerticalGrid))
            painter->drawLine(0, 0, 0, h - 1);
    }
    painter->restore();
}

// Each column paints its own piece of the band with its own text. The font is the painter's own
// made bold, so the row's underline and monospace settings have no effect here.
void StudioListViewItem::paintBand(QPainter *painter, int column, int width)
{
    const int h = height();
    painter->save();
    QFont font = painter->font();
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    paintBandBackground(painter, cornerRect(0, 0, width - 1, h - 1));
    // A lighter copy one pixel lower embosses the text.
    painter->setPen(QColor(229, 229, 229));
    painter->drawText(cornerRect(13, 1, width - 1, h), leftCentreSingle, text(column));
    painter->setPen(QColor(117, 117, 117));
    // Drawn second, so the dark text covers the light copy except for the edge showing one pixel
    // below.
    painter->drawText(cornerRect(13, 0, width - 1, h - 1), leftCentreSingle, text(column));
    painter->restore();
}

void StudioListViewItem::paintTitle(QPainter *painter, const QPalette &palette, int column, int width)
{
    const QTx::ListView *view = listView();
    if (!view)
        return;
    const int h = height();
    painter->save();
    const QRect cell = cornerRect(0, 0, width - 1, h - 1);
    // setStyle() makes titles unselectable, so the selection look marks the current row instead,
    // and only while the view has the focus.
    if (view->currentItem() == this && viewHasFocus())
        paintSelection(painter, palette, cell);
    else
        painter->fillRect(cell, palette.color(QPalette::Base));
    // The content is laid out from column 0's left edge, so that it runs on
    // across the other columns.
    int x = column == 0 ? 13 : 13 - view->header()->sectionPosition(column);
    // Titles report paintsOwnBranchMark(), so the expander is drawn here. For column 0 it sits at
    // 13 - 3 = 10 and moves the content on to 24. In a row 37 high with a view font 15 high its
    // top is 37 - 14 - 2 = 21. In a column starting at 120 everything begins at 13 - 120 = -107,
    // which lines the pieces up across the columns.
    if (isExpandable() || childCount() > 0) {
        const QFontMetrics viewMetrics(view->font());
        const QPixmap *mark = isOpen() ? branchExpandedPixmap() : branchCollapsedPixmap();
        painter->drawPixmap(x - 3, h - (viewMetrics.height() + 14) / 2 - 2, *mark);
        x += 11;
    }
    const QPixmap icon = pixmap(0);
    if (!icon.isNull()) {
        const int fontHeight = painter->fontMetrics().height();
        // Centres the icon on the title's text line, which ends at h - 5: with h at 37, a font 15
        // high and an icon 16 high, the top is 37 - 4 - 15 = 18.
        painter->drawPixmap(x, h - 4 - (icon.height() + fontHeight) / 2, icon);
        x += icon.width() + 9;
    }
    QFont bold = painter->font();
    bold.setWeight(QFont::Bold);
    painter->setFont(bold);
    painter->setPen(palette.color(QPalette::Text));
    // The right edge is taken from the view, not the cell, so a long title goes on across the
    // following columns. Ending at h - 5 leaves four pixel rows below it, the last one for the
    // grid line.
    painter->drawText(cornerRect(x, 0, x + view->width() - 1, h - 5), leftBottomSingle, text(0));
    // A heading's annotation follows its title, smaller and paler.
    const QString note = annotation(0, 0);
    if (!note.isEmpty()) {
        painter->save();
        QFont small = view->font();
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.9);
        painter->setFont(small);
        QColor colour = palette.color(QPalette::Text);
        colour.setAlpha(140);
        painter->setPen(colour);
        // Measured in the bold font the title was drawn with; the painter already holds the
        // smaller one.
        const int after = x + QFontMetrics(bold).horizontalAdvance(text(0)) + 8;
        painter->drawText(cornerRect(after, 0, after + view->width() - 1, h - 5), leftBottomSingle, note);
        painter->restore();
    }
    // The badge is bound by the width of the first column, so the repeats of the title in the
    // other columns leave it out.
    if (column == 0) {
        const QString badge = badgeText(0, 0);
        if (!badge.isEmpty()) {
            const int textWidth = QFontMetrics(bold).horizontalAdvance(text(0));
            const StudioLinearGradient gradient =
                StudioLinearGradient::selectionGradient(viewHasFocus(), isSelected(), isHovered());
            // Uses the lower half of the tall row, beside the title: with h at 37 it spans 18 to
            // 35.
            const QRect bounds = cornerRect(x + textWidth + 8, (h - 1) / 2, width - 5, 2 * ((h - 1) / 2) - 1);
            paintBadge(gradient, painter, badge, badgeFont(), bounds, leftCentre, -1, 5, 0, 7, 0);
        }
    }
    painter->setPen(gridColour);
    painter->drawLine(0, h - 1, view->width(), h - 1);
    painter->restore();
}

// Layout for views where a selection marks the text of the first column rather than the whole row.
// The background is the palette's base colour; row fills, highlights, hover and alternating
// colours are not used here. A row without a view is painted with a margin of 0 and the palette
// passed in.
void StudioListViewItem::paintCompact(QPainter *painter, const QPalette &palette, int column, int width,
                                      int alignment, const QRegion *outerClip)
{
    const QTx::ListView *view = listView();
    const StudioListView *studioView = m_studioListView.data();
    const int h = height();
    const int margin = view ? view->itemMargin() : 0;
    if (studioView)
        painter->setFont(StudioListView::cellFont(studioView, column, m_bold, m_underline, m_monospace));
    painter->fillRect(cornerRect(0, 0, width - 1, h - 1), palette.color(QPalette::Base));
    int x = 4;
    int available = width - 4;
    // Taken after the cell font is set, because the eliding and the selection's width below rely
    // on it.
    const QFontMetrics metrics = painter->fontMetrics();
    if (column == 0 && m_checkable) {
        const bool enabled = isEnabled() && (!view || view->isEnabled());
        const QColor colour = enabled ? palette.color(QPalette::Text)
                                      : (view ? view->palette() : palette).color(QPalette::Disabled, QPalette::Text);
        // With a style size of 16, a row 20 high and a margin of 1, the box runs from (5, 4) to
        // (17, 16), and the content then starts at 16 + 8 = 24.
        const int size = qMin(QTx::checkListButtonSize(view), h);
        const int top = (h - size) / 2;
        const QPen pen(colour, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter->save();
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cornerRect(margin + 4, top + 2, margin + size, top + size - 2));
        painter->restore();
        if (m_checked) {
            painter->save();
            painter->setPen(pen);
            // Shifts the tick into the box. Its strokes step one pixel right each time, and the
            // third one reaches lowest.
            painter->translate(2, 2);
            // Seven short vertical strokes: down for three, then up.
            static constexpr int tops[] = {5, 6, 7, 6, 5, 4, 3};
            for (int step = 0; step < 7; ++step)
                painter->drawLine(margin + 5 + step, top + tops[step], margin + 5 + step, top + tops[step] + 2);
            painter->restore();
        }
        x = size + 8;
        available = width - size - 8;
    }
    const QPixmap icon = pixmap(column);
    if (!icon.isNull()) {
        painter->drawPixmap(x - 2, (h - icon.height()) / 2, icon);
        x += icon.width() + 5;
        available -= icon.width() + 5;
    }
    // Monospace text keeps its full length; other text is shortened to what the check box and icon
    // left over.
    const QString cellText = m_monospace ? text(column) : elideRight(text(column), metrics, available);
    const QRect textRect = cornerRect(x, 0, x + available - 1, h - 1);
    if (column == 0 && isSelected()) {
        // The mark is as wide as the shortened text plus 2 pixels on either side: a text from 25
        // to 74 is marked from 23 to 76.
        const QRect bounds = metrics.boundingRect(textRect, alignment, cellText);
        selectionlook::paint(painter,
                             cornerRect(bounds.left() - 2, bounds.top(), bounds.right() + 2, bounds.top() + h - 1),
                             viewHasFocus());
        painter->setPen(selectionlook::textColor(viewHasFocus()));
    } else if (m_plainTextColumn == -1 || m_plainTextColumn == column) {
        painter->setPen(view ? view->currentPalette().color(QPalette::Text) : palette.color(QPalette::Text));
    }
    // The text is not clipped to the cell (only to what held before it).
    if (outerClip)
        painter->setClipRegion(*outerClip);
    else
        painter->setClipping(false);
    // The clip was lifted just before this, after the background, box and icon, so that nothing
    // but the text can leave the cell. Column 0 ignores the alignment asked for; other columns
    // keep its horizontal part.
    painter->drawText(textRect, column == 0 ? leftCentre : (alignment | Qt::AlignVCenter), cellText);
}

// Needs the row's drawing height to centre the box and keep it no larger than the row. The box is
// 3 pixels smaller than the size it is given.
void StudioListViewItem::paintRoundCheckBox(QPainter *painter, const QColor &colour, int left, int h) const
{
    const int size = qMin(QTx::checkListButtonSize(listView()), h);
    const int top = (h - size) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRoundedRect(QRectF(left, top + 2, size - 3, size - 3), 3, 3, Qt::AbsoluteSize);
    if (m_checked) {
        painter->setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The tick scales with the box. For size 16 in a row 20 high, top is 2 and k is 13 / 3 + 1
        // = 5, so it goes from (left + 3, 11) down to (left + 5, 14) and up to (left + 9, 7).
        const int k = (size - 3) / 3 + 1;
        QPainterPath tick;
        tick.moveTo(left + 3, top + size - 2 - k);
        tick.lineTo(left + k, top + size - 4);
        tick.lineTo(left + size - 7, top + 5);
        painter->drawPath(tick);
    }
    painter->restore();
}

// Paints the cell from back to front: background, check box, pictures, text highlight, badge,
// text. x moves right past each part drawn, and the order must stay, since later parts lie on top
// of earlier ones.
void StudioListViewItem::paintFullRow(QPainter *painter, const QPalette &palette, int column, int width,
                                      int alignment)
{
    const QTx::ListView *view = listView();
    const StudioListView *studioView = m_studioListView.data();
    const int h = height();
    const int margin = view ? view->itemMargin() : 0;
    const QRect cell = cornerRect(0, 0, width - 1, h - 1);
    // The first column gives up its own fill while selected, so that the selection shows there.
    // Other columns keep theirs, and a fill wins over selection, hover and row colour.
    const int fill = column == 0 && isSelected() ? 0 : columnFill(column);
    if (fill != 0) {
        paintGradientIn(painter, StudioLinearGradient(fill), cell);
    } else if (isSelected()) {
        paintSelection(painter, palette, cell);
    } else if (isHovered()) {
        StudioLinearGradient hover(27);
        hover.setLeftColor(QColor());
        hover.setRightColor(QColor());
        paintGradientIn(painter, hover, cell);
    } else {
        painter->fillRect(cell, backgroundColor());
    }
    int x = margin;
    int available = width;
    if (column == 0 && m_checkable) {
        const bool enabled = isEnabled() && (!view || view->isEnabled());
        const QColor colour = enabled ? palette.color(QPalette::Text)
                                      : (view ? view->palette() : palette).color(QPalette::Disabled, QPalette::Text);
        const int size = qMin(QTx::checkListButtonSize(view), h);
        paintRoundCheckBox(painter, colour, margin + 5 + x, h);
        // With a margin of 0 and a size of 16, the box covers 5 to 18 and x becomes 25.
        x += size + 9;
        available -= size + 4;
    }
    const QPixmap icon = pixmap(column);
    const QPixmap *lead = column == 0 ? m_leadingPixmap.get() : nullptr;
    // The gap before a picture is 8 in later columns and 2 in the first; without a picture the
    // text gets 4.
    if (!icon.isNull() || lead)
        x += column > 0 ? 8 : 2;
    else
        x += 4;
    if (lead) {
        painter->drawPixmap(x, (h - lead->height()) / 2, *lead);
        x += lead->width() + 2;
        available -= lead->width() + 2;
    }
    if (!icon.isNull()) {
        // Narrow icons are pushed to the right of a slot 16 wide, so texts of different rows line
        // up. One 12 wide is drawn at x + 4, and its text starts at x + 21, as for one 16 wide.
        // wrappedLines() counts on these steps.
        const int slot = qMax(icon.width(), 16);
        painter->drawPixmap(x + slot - icon.width(), (h - icon.height()) / 2, icon);
        x += slot + 5;
        available -= slot + 5;
    }
    // A selected row's own text colours stay (they mean something); the
    // rest takes the selection's text colour, which the light fill needs
    // whatever the palette's text colour is.
    const bool selectionText = fill == 0 && isSelected() && !m_columnTextColors.contains(column);
    painter->setPen(selectionText ? selectionlook::textColor(viewHasFocus()) : textColor(column));
    if (studioView)
        painter->setFont(StudioListView::cellFont(studioView, column, m_bold, m_underline, m_monospace));
    const QString cellText = text(column);
    const int textWidth = QFontMetrics(painter->font()).horizontalAdvance(cellText);
    // Has to be painted before the text it lies behind. With x at 25 and a text 50 wide it spans
    // 23 to 77, and a text colour that comes with the gradient replaces the pen chosen above.
    if (const int highlight = columnHighlight(column)) {
        const StudioLinearGradient gradient(highlight);
        paintGradientIn(painter, gradient, cornerRect(x - 2, 1, x + textWidth + 2, h - 2));
        if (gradient.textColor().isValid())
            painter->setPen(gradient.textColor());
    }
    // At most one badge is drawn: the first index with a text ends the loop.
    for (int index = 0; index < 3; ++index) {
        const QString badge = badgeText(column, index);
        if (badge.isEmpty())
            continue;
        const StudioLinearGradient gradient =
            StudioLinearGradient::selectionGradient(viewHasFocus(), isSelected(), isHovered());
        paintBadge(gradient, painter, badge, badgeFont(), cornerRect(x + textWidth + 8, 0, available - 1, h - 1),
                   leftCentre, -1, 5, 0, 7, 0);
        break;
    }
    paintColumnText(painter, column, x, available, width, h, alignment);
}

// Draws with the pen and font the caller has set. The cases are tried in order: right-aligned,
// other columns, match, wrapping, plain. Just the plain case goes on to the annotation and badge,
// so a row with a match or wrapped text shows neither.
void StudioListViewItem::paintColumnText(QPainter *painter, int column, int x, int available, int width, int h,
                                         int alignment)
{
    // A text wider than its cell ends in "..." rather than being cut
    // mid-word at the cell's edge; monospace columns (addresses, bytes) keep
    // their exact text.
    const QString cellText = m_monospace ? text(column)
                                         : elideRight(text(column), painter->fontMetrics(), width - x - 2);
    if (alignment & Qt::AlignRight) {
        // Right-aligned text stops 4 pixels earlier than other text, which keeps it off the next
        // column.
        painter->drawText(cornerRect(x, 0, x + available - 5, h - 1),
                          column == 0 ? leftCentre : (alignment | Qt::AlignVCenter), cellText);
        return;
    }
    if (column != 0) {
        painter->drawText(cornerRect(x, 0, x + available - 1, h - 1), alignment | Qt::AlignVCenter, cellText);
        return;
    }
    const QFontMetrics metrics = painter->fontMetrics();
    if (m_matchStart >= 0 && m_matchLength >= 1) {
        // The range counts characters of the shortened text. Start 4 and length 3 split "filename"
        // into "file", "nam" and "e"; a start beyond the end leaves the last two parts empty.
        const QString parts[] = {cellText.left(m_matchStart), cellText.mid(m_matchStart, m_matchLength),
                                 cellText.mid(m_matchStart + m_matchLength)};
        int left = x;
        for (int part = 0; part < 3; ++part) {
            const QRect rect = cornerRect(left, 0, x + available - 1, h - 1);
            if (part == 1) {
                // Limits the match colour to the middle part, so that the third is drawn in the
                // row's own pen again.
                painter->save();
                painter->setPen(m_matchColor);
                painter->drawText(rect, leftCentre, parts[part]);
                painter->restore();
            } else {
                painter->drawText(rect, leftCentre, parts[part]);
            }
            left += metrics.horizontalAdvance(parts[part]);
        }
        return;
    }
    if (m_wrapText) {
        // This form of drawText() takes a baseline, so the first line starts at the ascent: with
        // 12 and a height of 15 the baselines are 12, 27 and 42. The lines come from the full
        // text, not the shortened one.
        int y = metrics.ascent();
        for (const QString &line : wrappedLines(metrics)) {
            painter->drawText(x, y, line);
            y += metrics.height();
        }
        return;
    }
    painter->drawText(cornerRect(x, 0, x + available - 1, h - 1), leftCentre, cellText);
    paintTrailers(painter, x + metrics.horizontalAdvance(cellText), x + available - 1, h, painter->pen().color());
}

// Places the note and then the picture by moving x along. For a text ending at 100 and a note 40
// wide, the note starts at 106 and the picture at 150; without a note the picture starts at 104.
void StudioListViewItem::paintTrailers(QPainter *painter, int x, int right, int h, const QColor &textColor)
{
    const QString note = annotation(0, 0);
    if (!note.isEmpty()) {
        painter->save();
        QFont small = painter->font();
        // A font set in pixels reports no point size and is scaled in whole pixels, 12 becoming
        // 10. The lower limit of 1 is there because Qt rejects a pixel size of 0.
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.9);
        else
            small.setPixelSize(qMax(1, small.pixelSize() * 9 / 10));
        painter->setFont(small);
        // The note reads as secondary: half-way between the text and the
        // background.
        QColor colour = textColor;
        colour.setAlpha(140);
        painter->setPen(colour);
        x += 6;
        painter->drawText(cornerRect(x, 0, right, h - 1), leftCentreSingle, note);
        x += QFontMetrics(small).horizontalAdvance(note);
        painter->restore();
    }
    const QPixmap picture = badge();
    // A picture that would start at or beyond the right edge is dropped; one that starts before it
    // is drawn, and the cell's clip cuts what sticks out.
    if (!picture.isNull() && x + 4 < right)
        painter->drawPixmap(x + 4, (h - picture.height()) / 2, picture);
}
