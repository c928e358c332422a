#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes run as a project's threads script against lists that
// stand in for the Threads window: the bytes (as UTF-8) are the script file,
// run with the call texts the window uses (init, update, getregs, gettls,
// getname) under a short time budget and the step limit. Aborts when the
// "Threads" object hands the lists a queue number outside the sixteen, more
// register values than allowed, or a run leaves the context holding its
// token. Shared by the libFuzzer target and the corpus replay.
int fuzzThreadsScript(const std::uint8_t *data, std::size_t size);
