#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as the decoded setting of a keyed history list: the first
// byte picks the identity mode and whether the list is a favourites list,
// the rest is stored (as Base64) and read back, then the list is saved and
// read again, both as of one fixed time. The second reading must hold the
// same records as the first (nothing lost, nothing new), and no reading may
// crash, hang or allocate what the input does not pay for. Shared by the
// libFuzzer target and the corpus replay.
int fuzzHistoryList(const std::uint8_t *data, std::size_t size);
