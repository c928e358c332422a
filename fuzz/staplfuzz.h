#pragma once

#include <cstddef>
#include <cstdint>

// Runs arbitrary bytes as a script through the whole runner (parse, checks,
// run) with a recording log, the software TAP and a step budget. Any input
// must end without a crash, a hang or unbounded growth. Shared by the
// libFuzzer target and the corpus replay.
int fuzzSTAPL(const std::uint8_t *data, std::size_t size);
