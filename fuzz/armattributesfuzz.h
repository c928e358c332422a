#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as an ARM build-attributes section, in both byte
// orders, into lines and an architecture. Any input must end without a
// crash, a hang or a read outside the bytes. Shared by the libFuzzer target
// and the corpus replay.
int fuzzARMAttributes(const std::uint8_t *data, std::size_t size);
