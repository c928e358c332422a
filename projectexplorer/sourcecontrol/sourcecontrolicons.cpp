/*
 * Maps a source-control icon role to an image name and lets the Project window's image table find
 * the picture. The names here must match that table letter for letter, or the lookup gives null.
 */
#include "projectexplorer/sourcecontrol/sourcecontrolicons.h"

#include "projectexplorer/tree/projectexplorerimages.h"

#include <QString>

namespace {

using Icon = SourceControlStatus::Icon;

struct IconRow {
    Icon role;
    const char *image;
};

constexpr IconRow iconRows[] = {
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

const QPixmap *sourceControlIconPixmap(SourceControlStatus::Icon role)
{
    // A role without a row, such as `Icon::None`, runs through the loop and gives null, so callers
    // must test the result before drawing.
    for (const IconRow &row : iconRows)
        if (row.role == role)
            return projectExplorerImage(QString::fromLatin1(row.image));
    return nullptr;
}
