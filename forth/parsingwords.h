#pragma once

#include "forth/forthinstaller.h"
#include "forth/forthword.h"

// The words that read text from the current input line, skip comments,
// convert digits and ask the source for its next line. Parsed text becomes a
// string cell, never an address and a length.

FORTH_DECLARE_WORD(PParen)
FORTH_DECLARE_WORD(PBackslash)
FORTH_DECLARE_WORD(PWord)
FORTH_DECLARE_WORD(PParse)
FORTH_DECLARE_WORD(PChar)
FORTH_DECLARE_WORD(PBracketChar)
FORTH_DECLARE_WORD(PSQuote)
FORTH_DECLARE_WORD(PToNumber)
FORTH_DECLARE_WORD(PRefill)
FORTH_DECLARE_WORD(PSourceId)

// CONVERT and QUERY are obsolescent: they throw -30 and touch no stack.
FORTH_DECLARE_WORD(PConvert)
FORTH_DECLARE_WORD(PQuery)

// Input cannot be saved and restored: both throw -267 with their name.
class PSaveInput : public PUnimplementedWord
{
};

class PRestoreInput : public PUnimplementedWord
{
};
