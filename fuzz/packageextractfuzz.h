#pragma once

#include <cstddef>
#include <cstdint>

// Opens the bytes as a package archive and extracts it into a fresh
// directory with a small budget, all entries at once and then each on its
// own (overwriting); aborts when anything appears beside that directory or
// a failure is not an HException. Shared by the libFuzzer target and the
// corpus replay.
int fuzzPackageExtract(const std::uint8_t *data, std::size_t size);
