#pragma once

#include <cstddef>
#include <cstdint>

// Installs the bytes (after the first, which seeds the answers of a
// scripted user) as a package archive into a fresh packages directory, then
// removes the package again; aborts when anything appears beside that
// directory or it stops being a plain directory. Shared by the libFuzzer
// target and the corpus replay.
int fuzzPackageInstall(const std::uint8_t *data, std::size_t size);
