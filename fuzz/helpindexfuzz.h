#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes read as a help index file into the contents and the word
// index of a help system, then searched by words and by titles. Damage must
// stop the reading, never crash, hang or allocate what the input does not
// pay for. Shared by the libFuzzer target and the corpus replay.
int fuzzHelpIndex(const std::uint8_t *data, std::size_t size);

