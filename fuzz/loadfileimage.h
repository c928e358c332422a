#pragma once

// The load-file harnesses make each file's image contiguous when its span
// fits: up to 64 MiB, which the sanitizers fill in a few tens of
// milliseconds, so that an input stays well within the fuzzer's time-out per
// input (-timeout) whatever its sections. Larger spans, up to the reader's
// own bound (LoadFileInterface::maxContiguousSpan), cost seconds each; their
// refusal and the bound have tests of their own.

#include "target/loadfile.h"

#include <cstdint>

constexpr std::uint64_t fuzzImageLimit = std::uint64_t(64) << 20;
static_assert(fuzzImageLimit <= LoadFileInterface::maxContiguousSpan);

// Whether the bytes from the lowest section address to the highest section
// end are at most fuzzImageLimit (false for no sections or an empty span).
inline bool fitsFuzzImage(const LoadFileSections &sections)
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    return sections.addressBounds(low, high) && high > low && high - low <= fuzzImageLimit;
}
