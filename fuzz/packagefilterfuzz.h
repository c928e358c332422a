#pragma once

#include <cstddef>
#include <cstdint>

// The package list's headless rules over the marking fixture model: the
// input up to its first line break is a filter text matched against every
// package; each following pair of bytes is one user step (a click, a mark,
// a cancel, a version choice, a click action, a row taken away) whose
// questions are answered by the input's bits. Aborts when an action code
// leaves 0 to 5 or a question lists nothing. Shared by the libFuzzer target
// and the corpus replay.
int fuzzPackageFilter(const std::uint8_t *data, std::size_t size);
