#pragma once

#include <cstddef>
#include <cstdint>

// The objdump view's line rewriter on arbitrary text: the bytes, as
// Latin-1 lines, rewritten with their address entries. Aborts unless there
// is one text line per input line, every entry names an instruction line
// (four blanks first) whose byte count its byte field gives, the lines
// without an entry are kept unchanged, and the sorted index finds each
// entry's line again. Shared by the libFuzzer target and the corpus replay.
int fuzzObjdumpLines(const std::uint8_t *data, std::size_t size);
