#pragma once

#include <cstddef>
#include <cstdint>

// The Autos window's reading of a caret line on arbitrary text: the bytes,
// as UTF-8, split at NULs into the line, a first and a second list of words
// to skip (words one a line). Aborts unless every auto is a simplified,
// non-empty text that is no skipped word and would not write to the target.
// Shared by the libFuzzer target and the corpus replay.
int fuzzAutosLine(const std::uint8_t *data, std::size_t size);
