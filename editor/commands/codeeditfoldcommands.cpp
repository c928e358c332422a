// The folding commands of the code editor. They change only which fold
// starts a view keeps collapsed: the text is untouched and no undo step
// results. Every command acts on the active view; the fold commands do
// nothing while the folding margin has no width (expanding one fold needs
// only a parser that folds).

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"

// Named: the library is compiled in unity batches.
namespace editorfoldcommands {

// The repaint, the block-selection clean-up and the scroll-range update of
// a change of folds.
constexpr int foldUpdateFlags = 0x1802;

bool startsFold(const CodeEdit &editor, int line)
{
    const CodeEditLine *record = editor.buffer.lineAt(line);
    return record && record->startsFold();
}

int foldLevelOf(const CodeEdit &editor, int line)
{
    const CodeEditLine *record = editor.buffer.lineAt(line);
    return record ? record->foldLevel : 0;
}

} // namespace editorfoldcommands

using namespace editorfoldcommands;

int CodeEditToolCommands::activeViewIndex() const
{
    const CodeEdit &editor = m_editor;
    return editor.fields.currentView ? std::max(0, editor.fields.currentView->viewIndex()) : 0;
}

int CodeEditToolCommands::foldOfCaret(int view, bool skipCollapsed) const
{
    const CodeEdit &editor = m_editor;
    const int caretLine = editor.fields.caret.line;
    if (startsFold(editor, caretLine) && !(skipCollapsed && editor.buffer.isCollapsed(caretLine, view)))
        return caretLine;
    const int depth = foldLevelOf(editor, caretLine);
    int line = caretLine - 1;
    for (; line > 0; --line) {
        const int level = foldLevelOf(editor, line);
        if (level <= 0 || (level < depth && startsFold(editor, line)))
            break;
    }
    return line >= 0 && startsFold(editor, line) ? line : -1;
}

void CodeEditToolCommands::collapseFoldAt(int line, int view, bool moveCaret)
{
    CodeEdit &editor = m_editor;
    if ((view != 0 && view != 1) || !startsFold(editor, line) || editor.buffer.isCollapsed(line, view))
        return;
    editor.beginTransaction(0, 0);
    editor.folding.setCollapsed(line, view, true);
    const int body = editor.buffer.foldBodyLength(line);
    if (moveCaret && editor.fields.caret.line > line && editor.fields.caret.line <= line + body) {
        const CodeEditLine *start = editor.buffer.lineAt(line);
        editor.setCaretPosition({line, int(start->text.size())}, false);
    }
    editor.endTransaction(foldUpdateFlags);
}

void CodeEditToolCommands::toggleFoldAt(int line, int view)
{
    CodeEdit &editor = m_editor;
    if (!startsFold(editor, line))
        return;
    if (editor.buffer.isCollapsed(line, view))
        editor.folding.expandFoldAt(line, view);
    else
        collapseFoldAt(line, view, true);
}

void CodeEditToolCommands::expandFold()
{
    CodeEdit &editor = m_editor;
    if (editor.foldingAvailable())
        editor.folding.expandFoldAt(editor.fields.caret.line, activeViewIndex());
}

void CodeEditToolCommands::expandFoldRecursively()
{
    CodeEdit &editor = m_editor;
    if (!editor.foldingAvailable())
        return;
    const int view = activeViewIndex();
    const int start = foldOfCaret(view, false);
    if (start < 0)
        return;
    const int body = editor.buffer.foldBodyLength(start);
    editor.beginTransaction(0, 0);
    for (int line = start; line <= start + body; ++line)
        editor.folding.expandFoldAt(line, view);
    editor.endTransaction(0);
}

void CodeEditToolCommands::expandAllFolds()
{
    CodeEdit &editor = m_editor;
    if (editor.fields.foldGutterWidth == 0)
        return;
    editor.beginTransaction(0, 0);
    editor.buffer.collapsed[std::size_t(activeViewIndex())].clear();
    editor.endTransaction(foldUpdateFlags);
}

void CodeEditToolCommands::collapseFold()
{
    if (m_editor.fields.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    const int start = foldOfCaret(view, true);
    if (start >= 0)
        collapseFoldAt(start, view, true);
}

void CodeEditToolCommands::collapseFoldRecursively()
{
    CodeEdit &editor = m_editor;
    if (editor.fields.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    const int start = foldOfCaret(view, false);
    if (start < 0)
        return;
    const int body = editor.buffer.foldBodyLength(start);
    editor.beginTransaction(0, 0);
    for (int line = start; line <= start + body; ++line)
        collapseFoldAt(line, view, true);
    editor.endTransaction(0);
}

void CodeEditToolCommands::collapseAllFolds()
{
    CodeEdit &editor = m_editor;
    if (editor.fields.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    editor.beginTransaction(0, 0);
    for (int line = 0; line < editor.buffer.lineCount(); ++line)
        collapseFoldAt(line, view, true);
    editor.endTransaction(0);
}

// The nesting follows the fold marks (starts and ends), not the levels.
void CodeEditToolCommands::collapseFolds(int level)
{
    CodeEdit &editor = m_editor;
    if (editor.fields.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    editor.beginTransaction(0, 0);
    int nesting = 0;
    for (int line = 0; line < editor.buffer.lineCount(); ++line) {
        const quint32 mark = editor.buffer.lineAt(line)->flags & CodeEditLine::FoldMarkMask;
        if (mark == CodeEditLine::FoldEnd) {
            --nesting;
        } else if (mark == CodeEditLine::FoldStart) {
            if (++nesting == level)
                collapseFoldAt(line, view, true);
        }
    }
    editor.endTransaction(0);
}

void CodeEditToolCommands::toggleFold()
{
    if (m_editor.fields.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    const int start = foldOfCaret(view, false);
    if (start >= 0)
        toggleFoldAt(start, view);
}

void CodeEditToolCommands::toggleAllFolds()
{
    CodeEdit &editor = m_editor;
    if (editor.fields.foldGutterWidth == 0)
        return;
    const int view = activeViewIndex();
    editor.beginTransaction(0, 0);
    for (int line = 0; line < editor.buffer.lineCount(); ++line) {
        if (startsFold(editor, line) && foldLevelOf(editor, line) == 0)
            toggleFoldAt(line, view);
    }
    editor.endTransaction(0);
}

void CodeEditToolCommands::switchSourceHeader()
{
    editorHost()->switchSourceHeader(m_editor.path());
}
