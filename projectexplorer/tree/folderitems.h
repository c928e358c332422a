#pragma once

// Two small rows of the folder family: a check-list row for a folder whose
// switch carries to the rows below it, and a folder or heading row.

#include "widgets/itemviews/studiolistviewitem.h"

#include <QString>

class FolderCheckListItem : public StudioListViewItem
{
public:
    // A top-level row, switched on, showing " <text>" with the closed
    // folder icon.
    FolderCheckListItem(QTx::ListView *view, const QString &text);

    // Sets the switch and tells `stateChange`.
    void setOn(bool on);
    bool isOn() const { return isChecked(); }
    // Switches the leading check-list children the same way (the walk ends
    // at the first child that is no check-list row).
    virtual void stateChange(bool on);
    void checkBoxClicked() override { setOn(!isOn()); }
};

class SimpleFolderItem : public StudioListViewItem
{
public:
    // A heading row is not selectable, heading high, always open and shows
    // no icon.
    SimpleFolderItem(QTx::ListView *view, QTreeWidgetItem *after, const QString &text, bool heading);

    bool isHeading() const { return m_heading; }
    // The open or closed folder icon by the row's state; none for headings
    // and for other columns.
    QPixmap pixmap(int column) const override;
    // A heading stays open whatever is asked.
    void setOpen(bool open);

private:
    bool m_heading;
};
