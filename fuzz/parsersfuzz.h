#pragma once

#include <cstddef>
#include <cstdint>

// Colours one line with a parser of the registration table or one of those
// no language registers (MD, QxDoc, the disassembly views' own): the first
// byte chooses the parser, the second the start state, the third the length of
// the carried text (that many UTF-16 units follow), the rest is the line as
// UTF-16 up to its first zero. The styled line must fit a buffer of exactly
// the parsers' capacity, be terminated, hold the line's characters once its
// markers are stripped and come out the same on a second run; anything else
// aborts. Shared by the libFuzzer target and the corpus replay.
int fuzzParsers(const std::uint8_t *data, std::size_t size);
