// The state the project system derives from the solution tree (the solution
// list, the project indexes, the sorted name lists) and the accessors to the
// solution, its paths and an element's enclosing project.

#include "project/projectsystem.h"

namespace {

// Enters the project into the index of every solution above it: under its
// display name in the nearest one, and under name(B,C...) further up, with
// the nested solutions between named outermost first.
void indexProject(ProjectElement *project)
{
    const QString name = project->displayName();
    QStringList between; // nested solutions passed so far, outermost first
    for (ProjectElement *level = project->parentElement(); level; level = level->parentElement()) {
        if (level->kind() != ProjectElement::Solution)
            continue;
        const QString key =
            between.isEmpty() ? name : name + QLatin1Char('(') + between.join(QLatin1Char(',')) + QLatin1Char(')');
        auto &index = level->projectIndex();
        if (!index.contains(key))
            index.insert(key, project);
        between.prepend(level->displayName());
    }
}

} // namespace

void ProjectSystem::refreshSolution(ProjectLoadProgressInterface *progress)
{
    m_solutionElements.clear();
    m_projectNames.clear();
    m_solutionNames.clear();
    if (!m_solution)
        return;
    m_solution->projectIndex().clear();
    const int total = countProjects(m_solution.get());
    int counter = 0;
    mapSolution(m_solution.get(), progress, total, counter);
    m_solutionElements.append(m_solution.get());
    m_solution->updateInheritedConfigurations();
    m_projectNames = m_solution->projectIndex().keys();
    m_projectNames.sort();
    for (const ProjectElement *solution : std::as_const(m_solutionElements))
        m_solutionNames.append(solution->displayName());
    m_solutionNames.sort();
}

// A nested solution's index is emptied when the walk reaches it, so that no
// index answers a project that has left the tree since the last refresh.
void ProjectSystem::mapSolution(ProjectElement *element, ProjectLoadProgressInterface *progress, int total,
                                int &counter)
{
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::Solution) {
            m_solutionElements.append(child);
            child->projectIndex().clear();
            child->updateInheritedConfigurations();
        } else if (child->kind() == ProjectElement::Project) {
            if (progress) {
                ++counter;
                progress->progress(counter, total);
                progress->openGroup(QStringLiteral("Mapping project ") + child->displayName(), 0);
                progress->closeGroup();
            }
            indexProject(child);
        }
        mapSolution(child, progress, total, counter);
    }
}

int ProjectSystem::countProjects(const ProjectElement *element) const
{
    int count = 0;
    for (const ProjectElement *sibling = element; sibling; sibling = sibling->nextSiblingElement())
        count += (sibling->kind() == ProjectElement::Project ? 1 : 0) + countProjects(sibling->firstChildElement());
    return count;
}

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

QString ProjectSystem::elementFilePath(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return QString();
    element->resolvePaths(configuration);
    return element->resolvedPath().filePath();
}

QString ProjectSystem::absolutePath(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return QString();
    element->resolvePaths(configuration);
    return element->resolvedPath().absoluteFilePath();
}

QString ProjectSystem::elementFileDirectory(ProjectElement *element, const QString &configuration, bool absolute)
{
    if (!element)
        return QString();
    element->resolvePaths(configuration);
    return element->resolvedPath().dirPath(absolute);
}

ProjectElement *ProjectSystem::enclosingProject(const ProjectElement *element) const
{
    return enclosingElement(element, ProjectElement::Project);
}

ProjectElement *ProjectSystem::firstChildElement(const ProjectElement *element) const
{
    return element ? element->firstChildElement() : nullptr;
}

QString ProjectSystem::elementName(const ProjectElement *element) const
{
    return element ? element->displayName() : QString();
}

void ProjectSystem::updateInheritedConfigurations(ProjectElement *element)
{
    if (element)
        element->updateInheritedConfigurations();
}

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

void ProjectSystem::indexElements(ProjectElement *element)
{
    QList<ProjectElement *> pending;
    if (element)
        pending.append(element);
    while (!pending.isEmpty()) {
        ProjectElement *e = pending.takeLast();
        e->setElementNumber(int(m_elementVector.size()));
        m_elementVector.push_back(e);
        // Children pushed last-first so that they come out in document order.
        QList<ProjectElement *> children;
        for (ProjectElement *child = e->firstChildElement(); child; child = child->nextSiblingElement())
            children.append(child);
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending.append(*it);
    }
}
