#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a URI through uriToPath, and every path that gives
// back through pathToUri and uriToPath: a "file://" URI that pathToUri
// wrote must come back to its path. Shared by the libFuzzer target and the
// corpus replay.
int fuzzLanguageServerUri(const std::uint8_t *data, std::size_t size);
