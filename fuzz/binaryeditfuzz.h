#pragma once

#include <cstddef>
#include <cstdint>

// The binary editor's rules on arbitrary scripts. The first byte gives the
// document's length (its low six bits), whether it is fixed-size (bit 6)
// and the insert setting (bit 7); the next byte the number of shown rows;
// then come the document's bytes and the script: one byte an operation
// (keys, typing in both modes, moves, jumps, searches with their
// arguments, undo, redo, toggles), arguments from the bytes that follow.
// After every step the caret lies inside non-empty data, the selection
// inside the data, top on a row and the undo index inside the list; at the
// end undoing every record gives the bytes of the last clearing of the
// list and redoing them up to the end's index the end bytes. A broken
// rule aborts. Shared by the
// libFuzzer target and the corpus replay.
int fuzzBinaryEdit(const std::uint8_t *data, std::size_t size);
