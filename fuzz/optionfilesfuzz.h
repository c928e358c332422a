#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as an additional-options file and as a link inputs
// file: through the readers themselves, and through the project system's
// readAdditionalOptionsFile and collectLinkInputs on a file holding the
// bytes. Both must agree, no option may be empty or hold a line end,
// and there must be one input per line. Shared by the libFuzzer target and
// the corpus replay.
int fuzzOptionFiles(const std::uint8_t *data, std::size_t size);
