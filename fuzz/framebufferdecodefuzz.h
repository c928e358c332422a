#pragma once

#include <cstddef>
#include <cstdint>

// The frame-buffer decoder on arbitrary bytes: the first eight bytes give the
// width, height (16 bits each, little-endian, as signed values) and a format
// index (32 bits, any value: indexes outside the table must be refused); the
// rest is the memory read. The sizes are checked for wrapping; a frame of
// at most a MiB is decoded, its pixel rows and tips are walked and checked
// against the buffer's size. Damage must
// end in a refusal, never in a read or write out of bounds. Shared by the
// libFuzzer target and the corpus replay.
int fuzzFrameBufferDecode(const std::uint8_t *data, std::size_t size);
