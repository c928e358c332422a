/*
 * Answers the Project window's image names from one constant table that pairs each name with a
 * getter function. A lookup compares the names in order and calls the getter of the first match,
 * so no getter runs until its picture is asked for. To add a picture, add a row; both public
 * functions read the same table.
 */
#include "projectexplorer/tree/projectexplorerimages.h"

#include "icons/iconregistry.h"
#include "icons/images.h"

#include <QIcon>

namespace {

// The CMake project icon is a registry icon: its 16-pixel picture, kept.
QPixmap *cmakeProjectPicture()
{
    // Made at the first call and kept for the life of the process, so the returned pointer stays
    // valid and no pixmap is destroyed during static teardown. The first call has to come after
    // the GUI application exists, as a QPixmap needs it.
    static QPixmap *picture = new QPixmap(cmakeIcon()->pixmap(16, 16));
    return picture;
}

// A function pointer instead of a pixmap lets the table be a compile-time constant.
struct ImageRow {
    const char *name;
    QPixmap *(*getter)();
};

// Name used by the Project window -> the store's getter. The source-control
// badges follow the row marks (hourglass unknown, minus not controlled,
// exclamation conflict, orange tick modified, plus added, cross removed,
// blue tick clean); the status column follows the directory marks.
constexpr ImageRow imageRows[] = {
    {"solutionPixmap", &solutionPixmap},
    {"linkToSolutionPixmap", &linkToSolutionPixmap},
    {"projectPixmap", &projectPixmap},
    {"libraryProjectPixmap", &libraryProjectPixmap},
    {"stagingProjectPixmap", &combiningProjectPixmap},
    {"cmakeProjectPixmap", &cmakeProjectPicture},
    {"folderPixmap", &folderPixmap},
    {"folderOpenPixmap", &folderOpenPixmap},
    {"cFilePixmap", &cFilePixmap},
    {"cppFilePixmap", &cppFilePixmap},
    {"headerFilePixmap", &headerFilePixmap},
    {"assemblyFilePixmap", &assemblyFilePixmap},
    {"includeFilePixmap", &includeFilePixmap},
    {"documentPixmap", &documentPixmap},
    {"filePixmap", &filePixmap},
    {"favoritesPixmap", &favoritesPixmap},
    {"propertyPixmap", &propertyItemPixmap},
    {"groupPixmap", &projectNodeFolderPixmap},
    {"groupOpenPixmap", &projectNodeFolderOpenPixmap},
    {"configurationPixmap", &configurationFolderPixmap},
    {"configurationOpenPixmap", &configurationFolderOpenPixmap},
    {"dynamicFolderBadgePixmap", &purpleCornerMarkPixmap},
    {"nonLocalBadgePixmap", &redCornerMarkPixmap},
    {"readOnlyBadgePixmap", &padlockOverlayPixmap},
    {"badgeUnknownPixmap", &sourceControlHourglassPixmap},
    {"badgeNotControlledPixmap", &sourceControlMinusPixmap},
    {"badgeConflictPixmap", &sourceControlExclamationPixmap},
    {"badgeModifiedPixmap", &sourceControlOrangeTickPixmap},
    {"badgeAddedPixmap", &sourceControlPlusPixmap},
    {"badgeRemovedPixmap", &sourceControlCrossPixmap},
    {"badgeCleanPixmap", &sourceControlBlueTickPixmap},
    {"statusUpdateAvailablePixmap", &sourceControlCabinetDownPixmap},
    {"statusModifiedPixmap", &sourceControlCabinetArrowPixmap},
    {"statusCleanPixmap", &sourceControlCabinetPixmap},
    {"statusUnknownPixmap", &sourceControlWaitPixmap},
    {"serverPixmap", &sourceControlLogPixmap},
    {"projectTemplatePixmap", &projectTemplatePixmap},
    {"wizardForwardPixmap", &wizardForwardPixmap},
    {"wizardForwardActivePixmap", &wizardForwardActivePixmap},
    {"wizardForwardDisabledPixmap", &wizardForwardDisabledPixmap},
    {"infoPixmap", &infoPixmap},
    {"newCppFilePixmap", &newCppFilePixmap},
    {"cppSourceFilePixmap", &cppFilePixmap},
    {"deviceTreeNodePixmap", &deviceTreeNodePixmap},
};

} // namespace

const QPixmap *projectExplorerImage(const QString &name)
{
    for (const ImageRow &row : imageRows) {
        // The comparison is case-sensitive. Two names may share a getter, as "cppFilePixmap" and
        // "cppSourceFilePixmap" do, but a repeated name would hide its later row.
        if (name == QLatin1String(row.name))
            return row.getter();
    }
    return nullptr;
}

QStringList projectExplorerImageNames()
{
    QStringList names;
    // Names are listed without calling the getters, so this loads no picture.
    for (const ImageRow &row : imageRows)
        names.append(QString::fromLatin1(row.name));
    return names;
}
