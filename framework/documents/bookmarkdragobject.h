#pragma once

#include "support/bookmark.h"

#include <QMimeData>
#include <QPointer>
#include <QWidget>


// The drag data of one bookmark: its stored form, without a version, under
// the MIME type "x-zorvik/zorvik-bookmark-item" (other instances of the IDE
// read it by that name), and its URL as a URI list for every other drop
// target. The drag shows the bookmark's icon.
class BookmarkDragObject : public QMimeData
{
    Q_OBJECT

public:
    static QString mimeType();

    BookmarkDragObject(QWidget *dragSource, const char *name, const Bookmark &bookmark);

    Bookmark bookmark() const { return m_bookmark; }
    QWidget *dragSource() const { return m_source; }

    // Runs a copy drag from the source; the drag takes this object and
    // deletes it when it ends. Waits for the drop, as every drag does.
    Qt::DropAction dragCopy();

    // The stored form as the drag data carries it.
    static QByteArray encode(const Bookmark &bookmark);
    static bool canDecode(const QMimeData *data);
    // The dropped record (read as the newest format); when the data is short
    // or damaged, one made from the first dropped URI (its URL and title).
    // False when neither exists, the record then unchanged.
    static bool decode(const QMimeData *data, Bookmark &bookmark);

private:
    QPointer<QWidget> m_source;
    Bookmark m_bookmark;
};
