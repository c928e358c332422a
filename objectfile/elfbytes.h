#pragma once

#include <cstdint>

// Stores the low `count` bytes of a value in the given byte order: the writing
// side of DataCursor, used when a loaded image is saved back. The caller has
// checked that the bytes lie inside the image.
inline std::uint8_t *putUnsigned(std::uint8_t *at, std::uint64_t value, int count, bool bigEndian)
{
    for (int i = 0; i < count; ++i) {
        const int shift = 8 * (bigEndian ? count - 1 - i : i);
        at[i] = static_cast<std::uint8_t>(value >> shift);
    }
    return at + count;
}
