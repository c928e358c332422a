#pragma once

#include <cstddef>
#include <cstdint>

// Splits the bytes, as UTF-8 text, at the first NUL into a left and a right
// text, each cut into lines; compares the lists (and the two texts by
// characters) with and without a small Cancellation budget, and aborts
// unless the changes applied to the left list give the right one. Shared by
// the libFuzzer target and the corpus replay.
int fuzzLineDiff(const std::uint8_t *data, std::size_t size);
