#pragma once

#include "forth/forthinstaller.h"
#include "forth/forthword.h"

// The words that rearrange cells on the data stack and move them between the
// data stack and the return stack. They move whole cells of any kind; only
// ?DUP and PICK look at a cell's kind. A cell that a copying word (OVER,
// 2OVER, PICK, R@, 2R@) wants and does not find throws -24 before anything
// is pushed.

FORTH_DECLARE_WORD(PDup)
FORTH_DECLARE_WORD(PDrop)
FORTH_DECLARE_WORD(PSwap)
FORTH_DECLARE_WORD(POver)
FORTH_DECLARE_WORD(PRot)
FORTH_DECLARE_WORD(PMinusRot)
FORTH_DECLARE_WORD(PNip)
FORTH_DECLARE_WORD(PTuck)
FORTH_DECLARE_WORD(PQuestionDup)
FORTH_DECLARE_WORD(PPick)
FORTH_DECLARE_WORD(PDepth)
FORTH_DECLARE_WORD(PTwoDup)
FORTH_DECLARE_WORD(PTwoDrop)
FORTH_DECLARE_WORD(PTwoSwap)
FORTH_DECLARE_WORD(PTwoOver)
FORTH_DECLARE_WORD(PToR)
FORTH_DECLARE_WORD(PRFrom)
FORTH_DECLARE_WORD(PRFetch)
FORTH_DECLARE_WORD(PTwoToR)
FORTH_DECLARE_WORD(PTwoRFrom)
FORTH_DECLARE_WORD(PTwoRFetch)

// ROLL is not offered: it throws -267 with its name and touches no stack.
class PRoll : public PUnimplementedWord
{
};
