#pragma once

#include <cstddef>
#include <cstdint>

// Opens the bytes as a package archive file, reads its table (plain and
// indexed), every entry's data in table order and backwards, and writes the
// archive again in both layouts; every failure must be an HException. Data
// read per input is capped so that one input stays quick. Shared by the
// libFuzzer target and the corpus replay.
int fuzzPackageArchive(const std::uint8_t *data, std::size_t size);
