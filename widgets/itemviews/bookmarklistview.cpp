/*
 * Turns Return, Enter and context menu events into signals that carry the row, and packs a
 * bookmark row into drag data. A direct `dragObject` call and a drag started by the view both end
 * in `mimeData`, so one check decides what can leave the list.
 */
#include "widgets/itemviews/bookmarklistview.h"

#include "framework/documents/bookmarkdragobject.h"
#include "widgets/itemviews/bookmarkitem.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

BookmarkListView::BookmarkListView(QWidget *parent, const char *name)
    : StudioListView(parent, name, {}, 0)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

QMimeData *BookmarkListView::dragObject()
{
    return mimeData({currentItem()});
}

QMimeData *BookmarkListView::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    auto *item = items.isEmpty() ? nullptr : dynamic_cast<BookmarkItem *>(items.first());
    // Only the first item is looked at, however many are passed. The cast gives null for a null
    // item too, which covers `dragObject` with no current row.
    if (!item || item->path().isNull())
        return nullptr;
    return new BookmarkDragObject(const_cast<BookmarkListView *>(this), "BookmarkDrag", item->toBookmark());
}

QStringList BookmarkListView::mimeTypes() const
{
    return {BookmarkDragObject::mimeType()};
}

void BookmarkListView::keyPressEvent(QKeyEvent *event)
{
    // Without a current row the key goes on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        Q_EMIT returnPressed(currentItem());
        event->accept();
        return;
    }
    StudioListView::keyPressEvent(event);
}

void BookmarkListView::contextMenuEvent(QContextMenuEvent *event)
{
    // The event comes from the viewport (a click) or from the view itself
    // (the menu key): the global position places both alike.
    const QPoint inViewport = viewport()->mapFromGlobal(event->globalPos());
    Q_EMIT contextMenuRequested(itemAt(inViewport), event->globalPos(), columnAt(inViewport.x()));
    event->accept();
}
