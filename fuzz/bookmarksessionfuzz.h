#pragma once

#include <cstddef>
#include <cstdint>

// The input parsed as the Bookmarks window's session element and restored
// into a window (offscreen) beside an open code editor of twelve lines whose
// flag words hold other bits, then applied to the editor. The restore must
// leave every row with a fill from 0 to 25 and change no flag bit outside
// bit 0 and bits 5 to 9; a broken rule aborts. Input that is no XML, or any
// shape of element, restores usable rows or none. Shared by the libFuzzer
// target and the corpus replay.
int fuzzBookmarkSession(const std::uint8_t *data, std::size_t size);
