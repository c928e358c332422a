#pragma once

// The registry of the user's bookmarks: one entry per file and line, with
// the column, the length of the marked text and the fill code that colours
// its marker. An open code editor of the file shows each entry as bit 0x1 of
// the line's flag word with the fill in bits 5 to 9. The window that lists
// the entries and moves between them is built on this registry.

#include "support/path.h"

#include <QList>
#include <QString>

class CodeEdit;

class BookmarksWindow
{
public:
    struct Entry
    {
        Path path;
        int line = 0;    // 0-based
        int column = 0;  // -1 for none
        int length = 0;
        int fill = 0;
        // Positive serial numbers in the order the entries were made.
        int number = 0;
        // The line's text, white space simplified, when the file was open.
        QString extra;
    };

    // Finds or makes the entry of the file and line (a new serial number
    // either way) and marks the line in an open editor of the file. Fill 0
    // takes the default fill; an entry whose fill is still 0 leaves its line
    // unmarked.
    const Entry &setBookmark(const Path &path, int line, int column, int length, int fill);
    // Forgets the entry of the file and line and clears its mark; nothing
    // without one.
    void removeBookmark(const Path &path, int line);
    // Marks exactly the editor's bookmarked lines (the other mark bits are
    // cleared, the fills of unmarked lines stay).
    void applyBookmarks(CodeEdit *editor) const;
    // The file's entries ordered by line.
    QList<Entry> bookmarksInFile(const Path &path) const;
    const QList<Entry> &entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

    // Sets (fill not 0) or clears one line's mark; a line outside the
    // document changes nothing.
    static void markBookmarkLine(CodeEdit *editor, int line, int fill);
    // The first open code editor of the file, or null.
    static CodeEdit *openEditor(const Path &path);

private:
    int indexOf(const Path &path, int line) const;

    QList<Entry> m_entries;
    int m_serial = 0;
};

// The registry of the process.
BookmarksWindow &bookmarksWindow();
