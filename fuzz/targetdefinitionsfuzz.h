#pragma once

#include <cstddef>
#include <cstdint>

// The stored target list and definition files on arbitrary bytes, read
// through two fake target kinds. The first byte chooses: even reads the rest
// as the text of the stored setting (the list's load, with no default
// file), odd as a definition file (import, which needs the document type).
// Every target read is written again, and the written text must read back
// to the same targets. Damage must end in an HException, never in a crash
// or a hang. Shared by the libFuzzer target and the corpus replay.
int fuzzTargetDefinitions(const std::uint8_t *data, std::size_t size);
