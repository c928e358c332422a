#pragma once

// A property row of the device-tree dialog: name and value; only the
// value is edited in place, and the text it had when the edit started is
// kept to decide how the new value is bracketed or quoted. Bold rows are
// set by the overlay.

#include "widgets/itemviews/studiolistviewitem.h"

class DTSListViewItem : public StudioListViewItem
{
public:
    DTSListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QString &name, const QString &value);

    // Keeps the column's text, then starts the edit (the value column only).
    void startRename(int column) override;
    QString textBeforeRename;
};
