#pragma once

#include <cstddef>
#include <cstdint>

// Runs arbitrary bytes as the location expression of a made-up variable
// (inside a function whose frame base is the same bytes) against a fake
// register file and memory, and as the member location of a made-up member,
// on little- and big-endian, 32- and 64-bit evaluators. Malformed
// expressions must end the run, never crash, hang or read out of bounds.
// Shared by the libFuzzer target and the corpus replay.
int fuzzDwarfLocation(const std::uint8_t *data, std::size_t size);
