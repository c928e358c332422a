/*
 * Sends the bytes after the first to one of three readers: the record loader, the decoder of a
 * drop or the executable test on a scratch file. The first two pass their record on to
 * useRecord(), which queries and saves it. No result is compared, so a failure shows only as a
 * crash, a hang or a sanitizer report.
 */
#include "fuzz/bookmarkfuzz.h"
#include "fuzz/scratchfile.h"

#include "framework/documents/bookmarkpictures.h"
#include "framework/documents/bookmarkdragobject.h"
#include "framework/documents/filetype.h"
#include "support/path.h"

#include <QBuffer>
#include <QDataStream>
#include <QApplication>
#include <QMimeData>
#include <QUrl>

namespace {

// Icons need an application with a style; offscreen, it needs no display.
void ensureApplication()
{
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz_bookmark";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        // Must come before the constructor, which picks the platform plug-in.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv); // lives for the process, as libFuzzer runs
    }
}

void useRecord(Bookmark &bookmark)
{
    for (int code = -1; code <= 27; ++code) {
        bookmark.value(code);
        bookmark.text(code);
        bookmarkPixmap(bookmark, code, nullptr);
        bookmarkAttributePixmap(bookmark, code, nullptr);
    }
    QByteArray again;
    QDataStream out(&again, QIODevice::WriteOnly);
    bookmark.save(out);
}

void checkExecutable(const QByteArray &bytes)
{
    const QString path = scratchFileWith(bytes);
    if (path.isEmpty())
        return;
    static PEFileType type(FileType::Disassemble, FileType::Disassemble, true, nullptr);
    type.matchesContent(Path(path));
}

} // namespace

int fuzzBookmark(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    ensureApplication();
    // A first byte of 13 gives mode 1 and so format version 2; 23 gives mode 11.
    const int mode = data[0] % 12;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (mode < 10) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        Bookmark bookmark;
        bookmark.load(stream, mode + 1);
        // Used without asking for the stream's status, so that a record only partly filled by
        // short input is tried too.
        useRecord(bookmark);
    } else if (mode == 10) {
        QMimeData dropped;
        dropped.setData(BookmarkDragObject::mimeType(), bytes);
        dropped.setUrls({QUrl(QStringLiteral("https://example.org/fallback"))});
        Bookmark bookmark;
        if (BookmarkDragObject::decode(&dropped, bookmark))
            useRecord(bookmark);
    } else {
        checkExecutable(bytes);
    }
    return 0;
}
