#include "projectexplorer/core/contextmenuplan.h"

#include <initializer_list>

namespace {

using Entry = ContextMenuEntry;
using Kinds = ProjectItemKinds;

// File-type action bits the menus read.
constexpr int viewAction = 0x01;
constexpr int editAction = 0x04;
constexpr int runAction = 0x10;

void addCommands(ContextMenuPlan &plan, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        plan.append(name[0] ? Entry::command(name) : Entry::separator());
}

ContextMenuPlan commands(std::initializer_list<const char *> names)
{
    ContextMenuPlan plan;
    addCommands(plan, names);
    return plan;
}

// A separator, then the "ViewProperties" command and the favourites: the
// command first at the top of the menu, the favourites first at its bottom.
void addPropertiesGroup(ContextMenuPlan &plan, const ContextMenuFacts &facts, PropertiesPlacement here)
{
    if (facts.properties != here)
        return;
    plan.append(Entry::separator());
    const bool top = here == PropertiesPlacement::Top;
    if (top)
        plan.append(Entry::command("ViewProperties"));
    if (facts.favorites)
        plan.append(Entry::special(Entry::Favorites));
    if (!top)
        plan.append(Entry::command("ViewProperties"));
}

void addBatch(ContextMenuPlan &plan, const ContextMenuFacts &facts)
{
    if (facts.batch)
        plan.append(Entry::submenu("Batc&h", commands({"BatchBuildBuildSelection", "BatchBuildRebuildSelection",
                                                        "BatchBuildCleanSelection", "BatchExportBuildSelection"})));
}

Entry selectInExplorer()
{
    return Entry::text("Select in File &Explorer", "openInExplorer", "selectInExplorer");
}

// "&Open" when the type's default actions and its actions share Edit, else
// "&Edit" when it offers Edit.
void addOpenOrEdit(ContextMenuPlan &plan, const ContextMenuFacts &facts)
{
    if (facts.fileActions & facts.defaultActions & editAction)
        plan.append(Entry::text("&Open", "open", "open"));
    else if (facts.fileActions & editAction)
        plan.append(Entry::text("&Edit", "edit"));
}

ContextMenuPlan solutionPlan(const ContextMenuFacts &facts)
{
    ContextMenuPlan plan;
    addPropertiesGroup(plan, facts, PropertiesPlacement::Top);
    addCommands(plan, {"", "BuildBuildSelection", "BuildRebuildSelection", "BuildCleanSelection",
                       "ExportBuildSelection", "ExportCompilationDatabaseSelection"});
    addBatch(plan, facts);
    addCommands(plan, {"ViewProjectConfigurations", "", "ProjectAddNewProject", "ProjectAddLinkToSolution"});
    plan << Entry::windowCommand("editSolutionAsTextAction") << Entry::windowCommand("saveSolutionAsAction")
         << Entry::windowCommand("packageSolutionAction") << selectInExplorer()
         << Entry::special(Entry::SourceControl, "", true) << Entry::special(Entry::Extend) << Entry::separator()
         << Entry::special(Entry::OpenWith, "Open &With (Recursive)", true) << Entry::command("EditPaste");
    if (facts.linked)
        plan.append(Entry::command("EditRemove"));
    plan.append(Entry::command("EditRename"));
    addPropertiesGroup(plan, facts, PropertiesPlacement::Bottom);
    return plan;
}

ContextMenuPlan projectPlan(const ContextMenuFacts &facts)
{
    ContextMenuPlan plan;
    addPropertiesGroup(plan, facts, PropertiesPlacement::Top);
    addCommands(plan, {"", "BuildBuildSelection", "BuildRebuildSelection", "BuildCleanSelection",
                       "ExportBuildSelection", "ExportMakefileSelection", "ExportCompilationDatabaseSelection",
                       "AnalyzeSelection"});
    if (facts.hasProjectDependencies)
        plan.append(Entry::submenu("Project Only",
                                   commands({"BuildBuildSelectionOnly", "BuildRebuildSelectionOnly",
                                             "BuildCleanSelectionOnly", "ExportBuildSelectionOnly", "",
                                             "BuildLink"})));
    else
        plan.append(Entry::command("BuildLink"));
    addBatch(plan, facts);
    addCommands(plan, {"ViewProjectConfigurations", ""});
    if (!facts.activeProject)
        plan.append(Entry::command("ProjectSetActiveProject"));
    addCommands(plan, {"ProjectAddNewFileToSelection", "ProjectAddExistingFileToSelection", "ProjectNewFolder"});
    plan << Entry::windowCommand("editSolutionAsTextAction") << Entry::windowCommand("importPackageFilesAction");
    if (facts.executable)
        plan.append(Entry::submenu("Debug", commands({"DebugStart", "DebugStepIntoSelected", "DebugReset",
                                                       "DebugExecute", "DebugAttach", "DebugVerify"})));
    plan << Entry::command("ViewProjectDependencies") << Entry::special(Entry::SourceControl, "", true)
         << Entry::separator() << Entry::special(Entry::OpenWith, "Open &With (Recursive)", true);
    if (!facts.cmakeProject) {
        addCommands(plan, {"EditCut", "EditCopy", "EditPaste", "EditRemove", "EditRename"});
    } else {
        plan.append(Entry::text("Open CMakeLists.txt in Editor", "editCMakeLists", "cmakeLists"));
        if (facts.cmakeSectionStarts)
            plan << Entry::text("Add New File To CMakeLists.txt", "addNewFileToCMakeLists", "newFile")
                 << Entry::text("Add Existing File To CMakeLists.txt", "addExistingFileToCMakeLists",
                                "addExistingFile")
                 << Entry::separator()
                 << Entry::text("Edit Compile Options In CMakeLists.txt", "editCMakeListsOptions");
    }
    plan.append(Entry::special(Entry::Extend));
    addPropertiesGroup(plan, facts, PropertiesPlacement::Bottom);
    return plan;
}

ContextMenuPlan folderPlan(const ContextMenuFacts &facts)
{
    ContextMenuPlan plan;
    addPropertiesGroup(plan, facts, PropertiesPlacement::Top);
    plan.append(Entry::separator());
    if (facts.inProject)
        addCommands(plan, {"BuildCompile", "AnalyzeSelection"});
    const bool exclusion = facts.inProject && facts.modifiable;
    if (facts.dynamic && facts.parentDynamic) {
        // A folder made by its dynamic parent offers no commands of its own.
        plan.append(Entry::special(Entry::SourceControl, "", true));
    } else {
        plan.append(Entry::separator());
        if (exclusion)
            plan.append(Entry::windowCommand("excludeFromBuildAction"));
        if (facts.dynamic) {
            plan << Entry::text("Setup...", "dynamicFolderProperties")
                 << Entry::text("&Synchronize with Disk", "reloadDynamicFolder")
                 << Entry::text("&Convert to Regular Folder", "removeDynamicFolder") << Entry::command("EditRemove")
                 << Entry::windowCommand("importDynamicFolderAction");
        } else {
            addCommands(plan, {"ProjectAddNewFileToSelection", "ProjectAddExistingFileToSelection",
                               "ProjectNewFolder"});
            if (exclusion && facts.nonLocalFileBelow)
                plan.append(Entry::windowCommand("copyFileToProjectAction"));
        }
        plan.append(Entry::special(Entry::SourceControl, "", true));
        if (!facts.dynamic) {
            plan << Entry::separator() << Entry::special(Entry::OpenWith, "Open &With (Recursive)", true);
            addCommands(plan, {"EditCut", "EditCopy", "EditPaste", "EditRemove", "EditRename"});
        }
    }
    addPropertiesGroup(plan, facts, PropertiesPlacement::Bottom);
    if (facts.deviceTreeFolder)
        plan << Entry::separator() << Entry::windowCommand("deviceTreeAction");
    return plan;
}

ContextMenuPlan filePlan(const ContextMenuFacts &facts)
{
    ContextMenuPlan plan;
    addPropertiesGroup(plan, facts, PropertiesPlacement::Top);
    if (facts.builds)
        addCommands(plan, {"", "BuildCompile", "ExportBuildSelection"});
    if (facts.analyzable)
        plan.append(Entry::command("AnalyzeSelection"));
    if (facts.dynamic) {
        plan << Entry::separator()
             << Entry::text("Exclude File From Dynamic Folder", "excludeFileFromDynamicFolder");
    } else if (facts.modifiable) {
        plan.append(Entry::windowCommand("excludeFromBuildAction"));
        if (!facts.local)
            plan.append(Entry::windowCommand("copyFileToProjectAction"));
    }
    plan << Entry::text("Copy Full Path", "copyFullPath") << selectInExplorer()
         << Entry::special(Entry::Flags, "Fla&g") << Entry::special(Entry::SourceControl, "", true)
         << Entry::separator();
    addOpenOrEdit(plan, facts);
    plan.append(Entry::special(Entry::OpenWith, "Open Wit&h", false));
    if (facts.fileActions & runAction)
        plan.append(Entry::text("Run", "run"));
    if (facts.fileActions & viewAction)
        plan.append(Entry::text("View", "view"));
    if (facts.inCMakeProject) {
        if (facts.listedInCMakeLists)
            plan.append(Entry::text("Remove File From CMakeLists.txt", "removeFileFromCMakeLists", "delete"));
    } else if (!facts.dynamic) {
        addCommands(plan, {"EditCut", "EditCopy", "EditRemove"});
    }
    plan.append(Entry::special(Entry::Extend));
    addPropertiesGroup(plan, facts, PropertiesPlacement::Bottom);
    return plan;
}

ContextMenuPlan propertyPlan(const ContextMenuFacts &facts)
{
    ContextMenuPlan plan;
    if (facts.fileNameProperty) {
        plan.append(Entry::text("&Open", "openFileFromProperty", "open"));
        if (facts.importable)
            plan.append(Entry::text("&Import", "importFileFromProperty"));
        plan.append(Entry::separator());
    }
    plan << Entry::text("&Edit...", "editProperty") << Entry::text("Remo&ve", "del", "delete")
         << Entry::separator()
         << Entry::text(facts.favorite ? "Forget &Favorite" : "Make &Favorite", "toggleFavorite", "favorites");
    return plan;
}

ContextMenuPlan outputFilePlan(const ContextMenuFacts &facts)
{
    ContextMenuPlan plan;
    addOpenOrEdit(plan, facts);
    plan << Entry::special(Entry::OpenWith, "Open &With", false) << Entry::text("Copy Full Path", "copyFullPath")
         << selectInExplorer() << Entry::special(Entry::Extend);
    return plan;
}

} // namespace

ContextMenuEntry ContextMenuEntry::command(const char *name)
{
    ContextMenuEntry entry;
    entry.sort = Command;
    entry.name = QString::fromLatin1(name);
    return entry;
}

ContextMenuEntry ContextMenuEntry::windowCommand(const char *member)
{
    ContextMenuEntry entry = command(member);
    entry.sort = WindowCommand;
    return entry;
}

ContextMenuEntry ContextMenuEntry::text(const char *text, const char *slot, const char *icon)
{
    ContextMenuEntry entry = command(text);
    entry.sort = Text;
    entry.slot = QString::fromLatin1(slot);
    entry.icon = QString::fromLatin1(icon);
    return entry;
}

ContextMenuEntry ContextMenuEntry::submenu(const char *title, QList<ContextMenuEntry> entries)
{
    ContextMenuEntry entry = command(title);
    entry.sort = Submenu;
    entry.entries = std::move(entries);
    return entry;
}

ContextMenuEntry ContextMenuEntry::separator()
{
    return ContextMenuEntry();
}

ContextMenuEntry ContextMenuEntry::special(Sort sort, const char *title, bool option)
{
    ContextMenuEntry entry = command(title);
    entry.sort = sort;
    entry.option = option;
    return entry;
}

PropertiesPlacement propertiesPlacement(const QString &settingText)
{
    if (settingText == QLatin1String("Yes"))
        return PropertiesPlacement::Top;
    if (settingText == QLatin1String("No"))
        return PropertiesPlacement::Bottom;
    return PropertiesPlacement::None;
}

ContextMenuPlan contextMenuPlan(const ContextMenuFacts &facts)
{
    switch (facts.kind) {
    case Kinds::Solution:
        return solutionPlan(facts);
    case Kinds::Project:
        return projectPlan(facts);
    case Kinds::Folder:
        return folderPlan(facts);
    case Kinds::File:
        return filePlan(facts);
    case Kinds::Property:
        return propertyPlan(facts);
    case Kinds::OutputFile:
        return outputFilePlan(facts);
    case Kinds::PropertiesNode:
        return {Entry::special(Entry::Favorites)};
    case Kinds::ConfigurationNode:
        return {Entry::text("Remo&ve", "del", "delete"), Entry::command("ViewProperties")};
    default:
        return {};
    }
}

bool isImportableFileValue(const QString &text)
{
    return text.startsWith(QLatin1String("$(TargetsDir)")) || text.startsWith(QLatin1String("$(StudioDir)"));
}

QList<SourceControlEntry> sourceControlEntries(ProjectItemKinds::Kind kind, bool cmakeProject, bool locking)
{
    QList<SourceControlEntry> entries;
    const auto add = [&entries](std::initializer_list<const char *> names, bool toTarget) {
        for (const char *name : names)
            entries.append({QString::fromLatin1(name), toTarget});
    };
    const bool recursive = kind == Kinds::Solution || kind == Kinds::Project || kind == Kinds::Folder;
    if (recursive) {
        add({"SourceControlCommitRecursive", "SourceControlUpdateRecursive"}, false);
        add({"SourceControlRevertRecursive", "SourceControlResolvedRecursive"}, true);
        if (locking)
            add({"SourceControlLockRecursive", "SourceControlUnlockRecursive"}, true);
        add({"SourceControlAddRecursive", "SourceControlRemoveRecursive"}, true);
    }
    const bool single = kind == Kinds::Solution || kind == Kinds::File || (kind == Kinds::Project && cmakeProject);
    if (single) {
        add({"", "SourceControlCompare"}, true);
        add({"SourceControlCommit", "SourceControlUpdate"}, recursive);
        add({"SourceControlRevert", "SourceControlResolved"}, true);
        if (locking)
            add({"SourceControlLock", "SourceControlUnlock"}, true);
        add({"SourceControlAdd", "SourceControlRemove"}, true);
    }
    return entries;
}

FavoriteEntryText favoriteEntryText(const QString &title, const QString &value)
{
    const QString text = title + QStringLiteral(": ") + value;
    if (text.size() <= 42)
        return {text, QString()};
    return {text.left(40) + QStringLiteral("..."), value};
}
