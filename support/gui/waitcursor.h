#pragma once

#include "support/gui/overridecursor.h"

// The wait cursor for as long as a long operation runs, restored on every
// way out, an exception included. Guards nest: each pops only the cursor it
// pushed onto the override-cursor stack.
class WaitCursor
{
public:
    WaitCursor() { setWaitCursor(); }
    ~WaitCursor() { popOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
