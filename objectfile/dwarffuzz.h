#pragma once

#include <cstddef>
#include <cstdint>

class DwarfFile;

// Loads arbitrary bytes as an ELF file and, when that succeeds, its debugging
// information as a DwarfFile, then runs the unit parse and the look-ups over
// the result. Malformed debugging data must never crash, hang or read out of
// bounds. Shared by the fuzz target and the tests that replay inputs.
int fuzzDwarfImage(const std::uint8_t *data, std::size_t size);

// Parses every unit of a loaded file and asks every kind of look-up.
void exerciseDwarfFile(DwarfFile &file);
