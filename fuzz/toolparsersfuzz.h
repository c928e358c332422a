#pragma once

#include <cstddef>
#include <cstdint>

// The host tool-chain readers over arbitrary text: every line (cut at '\n')
// through the GCC-family diagnostic parser under each tool kind, and the
// whole text as the output of size -A and of nm. Nothing may crash, hang or
// read past the text; line and column stay at -1 or above. Shared by the
// libFuzzer target and the corpus replay.
int fuzzToolParsers(const std::uint8_t *data, std::size_t size);
