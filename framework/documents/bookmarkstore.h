#pragma once

class Bookmark;

// What the bookmark edit dialog needs of the list that keeps a record (the
// history managers implement it): records are keyed by their UUID. Both
// operations give the record a new UUID when it has none, and announce a
// change to the list's viewers.
class BookmarkStore
{
public:
    virtual ~BookmarkStore() = default;

    // Removes the entry under the record's UUID, if there is one.
    virtual void removeBookmark(Bookmark &record) = 0;
    // Stores a copy of the record under its UUID, replacing any entry.
    virtual void putBookmark(Bookmark &record) = 0;
};
