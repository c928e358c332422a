#include "project/projectsystem.h"

#include "project/buildstate.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"
#include "settings/macros/escapedlist.h"
#include "settings/macros/macropropertyclass.h"
#include "support/productidentity.h"
#include "support/texthelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// `fileTypeNames` become the choices of file_type after "Default";
// `projectTypeNames` the choices of project_type.
ProjectSystem::ProjectSystem(MacroTable *macros, const QStringList &fileTypeNames,
                             const QStringList &projectTypeNames, const QString &templatesFiles)
    : BuiltinPropertyAccess(fileTypeNames, projectTypeNames, QString::fromLatin1(productTargetName())),
      m_templates(templatesFiles), m_macros(macros)
{
    for (PropertyClass *definition : builtinDefinitions().registered())
        addPropertyClass(definition);
}

ProjectSystem::~ProjectSystem()
{
    // The tree refers to this system and is deleted first; the change log
    // goes with it, so no record outlives its element.
    m_changeLog.clear();
    m_solution.reset();
}

// Registers the definition under its key; a later definition of the same
// key replaces the earlier one in the table (which stays with its owner).
void ProjectSystem::addPropertyClass(PropertyClass *definition)
{
    m_propertyTable.add(definition);
}

BuildState &ProjectSystem::buildState()
{
    if (!m_buildState)
        m_buildState = std::make_unique<BuildState>();
    return *m_buildState;
}

void ProjectSystem::setBuilding(bool building)
{
    m_building = building;
    m_propertyMemo.forget();
    m_buildMacroCache.forget();
}

// Makes the tree the open solution (the project system owns it).
void ProjectSystem::setSolution(std::unique_ptr<ProjectElement> solution)
{
    m_solution = std::move(solution);
}

std::unique_ptr<ProjectElement> ProjectSystem::takeSolution()
{
    m_index.clearSolutions();
    m_index.clearElements();
    m_buildMacroCache.forget();
    return std::move(m_solution);
}

// A new element of this project system ("solution", "project", ...).
std::unique_ptr<ProjectElement> ProjectSystem::createElement(const QString &elementName)
{
    return std::make_unique<ProjectElement>(this, m_macros, elementName);
}

// A deep copy of the subtree: each element copied with its data and
// attributes, children appended in order up to the first one that is not
// a solution-tree element.
std::unique_ptr<ProjectElement> ProjectSystem::copyElementTree(const ProjectElement *element)
{
    if (!element)
        return nullptr;
    auto copy = std::make_unique<ProjectElement>(this, m_macros, *element);
    for (const ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        copy->appendChild(copyElementTree(child));
    return copy;
}

// ---- virtual defaults

// The element's Platform value; without an element, defaultPlatformName.
QString ProjectSystem::platformName(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return defaultPlatformName(element, configuration);
    return propertyValue(element, platformProperty(), configuration);
}

// The template file list with its system macros expanded.
QString ProjectSystem::projectTemplatesFiles()
{
    return m_macros ? m_macros->expandSystemMacros(m_templates.files()) : m_templates.files();
}

// The definition that applies to the element under the key; the base
// ignores the element.
PropertyClass *ProjectSystem::findPropertyClass(ProjectElement *, const QString &key)
{
    return m_propertyTable.find(key);
}

void ProjectSystem::cancelBuild()
{
    m_buildCancelled = true;
}

bool ProjectSystem::isBuildCancelled()
{
    return m_buildCancelled;
}

void ProjectSystem::setBuildFailed()
{
    m_buildFailed = true;
}

bool ProjectSystem::isBuildFailed()
{
    return m_buildFailed;
}

// A build clears both when it begins; cancelled wins over failed when it ends.
void ProjectSystem::resetBuildState()
{
    m_buildCancelled = false;
    m_buildFailed = false;
}

// A file derived from the source in the element's intermediate directory
// (build_intermediate_directory, absolute against the element's
// directory; the source's own directory when empty): the source's
// complete base name and the suffix, or the directory itself for an
// empty suffix. A non-zero flag creates the directory; nothing else does.
QString ProjectSystem::intermediateFilePath(ProjectElement *element, const QString &configuration,
                                            const QString &sourceFile, const QString &suffix,
                                            int createDirectory)
{
    const QFileInfo source(sourceFile);
    QString directory = resolvedPropertyValue(element, buildIntermediateDirectoryProperty(), configuration);
    if (directory.isEmpty()) {
        directory = source.path();
    } else if (QFileInfo(directory).isRelative() && element) {
        const QString base = element->directory();
        if (!base.isEmpty())
            directory = base + QLatin1Char('/') + directory;
    }
    if (createDirectory)
        QDir().mkpath(directory);
    if (suffix.isEmpty())
        return QDir::cleanPath(directory);
    return QDir::cleanPath(directory + QLatin1Char('/') + source.completeBaseName() + suffix);
}

// ---- property lookup

static void recordValueSource(PropertyValueSources *sources, ProjectElement *element, const QString &configuration,
                              const QString &value)
{
    if (sources)
        sources->append({value, configuration, element});
}

namespace {

// The walk of propertyValue from the first level with configurations up to
// the root: a single value ends at the nearest level that has one, a list
// gathers the values of every level.
bool levelsPropertyValue(ProjectElement *first, const PropertyClass *definition, const QString &configuration,
                         PropertyValueSources *sources, QString &accumulator)
{
    const bool isList = definition->type() == PropertyClass::StringList;
    const bool isCommon = configuration == commonConfiguration;
    const QByteArray key = definition->name().toLatin1();
    bool found = false;

    // The inherited list depends only on the nearest solution at or above a
    // level, which changes only at solution elements: it is looked up once
    // per solution passed, not once per level.
    QStringList inherited;
    bool inheritedKnown = false;
    bool previousWasSolution = false;
    for (ProjectElement *level = first; level; level = level->parentElement()) {
        if (previousWasSolution || level->kind() == ProjectElement::Solution)
            inheritedKnown = false;
        previousWasSolution = level->kind() == ProjectElement::Solution;
        if (!level->hasConfigurations())
            continue;
        if (level->localPropertyValue(configuration, definition, key, accumulator, sources)) {
            found = true;
            if (!isList)
                return true;
        }
        if (isCommon)
            continue;
        if (!inheritedKnown) {
            inherited = inheritedListForLevel(level, configuration);
            inheritedKnown = true;
        }
        for (const QString &name : std::as_const(inherited)) {
            if (level->localPropertyValue(name, definition, key, accumulator, sources)) {
                found = true;
                if (!isList)
                    return true;
            }
        }
        if (level->localPropertyValue(commonConfiguration, definition, key, accumulator, sources)) {
            found = true;
            if (!isList)
                return true;
        }
    }
    return found;
}

} // namespace

// The value of the definition for the element in the configuration: the
// element's configuration, the configurations it inherits, "Common",
// then the same on each ancestor, then computedPropertyValue, then the
// default. StringList values of every level are joined with ';',
// outermost first.
QString ProjectSystem::propertyValue(ProjectElement *element, const PropertyClass *definition,
                                     const QString &configuration, PropertyValueSources *sources)
{
    if (!definition)
        return QString();
    // Levels without configurations hold no values.
    ProjectElement *first = element;
    while (first && !first->hasConfigurations())
        first = first->parentElement();

    QString value;
    if (first && m_building && !sources) {
        // A build asks some twenty values a file, nearly all answered by the
        // memo: this road makes no other text and records no sources.
        const bool found = m_propertyMemo.answer(first, definition, configuration, value, [&](QString &walked) {
            return levelsPropertyValue(first, definition, configuration, nullptr, walked);
        });
        if (found || computedPropertyValue(element, definition, configuration, value))
            return value;
        return definition->defaultValue();
    }
    if (first && levelsPropertyValue(first, definition, configuration, sources, value))
        return value;

    QString computed;
    if (computedPropertyValue(element, definition, configuration, computed)) {
        recordValueSource(sources, nullptr, QString(), computed);
        return computed;
    }
    // Most look-ups of a build end here: the default is copied once.
    QString defaultValue = definition->defaultValue();
    recordValueSource(sources, nullptr, QString(), defaultValue);
    return defaultValue;
}

// The value split into items (escaped list or plain ';'), optionally
// expanded with the build macros, with '"' escaped, each item prefixed.
QStringList ProjectSystem::propertyValueList(const QString &prefix, ProjectElement *element,
                                             const PropertyClass *definition, const QString &configuration,
                                             bool expand, bool escaped, bool quote)
{
    const QString value = propertyValue(element, definition, configuration);
    if (value.isEmpty())
        return QStringList();
    QStringList items = escaped ? splitEscapedList(value, false) : value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (expand)
        items = expandBuildMacrosInList(element, items, configuration);
    for (QString &item : items) {
        if (quote)
            item.replace(QLatin1Char('"'), QLatin1String("\\\""));
        item.prepend(prefix);
    }
    return items;
}

// The items expanded with the element's build macros (made once) when
// some item holds '$'; otherwise the list as it is.
QStringList ProjectSystem::expandBuildMacrosInList(ProjectElement *element, const QStringList &list,
                                                   const QString &configuration)
{
    const bool hasMacro =
        std::any_of(list.cbegin(), list.cend(), [](const QString &item) { return item.contains(QLatin1Char('$')); });
    if (!hasMacro || !m_macros)
        return list;
    const MacroMap map = buildMacros(element, configuration);
    QStringList result;
    result.reserve(list.size());
    for (const QString &item : list)
        result.append(m_macros->expand(map, item, true, true));
    return result;
}

// Sets an attribute; on a configuration element also records the value
// under the registered definition of that name.
void ProjectSystem::setElementProperty(ProjectElement *element, const QString &name, const QString &value)
{
    if (!element)
        return;
    element->setAttribute(name, value);
    if (element->kind() != ProjectElement::Configuration)
        return;
    if (const PropertyClass *definition = findPropertyClass(name))
        element->setConfigurationValue(definition, value);
}

bool ProjectSystem::hasElementProperty(ProjectElement *element, const QString &name) const
{
    return element && element->hasAttribute(name);
}

QString ProjectSystem::elementProperty(ProjectElement *element, const QString &name) const
{
    return element ? element->attribute(name) : QString();
}

// A build's memo of property values is forgotten at every change; paths
// built from macros only while changes are tracked: a loaded or converted
// tree keeps its caches.
// While changes are tracked: the element and its descendants whose file
// names hold macros resolve their paths again, and the build-macro cache
// is dropped.
void ProjectSystem::forgetMacroPaths(ProjectElement *element)
{
    m_propertyMemo.forget();
    if (!m_trackChanges || !element)
        return;
    QList<ProjectElement *> pending{element};
    while (!pending.isEmpty()) {
        ProjectElement *e = pending.takeLast();
        if (e->fileName().contains(QLatin1String("$(")))
            e->invalidatePaths();
        for (ProjectElement *child = e->firstChildElement(); child; child = child->nextSiblingElement())
            pending.append(child);
    }
    m_buildMacroCache.forget();
}

// Clears the paths of the project and everything below it and announces
// each project and folder so invalidated.
void ProjectSystem::invalidateProjectPaths(ProjectElement *project)
{
    if (!project)
        return;
    project->invalidatePaths();
    for (ProjectElement *child = project->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::File)
            child->invalidatePaths();
        else if (child->kind() == ProjectElement::Folder)
            invalidateProjectPaths(child);
    }
    Q_EMIT projectChanged(project);
}

// ---- files and folders

// Lands in the first direct child folder whose filter holds the file's
// lower-case suffix, else in the parent itself.
ProjectElement *ProjectSystem::addFile(ProjectElement *parent, const QString &path)
{
    if (!parent)
        return nullptr;
    std::unique_ptr<ProjectElement> file = createElement(QStringLiteral("file"));
    ProjectElement *target = parent;
    if (parent->kind() != ProjectElement::Folder) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        static const QRegularExpression separators(QStringLiteral("[,;]"));
        for (ProjectElement *child = parent->firstChildElement(); child; child = child->nextSiblingElement()) {
            if (child->kind() != ProjectElement::Folder)
                continue;
            QString filter;
            if (!child->findAttribute(QStringLiteral("filter"), filter))
                filter = propertyValue(child, folderFilterProperty(), commonConfiguration);
            if (filter.split(separators, Qt::SkipEmptyParts).contains(suffix)) {
                target = child;
                break;
            }
        }
    }
    ProjectElement *added = target->appendChild(std::move(file));
    added->setFileName(path);
    return added;
}

// The existing folder of that name, or a new one with the filter.
ProjectElement *ProjectSystem::addFolder(ProjectElement *parent, const QString &name, const QString &filter)
{
    if (!parent)
        return nullptr;
    if (ProjectElement *existing = findChildFolder(parent, name))
        return existing;
    std::unique_ptr<ProjectElement> created = createElement(QStringLiteral("folder"));
    created->setDisplayName(name);
    ProjectElement *folder = parent->appendChild(std::move(created));
    if (!filter.isEmpty()) {
        ProjectElement *common = createConfiguration(folder, commonConfiguration, PublicConfiguration);
        common->setAttribute(QStringLiteral("filter"), filter);
    }
    return folder;
}

// Sets the four dynamic-folder attributes and drops every child other
// than the configurations; filling the folder from the disk is the
// dynamic-folder code's job.
void ProjectSystem::setDynamicFolder(ProjectElement *folder, const QString &path, const QString &filter,
                                     bool recurse, const QString &exclude)
{
    if (!folder)
        return;
    folder->setAttribute(dynamicFolderPathProperty()->name(), path);
    folder->setAttribute(dynamicFolderFilterProperty()->name(), filter);
    folder->setAttribute(dynamicFolderRecurseProperty()->name(), recurse ? QStringLiteral("Yes") : QStringLiteral("No"));
    folder->setAttribute(dynamicFolderExcludeProperty()->name(), exclude);
    XMLNode *child = folder->firstChild();
    while (child) {
        XMLNode *next = child->nextSibling();
        const auto *element = asProjectElement(child);
        if (!element || element->kind() != ProjectElement::Configuration)
            folder->removeChild(child); // deleted with its subtree here
        child = next;
    }
    // Through the populator hook, so that templates and tests may fill it their way.
    populateTemplateDynamicFolder(folder);
}

