#include "project/projectsystem.h"

#include "project/buildstate.h"
#include "project/propertyclass.h"
#include "settings/macros/escapedlist.h"
#include "settings/macros/macropropertyclass.h"
#include "support/productidentity.h"
#include "support/texthelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

ProjectSystem::ProjectSystem(MacroTable *macros, const QStringList &fileTypeNames,
                             const QStringList &projectTypeNames, const QString &templatesFiles)
    : m_builtins(fileTypeNames, projectTypeNames, QString::fromLatin1(productTargetName())),
      m_templatesFiles(templatesFiles), m_defaultTemplatesFiles(templatesFiles), m_macros(macros)
{
    for (PropertyClass *definition : m_builtins.registered())
        addPropertyClass(definition);
}

ProjectSystem::~ProjectSystem()
{
    // The tree refers to this system and is deleted first; the change log
    // goes with it, so no record outlives its element.
    m_changeLog.clear();
    m_solution.reset();
}

void ProjectSystem::addPropertyClass(PropertyClass *definition)
{
    if (!definition)
        return;
    m_propertyTable.insert(definition->name(), definition);
    ++m_propertyTableRevision;
}

void ProjectSystem::BuildStateDeleter::operator()(BuildState *state) const
{
    delete state;
}

BuildState &ProjectSystem::buildState()
{
    if (!m_buildState)
        m_buildState.reset(new BuildState);
    return *m_buildState;
}

void ProjectSystem::setBuilding(bool building)
{
    m_building = building;
    forgetPropertyMemo();
    forgetBuildMacros();
}

void ProjectSystem::setSolution(std::unique_ptr<ProjectElement> solution)
{
    m_solution = std::move(solution);
}

std::unique_ptr<ProjectElement> ProjectSystem::takeSolution()
{
    m_solutionElements.clear();
    m_projectNames.clear();
    m_solutionNames.clear();
    m_elementVector.clear();
    forgetBuildMacros();
    return std::move(m_solution);
}

std::unique_ptr<ProjectElement> ProjectSystem::createElement(const QString &elementName)
{
    return std::make_unique<ProjectElement>(this, m_macros, elementName);
}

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

QString ProjectSystem::platformName(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return defaultPlatformName(element, configuration);
    return propertyValue(element, platformProperty(), configuration);
}

QList<ProjectElement *> ProjectSystem::sourceFiles(ProjectElement *, const QString &)
{
    return {};
}

QString ProjectSystem::objectFileExtension(ProjectElement *, const QString &)
{
    return QString();
}

QString ProjectSystem::libraryFileExtension(ProjectElement *, const QString &)
{
    return QString();
}

QString ProjectSystem::executableFileExtension(ProjectElement *, const QString &)
{
    return QString();
}

QString ProjectSystem::projectTemplatesFiles()
{
    return m_macros ? m_macros->expandSystemMacros(m_templatesFiles) : m_templatesFiles;
}

QString ProjectSystem::sourceText(const QString &source)
{
    return source;
}

PropertyClass *ProjectSystem::findPropertyClass(ProjectElement *, const QString &key)
{
    return m_propertyTable.value(key);
}

void ProjectSystem::upgradeProject(ProjectElement *) {}

QString ProjectSystem::upgradeValue(const QString &value)
{
    return value;
}

void ProjectSystem::applyProjectTarget(ProjectElement *, quint32) {}

QString ProjectSystem::defaultPlatformName(ProjectElement *, const QString &)
{
    return QString::fromLatin1(productTargetName());
}

int ProjectSystem::targetCode(ProjectElement *, const QString &)
{
    return productCode() & 0xFF;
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

void ProjectSystem::resetBuildState()
{
    m_buildCancelled = false;
    m_buildFailed = false;
}

void ProjectSystem::outputFilePaths(ProjectElement *element, const QString &configuration, QStringList &paths)
{
    paths = QStringList{outputFilePath(element, configuration, 0)};
}

bool ProjectSystem::canCompile(ProjectElement *element, const QString &configuration)
{
    return isBuildItem(element, configuration);
}

QString ProjectSystem::preprocessFile(ProjectElement *, const QString &, int, const QString &, Builder *)
{
    return QString();
}

QStringList ProjectSystem::preprocessorArguments(ProjectElement *, const QString &)
{
    return QStringList();
}

QStringList ProjectSystem::compilerArguments(ProjectElement *, const QString &)
{
    return QStringList();
}

bool ProjectSystem::canCheckSyntax(ProjectElement *, const QString &)
{
    return false;
}

void ProjectSystem::checkSyntax(ProjectElement *, const QString &, Builder *) {}

bool ProjectSystem::canAnalyze(ProjectElement *, const QString &)
{
    return false;
}

void ProjectSystem::analyze(ProjectElement *, const QString &, Builder *) {}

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

QString ProjectSystem::reservedText(ProjectElement *, const QString &)
{
    return QString();
}

bool ProjectSystem::reservedFlag(ProjectElement *, const QString &)
{
    return false;
}

bool ProjectSystem::scanModuleDependencies(ProjectElement *, const QString &, int, Builder *)
{
    return false;
}

QString ProjectSystem::elementDisplayName(ProjectElement *element)
{
    return element ? element->displayName() : QString();
}

QList<ProjectElement *> ProjectSystem::moduleDependencies(ProjectElement *, const QString &)
{
    return {};
}

bool ProjectSystem::hasRegisteredPropertiesOnly(ProjectElement *)
{
    return false;
}

std::unique_ptr<PropertyValueList> ProjectSystem::registeredPropertyValues(ProjectElement *, const QString &)
{
    return nullptr;
}

void ProjectSystem::initialiseConfiguration(ProjectElement *) {}

bool ProjectSystem::computedPropertyValue(ProjectElement *, const PropertyClass *, const QString &, QString &)
{
    return false;
}

qint64 ProjectSystem::reservedValue()
{
    return 0;
}

// ---- property lookup

void ProjectSystem::recordValueSource(PropertyValueSources *sources, ProjectElement *element,
                                      const QString &configuration, const QString &value)
{
    if (sources)
        sources->append({value, configuration, element});
}

// The inherited list of a level: the entry of the nearest solution at or
// above it, or, while that is empty, of the elements above that.
QStringList ProjectSystem::inheritedListForLevel(const ProjectElement *level, const QString &configuration) const
{
    const ProjectElement *element = solutionElement(level);
    if (!element)
        return QStringList();
    QStringList list = element->inheritedConfigurations(configuration);
    while (list.isEmpty() && element->parentElement()) {
        element = element->parentElement();
        list = element->inheritedConfigurations(configuration);
    }
    return list;
}

QString ProjectSystem::propertyValue(ProjectElement *element, const PropertyClass *definition,
                                     const QString &configuration, PropertyValueSources *sources)
{
    if (!definition)
        return QString();
    // Levels without configurations hold no values.
    ProjectElement *first = element;
    while (first && !first->hasConfigurations())
        first = first->parentElement();

    QString accumulator;
    bool found = false;
    if (first && m_building && !sources) {
        RecentPropertyAnswer &recent = recentPropertyAnswer(first, definition);
        if (isRecentAnswer(recent, first, definition, configuration)) {
            found = recent.found;
            accumulator = recent.value;
        } else {
            const PropertyMemoKey key{first, definition, memoConfigurationIndex(configuration)};
            auto known = m_propertyMemo.constFind(key);
            if (known == m_propertyMemo.cend()) {
                PropertyMemoValue answer;
                answer.found = levelsPropertyValue(first, definition, configuration, nullptr, answer.value);
                known = m_propertyMemo.insert(key, answer);
            }
            found = known->found;
            accumulator = known->value;
            // The walk above may have asked for other values and taken this
            // place meanwhile: it is filled only now.
            recent.level = first;
            recent.definition = definition;
            recent.generation = m_memoGeneration;
            recent.configuration = configuration;
            recent.found = found;
            recent.value = accumulator;
        }
    } else if (first) {
        found = levelsPropertyValue(first, definition, configuration, sources, accumulator);
    }
    if (found)
        return accumulator;

    QString computed;
    if (computedPropertyValue(element, definition, configuration, computed)) {
        recordValueSource(sources, nullptr, QString(), computed);
        return computed;
    }
    recordValueSource(sources, nullptr, QString(), definition->defaultValue());
    return definition->defaultValue();
}

ProjectSystem::RecentPropertyAnswer &ProjectSystem::recentPropertyAnswer(const ProjectElement *level,
                                                                         const PropertyClass *definition)
{
    // Elements and definitions are separate allocations: the bits above the
    // allocator's alignment, mixed by a multiplication, spread them well.
    const quint64 mixed = ((quint64(quintptr(level)) >> 4) * 0x9E3779B97F4A7C15ull)
                          ^ (quint64(quintptr(definition)) >> 4);
    const size_t index = size_t(mixed ^ (mixed >> 29)) % m_recentPropertyAnswers.size();
    return m_recentPropertyAnswers[index];
}

bool ProjectSystem::isRecentAnswer(const RecentPropertyAnswer &recent, const ProjectElement *level,
                                   const PropertyClass *definition, const QString &configuration) const
{
    if (recent.level != level || recent.definition != definition || recent.generation != m_memoGeneration)
        return false;
    // The entry holds a reference to its text, so equal addresses mean equal
    // texts; copies made elsewhere are compared.
    return sharesCharacters(recent.configuration, configuration) || recent.configuration == configuration;
}

qsizetype ProjectSystem::memoConfigurationIndex(const QString &configuration)
{
    // A solution has a handful of configurations: a list beats a hash. The
    // build passes copies of one text around, so the same characters at
    // the same place answer before any comparison.
    for (qsizetype i = 0; i < m_memoConfigurations.size(); ++i) {
        if (sharesCharacters(m_memoConfigurations.at(i), configuration))
            return i;
    }
    qsizetype index = m_memoConfigurations.indexOf(configuration);
    if (index < 0) {
        index = m_memoConfigurations.size();
        m_memoConfigurations.append(configuration);
    }
    return index;
}

// The walk of propertyValue from the first level with configurations up to
// the root: a single value ends at the nearest level that has one, a list
// gathers the values of every level.
bool ProjectSystem::levelsPropertyValue(ProjectElement *first, const PropertyClass *definition,
                                        const QString &configuration, PropertyValueSources *sources,
                                        QString &accumulator)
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

// A build's memo of property values is forgotten at every change; paths
// built from macros only while changes are tracked: a loaded or converted
// tree keeps its caches.
void ProjectSystem::forgetMacroPaths(ProjectElement *element)
{
    forgetPropertyMemo();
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
    forgetBuildMacros();
}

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

ProjectElement *ProjectSystem::findChildFolder(ProjectElement *parent, const QString &name) const
{
    if (!parent)
        return nullptr;
    for (ProjectElement *child = parent->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::Folder && child->displayName() == name)
            return child;
    }
    return nullptr;
}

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

int ProjectSystem::countFiles(const ProjectElement *element) const
{
    int count = 0;
    if (!element)
        return count;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::Folder)
            count += countFiles(child);
        else if (child->kind() == ProjectElement::File)
            ++count;
    }
    return count;
}
