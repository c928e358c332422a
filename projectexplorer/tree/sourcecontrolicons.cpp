#include "projectexplorer/tree/sourcecontrolicons.h"

#include "projectexplorer/tree/projectexplorerimages.h"

namespace {

using Icon = SourceControlStatus::Icon;

struct IconName
{
    Icon icon;
    const char *name;
};

constexpr IconName iconNames[] = {
    {Icon::PlainFile, "filePixmap"},
    {Icon::Unknown, "badgeUnknownPixmap"},
    {Icon::NotControlled, "badgeNotControlledPixmap"},
    {Icon::Conflict, "badgeConflictPixmap"},
    {Icon::Modified, "badgeModifiedPixmap"},
    {Icon::Added, "badgeAddedPixmap"},
    {Icon::Removed, "badgeRemovedPixmap"},
    {Icon::Clean, "badgeCleanPixmap"},
    {Icon::UpdateAvailableColumn, "statusUpdateAvailablePixmap"},
    {Icon::ModifiedColumn, "statusModifiedPixmap"},
    {Icon::CleanColumn, "statusCleanPixmap"},
    {Icon::UnknownColumn, "statusUnknownPixmap"},
};

} // namespace

QPixmap sourceControlIconPixmap(SourceControlStatus::Icon icon)
{
    for (const IconName &row : iconNames) {
        if (row.icon == icon) {
            const QPixmap *pixmap = projectExplorerImage(QString::fromLatin1(row.name));
            return pixmap ? *pixmap : QPixmap();
        }
    }
    return QPixmap();
}
