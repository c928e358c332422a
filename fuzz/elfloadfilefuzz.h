#pragma once

#include <cstddef>
#include <cstdint>

// Opens arbitrary bytes as an ELF program image: the first 9 bytes are the
// load offset and the address limit (4 bytes each, little-endian) and a flag
// byte (bit 0 read DWARF, bit 1 a fake call collector); the rest is the
// file. Builds both section lists (from the relocated segments and from the
// sections), peeks, walks the object-file view (totals, symbols, segments,
// sections, roots and calls) and reads the stack sizes. Bad files must end
// in HException, never in a crash, a hang or a read outside the input.
int fuzzElfLoadFile(const std::uint8_t *data, std::size_t size);
