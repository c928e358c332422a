#pragma once

// STAPL programming scripts: the standard C-like parser with the
// language's upper-case statement and state words, looked up
// case-sensitively. "CHR$" is in the list but never matches: words end
// before '$'.

#include "editor/parsers/codeeditstandardparser.h"

class CodeEditSTAPLParser : public CodeEditStandardParser
{
public:
    CodeEditSTAPLParser();
};
