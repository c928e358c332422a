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
inline CodeEditBufferPosition blockTopLeft(const CodeEdit &editor)
{
    return CodeEditBufferPosition(std::min(editor.fields.anchorDisplay.line, editor.fields.endDisplay.line),
                                  std::min(editor.fields.anchorDisplay.column, editor.fields.endDisplay.column));
}

inline int blockRowCount(const CodeEdit &editor)
{
    return std::abs(editor.fields.anchorDisplay.line - editor.fields.endDisplay.line) + 1;
}
