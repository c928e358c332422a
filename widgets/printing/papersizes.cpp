/*
 * Keeps the paper tables and looks entries up by code. Each lookup checks the range before
 * indexing, so any int may be passed. Names tell custom and unknown codes apart, while sizes go
 * through sizedPaperCode and come back as a usable entry.
 */
#include "widgets/printing/papersizes.h"

#include <array>

namespace {

// A row's position is its code, so inserting or moving rows changes what stored settings mean. The
// page preview uses the points, PrintContext the millimetres.
const std::array<PaperSize, PaperSizeCount> paperSizes{{
    {"A4", {595, 842}, {210, 297}},
    {"B5 (JIS)", {499, 709}, {176, 250}},
    {"Letter", {612, 792}, {215, 279}},
    {"Legal", {612, 1008}, {215, 355}},
    {"Executive", {540, 720}, {190, 254}},
    {"A0", {2384, 3370}, {841, 1189}},
    {"A1", {1684, 2384}, {594, 841}},
    {"A2", {1191, 1684}, {420, 594}},
    {"A3", {842, 1191}, {297, 420}},
    {"A5", {420, 595}, {148, 210}},
    {"A6", {298, 420}, {105, 148}},
    {"A7", {210, 298}, {74, 105}},
    {"A8", {147, 210}, {52, 74}},
    {"A9", {105, 147}, {37, 52}},
    {"B0", {2835, 4008}, {1000, 1414}},
    {"B1", {2004, 2835}, {707, 1000}},
    {"B10", {88, 125}, {31, 44}},
    {"B2", {1417, 2004}, {500, 707}},
    {"B3", {1001, 1417}, {353, 500}},
    {"B4", {709, 1001}, {250, 353}},
    {"B6", {354, 499}, {125, 176}},
    {"B7", {249, 354}, {88, 125}},
    {"B8", {176, 249}, {62, 88}},
    {"B9", {125, 176}, {44, 62}},
    {"Envelope C5", {462, 649}, {163, 229}},
    {"Envelope #10", {298, 683}, {105, 241}},
    {"Envelope DL", {312, 624}, {110, 220}},
    {"Folio", {595, 935}, {210, 330}},
    {"Ledger", {1225, 791}, {432, 279}},
    {"Tabloid", {791, 1225}, {279, 432}},
}};

const std::array<const char *, 13> paperSources{
    "Only One", "Lower", "Middle", "Manual", "Envelope", "Envelope (Manual)", "Automatically Select",
    "Tractor", "Small Format", "Large format", "Large Capacity", "Cassette", "Form Source",
};

} // namespace

QString paperSizeName(int code)
{
    if (code >= 0 && code < PaperSizeCount)
        return QString::fromLatin1(paperSizes[size_t(code)].name);
    // The custom code is the first one past the table; a further row would take it over.
    if (code == CustomPaperSize)
        return QStringLiteral("Custom");
    return QStringLiteral("Unknown");
}

QString paperSourceName(int code)
{
    if (code >= 0 && code < int(paperSources.size()))
        return QString::fromLatin1(paperSources[size_t(code)]);
    return QStringLiteral("Unknown");
}

int sizedPaperCode(int code)
{
    // 29 stays 29, while 30 and -1 both become 0.
    return code >= 0 && code < PaperSizeCount ? code : FallbackPaperSize;
}

const PaperSize &paperSize(int code)
{
    // Refers into the constant table, so callers own nothing.
    return paperSizes[size_t(sizedPaperCode(code))];
}
