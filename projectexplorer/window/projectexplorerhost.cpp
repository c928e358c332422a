#include "projectexplorer/window/projectexplorerhost.h"

#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "project/builder.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyvalue.h"
#include "projectexplorer/tree/projectitem.h"
#include "properties/propertyeditor.h"
#include "properties/propertyeditorhost.h"
#include "support/gui/guihost.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QMenu>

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

// The least bodies: the project system the main window has, and its
// ordinary way of opening files.
ProjectSystem *ProjectExplorerHost::createProjectSystem(quint32 templateTarget)
{
    (void)templateTarget;
    GuiHost *host = guiHost();
    return host ? host->projectSystem() : nullptr;
}

std::unique_ptr<PropertyEditor> ProjectExplorerHost::createPropertyEditor(PropertyValue *value, QWidget *parent)
{
    return propertyEditorHost()->createPropertyEditor(value, parent);
}

void ProjectExplorerHost::openFile(const QString &path)
{
    if (GuiHost *host = guiHost())
        host->openFile(path);
}

void ProjectExplorerHost::runClean(ProjectElement *element, const QString &configuration, int flags)
{
    ProjectSystem *system = element ? element->projectSystem() : nullptr;
    if (!system)
        return;
    CleanBuilder builder;
    Builder *const builders[] = {&builder};
    Idler idler;
    system->build(element, configuration, 1, builders, &idler, flags, false, false);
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

bool ProjectExplorerHost::activateCommand(const QString &name)
{
    QAction *action = command(name);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void ProjectExplorerHost::openFile(const Path &path, const QString &way)
{
    (void)way;
    openFile(path.toString());
}

void ProjectExplorerHost::setToolsTarget(const ProjectItem *item)
{
    if (item && item->element())
        setToolsElement(item->element());
    else if (item)
        setToolsFile(item->sourceControlPath());
    else
        setToolsElement(nullptr);
}

QMenu *ProjectExplorerHost::openWithMenu(QWidget *parent, const Path &, bool)
{
    auto *menu = new StudioPopupMenu(parent);
    if (const auto *tools = qobject_cast<const QMenu *>(GUIBuilder::lookupWidget(QStringLiteral("OpenWithMenu"))))
        menu->addActions(tools->actions());
    return menu;
}
