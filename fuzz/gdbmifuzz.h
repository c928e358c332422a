#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as gdb's machine-interface output (UTF-8, one record
// a line): splits each line into a record, parses its results (a stream's C
// string, or the whole line when it is no record) and runs the path queries
// of the debugger and paths made of the names found in the tree. Bad text
// must end in a false parse, never in a crash, a hang or undefined
// behaviour. Shared by the libFuzzer target and the corpus replay.
int fuzzGdbmi(const std::uint8_t *data, std::size_t size);
