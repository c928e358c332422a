#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a compiled device tree and an overlay (split at the
// first byte 0xff, else in the middle): the tokens, the overlay reader, the
// compiled-tree reader with the entries marked, and the overlay text read
// back, which must give the same entries. Shared by the libFuzzer target
// and the corpus replay.
int fuzzDeviceTree(const std::uint8_t *data, std::size_t size);
