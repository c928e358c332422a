/*
 * Turns the segments and sections of an object file into the rows of a usage list. usageSegments
 * runs first and fills a sorted list of segment pointers; segments it has to build itself are
 * owned by the caller's `made` vector, which must live as long as the pointers are used. usageRows
 * then picks the sections of each segment, adds up their bytes and formats texts and gauge parts.
 * The functions keep no state between calls, so the rows depend on the arguments alone.
 */
#include "build/memoryusage.h"

#include "objectfile/objectfileinterface.h"
#include "support/memoryrange.h"
#include "support/numberformat.h"

#include <algorithm>
#include <cmath>

namespace memoryusage {

namespace {

// Sizes the object file reports as 32-bit fields are unsigned counts.
std::uint64_t segmentSize(const SegmentInformation &segment)
{
    // The step through 32 unsigned bits keeps a size with the top bit set positive: 0x80000000
    // stays 2147483648 instead of being sign-extended to a huge 64-bit number.
    return std::uint32_t(segment.getSize());
}

std::uint64_t usedSize(const SegmentInformation &segment)
{
    // A negative count is taken as 0; converted directly it would become a huge value and win the
    // maximum in usageRows.
    return segment.getUsed() > 0 ? std::uint64_t(segment.getUsed()) : 0;
}

std::uint64_t sectionSize(const SectionInformation &section)
{
    return std::uint32_t(section.getSize());
}

// The green part inside the segment and the red part beyond its end.
QList<GaugeSegment> gaugeParts(std::uint64_t offset, std::uint64_t size, std::uint64_t segmentBytes)
{
    QList<GaugeSegment> parts;
    // With 100 segment bytes, a section at offset 90 of size 30 gives a green part of 10 at 90 and
    // a red part of 20 at 100. A section that starts at or beyond the end skips this block and is
    // red as a whole.
    if (offset < segmentBytes) {
        const std::uint64_t inside = std::min(size, segmentBytes - offset);
        if (inside > 0)
            parts.append({offset, inside, QColor(Qt::green)});
        offset += inside;
        size -= inside;
    }
    if (size > 0)
        parts.append({offset, size, QColor(Qt::red)});
    return parts;
}

std::uint64_t coveredBytes(const std::vector<const SectionInformation *> &sections)
{
    MemoryRangeList ranges;
    for (const SectionInformation *section : sections) {
        // Ranges name their last byte, not the one after it, so a section of 0 bytes has no valid
        // range and is left out.
        if (sectionSize(*section) > 0)
            ranges.add(section->getAddress(), section->getAddress() + sectionSize(*section) - 1, true);
    }
    std::uint64_t used = 0;
    for (const MemoryRange &range : ranges)
        used += range.high() - range.low() + 1;
    return used;
}

QString usageText(std::uint64_t used, const QString &total, int style)
{
    return formatMemorySize(used, style, true) + QStringLiteral(" of ") + total + QStringLiteral(" used");
}

} // namespace

QString addressRangeText(std::uint64_t start, std::uint64_t size)
{
    QString text = QString::asprintf("%08x", unsigned(start & 0xFFFFFFFFu));
    // The end is the last address inside: start 0x20000000 and size 0x100 give
    // "20000000-200000ff". A size of 0 has no last address, so only the start is shown.
    if (size != 0)
        text += QString::asprintf("-%08x", unsigned((start + size - 1) & 0xFFFFFFFFu));
    return text;
}

QString percentText(std::uint64_t part, std::uint64_t whole)
{
    if (whole == 0)
        return QString();
    // Cutting off instead of rounding keeps a nearly full segment below 100: 9999 of 10000 gives
    // 999.9, then 999, shown as "99.9%". A part larger than the whole gives more than 100%.
    const double tenths = std::trunc(double(part) * 1000.0 / double(whole));
    return QString::number(tenths / 10.0, 'f', 1) + QLatin1Char('%');
}

bool usageSegments(ObjectFileInterface *objectFile, const MemoryMapRanges &memoryMap,
                   std::vector<const SegmentInformation *> &segments,
                   std::vector<std::unique_ptr<SegmentInformation>> &made)
{
    if (!objectFile)
        return false;
    objectFile->getSegments(segments);
    MemoryRangeList ranges;
    // The memory map is asked only when the object file names no segments, and an empty function
    // object is tested before the call.
    if (segments.empty() && memoryMap && memoryMap(ranges)) {
        for (const MemoryRange &range : ranges) {
            // The size is squeezed into the signed 32-bit field bit for bit; segmentSize reads it
            // back as unsigned.
            made.push_back(std::make_unique<SegmentInformation>(
                QString::fromUtf8(range.name()), QString(), range.low(),
                std::int32_t(std::uint32_t(range.high() - range.low() + 1)), 0));
            // Each segment sits in its own heap block, so the pointer stays valid when `made`
            // grows.
            segments.push_back(made.back().get());
        }
    }
    // Stable, so segments with the same start keep the order they were reported in.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const SegmentInformation *a, const SegmentInformation *b) {
                         return a->getStart() < b->getStart();
                     });
    return true;
}

std::vector<const SectionInformation *> sectionsInSegment(const SegmentInformation &segment,
                                                          const std::vector<const SectionInformation *> &sections,
                                                          std::uint64_t limit)
{
    std::vector<const SectionInformation *> inside;
    for (const SectionInformation *section : sections) {
        // The address is compared with the start before the two are subtracted, so the distance
        // can't fall below zero. Start 0x1000 and limit 0x100 accept addresses 0x1000 to 0x10ff.
        if (section->getInfo() == segment.getInfo() && section->getAddress() >= segment.getStart()
            && section->getAddress() - segment.getStart() < limit)
            inside.push_back(section);
    }
    std::stable_sort(inside.begin(), inside.end(), [](const SectionInformation *a, const SectionInformation *b) {
        return a->getAddress() < b->getAddress();
    });
    return inside;
}

QList<MemoryUsageRow> usageRows(const std::vector<const SegmentInformation *> &segments,
                                const std::vector<const SectionInformation *> &sections, int sizeStyle)
{
    QList<MemoryUsageRow> rows;
    for (const SegmentInformation *segment : segments) {
        const std::uint64_t size = segmentSize(*segment);
        // An overfull segment widens the gauge: with size 100 and 120 bytes used the scale is 120,
        // so a section starting at 110 is still found and drawn in red.
        const std::uint64_t scale = std::max(size, usedSize(*segment));
        const std::vector<const SectionInformation *> inside = sectionsInSegment(*segment, sections, scale);
        if (inside.empty())
            continue;
        const QString total = formatMemorySize(size, sizeStyle, false);
        // The used bytes are counted from the sections found here; the segment's own used count
        // only affects the scale.
        const std::uint64_t used = coveredBytes(inside);
        MemoryUsageRow row{segment->getName(), addressRangeText(segment->getStart(), size),
                           usageText(used, total, sizeStyle), percentText(used, size), scale, {}, true, {}};
        for (const SectionInformation *section : inside) {
            const std::uint64_t offset = section->getAddress() - segment->getStart();
            const QList<GaugeSegment> parts = gaugeParts(offset, sectionSize(*section), size);
            // The segment's gauge collects the parts of its sections in address order, while each
            // child row keeps just its own. Both use the same scale, so a part sits at the same
            // relative place in either gauge.
            row.gauge += parts;
            row.children.push_back({section->getName(), addressRangeText(section->getAddress(), sectionSize(*section)),
                                 usageText(sectionSize(*section), total, sizeStyle),
                                 percentText(sectionSize(*section), size), scale, parts, false, {}});
        }
        rows.append(row);
    }
    return rows;
}

} // namespace memoryusage
