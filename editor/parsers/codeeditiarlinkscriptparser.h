#pragma once

// Linker configuration files (link scripts): the standard C-like parser
// with the configuration language's words, looked up case-sensitively, and
// calls coloured.

#include "editor/parsers/codeeditstandardparser.h"

class CodeEditIARLinkScriptParser : public CodeEditStandardParser
{
public:
    CodeEditIARLinkScriptParser();
};
