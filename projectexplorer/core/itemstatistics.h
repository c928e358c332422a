#pragma once

// The code and data sizes a project row shows in its two size columns: the
// record measured from an object file, the two column measures, the cell
// text and its colour. Pure functions of the record and the settings the
// row passes in, so that they are tested without a display.

#include <QString>

#include <cstdint>

struct ItemStatistics
{
    enum State { Unknown = 0, Unavailable = 1, Known = 2 };
    std::int64_t code = 0;
    std::int64_t data = 0;
    std::int64_t readOnlyData = 0;
    int state = Unknown;

    bool isKnown() const { return state == Known; }
    static ItemStatistics known(std::int64_t code, std::int64_t data, std::int64_t readOnlyData)
    {
        return {code, data, readOnlyData, Known};
    }
};

// "Environment/Project Explorer/Statistics ..." and "Environment/Size
// Display Unit" as the columns use them.
struct StatisticsDisplay
{
    bool shown = true;
    // Read-only data counts as code (else as data).
    bool readOnlyWithCode = false;
    // 0: plain number with thousands separators; otherwise a size with a
    // unit prefix in `unitStyle` (0 "k", 1 "K", 2 "ki").
    int format = 0;
    int unitStyle = 0;
};

// Column 1 measures code, column 2 data; other columns measure nothing.
std::int64_t statisticsMeasure(const ItemStatistics &statistics, int column, const StatisticsDisplay &display);

// The cell text of column 1 or 2: the change since the snapshot with its
// sign when both records are known and differ, else the current size; a
// zero size is three blanks. Folders put the text in brackets.
QString statisticsText(const ItemStatistics &current, const ItemStatistics &previous, int column, bool folder,
                       const StatisticsDisplay &display);

// Growth orange, shrinkage green, anything else blue, as 0xRRGGBB.
std::uint32_t statisticsColour(const ItemStatistics &current, const ItemStatistics &previous, int column,
                      const StatisticsDisplay &display);

// Sizes of an object file's sections: executable sections are code,
// allocated read-only sections read-only data, allocated writable sections
// and common symbols data. A missing, unreadable or non-ELF file answers the
// state Unavailable with zero sizes.
ItemStatistics measureObjectFile(const QString &path);
