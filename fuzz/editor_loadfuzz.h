#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as the code editor loads a file and writes them back as it
// saves: the codec choice (the first byte picks the chosen codec name and
// the auto-detection; the rest is the file), decoding, the line split and
// the writer into a buffer, the decode question answered "Yes". Aborts when
// bytes that are strict UTF-8 loaded as UTF-8 with consistent line endings
// do not come back byte for byte. Shared by the libFuzzer target and the
// corpus replay.
int fuzzEditorLoad(const std::uint8_t *data, std::size_t size);
