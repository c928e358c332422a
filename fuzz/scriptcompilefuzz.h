#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as script text (UTF-8) and compiles it: as a program,
// or, when the text holds a NUL, as the parameter text and body of the
// Function constructor. What compiles is disassembled, the program and every
// function code. Bad text must end in a SyntaxError (ESException) or a
// compiler limit (ESFatalError), never in a crash, a hang or undefined
// behaviour. Shared by the libFuzzer target and the corpus replay.
int fuzzScriptCompile(const std::uint8_t *data, std::size_t size);
