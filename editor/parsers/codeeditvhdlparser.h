#pragma once

// VHDL sources and boundary-scan description files: the lower-case
// reserved words (style 3), "--" comments, string and character literals
// (style 1; a final backslash carries the quote, states 34 and 39),
// numbers and operators. A single quote right after a word (blanks and
// characters from U+00FF up in between allowed) is an attribute tick
// (style 7), not a literal.

#include "editor/parsers/codeeditparser.h"

class CodeEditVHDLParser : public CodeEditParser
{
public:
    CodeEditVHDLParser();

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
};
