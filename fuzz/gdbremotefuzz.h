#pragma once

#include <cstddef>
#include <cstdint>

// Plays arbitrary bytes as the server side of a GDB remote connection (one
// end of a socket pair, closed for writing after the bytes): the handshake
// with its memory map and target description, then memory, flash, register,
// run-control, monitor and object exchanges, each ended by its reply or the
// end of the bytes. With the first byte 0 the rest is parsed as a memory map
// and as a target description instead. Bad replies must end in HException or
// a false answer, never in a crash, a hang or an unbounded allocation.
// Shared by the libFuzzer target and the corpus replay.
int fuzzGdbRemote(const std::uint8_t *data, std::size_t size);
