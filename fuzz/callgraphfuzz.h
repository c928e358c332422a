#pragma once

#include <cstddef>
#include <cstdint>

// The call-graph builder on an arbitrary call table: the first byte gives
// the number of functions (1 to 256), then two bytes per function its frame
// size (0xFFFF unknown, 0xFFFE the largest 32-bit size, so sums grow past
// 32 bits), then pairs of bytes a call (caller, callee, each modulo the
// count: self calls, cycles and repeated calls included). The tree is built
// and checked: no row below the depth limit's, cycle and cut rows without
// sizes, every expanded row's sum its frame plus its largest call's sum, a
// referring row's sum its reference's, and each root's sum the frame sizes
// along its deepest path. Shared by the libFuzzer target and the corpus
// replay.
int fuzzCallGraph(const std::uint8_t *data, std::size_t size);
