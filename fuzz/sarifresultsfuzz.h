#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as one output line of the C compiler proper: the
// line goes to a fresh build log's addSarifResults (decoded as UTF-8 with
// replacement) under a step of build slot 1, and again through the log's
// addOutput for a command named "cc1". Every entry made must be a
// diagnostic of kind 0, 2, 3 or 4 with its own output line; a line that
// adds nothing must still show (as plain output) unless it read as a log.
//
// Shared by the libFuzzer target and the corpus replay.
int fuzzSarifResults(const std::uint8_t *data, std::size_t size);
