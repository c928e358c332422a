#pragma once

#include <cstddef>
#include <cstdint>

// Loads arbitrary bytes as an SVD device file into a Cortex-M document with
// room for 496 interrupt names, once with flags 0 and once with every flag
// and a field prefix, and resolves the addresses of the result. Any input
// must end without a crash, a hang or unbounded growth. Shared by the
// libFuzzer target and the corpus replay.
int fuzzSVD(const std::uint8_t *data, std::size_t size);
