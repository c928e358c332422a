#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a downloaded news feed: parsed as the main window
// parses a finished feed download (entity declarations refused, size
// bounded) and, when that succeeds, read into a news list twice, then
// sorted and listed by every field. No record may keep a link other than an
// http or https one, one reading adds at most 1,000 records, and nothing may
// crash or hang. Shared by the libFuzzer target and the corpus replay.
int fuzzFeed(const std::uint8_t *data, std::size_t size);
