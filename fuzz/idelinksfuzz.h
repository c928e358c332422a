#pragma once

#include <cstddef>
#include <cstdint>

// IDE link texts (UTF-8) read with both origins, with macros expanded from a
// table and an installation directory set. An untrusted link must never
// come out as one that runs a command unless refused, a trusted one never
// refused or narrowed to an editor, and a text must read the same under
// both origins apart from that; each failure aborts. The page-origin test
// runs on the same text: a web address is never a trusted page. Shared by
// the libFuzzer target and the corpus replay.
int fuzzIdeLinks(const std::uint8_t *data, std::size_t size);
