#pragma once

#include <cstddef>
#include <cstdint>

// The language-server connection without a process. The first byte chooses:
// 0 feeds the rest as the server's output (cut into reads whose size the
// second byte gives) to a connection with two open documents and pending
// requests, so framing, dispatch and batches run; 1 reads the rest as the
// result of the initialize request (capabilities, legend) and builds the
// legend map; 2 reads the rest as a semantic-token reply applied as a
// delta, then as a full reply, to a buffer of 40 words. Nothing may crash,
// hang or read outside a buffer. Shared by the libFuzzer target and the
// corpus replay.
int fuzzLanguageServer(const std::uint8_t *data, std::size_t size);
