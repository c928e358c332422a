#pragma once

// CMake scripts: command names (style 3, case-sensitive), quoted arguments
// (style 1; a final backslash continues one on the next line, state 34),
// "${...}" references with nesting (style 6), numbers and '#' comments. A
// space keeps the style in force, a tab does not.

#include "editor/parsers/codeeditparser.h"

class CodeEditCMakeParser : public CodeEditParser
{
public:
    CodeEditCMakeParser();

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
};
