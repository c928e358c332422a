#pragma once

// Device-tree sources: comments (style 2; block comments carry state 1),
// strings (style 1; a final backslash carries state 34), numbers, the cell
// lists between angle brackets (style 1), slash-delimited directives
// (style 3), labels (style 4), '&' references and preprocessor lines
// (style 6) and node names (style 16). Characters from U+0080 (node names)
// or U+0100 (references) up are classified by Unicode, never by the
// process locale.

#include "editor/parsers/codeeditparser.h"

class CodeEditDTSParser : public CodeEditParser
{
public:
    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;

private:
    class LineScan;
};
