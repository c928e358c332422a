/*
 * Decides how a tree row is sorted, named, annotated, drawn and coloured, from values the caller
 * passes in. The functions keep no state and can be called in any order. Most decisions are a
 * chain of tests where the first match wins, so the order of the tests is the priority between
 * facts that hold together. Icons go through one switch on the row's kind, which hands files,
 * projects and output files to helpers that map a type name or a suffix to a role.
 */
#include "projectexplorer/core/projectitemrules.h"

#include "settings/macros/studioutilities.h"
#include "support/wildcard.h"

#include <QFileInfo>

using Kind = ProjectItemKinds::Kind;

bool matchesStarredFileName(const QStringList &patterns, const QString &text)
{
    // An empty pattern list matches nothing.
    for (const QString &pattern : patterns) {
        if (matchesWildcard(pattern, text, Qt::CaseSensitive, WildcardMatch::Search))
            return true;
    }
    return false;
}

int elementSortOrder(Kind kind, const QString &orderAttribute, bool starred)
{
    switch (kind) {
    case ProjectItemKinds::Solution:
    case ProjectItemKinds::Project:
        // The result of toInt is used without its success flag, because a text that is no number
        // already gives 0, the same order as an absent attribute.
        return orderAttribute.isNull() ? 0 : orderAttribute.toInt(nullptr, 10);
    case ProjectItemKinds::Folder:
        return ProjectSortOrder::folder;
    case ProjectItemKinds::File:
        return starred ? ProjectSortOrder::starredFile : ProjectSortOrder::file;
    default:
        return 0;
    }
}

QString projectItemSortKey(bool isProjectElement, const QString &elementName, const QString &rowText)
{
    // QString::arg fills the lowest-numbered marker present, here %2, so the name "Demo" gives the
    // key "Project Demo".
    return isProjectElement ? QStringLiteral("Project %2").arg(elementName) : rowText;
}

std::optional<int> kindOrder(Kind kind, Kind other)
{
    // The two tests mirror each other, so swapping the arguments flips the sign and a sort stays
    // consistent: solution against folder is 1, folder against solution is -1. Two solutions, or
    // any pair with a file in it, get no value.
    const bool otherHoldsFiles = other == ProjectItemKinds::Project || other == ProjectItemKinds::Folder;
    const bool holdsFiles = kind == ProjectItemKinds::Project || kind == ProjectItemKinds::Folder;
    if (kind == ProjectItemKinds::Solution && otherHoldsFiles)
        return 1;
    if (holdsFiles && other == ProjectItemKinds::Solution)
        return -1;
    return std::nullopt;
}

QString elementRowText(Kind kind, const QString &name)
{
    if (kind == ProjectItemKinds::Solution)
        return QStringLiteral("Solution '%1'").arg(name);
    if (kind == ProjectItemKinds::Project)
        return QStringLiteral("Project '%1'").arg(name);
    return name;
}

namespace {

QString countText(int count, const char *one, const char *many)
{
    // Zero gives an empty text, which the caller uses to tell whether a separator is needed.
    if (count == 0)
        return QString();
    if (count == 1)
        return QString::fromLatin1(one);
    return QString::fromLatin1(many).arg(count);
}

bool showsModifiedProperties(const AnnotationFacts &facts)
{
    return facts.modifiable && facts.showModifiedProperties && facts.hasOwnSettings;
}

} // namespace

QString annotationText(const AnnotationFacts &facts)
{
    // A solution whose projects are counted shows the count alone, even when it has settings of
    // its own.
    if (facts.countProjects && facts.kind == ProjectItemKinds::Solution)
        return countText(facts.projectCount, "1 project", "%1 projects");
    // A folder can carry both parts: 3 files and own settings give "3 files, modified properties",
    // and with no files the second part stands without the comma. When files are not counted, the
    // folder falls through to the test shared with files.
    if (facts.countFiles && facts.kind == ProjectItemKinds::Folder) {
        const QString count = countText(facts.fileCount, "1 file", "%1 files");
        if (!showsModifiedProperties(facts))
            return count;
        return count.isEmpty() ? QStringLiteral("modified properties") : count + QStringLiteral(", modified properties");
    }
    if ((facts.kind == ProjectItemKinds::File || facts.kind == ProjectItemKinds::Folder) && showsModifiedProperties(facts))
        return QStringLiteral("modified properties");
    return QString();
}

namespace {

ProjectIconRole projectTypeRole(const QString &type)
{
    if (type == QLatin1String("Library") || type == QLatin1String("Externally Built Library"))
        return ProjectIconRole::LibraryProject;
    if (type == QLatin1String("Staging") || type == QLatin1String("Combining"))
        return ProjectIconRole::StagingProject;
    // A type without a case of its own gets the general project icon, so a new type needs no
    // change here to be shown.
    return ProjectIconRole::Project;
}

ProjectIconRole fileTypeRole(const QString &type)
{
    if (type == QLatin1String("C"))
        return ProjectIconRole::CFile;
    if (type == QLatin1String("C++"))
        return ProjectIconRole::CppFile;
    if (type == QLatin1String("Header"))
        return ProjectIconRole::HeaderFile;
    if (type == QLatin1String("Assembly"))
        return ProjectIconRole::AssemblyFile;
    return ProjectIconRole::PlainFile;
}

ProjectIconRole outputFileRole(const QString &path, const QString &extraAssemblerSuffix)
{
    // The suffix is everything after the first dot of the file name, in lower case, so MAIN.ASM is
    // compared as "asm".
    const QString suffix = QFileInfo(path).completeSuffix().toLower();
    if (suffix == QLatin1String("c"))
        return ProjectIconRole::CFile;
    if (cppSourceFileExtensions().contains(suffix))
        return ProjectIconRole::CppFile;
    // The empty test keeps a file without a suffix from becoming a header should the header list
    // hold an empty entry.
    if (suffix == QLatin1String("h") || (!suffix.isEmpty() && cppHeaderFileExtensions().contains(suffix)))
        return ProjectIconRole::HeaderFile;
    // An unset extra suffix must be ruled out first, or it would equal the empty suffix of a file
    // that has none.
    if (suffix == QLatin1String("asm") || suffix == QLatin1String("s")
        || (!extraAssemblerSuffix.isEmpty() && suffix == extraAssemblerSuffix.toLower()))
        return ProjectIconRole::AssemblyFile;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return ProjectIconRole::DocumentFile;
    if (suffix == QLatin1String("inc"))
        return ProjectIconRole::IncludeFile;
    return ProjectIconRole::PlainFile;
}

IconChoice fileIcon(const IconFacts &facts)
{
    IconChoice choice;
    choice.role = fileTypeRole(facts.fileType);
    // A star outranks a flag and a flag outranks the type, so a starred C file with a flag shows
    // the star.
    if (facts.starred)
        choice.role = ProjectIconRole::Favorite;
    else if (facts.hasFlag)
        choice.role = ProjectIconRole::Flag;
    // A file in a dynamic folder never gets the non-local mark, even when it lies outside its base
    // directory and the dynamic overlay is switched off.
    if (facts.inDynamicFolder)
        choice.marks.dynamic = facts.showDynamicOverlay;
    else
        choice.marks.nonLocal = facts.showNonLocalOverlay && facts.outsideBaseDirectory;
    choice.marks.excluded = facts.excluded;
    return choice;
}

} // namespace

IconChoice projectItemIcon(const IconFacts &facts)
{
    IconChoice choice;
    switch (facts.kind) {
    case ProjectItemKinds::Solution:
        // A flag outranks the imported state: an imported solution with a flag shows the flag.
        choice.role = facts.hasFlag            ? ProjectIconRole::Flag
                      : facts.importedSolution ? ProjectIconRole::LinkedSolution
                                               : ProjectIconRole::Solution;
        break;
    case ProjectItemKinds::Project:
        // Leaving the switch here means that a CMake project carries neither the excluded nor the
        // read-only mark.
        if (facts.cmakeBound) {
            choice.role = ProjectIconRole::CMakeProject;
            break;
        }
        choice.role = projectTypeRole(facts.projectType);
        // For a project the excluded mark stands for a foreign platform; the facts' own excluded
        // value is read for folders and files.
        choice.marks.excluded = facts.foreignPlatform;
        choice.marks.readOnly = !facts.modifiable;
        break;
    case ProjectItemKinds::Folder:
        choice.role = facts.open ? ProjectIconRole::FolderOpen : ProjectIconRole::FolderClosed;
        choice.marks.dynamic = facts.dynamicFolder && facts.showDynamicOverlay;
        choice.marks.excluded = facts.excluded;
        break;
    case ProjectItemKinds::File:
        return fileIcon(facts);
    case ProjectItemKinds::OutputFile:
        choice.role = outputFileRole(facts.path, facts.extraAssemblerSuffix);
        break;
    case ProjectItemKinds::Property:
        choice.role = facts.favoriteProperty ? ProjectIconRole::Favorite : ProjectIconRole::Property;
        break;
    case ProjectItemKinds::PropertiesNode:
    case ProjectItemKinds::DependenciesNode:
    case ProjectItemKinds::OutputFilesNode:
        choice.role = facts.open ? ProjectIconRole::GroupOpen : ProjectIconRole::GroupClosed;
        break;
    case ProjectItemKinds::ConfigurationNode:
        choice.role = facts.open ? ProjectIconRole::ConfigurationOpen : ProjectIconRole::ConfigurationClosed;
        break;
    }
    return choice;
}

ProjectTextColor projectTextColor(Kind kind, bool hasElement, bool excluded, bool colorNodes)
{
    // Tested before the colour setting, so an excluded element is grey even when node colouring is
    // off.
    if (hasElement && excluded)
        return ProjectTextColor::Grey;
    if (!colorNodes)
        return ProjectTextColor::Base;
    switch (kind) {
    case ProjectItemKinds::Solution:
    case ProjectItemKinds::Folder:
        return ProjectTextColor::DarkBlue;
    case ProjectItemKinds::Project:
        return ProjectTextColor::DarkRed;
    case ProjectItemKinds::Property:
    case ProjectItemKinds::PropertiesNode:
    case ProjectItemKinds::DependenciesNode:
    case ProjectItemKinds::ConfigurationNode:
    case ProjectItemKinds::OutputFilesNode:
        return ProjectTextColor::Green;
    // Files and output files keep the base colour.
    default:
        return ProjectTextColor::Base;
    }
}
