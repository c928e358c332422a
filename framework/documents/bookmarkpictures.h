#pragma once

#include "support/bookmark.h"

#include <QList>
#include <QPixmap>
#include <QString>

class BookmarkHelper;

// The pictures of a Bookmark (the record itself is headless, in core): the
// choice lists of the importance and rating attributes with their icons,
// the icon of an attribute column, and the item's own icon with the
// record's cache of the icon last chosen.

// One entry of a choice list: its picture and its text.
struct BookmarkChoice
{
    QPixmap pixmap;
    QString text;
};

// The importance (2) and rating (3) choices, indexed by the stored value;
// empty for other codes.
QList<BookmarkChoice> bookmarkChoices(int code);

// The icon of attribute column `code`; for the file (5) and severity (19)
// columns the item's own icon, which is kept as the record's cached icon.
QPixmap bookmarkAttributePixmap(Bookmark &bookmark, int code, BookmarkHelper *fileIcons);

// The item's own icon in column `code`; the cache that
// bookmarkAttributePixmap fills answers for the same code and is emptied by
// any other.
QPixmap *bookmarkPixmap(Bookmark &bookmark, int code, BookmarkHelper *fileIcons);
