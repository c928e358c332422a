#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a package description and walks its documentation
// into rows; aborts when a row is not the template with escaped parts or a
// link leaves the allowed schemes. Shared by the libFuzzer target and the
// corpus replay.
int fuzzPackageDocs(const std::uint8_t *data, std::size_t size);
