#pragma once

// Small arithmetic shared by the code that walks target memory in chunks:
// every result lets a loop advance by at least one byte, and nothing wraps
// at the top of the 64-bit address space.

#include "support/hexception.h"
#include "support/memoryrange.h"
#include "target/targetmemoryinterface.h"

#include <algorithm>
#include <cstdint>

// The last address of a run of `size` bytes (the address itself for 0),
// kept at the top of the address space where the run would wrap.
inline uint64_t chunkLastAddress(uint64_t address, uint32_t size)
{
    const uint64_t span = size == 0 ? 0 : uint64_t(size) - 1;
    return span > ~uint64_t(0) - address ? ~uint64_t(0) : address + span;
}

// The piece of `remaining` bytes that one access takes under the memory's
// limit. A limit of 0 would never let the work advance, so it throws.
inline uint32_t chunkLength(uint32_t remaining, uint32_t limit)
{
    if (limit == 0)
        throw HException("The target memory accepts no bytes per access.");
    return std::min(remaining, limit);
}

// The bytes from `address` to the end of `range` (which holds it), at most
// `remaining` (not 0); also for a range that ends at the last address.
inline uint32_t chunkRestOfRange(const MemoryRange &range, uint64_t address, uint32_t remaining)
{
    const uint64_t after = range.high() - address;
    return after >= uint64_t(remaining) - 1 ? remaining : uint32_t(after + 1);
}

// The memory, or HException "no target memory" for a target without one.
inline TargetMemoryInterface &requireTargetMemory(TargetMemoryInterface *memory)
{
    if (!memory)
        throw HException("no target memory");
    return *memory;
}
