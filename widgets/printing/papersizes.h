#pragma once

// The printing paper sizes and paper sources. A page size is a code 0 to 29;
// each code has a name and the upright size in points (1/72 inch, width
// before height) and in millimetres. These codes are the IDE's own (they are
// stored in "Environment/Printing/Page Size") and are not the toolkit's page
// size ids: sizes always come from this table.

#include <QSize>
#include <QString>

struct PaperSize
{
    const char *name;
    QSize points;
    QSize millimetres;
};

// Codes 0 to LastPaperSize have a size.
inline constexpr int PaperSizeCount = 30;
inline constexpr int LastPaperSize = PaperSizeCount - 1;
// The code that names a size not in the table.
inline constexpr int CustomPaperSize = 30;
// The size used for a code without one ("A4").
inline constexpr int FallbackPaperSize = 0;

// "Custom" for 30, "Unknown" for any other code outside the table.
QString paperSizeName(int code);
// "Only One" to "Form Source" for 0 to 12, else "Unknown".
QString paperSourceName(int code);
// The code itself when it has a size, else FallbackPaperSize: a damaged
// setting never reaches a division by a zero page size.
int sizedPaperCode(int code);
// The entry of sizedPaperCode(code).
const PaperSize &paperSize(int code);
