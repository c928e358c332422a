#pragma once

#include <cstdint>
#include <cstdio>

// Prints a DWARF location expression as readable operators separated by
// "; ". Nothing is read outside [data, data + length).
void printLocationExpression(FILE *stream, bool is32BitElf, bool bigEndian, const std::uint8_t *data,
                             std::uint32_t length);
