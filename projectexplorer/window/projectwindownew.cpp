// The Project window's side of the new-project wizard: the new solution or
// project shown in the tree, and the solution written with the save-error
// questions.

#include "projectexplorer/window/projectwindow.h"

#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindowprojectfilesaveerrorhandler.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/solutioncreation.h"
#include "settings/environment/environmentsettings.h"
#include "support/diagnosticlog.h"
#include "support/gui/guihost.h"

#include <QFileInfo>

void ProjectWindow::showNewSolution(ProjectElement *solution)
{
    if (!solution)
        return;
    int counter = 0;
    buildTree(solution, nullptr, nullptr, 0, counter);
    refresh(false);
}

void ProjectWindow::showNewProject(ProjectElement *project)
{
    ProjectElement *parent = project ? project->parentElement() : nullptr;
    ProjectItem *owner = parent ? itemOf(parent) : nullptr;
    if (!owner)
        return;
    // Making the rows that waited on the way to the owner may have made the
    // project's rows with them.
    if (!madeItemOf(project)) {
        int counter = 0;
        buildTree(project, owner, nullptr, 0, counter);
    }
    ProjectItem *item = itemOf(project);
    owner->updateText();
    if (!item)
        return;
    m_state.recordEdit(UndoRecord{owner, item, QString(), UndoRecord::ItemAdded});
    m_listView->setCurrentItem(item);
    m_listView->scrollToItem(item);
    setActiveProjectItem(item);
}

void ProjectWindow::activateElement(ProjectElement *element)
{
    if (ProjectItem *item = element ? itemOf(element) : nullptr)
        setActiveProjectItem(item);
}

bool ProjectWindow::saveSolution()
{
    const GuiHost *host = guiHost();
    return saveSolution(host ? host->projectSystem() : nullptr);
}

bool ProjectWindow::saveSolution(ProjectSystem *system)
{
    if (!system || !system->solution())
        return true;
    ProjectWindowProjectFileSaveErrorHandler handler(this);
    try {
        system->saveModifiedSolutions(&handler, environmentSettingOn(QStringLiteral("Environment/Sort Project File")));
    } catch (const SolutionSaveError &error) {
        QString path;
        if (error.element) {
            error.element->resolvePaths(buildConfiguration());
            path = error.element->resolvedPath().absoluteFilePath();
        }
        // Why, in the system's words: a retry the box asked for may fail
        // for another reason than the first try.
        QString text = QStringLiteral("Cannot save %1").arg(path);
        if (!error.reason.isEmpty())
            text += QStringLiteral(": ") + error.reason;
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "%s", text.toLocal8Bit().constData());
        projectExplorerHost()->logFailure(QStringLiteral("Solution save failed"), 0x10000100, text, 37);
        Q_EMIT message(text);
        return handler.ignoreErrors;
    }
    Q_EMIT message(QStringLiteral("%1 saved").arg(QFileInfo(system->solutionFileName()).fileName()));
    return true;
}
