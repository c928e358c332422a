#pragma once

#include <cstddef>
#include <cstdint>

// The Outline window's builders on arbitrary text. The first byte chooses
// (modulo 4): 0 the markup builder (the text parsed into the XML model with
// character data, or without it for a memory map), 1 the device-tree
// reader, 2 the DocGen builder, 3 the language server's answer (read as
// JSON by core, grouped by kind, details shown); the rest is the input.
// No crash, no row nested deeper than the outline's limit, and every row's
// line is -1 or within the input's line count; a broken rule aborts.
// Shared by the libFuzzer target and the corpus replay.
int fuzzOutline(const std::uint8_t *data, std::size_t size);
