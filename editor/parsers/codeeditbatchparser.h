#pragma once

// Command-interpreter batch files: a line whose first word begins with the
// three letters REM (in any case, whatever follows) is a comment; every
// other line is coloured by the standard C-like parser with the command
// words, looked up case-sensitively.

#include "editor/parsers/codeeditstandardparser.h"

class CodeEditBatchParser : public CodeEditStandardParser
{
public:
    CodeEditBatchParser();

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
    // A REM line is decided at its start: its lines are styled whole.
    bool resumesLines() const override { return false; }
};
