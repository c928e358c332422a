#pragma once

#include <cstddef>
#include <cstdint>

// The Registers windows' entry parser on arbitrary texts: the first byte
// picks the display format (1, 2, 8, 10, 11 or 16), the second the register
// size (1, 2, 4 or 8 bytes) and the floating flag, the rest is the text as
// UTF-8. Aborts when a text that is not a whole literal gives a value (it
// would be written to a register), when a literal's value differs from the
// same text read again with its "'" separators removed, or when a bit field
// put into a register changes bits outside the field. Shared by the
// libFuzzer target and the corpus replay.
int fuzzRegisterEntry(const std::uint8_t *data, std::size_t size);
