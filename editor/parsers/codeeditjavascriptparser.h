#pragma once

// JavaScript sources: the standard C-like parser with this language's words; calls of
// functions are coloured.

#include "editor/parsers/codeeditstandardparser.h"

class CodeEditJavaScriptParser : public CodeEditStandardParser
{
public:
    CodeEditJavaScriptParser();
};
