#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a server's response to the threaded download stack's
// reader: the first byte chooses the size of the pieces the rest is fed in
// (as reads of a socket), then the connection ends. Status lines, header
// floods, chunk sizes such as "ffffffffffffffff" and endless lines must end
// in a protocol error or a response, never in a crash, a hang or memory the
// input does not pay for. Shared by the libFuzzer target and the corpus
// replay.
int fuzzHttpResponse(const std::uint8_t *data, std::size_t size);
