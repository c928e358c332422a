#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a project-template file: loaded and preprocessed by the
// templates, read into the new-project dialog's entries, and listed in every
// grouping column with and without a search text taken from the input (the
// bytes after the last newline). Shared by the libFuzzer target and the
// corpus replay.
int fuzzTemplateEntries(const std::uint8_t *data, std::size_t size);
