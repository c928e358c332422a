// The editor's parser and the folds' refresh before painting (the buffer's
// colouring pass is its own). Styling a line and measuring it live in
// codeedittextmetrics.cpp.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditstyledtext.h"
#include "editor/parsers/commentscanners.h"

#include <QFontMetricsF>

#include <algorithm>
#include <limits>

// --- Styling

void CodeEdit::setParser(CodeEditParser *newParser)
{
    parser = newParser;
    buffer.parser = newParser;
    // Other styles may change the widths and the links of every line.
    for (const auto &line : buffer.lines) {
        line->flags |= CodeEditLine::NeedsColouring;
        line->flags &= ~quint32(CodeEditLine::WidthChecked | CodeEditLine::LinksScanned);
        line->parserState = -1;
    }
    buffer.markChanged(0);
    displayOptions.updateFoldMarginWidth();
}

