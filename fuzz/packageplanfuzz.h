#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as lines of entries, each an 8-byte little-endian time
// and a name up to the line's end, plans their unpacking below a fixed
// directory against made-up file times, and aborts when a target lies
// outside the directory or a refused name got a target. Shared by the
// libFuzzer target and the corpus replay.
int fuzzPackagePlan(const std::uint8_t *data, std::size_t size);
