#pragma once

#include <cstddef>
#include <cstdint>

// Every line of the bytes (cut at '\n', NULs and invalid UTF-8 kept) through
// the location scanner, the standard parser and a regular-expression parser
// with a few expressions. Nothing may crash, hang or read past the line;
// numbers too long end at INT_MAX. Shared by the libFuzzer target and the
// corpus replay.
int fuzzDiagnostics(const std::uint8_t *data, std::size_t size);
