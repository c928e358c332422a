#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as script text (UTF-8) and evaluates it in a context
// whose Cancellation token stops the run after a fixed number of backward
// jumps and calls or a second of wall time, with a bound on its memory. A
// script must end normally, with a script error or with an
// ESFatalError (nesting and stack limits, compiler limits), never with a
// crash, a hang or undefined behaviour. Shared by the libFuzzer target and
// the corpus replay.
int fuzzScript(const std::uint8_t *data, std::size_t size);
