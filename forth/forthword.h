#pragma once

#include "forth/pcode.h"

// Declares the primitive class of a built-in word: it holds no state and
// overrides only execute.
#define FORTH_DECLARE_WORD(Class)                                                                  \
    class Class : public pcode                                                                     \
    {                                                                                              \
    public:                                                                                        \
        void execute(ForthInterpreter &interpreter) override;                                     \
    };
