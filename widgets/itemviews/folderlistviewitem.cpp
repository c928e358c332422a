/*
 * Keeps a row's folder icon in step with its open state. `statePixmap` alone chooses the icon;
 * `pixmap` asks it afresh on each call, while the setters store its answer through `updatePixmap`.
 */
#include "widgets/itemviews/folderlistviewitem.h"

#include "icons/images.h"

FolderListViewItem::FolderListViewItem(QTx::ListView *view, QTreeWidgetItem *after, const QString &text)
    : StudioListViewItem(view, after, text)
{
    setPixmap(0, *folderPixmap());
}

FolderListViewItem::FolderListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &text)
    : StudioListViewItem(parent, after, text)
{
    setPixmap(0, *folderPixmap());
}

FolderListViewItem::~FolderListViewItem() = default;

void FolderListViewItem::setOpen(bool open)
{
    if (open == isOpen())
        return;
    StudioListViewItem::setOpen(open);
    // The view may refuse (a double click on a row that keeps its state).
    updatePixmap();
}

void FolderListViewItem::setOpenPixmap(const QPixmap &pixmap)
{
    // The earlier copy is deleted here, so a pointer obtained from `openPixmap` before this call
    // must not be used after it.
    m_openPixmap = std::make_unique<QPixmap>(pixmap);
    updatePixmap();
}

void FolderListViewItem::setClosedPixmap(const QPixmap &pixmap)
{
    m_closedPixmap = std::make_unique<QPixmap>(pixmap);
    updatePixmap();
}

void FolderListViewItem::updatePixmap()
{
    // Stored as well as answered by `pixmap`: storing measures the row again
    // and repaints it.
    setPixmap(0, statePixmap());
}

void FolderListViewItem::resetPixmaps()
{
    m_openPixmap.reset();
    m_closedPixmap.reset();
    updatePixmap();
}

QPixmap FolderListViewItem::pixmap(int column) const
{
    return column == 0 ? statePixmap() : StudioListViewItem::pixmap(column);
}

QPixmap FolderListViewItem::statePixmap() const
{
    // The fallback depends on whether a pixmap was set, not on its content: an empty QPixmap
    // passed to `setOpenPixmap` still replaces the folder icon.
    if (isOpen())
        return m_openPixmap ? *m_openPixmap : *folderOpenPixmap();
    return m_closedPixmap ? *m_closedPixmap : *folderPixmap();
}
