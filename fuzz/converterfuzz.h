#pragma once

#include <cstddef>
#include <cstdint>

// Converts arbitrary bytes as a foreign workspace, through the same command
// line and importers as wsconvert, in a temporary directory. The first byte
// chooses the command and the files; the rest is split at its first NUL
// byte into the main file and a companion file:
//   0 "uvision2kwp" on a project file (fuzz.uvprojx);
//   1 "uvision2kwp" on a workspace (fuzz.uvmpw) beside the project p.uvprojx;
//   2 "eclipse2kwp" on a workspace holding p/.project and p/.cproject;
//   3 "iar2kwp" on a workspace (fuzz.eww) beside the project p.ewp.
// Malformed input must end in HException or SolutionLoadError, never in a
// crash, a hang or an out-of-bounds read. Shared by the libFuzzer target and
// the corpus replay.
int fuzzConverterInput(const std::uint8_t *data, std::size_t size);
