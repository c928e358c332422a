#pragma once

#include "forth/forthword.h"

// Integer arithmetic on the data stack. Integers are signed 64-bit and wrap;
// division truncates toward zero (the remainder takes the dividend's sign),
// and the one quotient that does not fit, the most negative integer by -1,
// wraps to itself with remainder 0. A data address moves by an integer; two
// addresses of one region subtract to a distance and order by offset.
// Floats, strings and code addresses take part in none of these words.

FORTH_DECLARE_WORD(PPlus)
FORTH_DECLARE_WORD(PMinus)
FORTH_DECLARE_WORD(PStar)
FORTH_DECLARE_WORD(PSlash)
FORTH_DECLARE_WORD(PMod)
FORTH_DECLARE_WORD(PSlashMod)
FORTH_DECLARE_WORD(PStarSlash)
FORTH_DECLARE_WORD(PStarSlashMod)
FORTH_DECLARE_WORD(POnePlus)
FORTH_DECLARE_WORD(POneMinus)
FORTH_DECLARE_WORD(PTwoStar)
FORTH_DECLARE_WORD(PTwoSlash)
FORTH_DECLARE_WORD(PAbs)
FORTH_DECLARE_WORD(PNegate)
FORTH_DECLARE_WORD(PMax)
FORTH_DECLARE_WORD(PMin)
