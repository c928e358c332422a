#pragma once

// The quoted text that several light parsers share (CMake, Python, device
// tree, VHDL, YAML): a backslash takes the next character with it, and a
// backslash at the very end of the line continues the text on the next line.

class StyledLineWriter;

// At the opening quote, or at the first character of a line that continues
// the text: copies that character without looking at it, then the text up
// to and including the closing `quote`. `state` is set to the quote while
// the text is open; it becomes 0 at the closing quote and at a line end
// that no backslash continues, and keeps the quote after a final backslash.
void scanQuotedString(const unsigned short *&in, StyledLineWriter &out, unsigned short quote, int &state);
