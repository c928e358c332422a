#pragma once

// Module and device descriptions (words looked up in lower case): the standard C-like parser with this language's words; calls of
// functions are coloured.

#include "editor/parsers/codeeditstandardparser.h"

class CodeEditMDParser : public CodeEditStandardParser
{
public:
    CodeEditMDParser();
};
