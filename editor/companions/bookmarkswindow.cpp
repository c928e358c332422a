#include "editor/companions/bookmarkswindow.h"

#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "settings/environment/defaultbookmarkfill.h"

#include <algorithm>

namespace {

constexpr quint32 markBits = CodeEditLine::Bookmarked | CodeEditLine::BookmarkFillMask;
constexpr int fillShift = 5;

// Repaints the editor now, or at the end of its open transaction.
void repaint(CodeEdit *editor)
{
    editor->beginTransaction(0, 0);
    editor->updateFlags |= 0x02;
    editor->endTransaction(0);
}

} // namespace

int BookmarksWindow::indexOf(const Path &path, int line) const
{
    for (int index = 0; index < m_entries.size(); ++index) {
        if (m_entries.at(index).line == line && m_entries.at(index).path == path)
            return index;
    }
    return -1;
}

const BookmarksWindow::Entry &BookmarksWindow::setBookmark(const Path &path, int line, int column, int length,
                                                           int fill)
{
    if (fill == 0)
        fill = defaultBookmarkFill();
    const int existing = indexOf(path, line);
    if (existing >= 0)
        m_entries.removeAt(existing);
    Entry entry;
    entry.path = path;
    entry.line = line;
    entry.column = column;
    entry.length = length;
    entry.fill = fill;
    entry.number = ++m_serial;
    if (CodeEdit *editor = openEditor(path)) {
        markBookmarkLine(editor, line, fill);
        if (const CodeEditLine *record = editor->buffer.lineAt(line))
            entry.extra = record->text.simplified();
    }
    m_entries.append(entry);
    return m_entries.last();
}

void BookmarksWindow::removeBookmark(const Path &path, int line)
{
    const int index = indexOf(path, line);
    if (index < 0)
        return;
    m_entries.removeAt(index);
    if (CodeEdit *editor = openEditor(path))
        markBookmarkLine(editor, line, 0);
}

QList<BookmarksWindow::Entry> BookmarksWindow::bookmarksInFile(const Path &path) const
{
    QList<Entry> found;
    for (const Entry &entry : m_entries) {
        if (entry.path == path)
            found.append(entry);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Entry &a, const Entry &b) { return a.line < b.line; });
    return found;
}

void BookmarksWindow::applyBookmarks(CodeEdit *editor) const
{
    if (!editor)
        return;
    for (const auto &line : editor->buffer.lines)
        line->flags &= ~quint32(CodeEditLine::Bookmarked);
    for (const Entry &entry : bookmarksInFile(editor->path()))
        markBookmarkLine(editor, entry.line, entry.fill);
    repaint(editor);
}

void BookmarksWindow::markBookmarkLine(CodeEdit *editor, int line, int fill)
{
    if (!editor || line < 0 || line >= editor->buffer.lineCount())
        return;
    quint32 flags = editor->buffer.lineFlags(line) & ~markBits;
    if (fill != 0)
        flags |= CodeEditLine::Bookmarked | ((quint32(fill) << fillShift) & CodeEditLine::BookmarkFillMask);
    editor->buffer.setLineFlags(line, flags);
    repaint(editor);
}

CodeEdit *BookmarksWindow::openEditor(const Path &path)
{
    if (path.isEmpty())
        return nullptr;
    for (CodeEdit *editor : codeEditShared().editors) {
        if (editor->path() == path)
            return editor;
    }
    return nullptr;
}

BookmarksWindow &bookmarksWindow()
{
    static BookmarksWindow window;
    return window;
}
