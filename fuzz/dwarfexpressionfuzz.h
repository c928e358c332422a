#pragma once

#include <cstddef>
#include <cstdint>

// Evaluates arbitrary text as an expression typed in a watch window, over a
// fixed program (fuzz/data/dwarfexpression/program.elf, little-endian ARM
// with C and C++ globals, a member function and nested blocks) with the
// test stand-in for the debugger: once without a code address, once inside
// the innermost block of a function with a synthetic frame. Values are read
// and formatted; each evaluation has an evaluator of its own (assignments
// go to its overlay; its temporaries are cleared at the end). Shared by the
// libFuzzer target and the corpus replay.
int fuzzDwarfExpression(const std::uint8_t *data, std::size_t size);
