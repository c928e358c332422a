#pragma once

// Java sources: the standard C-like parser with this language's words; calls of
// functions are coloured.

#include "editor/parsers/codeeditstandardparser.h"

class CodeEditJavaParser : public CodeEditStandardParser
{
public:
    CodeEditJavaParser();
};
