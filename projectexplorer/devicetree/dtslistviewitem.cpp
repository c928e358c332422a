#include "projectexplorer/devicetree/dtslistviewitem.h"

DTSListViewItem::DTSListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &name,
                                 const QString &value)
    : StudioListViewItem(parent, after, name, value)
{
    setRenameEnabled(true);
}

void DTSListViewItem::startRename(int column)
{
    if (column != 1)
        return;
    textBeforeRename = text(column);
    StudioListViewItem::startRename(column);
}
