#pragma once

#include <algorithm>

// The middle value of a benchmark's repeated runs (the upper middle one of
// an even number), which one slow run does not move.
template<typename List>
auto median(List values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
