#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a help page's text through the "#htmlif" filter: the
// text keeps its length whatever the directives. Shared by the libFuzzer
// target and the corpus replay.
int fuzzHelpConditionals(const std::uint8_t *data, std::size_t size);
