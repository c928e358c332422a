#pragma once

// Python sources: keywords (style 3), numbers and quoted strings (style 1),
// triple-double-quoted strings over lines (state 256), strings continued by
// a final backslash (states 34 and 39) and '#' comments. Three single
// quotes are an empty string and the start of another, not a long string.

#include "editor/parsers/codeeditparser.h"

class CodeEditPythonParser : public CodeEditParser
{
public:
    CodeEditPythonParser();

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;

    // The state inside a triple-double-quoted string.
    static constexpr int LongString = 256;
};
