#pragma once

class Bookmark;

// A window that has a current location (an editor's caret line, a web
// page): the favourites and the history record it as a Bookmark.
class URLInterface
{
public:
    virtual ~URLInterface() = default;

    virtual Bookmark currentBookmark() = 0;
};
