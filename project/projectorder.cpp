// Searching the solution tree and ordering projects by their dependencies.

#include "project/projectorder.h"

#include "support/wildcard.h"

#include <QFileInfo>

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
        const QRegularExpression pattern = wildcardExpression(entry);
        const auto &index = solution->projectIndex();
        for (auto it = index.cbegin(); it != index.cend(); ++it) {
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

void ProjectSystem::addProjectAndDependencies(ProjectElement *project, const QString &configuration,
                                              QList<ProjectElement *> &list)
{
    if (!project || list.contains(project))
        return;
    list.append(project);
    const QList<ProjectElement *> dependencies = projectDependencies(project, configuration);
    for (ProjectElement *dependency : dependencies)
        addProjectAndDependencies(dependency, configuration, list);
}

void ProjectSystem::addInBuildOrder(ProjectElement *project, const QString &configuration,
                                    QList<ProjectElement *> &list)
{
    if (!project || list.contains(project))
        return;
    const QList<ProjectElement *> dependencies = projectDependencies(project, configuration);
    for (ProjectElement *dependency : dependencies) {
        QList<ProjectElement *> reach;
        addProjectAndDependencies(dependency, configuration, reach);
        if (!reach.contains(project)) // a dependency leading back is a cycle: skipped
            addInBuildOrder(dependency, configuration, list);
    }
    list.append(project);
}

QList<ProjectElement *> ProjectSystem::projectsToBuild(ProjectElement *element, const QString &configuration)
{
    QList<ProjectElement *> list;
    if (!element)
        return list;
    if (element->kind() == ProjectElement::Project) {
        addInBuildOrder(element, configuration, list);
    } else if (element->kind() == ProjectElement::Solution) {
        const QList<ProjectElement *> projects = element->projectIndex().values(); // ascending keys
        for (ProjectElement *project : projects)
            addInBuildOrder(project, configuration, list);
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
