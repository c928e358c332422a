#pragma once

#include <cstdint>
#include <cstdio>

class DwarfFile;

// Names of the two halves of a DW_EH_PE pointer-encoding byte. Unexpected
// values are formatted into one shared buffer, valid until the next such name
// (single-threaded, like the dumps).
const char *ehEncodingFormatName(int encoding);
const char *ehEncodingApplicationName(int encoding);

// Readable dumps of ".eh_frame_hdr" and of language-specific data areas
// (LSDA). Values are printed as read, without pc-relative adjustment; nothing
// is read outside [data, data + length).
void dumpEhFrameHdr(FILE *stream, const DwarfFile &owner, const std::uint8_t *data, std::uint32_t length);
void dumpLsda(FILE *stream, const DwarfFile &owner, const std::uint8_t *data, std::uint32_t length);
