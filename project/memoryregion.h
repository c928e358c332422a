#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class ProjectElement;
class ProjectSystem;

// A region of a target's memory map: where it starts, how large it is and
// how much of it the map itself says is used (0 when the map does not say).
struct MemoryRegion
{
    QString name;
    std::uint64_t start = 0;
    std::uint64_t size = 0;
    std::uint64_t used = 0;
};

// A section of a program as its object file places it.
struct MemorySection
{
    QString name;
    std::uint64_t start = 0;
    std::uint64_t size = 0;
};

// The regions of the project's memory map in the configuration, in the
// map's order; none without a map.
QList<MemoryRegion> memoryRegions(ProjectSystem &system, ProjectElement *project, const QString &configuration);
// The sections whose start lies in [region start, region start + length).
QList<MemorySection> sectionsInRegion(const MemoryRegion &region, const QList<MemorySection> &sections,
                                      std::uint64_t length);
