#pragma once

#include "support/datacursor.h"

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

class DwarfCompilationUnit;
class DwarfFile;

using DwarfRangeList = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// The location sections of a file: .debug_loc and .debug_loclists.
struct DwarfLocationSections
{
    const std::uint8_t *loc = nullptr;
    std::uint32_t locSize = 0;
    const std::uint8_t *loclists = nullptr;
    std::uint32_t loclistsSize = 0;

    static DwarfLocationSections of(const DwarfFile &file);
};

// Decodes the DWARF 5 range list at the cursor (a cursor over the section)
// into `ranges`: (begin, end) pairs, end exclusive; empty pairs are dropped.
void decodeRangeList(const DwarfFile &file, const DwarfCompilationUnit &unit, DataCursor &cursor,
                     DwarfRangeList &ranges);
// The range list of a DW_AT_ranges value of a DWARF 5 unit (offset, or index
// for DW_FORM_rnglistx); false when it lies outside .debug_rnglists.
bool readUnitRangeList(const DwarfFile &file, const DwarfCompilationUnit &unit, std::uint64_t value, bool isIndex,
                       DwarfRangeList &ranges);

// The location expression valid at `pc`: a pointer into the section data and
// its length; null when no entry covers the pc.
const std::uint8_t *findLocationExpression(const DwarfLocationSections &sections, std::uint64_t offset,
                                           std::uint64_t pc, std::uint32_t &length,
                                           const DwarfCompilationUnit &unit);
const std::uint8_t *findLocationListEntry(const DwarfLocationSections &sections, std::uint64_t offsetOrIndex,
                                          std::uint64_t pc, std::uint32_t &length,
                                          const DwarfCompilationUnit &unit, bool isIndex);

void printLocationList(const DwarfLocationSections &sections, FILE *stream, std::uint64_t offset,
                       const DwarfFile &file);
void printLocationListV5(const DwarfLocationSections &sections, FILE *stream, std::uint64_t offsetOrIndex,
                         const DwarfCompilationUnit &unit, bool isIndex);
