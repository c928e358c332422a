#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a package description (through the text entry point,
// as a file would be read) and hands the package element to the record's
// readers: fields, release notes, installed files and documentation. The
// release notes must stay the table template without scripts; the
// description is saved and read back to the same root attributes. Shared by
// the libFuzzer target and the corpus replay.
int fuzzPackageDescription(const std::uint8_t *data, std::size_t size);
