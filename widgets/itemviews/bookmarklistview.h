#pragma once

// The list view of the bookmarks window: a studio list view without a frame
// whose column widths are not kept in the settings. Its rows are
// BookmarkItems; Return on a row and a right click are announced, and a row
// with a path drags out as a bookmark drag object.

#include "widgets/itemviews/studiolistview.h"

class QMimeData;

class BookmarkListView : public StudioListView
{
    Q_OBJECT

public:
    explicit BookmarkListView(QWidget *parent = nullptr, const char *name = nullptr);

    // The drag data of the current row: its Bookmark record; null when the
    // row is no bookmark or has no path.
    QMimeData *dragObject();

Q_SIGNALS:
    void returnPressed(QTreeWidgetItem *item);
    // A right click: the row under it (or null), the global point and the
    // column under it.
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
};
