#pragma once

#include <cstddef>
#include <cstdint>

// The session readers of the debug windows' headless half on arbitrary
// bytes: the bytes are parsed as XML, the document element is read as the
// Breakpoints window's element (groups, rows to restore, exception sets)
// and every "BreakpointListItem" element below it as a row, whose texts are
// asked and which is written back; the groups are filtered as the dialogs
// filter their lists; the document element and each of its children are
// also read as the Memory, frame-buffer and Registers windows' state
// lists and written back (the Registers states must read back equal).
// Damage must end in a refused document or in defaults, never in a crash
// or a hang. Shared by the libFuzzer target and
// the corpus replay.
int fuzzDebugSession(const std::uint8_t *data, std::size_t size);
