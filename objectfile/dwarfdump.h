#pragma once

#include <cstdint>
#include <cstdio>

class DwarfCompilationUnit;
class DwarfDebuggingInformationEntry;
struct DwarfAbbreviation;
struct DwarfAttributeValue;

// Readable dumps of debugging-information entries, attribute by attribute,
// with references, file names, ranges, location lists and expressions
// resolved. The file-wide dump is DwarfFile::dump.

// One attribute value: "<attribute> <form> " and the value by its form class.
void printAttributeValue(const DwarfAttributeValue &value, FILE *stream);
// One entry with its attributes, indented by two blanks per depth level.
void dumpEntry(const DwarfDebuggingInformationEntry &entry, FILE *stream, int depth);
// The entry, then its children one level deeper.
void dumpEntryTree(const DwarfDebuggingInformationEntry &entry, FILE *stream, int depth);
// Every entry of a sibling chain, each followed by its children.
void dumpSiblings(const DwarfDebuggingInformationEntry *entry, FILE *stream, int depth);
// A unit's entries from its first entry at depth 1; nothing without a root.
void dumpUnit(DwarfCompilationUnit &unit, FILE *stream);
void dumpAbbreviation(const DwarfAbbreviation &abbreviation, FILE *stream);
// Raw bytes as "%02X " to standard output, then a line end.
void printHexBytes(const std::uint8_t *data, std::uint32_t length);

class DwarfFile;
class ElfFile;

// Runs every reader of line tables, call frames, lists, macros, look-ups and
// dumps over a loaded file, writing to /dev/null: the fuzz target's and the
// damage tests' way to reach them. `elf` (may be null) adds the
// eh_frame_hdr and LSDA dumps.
void exerciseDwarfReaders(DwarfFile &file, const ElfFile *elf);
