#pragma once

#include "forth/forthword.h"

// The words that turn cells into text for the interpreter's message sink, and
// the words that build string cells. Output goes through the sink's print
// (".(" through its error); without a sink the words still take their
// operands but show nothing. CR and SPACES push strings instead of printing.

FORTH_DECLARE_WORD(PDot)
FORTH_DECLARE_WORD(PDotS)
FORTH_DECLARE_WORD(PDotR)
FORTH_DECLARE_WORD(PDotQuote)
FORTH_DECLARE_WORD(PDotParen)
FORTH_DECLARE_WORD(PEmit)
FORTH_DECLARE_WORD(PSpace)
FORTH_DECLARE_WORD(PSpaces)
FORTH_DECLARE_WORD(PCR)
FORTH_DECLARE_WORD(PCount)
FORTH_DECLARE_WORD(PCommaComma)
FORTH_DECLARE_WORD(PStringArg)
FORTH_DECLARE_WORD(PHTMLEscape)
