#pragma once

#include <QColor>
#include <QList>
#include <QRect>

#include <cstdint>

class QPainter;

// A coloured part of a memory-usage bar: its offset from the start of the
// bar's range and its length, in bytes.
struct MemoryMeterSegment
{
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    QColor color;
};

// The memory-usage meter: a framed bar in `rect` whose width stands for
// `maximum` bytes, with each segment painted over the empty bar at its
// scaled place (at least one pixel wide, clipped to the bar). A maximum of
// 0 paints the empty bar only.
void drawMemoryUsageMeter(QPainter *painter, const QRect &rect, std::uint64_t maximum,
                          const QList<MemoryMeterSegment> &segments);

// Where a segment lies on the bar's inside `inner` that stands for `maximum`
// bytes: scaled in long double (any 64-bit sizes), at least one pixel wide,
// clipped to the bar; an empty rectangle for an empty segment or a maximum
// of 0. Every gauge of memory places its parts with it.
QRect memoryMeterPartRect(const QRect &inner, std::uint64_t maximum, const MemoryMeterSegment &segment);
