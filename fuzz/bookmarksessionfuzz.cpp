#include "fuzz/bookmarksessionfuzz.h"

#include "editor/companions/bookmarkswindow.h"
#include "editor/core/codeedit.h"
#include "support/domreader.h"
#include "tests/codeeditinspector.h"

#include <QApplication>
#include <QDomDocument>

#include <cstdio>
#include <cstdlib>

namespace {

// The process's application, never destroyed: Qt's clean-up at exit would
// run after the platform plug-in's own static objects are gone.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_bookmarksession";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

constexpr quint32 markBits = 0x1 | (0x1F << 5);
// Editor bits the window must leave alone.
constexpr quint32 otherBits = 0x2 | 0x4 | 0x10 | 0x400 | 0x800 | 0x10000;

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "bookmark session rule broken: %s\n", what);
        std::abort();
    }
}

} // namespace

int fuzzBookmarkSession(const std::uint8_t *data, std::size_t size)
{
    application();
    QDomDocument document;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Parsed as the session file reader parses the file that holds it.
    if (!setBoundedXmlContent(document, bytes))
        return 0;
    QDomElement element = document.documentElement();

    CodeEdit editor;
    QStringList lines;
    for (int line = 0; line < 12; ++line)
        lines.append(QStringLiteral("line %1").arg(line));
    inspect(editor).buffer().setLines(lines);
    inspect(editor).document().setPath(Path(QStringLiteral("/fuzz/main.c")));
    for (int line = 0; line < inspect(editor).buffer().lineCount(); ++line)
        inspect(editor).buffer().setLineFlags(line, (line % 2 ? otherBits : 0x2) | (line % 3 ? 0 : quint32(7 << 5)));
    // The editor keeps state bits of its own, written when a change ends:
    // settled first, so that only the window's writes are compared.
    editor.beginTransaction(0, 0);
    inspect(editor).fields().updateFlags |= 0x02;
    editor.endTransaction(0);
    QList<quint32> before;
    for (int line = 0; line < inspect(editor).buffer().lineCount(); ++line)
        before.append(inspect(editor).buffer().lineFlags(line));

    BookmarksWindow window(QStringLiteral("Bookmarks"), QIcon(), "BookmarksWindow");
    window.restoreSessionState(document, element, QString());
    window.applyBookmarks(&editor);
    for (const BookmarkItem *item : window.items())
        require(item->color() >= 0 && item->color() <= 25, "a row's fill lies outside 0 to 25");
    for (int line = 0; line < inspect(editor).buffer().lineCount(); ++line) {
        if ((inspect(editor).buffer().lineFlags(line) & ~markBits) != (before.at(line) & ~markBits))
            std::fprintf(stderr, "line %d: %x -> %x\n", line, before.at(line), inspect(editor).buffer().lineFlags(line));
        require((inspect(editor).buffer().lineFlags(line) & ~markBits) == (before.at(line) & ~markBits),
                "a flag bit outside the mark bits changed");
    }
    // Moving the rows with edits keeps them usable too.
    window.linesDeleted(editor.path(), 2, 3);
    window.linesInserted(editor.path(), 0, 2);
    window.nextBookmark();
    window.prevBookmark();
    for (const BookmarkItem *item : window.items())
        require(item->color() >= 0 && item->color() <= 25, "a moved row's fill lies outside 0 to 25");
    return 0;
}
