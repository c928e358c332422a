// The folding commands of the code editor. They change only which fold
// starts a view keeps collapsed: the text is untouched and no undo step
// results. Every command acts on the active view; the fold commands do
// nothing while the folding margin has no width (expanding one fold needs
// only a parser that folds).

#include "editor/core/codeedittoolcommands.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditdisplayoptions.h"
#include "editor/core/codeeditfolding.h"
#include "editor/core/codeeditstate.h"
#include "editor/core/editorhost.h"
#include "editor/document/codedocument.h"
#include "editor/parsers/codeeditline.h"

// Named: the library is compiled in unity batches.
namespace editorfoldcommands {

// The repaint, the block-selection clean-up and the scroll-range update of
// a change of folds.
constexpr int foldUpdateFlags = 0x1802;

// A line without a record counts as no fold start, so callers may pass a line they have not
// checked.
bool startsFold(const CodeEditBuffer &buffer, int line)
{
    const CodeEditLine *record = buffer.lineAt(line);
    return record && record->startsFold();
}

// A missing record gives 0, the level of top-level text, which also ends the upward walk in
// foldOfCaret.
int foldLevelOf(const CodeEditBuffer &buffer, int line)
{
    const CodeEditLine *record = buffer.lineAt(line);
    return record ? record->foldLevel : 0;
}

} // namespace editorfoldcommands

using namespace editorfoldcommands;

// Without a current view, or with a negative index, the first view is taken. The result is used as
// an index into the buffer's collapsed sets, so it must not be negative.
int CodeEditToolCommands::activeViewIndex() const
{
    return m_parts.viewState.currentView ? std::max(0, m_parts.viewState.currentView->viewIndex()) : 0;
}

// Returns the line of a fold start, or -1. With skipCollapsed, a collapsed fold on the caret's own
// line is passed over in favour of one further up, which lets a repeated collapse work outwards.
int CodeEditToolCommands::foldOfCaret(int view, bool skipCollapsed) const
{
    const CodeEditBuffer &buffer = m_parts.buffer;
    const int caretLine = m_parts.caret.position().line;
    if (startsFold(buffer, caretLine) && !(skipCollapsed && buffer.isCollapsed(caretLine, view)))
        return caretLine;
    const int depth = foldLevelOf(buffer, caretLine);
    int line = caretLine - 1;
    for (; line > 0; --line) {
        const int level = foldLevelOf(buffer, line);
        if (level <= 0 || (level < depth && startsFold(buffer, line)))
            break;
    }
    return line >= 0 && startsFold(buffer, line) ? line : -1;
}

// Does nothing for a view other than 0 and 1, a line that starts no fold or a fold already
// collapsed, so the commands below can call it for every line of a range.
void CodeEditToolCommands::collapseFoldAt(int line, int view, bool moveCaret)
{
    CodeEditBuffer &buffer = m_parts.buffer;
    if ((view != 0 && view != 1) || !startsFold(buffer, line) || buffer.isCollapsed(line, view))
        return;
    m_parts.brackets.beginTransaction(0, 0);
    m_parts.folding.setCollapsed(line, view, true);
    const int body = buffer.foldBodyLength(line);
    if (moveCaret && m_parts.caret.position().line > line && m_parts.caret.position().line <= line + body) {
        const CodeEditLine *start = buffer.lineAt(line);
        m_parts.caret.setPosition({line, int(start->text.size())}, false);
    }
    // The update flags are given here, for each fold that changes; the looping commands end their
    // outer transaction with 0.
    m_parts.brackets.endTransaction(foldUpdateFlags);
}

void CodeEditToolCommands::toggleFoldAt(int line, int view)
{
    CodeEditBuffer &buffer = m_parts.buffer;
    if (!startsFold(buffer, line))
        return;
    if (buffer.isCollapsed(line, view))
        m_parts.folding.expandFoldAt(line, view);
    else
        collapseFoldAt(line, view, true);
}

// Hands over the caret's line as it is, without the upward search of foldOfCaret.
void CodeEditToolCommands::expandFold()
{
    if (m_parts.foldMargin.foldingAvailable())
        m_parts.folding.expandFoldAt(m_parts.caret.position().line, activeViewIndex());
}

void CodeEditToolCommands::expandFoldRecursively()
{
    CodeEditBuffer &buffer = m_parts.buffer;
    if (!m_parts.foldMargin.foldingAvailable())
        return;
    const int view = activeViewIndex();
    // Collapsed folds are not skipped, since the one at the caret may be the very fold to expand.
    const int start = foldOfCaret(view, false);
    if (start < 0)
        return;
    const int body = buffer.foldBodyLength(start);
    m_parts.brackets.beginTransaction(0, 0);
    for (int line = start; line <= start + body; ++line)
        m_parts.folding.expandFoldAt(line, view);
    m_parts.brackets.endTransaction(0);
}

void CodeEditToolCommands::expandAllFolds()
{
    CodeEditBuffer &buffer = m_parts.buffer;
    if (m_parts.displayFlags.foldGutterWidth == 0)
        return;
    m_parts.brackets.beginTransaction(0, 0);
    // Only the active view's set is emptied; the other view keeps its folds. No call per fold is
    // made, so this transaction passes the update flags itself.
    buffer.collapsed[std::size_t(activeViewIndex())].clear();
    m_parts.brackets.endTransaction(foldUpdateFlags);
}

void CodeEditToolCommands::collapseFold()
{
    if (m_parts.displayFlags.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    const int start = foldOfCaret(view, true);
    if (start >= 0)
        collapseFoldAt(start, view, true);
}

void CodeEditToolCommands::collapseFoldRecursively()
{
    CodeEditBuffer &buffer = m_parts.buffer;
    if (m_parts.displayFlags.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    const int start = foldOfCaret(view, false);
    if (start < 0)
        return;
    const int body = buffer.foldBodyLength(start);
    m_parts.brackets.beginTransaction(0, 0);
    // The range includes the start line itself. Going downwards, the outer fold collapses first
    // and takes the caret out of its body, so the inner folds then leave the caret alone.
    for (int line = start; line <= start + body; ++line)
        collapseFoldAt(line, view, true);
    m_parts.brackets.endTransaction(0);
}

void CodeEditToolCommands::collapseAllFolds()
{
    CodeEditBuffer &buffer = m_parts.buffer;
    if (m_parts.displayFlags.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    m_parts.brackets.beginTransaction(0, 0);
    for (int line = 0; line < buffer.lineCount(); ++line)
        collapseFoldAt(line, view, true);
    m_parts.brackets.endTransaction(0);
}

// The nesting follows the fold marks (starts and ends), not the levels.
void CodeEditToolCommands::collapseFolds(int level)
{
    CodeEditBuffer &buffer = m_parts.buffer;
    if (m_parts.displayFlags.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    m_parts.brackets.beginTransaction(0, 0);
    int nesting = 0;
    for (int line = 0; line < buffer.lineCount(); ++line) {
        const quint32 mark = buffer.lineAt(line)->flags & CodeEditLine::FoldMarkMask;
        if (mark == CodeEditLine::FoldEnd) {
            --nesting;
        } else if (mark == CodeEditLine::FoldStart) {
            // The count must rise at every start, whether or not its level is wanted. Folds of
            // other levels keep their state.
            if (++nesting == level)
                collapseFoldAt(line, view, true);
        }
    }
    m_parts.brackets.endTransaction(0);
}

void CodeEditToolCommands::toggleFold()
{
    if (m_parts.displayFlags.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    // A collapsed fold on the caret's line must be found here, or a second toggle would act on its
    // parent instead of opening it again.
    const int start = foldOfCaret(view, false);
    if (start >= 0)
        toggleFoldAt(start, view);
}

void CodeEditToolCommands::toggleAllFolds()
{
    CodeEditBuffer &buffer = m_parts.buffer;
    if (m_parts.displayFlags.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    m_parts.brackets.beginTransaction(0, 0);
    for (int line = 0; line < buffer.lineCount(); ++line) {
        // Only outermost folds are toggled, each from its own state: with one collapsed and one
        // open, the two swap.
        if (startsFold(buffer, line) && foldLevelOf(buffer, line) == 0)
            toggleFoldAt(line, view);
    }
    m_parts.brackets.endTransaction(0);
}

void CodeEditToolCommands::switchSourceHeader()
{
    editorHost()->switchSourceHeader(m_parts.document.path());
}
