#pragma once

#include "forth/forthword.h"

// The words that compute on Float cells, which share the one data stack with
// every other kind. Each takes a Float (an Integer is refused, never
// converted) and pushes a Float; infinities and NaNs pass through.

FORTH_DECLARE_WORD(PFloor)
FORTH_DECLARE_WORD(PFSin)
FORTH_DECLARE_WORD(PFCos)
FORTH_DECLARE_WORD(PFTan)
