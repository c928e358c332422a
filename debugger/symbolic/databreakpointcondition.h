#pragma once

#include <QtGlobal>

// One term of a data-breakpoint condition, as a target's watch unit takes
// it: what to watch (an address or a register), how wide, and the
// comparison that triggers.
struct DataBreakpointCondition
{
    enum Code {
        Always = 0,     // any access (no comparison)
        Negated = 1,    // "!object"
        Equal = 2,
        NotEqual = 3,
        GreaterOrEqual = 4,
        LessOrEqual = 5,
        Greater = 6,
        Less = 7,
    };

    int code = Always;
    bool isRegister = false;
    // The watched address, or the register number when isRegister.
    quint64 address = 0;
    int size = 0;
    // The comparison value's bit pattern, and the mask applied to the object
    // before comparing (-1 for none).
    int value = 0;
    int mask = -1;
};
