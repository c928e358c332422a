#pragma once

#include <cstddef>
#include <cstdint>

// A provider's command output (8-bit text, read as Latin-1 as the Project
// window reads it, and as UTF-8) classified into the "Version Control" log:
// every non-empty line must become exactly one warning or error under the
// open group, with the text the line's prefixes give, and nothing else.
// Shared by the libFuzzer target and the corpus replay.
int fuzzVcsOutput(const std::uint8_t *data, std::size_t size);
