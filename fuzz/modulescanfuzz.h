#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes, decoded as UTF-8 the way the scan decodes the
// scanner's output, as the answer of a module dependency scanner. Text that
// is not JSON must be refused with an HException, anything else read into
// rules that hold no empty names or sources. Shared by the libFuzzer target
// and the corpus replay.
int fuzzModuleScan(const std::uint8_t *data, std::size_t size);
