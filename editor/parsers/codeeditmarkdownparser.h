#pragma once

// Markdown documents, line by line with no state: column-0 headings (marks
// in style 4, text in style 3) and '* ' bullets, body text in style 2, and
// emphasis stars in style 4 that switch bold (two stars) or italic (one) on
// for the rest of the line. Nothing switches an attribute off: the painter
// starts every line with the attributes cleared.

#include "editor/parsers/codeeditparser.h"

class CodeEditMarkdownParser : public CodeEditParser
{
public:
    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
};
