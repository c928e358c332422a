#pragma once

#include <cstddef>
#include <cstdint>

// A CMakeLists file's generated section read from arbitrary text; the first
// byte chooses the markers (both, the start only, the end only, or markers
// that the text may hold in any order). A section that was read is written,
// read again and must give the same lists and kept text, and writing again
// the same bytes; a file without a marker must never give text to write.
// Shared by the libFuzzer target and the corpus replay.
int fuzzCMakeSection(const std::uint8_t *data, std::size_t size);
