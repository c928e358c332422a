#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes read as the JSON result of a symbols or references
// answer (through core's reader; a text it refuses ends the run), then
// marked for a few searches in both scopes, walked into rows flat and
// grouped with the path of every row looked up again, and read as
// references. Shared by the libFuzzer target and the corpus replay.
int fuzzSymbolAnswers(const std::uint8_t *data, std::size_t size);
