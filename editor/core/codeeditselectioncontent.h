#pragma once

#include "editor/core/codeedit.h"

#include <algorithm>
#include <cstdlib>

// Whether the editor holds a selection with content: a stream selection with
// both ends set, or a block selection whose display columns differ (a block
// without width is a column caret).
inline bool hasSelectionWithContent(const CodeEdit &editor)
{
    if (!editor.hasSelection())
        return false;
    return editor.fields.selectionMode == 0 || editor.fields.anchorDisplay.column != editor.fields.endDisplay.column;
}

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
