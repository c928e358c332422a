#pragma once

#include "forth/forthinstaller.h"
#include "forth/forthword.h"

// The words that read, write and reserve data space. One address unit is
// one cell and every cell holds a value of any kind. ",", ALLOT and HERE work
// on the current data region and make an anonymous one when there is none.
// Where a word fails half-way, what it did before stays done: "," reserves
// its cell before popping, 2! stores its first cell before popping the
// second.

FORTH_DECLARE_WORD(PStore)
FORTH_DECLARE_WORD(PFetch)
FORTH_DECLARE_WORD(PPlusStore)
FORTH_DECLARE_WORD(PTwoStore)
FORTH_DECLARE_WORD(PTwoFetch)
FORTH_DECLARE_WORD(PComma)
FORTH_DECLARE_WORD(PAllot)
FORTH_DECLARE_WORD(PHere)
FORTH_DECLARE_WORD(PCharPlus)
FORTH_DECLARE_WORD(PChars)

// MOVE and UNUSED are not offered: they throw -267 with their name and touch
// no stack.
class PMove : public PUnimplementedWord
{
};

class PUnused : public PUnimplementedWord
{
};
