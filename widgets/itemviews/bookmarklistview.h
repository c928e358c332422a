#pragma once

// The list view of the bookmarks window: a studio list view without a frame
// whose column widths are not kept in the settings. Its rows are
// BookmarkItems; dragging and the rest belong to the window.

#include "widgets/itemviews/studiolistview.h"

class BookmarkListView : public StudioListView
{
    Q_OBJECT

public:
    explicit BookmarkListView(QWidget *parent = nullptr, const char *name = nullptr);
};
