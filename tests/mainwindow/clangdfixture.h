#pragma once

// What the clangd tests of the main window wait for in their fixtures.

#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "tests/codeeditinspector.h"

namespace clangdfixture {

// Each fixture file ends in a "#warning" line: its diagnostic tells that
// clangd has read (and, with the index on, indexed) the file.
inline bool diagnosed(const CodeEdit *editor)
{
    for (int line = inspect(editor).buffer().lineCount() - 1; line >= 0; --line) {
        const CodeEditLine *record = inspect(editor).buffer().lineAt(line);
        if (record && record->text.startsWith(QLatin1String("#warning")))
            return record->annotations && !record->annotations->items.empty();
    }
    return false;
}

} // namespace clangdfixture
