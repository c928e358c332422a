#pragma once

#include "support/path.h"

class Frame;

// Where an expression of a variable view or command is evaluated: the
// selected frame (may be null), and optionally a source file and line, which
// decide the scope instead of the frame's position when the file is given.
struct DebugContext
{
    Frame *frame = nullptr;
    Path file;
    int line = 0;
    // Whether preprocessor macros of the scope may appear in expressions.
    bool macrosAllowed = false;
};
