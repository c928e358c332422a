#pragma once

#include "debugwindows/model/memoryviewtypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class MemoryEntryBuffer;
struct MemoryGrid;

// The texts of a memory view: values and addresses, parsing typed values,
// the text column's characters, the clipboard forms and the tool tips.
namespace MemoryText {

using ViewType = MemoryViewTypes::ViewType;

// A value of `unitSize` bytes in a base, upper case; SignedDecimal
// sign-extends from the unit size. With `pad` right-aligned to `width` with
// "0" (zeroPad) or " ".
QString formatValue(uint64_t value, ViewType type, uint32_t unitSize, bool zeroPad, bool pad, int width);
// Upper-case hexadecimal, padded with "0" to `digits`.
QString formatAddress(uint64_t address, uint32_t digits);
// A typed value in the base's radix: signed 64-bit for SignedDecimal (as
// the unsigned bit pattern), unsigned otherwise; none for text that does
// not parse.
std::optional<uint64_t> parseValue(const QString &text, ViewType type);
// Whether a value fits an entry: SignedDecimal -2^(8u-1) <= v < 2^(8u-1)
// (every signed 64-bit value fits 8 bytes), otherwise (v & valueMask) == v.
bool valueFits(uint64_t value, ViewType type, uint32_t unitSize, uint64_t valueMask);

// Whether the character of a code may be drawn in one cell; the widget
// answers from its font, the headless default accepts every code.
using GlyphFits = std::function<bool(QChar)>;
// The text column's character of an entry: the low 16 bits as a UTF-16 code,
// "." above 32 bits, for codes that do not print and (units above a byte)
// for glyphs wider or taller than a cell; "-" for an unreadable entry.
QChar displayCharacter(const MemoryEntry &entry, uint32_t unitSize, const GlyphFits &fits = {});

// What the clipboard texts need of the view besides its entries.
struct TextForm
{
    ViewType type = MemoryViewTypes::Hexadecimal;
    bool zeroPad = true;
    // The entry being typed as a whole number and its text (-1: none).
    int64_t editIndex = -1;
    QString editText;
    GlyphFits fits;
};

// The selected entries in display order. An end outside the displayed range
// stands for the first or last slot. In the text area one character per
// entry ("." also for 0), else the values padded to the digits (not in the
// decimal bases) or the placeholder, separated by single blanks.
QString copySelection(const MemoryEntryBuffer &buffer, const MemoryGrid &grid, const MemorySelectionRange &selection,
                      MemoryViewTypes::CursorArea area, const TextForm &form);
// The lines as painted from line `firstLine` (at most `maximumLines`, -1 for
// all): the address, two blanks, the values with the group blanks, two
// blanks and the characters; each line ends with "\n".
QString copyText(const MemoryEntryBuffer &buffer, const MemoryGrid &grid, const TextForm &form, int64_t firstLine = 0,
                 int64_t maximumLines = -1);

// The error badge of a view asked for more than a dump may hold.
QString rangeTooLargeText(uint64_t bytes);

// The value part of a tip: one row per enabled base (binary, octal,
// decimal, unsigned, hexadecimal in that order), empty when none is.
struct TipBases
{
    bool binary = false, octal = false, decimal = false, unsignedDecimal = false, hexadecimal = false;
};
QString valueTipHtml(uint64_t address, uint32_t addressDigits, uint64_t value, uint32_t unitSize, const TipBases &bases,
                     const QString &mutedColorName);
// The selection part of a tip, for the entry-aligned range low ... high.
QString selectionTipHtml(uint64_t low, uint64_t high, uint32_t addressDigits);
// The entry-aligned ends of a selection: the low end rounded down to a unit,
// the high end with its low bits set.
void alignedSelection(const MemorySelectionRange &selection, uint32_t unitSize, uint64_t &low, uint64_t &high);

} // namespace MemoryText
