// The state the project system derives from the solution tree (the solution
// list, the project indexes, the sorted name lists) and the accessors to the
// solution, its paths and an element's enclosing project.

#include "project/projectsystem.h"

void ProjectSystem::refreshSolution(ProjectLoadProgressInterface *progress)
{
    m_index.refresh(m_solution.get(), progress);
}

// The project's key in the root solution's project index, or empty.
QString ProjectSystem::configurationName(const ProjectElement *project) const
{
    if (!m_solution || !project)
        return QString();
    const auto &index = m_solution->projectIndex();
    for (auto it = index.cbegin(); it != index.cend(); ++it) {
        if (it.value() == project)
            return it.key();
    }
    return QString();
}

QString ProjectSystem::solutionFileName()
{
    if (!m_solution)
        return QString();
    m_solution->resolvePaths(commonConfiguration);
    return m_solution->resolvedPath().isEmpty() ? QString() : m_solution->resolvedPath().filePath();
}

// Empty while the solution names no file (a new tree not yet saved): an
// empty path would otherwise answer the current directory.
QString ProjectSystem::solutionDirectory()
{
    if (!m_solution)
        return QString();
    m_solution->resolvePaths(commonConfiguration);
    return m_solution->resolvedPath().isEmpty() ? QString() : m_solution->resolvedPath().dirPath(true);
}

void ProjectSystem::updateInheritedConfigurations(ProjectElement *element)
{
    if (element)
        element->updateInheritedConfigurations();
}

// Clears modified marks; without the whole-tree flag, nested solutions keep theirs.
void ProjectSystem::clearModified(ProjectElement *element, bool wholeTree)
{
    if (!element)
        return;
    if (m_trackChanges)
        element->setModified(false);
    QList<ProjectElement *> pending;
    const auto addChildren = [&](ProjectElement *parent) {
        for (ProjectElement *child = parent->firstChildElement(); child; child = child->nextSiblingElement()) {
            if (wholeTree || child->kind() != ProjectElement::Solution)
                pending.append(child);
        }
    };
    addChildren(element);
    while (!pending.isEmpty()) {
        ProjectElement *e = pending.takeLast();
        e->setModified(false);
        addChildren(e);
    }
}

// Appends the element and its subtree to the element table. The slot of
// an element deleted since then holds null.
void ProjectSystem::indexElements(ProjectElement *element)
{
    m_index.indexElements(element);
}
