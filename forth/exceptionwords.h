#pragma once

#include "forth/forthword.h"

// THROW, CATCH and ABORT.
FORTH_DECLARE_WORD(PThrow)
FORTH_DECLARE_WORD(PCatch)
FORTH_DECLARE_WORD(PAbort)
