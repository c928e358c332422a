#pragma once

// Character classes of the colouring parsers: fixed tables equal to the C
// locale's, so that colouring never depends on the process locale (Qt sets
// it from the environment). Code units from 0x80 upward are in no class.

#include <QtGlobal>

namespace CodeEditCharClass {

enum : unsigned char { Letter = 0x1, Digit = 0x2, Space = 0x4, Punct = 0x8, HexDigit = 0x10 };

constexpr unsigned char classify(int c)
{
    unsigned char bits = 0;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        bits |= Letter;
    if (c >= '0' && c <= '9')
        bits |= Digit | HexDigit;
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
        bits |= HexDigit;
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        bits |= Space;
    if (c > 0x20 && c < 0x7F && !(bits & (Letter | Digit)))
        bits |= Punct;
    return bits;
}

struct Table
{
    unsigned char bits[128];
    constexpr Table() : bits()
    {
        for (int c = 0; c < 128; ++c)
            bits[c] = classify(c);
    }
};

inline constexpr Table table;

constexpr bool has(ushort c, unsigned char bits)
{
    return c < 128 && (table.bits[c] & bits);
}

constexpr bool isLetter(ushort c) { return has(c, Letter); }
constexpr bool isDigit(ushort c) { return has(c, Digit); }
constexpr bool isLetterOrDigit(ushort c) { return has(c, Letter | Digit); }
constexpr bool isSpace(ushort c) { return has(c, Space); }
constexpr bool isPunct(ushort c) { return has(c, Punct); }
constexpr bool isHexDigit(ushort c) { return has(c, HexDigit); }
// White space or the editor's visible tab (U+00BB) and space (U+00B7) marks.
constexpr bool isBlank(ushort c) { return isSpace(c) || c == 0xBB || c == 0xB7; }

} // namespace CodeEditCharClass
