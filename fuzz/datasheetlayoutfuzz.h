#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes parsed as a memory map by the XML model and laid out as
// register datasheets. Aborts unless every diagram has 1 to 32 bits, spans
// and text widths that stay in their arrays, cells that cover the bits
// without running past them, positive sizes, and rows that move down.
// Shared by the libFuzzer target and the corpus replay.
int fuzzDatasheetLayout(const std::uint8_t *data, std::size_t size);
