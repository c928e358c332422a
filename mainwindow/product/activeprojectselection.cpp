/*
 * Makes a project active by its name, going from the solution's project to its item in the tree
 * and handing that item to the Project window.
 */
#include "mainwindow/product/activeprojectselection.h"

#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectelement.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectwindow.h"

void setActiveProjectByName(StudioWindow *window, const QString &name)
{
    auto *projects = dynamic_cast<ProjectWindow *>(window ? window->projectWindow() : nullptr);
    if (!projects)
        return;
    ProjectElement *solution = projects->solution();
    ProjectElement *found = !name.isEmpty() && solution ? solution->findProject(name) : nullptr;
    ProjectItem *item = found ? projects->itemOf(found) : nullptr;
    // A project that was found but has no tree item also ends here, as does an empty or unknown
    // name.
    if (!item && projects->listView())
        item = projects->findItemOfKind(dynamic_cast<ProjectItem *>(projects->listView()->topLevelItem(0)),
                                        ProjectItem::Project);
    projects->setActiveProjectItem(item);
}
