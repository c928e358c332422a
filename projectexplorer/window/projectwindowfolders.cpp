// The Project window's folder operations: making a folder dynamic with its
// source directory written relative to a replace macro or to the project,
// and the replace macros themselves.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/window/replacemacros.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"

QList<ReplaceMacro> replaceMacros()
{
    QList<ReplaceMacro> macros;
    EnvironmentPropertyValue *setting =
        environmentSetting(QStringLiteral("Environment/Project Explorer/Filename Replace Macros"));
    if (!setting)
        return macros;
    const MacroTable *table = guiHost() ? guiHost()->macroTable() : nullptr;
    for (const QString &name : setting->listValue())
        macros.append({name, table ? table->globalMacro(name) : QString()});
    return macros;
}

void ProjectWindow::applyDynamicFolder(ProjectItem *item, const QString &path, const QString &filter, bool recurse,
                                       const QString &exclude)
{
    if (!item || !item->element())
        return;
    ProjectElement *project = enclosingElement(item->element(), ProjectElement::Project);
    const QString stored = storedSourceFolder(path, replaceMacros(), project ? project->directory() : QString());
    setDynamicFolder(item, stored, filter, recurse, exclude);
}

void ProjectWindow::setDynamicFolder(ProjectItem *item, const QString &path, const QString &filter, bool recurse,
                                     const QString &exclude)
{
    ProjectElement *folder = item ? item->element() : nullptr;
    ProjectSystem *system = folder ? folder->projectSystem() : nullptr;
    if (!system)
        return;
    // The rows of the folder's old content go before their elements do;
    // each leaves the refresh queues as it is deleted.
    forgetItems(item);
    qDeleteAll(item->takeChildren());
    system->setDynamicFolder(folder, path, filter, recurse, exclude);
    if (ProjectElement *first = folder->firstChildElement()) {
        int counter = 0;
        buildTree(first, item, nullptr, 0, counter);
    }
    item->updateText();
    refresh(true);
}
