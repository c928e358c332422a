#pragma once

// The Project window's own commands: the tool-bar and context-menu actions
// that the window creates and keeps enabled for its current row.

class DropdownAction;
class StudioAction;

struct ProjectWindowActions {
    DropdownAction *newFolderDropdownAction = nullptr;
    DropdownAction *buildDropdownAction = nullptr;
    StudioAction *copyFileToProjectAction = nullptr;
    StudioAction *importPackageFilesAction = nullptr;
    StudioAction *importDynamicFolderAction = nullptr;
    StudioAction *editSolutionAsTextAction = nullptr;
    StudioAction *saveSolutionAsAction = nullptr;
    StudioAction *packageSolutionAction = nullptr;
    StudioAction *nextPropertyAction = nullptr;
    StudioAction *previousPropertyAction = nullptr;
    StudioAction *collapseSolutionsAction = nullptr;
    StudioAction *collapseProjectsAction = nullptr;
    StudioAction *collapseFoldersAction = nullptr;
    StudioAction *collapseFilesAction = nullptr;
    StudioAction *collapseAllAction = nullptr;
    StudioAction *expandAllAction = nullptr;
    StudioAction *excludeFromBuildAction = nullptr;
    StudioAction *nameFilterAction = nullptr;
    StudioAction *sourceControlFilterAction = nullptr;
    StudioAction *deviceTreeAction = nullptr;
};
