/*
 * Appends a template row to its group, takes the row's sort priority from the entry and draws the
 * template icon in the first column.
 */
#include "projectexplorer/wizards/newprojectitem.h"

#include "icons/images.h"
#include "projectexplorer/core/projecttemplateentry.h"

namespace {

// Null for an empty group, which makes the new row its first child.
QTreeWidgetItem *lastChildOf(QTreeWidgetItem *group)
{
    return group && group->childCount() > 0 ? group->child(group->childCount() - 1) : nullptr;
}

} // namespace

NewProjectItem::NewProjectItem(QTreeWidgetItem *group, ProjectTemplateEntry *entry, const QString &description,
                               const QString &boardManufacturer, const QString &board)
    : StudioListViewItem(group, lastChildOf(group), description, boardManufacturer, board), m_entry(entry)
{
    // A row without an entry gets priority 0.
    setSortPriority(entry ? entry->sortOrder() : 0);
}

QPixmap NewProjectItem::pixmap(int column) const
{
    if (column != 0)
        return QPixmap();
    const QPixmap *icon = projectTemplatePixmap();
    return icon ? *icon : QPixmap();
}
