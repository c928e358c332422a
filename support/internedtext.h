#pragma once

#include <cstdint>
#include <ostream>
#include <string>

// A process-wide table of interned texts: each distinct byte run is stored
// once, so names compare by pointer and are kept without copies. Entries live
// until the process ends. The table is locked: any thread may intern.
struct InternedText
{
    uint32_t hash;
    const char *text;  // the bytes, followed by a zero byte
    int length;        // number of bytes, the zero not counted
    InternedText *next;
};

// Modes of internText: internTakeAsGiven keeps the bytes exactly (zero bytes
// included). Otherwise the text (up to a zero byte within length) is
// converted first: the low four bits 0 upper-case it, 1 lower-case it, others
// keep the case; the high four bits 0x10 turn '\' into '/', 0x20 turn '/' into
// '\', others change no separator.
enum InternMode {
    internUpperCase = 0x00,
    internLowerCase = 0x01,
    internTakeAsGiven = 0x02,
    internKeepCase = 0x03,
    internToSlash = 0x10,
    internToBackslash = 0x20,
};

// The unique entry for the (converted) bytes; a negative length means up to
// the zero byte.
const InternedText *internText(const char *bytes, int length, int mode);
// The interned bytes of the text's hexadecimal digit pairs (hexTextToBytes
// rules, no limit).
const InternedText *internHexText(const char *text, int length);
// The interned decimal text of the value.
const InternedText *decimalText(int64_t value);

// A line in a file whose name is interned.
struct SourceLocation
{
    int line = 0;
    const InternedText *file = nullptr;

    // "<file>(<line>)"; "<no file>(<line>)" without a file.
    std::string toString() const;
};

std::ostream &operator<<(std::ostream &stream, const SourceLocation &location);
