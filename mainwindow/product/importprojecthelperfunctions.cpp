#include "mainwindow/product/importprojecthelperfunctions.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/macros/macrotable.h"

namespace {

const QString common = QStringLiteral("Common");

// The option keys a plug-in may hand flat command lines to.
const char *const commandOptionKeys[] = {"asm_additional_options", "c_additional_options",
                                         "c_only_additional_options", "cpp_only_additional_options",
                                         "linker_additional_options"};

} // namespace

const PropertyClass *ImportProjectHelperFunctionsImpl::definitionFor(const char *operation, const QString &name)
{
    const PropertyClass *definition = propertyClass(name);
    if (!definition)
        error(QLatin1String(operation) + QLatin1Char(' ') + name + QStringLiteral(" failed"));
    return definition;
}

QString ImportProjectHelperFunctionsImpl::targetName()
{
    return m_system && m_system->macros() ? m_system->macros()->globalMacro(QStringLiteral("Micro")) : QString();
}

QString ImportProjectHelperFunctionsImpl::commonConfigurationName()
{
    return common;
}

ProjectElement *ImportProjectHelperFunctionsImpl::newSolution(const QString &name, const QString &directory,
                                                              quint32 targetCode)
{
    return m_system ? m_system->newSolution(name, directory, targetCode) : nullptr;
}

ProjectElement *ImportProjectHelperFunctionsImpl::newProject(ProjectElement *solution, const QString &name,
                                                             const QString &directory, const QString &projectType)
{
    return m_system && solution ? m_system->newProject(solution, name, directory, projectType) : nullptr;
}

ProjectElement *ImportProjectHelperFunctionsImpl::addFolder(ProjectElement *parent, const QString &name)
{
    if (!m_system || !parent)
        return nullptr;
    if (ProjectElement *found = m_system->findChildFolder(parent, name))
        return found;
    return m_system->addFolder(parent, name, QString());
}

ProjectElement *ImportProjectHelperFunctionsImpl::findFile(ProjectElement *element, const QString &name)
{
    return m_system && element ? m_system->findFileByName(element, name) : nullptr;
}

ProjectElement *ImportProjectHelperFunctionsImpl::addFile(ProjectElement *element, const QString &path)
{
    return m_system && element ? m_system->addFile(element, path) : nullptr;
}

ProjectElement *ImportProjectHelperFunctionsImpl::configuration(ProjectElement *element, const QString &name)
{
    return element ? element->configuration(name) : nullptr;
}

QStringList ImportProjectHelperFunctionsImpl::configurationNames(ProjectElement *element)
{
    return m_system ? m_system->configurationNames(element, ProjectSystem::PublicConfigurations) : QStringList();
}

QStringList ImportProjectHelperFunctionsImpl::inheritedConfigurations(ProjectElement *element,
                                                                     const QString &configuration)
{
    return m_system && element ? m_system->inheritedConfigurations(element, configuration) : QStringList();
}

QString ImportProjectHelperFunctionsImpl::elementName(ProjectElement *element)
{
    return m_system && element ? m_system->elementName(element) : QString();
}

void ImportProjectHelperFunctionsImpl::setElementName(ProjectElement *element, const QString &name)
{
    if (m_system && element)
        m_system->setElementName(element, name);
}

void ImportProjectHelperFunctionsImpl::setProperty(ProjectElement *element, const QString &name,
                                                   const QString &configuration, const QString &value)
{
    const PropertyClass *definition = definitionFor("setProperty", name);
    if (!definition || !element)
        return;
    // A value the element inherits already is not written as its own.
    if (m_system->propertyValue(element, definition, configuration) != value)
        m_system->setPropertyValue(element, definition, configuration, value);
}

void ImportProjectHelperFunctionsImpl::setPropertiesFromCommandOptions(ProjectElement *element, const QString &key,
                                                                       const QString &configuration,
                                                                       const QStringList &words,
                                                                       bool projectProperties)
{
    auto *standard = dynamic_cast<StandardProjectSystem *>(m_system);
    const PropertyClass *definition = nullptr;
    for (const char *known : commandOptionKeys) {
        if (standard && key == QLatin1String(known))
            definition = propertyClass(key);
    }
    if (!definition) {
        error(QStringLiteral("setPropertiesFromCommandOptions ") + key + QStringLiteral(" failed"));
        return;
    }
    if (element)
        standard->importAdditionalOptions(element, configuration, definition, words, projectProperties);
}

void ImportProjectHelperFunctionsImpl::setProperty(ProjectElement *element, const QString &name, const QString &value)
{
    const PropertyClass *definition = definitionFor("setProperty", name);
    if (definition && element)
        m_system->setPropertyValue(element, definition, common, value);
}

void ImportProjectHelperFunctionsImpl::removeProperty(ProjectElement *element, const QString &name)
{
    const PropertyClass *definition = definitionFor("removeProperty", name);
    if (definition && element)
        m_system->revertPropertyValue(element, definition, common);
}

QString ImportProjectHelperFunctionsImpl::settingFor(ProjectElement *element, const QString &name,
                                                     const QString &configuration)
{
    const PropertyClass *definition = definitionFor("settingFor", name);
    return definition && element ? m_system->propertyValue(element, definition, configuration) : QString();
}

QString ImportProjectHelperFunctionsImpl::settingFor(ProjectElement *element, const QString &name)
{
    return settingFor(element, name, common);
}

QString ImportProjectHelperFunctionsImpl::expandedSettingFor(ProjectElement *element, const QString &name,
                                                             const QString &configuration)
{
    const PropertyClass *definition = definitionFor("settingFor", name);
    return definition && element ? m_system->resolvedPropertyValue(element, definition, configuration) : QString();
}

QString ImportProjectHelperFunctionsImpl::specificSettingFor(ProjectElement *element, const QString &name,
                                                             const QString &configuration)
{
    const PropertyClass *definition = definitionFor("specificSettingFor", name);
    QString value;
    if (definition && element)
        element->localPropertyValue(configuration, definition, value);
    return value;
}

void ImportProjectHelperFunctionsImpl::setDynamicFolder(ProjectElement *folder, const QString &path,
                                                        const QString &filter, bool recurse, const QString &exclude)
{
    if (m_system && folder)
        m_system->setDynamicFolder(folder, path, filter, recurse, exclude);
}

bool ImportProjectHelperFunctionsImpl::isHidden(ProjectElement *element)
{
    return m_system && element && m_system->isHidden(element);
}

void ImportProjectHelperFunctionsImpl::setHidden(ProjectElement *element, bool hidden)
{
    if (element)
        element->setAttribute(QStringLiteral("hidden"), hidden ? QStringLiteral("Yes") : QStringLiteral("No"));
}

bool ImportProjectHelperFunctionsImpl::saveSolution(ProjectElement *element)
{
    return m_system && element && m_system->saveSolution(element, true);
}

QString ImportProjectHelperFunctionsImpl::elementPath(ProjectElement *element)
{
    if (!element)
        return QString();
    element->resolvePaths(common);
    return element->resolvedPath().toString();
}

void ImportProjectHelperFunctionsImpl::clearCaches()
{
    if (m_system)
        m_system->refreshSolution();
}

QString ImportProjectHelperFunctionsImpl::projectType(ProjectElement *element, const QString &configuration)
{
    return m_system && element ? m_system->projectType(element, configuration) : QString();
}

void ImportProjectHelperFunctionsImpl::addProjectDependency(ProjectElement *element, const QString &configuration,
                                                            const QString &projectName)
{
    if (m_system && element)
        m_system->addProjectDependency(element, configuration, projectName);
}

void ImportProjectHelperFunctionsImpl::setElementProperty(ProjectElement *element, const QString &name,
                                                          const QString &value)
{
    if (m_system && element)
        m_system->setElementProperty(element, name, value);
}

void ImportProjectHelperFunctionsImpl::setProjectDependencies(ProjectElement *element, const QString &configuration,
                                                              const QString &value)
{
    if (m_system && element)
        m_system->setProjectDependencies(element, configuration, value);
}

void ImportProjectHelperFunctionsImpl::removeChild(ProjectElement *parent, ProjectElement *child)
{
    // Only a child of the parent goes (and is deleted here).
    if (parent && child && child->parentElement() == parent)
        parent->removeChild(child);
}

QList<ProjectElement *> ImportProjectHelperFunctionsImpl::projectDependencies(ProjectElement *element,
                                                                             const QString &configuration)
{
    return m_system && element ? m_system->projectDependencies(element, configuration) : QList<ProjectElement *>();
}

const PropertyClass *ImportProjectHelperFunctionsImpl::propertyClass(const QString &name)
{
    if (!m_system)
        return nullptr;
    if (const PropertyClass *registered = m_system->findPropertyClass(name))
        return registered;
    // The standard system's own definitions are not all in the table (its
    // definitionOf would make a stand-in for any name: not wanted here).
    auto *standard = dynamic_cast<StandardProjectSystem *>(m_system);
    return standard ? standard->standardProperty(name) : nullptr;
}

void ImportProjectHelperFunctionsImpl::setPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                                        const QString &configuration, const QString &value)
{
    if (m_system && element && definition)
        m_system->setPropertyValue(element, definition, configuration, value);
}

QString ImportProjectHelperFunctionsImpl::propertyValue(ProjectElement *element, const PropertyClass *definition,
                                                        const QString &configuration)
{
    return m_system && element && definition ? m_system->propertyValue(element, definition, configuration)
                                             : QString();
}

// The project systems have no preparation step of their own yet.
void ImportProjectHelperFunctionsImpl::prepareProject(ProjectElement *, const QString &) {}

QString ImportProjectHelperFunctionsImpl::expandMacros(const QString &text)
{
    return m_system && m_system->macros() ? m_system->macros()->expandMacros(text) : text;
}
