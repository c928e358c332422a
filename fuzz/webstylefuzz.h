#pragma once

#include <cstddef>
#include <cstdint>

// Style texts (UTF-8) of the page windows read into a style map, laid out
// as a page dialog on a few screens and asked for their dock sites: the
// dialog's size stays within the available area (unless a stored size is
// taken) and never below 0, and a dock site is a known site name with at
// most one mark. Each failure aborts. Shared by the libFuzzer target and
// the corpus replay.
int fuzzWebStyle(const std::uint8_t *data, std::size_t size);
