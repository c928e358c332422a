#pragma once

#include "support/bookmark.h"

#include <QList>

// A history of visited places (recent files, recent projects) as the
// quick-open store reads it. The history managers implement it.
class BookmarkHistory
{
public:
    virtual ~BookmarkHistory() = default;

    // The bookmarks ordered by the attribute codes of `sortKeys` (the first
    // key first; date-time attributes newest first), at most `maxCount`.
    virtual QList<Bookmark> items(const QList<int> &sortKeys, int maxCount) const = 0;
};
