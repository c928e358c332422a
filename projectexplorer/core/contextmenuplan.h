#pragma once

// The Project window's context menu as data: for the kind of the row and
// plain facts about it, the ordered entries of its menu. The window gathers
// the facts from the solution model and its settings and turns the plan
// into a popup menu; what each entry runs is the window's.

#include "projectexplorer/core/projectitemrules.h"

#include <QList>
#include <QString>

// One entry of a menu plan.
struct ContextMenuEntry {
    enum Sort {
        // A main-window command, by its command name.
        Command,
        // One of the window's own commands, by its member name
        // ("excludeFromBuildAction", ...).
        WindowCommand,
        // A text running the window slot `slot`, with the picture `icon`
        // (a name, empty for none).
        Text,
        // A submenu titled `name` holding `entries`.
        Submenu,
        Separator,
        // The favourite properties of the row's element.
        Favorites,
        // The source-control entries; `option`: in a submenu of their own.
        SourceControl,
        // Where a subclass adds its entries; the rest goes to the menu it answers.
        Extend,
        // The tools that open the row's file, a submenu titled `name`;
        // `option`: for everything below the row.
        OpenWith,
        // A submenu titled `name` holding the flag colours.
        Flags,
    };

    Sort sort = Separator;
    QString name;
    QString slot;
    QString icon;
    bool option = false;
    QList<ContextMenuEntry> entries;

    static ContextMenuEntry command(const char *name);
    static ContextMenuEntry windowCommand(const char *member);
    static ContextMenuEntry text(const char *text, const char *slot, const char *icon = "");
    static ContextMenuEntry submenu(const char *title, QList<ContextMenuEntry> entries);
    static ContextMenuEntry separator();
    static ContextMenuEntry special(Sort sort, const char *title = "", bool option = false);
};

using ContextMenuPlan = QList<ContextMenuEntry>;

// Where the properties group goes: the setting's text "Yes" puts it at the
// top, "No" at the bottom; any other text leaves it out.
enum class PropertiesPlacement { Top, Bottom, None };
PropertiesPlacement propertiesPlacement(const QString &settingText);

// What the plan depends on. Fields that do not apply to a kind are ignored.
struct ContextMenuFacts {
    ProjectItemKinds::Kind kind = ProjectItemKinds::Solution;
    PropertiesPlacement properties = PropertiesPlacement::None;
    // The properties group lists the element's favourite properties.
    bool favorites = true;
    // Solutions.
    bool linked = false;
    // Solutions and projects: the batch configurations give a name.
    bool batch = false;
    // Projects.
    bool hasProjectDependencies = false;
    bool activeProject = false;
    bool executable = false;
    bool cmakeProject = false;
    // The CMakeLists text before the section holds the start marker.
    bool cmakeSectionStarts = false;
    // Folders: the element is dynamic; files: the parent element is.
    bool dynamic = false;
    // Folders: the parent element is a dynamic folder too.
    bool parentDynamic = false;
    bool inProject = false;
    bool modifiable = false;
    // Folders: a file below lies outside its project's directory.
    bool nonLocalFileBelow = false;
    // Folders: the name is the solution's device-tree folder.
    bool deviceTreeFolder = false;
    // Files: the file lies in its project's directory.
    bool local = true;
    // Files: the project system builds it; it is C or C++.
    bool builds = false;
    bool analyzable = false;
    // Files and output files: the file type's action bits (View 1, Edit 4,
    // Run 16) and its default actions.
    int fileActions = 0;
    int defaultActions = 0;
    // Files: the nearest project row is a CMake project; its section lists the file.
    bool inCMakeProject = false;
    bool listedInCMakeLists = false;
    // Properties: a FileName or ProjFileName value, importable (it starts
    // with "$(TargetsDir)" or "$(StudioDir)"), a favourite.
    bool fileNameProperty = false;
    bool importable = false;
    bool favorite = false;
};

ContextMenuPlan contextMenuPlan(const ContextMenuFacts &facts);

// Whether a property value names a file that can be brought into the project.
bool isImportableFileValue(const QString &text);

// The source-control commands of a row, each into the menu itself or into
// the target (the submenu when there is one); empty names are separators
// of the target.
struct SourceControlEntry {
    QString command;
    bool toTarget = true;
};
QList<SourceControlEntry> sourceControlEntries(ProjectItemKinds::Kind kind, bool cmakeProject, bool locking);

// The text of a favourite-property entry: the short title, ": " and the
// value; a text longer than 42 characters shows its first 40 and "...",
// and the value then becomes the tool tip.
struct FavoriteEntryText {
    QString text;
    QString toolTip;
};
FavoriteEntryText favoriteEntryText(const QString &title, const QString &value);
