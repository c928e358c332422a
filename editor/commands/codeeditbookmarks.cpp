// The bookmark commands of CodeEdit: toggling the caret line's bookmark
// through the Bookmarks window, moving between bookmarked lines, and
// hiding every marker of the editor.

#include "editor/core/codeedit.h"

#include "editor/commands/keystrokerecorder.h"
#include "editor/companions/bookmarkswindow.h"
#include "settings/environment/defaultbookmarkfill.h"

// Named: the library is compiled in unity batches.
namespace editorbookmarks {

// The command codes the keystroke recorder keeps.
enum Code : int { Toggle = 103, Next = 104, Previous = 105, First = 106, Last = 107, ClearAll = 108 };

} // namespace editorbookmarks

using namespace editorbookmarks;

void CodeEdit::setLineBookmark(int line, int fill)
{
    // A document without a file has no row in the Bookmarks window, which
    // knows files by path, and without the window there are no rows: the
    // line is marked directly then.
    BookmarksWindow *window = bookmarksWindow();
    if (!window || path().isEmpty())
        BookmarksWindow::markBookmarkLine(this, line, fill);
    else if (fill != 0)
        window->setBookmark(path(), line, caret.position().column, 0, fill);
    else
        window->removeBookmark(path(), line);
}

void CodeEdit::clearLineBookmark(int line)
{
    BookmarksWindow *window = bookmarksWindow();
    if (!window || path().isEmpty())
        BookmarksWindow::markBookmarkLine(this, line, 0);
    else
        window->removeBookmark(path(), line);
}

void CodeEdit::bookmarkToggle()
{
    bookmarkToggle(defaultBookmarkFill());
}

void CodeEdit::bookmarkToggle(int fill)
{
    recordMacroCommand(Toggle);
    const int line = caret.position().line;
    if (buffer.lineAt(line) && (buffer.lineFlags(line) & CodeEditLine::Bookmarked))
        clearLineBookmark(line);
    else
        setLineBookmark(line, fill);
}

void CodeEdit::bookmarkNext()
{
    recordMacroCommand(Next);
    int line = buffer.findFlaggedLine(caret.position().line + 1, 1);
    if (line < 0)
        line = buffer.findFlaggedLine(0, 1);
    if (line >= 0)
        restoreCaret(CodeEditBufferPosition(line, 0));
}

void CodeEdit::bookmarkPrev()
{
    recordMacroCommand(Previous);
    int line = buffer.findFlaggedLine(caret.position().line - 1, -1);
    if (line < 0)
        line = buffer.findFlaggedLine(buffer.lineCount() - 1, -1);
    if (line >= 0)
        restoreCaret(CodeEditBufferPosition(line, 0));
}

void CodeEdit::bookmarkFirst()
{
    recordMacroCommand(First);
    const int line = buffer.findFlaggedLine(0, 1);
    if (line >= 0)
        setCaretPosition(CodeEditBufferPosition(line, 0));
}

void CodeEdit::bookmarkLast()
{
    recordMacroCommand(Last);
    const int line = buffer.findFlaggedLine(buffer.lineCount() - 1, -1);
    if (line >= 0)
        setCaretPosition(CodeEditBufferPosition(line, 0));
}

void CodeEdit::bookmarkClearAll()
{
    recordMacroCommand(ClearAll);
    beginTransaction(0, 0);
    // The fills stay: applying the registry's bookmarks again shows them.
    for (const auto &line : buffer.lines)
        line->flags &= ~quint32(CodeEditLine::Bookmarked);
    endTransaction(0x02);
}
