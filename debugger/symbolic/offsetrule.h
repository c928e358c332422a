#pragma once

#include <cstdint>

// Where a program image loaded with an offset puts an address: addresses
// below the limit move by the offset, the others stay. A limit of 0 wraps to
// the largest address, so every address moves. All arithmetic is 64-bit.
inline std::uint64_t movedAddress(std::uint64_t address, std::uint64_t offset, std::uint64_t limit)
{
    return address <= limit - 1 ? address + offset : address;
}
