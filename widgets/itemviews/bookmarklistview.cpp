#include "widgets/itemviews/bookmarklistview.h"

BookmarkListView::BookmarkListView(QWidget *parent, const char *name)
    : StudioListView(parent, name, {}, 0)
{
}
