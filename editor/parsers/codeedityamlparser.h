#pragma once

// YAML documents, lightly: '#' comments (style 6, checked before anything
// else, so a '#' inside an unquoted value starts one), quoted strings of
// both kinds with backslash pairs (style 1; a final backslash carries the
// quote, states 34 and 39), numbers (style 1) and words with '-' and '_'.

#include "editor/parsers/codeeditparser.h"

class CodeEditYAMLParser : public CodeEditParser
{
public:
    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
};
