#pragma once

#include <cstddef>
#include <cstdint>

// Interprets arbitrary bytes, line by line, in an interpreter with every
// built-in word installed, a recording message sink and an execution
// budget; the file-access words are inert there, so that no program touches
// the file system. Any input must end without a crash, a hang or unbounded
// growth. Shared by the libFuzzer target and the corpus replay.
int fuzzForth(const std::uint8_t *data, std::size_t size);
