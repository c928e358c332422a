/*
 * Two list rows that show folder icons. Switching a check-list row goes down the tree by mutual
 * recursion: `setOn` sets the row and calls `stateChange`, which calls `setOn` on the children. A
 * heading row is opened once in the constructor, and `setOpen` keeps it so.
 */
#include "projectexplorer/tree/folderitems.h"

#include "icons/images.h"

FolderCheckListItem::FolderCheckListItem(QTx::ListView *view, const QString &text)
    : StudioListViewItem(view, nullptr, QLatin1Char(' ') + text)
{
    setCheckable(true);
    setChecked(true);
    setPixmap(0, *folderPixmap());
}

void FolderCheckListItem::setOn(bool on)
{
    setChecked(on);
    stateChange(on);
}

void FolderCheckListItem::stateChange(bool on)
{
    for (int i = 0; i < childCount(); ++i) {
        auto *row = dynamic_cast<FolderCheckListItem *>(child(i));
        // Rows of another type must come after the check-list rows, since those behind them are
        // not reached.
        if (!row)
            break;
        row->setOn(on);
    }
}

SimpleFolderItem::SimpleFolderItem(QTx::ListView *view, QTreeWidgetItem *after, const QString &text, bool heading)
    : StudioListViewItem(view, after, text, QString(""), QString(""), QString(""), QString(""), QString(""),
                         QString(""), QString("")),
      m_heading(heading)
{
    if (heading) {
        setOpenOnDoubleClick(false);
        setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        setStyle(SubtitleStyle);
        invalidateHeight();
        repaint();
        setExpanded(true);
    }
}

QPixmap SimpleFolderItem::pixmap(int column) const
{
    if (column > 0 || m_heading)
        return QPixmap();
    return isOpen() ? *folderOpenPixmap() : *folderPixmap();
}

void SimpleFolderItem::setOpen(bool open)
{
    // For a heading a request to close arrives at the base class as a request to open.
    StudioListViewItem::setOpen(m_heading || open);
}
