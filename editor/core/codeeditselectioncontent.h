#pragma once

#include "editor/core/codeeditstate.h"

#include <algorithm>
#include <cstdlib>

// The top-left display corner of a block selection and its number of rows.
inline CodeEditBufferPosition blockTopLeft(const CodeEditState &state)
{
    return CodeEditBufferPosition(std::min(state.anchorDisplay.line, state.endDisplay.line),
                                  std::min(state.anchorDisplay.column, state.endDisplay.column));
}

inline int blockRowCount(const CodeEditState &state)
{
    return std::abs(state.anchorDisplay.line - state.endDisplay.line) + 1;
}
