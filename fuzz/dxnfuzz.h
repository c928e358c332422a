#pragma once

#include <cstddef>
#include <cstdint>

// Polls the DXN channel over a target memory made of the input: byte 0 holds
// the layout (bit 0 wide descriptors, bit 1 big-endian), byte 1 the count of
// typed characters that follow, and the rest is the memory image with the
// control block at address 0. Each input is polled three times. A poll may
// write only the up buffer's read offset, the down buffer's write offset and
// the down buffer itself (wherever its descriptor puts it, also beyond the
// image); a breach aborts. Shared by the libFuzzer target and the corpus
// replay.
int fuzzDXN(const std::uint8_t *data, std::size_t size);
