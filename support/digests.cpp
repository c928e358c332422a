/*
 * Computes a table-driven CRC-32 and converts between bytes and Base64 text. A checksum runs
 * through crc32Init, any number of crc32Update calls that each take the previous result, and
 * crc32Final; crc32 does this in one call. For decoding, base64DecodedLength gives the byte count
 * that sizes the buffer and is then passed to base64Decode, which does not work out the length
 * itself. The tables are built at compile time and nothing here keeps changing state.
 */
#include "support/digests.h"

#include <array>
#include <cstring>

namespace {

// Slicing-by-8 tables for the most-significant-bit-first CRC: table[0] is the
// classic byte table; table[k][i] is table[k-1][i] advanced by one zero byte.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// The byte table must be complete before the others, since each of them is derived through it. For
// i = 1, seven shifts bring the bit to the top and the eighth folds in the polynomial, so t[0][1]
// is 0x04C11DB7.
constexpr CrcTables makeCrcTables()
{
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        t[0][i] = c;
    }
    for (int k = 1; k < 8; ++k) {
        for (uint32_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    }
    return t;
}

constexpr CrcTables crcTables = makeCrcTables();

// Assembling single bytes makes the result independent of the host's byte order and of alignment.
inline uint32_t loadBE32(const unsigned char *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

const char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 0;
}

} // namespace

uint32_t crc32Init()
{
    return 0xFFFFFFFFu;
}

uint32_t crc32Update(const void *bytes, size_t length, uint32_t crc)
{
    const unsigned char *p = static_cast<const unsigned char *>(bytes);
    const auto &t = crcTables;
    for (; length >= 8; length -= 8, p += 8) {
        // The running value overlaps only the first four bytes. The first byte has seven more
        // behind it in the block and so uses t[7]; the last has none and uses t[0].
        const uint32_t c = crc ^ loadBE32(p);
        crc = t[7][c >> 24] ^ t[6][(c >> 16) & 0xFF] ^ t[5][(c >> 8) & 0xFF] ^ t[4][c & 0xFF]
              ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    // Handles the up to seven bytes left over with the same running value, so data may be split
    // between calls at any point.
    for (; length; --length, ++p)
        crc = (crc << 8) ^ t[0][(crc >> 24) ^ *p];
    return crc;
}

uint32_t crc32Final(uint32_t running)
{
    return ~running;
}

uint32_t crc32(const void *bytes, size_t length)
{
    // Matches what the full computation gives, as the complement of all ones is 0, and leaves the
    // pointer unused.
    if (length == 0)
        return 0;
    return crc32Final(crc32Update(bytes, length, crc32Init()));
}

int base64EncodedSize(int n)
{
    // Rounds up to whole groups of three: 4 bytes give 6 / 3 * 4 + 1 = 9, and 0 bytes give 1 for
    // the terminator.
    return (n + 2) / 3 * 4 + 1;
}

bool base64Encode(char *out, const unsigned char *bytes, int count)
{
    int i = 0;
    for (; i + 3 <= count; i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        *out++ = base64Alphabet[v >> 18];
        *out++ = base64Alphabet[(v >> 12) & 63];
        *out++ = base64Alphabet[(v >> 6) & 63];
        *out++ = base64Alphabet[v & 63];
    }
    const int rest = count - i;
    if (rest > 0) {
        // The second byte is read only if it exists. A single byte 0x4D becomes 0x4D0000, whose
        // top sextets 19 and 16 give "TQ==".
        const uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        *out++ = base64Alphabet[v >> 18];
        *out++ = base64Alphabet[(v >> 12) & 63];
        *out++ = rest == 2 ? base64Alphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = 0;
    return true;
}

int base64DecodedLength(const char *text)
{
    const size_t length = text ? std::strlen(text) : 0;
    if (length == 0 || length % 4 != 0)
        return -1;
    int bytes = static_cast<int>(length / 4 * 3);
    // The second-last character is tested first because '=' there means two padding characters:
    // "TQ==" gives 3 - 2 = 1.
    if (text[length - 2] == '=')
        bytes -= 2;
    else if (text[length - 1] == '=')
        bytes -= 1;
    return bytes;
}

bool base64Decode(unsigned char *out, const char *text, int byteCount)
{
    if (byteCount < 1)
        return false;
    const char *p = text ? text : "";
    // Next character's value; stays on the terminator once reached.
    auto next = [&p]() -> uint32_t {
        if (!*p)
            return 0;
        return static_cast<uint32_t>(base64Value(static_cast<unsigned char>(*p++)));
    };
    int remaining = byteCount;
    while (remaining >= 3) {
        // Separate statements fix the order of the next() calls; within one expression the
        // characters could be taken in any order.
        uint32_t v = next() << 18;
        v |= next() << 12;
        v |= next() << 6;
        v |= next();
        *out++ = static_cast<unsigned char>(v >> 16);
        *out++ = static_cast<unsigned char>(v >> 8);
        *out++ = static_cast<unsigned char>(v);
        remaining -= 3;
    }
    // One remaining byte needs two characters and two bytes need three, so padding is not read
    // here. "TQ" gives 19 << 18 | 16 << 12 = 0x4D0000, whose top byte is 0x4D.
    if (remaining > 0) {
        uint32_t v = next() << 18;
        v |= next() << 12;
        if (remaining == 2)
            v |= next() << 6;
        *out++ = static_cast<unsigned char>(v >> 16);
        if (remaining == 2)
            *out++ = static_cast<unsigned char>(v >> 8);
    }
    return true;
}
