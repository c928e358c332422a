#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <cstdio>

class DwarfFile;

// A macro section as the readers take it: the owning file (byte order and
// string sections), the data and its size.
struct DwarfMacroSection
{
    const DwarfFile *file = nullptr;
    const std::uint8_t *data = nullptr;
    std::uint32_t size = 0;
};

// The value of a macro as the unit of .debug_macro at `unitOffset` defines
// it, following imports (each unit is searched once, so import cycles end).
// The text is a view into the section data (or is "1"); null when unknown.
[[nodiscard]] QByteArrayView findMacroV5(const DwarfMacroSection &section, std::uint64_t unitOffset,
                                         QByteArrayView name);
// The same in .debug_macinfo from `offset`.
[[nodiscard]] QByteArrayView findMacro(const DwarfMacroSection &section, std::uint64_t offset, QByteArrayView name);

void printMacroSection(const DwarfMacroSection &section, FILE *stream);
void printMacinfoSection(const DwarfMacroSection &section, FILE *stream);
