#pragma once

// A list row whose first column shows a folder: the closed-folder icon while
// the row is closed and the open-folder icon while it is open. Either icon
// may be replaced by a pixmap of the row's own.

// The row header uses the view class inline.
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QPixmap>
#include <QString>

#include <memory>

class FolderListViewItem : public StudioListViewItem
{
public:
    FolderListViewItem(QTx::ListView *view, QTreeWidgetItem *after, const QString &text);
    FolderListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &text);
    ~FolderListViewItem() override;

    // Opens or closes the row and shows the icon of the new state; a row
    // already in that state is left alone (not even repainted).
    void setOpen(bool open);
    // Replace the icon of one state (the row keeps a copy) and show the icon
    // of the current state.
    void setOpenPixmap(const QPixmap &pixmap);
    void setClosedPixmap(const QPixmap &pixmap);
    // Shows the icon of the current state.
    void updatePixmap();
    // Drops both pixmaps of the row's own: the standard folder icons again
    // (the closed one for a closed row, the open one for an open row).
    void resetPixmaps();

    // Column 0 always answers the icon of the row's state, so that a row the
    // user opens with the expander or the keyboard (which Qt does without
    // asking `setOpen`) shows the right folder as well.
    QPixmap pixmap(int column) const override;

    const QPixmap *openPixmap() const { return m_openPixmap.get(); }
    const QPixmap *closedPixmap() const { return m_closedPixmap.get(); }

private:
    QPixmap statePixmap() const;

    std::unique_ptr<QPixmap> m_openPixmap;
    std::unique_ptr<QPixmap> m_closedPixmap;
};
