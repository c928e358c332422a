#pragma once

// XC sources: the standard C-like parser with this language's words; calls of
// functions are coloured.

#include "editor/parsers/codeeditstandardparser.h"

class CodeEditXCParser : public CodeEditStandardParser
{
public:
    CodeEditXCParser();
};
