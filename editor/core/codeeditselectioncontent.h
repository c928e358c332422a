#pragma once

#include "editor/core/codeeditcaret.h"

#include <algorithm>
#include <cstdlib>

// The top-left display corner of a block selection and its number of rows.
inline CodeEditBufferPosition blockTopLeft(const CodeEditCaret &caret)
{
    return CodeEditBufferPosition(std::min(caret.anchorDisplay().line, caret.endDisplay().line),
                                  std::min(caret.anchorDisplay().column, caret.endDisplay().column));
}

inline int blockRowCount(const CodeEditCaret &caret)
{
    return std::abs(caret.anchorDisplay().line - caret.endDisplay().line) + 1;
}
