/*
 * Reads and writes integers and bit fields byte by byte, so the host's byte order and the buffer's
 * alignment do not matter. The fixed-size functions forward to getUintN() and putUintN(), which
 * the bit-field functions also use to load and store the unit. Both bit-field functions place the
 * field with fieldShift(), so a write changes the bits that a read with the same arguments
 * returns.
 */
#include "support/byteorder.h"

namespace {

// Wide enough for a unit of 8 bytes plus the byte that follows it.
using Wide = unsigned __int128;

uint64_t widthMask(int width)
{
    // Shifting a 64-bit value by 64 is undefined, so the full width is handled apart. A width of 5
    // gives 31.
    return width >= 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
}

// Bit position of the field's least significant bit inside the working value
// (unit, plus the following byte above it when `extraByte`), or -1 when the
// field does not fit.
int fieldShift(int n, int bitOffset, int width, bool fromLow, bool &extraByte)
{
    extraByte = false;
    int shift;
    if (fromLow) {
        shift = bitOffset;
    } else {
        // A field of 8 bits at offset -4 in a 4-byte unit gets shift 32 - 8 + 4 = 28: its upper
        // bits come from the following byte. The remainder keeps its sign, so -4 stays -4, while
        // 35 acts as 3.
        extraByte = bitOffset < 0;
        shift = n * 8 - width - bitOffset % (n * 8);
    }
    const int bits = n * 8 + (extraByte ? 8 : 0);
    if (shift < 0 || shift + width > bits)
        return -1;
    return shift;
}

bool validField(int n, int width)
{
    return n >= 1 && n <= 8 && width >= 1 && width <= 64;
}

} // namespace

uint64_t getUintN(const unsigned char *buffer, int offset, int n, bool big)
{
    if (n <= 0)
        return 0;
    const unsigned char *p = buffer + offset;
    int used = n > 8 ? 8 : n;
    // In big-endian order the excess bytes come first, so they are skipped to reach the eight
    // least significant ones.
    if (big)
        p += n - used;
    uint64_t value = 0;
    if (big) {
        for (int i = 0; i < used; ++i)
            value = (value << 8) | p[i];
    } else {
        for (int i = used - 1; i >= 0; --i)
            value = (value << 8) | p[i];
    }
    return value;
}

void putUintN(unsigned char *buffer, int offset, uint64_t value, int n, bool big)
{
    if (n <= 0)
        return;
    unsigned char *p = buffer + offset;
    for (int i = 0; i < n; ++i) {
        // i counts from the least significant byte. Beyond the eighth the shift would reach 64
        // bits, which is undefined, so zero is stored.
        const unsigned char byte = i < 8 ? static_cast<unsigned char>(value >> (8 * i)) : 0;
        p[big ? n - 1 - i : i] = byte;
    }
}

uint16_t getUint16(const unsigned char *buffer, int offset, bool big)
{
    return static_cast<uint16_t>(getUintN(buffer, offset, 2, big));
}

uint32_t getUint32(const unsigned char *buffer, int offset, bool big)
{
    return static_cast<uint32_t>(getUintN(buffer, offset, 4, big));
}

uint64_t getUint64(const unsigned char *buffer, int offset, bool big)
{
    return getUintN(buffer, offset, 8, big);
}

void putUint16(unsigned char *buffer, int offset, uint16_t value, bool big)
{
    putUintN(buffer, offset, value, 2, big);
}

void putUint32(unsigned char *buffer, int offset, uint32_t value, bool big)
{
    putUintN(buffer, offset, value, 4, big);
}

void putUint64(unsigned char *buffer, int offset, uint64_t value, bool big)
{
    putUintN(buffer, offset, value, 8, big);
}

// For the byte 0xB4, offset 2 and width 3, counting from the top gives shift 3 and the result 6;
// counting from the low end gives shift 2 and the result 5.
uint64_t getBitField(const unsigned char *buffer, int offset, int n, int bitOffset, int width,
                     bool big, bool fromLow)
{
    if (!validField(n, width))
        return 0;
    bool extraByte;
    const int shift = fieldShift(n, bitOffset, width, fromLow, extraByte);
    if (shift < 0)
        return 0;
    Wide working = getUintN(buffer, offset, n, big);
    // The following byte is read only when the field reaches into it, so other fields need no byte
    // beyond the unit.
    if (extraByte)
        working |= Wide(buffer[offset + n]) << (n * 8);
    return static_cast<uint64_t>(working >> shift) & widthMask(width);
}

void putBitField(unsigned char *buffer, int offset, uint64_t value, int n, int bitOffset,
                 int width, bool big, bool fromLow)
{
    if (!validField(n, width))
        return;
    bool extraByte;
    const int shift = fieldShift(n, bitOffset, width, fromLow, extraByte);
    if (shift < 0)
        return;
    Wide working = getUintN(buffer, offset, n, big);
    if (extraByte)
        working |= Wide(buffer[offset + n]) << (n * 8);
    // The mask protects the neighbouring bits and drops value bits above the width. Writing 1 into
    // 0xB4 at shift 3, width 3, uses mask 0x38 and gives 0x8C.
    const Wide mask = Wide(widthMask(width)) << shift;
    working = (working & ~mask) | ((Wide(value) << shift) & mask);
    // The unit goes back in its own byte order and the following byte on its
    // own, so that a big-endian unit keeps its place (the inverse of the read).
    putUintN(buffer, offset, static_cast<uint64_t>(working), n, big);
    if (extraByte)
        buffer[offset + n] = static_cast<unsigned char>(working >> (n * 8));
}

uint32_t getUintBE(const unsigned char *bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void putUintBE(unsigned char *bytes, int count, uint32_t value)
{
    // Fills from the last byte backwards, so a short count keeps the low end: 0x12345678 in two
    // bytes is stored as 56 78.
    for (int i = count - 1; i >= 0; --i) {
        bytes[i] = static_cast<unsigned char>(value);
        value = count - i < 4 ? value >> 8 : 0;
    }
}
