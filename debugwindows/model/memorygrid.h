#pragma once

#include "debugwindows/model/memoryviewtypes.h"

#include <cstdint>

// The character-cell layout of a memory view: one line per row of memory
// with an address column (A cells and two blanks), a data column of values
// of d cells each followed by a blank (and one more after each group) and a
// text column of one cell per entry. Cell numbers, line widths and counts
// are 64-bit: 256 columns of 64-digit binary values at any scroll position
// stay exact.
struct MemoryGrid : MemoryViewTypes
{
    uint32_t addressDigits = 8;
    uint32_t digits = 2;
    uint32_t columns = 16;
    uint32_t groupSize = 0;
    uint32_t count = 0;
    uint32_t unitSize = 1;
    ViewMode viewMode = DataAndText;

    // The largest number of entries on a line.
    static constexpr uint32_t maximumColumns = 256;

    // Characters of one value in a base and unit size.
    static uint32_t digitsFor(ViewType type, uint32_t unitSize);
    // The radix a base parses and formats in.
    static uint32_t radixOf(ViewType type);

    // Blank cells between groups on one line.
    int64_t groupGaps() const { return groupSize && columns ? (columns - 1) / groupSize : 0; }
    int64_t lineWidth() const;
    // The first cell of entry `j` of a line in the data column.
    int64_t dataCellStart(uint32_t j) const;
    // The first cell of the text column, and the cell of entry `j` in it.
    int64_t textColumnStart() const;
    int64_t textCell(uint32_t j) const { return textColumnStart() + j; }
    int64_t totalLines() const { return count && columns ? (int64_t(count) - 1) / columns + 1 : 0; }

    // The entries that fit `visibleColumns` cells, 0 to 256; with
    // `groupAutoColumns` a power of two whose line fits.
    uint32_t automaticColumns(int64_t visibleColumns, bool groupAutoColumns) const;
    // Entries per group (groups end every 8 bytes); 0 for no groups, as for
    // automatic columns without `groupAutoColumns`.
    static uint32_t groupSizeFor(uint32_t columns, uint32_t unitSize, bool autoColumns, bool groupAutoColumns);

    // What a character cell shows: an entry's digit (data column) or its
    // character (text column), or nothing.
    struct Hit
    {
        bool onEntry = false;      // a digit or a character of some entry
        bool onCharacter = false;  // in the text column
        bool inRange = false;      // the entry is displayed (index < count)
        uint32_t index = 0;        // the entry, counted from the first displayed one
        uint32_t digit = 0;        // the digit under the cell (data column)
    };
    Hit hitTest(int64_t column, int64_t row) const;
};

// Scroll positions of a grid in lines and cells, and the pixel mapping of
// cells: a cell's left edge is at 3 + charWidth x (column - firstColumn),
// its top at 1 + lineHeight x (row - firstLine).
struct MemoryGridViewport
{
    int64_t firstLine = 0;
    int64_t firstColumn = 0;
    int64_t visibleLines = 0;
    int64_t visibleColumns = 0;
    int charWidth = 1;
    int lineHeight = 1;

    // Clamped to 0 ... max(0, total - visible).
    static int64_t clampedPosition(int64_t position, int64_t total, int64_t visible);
    // Scrolls the least that shows the cell.
    void ensureCellVisible(int64_t column, int64_t row);
    int64_t cellLeft(int64_t column) const { return 3 + int64_t(charWidth) * (column - firstColumn); }
    int64_t cellTop(int64_t row) const { return 1 + int64_t(lineHeight) * (row - firstLine); }
    // The cell under a pixel, flooring (also left of or above the view) or,
    // for the tool tips, truncating toward zero.
    int64_t columnAt(int x, bool flooring = true) const;
    int64_t rowAt(int y, bool flooring = true) const;
};
