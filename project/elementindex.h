#pragma once

#include <QList>
#include <QStringList>

#include <vector>

class ProjectElement;
class ProjectLoadProgressInterface;

// What the project system derives from the open solution tree: the list of
// solution elements (the root first, then the nested ones in document
// order), the sorted project and solution names, each solution's project
// index, and the table of elements by number.
class ElementIndex
{
public:
    // Indexes the tree below the root again (the element table excepted),
    // reporting each project mapped through the progress (may be null).
    void refresh(ProjectElement *root, ProjectLoadProgressInterface *progress);
    // Forgets the solution lists and names; the element table stays.
    void clearSolutions();
    void clearElements() { m_elements.clear(); }
    // Appends the element and its subtree to the element table, numbering
    // each in document order. The slot of an element deleted since then
    // holds null (forgetElement).
    void indexElements(ProjectElement *element);
    void forgetElement(const ProjectElement *element);

    const QList<ProjectElement *> &solutionElements() const { return m_solutionElements; }
    const QStringList &projectNames() const { return m_projectNames; }
    const QStringList &solutionNames() const { return m_solutionNames; }
    const std::vector<ProjectElement *> &elements() const { return m_elements; }
    // The projects among the element, its following siblings and all their
    // descendants.
    static int countProjects(const ProjectElement *element);

private:
    void mapSolution(ProjectElement *element, ProjectLoadProgressInterface *progress, int total, int &counter);

    QList<ProjectElement *> m_solutionElements;
    QStringList m_projectNames;
    QStringList m_solutionNames;
    std::vector<ProjectElement *> m_elements;
};
