// The walk that fills a templated project from its project template, and
// the making of solution configurations from configuration templates.

#include "project/projecttemplate.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "project/solutionfile.h"
#include "support/scopedcount.h"
#include "support/texthelpers.h"

namespace {

const QString configurationMacro = QStringLiteral("$(Configuration)");

// The first file in the subtree (pre-order, the element included) whose
// "file_name" is the name as written.
ProjectElement *findFileByName(ProjectElement *element, const QString &fileName)
{
    if (!element)
        return nullptr;
    if (element->kind() == ProjectElement::File && element->hasAttribute(QStringLiteral("file_name"))
        && element->attribute(QStringLiteral("file_name")) == fileName)
        return element;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (ProjectElement *found = findFileByName(child, fileName))
            return found;
    }
    return nullptr;
}

// The configuration list a property or configuration element works with:
// when empty, the project's own "configurations".
void takeProjectConfigurations(const ProjectElement *project, QStringList &configurations)
{
    if (configurations.isEmpty() && project && project->hasAttribute(QStringLiteral("configurations")))
        configurations = splitSemicolonList(project->attribute(QStringLiteral("configurations")));
}

// Keeps the chain of configuration templates being instantiated; a name met
// again while it is still in the chain is a cycle.
class ConfigurationChainEntry
{
public:
    ConfigurationChainEntry(QStringList &chain, const QString &name) : m_chain(chain)
    {
        if (m_chain.contains(name)) {
            const QString path = QStringList(m_chain.mid(m_chain.indexOf(name))).join(QStringLiteral(" -> "));
            throw SolutionLoadError(name, QStringLiteral("configuration templates inherit each other in a cycle: ")
                                              + path + QStringLiteral(" -> ") + name);
        }
        m_chain.append(name);
    }
    ~ConfigurationChainEntry() { m_chain.removeLast(); }
    ConfigurationChainEntry(const ConfigurationChainEntry &) = delete;
    ConfigurationChainEntry &operator=(const ConfigurationChainEntry &) = delete;

private:
    QStringList &m_chain;
};

} // namespace

void ProjectTemplates::instantiateProject(ProjectSystem *system, ProjectElement *solution, ProjectElement *project,
                                          XMLElement *projectTemplate, const QStringList &configurations,
                                          const QStringList &choices, ProjectLoadProgressInterface *progress)
{
    m_solution = solution;
    m_project = project;
    const QString type = templateAttribute(projectTemplate, "type");
    const PropertyClass *projectType = system->projectTypeProperty();
    if (ProjectElement *common = project->configuration(commonConfiguration)) {
        QString current;
        if (progress && common->findAttribute(projectType->name(), current) && current != type)
            progress->message(QStringLiteral("overriding project type in configuration Common from '") + current
                                 + QStringLiteral("' to '") + type + QStringLiteral("'"));
    }
    system->setPropertyValue(project, projectType, commonConfiguration, type);
    quint32 target = 0;
    if (parseCNumber(templateAttribute(projectTemplate, "template_target"), target) && target != 0)
        system->applyProjectTarget(project, target);
    QStringList configurationList = configurations;
    QStringList choiceList = choices;
    instantiateElements(system, project, projectTemplate->firstChild(), configurationList, choiceList, progress);
}

void ProjectTemplates::instantiateElements(ProjectSystem *system, ProjectElement *target, XMLNode *first,
                                           QStringList &configurations, QStringList &choices,
                                           ProjectLoadProgressInterface *progress)
{
    const ScopedCount depth(m_contentDepth);
    if (depth.value() > maximumContentDepth)
        throw SolutionLoadError(m_project ? m_project->displayName() : QString(),
                                QStringLiteral("template content nested too deeply"));
    for (XMLNode *node = first; node && node->isElement(); node = node->nextSibling())
        instantiateElement(system, target, static_cast<XMLElement *>(node), configurations, choices, progress);
}

void ProjectTemplates::instantiateElement(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                                          QStringList &configurations, QStringList &choices,
                                          ProjectLoadProgressInterface *progress)
{
    const QByteArray tag = element->nameBytes();
    if (tag == "folder") {
        instantiateFolder(system, target, element, progress);
    } else if (tag == "file") {
        instantiateFile(system, target, element, progress);
    } else if (tag == "property" || tag == "solutionproperty" || tag == "propertygroup") {
        if (element->hasAttribute("name") && (element->hasAttribute("value") || element->hasAttribute("value_win32")))
            instantiateProperty(system, target, element, configurations, progress);
    } else if (tag == "configuration") {
        instantiateConfigurationElement(system, element, configurations);
    } else if (tag == "import") {
        if (m_solution)
            system->linkSolution(m_solution, templateAttribute(element, "name"), nullptr, nullptr);
    } else if (tag == "choose") {
        instantiateChoose(system, target, element, configurations, choices, progress);
    }
}

void ProjectTemplates::instantiateFolder(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                                         ProjectLoadProgressInterface *progress)
{
    const QString name = templateAttribute(element, "name");
    const QString filter = templateAttribute(element, "filter");
    ProjectElement *folder = system->findChildFolder(target, name);
    if (folder) {
        ProjectElement *common = folder->configuration(commonConfiguration);
        if (!common || !common->hasAttribute(QStringLiteral("filter")))
            system->setPropertyValue(folder, system->folderFilterProperty(), commonConfiguration, filter);
    } else if (!element->hasAttribute("path")) {
        folder = system->addFolder(target, name, filter);
    } else if (!element->hasAttribute("choose")) {
        folder = system->addFolder(target, name, QString());
        // "No" means no: a folder must not pull in whole directory trees its
        // template declined.
        const bool recurse = element->hasAttribute("recurse")
                             && templateAttribute(element, "recurse").compare(QLatin1String("no"), Qt::CaseInsensitive) != 0;
        // Fills the folder from the disk as well.
        system->setDynamicFolder(folder, templateAttribute(element, "path"), filter, recurse,
                                 templateAttribute(element, "exclude"));
    }
    if (!folder)
        return;
    QStringList configurations;
    QStringList choices;
    instantiateElements(system, folder, element->firstChild(), configurations, choices, progress);
}

void ProjectTemplates::instantiateFile(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                                       ProjectLoadProgressInterface *progress)
{
    QString fileName = templateAttribute(element, "name");
    if (templateAttribute(element, "expand").toLower() != QLatin1String("no"))
        fileName = system->expandBuildMacros(target, fileName, commonConfiguration);
    const QString source = templateAttribute(element, "source");
    ProjectElement *file = nullptr;
    if (!element->hasAttribute("source") || source == QLatin1String("EMPTY")) {
        file = findFileByName(target, fileName);
        if (!file)
            file = system->addFile(target, fileName);
    } else {
        if (!m_project || m_project->attribute(QStringLiteral("with_source")).toLower() != QLatin1String("yes"))
            return;
        file = findFileByName(target, source);
        if (!file) {
            file = system->addFile(target, source);
            file->setDisplayName(fileName);
        }
    }
    QStringList configurations;
    QStringList choices;
    instantiateElements(system, file, element->firstChild(), configurations, choices, progress);
}

void ProjectTemplates::instantiateProperty(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                                           QStringList &configurations, ProjectLoadProgressInterface *progress)
{
    takeProjectConfigurations(m_project, configurations);
    if (configurations.isEmpty())
        configurations.append(commonConfiguration);
    const int count = int(configurations.size());
    const QString configurationAttribute = templateAttribute(element, "configuration");
    for (int i = 0; i < count;) {
        QString configuration = configurationAttribute;
        if (configuration.contains(configurationMacro) && i < configurations.size()) {
            configuration.replace(configurationMacro, configurations.at(i));
            ++i;
        } else {
            i = count;
        }
        if (configuration.isEmpty())
            configuration = commonConfiguration;
        applyProperty(system, target, element, configuration, progress);
    }
}

void ProjectTemplates::applyProperty(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                                     const QString &configuration, ProjectLoadProgressInterface *progress)
{
    const QByteArray tag = element->nameBytes();
    const bool isGroupElement = tag == "propertygroup";
    const QString name = templateAttribute(element, "name");
    ProjectElement *owner = tag == "solutionproperty" ? m_solution : target;
    if (!owner)
        return;
    system->loadToolProperties(owner, configuration);

    const PropertyClass *definition = nullptr;
    bool isGroup = false;
    if (isGroupElement) {
    } else if (name == QLatin1String("build_output_file_name")) {
        QString type;
        target->localPropertyValue(commonConfiguration, system->projectTypeProperty(), type);
        if (type == QLatin1String("Executable") || type == QLatin1String("Externally Built Executable"))
            definition = system->builtin(BuiltinProperty::BuildExecutableFileName);
        else if (type == QLatin1String("Library") || type == QLatin1String("Externally Built Library"))
            definition = system->builtin(BuiltinProperty::BuildLibraryFileName);
    } else {
        definition = system->findPropertyClass(name);
    }
    PropertyValueGroupAccess *groups = system->propertyValueGroupAccess();
    if (!definition && groups) {
        definition = groups->findGroup(target, configuration, name, system->isCppProject(target, configuration));
        isGroup = definition != nullptr;
    }

    ProjectElement *ownerConfiguration = owner->configuration(configuration);
    if (definition) {
        QString present;
        const bool isSet = ownerConfiguration && ownerConfiguration->findAttribute(name, present);
        if (isSet && !isGroupElement)
            return;
        QString value = templateAttribute(element, "value");
        if (isGroupElement && isSet)
            value = present;
        if (templateAttribute(element, "expand").toLower() == QLatin1String("yes"))
            value = system->expandBuildMacros(owner, value, commonConfiguration);
        if (isGroup) {
            if (std::unique_ptr<PropertyValue> groupValue = groups->groupValue(definition, target, configuration))
                groupValue->setPropertyValue(value);
        } else {
            system->setPropertyValue(owner, definition, configuration, value);
        }
    } else if (name == QLatin1String("hidden")) {
        const QString value = templateAttribute(element, "value");
        if (ownerConfiguration)
            system->setElementProperty(ownerConfiguration, QStringLiteral("hidden"), value);
        else
            system->createConfiguration(owner, configuration,
                                        value == QLatin1String("Yes") ? ProjectSystem::PrivateConfiguration
                                                                      : ProjectSystem::PublicConfiguration);
    } else if (progress) {
        progress->message(QStringLiteral("template property ") + name + QStringLiteral(" not found"));
    }
}

void ProjectTemplates::instantiateConfigurationElement(ProjectSystem *system, XMLElement *element,
                                                       QStringList &configurations)
{
    takeProjectConfigurations(m_project, configurations);
    const int count = configurations.isEmpty() ? 1 : int(configurations.size());
    for (int i = 0; i < count; ++i) {
        QString name = templateAttribute(element, "name");
        if (name.contains(configurationMacro)) {
            if (i < configurations.size())
                name.replace(configurationMacro, configurations.at(i));
            else
                name.remove(configurationMacro + QLatin1Char(' '));
        }
        if (instantiateConfiguration(system, m_solution, m_project, name))
            continue;
        if (!m_solution)
            continue;
        if (element->hasAttribute("inherited_configurations")) {
            ProjectElement *configuration = m_solution->configuration(name);
            if (!configuration)
                configuration = system->createConfiguration(m_solution, name, ProjectSystem::PublicConfiguration);
            QString inherited = templateAttribute(element, "inherited_configurations");
            if (i < configurations.size())
                inherited.replace(configurationMacro, configurations.at(i));
            system->setElementProperty(configuration, QStringLiteral("inherited_configurations"), inherited);
            for (const QString &base : splitSemicolonList(inherited))
                instantiateConfiguration(system, m_solution, m_project, base);
        } else if (!configurations.isEmpty() && !m_solution->configuration(name)) {
            system->createConfiguration(m_solution, name, ProjectSystem::PublicConfiguration);
        }
    }
}

void ProjectTemplates::instantiateChoose(ProjectSystem *system, ProjectElement *target, XMLElement *element,
                                         QStringList &configurations, QStringList &choices,
                                         ProjectLoadProgressInterface *progress)
{
    const QString name = templateAttribute(element, "name");
    QString selection = templateAttribute(element, "default");
    for (const QString &entry : std::as_const(choices)) {
        const QStringList parts = entry.split(QLatin1Char('='));
        // An entry without "=" answers nothing: the default stays.
        if (parts.size() >= 2 && parts.at(0) == name) {
            selection = parts.at(1);
            break;
        }
    }
    for (XMLNode *child = element->firstChild(); child; child = child->nextSibling()) {
        if (!child->isElement())
            continue;
        auto *choice = static_cast<XMLElement *>(child);
        if (choice->nameBytes() == "choice" && choice->hasAttribute("name")
            && templateAttribute(choice, "name") == selection) {
            QStringList configurationCopy = configurations;
            QStringList choiceCopy = choices;
            instantiateElements(system, target, choice->firstChild(), configurationCopy, choiceCopy, progress);
            return;
        }
    }
}

bool ProjectTemplates::instantiateConfiguration(ProjectSystem *system, ProjectElement *solution,
                                                ProjectElement *project, const QString &configuration)
{
    if (!solution)
        return false;
    const quint32 code = quint32(system->targetCode(project, configuration));
    XMLElement *configurationTemplate = m_configurations.find(configuration, code);
    if (!configurationTemplate)
        configurationTemplate = m_configurations.find(configuration, 0);
    if (!configurationTemplate)
        return false;
    const ConfigurationChainEntry chainEntry(m_configurationChain, configuration);

    ProjectElement *solutionConfiguration = solution->configuration(configuration);
    if (!solutionConfiguration)
        solutionConfiguration = system->createConfiguration(solution, configuration, ProjectSystem::PublicConfiguration);
    for (XMLNode *node = configurationTemplate->firstChild(); node; node = node->nextSibling()) {
        if (!node->isElement())
            continue;
        auto *setting = static_cast<XMLElement *>(node);
        const QString name = templateAttribute(setting, "name");
        const QString value = templateAttribute(setting, "value");
        if (name.isEmpty() || value.isEmpty())
            continue;
        QString present;
        if (name == QLatin1String("inherited_configurations")) {
            system->setElementProperty(solutionConfiguration, name, value);
            for (const QString &base : splitSemicolonList(value))
                instantiateConfiguration(system, solution, project, base);
        } else if (solutionConfiguration->findAttribute(name, present)) {
            if (present == value || !project)
                continue;
            // The project overrides what an earlier project set on the solution.
            ProjectElement *projectConfiguration = project->configuration(configuration);
            if (!projectConfiguration)
                projectConfiguration = system->createConfiguration(project, configuration,
                                                                   ProjectSystem::PublicConfiguration);
            system->setElementProperty(projectConfiguration, name, value);
        } else {
            system->setElementProperty(solutionConfiguration, name, value);
        }
    }
    return true;
}
