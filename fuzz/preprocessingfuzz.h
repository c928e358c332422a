#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz entries of the macro expanders and the XML preprocessors, shared by
// the libFuzzer targets and the corpus replay. Any input must end without a
// crash, a hang or unbounded growth.

// Input: a flag byte, then "name=value" definitions one per line, a line
// "--", and the text (without that line, all of it is the text). Expands the text with MacroTable::expand (the
// definitions as local macros, and as global macros when flag bit 2 is set;
// bits 0 and 1 switch global and system macros on) and with expandVariables
// (flag bit 3: no repeat), and reads the text as a ';'-list of definitions.
int fuzzMacroExpansion(const std::uint8_t *data, std::size_t size);

// Input: a flag byte, then up to eight files separated by lines "@@": the
// document first, then the files "f1.xml", "f2.xml", ... that it may
// include (from an in-memory set; any directory part of an include name is
// ignored). Preprocesses the document with both forms of the preprocessor
// (flag bit 0: the expand flag; bit 1: definitions for the walk).
int fuzzXmlPreprocessor(const std::uint8_t *data, std::size_t size);
