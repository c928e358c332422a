// Dynamic folders (filled from directories on disk) and the small helpers
// of single elements.

#include "project/dynamicfolder.h"

#include "project/buildlogsink.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "support/directorywalker.h"
#include "support/texthelpers.h"
#include "support/wildcard.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

const QString yesText = QStringLiteral("Yes");

} // namespace

bool matchesAnyWildcard(const QString &text, const QStringList &patterns)
{
    for (const QString &pattern : patterns) {
        if (matchesWildcard(pattern, text))
            return true;
    }
    return false;
}

QString dotIfEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(".") : text;
}

void ProjectSystem::populateDynamicFolder(ProjectElement *folder)
{
    if (!folder)
        return;
    const QStringList specifications = splitSemicolonList(folder->attribute(dynamicFolderPathProperty()->name()));
    for (const QString &specification : specifications) {
        QString path = m_macros->expandMacros(specification);
        if (QFileInfo(path).isRelative()) {
            const ProjectElement *project = enclosingProject(folder);
            const QString base = project ? const_cast<ProjectElement *>(project)->directory() : solutionDirectory();
            path = base + QLatin1Char('/') + path;
        }
        const QFileInfo info(path);
        if (info.isDir()) {
            const QStringList filters =
                splitSemicolonList(m_macros->expandMacros(folder->attribute(dynamicFolderFilterProperty()->name())));
            const QStringList excludes =
                splitSemicolonList(m_macros->expandMacros(folder->attribute(dynamicFolderExcludeProperty()->name())));
            // The one rule of dynamic folders: exactly "Yes" recurses.
            const bool recurse = folder->attribute(dynamicFolderRecurseProperty()->name()) == yesText;
            populateFolder(folder, path, specification, filters, recurse, excludes);
        } else if (info.exists()) {
            if (ProjectElement *file = addFile(folder, Path(path).absoluteFilePath()))
                file->setCanModify(false);
        }
    }
}

// Links are followed, as a folder mirrors what the directory shows, but each
// real directory is entered once: a link back to a directory being listed
// would never end, and two links to the next level at every level would
// double the tree per level. A directory met again is passed over and the
// build log says so.
void ProjectSystem::populateFolder(ProjectElement *folder, const QString &directory, const QString &relativeBase,
                                   const QStringList &filters, bool recurse, const QStringList &excludes)
{
    if (!folder)
        return;
    DirectoryWalker walker(DirectoryWalker::LinkPolicy::FollowLinks, DirectoryWalker::Revisit::Never);
    walker.setListing(recurse ? QDir::Files | QDir::Dirs : QDir::Files, QDir::Name | QDir::IgnoreCase);
    std::vector<ProjectElement *> folders{folder};
    const auto visit = [&](const DirectoryWalker::Entry &entry) {
        const QString relativeName = relativeBase + QLatin1Char('/') + entry.relativePath;
        const bool excluded =
            matchesAnyWildcard(entry.name, excludes) || matchesAnyWildcard(relativeName, excludes);
        if (entry.info.isDir()) {
            if (!excluded && entry.isRevisit && buildLogSink())
                buildLogSink()->addNote(QStringLiteral("Dynamic folder '") + folder->displayName()
                                        + QStringLiteral("': ") + relativeName
                                        + QStringLiteral(" leads to a directory shown already; not shown again"));
            if (excluded || !entry.isDirectory || entry.isRevisit)
                return DirectoryWalker::Action::Skip;
            ProjectElement *subfolder = addFolder(folders.back(), entry.name, QString());
            subfolder->setCanModify(false);
            subfolder->setAttribute(dynamicFolderPathProperty()->name(), relativeName);
            folders.push_back(subfolder);
            return DirectoryWalker::Action::Enter;
        }
        if ((filters.isEmpty() || matchesAnyWildcard(entry.name, filters)) && !excluded) {
            if (ProjectElement *file = addFile(folders.back(), relativeName))
                file->setCanModify(false);
        }
        return DirectoryWalker::Action::Skip;
    };
    walker.walk(directory, visit, [&folders](const DirectoryWalker::Entry &) { folders.pop_back(); });
}

// Drops the dynamic-folder attributes and makes the folder and its files
// modifiable again (with `recursive`, every folder below too).
void ProjectSystem::makeFolderStatic(ProjectElement *folder, bool recursive)
{
    if (!folder || folder->kind() != ProjectElement::Folder)
        return;
    folder->removeAttribute(dynamicFolderPathProperty()->name());
    folder->removeAttribute(dynamicFolderFilterProperty()->name());
    folder->removeAttribute(dynamicFolderRecurseProperty()->name());
    folder->removeAttribute(dynamicFolderExcludeProperty()->name());
    folder->setCanModify(true);
    for (ProjectElement *child = folder->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::File)
            child->setCanModify(true);
    }
    if (!recursive)
        return;
    for (ProjectElement *child = folder->firstChildElement(); child; child = child->nextSiblingElement())
        makeFolderStatic(child, true);
}

// ---- element helpers

void ProjectSystem::replaceInAttributes(ProjectElement *element, const QString &from, const QString &to)
{
    if (!element || from.isEmpty())
        return;
    const QStringList names = attributeNames(element); // setting may not disturb the walk
    for (const QString &name : names) {
        QString value = element->attribute(name);
        if (value.contains(from))
            setElementProperty(element, name, value.replace(from, to));
    }
}

// Editing of the element's own project_dependencies value.
void ProjectSystem::addProjectDependency(ProjectElement *element, const QString &configuration,
                                         const QString &name)
{
    QString value = ownProjectDependencies(element, configuration);
    if (!value.isEmpty()) {
        if (splitSemicolonList(value).contains(name))
            return;
        value += QLatin1Char(';');
    }
    setPropertyValue(element, builtin(BuiltinProperty::ProjectDependencies), configuration, value + name);
}

void ProjectSystem::removeProjectDependency(ProjectElement *element, const QString &configuration,
                                            const QString &name)
{
    const QString value = ownProjectDependencies(element, configuration);
    if (value.isEmpty())
        return;
    QStringList items = splitSemicolonList(value);
    items.removeAll(name);
    setPropertyValue(element, builtin(BuiltinProperty::ProjectDependencies), configuration,
                     items.join(QLatin1Char(';')));
}

void ProjectSystem::setProjectDependencies(ProjectElement *element, const QString &configuration,
                                           const QString &value)
{
    setPropertyValue(element, builtin(BuiltinProperty::ProjectDependencies), configuration, value);
}

void ProjectSystem::revertProjectDependencies(ProjectElement *element, const QString &configuration)
{
    revertPropertyValue(element, builtin(BuiltinProperty::ProjectDependencies), configuration);
}

// The element's own project_dependencies text (projectDependencies
// answers the projects the looked-up value names).
QString ProjectSystem::ownProjectDependencies(ProjectElement *element, const QString &configuration)
{
    QString value;
    if (element)
        element->localPropertyValue(configuration, builtin(BuiltinProperty::ProjectDependencies), value);
    return value;
}

// The property's value expanded with the build macros and the extra pairs.
QString ProjectSystem::expandedPropertyValue(ProjectElement *element, const PropertyClass *property,
                                             const QString &configuration, const QMap<QString, QString> &extra)
{
    MacroMap map = buildMacros(element, configuration);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        map.insert(it.key(), it.value());
    return m_macros->expand(map, propertyValue(element, property, configuration), true, true);
}

// Sets the file name (the cached paths go); while tracking, the modified
// mark takes the given value; a build-macro cache made for the element
// is dropped.
void ProjectSystem::setElementFileName(ProjectElement *element, const QString &fileName, bool modified)
{
    if (!element)
        return;
    element->setFileName(fileName);
    m_propertyMemo.forget();
    if (m_trackChanges)
        element->setModified(modified);
    m_buildMacroCache.forgetElement(element);
}

// Folders below the element lose their file_name (depth first).
void ProjectSystem::clearFolderFileNames(ProjectElement *element)
{
    if (!element)
        return;
    const QString key = QStringLiteral("file_name");
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::Folder && child->hasAttribute(key)) {
            child->removeAttribute(key);
            if (m_trackChanges)
                child->setModified(false);
            child->invalidatePaths();
        }
        if (child->kind() != ProjectElement::Configuration && child->kind() != ProjectElement::File)
            clearFolderFileNames(child);
    }
}

void ProjectSystem::clearAllFolderFileNames()
{
    clearFolderFileNames(solution());
}

// Indexes the solution again and forgets every modified mark and logged change.
void ProjectSystem::resetSolutionState()
{
    refreshSolution();
    if (solution())
        clearModified(solution(), true);
    m_changeLog.clear();
}

// Takes the definition's entry out of the table; the definition stays with its owner.
void ProjectSystem::removePropertyClass(const PropertyClass *definition)
{
    m_propertyTable.remove(definition);
}

void ProjectSystem::propertyClassesOfPage(const QString &page, QSet<PropertyClass *> &definitions) const
{
    m_propertyTable.collectPage(page, definitions);
}
