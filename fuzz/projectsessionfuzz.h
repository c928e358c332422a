#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as the Project window's session element and resolves it
// against a small fixture solution: every open-branch record is looked up
// by its names, and the source-control login is read with a store that
// keeps nothing and with the legacy key set (so old enciphered passwords
// are deciphered). Shared by the libFuzzer target and the corpus replay.
int fuzzProjectSession(const std::uint8_t *data, std::size_t size);
