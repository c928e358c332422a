#include "projectexplorer/window/projectexplorerhost.h"

#include "mainwindow/framework/guibuilder/actions.h"
#include "project/propertyvalue.h"

namespace {

ProjectExplorerHost *installedProjectExplorerHost = nullptr;

ProjectExplorerHost &standInProjectExplorerHost()
{
    static ProjectExplorerHost standIn;
    return standIn;
}

} // namespace

ProjectExplorerHost::~ProjectExplorerHost()
{
    if (installedProjectExplorerHost == this)
        installedProjectExplorerHost = nullptr;
}

QAction *ProjectExplorerHost::command(const QString &name) const
{
    const Actions *actions = Actions::current();
    return actions ? actions->findCommand(name) : nullptr;
}

ProjectExplorerHost *projectExplorerHost()
{
    return installedProjectExplorerHost ? installedProjectExplorerHost : &standInProjectExplorerHost();
}

void setProjectExplorerHost(ProjectExplorerHost *host)
{
    installedProjectExplorerHost = host;
}

// Nothing shows the list: one handed over is freed here.
void ProjectExplorerHost::showProjectProperties(const QString &, ProjectElement *, const QString &,
                                                PropertyValueList *values)
{
    if (values && values->isOwnedByViewer())
        delete values;
}
