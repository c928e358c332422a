#include "widgets/itemviews/memoryusagemeter.h"

#include <QPainter>

#include <algorithm>

namespace {

// The pixel offset of a byte offset on a bar `width` pixels wide for
// `maximum` bytes, without overflow for any 64-bit sizes.
int memoryMeterPixel(std::uint64_t offset, std::uint64_t maximum, int width)
{
    if (offset >= maximum)
        return width;
    return int(static_cast<long double>(offset) * width / static_cast<long double>(maximum));
}

} // namespace

QRect memoryMeterPartRect(const QRect &inner, std::uint64_t maximum, const MemoryMeterSegment &segment)
{
    if (maximum == 0 || segment.length == 0)
        return QRect();
    const int left = memoryMeterPixel(segment.start, maximum, inner.width());
    const std::uint64_t end = segment.length > maximum - std::min(segment.start, maximum)
                                  ? maximum
                                  : segment.start + segment.length;
    const int right = std::max(left + 1, memoryMeterPixel(end, maximum, inner.width()));
    const int clippedRight = std::min(right, inner.width());
    if (clippedRight <= left)
        return QRect();
    return QRect(inner.left() + left, inner.top(), clippedRight - left, inner.height());
}

void drawMemoryUsageMeter(QPainter *painter, const QRect &rect, std::uint64_t maximum,
                          const QList<MemoryMeterSegment> &segments)
{
    if (!painter || rect.width() < 3 || rect.height() < 3)
        return;
    painter->save();
    painter->setPen(QColor(128, 128, 128));
    painter->setBrush(QColor(240, 240, 240));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    for (const MemoryMeterSegment &segment : segments) {
        const QRect part = memoryMeterPartRect(inner, maximum, segment);
        if (!part.isEmpty())
            painter->fillRect(part, segment.color);
    }
    painter->restore();
}
