#include "project/elementindex.h"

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

void ElementIndex::refresh(ProjectElement *root, ProjectLoadProgressInterface *progress)
{
    clearSolutions();
    if (!root)
        return;
    root->projectIndex().clear();
    const int total = countProjects(root);
    int counter = 0;
    mapSolution(root, progress, total, counter);
    m_solutionElements.append(root);
    root->updateInheritedConfigurations();
    m_projectNames = root->projectIndex().keys();
    m_projectNames.sort();
    for (const ProjectElement *solution : std::as_const(m_solutionElements))
        m_solutionNames.append(solution->displayName());
    m_solutionNames.sort();
}

// A nested solution's index is emptied when the walk reaches it, so that no
// index answers a project that has left the tree since the last refresh.
void ElementIndex::mapSolution(ProjectElement *element, ProjectLoadProgressInterface *progress, int total,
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
                progress->setProgress(counter, total);
                progress->begin(QStringLiteral("Mapping project ") + child->displayName(), 0);
                progress->end();
            }
            indexProject(child);
        }
        mapSolution(child, progress, total, counter);
    }
}

void ElementIndex::clearSolutions()
{
    m_solutionElements.clear();
    m_projectNames.clear();
    m_solutionNames.clear();
}

int ElementIndex::countProjects(const ProjectElement *element)
{
    int count = 0;
    for (const ProjectElement *sibling = element; sibling; sibling = sibling->nextSiblingElement())
        count += (sibling->kind() == ProjectElement::Project ? 1 : 0) + countProjects(sibling->firstChildElement());
    return count;
}

void ElementIndex::indexElements(ProjectElement *element)
{
    QList<ProjectElement *> pending;
    if (element)
        pending.append(element);
    while (!pending.isEmpty()) {
        ProjectElement *e = pending.takeLast();
        e->setElementNumber(int(m_elements.size()));
        m_elements.push_back(e);
        // Children pushed last-first so that they come out in document order.
        QList<ProjectElement *> children;
        for (ProjectElement *child = e->firstChildElement(); child; child = child->nextSiblingElement())
            children.append(child);
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending.append(*it);
    }
}

void ElementIndex::forgetElement(const ProjectElement *element)
{
    const auto number = std::size_t(element->elementNumber());
    if (number < m_elements.size() && m_elements[number] == element)
        m_elements[number] = nullptr;
}
