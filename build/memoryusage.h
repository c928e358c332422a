#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ObjectFileInterface;
class MemoryRangeList;
class SectionInformation;
class SegmentInformation;

// The headless half of the memory usage window: which sections of an
// output file lie in which memory segment, how much of each segment they
// occupy, and the texts and gauge parts of the window's rows.

// A coloured part of a gauge: offset from the gauge's start and size, in
// bytes.
struct GaugeSegment
{
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    QColor colour;
};

// One row of the window: a segment, or a section of one (children).
struct MemoryUsageRow
{
    QString title;
    QString rangeText;
    QString usageText;
    QString percentText;
    std::uint64_t fullScale = 0; // the bytes the gauge's width stands for
    QList<GaugeSegment> gauge;
    bool sections = false;       // a segment row with section rows below
    // std::vector is specified to hold the row's own, still incomplete type.
    std::vector<MemoryUsageRow> children;
};

namespace memoryusage {

// The low 32 bits of the start as "%08x", and for a size other than 0 "-"
// and the low 32 bits of the last address.
QString addressRangeText(std::uint64_t start, std::uint64_t size);
// part / whole in per cent with one decimal truncated ("18.7%"); empty for a
// whole of 0.
QString percentText(std::uint64_t part, std::uint64_t whole);

// The segments of the object file, else the project's memory-map ranges (as
// segments with nothing used), sorted by start address. Segments made from
// ranges are kept in `made`. False without an object file.
// The project's memory map: adds its segment ranges, false without one.
using MemoryMapRanges = std::function<bool(MemoryRangeList &ranges)>;
bool usageSegments(ObjectFileInterface *objectFile, const MemoryMapRanges &memoryMap,
                   std::vector<const SegmentInformation *> &segments,
                   std::vector<std::unique_ptr<SegmentInformation>> &made);
// The sections of the segment's kind whose address lies from the segment's
// start below start + limit, sorted by address.
std::vector<const SectionInformation *> sectionsInSegment(const SegmentInformation &segment,
                                                          const std::vector<const SectionInformation *> &sections,
                                                          std::uint64_t limit);
// The rows of the window: a segment row for each segment that holds
// sections, each with its section rows; sizes in the size style.
QList<MemoryUsageRow> usageRows(const std::vector<const SegmentInformation *> &segments,
                                const std::vector<const SectionInformation *> &sections, int sizeStyle);

} // namespace memoryusage
