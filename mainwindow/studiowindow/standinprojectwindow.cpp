/*
 * Keeps track of one active project by scanning the project system's elements, leaving the closing
 * itself to the base class.
 */
#include "mainwindow/studiowindow/standinprojectwindow.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"

void StandInProjectWindow::closeSolution(ProjectSystem *system)
{
    m_activeProject = nullptr;
    ProjectWindowInterface::closeSolution(system);
}

void StandInProjectWindow::expandActiveProject(ProjectSystem *system)
{
    // Stored before the early return, so a later selectActiveProject searches this system even
    // when the active project is kept.
    m_system = system;
    if (m_activeProject || !system)
        return;
    for (ProjectElement *element : system->elementVector()) {
        if (element && element->kind() == ProjectElement::Project) {
            m_activeProject = element;
            return;
        }
    }
}

void StandInProjectWindow::selectActiveProject(const QString &project, const QString &configuration)
{
    Q_UNUSED(configuration);
    if (!m_system)
        return;
    for (ProjectElement *element : m_system->elementVector()) {
        if (element && element->kind() == ProjectElement::Project && element->displayName() == project) {
            // The first project of that name wins; without a match the active project stays as it
            // was.
            m_activeProject = element;
            return;
        }
    }
}
