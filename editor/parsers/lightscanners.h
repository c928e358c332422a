#pragma once

// Scans that several light parsers share (CMake, Python, device tree,
// VHDL, YAML): quoted text in which a backslash takes the next character
// with it and a backslash at the very end of the line continues the text on
// the next line; numbers; the rest of a line.

class StyledLineWriter;

// At the opening quote, or at the first character of a line that continues
// the text: copies that character without looking at it, then the text up
// to and including the closing `quote`. `state` is set to the quote while
// the text is open; it becomes 0 at the closing quote and at a line end
// that no backslash continues, and keeps the quote after a final backslash.
void scanQuotedString(const unsigned short *&in, StyledLineWriter &out, unsigned short quote, int &state);

// Copies the character at `in` (a digit) and every letter or digit after it.
void copyNumber(const unsigned short *&in, StyledLineWriter &out);
// Copies everything up to the end of the line.
void copyRestOfLine(const unsigned short *&in, StyledLineWriter &out);
// Copies the leading blanks (white space, U+00BB, U+00B7); null is empty.
void copyLeadingBlanks(const unsigned short *&in, StyledLineWriter &out);
