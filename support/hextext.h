#pragma once

#include <string>

// Bytes as hexadecimal text and back, byte runs printed for inspection, and
// byte lists written in C notation.

// Two upper-case digits per byte, one blank between pairs when `spaced`, then
// a zero byte; the number of characters before the zero. The output needs
// 3 * count bytes (2 * count + 1 without blanks).
int bytesToHexText(const unsigned char *bytes, char *output, int count, bool spaced);
// 0-15 for 0-9, A-F, a-f; false for anything else.
bool hexDigitValue(char c, int *value);
// Converts digit pairs to bytes: a non-digit ends a pending half byte, which
// then stands alone as a byte; a half byte pending at the end counts too.
// `length` -1: up to the zero byte; `limit` -1: none. A null output only
// counts. Returns the byte count.
int hexTextToBytes(const char *text, unsigned char *output, int length = -1, int limit = -1);
// Packs the text's hexadecimal digits into bytes, ignoring other characters;
// (digits + 1) / 2. A null output only counts.
int packHexDigits(const char *text, unsigned char *output);
// Reads numbers (C integer constants, low eight bits kept), 'c' characters and
// "..." strings into at most `limit` bytes; blanks, commas, braces and other
// punctuation separate them. Returns the byte count, or -1 for text that is no
// such list (a number beginning with a letter, a quote at the very end); then
// *errorOffset, when given, is the offset of the bad text.
int parseByteList(const char *text, unsigned char *output, int limit, int *errorOffset = nullptr);

// The hexadecimal dump of printHexDump: length / 16 + 1 lines of 16 columns.
std::string hexDumpText(int length, const unsigned char *bytes);
void printHexDump(int length, const unsigned char *bytes);
// "unsigned char <name>[] = {" ... "};" with 16 bytes per line.
std::string cArrayText(const char *name, int length, const unsigned char *bytes);
void printCArray(const char *name, int length, const unsigned char *bytes);
