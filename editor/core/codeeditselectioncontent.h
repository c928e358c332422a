#pragma once

#include "editor/core/codeedit.h"

// Whether the editor holds a selection with content: a stream selection with
// both ends set, or a block selection whose display columns differ (a block
// without width is a column caret).
inline bool hasSelectionWithContent(const CodeEdit &editor)
{
    if (!editor.hasSelection())
        return false;
    return editor.selectionMode == 0 || editor.anchorDisplay.column != editor.endDisplay.column;
}
