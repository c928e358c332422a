// Searching the solution tree and ordering projects by their dependencies.

#include "project/projectorder.h"

#include "support/wildcard.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QString commonConfiguration = QStringLiteral("Common");

// Pre-order from the element itself; the first element the test accepts.
template<typename Test>
ProjectElement *findInTree(ProjectElement *element, const Test &test)
{
    if (!element)
        return nullptr;
    if (test(element))
        return element;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (ProjectElement *found = findInTree(child, test))
            return found;
    }
    return nullptr;
}

void collectFiles(ProjectElement *element, QList<ProjectElement *> &files)
{
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        collectFiles(child, files);
    if (element->kind() == ProjectElement::File)
        files.append(element);
}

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

ProjectElement *ProjectSystem::findElementByName(ProjectElement *element, const QString &name) const
{
    return findInTree(element, [&](ProjectElement *e) { return e->displayName() == name; });
}

ProjectElement *ProjectSystem::findFileByName(ProjectElement *element, const QString &fileName) const
{
    return findInTree(element, [&](ProjectElement *e) {
        return e->kind() == ProjectElement::File && e->hasAttribute(QStringLiteral("file_name"))
            && e->fileName() == fileName;
    });
}

ProjectElement *ProjectSystem::findElementForFile(ProjectElement *element, const QString &configuration,
                                                  const Path &path)
{
    return findInTree(element, [&](ProjectElement *e) { return e->refersTo(path, configuration); });
}

ProjectElement *ProjectSystem::findFileIgnoringCase(ProjectElement *element, const QString &configuration,
                                                    const QString &fileName)
{
    const QString wanted = fileName.toUpper();
    return findInTree(element, [&](ProjectElement *e) {
        if (e->kind() != ProjectElement::File)
            return false;
        e->resolvePaths(configuration);
        return e->resolvedFileName().toUpper() == wanted;
    });
}

bool ProjectSystem::containsFile(ProjectElement *element, const QString &configuration, const Path &path)
{
    if (!element)
        return false;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::File) {
            child->resolvePaths(configuration);
            if (child->resolvedPath() == path)
                return true;
        } else if (containsFile(child, configuration, path)) {
            return true;
        }
    }
    return false;
}

bool ProjectSystem::elementRefersTo(ProjectElement *element, const QString &configuration, const Path &path)
{
    return element && element->refersTo(path, configuration);
}

ProjectElement *ProjectSystem::parentElement(const ProjectElement *element) const
{
    return element ? element->parentElement() : nullptr;
}

ProjectElement *ProjectSystem::parentFolder(const ProjectElement *element) const
{
    ProjectElement *parent = parentElement(element);
    return parent && parent->kind() == ProjectElement::Folder ? parent : nullptr;
}

QList<ProjectElement *> ProjectSystem::fileElements(ProjectElement *element) const
{
    QList<ProjectElement *> files;
    if (element)
        collectFiles(element, files);
    return files;
}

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

// One ordering question: each project's dependencies are looked up once,
// list membership is a set look-up, and whether a dependency leads back is
// a walk that stops at the first sight of the project. A chain of N
// projects so costs O(N^2) steps, not the O(N^3) of list scans.
class DependencyWalk
{
public:
    DependencyWalk(ProjectSystem *system, const QString &configuration)
        : m_system(system)
        , m_configuration(configuration)
    {
    }

    const QList<ProjectElement *> &dependencies(ProjectElement *project)
    {
        auto it = m_dependencies.find(project);
        if (it == m_dependencies.end())
            it = m_dependencies.insert(project, m_system->projectDependencies(project, m_configuration));
        return it.value();
    }

    // Whether `target` is `from` or one of the projects it depends on,
    // directly or through others.
    bool reaches(ProjectElement *from, ProjectElement *target)
    {
        QSet<ProjectElement *> seen{from};
        QList<ProjectElement *> pending{from};
        while (!pending.isEmpty()) {
            ProjectElement *project = pending.takeLast();
            if (project == target)
                return true;
            for (ProjectElement *dependency : dependencies(project)) {
                if (!seen.contains(dependency)) {
                    seen.insert(dependency);
                    pending.append(dependency);
                }
            }
        }
        return false;
    }

    void addInBuildOrder(ProjectElement *project, QList<ProjectElement *> &list, QSet<ProjectElement *> &listed)
    {
        if (!project || listed.contains(project))
            return;
        const QList<ProjectElement *> projectDependencies = dependencies(project);
        for (ProjectElement *dependency : projectDependencies) {
            if (!reaches(dependency, project)) // a dependency leading back is a cycle: skipped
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
    ProjectSystem *m_system;
    QString m_configuration;
    QHash<ProjectElement *, QList<ProjectElement *>> m_dependencies;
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
