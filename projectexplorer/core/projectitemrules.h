#pragma once

// How a row of the Project window's tree presents its first column, decided
// from plain facts about the row and the settings: its sort order, sort key,
// the annotation after its name, the role of its icon with the marks drawn
// over it, and the colour of its text. The tree's rows gather the facts from
// the solution model and the settings and call these; the decisions stay
// testable without a display.

#include <QString>
#include <QStringList>

#include <optional>

// The kinds of rows (the value 5 is not used; 7 to 10 are grouping nodes).
struct ProjectItemKinds {
    enum Kind : int {
        Solution = 0,
        Project = 1,
        Folder = 2,
        File = 3,
        Property = 4,
        OutputFile = 6,
        PropertiesNode = 7,
        DependenciesNode = 8,
        ConfigurationNode = 9,
        OutputFilesNode = 10,
    };
};

// Sort orders the Project window gives to the rows it derives.
namespace ProjectSortOrder {
constexpr int propertiesNode = -99;
constexpr int favoriteProperty = -3;
constexpr int property = -2;
constexpr int commonConfigurationNode = -2;
constexpr int configurationNode = -1;
constexpr int starredFile = -1;
constexpr int folder = 0;
constexpr int file = 1;
constexpr int outputFilesNode = 99;
} // namespace ProjectSortOrder

// Whether a starred-file pattern (wildcards, case-sensitive) matches any
// part of the text; the first pattern that matches decides.
bool matchesStarredFileName(const QStringList &patterns, const QString &text);

// The sort order of an element row: solutions and projects take their
// "order" attribute (base 10; no number gives 0; absent, null, keeps 0),
// folders 0, files 1, starred files -1.
int elementSortOrder(ProjectItemKinds::Kind kind, const QString &orderAttribute, bool starred);

// The text sorting compares: "Project <name>" for project rows, so that
// projects sort by their names and not by the decorated row text.
QString projectItemSortKey(bool isProjectElement, const QString &elementName, const QString &rowText);

// The fixed order of solutions against projects and folders at one level:
// a solution sorts after them whatever the sort orders. No value where no
// such rule applies.
std::optional<int> kindOrder(ProjectItemKinds::Kind kind, ProjectItemKinds::Kind other);

// The decorated first-column text of an element row.
QString elementRowText(ProjectItemKinds::Kind kind, const QString &name);

// What the annotation after an element row's name depends on.
struct AnnotationFacts {
    ProjectItemKinds::Kind kind = ProjectItemKinds::File;
    bool countProjects = false;
    bool countFiles = false;
    bool showModifiedProperties = false;
    // Project elements among a solution's leading element children.
    int projectCount = 0;
    // File elements in a folder and its sub-folders.
    int fileCount = 0;
    // The element and its solution can be modified.
    bool modifiable = true;
    // A folder with a leading configuration child, a file with any child.
    bool hasOwnSettings = false;
};
QString annotationText(const AnnotationFacts &facts);

// The picture roles of the tree's rows; the GUI maps each to an icon.
enum class ProjectIconRole {
    None,
    Flag, // the fill named by the element's flag value
    Solution,
    LinkedSolution,
    CMakeProject,
    Project,
    LibraryProject,
    StagingProject,
    FolderOpen,
    FolderClosed,
    CFile,
    CppFile,
    HeaderFile,
    AssemblyFile,
    DocumentFile,
    IncludeFile,
    PlainFile,
    Favorite,
    Property,
    GroupOpen,
    GroupClosed,
    ConfigurationOpen,
    ConfigurationClosed,
};

struct IconMarks {
    bool dynamic = false;
    bool nonLocal = false;
    bool excluded = false;
    bool readOnly = false;
    bool any() const { return dynamic || nonLocal || excluded || readOnly; }
    bool operator==(const IconMarks &) const = default;
};

struct IconChoice {
    ProjectIconRole role = ProjectIconRole::None;
    IconMarks marks;
    bool operator==(const IconChoice &) const = default;
};

// What the icon of a row depends on.
struct IconFacts {
    ProjectItemKinds::Kind kind = ProjectItemKinds::File;
    bool open = false;
    // Solution and file rows: the element's own flag value names a fill.
    bool hasFlag = false;
    bool importedSolution = false;
    bool cmakeBound = false;
    // A project's "project_type" value.
    QString projectType;
    // A project whose platform differs from the project system's.
    bool foreignPlatform = false;
    bool modifiable = true;
    bool dynamicFolder = false;
    bool excluded = false;
    bool showDynamicOverlay = false;
    bool showNonLocalOverlay = false;
    // A file whose parent is a dynamic folder.
    bool inDynamicFolder = false;
    // A file whose resolved path lies outside its base directory.
    bool outsideBaseDirectory = false;
    // A file's type as the project system names it ("C", "C++", ...).
    QString fileType;
    bool starred = false;
    // An output row's path.
    QString path;
    bool favoriteProperty = false;
    // The product's extra assembler suffix, when it has one.
    QString extraAssemblerSuffix;
};
IconChoice projectItemIcon(const IconFacts &facts);

// The colour roles of the first column's text.
enum class ProjectTextColor { Base, Grey, DarkBlue, DarkRed, Green };
ProjectTextColor projectTextColor(ProjectItemKinds::Kind kind, bool hasElement, bool excluded, bool colorNodes);
