#pragma once

#include "forth/forthinstaller.h"
#include "forth/forthword.h"

// The words that compare cells and push an Integer flag. False is 0; true is
// 1, except for < and WITHIN, whose true is -1 (all bits set). Equality never
// fails: floats, strings and code addresses equal nothing, not even
// themselves. Ordering takes two integers or two addresses of one region and
// refuses every other pair (-24).

FORTH_DECLARE_WORD(PEquals)
FORTH_DECLARE_WORD(PNotEquals)
FORTH_DECLARE_WORD(PLessThan)
FORTH_DECLARE_WORD(PGreaterThan)
FORTH_DECLARE_WORD(PGreaterEqual)
FORTH_DECLARE_WORD(PZeroEquals)
FORTH_DECLARE_WORD(PZeroNotEquals)
FORTH_DECLARE_WORD(PZeroLess)
FORTH_DECLARE_WORD(PZeroGreater)
FORTH_DECLARE_WORD(PZeroGreaterEqual)
FORTH_DECLARE_WORD(PUGreaterThan)
FORTH_DECLARE_WORD(PWithin)

// U< is not offered: it throws -267 with its name and touches no stack.
class PULessThan : public PUnimplementedWord
{
};
