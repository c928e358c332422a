#pragma once

#include <cstddef>
#include <cstdint>

// Loads arbitrary bytes as an ELF file and as an ar archive and, when the
// load succeeds, runs the look-ups, image reads and dumps over the result.
// Malformed input must end in HException, never in a crash or an
// out-of-bounds read. Shared by the libFuzzer target and the corpus replay.
int fuzzObjectFile(const std::uint8_t *data, std::size_t size);
