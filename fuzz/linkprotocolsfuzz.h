#pragma once

#include <cstddef>
#include <cstdint>

// Plays arbitrary bytes as a target's replies: the first byte picks a loader
// command, the ELF download and calls (then two bytes of image length, the
// image, and the replies), or a typed message read with every getter. Bad
// replies must end in HException, never in a crash, a hang or an unbounded
// allocation. Shared by the libFuzzer target and the corpus replay.
int fuzzLinkProtocols(const std::uint8_t *data, std::size_t size);
