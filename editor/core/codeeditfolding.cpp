// The folds of a code editor's views.

#include "editor/core/codeeditfolding.h"

#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"

#include <algorithm>

void CodeEditFolding::refreshFoldsBeforePaint()
{
    CodeEditBuffer &buffer = m_editor.buffer;
    const CodeEditParser *parser = m_editor.parser;
    CodeEditLine *caretLine = buffer.lineAt(m_editor.fields.caret.line);
    const bool smart = m_editor.fields.options.indentMode == 2 && parser && parser->supportsSmartIndent() && buffer.changed;
    const int depthBefore = caretLine ? caretLine->indentDepth : 0;
    buffer.updateColouring(m_editor.fields.options.foldOptions);
    if (smart && caretLine)
        m_editor.paintState.reindent = caretLine->indentDepth < depthBefore;
}

bool CodeEditFolding::isHiddenInCollapsedFold(int line, int view) const
{
    if (view != 0 && view != 1)
        return false;
    for (const int start : m_editor.buffer.collapsed[std::size_t(view)]) {
        if (start >= line)
            break;
        if (line <= start + m_editor.buffer.foldBodyLength(start))
            return true;
    }
    return false;
}

void CodeEditFolding::expandFold(int line, int view)
{
    if (view != 0 && view != 1)
        return;
    std::vector<int> &folds = m_editor.buffer.collapsed[std::size_t(view)];
    folds.erase(std::remove(folds.begin(), folds.end(), line), folds.end());
    m_editor.requestRepaint();
}

void CodeEditFolding::setCollapsed(int line, int view, bool collapse)
{
    if (view != 0 && view != 1)
        return;
    std::vector<int> &folds = m_editor.buffer.collapsed[std::size_t(view)];
    const auto place = std::lower_bound(folds.begin(), folds.end(), line);
    const bool present = place != folds.end() && *place == line;
    if (collapse && !present)
        folds.insert(place, line);
    else if (!collapse && present)
        folds.erase(place);
}

void CodeEditFolding::expandFoldAt(int line, int view)
{
    const CodeEditLine *record = m_editor.buffer.lineAt(line);
    if (!record || !record->startsFold() || !m_editor.buffer.isCollapsed(line, view))
        return;
    m_editor.beginTransaction(0, 0);
    expandFold(line, view);
    m_editor.endTransaction(0x1802);
}

void CodeEditFolding::expandAllFolds()
{
    m_editor.beginTransaction(0, 0);
    for (std::vector<int> &folds : m_editor.buffer.collapsed) {
        m_editor.beginTransaction(0, 0);
        folds.clear();
        m_editor.endTransaction(0x1802);
    }
    m_editor.endTransaction(0);
}
