#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as the trace records a debugger hands the Trace window:
// lines are records, tabs separate their fields. Each record is read
// (readTraceRecord) and the readable ones measured as one update measures
// them; the first line's numbers also go through the Start At, Display and
// slider arithmetic. Aborts when a statistic is inconsistent (minimum above
// maximum, a count without rows, rows out of range, a sum that is no sum of
// the ticks) or the arithmetic leaves its range. Shared by the libFuzzer
// target and the corpus replay.
int fuzzTraceRecords(const std::uint8_t *data, std::size_t size);
