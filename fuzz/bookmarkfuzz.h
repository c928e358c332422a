#pragma once

#include <cstddef>
#include <cstdint>

// The bookmark's stored form and the executable-header test on arbitrary
// bytes. The first byte chooses: 0 to 9 read a record at format version 1
// to 10, 10 reads the bytes as the drag data of a drop (with a URI to fall
// back to), 11 writes them to a file for the PE header test; the rest is the
// input. A record read is then asked for every attribute's value, text and
// icon. Damage must end in a stream error, never in a crash, a hang or an
// allocation the input does not pay for. Shared by the libFuzzer target and
// the corpus replay.
int fuzzBookmark(const std::uint8_t *data, std::size_t size);
