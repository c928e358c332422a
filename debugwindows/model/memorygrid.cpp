#include "debugwindows/model/memorygrid.h"

#include <algorithm>

namespace {

int64_t cellDiv(int64_t a, int64_t b, bool flooring)
{
    const int64_t q = a / b;
    return flooring && a % b != 0 && ((a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

uint32_t MemoryGrid::digitsFor(ViewType type, uint32_t unitSize)
{
    const uint32_t bits = 8 * unitSize;
    switch (type) {
    case Binary:
        return bits;
    case Octal:
        return bits ? (bits - 1) / 3 + 1 : 1;
    case Hexadecimal:
        return 2 * unitSize;
    case UnsignedDecimal:
    case SignedDecimal: {
        const uint32_t width = unitSize == 2 ? 5 : unitSize == 4 ? 10 : unitSize == 8 ? 20 : 3;
        return type == SignedDecimal ? width + 1 : width;
    }
    }
    return 2 * unitSize;
}

uint32_t MemoryGrid::radixOf(ViewType type)
{
    switch (type) {
    case Binary:
        return 2;
    case Octal:
        return 8;
    case UnsignedDecimal:
    case SignedDecimal:
        return 10;
    case Hexadecimal:
        return 16;
    }
    return 16;
}

int64_t MemoryGrid::lineWidth() const
{
    const int64_t a = addressDigits, d = digits, c = columns;
    switch (viewMode) {
    case DataAndText:
        return a + c * (d + 2) + 3 + groupGaps();
    case DataOnly:
        return a + c * (d + 1) + 1 + groupGaps();
    case TextOnly:
        return a + c + 2;
    }
    return 0;
}

int64_t MemoryGrid::dataCellStart(uint32_t j) const
{
    return int64_t(addressDigits) + 2 + int64_t(j) * (digits + 1) + (groupSize ? j / groupSize : 0);
}

int64_t MemoryGrid::textColumnStart() const
{
    if (viewMode == TextOnly)
        return int64_t(addressDigits) + 2;
    return int64_t(addressDigits) + int64_t(columns) * (digits + 1) + 3 + groupGaps();
}

uint32_t MemoryGrid::automaticColumns(int64_t visibleColumns, bool groupAutoColumns) const
{
    const int64_t a = addressDigits, d = digits;
    int64_t fit = 0;
    switch (viewMode) {
    case TextOnly:
        fit = visibleColumns - a - 2;
        break;
    case DataOnly:
        fit = (visibleColumns - a - 1) / (d + 1);
        break;
    case DataAndText:
        fit = (visibleColumns - a - 3) / (d + 2);
        break;
    }
    uint32_t n = uint32_t(std::clamp<int64_t>(fit, 0, maximumColumns));
    if (!groupAutoColumns || n == 0)
        return n;
    uint32_t p = 1;
    while (p * 2 <= n)
        p *= 2;
    MemoryGrid trial = *this;
    trial.columns = p;
    trial.groupSize = groupSizeFor(p, unitSize, true, true);
    return trial.lineWidth() > visibleColumns ? p / 2 : p;
}

uint32_t MemoryGrid::groupSizeFor(uint32_t columns, uint32_t unitSize, bool autoColumns, bool groupAutoColumns)
{
    if (autoColumns && !groupAutoColumns)
        return 0;
    const uint32_t perGroup = unitSize >= 8 ? 1 : 8 / std::max<uint32_t>(unitSize, 1);
    return columns >= perGroup && columns % perGroup == 0 ? perGroup : 0;
}

MemoryGrid::Hit MemoryGrid::hitTest(int64_t column, int64_t row) const
{
    Hit hit;
    const int64_t first = int64_t(addressDigits) + 2;
    if (row < 0 || column < first || columns == 0)
        return hit;
    const auto entryOf = [&](int64_t j) {
        const int64_t index = row * columns + j;
        hit.onEntry = true;
        hit.index = uint32_t(std::min<int64_t>(index, UINT32_MAX));
        hit.inRange = index < int64_t(count);
    };
    const int64_t text = textColumnStart();
    if (viewMode != DataOnly && column >= text && column < text + columns) {
        entryOf(column - text);
        hit.onCharacter = true;
        return hit;
    }
    if (viewMode == TextOnly)
        return hit;
    // Within the data column: the entry whose value covers the cell, if any
    // (blank separators belong to none).
    const int64_t relative = column - first;
    const int64_t perGroupCells = groupSize ? int64_t(groupSize) * (digits + 1) + 1 : 0;
    int64_t j = 0, within = 0;
    if (groupSize) {
        const int64_t group = relative / perGroupCells;
        const int64_t inGroup = relative % perGroupCells;
        j = group * groupSize + inGroup / (digits + 1);
        within = inGroup % (digits + 1);
        if (inGroup >= int64_t(groupSize) * (digits + 1))
            return hit; // the group's extra blank
    } else {
        j = relative / (digits + 1);
        within = relative % (digits + 1);
    }
    if (j >= columns || within >= digits)
        return hit;
    entryOf(j);
    hit.digit = uint32_t(within);
    return hit;
}

int64_t MemoryGridViewport::clampedPosition(int64_t position, int64_t total, int64_t visible)
{
    return std::clamp<int64_t>(position, 0, std::max<int64_t>(0, total - visible));
}

void MemoryGridViewport::ensureCellVisible(int64_t column, int64_t row)
{
    if (column < firstColumn)
        firstColumn = column;
    else if (column >= firstColumn + visibleColumns)
        firstColumn = column + 1 - visibleColumns;
    if (row < firstLine)
        firstLine = row;
    else if (row >= firstLine + visibleLines)
        firstLine = row + 1 - visibleLines;
}

int64_t MemoryGridViewport::columnAt(int x, bool flooring) const
{
    return cellDiv(int64_t(x) - 3, std::max(charWidth, 1), flooring) + firstColumn;
}

int64_t MemoryGridViewport::rowAt(int y, bool flooring) const
{
    return cellDiv(int64_t(y) - 1, std::max(lineHeight, 1), flooring) + firstLine;
}
