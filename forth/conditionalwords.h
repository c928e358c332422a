#pragma once

#include "forth/forthinstaller.h"
#include "forth/forthword.h"

// Conditional compilation: [IF], [ELSE] and [THEN] select parts of the input
// by skipping words of it, while interpreting and compiling alike;
// [DEFINED] and [UNDEFINED] test the search order for a name. Skipped words
// are never looked up, so comments and strings inside a skipped part are not
// recognised: a "[THEN]" inside parentheses still counts. Only "\" ends a
// line early.

FORTH_DECLARE_WORD(PBracketIf)
FORTH_DECLARE_WORD(PBracketElse)
FORTH_DECLARE_WORD(PBracketThen)
FORTH_DECLARE_WORD(PBracketDefined)
FORTH_DECLARE_WORD(PBracketUndefined)
