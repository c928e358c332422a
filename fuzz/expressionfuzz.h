#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as expression text: tokenizes it, parses it with a
// parser that knows a few type and template names, prints, copies, binds and
// evaluates what parses, and runs the three evaluation entry points of the
// constant-expression parser. Bad text must end in ParserException, never in
// a crash, a hang or undefined behaviour. Shared by the libFuzzer target and
// the corpus replay.
int fuzzExpression(const std::uint8_t *data, std::size_t size);
