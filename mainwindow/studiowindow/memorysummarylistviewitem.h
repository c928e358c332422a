#pragma once

#include "project/memoryregion.h"
#include "widgets/itemviews/memoryusagemeter.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QList>
#include <QString>

#include <cstdint>

// A row of the build log showing, side by side, how much of each memory
// region of the target the built program occupies: the region's name, a
// bar (green for the part of a section inside the region, red for what
// runs past its end) and "<used> of <size> used" with a percentage.
class MemorySummaryListViewItem : public StudioListViewItem
{
public:
    struct Region
    {
        QString name;
        std::uint64_t size = 0;
        std::uint64_t used = 0;
        QList<MemoryMeterSegment> segments;
    };

    MemorySummaryListViewItem(QTx::ListView *view, QTreeWidgetItem *after);

    // The record of a memory-map region for the program's sections: those
    // starting in the region (over the larger of its size and its own used
    // size) by address, their sizes summed, each green inside the region
    // and red past its end. False when no section lies in the region.
    static bool makeRegion(const MemoryRegion &region, const QList<MemorySection> &sections, Region &record);

    // Regions are shown in the order appended.
    void appendRegion(Region region) { m_regions.append(std::move(region)); }
    const QList<Region> &regions() const { return m_regions; }

    // The slot of each region on a cell `cellWidth` wide; 0 without regions.
    int slotWidth(int cellWidth) const;
    // "<used> of <size> used" in the size style, and the percentage with
    // one truncated decimal ("21.8%"); no percentage for a region of size 0.
    static QString usageText(const Region &region, int sizeStyle);
    static QString percentageText(const Region &region);

    int width(const QFontMetrics &metrics, const QTx::ListView *view, int column) const override;
    void setup() override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

private:
    void paintRegion(QPainter *painter, const QPalette &palette, const Region &region, int x, int slot,
                     int sizeStyle) const;

    QList<Region> m_regions;
};
