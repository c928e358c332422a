#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as a load file in every format the factory knows,
// then sorts each file read and makes it contiguous when its image fits
// fuzzImageLimit (fuzz/loadfileimage.h). Bad files must end in
// HException, never in a crash, a hang or an unbounded allocation. Shared by
// the libFuzzer target and the corpus replay.
int fuzzLoadFile(const std::uint8_t *data, std::size_t size);
