#pragma once

#include "forth/forthword.h"

// The bitwise words. AND, OR, XOR and INVERT also take one data address and
// keep its region, combining its cell offset with the integer; LSHIFT and
// RSHIFT take integers only and shift by the distance modulo 64.

FORTH_DECLARE_WORD(PAnd)
FORTH_DECLARE_WORD(POr)
FORTH_DECLARE_WORD(PXor)
FORTH_DECLARE_WORD(PInvert)
FORTH_DECLARE_WORD(PLShift)
FORTH_DECLARE_WORD(PRShift)
