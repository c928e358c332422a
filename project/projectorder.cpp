// Searching the solution tree and ordering projects by their dependencies.

#include "project/projectorder.h"

#include "support/wildcard.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <vector>

namespace {

QString lastComponent(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// The text before the first character with a meaning in a wildcard pattern.
QString literalHead(const QString &pattern)
{
    qsizetype end = 0;
    while (end < pattern.size() && pattern[end] != QLatin1Char('*') && pattern[end] != QLatin1Char('?')
           && pattern[end] != QLatin1Char('['))
        ++end;
    return pattern.left(end);
}

} // namespace

// ---- ProjectElement

ProjectElement *ProjectElement::findProject(const QString &name) const
{
    for (const ProjectElement *level = this; level; level = level->parentElement()) {
        if (level->kind() != Solution)
            continue;
        if (ProjectElement *project = level->projectIndex().value(name))
            return project;
    }
    return nullptr;
}

// The name test first: most elements cannot be the file, and resolving a
// path is the expensive part of a search over the whole tree.
bool ProjectElement::refersTo(const Path &path, const QString &configuration)
{
    if (m_kind == File || (m_kind == Folder && hasAttribute(QStringLiteral("file_name")))) {
        const QString stored = lastComponent(fileName());
        if (!stored.contains(QLatin1Char('$')) && stored != lastComponent(path.filePath()))
            return false;
        resolvePaths(configuration);
        return resolvedPath() == path;
    }
    if (m_kind == Solution) {
        resolvePaths(configuration);
        return resolvedPath() == path;
    }
    return false;
}

// ---- searches

// The absolute paths of the files at `first`, its following siblings and
// their subtrees; with dependencies, also the files each depends on.
void ProjectSystem::collectFilePaths(QStringList &list, ProjectElement *first, const QString &configuration,
                                     bool withDependencies, Builder *context)
{
    for (ProjectElement *node = first; node; node = node->nextSiblingElement()) {
        collectFilePaths(list, node->firstChildElement(), configuration, withDependencies, context);
        if (node->kind() != ProjectElement::File)
            continue;
        node->resolvePaths(configuration);
        list.append(node->resolvedPath().absoluteFilePath());
        if (!withDependencies)
            continue;
        QStringList dependencies;
        dependencyFiles(node, configuration, 1, 0, 1, dependencies, context);
        for (const QString &dependency : std::as_const(dependencies))
            list.append(Path(dependency).absoluteFilePath());
    }
}

// ---- ordering

// Project ordering through project_dependencies ("*" wildcards match the
// projects of the nearest solution's index).
QStringList ProjectSystem::dependencyNames(ProjectElement *project, const QString &configuration)
{
    QString value = propertyValue(project, builtin(BuiltinProperty::ProjectDependencies), configuration);
    value.remove(QLatin1Char('\n'));
    value.remove(QLatin1Char('\r'));
    const QStringList entries = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!value.contains(QLatin1Char('*')))
        return entries;
    const ProjectElement *solution = solutionElement(project);
    QStringList names;
    for (const QString &entry : entries) {
        if (!entry.contains(QLatin1Char('*'))) {
            names.append(entry);
            continue;
        }
        if (!project || !solution)
            continue;
        // Every key begins with its project's display name, so only the
        // keys that begin with the pattern's literal head can match.
        const QRegularExpression pattern = wildcardExpression(entry);
        const QString head = literalHead(entry);
        const auto &index = solution->projectIndex();
        for (auto it = index.lowerBound(head); it != index.cend() && it.key().startsWith(head); ++it) {
            const QString name = it.value()->displayName();
            if (pattern.match(name).hasMatch())
                names.append(name);
        }
    }
    return names;
}

QList<ProjectElement *> ProjectSystem::projectDependencies(ProjectElement *project, const QString &configuration)
{
    QList<ProjectElement *> projects;
    if (!project)
        return projects;
    const QStringList names = dependencyNames(project, configuration);
    for (const QString &name : names) {
        if (ProjectElement *found = project->findProject(name))
            projects.append(found);
    }
    return projects;
}

namespace {

// One ordering question: each project's dependencies are looked up once
// and list membership is a set look-up. A project depends on each of its
// dependencies directly, so a dependency leads back to it exactly when the
// two lie in one strongly connected component of the dependency graph;
// the components are found once (Tarjan's algorithm, without recursion),
// which keeps a chain of N projects linear instead of quadratic.
class DependencyWalk
{
public:
    DependencyWalk(ProjectSystem *system, const QString &configuration)
        : m_system(system)
        , m_configuration(configuration)
    {
    }

    QList<ProjectElement *> dependencies(ProjectElement *project)
    {
        auto it = m_dependencies.find(project);
        if (it == m_dependencies.end())
            it = m_dependencies.insert(project, m_system->projectDependencies(project, m_configuration));
        return it.value();
    }

    int component(ProjectElement *project)
    {
        if (!m_component.contains(project))
            findComponents(project);
        return m_component.value(project);
    }

    void addInBuildOrder(ProjectElement *project, QList<ProjectElement *> &list, QSet<ProjectElement *> &listed)
    {
        if (!project || listed.contains(project))
            return;
        const QList<ProjectElement *> projectDependencies = dependencies(project);
        for (ProjectElement *dependency : projectDependencies) {
            if (component(dependency) != component(project)) // a dependency leading back is a cycle: skipped
                addInBuildOrder(dependency, list, listed);
        }
        list.append(project);
        listed.insert(project);
    }

    void addProjectAndDependencies(ProjectElement *project, QList<ProjectElement *> &list,
                                   QSet<ProjectElement *> &listed)
    {
        if (!project || listed.contains(project))
            return;
        list.append(project);
        listed.insert(project);
        const QList<ProjectElement *> projectDependencies = dependencies(project);
        for (ProjectElement *dependency : projectDependencies)
            addProjectAndDependencies(dependency, list, listed);
    }

private:
    struct Frame
    {
        ProjectElement *project;
        qsizetype next;
    };

    void enter(ProjectElement *project, std::vector<Frame> &calls)
    {
        m_index.insert(project, m_counter);
        m_low.insert(project, m_counter);
        ++m_counter;
        m_stack.append(project);
        m_onStack.insert(project);
        calls.push_back({project, 0});
    }

    // Assigns a component to every project reachable from the root that has none yet.
    void findComponents(ProjectElement *root)
    {
        std::vector<Frame> calls;
        enter(root, calls);
        while (!calls.empty()) {
            ProjectElement *project = calls.back().project;
            const QList<ProjectElement *> next = dependencies(project);
            if (calls.back().next < next.size()) {
                ProjectElement *dependency = next.at(calls.back().next++);
                if (!m_index.contains(dependency))
                    enter(dependency, calls);
                else if (m_onStack.contains(dependency))
                    m_low[project] = std::min(m_low.value(project), m_index.value(dependency));
                continue;
            }
            calls.pop_back();
            if (!calls.empty()) {
                ProjectElement *caller = calls.back().project;
                m_low[caller] = std::min(m_low.value(caller), m_low.value(project));
            }
            if (m_low.value(project) != m_index.value(project))
                continue;
            ProjectElement *member = nullptr;
            do {
                member = m_stack.takeLast();
                m_onStack.remove(member);
                m_component.insert(member, m_components);
            } while (member != project);
            ++m_components;
        }
    }

    ProjectSystem *m_system;
    QString m_configuration;
    QHash<ProjectElement *, QList<ProjectElement *>> m_dependencies;
    QHash<ProjectElement *, int> m_index;
    QHash<ProjectElement *, int> m_low;
    QHash<ProjectElement *, int> m_component;
    QList<ProjectElement *> m_stack;
    QSet<ProjectElement *> m_onStack;
    int m_counter = 0;
    int m_components = 0;
};

QSet<ProjectElement *> listedProjects(const QList<ProjectElement *> &list)
{
    return QSet<ProjectElement *>(list.cbegin(), list.cend());
}

} // namespace

void ProjectSystem::addProjectAndDependencies(ProjectElement *project, const QString &configuration,
                                              QList<ProjectElement *> &list)
{
    QSet<ProjectElement *> listed = listedProjects(list);
    DependencyWalk(this, configuration).addProjectAndDependencies(project, list, listed);
}

void ProjectSystem::addInBuildOrder(ProjectElement *project, const QString &configuration,
                                    QList<ProjectElement *> &list)
{
    QSet<ProjectElement *> listed = listedProjects(list);
    DependencyWalk(this, configuration).addInBuildOrder(project, list, listed);
}

// The projects in an order where each follows those it depends on; a
// dependency that leads back is dropped (cycles end).
QList<ProjectElement *> ProjectSystem::projectsToBuild(ProjectElement *element, const QString &configuration)
{
    QList<ProjectElement *> list;
    if (!element)
        return list;
    QSet<ProjectElement *> listed;
    DependencyWalk walk(this, configuration);
    if (element->kind() == ProjectElement::Project) {
        walk.addInBuildOrder(element, list, listed);
    } else if (element->kind() == ProjectElement::Solution) {
        const QList<ProjectElement *> projects = element->projectIndex().values(); // ascending keys
        for (ProjectElement *project : projects)
            walk.addInBuildOrder(project, list, listed);
    }
    return list;
}

bool ProjectSystem::canBuildInParallel(ProjectElement *project, const QString &configuration)
{
    const QString value = propertyValue(project, builtin(BuiltinProperty::ProjectCanBuildInParallel), configuration);
    if (value == QLatin1String("Default")) {
        const QString type = propertyValue(project, projectTypeProperty(), configuration);
        return type != QLatin1String("Staging") && type != QLatin1String("Combining");
    }
    return value == QLatin1String("Yes");
}
