#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a colour-scheme file (through a temporary file) read
// into a registry that holds the built-in schemes, and, split at newlines,
// as the stored form of the user's scheme decoded against that registry.
// Any input must end in a result: the registry keeps its built-in schemes
// and grows by exactly the schemes of the file (nothing when reading
// fails), and every decoded entry has effects 0 to 7; otherwise the entry
// aborts. Shared by the libFuzzer target and the corpus replay.
int fuzzColorSchemes(const std::uint8_t *data, std::size_t size);
