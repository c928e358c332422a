// The folds of a code editor's views.

#include "editor/core/codeeditfolding.h"

#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditpaintstate.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codeeditbuffer.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"

#include <algorithm>

// Each view has its own sorted list of collapsed fold-start lines in the buffer. setCollapsed and
// expandFold keep that order, and isHiddenInCollapsedFold needs it to stop early. expandFoldAt and
// expandAllFolds wrap their changes in transactions. Before painting, the caret line's indent
// depth is read ahead of the colouring update, so that a drop, say from 2 to 1, can be noticed
// afterwards.
void CodeEditFolding::refreshFoldsBeforePaint()
{
    CodeEditBuffer &buffer = m_buffer;
    const CodeEditParser *parser = m_buffer.parser;
    CodeEditLine *caretLine = buffer.lineAt(m_caret.position().line);
    const bool smart = m_settings.options.indentMode == 2 && parser && parser->supportsSmartIndent() && buffer.changed;
    const int depthBefore = caretLine ? caretLine->indentDepth : 0;
    buffer.updateColouring(m_settings.options.foldOptions);
    if (smart && caretLine)
        m_paintState.reindent = caretLine->indentDepth < depthBefore;
}

bool CodeEditFolding::isHiddenInCollapsedFold(int line, int view) const
{
    if (view != 0 && view != 1)
        return false;
    for (const int start : m_buffer.collapsed[std::size_t(view)]) {
        if (start >= line)
            break;
        if (line <= start + m_buffer.foldBodyLength(start))
            return true;
    }
    return false;
}

void CodeEditFolding::expandFold(int line, int view)
{
    if (view != 0 && view != 1)
        return;
    std::vector<int> &folds = m_buffer.collapsed[std::size_t(view)];
    folds.erase(std::remove(folds.begin(), folds.end(), line), folds.end());
    m_brackets.requestRepaint();
}

void CodeEditFolding::setCollapsed(int line, int view, bool collapse)
{
    if (view != 0 && view != 1)
        return;
    std::vector<int> &folds = m_buffer.collapsed[std::size_t(view)];
    const auto place = std::lower_bound(folds.begin(), folds.end(), line);
    const bool present = place != folds.end() && *place == line;
    if (collapse && !present)
        folds.insert(place, line);
    else if (!collapse && present)
        folds.erase(place);
}

void CodeEditFolding::expandFoldAt(int line, int view)
{
    const CodeEditLine *record = m_buffer.lineAt(line);
    // Checked before the transaction opens, so a line with nothing to expand causes none.
    if (!record || !record->startsFold() || !m_buffer.isCollapsed(line, view))
        return;
    m_brackets.beginTransaction(0, 0);
    expandFold(line, view);
    m_brackets.endTransaction(0x1802);
}

void CodeEditFolding::expandAllFolds()
{
    m_brackets.beginTransaction(0, 0);
    for (std::vector<int> &folds : m_buffer.collapsed) {
        m_brackets.beginTransaction(0, 0);
        folds.clear();
        m_brackets.endTransaction(0x1802);
    }
    m_brackets.endTransaction(0);
}
