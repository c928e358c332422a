// Setting, reverting and listing the property values of solution elements,
// the log of those changes and the up-to-date questions asked of it.

#include "project/builder.h"
#include "project/dynamicfolderpropertyvalue.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/propertyclass.h"
#include "project/propertyvaluegroup.h"
#include "support/datetext.h"

#include <QFileInfo>

namespace {

// Qt's birth time is missing on many Linux file systems; the status change
// time is what the creation time always meant on Unix.
QDateTime creationTime(const QFileInfo &info)
{
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.metadataChangeTime();
}

} // namespace

// ---- setting and reverting

// The element's own value in exactly that configuration; a null text when
// it has none, so that an own empty value stays told apart from none.
QString ProjectSystem::ownPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                        const QString &configuration)
{
    QString value;
    if (!element || !definition || !element->localPropertyValue(configuration, definition, value))
        return QString();
    // The stored text may come back null; it is a value all the same.
    return value.isNull() ? QString(QLatin1String("")) : value;
}

void ProjectSystem::logChange(ProjectElement *element, const PropertyClass *definition,
                              const QString &configuration, const QString &previous, bool elementWasModified,
                              bool configurationWasModified)
{
    if (!m_trackChanges)
        return;
    m_changeLog.prepend(PropertyChangeRecord(element, definition, configuration, QDateTime::currentDateTime(),
                                             previous, elementWasModified, configurationWasModified));
}

// Sets the element's own value: creates the configuration child when
// missing, sets the attribute and the child's value cache, logs the
// change while changes are tracked, emits propertyChanged, and forgets
// the paths that depend on macros and the cached build macros. The text
// is stored as given, also when it equals the previous value.
void ProjectSystem::setPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                     const QString &configuration, const QString &value)
{
    if (!element || !definition)
        return;
    const QString previous = ownPropertyValue(element, definition, configuration);
    const bool elementWasModified = element->isModified();
    ProjectElement *child = element->configuration(configuration);
    if (!child)
        child = createConfiguration(element, configuration, PublicConfiguration);
    const bool childWasModified = child->isModified();
    child->setAttribute(definition->name(), value);
    child->setConfigurationValue(definition, value);
    // Before anyone hears of the change: what was derived from the old
    // value is forgotten first.
    forgetMacroPaths(element);
    logChange(element, definition, configuration, previous, elementWasModified, childWasModified);
    Q_EMIT propertyChanged(element, configuration, definition);
}

// Removes the element's own value in the configuration (logged and
// announced like a set, also when there was none); a configuration child
// left with nothing but its name goes too, except on a solution.
void ProjectSystem::revertPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                        const QString &configuration)
{
    if (!element || !definition)
        return;
    const QString previous = ownPropertyValue(element, definition, configuration);
    const bool elementWasModified = element->isModified();
    bool childWasModified = false;
    if (ProjectElement *child = element->configuration(configuration)) {
        childWasModified = child->isModified();
        child->removeAttribute(definition->name());
        child->removeConfigurationValue(definition);
        // An emptied configuration of a solution stays: it defines the
        // configuration for the whole solution.
        const XMLAttributes &left = child->attributes();
        if (left.size() == 1 && left.count(QByteArrayLiteral("Name")) &&
            element->kind() != ProjectElement::Solution)
            element->removeChild(child); // deleted here
    }
    // Before anyone hears of the change: what was derived from the old
    // value is forgotten first.
    forgetMacroPaths(element);
    logChange(element, definition, configuration, previous, elementWasModified, childWasModified);
    Q_EMIT propertyChanged(element, configuration, definition);
}

// ---- the change log

// Logs a change that no value set made (a build step's own), while tracking.
// The record holds the element's own value as it is now, so that rolling it
// back keeps that value rather than dropping it.
void ProjectSystem::markPropertyChanged(ProjectElement *element, const PropertyClass *definition,
                                        const QString &configuration)
{
    if (!m_trackChanges)
        return;
    m_changeLog.prepend(PropertyChangeRecord(element, definition, configuration, QDateTime::currentDateTime(),
                                             ownPropertyValue(element, definition, configuration), false,
                                             false));
}

// Takes back every logged change made at or after `time`, newest first:
// the previous value and both modified marks are restored and
// propertyReverted is emitted per record.
void ProjectSystem::rollBackPropertyChanges(const QDateTime &time)
{
    while (!m_changeLog.isEmpty() && !(m_changeLog.newest().time < time)) {
        const PropertyChangeRecord record = m_changeLog.newest();
        m_changeLog.removeNewest();
        // Putting the value back must not log a change of its own.
        const int size = m_changeLog.size();
        // A null text means the element had no value of its own; an empty
        // one is a value and is set back as such.
        if (record.previousValue.isNull())
            revertPropertyValue(record.element, record.property, record.configuration);
        else
            setPropertyValue(record.element, record.property, record.configuration, record.previousValue);
        while (m_changeLog.size() > size)
            m_changeLog.removeNewest();
        if (m_trackChanges && record.element) {
            record.element->setModified(record.elementWasModified);
            if (ProjectElement *child = record.element->configuration(record.configuration))
                child->setModified(record.configurationWasModified);
        }
        Q_EMIT propertyReverted(record.element, record.configuration, record.property);
    }
}

// False when the log holds a change of the definition after `time` that
// applies: any change without an element; with one, a change on the
// element or an ancestor in the configuration, "Common", or one the
// configuration inherits.
bool ProjectSystem::propertyUnchangedSince(ProjectElement *element, const PropertyClass *definition,
                                           const QString &configuration, const QDateTime &time)
{
    if (m_changeLog.isEmpty())
        return true;
    QStringList inherited;
    bool inheritedKnown = false;
    for (const PropertyChangeRecord &record : m_changeLog) {
        if (record.property != definition || !(record.time > time))
            continue;
        if (!element)
            return false;
        bool onPath = false;
        for (const ProjectElement *level = element; level && !onPath; level = level->parentElement())
            onPath = level == record.element;
        if (!onPath)
            continue;
        if (record.configuration == configuration || record.configuration == commonConfiguration)
            return false;
        if (!inheritedKnown) {
            inherited = inheritedConfigurations(element, configuration);
            inheritedKnown = true;
        }
        if (inherited.contains(record.configuration))
            return false;
    }
    return true;
}

// propertyUnchangedSince, and with `checkFile` also whether the file the
// value names is older than `time`; unless quiet, says why not through
// the builder (which may be null).
bool ProjectSystem::checkPropertyUnchanged(ProjectElement *element, const PropertyClass *definition,
                                           const QString &configuration, const QDateTime &time, Builder *builder,
                                           bool quiet, bool checkFile)
{
    bool unchanged = propertyUnchangedSince(element, definition, configuration, time);
    if (!unchanged && !quiet && builder && definition)
        builder->note(definition->shortDescription() + QStringLiteral(" property has changed."));
    if (checkFile && unchanged) {
        const QString path = resolvedPropertyValue(element, definition, configuration);
        if (!path.isEmpty() && time < QFileInfo(path).lastModified()) {
            unchanged = false;
            if (!quiet && builder)
                builder->outOfDateReason(path + QStringLiteral(" has been modified."));
        }
    }
    return unchanged;
}

// Called by an element as it is deleted: its log records, a build-macro
// map cached for it and its slot in the element table go with it.
void ProjectSystem::elementDestroyed(const ProjectElement *element)
{
    m_changeLog.forgetElement(element);
    // A later element may take its address.
    m_propertyMemo.forget();
    m_index.forgetElement(element);
    m_buildMacroCache.forgetElement(element);
    forgetElement(element);
}

// ---- explicit values

QString ProjectSystem::resolvedPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                             const QString &configuration, PropertyValueSources *sources)
{
    return expandBuildMacros(element, propertyValue(element, definition, configuration, sources), configuration);
}

// The looked-up value; true when an element of the tree set it (not the
// project system's computed value, not the default).
bool ProjectSystem::explicitPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                          const QString &configuration, QString &value)
{
    PropertyValueSources sources;
    value = propertyValue(element, definition, configuration, &sources);
    return !sources.isEmpty() && sources.first().element;
}

// The configuration in which the element itself sets the property: the
// one asked, else the first inherited one, else "Common"; empty for none.
QString ProjectSystem::settingConfiguration(ProjectElement *element, const PropertyClass *definition,
                                            const QString &configuration)
{
    if (!element || !definition || !element->hasConfigurations())
        return QString();
    QString value;
    if (element->localPropertyValue(configuration, definition, value))
        return configuration;
    if (configuration != commonConfiguration) {
        const QStringList inherited = inheritedListForLevel(element, configuration);
        for (const QString &name : inherited) {
            value.clear();
            if (element->localPropertyValue(name, definition, value))
                return name;
        }
        value.clear();
        if (element->localPropertyValue(commonConfiguration, definition, value))
            return commonConfiguration;
    }
    return QString();
}

// Whether the nearest solution at or above the element, or one
// enclosing it, has the configuration; "Common" always counts.
bool ProjectSystem::isConfigurationDefined(ProjectElement *element, const QString &configuration) const
{
    if (!element)
        return false;
    for (const ProjectElement *solution = solutionElement(element); solution;
         solution = solutionElement(solution->parentElement())) {
        if (solution->configuration(configuration))
            return true;
    }
    return configuration == commonConfiguration;
}

// ---- value lists

// Providers append values at the end of propertyValues; not owned.
void ProjectSystem::addPropertyValueProvider(PropertyValueProvider *provider)
{
    if (provider)
        m_propertyValueProviders.append(provider);
}


namespace {

QString fileDateText(const QString &path, bool created)
{
    const QFileInfo info(path); // fresh: nothing cached from earlier calls
    if (!info.exists())
        return dateTimeText(QDateTime());
    return dateTimeText(created ? creationTime(info) : info.lastModified());
}

// The values of the element's kind of node.
void appendKindValues(ProjectSystem &system, ProjectElement *element, const QString &configuration,
                      PropertyValueList &list)
{
    using B = BuiltinProperty;
    const auto simple = [&](B id, const QString &text) {
        list.append(std::make_unique<SimplePropertyValue>(system.builtin(id), text));
    };
    const auto project = [&](B id, const QString &in) {
        list.append(std::make_unique<ProjectPropertyValue>(&system, system.builtin(id), in, element));
    };
    const auto each = [&](std::initializer_list<B> ids) {
        for (B id : ids)
            project(id, configuration);
    };
    const auto macros = [&] {
        list.append(std::make_unique<ProjectMacrosProjectPropertyValue>(&system, system.builtin(B::Macros), configuration,
                                                                        element));
    };
    const std::initializer_list<B> buildCommands = {
        B::CompilationDatabaseFile, B::GenerateCompilationDatabaseFile, B::PreBuildCommand,
        B::PreBuildCommandWorkingDirectory, B::PreBuildCommandControl, B::PostBuildCommand,
        B::PostBuildCommandWorkingDirectory, B::PostBuildCommandControl};

    switch (element->kind()) {
    case ProjectElement::Solution: {
        element->resolvePaths(configuration);
        const QString path = element->resolvedPath().toString();
        simple(B::SolutionName, path);
        simple(B::DateCreated, fileDateText(path, true));
        simple(B::DateModified, fileDateText(path, false));
        macros();
        each({B::PackageDirectory, B::ProjectInhibitIndexing, B::CodeCompletionOptions});
        each(buildCommands);
        each({B::BatchBuildConfigurations, B::SourceCodeControlDirectory, B::EnvironmentVariables});
        break;
    }
    case ProjectElement::Project:
        project(B::ProjectType, configuration);
        list.append(std::make_unique<ProjectDirectoryProjectPropertyValue>(&system, system.builtin(B::ProjectDirectory),
                                                                           configuration, element));
        simple(B::FullProjectDirectory, element->directory());
        macros();
        each({B::ProjectDependencies, B::ProjectCanBuildInParallel, B::PackageDependencies,
              B::BatchBuildConfigurations, B::ProjectInhibitIndexing, B::CodeCompletionOptions});
        each(buildCommands);
        system.addGroupValues(element, configuration, list);
        break;
    case ProjectElement::Folder:
        if (system.isDynamicFolder(element)) {
            for (B id : {B::DynamicFolderPath, B::DynamicFolderFilter, B::DynamicFolderRecurse,
                         B::DynamicFolderExclude})
                list.append(std::make_unique<DynamicFolderPropertyValue>(system.builtin(id), element));
        } else {
            project(B::FolderFilter, commonConfiguration);
        }
        each({B::ProjectInhibitIndexing, B::CodeCompletionOptions});
        break;
    case ProjectElement::File: {
        element->resolvePaths(configuration);
        const QString path = element->resolvedPath().toString();
        simple(B::FullPath, path);
        simple(B::FileName, element->fileName());
        simple(B::DateCreated, fileDateText(path, true));
        simple(B::DateModified, fileDateText(path, false));
        each({B::ProjectInhibitIndexing, B::CodeCompletionOptions});
        break;
    }
    default:
        break;
    }
}

} // namespace

// All values the Properties window shows for the element in the
// configuration: the kind's values, then those of the element's kind of
// node, then the providers' values.
std::unique_ptr<PropertyValueList> ProjectSystem::propertyValues(ProjectElement *element,
                                                                 const QString &configuration)
{
    if (!element)
        return std::make_unique<PropertyValueList>(true);
    if (configuration != commonConfiguration && hasRegisteredPropertiesOnly(element->configuration(configuration))) {
        std::unique_ptr<PropertyValueList> registered = registeredPropertyValues(element, configuration);
        if (!registered)
            return std::make_unique<PropertyValueList>(true);
        registered->setOwnedByViewer(true);
        return registered;
    }
    std::unique_ptr<PropertyValueList> list;
    if (!isDynamicFolder(element->parentElement()))
        list = kindPropertyValues(element, configuration);
    if (!list)
        list = std::make_unique<PropertyValueList>(true);
    // Whatever the kind's list said: the viewer takes this one over.
    list->setOwnedByViewer(true);
    appendKindValues(*this, element, configuration, *list);
    for (PropertyValueProvider *provider : std::as_const(m_propertyValueProviders))
        provider->addPropertyValues(element, configuration, *list);
    return list;
}

// A value per group in scope of the project; library groups only for
// projects that compile code, groups of other targets not at all.
void ProjectSystem::addGroupValues(ProjectElement *project, const QString &configuration, PropertyValueList &list)
{
    const QString type = propertyValue(project, projectTypeProperty(), configuration);
    // Library groups matter only where code is compiled and linked.
    static const QStringList codeTypes = {QStringLiteral("Executable"), QStringLiteral("Library"),
                                          QStringLiteral("Object file"), QStringLiteral("Externally Built Executable")};
    const bool buildsCode = codeTypes.contains(type);
    const quint32 code = quint32(targetCode(project, configuration));
    PropertyValueGroupFile *file = propertyValueGroupFile(project, configuration);
    const QList<PropertyValueGroupClass *> groups =
        propertyValueGroups().groupsInScope(file, isCppProject(project, configuration));
    for (PropertyValueGroupClass *group : groups) {
        if ((group->isLibraryGroup() && !buildsCode) || !group->appliesToTarget(code))
            continue;
        list.append(std::make_unique<PropertyValueGroupValue>(this, group, project, configuration));
    }
}

// The property-value group of that name for the element, or null.
const PropertyClass *ProjectSystem::findPropertyValueGroup(ProjectElement *element, const QString &configuration,
                                                           const QString &name, bool includeCppLibraries)
{
    return propertyValueGroupAccess()->findGroup(element, configuration, name, includeCppLibraries);
}


// Values for a file outside the solution: full path and the two dates.
std::unique_ptr<PropertyValueList> ProjectSystem::fileInformationValues(const Path &path)
{
    auto list = std::make_unique<PropertyValueList>(true);
    const QString text = path.toString();
    list->append(std::make_unique<SimplePropertyValue>(builtin(BuiltinProperty::FullPath), text));
    list->append(std::make_unique<SimplePropertyValue>(builtin(BuiltinProperty::DateCreated), fileDateText(text, true)));
    list->append(
        std::make_unique<SimplePropertyValue>(builtin(BuiltinProperty::DateModified), fileDateText(text, false)));
    return list;
}

// Values for exactly the attributes one configuration element sets; a
// name the table does not hold may name a property-value group.
std::unique_ptr<PropertyValueList> ProjectSystem::configurationSettingValues(ProjectElement *element,
                                                                             ProjectElement *configurationElement)
{
    auto list = std::make_unique<PropertyValueList>(true);
    if (!element || !configurationElement)
        return list;
    const QString configuration = configurationElement->attribute(QStringLiteral("Name"));
    const QString type = propertyValue(element, projectTypeProperty(), configuration);
    loadToolProperties(element, configuration);
    const PropertyClass *skipped[] = {nameProperty(), inheritedConfigurationsProperty(), platformProperty()};
    PropertyValueGroupAccess *groups = propertyValueGroupAccess();
    const auto appendGroupValue = [&](const PropertyClass *group) {
        if (std::unique_ptr<PropertyValue> value = groups->groupValue(group, element, configuration))
            list->append(std::move(value));
    };
    for (const auto &attribute : configurationElement->attributes()) {
        const QString name = QString::fromLatin1(attribute.first);
        const PropertyClass *definition = nullptr;
        if (name == builtin(BuiltinProperty::BuildExecutableFileName)->name()) {
            if (type == QLatin1String("Executable") || type == QLatin1String("Externally Built Executable"))
                definition = builtin(BuiltinProperty::BuildExecutableFileName);
            else if (type == QLatin1String("Library") || type == QLatin1String("Externally Built Library"))
                definition = builtin(BuiltinProperty::BuildLibraryFileName);
        }
        if (!definition) {
            definition = m_propertyTable.find(name);
            if (!definition) {
                // A name no definition knows may be a property-value group.
                if (const PropertyClass *group =
                        findPropertyValueGroup(element, configuration, name, isCppProject(element, configuration)))
                    appendGroupValue(group);
                continue;
            }
            if (std::find(std::begin(skipped), std::end(skipped), definition) != std::end(skipped))
                continue;
            if (dynamic_cast<const PropertyValueGroupClass *>(definition)) {
                appendGroupValue(definition);
                continue;
            }
        }
        list->append(std::make_unique<ProjectPropertyValue>(this, definition, configuration, element));
    }
    return list;
}

// ---- small questions of the tree

// A folder with the dynamic-folder path attribute.
bool ProjectSystem::isDynamicFolder(const ProjectElement *element) const
{
    return element && element->kind() == ProjectElement::Folder &&
           element->hasAttribute(dynamicFolderPathProperty()->name());
}

bool ProjectSystem::dynamicFolderSettings(const ProjectElement *element, QString &path, QString &filter,
                                          bool &recurse, QString &exclude) const
{
    if (!isDynamicFolder(element))
        return false;
    path = element->attribute(dynamicFolderPathProperty()->name());
    filter = element->attribute(dynamicFolderFilterProperty()->name());
    recurse = element->attribute(dynamicFolderRecurseProperty()->name()) == QLatin1String("Yes");
    exclude = element->attribute(dynamicFolderExcludeProperty()->name());
    return true;
}

bool ProjectSystem::isFolder(const ProjectElement *element)
{
    return element && element->kind() == ProjectElement::Folder;
}

ProjectElement *ProjectSystem::findSolutionElement(const QString &name) const
{
    for (ProjectElement *element : m_index.solutionElements()) {
        if (element->displayName() == name)
            return element;
    }
    return nullptr;
}

// ---- closing

// Deletes the open solution and the change log and returns to the state
// with no solution open (change tracking off).
void ProjectSystem::closeSolution()
{
    m_index.clearSolutions();
    // The reader's lists point into the tree as well.
    m_solutionFiles.forgetTree();
    // The log refers to elements of the tree: it goes first.
    m_changeLog.clear();
    m_solution.reset();
    m_index.clearElements();
    // A cached map would otherwise name an element that no longer exists.
    m_buildMacroCache.forget();
    unloadPropertyValueGroups();
    m_templates.reset();
    m_trackChanges = false;
}
