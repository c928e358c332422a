/*
 * Converts between bytes and several text forms. The readers share hexDigitValue but treat
 * separators differently: hexTextToBytes lets them end a byte, packHexDigits skips them, and
 * parseByteList expects whole C constants between them. The dump and array functions build a
 * string first, and their print versions only write that string to stdout. Output buffers belong
 * to the caller, who must make them large enough.
 */
#include "support/hextext.h"

#include <cstdio>
#include <cstring>

namespace {

const char upperDigits[] = "0123456789ABCDEF";

bool isHexDigit(char c)
{
    int v;
    return hexDigitValue(c, &v);
}

// A C integer constant at p as strtoul with base 0 reads it: "0x" and hex
// digits, a leading 0 and octal digits, or decimal digits. Returns the end of
// the number (p itself when there is none).
const char *readCNumber(const char *p, unsigned long long *value)
{
    // A long number wraps modulo a power of two, which leaves the low eight bits kept by
    // parseByteList unaffected.
    unsigned long long v = 0;
    const char *q = p;
    if (*q >= '1' && *q <= '9') {
        for (; *q >= '0' && *q <= '9'; ++q)
            v = v * 10 + unsigned(*q - '0');
    } else if (*q == '0') {
        ++q;
        int digit;
        // The 'x' counts only with a hexadecimal digit behind it. Otherwise the number is a plain
        // 0 that ends before the 'x'.
        if ((*q == 'x' || *q == 'X') && hexDigitValue(q[1], &digit)) {
            for (++q; hexDigitValue(*q, &digit); ++q)
                v = v * 16 + unsigned(digit);
        } else {
            for (; *q >= '0' && *q <= '7'; ++q)
                v = v * 8 + unsigned(*q - '0');
        }
    }
    *value = v;
    return q;
}

} // namespace

int bytesToHexText(const unsigned char *bytes, char *output, int count, bool spaced)
{
    char *out = output;
    for (int i = 0; i < count; ++i) {
        // The blank goes before every pair but the first, so none trails: three bytes give 8
        // characters, as in "01 02 FF".
        if (spaced && i > 0)
            *out++ = ' ';
        *out++ = upperDigits[bytes[i] >> 4];
        *out++ = upperDigits[bytes[i] & 15];
    }
    *out = 0;
    return static_cast<int>(out - output);
}

// The value is written only on success, so it must not be read after false.
bool hexDigitValue(char ch, int *value)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= '0' && c <= '9')
        *value = c - '0';
    else if (c >= 'A' && c <= 'F')
        *value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        *value = c - 'a' + 10;
    else
        return false;
    return true;
}

int hexTextToBytes(const char *text, unsigned char *output, int length, int limit)
{
    if (!text)
        return 0;
    // -1 is the only negative length with a meaning; others convert nothing.
    if (length < 0 && length != -1)
        return 0;
    const size_t n = length == -1 ? std::strlen(text) : static_cast<size_t>(length);
    if (n == 0)
        return 0;
    int count = 0;
    bool pending = false;
    unsigned byte = 0;
    // "1 23 4" gives 01, 23 and 04: the blank closes the lone 1, the pair completes itself, and
    // the last 4 is stored after the loop. "123" gives 12 and 03.
    for (size_t i = 0; i < n; ++i) {
        // The limit counts bytes, not digits, and is tested before each character, so a limit of 0
        // stores nothing.
        if (limit >= 0 && count >= limit)
            return count;
        int digit;
        if (hexDigitValue(text[i], &digit)) {
            if (pending) {
                byte = byte * 16 + unsigned(digit);
                if (output)
                    output[count] = static_cast<unsigned char>(byte);
                // Counted without an output too, so a first call with null can size the buffer for
                // a second.
                ++count;
                pending = false;
            } else {
                byte = unsigned(digit);
                pending = true;
            }
        } else if (pending) {
            if (output)
                output[count] = static_cast<unsigned char>(byte);
            ++count;
            pending = false;
        }
    }
    if (pending && (limit < 0 || count < limit)) {
        if (output)
            output[count] = static_cast<unsigned char>(byte);
        ++count;
    }
    return count;
}

int packHexDigits(const char *text, unsigned char *output)
{
    if (!text)
        return 0;
    int digits = 0;
    for (const char *p = text; *p; ++p) {
        int digit;
        // Skipping leaves the digit count alone, so a pair may span other characters: "1 2" is the
        // single byte 12 here but two bytes in hexTextToBytes.
        if (!hexDigitValue(*p, &digit))
            continue;
        if (output) {
            const int at = digits / 2;
            // An even-numbered digit assigns the whole byte and the next one is merged in, so the
            // output need not be zeroed beforehand. A digit that is the last character of the text
            // stays in the low half: "123" packs to 12 and 03.
            if (digits % 2 == 0)
                output[at] = static_cast<unsigned char>(p[1] == 0 ? digit : digit << 4);
            else
                output[at] = static_cast<unsigned char>(output[at] | digit);
        }
        ++digits;
    }
    return (digits + 1) / 2;
}

int parseByteList(const char *text, unsigned char *output, int limit, int *errorOffset)
{
    if (!text || limit <= 0)
        return 0;
    auto fail = [&](const char *at) {
        if (errorOffset)
            *errorOffset = static_cast<int>(at - text);
        return -1;
    };
    int count = 0;
    const char *p = text;
    // Reading stops as soon as the limit is reached; the text behind that point is not checked.
    while (*p && count < limit) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80) {
            ++p;
        } else if (isHexDigit(*p)) {
            unsigned long long value;
            const char *end = readCNumber(p, &value);
            // Hexadecimal needs its prefix: "FF" fails here, while "0xFF" is read as 255.
            if (end == p)  // a hex letter where a number should begin
                return fail(p);
            // Only the low eight bits survive, so 300 is stored as 44.
            output[count++] = static_cast<unsigned char>(value);
            p = end;
        } else if (c == '\'') {
            if (!p[1])
                return fail(p);
            output[count++] = static_cast<unsigned char>(p[1]);
            // Steps over the closing quote without checking it. At the end of the text there is
            // none, and a step of 3 would jump past the zero byte.
            p += p[2] ? 3 : 2;
        } else if (c == '"') {
            // The end of the text closes an unfinished string without an error.
            for (++p; *p && *p != '"' && count < limit; ++p)
                output[count++] = static_cast<unsigned char>(*p);
            if (*p == '"')
                ++p;
        } else {
            ++p;
        }
    }
    return count;
}

std::string hexDumpText(int length, const unsigned char *bytes)
{
    if (length < 0)
        length = 0;
    std::string out;
    // A line has 16 * 3 characters of hex, 2 blanks, 16 characters of text and a line end: 67.
    out.reserve(static_cast<size_t>(length / 16 + 1) * 67);
    char cell[4];
    // The <= always adds the line after the last full one: 16 bytes give two lines, the second
    // blank, and length 0 gives one blank line.
    for (int line = 0; line <= length / 16; ++line) {
        const int start = line * 16;
        for (int col = 0; col < 16; ++col) {
            if (start + col < length) {
                std::snprintf(cell, sizeof cell, " %02X", bytes[start + col]);
                out += cell;
            } else {
                // Missing bytes are padded to the width of a cell, which keeps the text column
                // aligned on a short line.
                out += "   ";
            }
        }
        out += "  ";
        for (int col = 0; col < 16; ++col) {
            if (start + col < length) {
                const unsigned char b = bytes[start + col];
                out += (b >= 0x20 && b < 0x7F) ? char(b) : '.';
            } else {
                out += ' ';
            }
        }
        out += '\n';
    }
    return out;
}

void printHexDump(int length, const unsigned char *bytes)
{
    std::fputs(hexDumpText(length, bytes).c_str(), stdout);
}

std::string cArrayText(const char *name, int length, const unsigned char *bytes)
{
    std::string out = "unsigned char ";
    out += name ? name : "";
    out += "[] = {\n";
    char cell[8];
    for (int i = 0; i < length; ++i) {
        std::snprintf(cell, sizeof cell, i + 1 < length ? " 0x%02X," : " 0x%02X", bytes[i]);
        out += cell;
        // Either condition ends the line, so a sixteenth byte that is also the last yields one
        // line end, not two.
        if (i % 16 == 15 || i + 1 == length)
            out += '\n';
    }
    out += "};\n";
    return out;
}

void printCArray(const char *name, int length, const unsigned char *bytes)
{
    std::fputs(cArrayText(name, length, bytes).c_str(), stdout);
}
