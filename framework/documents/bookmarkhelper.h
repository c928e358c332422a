#pragma once

class Path;
class QPixmap;

// Where lists of bookmarks get the icon of a file: the file-type registry
// answers with the icon of the file's type. The icon lives for the whole
// process; a null answer means no icon.
class BookmarkHelper
{
public:
    virtual ~BookmarkHelper() = default;
    virtual QPixmap *pixmapForFile(const Path &file) = 0;
};
