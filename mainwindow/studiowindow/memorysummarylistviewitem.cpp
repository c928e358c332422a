/*
 * Computes and paints a build log row of memory usage meters. makeRegion() turns a region and the
 * program's sections into a record of coloured segments, and the records appended to the item are
 * painted left to right in equal slots. Segment offsets are relative to the region's start, and
 * the same record feeds the texts and the bar. The row height set in setup() and the offsets used
 * in paintRegion() depend on the same constants and must be changed together.
 */
#include "mainwindow/studiowindow/memorysummarylistviewitem.h"

#include "settings/environment/sizedisplaystyle.h"
#include "support/gui/widgethelpers.h"
#include "support/numberformat.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int memorySummaryColumnWidth = 252;
constexpr int memorySummarySlotGap = 10;
constexpr int memorySummarySlotMargin = 22;
constexpr int memorySummaryFirstSlotX = 16;
constexpr int memorySummaryBarTop = 6;
constexpr int memorySummaryBarHeight = 25;
constexpr int memorySummarySecondLine = 34;
constexpr int memorySummaryExtraHeight = 37;

} // namespace

MemorySummaryListViewItem::MemorySummaryListViewItem(QTx::ListView *view, QTreeWidgetItem *after)
    : StudioListViewItem(view, after)
{
}

bool MemorySummaryListViewItem::makeRegion(const MemoryRegion &region, const QList<MemorySection> &sections,
                                           Region &record)
{
    QList<MemorySection> inside = sectionsInRegion(region, sections, std::max(region.size, region.used));
    // Address order makes the segments run from left to right along the bar.
    std::sort(inside.begin(), inside.end(),
              [](const MemorySection &a, const MemorySection &b) { return a.start < b.start; });
    record = Region{region.name, region.size, 0, {}};
    for (const MemorySection &section : std::as_const(inside)) {
        record.used += section.size;
        // Unsigned arithmetic: this relies on the section starting at or after the region's start,
        // as a smaller start would wrap to a huge offset.
        const std::uint64_t offset = section.start - region.start;
        std::uint64_t green = 0;
        // With a region of size 100, a section at offset 80 of size 50 gives green 80 to 100 and
        // red 100 to 130. One starting at or past the end is red as a whole.
        if (offset < region.size) {
            green = std::min(section.size, region.size - offset);
            if (green)
                record.segments.append({offset, green, Qt::green});
        }
        if (section.size > green)
            record.segments.append({offset + green, section.size - green, Qt::red});
    }
    // Sections of size zero add no segment, so a region holding only such sections also yields
    // false.
    return !record.segments.isEmpty() && record.used != 0;
}

int MemorySummaryListViewItem::slotWidth(int cellWidth) const
{
    const int count = int(m_regions.size());
    if (count == 0)
        return 0;
    // Each region takes its slot and a gap, and the margin is taken off once: two regions in 252
    // pixels get (252 - 20 - 22) / 2 = 105 each. A cell too narrow gives 0, not a negative width.
    return std::max(0, (cellWidth - memorySummarySlotGap * count - memorySummarySlotMargin) / count);
}

QString MemorySummaryListViewItem::usageText(const Region &region, int sizeStyle)
{
    return formatMemorySize(region.used, sizeStyle, true) + QStringLiteral(" of ")
           + formatMemorySize(region.size, sizeStyle, true) + QStringLiteral(" used");
}

// Per mille truncated to a whole number, shown as a percentage with one
// decimal: 12.56 per cent reads 12.5%.
QString MemorySummaryListViewItem::percentageText(const Region &region)
{
    // Avoids a division by zero; paintRegion() copes with the empty text.
    if (region.size == 0)
        return QString();
    // Computed in floating point because used * 1000 could overflow 64 bits.
    const long double perMille = static_cast<long double>(region.used) * 1000 / region.size;
    // A value too large for the integer type is capped first, since converting it would be
    // undefined.
    const std::uint64_t whole = perMille >= 1.8e19L ? UINT64_MAX : std::uint64_t(perMille);
    // 218 per mille gives 21 and 8, shown as "21.8%".
    return QStringLiteral("%1.%2%").arg(whole / 10).arg(whole % 10);
}

int MemorySummaryListViewItem::width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const
{
    if (column == 0)
        return memorySummaryColumnWidth;
    return StudioListViewItem::width(metrics, view, column);
}

void MemorySummaryListViewItem::setup()
{
    const QTx::ListView *view = listView();
    // Two text lines plus 37 pixels: the name, the bar from h + 6 to h + 31, and the usage line
    // starting at h + 34, which leaves 3 pixels below.
    if (view)
        setHeight(2 * view->fontMetrics().height() + memorySummaryExtraHeight);
}

void MemorySummaryListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int)
{
    painter->fillRect(0, 0, width, height(), palette.color(QPalette::Base));
    if (column == 0 && !m_regions.isEmpty()) {
        const int slot = slotWidth(width);
        const int style = sizeDisplayStyle();
        int x = memorySummaryFirstSlotX;
        for (const Region &region : std::as_const(m_regions)) {
            paintRegion(painter, palette, region, x, slot, style);
            x += slot + memorySummarySlotGap;
        }
    }
    // A row above: the parent, or an earlier row of the top level.
    const bool rowAbove = parent() || (treeWidget() && treeWidget()->indexOfTopLevelItem(this) > 0);
    // The separating line is drawn at the top of the row, so the first top-level row has none.
    if (rowAbove) {
        painter->setPen(palette.color(QPalette::Button));
        painter->drawLine(0, 0, width, 0);
    }
}

void MemorySummaryListViewItem::paintRegion(QPainter *painter, const QPalette &palette, const Region &region, int x,
                                            int slot, int sizeStyle) const
{
    const QFontMetrics metrics = painter->fontMetrics();
    const int h = metrics.height();
    const int a = metrics.ascent();
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(x, a + 3, elideRight(region.name, metrics, slot));
    const QString usage = usageText(region, sizeStyle);
    const QString percentage = percentageText(region);
    painter->setPen(palette.color(QPalette::Shadow));
    const int baseline = h + memorySummarySecondLine + a;
    const int percentageWidth = metrics.horizontalAdvance(percentage);
    const int twoSpaces = metrics.horizontalAdvance(QStringLiteral("  "));
    // The percentage is set flush right only if it clears the usage text by two spaces. In a slot
    // of 105, a usage of 60, spaces of 6 and a percentage of 30 fit, as 75 is not below 66;
    // otherwise both become one line, elided to the slot.
    if (x + slot - percentageWidth < x + metrics.horizontalAdvance(usage) + twoSpaces) {
        const QString line = percentage.isEmpty() ? usage : usage + QStringLiteral("  ") + percentage;
        painter->drawText(x, baseline, elideRight(line, metrics, slot));
    } else {
        painter->drawText(x, baseline, usage);
        painter->drawText(x + slot - percentageWidth, baseline, percentage);
    }
    // Scaled to the larger of the used size and the region's size, and
    // further when a section runs past the region's end while the sum
    // stays below the size: the red part must stay in sight.
    std::uint64_t scale = std::max(region.used, region.size);
    // A section of 30 at offset 90 in a region of 100 uses only 30 but ends at 120, so the scale
    // becomes 120.
    for (const MemoryMeterSegment &segment : region.segments)
        scale = std::max(scale, segment.start + segment.length);
    drawMemoryUsageMeter(painter, QRect(x, h + memorySummaryBarTop, slot, memorySummaryBarHeight), scale, region.segments);
}
