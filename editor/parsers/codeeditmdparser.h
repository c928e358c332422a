#pragma once

// Module and device descriptions: the standard C-like parser with this
// language's words, looked up in lower case; calls of functions are coloured.

#include "editor/parsers/codeeditstandardparser.h"

class CodeEditMDParser : public CodeEditStandardParser
{
public:
    CodeEditMDParser();
};
