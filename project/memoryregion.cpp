#include "project/memoryregion.h"

#include "project/projectsystem.h"
#include "support/memoryrange.h"

QList<MemoryRegion> memoryRegions(ProjectSystem &system, ProjectElement *project, const QString &configuration)
{
    MemoryRangeList ranges;
    QList<MemoryRegion> regions;
    if (!project || !system.memorySegments(project, configuration, false, ranges))
        return regions;
    for (const MemoryRange &range : ranges) {
        // The bounds are inclusive: a range up to the top of the address
        // space is 2^64 bytes, which saturates rather than wrapping to 0.
        const std::uint64_t span = range.high() - range.low();
        regions.append({QString::fromUtf8(range.name()), range.low(),
                        span == UINT64_MAX ? UINT64_MAX : span + 1, 0});
    }
    return regions;
}

QList<MemorySection> sectionsInRegion(const MemoryRegion &region, const QList<MemorySection> &sections,
                                      std::uint64_t length)
{
    QList<MemorySection> inside;
    for (const MemorySection &section : sections) {
        if (section.start >= region.start && section.start - region.start < length)
            inside.append(section);
    }
    return inside;
}
