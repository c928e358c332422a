#pragma once

// One row of the new-project dialog's template list: the last child of its
// group row, sorted inside the group by its entry's order.

#include "widgets/itemviews/studiolistviewitem.h"

class ProjectTemplateEntry;

class NewProjectItem : public StudioListViewItem
{
public:
    NewProjectItem(QTreeWidgetItem *group, ProjectTemplateEntry *entry, const QString &description,
                   const QString &boardManufacturer, const QString &board);

    ProjectTemplateEntry *entry() const { return m_entry; }
    QPixmap pixmap(int column) const override;

private:
    ProjectTemplateEntry *m_entry; // the dialog's
};
