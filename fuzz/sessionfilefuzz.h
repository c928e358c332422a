#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes read as a session file, with a few participants, the
// main window's properties and a host that records the editors it is asked
// to open (nothing is opened for real); a handful of files exist beside the
// session file so that its entries can name them, and the restored state is
// written back once. Damage must end in a false answer or a partial
// restore, never in a crash or a hang. Shared by the libFuzzer target and
// the corpus replay.
int fuzzSessionFile(const std::uint8_t *data, std::size_t size);
