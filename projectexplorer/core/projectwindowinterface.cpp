#include "projectexplorer/core/projectwindowinterface.h"

#include "project/projectsystem.h"
#include "project/solutioncreation.h"

#include <QFileInfo>

bool ProjectWindowInterface::loadSolution(ProjectSystem *system, const QString &path,
                                          ProjectLoadProgressInterface *progress, bool clearBuildLog)
{
    Q_UNUSED(clearBuildLog);
    if (!system)
        return false;
    // Read as it is: expanding templated projects may need the user to
    // choose a template, which a window without a tree cannot ask for.
    system->closeSolution();
    system->templatedProjects().clear();
    system->dynamicFolders().clear();
    system->setSolution(system->readSolutionFile(QString(), QFileInfo(path).absoluteFilePath(), nullptr, progress,
                                                 QString()));
    system->refreshSolution(progress);
    return system->solution();
}

bool ProjectWindowInterface::saveSolution(ProjectSystem *system)
{
    if (!system)
        return true;
    try {
        system->saveModifiedSolutions(nullptr, false);
    } catch (const SolutionSaveError &) {
        return false;
    }
    return true;
}

void ProjectWindowInterface::closeSolution(ProjectSystem *system)
{
    if (system)
        system->closeSolution();
}

bool ProjectWindowInterface::solutionChangedOnDisk(ProjectSystem *system) const
{
    return system && system->solution() && system->solutionFilesChanged();
}
