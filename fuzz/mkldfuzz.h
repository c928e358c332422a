#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes through the linker-script generator's readers and
// writes the script to memory. The first byte chooses the reader (modulo the
// number of readers; corpus entries begin with their reader's number):
// 0 a memory-segment list, 1 a symbol list (over two fixed segments),
// 2 the contents of a memory-map file. Whatever is read, a written script
// has as many '{' as '}', so nothing read can end or open a block of it.
//
// Shared by the libFuzzer target and the corpus replay.
int fuzzMkld(const std::uint8_t *data, std::size_t size);
