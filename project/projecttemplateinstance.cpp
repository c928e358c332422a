/*
 * Walks the elements of a project template and carries them out on a solution and a target
 * project. instantiate() picks a handler by tag; folders, property values, configurations and
 * solution imports take effect at once, while files, choices, configuration templates and unknown
 * properties are queued in the instance's lists for its user. Only instantiateFolder() leads back
 * into instantiate(), with the new folder as target. The queues hold raw pointers to template
 * elements and project elements, so both must outlive them. commonConfiguration is read throughout
 * and not set here, so it has to be in place before the walk.
 */
#include "project/projecttemplateinstance.h"

#include "project/buildlogsink.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "project/projecttemplate.h"
#include "project/propertyclass.h"
#include "project/solutionfile.h"
#include "project/templatechoice.h"
#include "support/scopedcount.h"

namespace {

// A report the build log shows as a group that is finished at once, not
// counted in the groups around it.
constexpr int missingGroupFlags = 0x402800;

// An empty text is no, so a missing attribute read through templateAttribute() counts as no too.
bool isYes(const QString &text)
{
    return text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

void applyGroup(PropertyValueGroupAccess *groups, const PropertyClass *group, ProjectElement *element,
                const QString &configuration, const QString &value)
{
    // The value object is needed only while its text is set, which applies the group. When the
    // access gives none, nothing is applied.
    if (std::unique_ptr<PropertyValue> groupValue = groups->groupValue(group, element, configuration))
        groupValue->setPropertyValue(value);
}

} // namespace

ProjectTemplateInstance::ProjectTemplateInstance() = default;
ProjectTemplateInstance::~ProjectTemplateInstance() = default;

bool ProjectTemplateInstance::selectsTarget() const
{
    // Without a template node the attribute reads as empty and the answer is false.
    return isYes(templateAttribute(templateNode, "target_select"));
}

void ProjectTemplateInstance::instantiate(ProjectSystem *system, ProjectElement *solution, ProjectElement *target,
                                          XMLNode *first)
{
    // Depth grows with nested folders, not with the number of siblings. The exception is not
    // caught here, and folders or values made before it stay as they are.
    const ScopedCount depth(m_depth);
    if (depth.value() > ProjectTemplates::maximumContentDepth)
        throw SolutionLoadError(projectName, QStringLiteral("template content nested too deeply"));
    // A node that is not an element ends the walk instead of being skipped, so siblings behind it
    // would not be reached. This relies on the documents being loaded without text or comment
    // nodes. Tags are compared exactly, and an unknown one is ignored.
    for (XMLNode *node = first; node && node->isElement(); node = node->nextSibling()) {
        auto *element = static_cast<XMLElement *>(node);
        const QByteArray tag = element->nameBytes();
        if (tag == "folder") {
            instantiateFolder(system, solution, target, element);
        } else if (tag == "file") {
            instantiateFile(system, target, element);
        } else if (tag == "property" || tag == "solutionproperty") {
            if (element->hasAttribute("name"))
                instantiateProperty(system, solution, target, element);
        } else if (tag == "propertygroup") {
            instantiatePropertyGroup(system, target, element);
        } else if (tag == "configuration") {
            configurationTemplates.append(ConfigurationTemplateEntry{true, element});
        } else if (tag == "import") {
            if (solution)
                system->linkSolution(solution, templateAttribute(element, "name"), nullptr, nullptr);
        } else if (tag == "choose") {
            // The walk does not descend into a choice: its content is handed over as an element
            // with the target it belongs to.
            valuesToOffer.push_back(std::make_unique<ChooseInfoPropertyValue>(element, target, commonConfiguration));
        }
    }
}

void ProjectTemplateInstance::instantiateFolder(ProjectSystem *system, ProjectElement *solution,
                                                ProjectElement *target, XMLElement *node)
{
    const QString name = templateAttribute(node, "name");
    const QString filter = templateAttribute(node, "filter");
    // A folder with both attributes is not created now and its children are not walked; it waits
    // in fileEntries as a ChosenFolder.
    if (node->hasAttribute("path") && node->hasAttribute("choose")) {
        fileEntries.append(TemplateFileEntry{name, node, target, QString(), 0, TemplateFileEntry::ChosenFolder, true});
        return;
    }
    ProjectElement *folder = system->addFolder(target, name, filter);
    if (node->hasAttribute("path")) {
        // "No" means no, as in the expansion of templated projects.
        const bool recurse = node->hasAttribute("recurse")
                             && templateAttribute(node, "recurse").compare(QLatin1String("no"), Qt::CaseInsensitive) != 0;
        // A missing "recurse" gives false, but a present one gives true for everything except
        // "no", even when it is empty. A folder with a path gets its content from that path: its
        // child elements are not walked, and it is not added to createdFolders.
        system->setDynamicFolder(folder, templateAttribute(node, "path"), filter, recurse,
                                 templateAttribute(node, "exclude"));
        return;
    }
    // Appended before the descent, so createdFolders lists a parent ahead of the folders inside
    // it.
    createdFolders.append(folder);
    instantiate(system, solution, folder, node->firstChild());
}

// Adds nothing to the project; it only queues an entry with all that is needed to add the file
// later.
void ProjectTemplateInstance::instantiateFile(ProjectSystem *system, ProjectElement *target, XMLElement *node)
{
    TemplateFileEntry entry;
    entry.name = templateAttribute(node, "name");
    if (isYes(templateAttribute(node, "expand")))
        entry.name = system->expandBuildMacros(target, entry.name, commonConfiguration);
    entry.templateNode = node;
    entry.target = target;
    // The presence of the attribute decides the kind, so even an empty "source" makes a
    // FileWithSource.
    if (node->hasAttribute("source")) {
        entry.source = system->sourceText(templateAttribute(node, "source"));
        entry.kind = TemplateFileEntry::FileWithSource;
    }
    entry.open = templateAttribute(node, "action") == QLatin1String("open") ? 1 : 0;
    fileEntries.append(entry);
}

void ProjectTemplateInstance::instantiateProperty(ProjectSystem *system, ProjectElement *solution,
                                                  ProjectElement *target, XMLElement *node)
{
    QString configuration = templateAttribute(node, "configuration");
    const QString name = templateAttribute(node, "name");
    QString value = templateAttribute(node, "value");
    ProjectElement *owner = node->nameBytes() == "solutionproperty" ? solution : target;
    if (!owner)
        return;
    // Comes before the property lookup below and gets the configuration as the template wrote it,
    // still empty when none is named. The macros are then expanded for commonConfiguration even if
    // the property names another one.
    system->loadToolProperties(owner, configuration);
    if (isYes(templateAttribute(node, "expand")))
        value = system->expandBuildMacros(owner, value, commonConfiguration);
    if (configuration.isEmpty())
        configuration = commonConfiguration;

    PropertyValueGroupAccess *groups = system->propertyValueGroupAccess();
    const PropertyClass *definition = system->findPropertyClass(name);
    const PropertyClass *group = nullptr;
    // A property definition takes precedence over a group of the same name. A group is found only
    // when there is an access object, so the uses of groups below need no further check. Groups go
    // to the target, even for a "solutionproperty".
    if (!definition && groups)
        group = groups->findGroup(target, configuration, name, system->isCppProject(target, configuration));

    if (definition || group) {
        // Three cases: a value alone is set and done; a value with "choose" is set and then also
        // offered; no value is only offered. The test sees the expanded text, so a macro that
        // expands to nothing counts as no value. For "choose" its presence is enough, whatever it
        // says.
        if (!value.isEmpty()) {
            if (definition)
                system->setPropertyValue(owner, definition, configuration, value);
            else
                applyGroup(groups, group, target, configuration, value);
            if (!node->hasAttribute("choose"))
                return;
        }
        if (definition)
            valuesToOffer.push_back(std::make_unique<ProjectPropertyValue>(system, definition, configuration, owner));
        else if (std::unique_ptr<PropertyValue> offered = groups->groupValue(group, target, configuration))
            valuesToOffer.push_back(std::move(offered));
    } else if (name == QLatin1String("hidden")) {
        // Reached only if "hidden" is neither a known property nor a group. The attribute is read
        // again to get its unexpanded text. An existing configuration takes that text as it is; a
        // new one becomes private for exactly "Yes" and public for anything else.
        const QString hidden = templateAttribute(node, "value");
        if (ProjectElement *existing = owner->configuration(configuration))
            system->setElementProperty(existing, QStringLiteral("hidden"), hidden);
        else
            system->createConfiguration(owner, configuration,
                                        hidden == QLatin1String("Yes") ? ProjectSystem::PrivateConfiguration
                                                                       : ProjectSystem::PublicConfiguration);
    } else {
        // Only the node is kept; the value and configuration worked out above are dropped, so
        // whoever takes it up must read the attributes again.
        deferredPropertyNodes.append(node);
    }
}

// Unlike instantiateProperty(), this expands no macros, works on the target only, and falls back
// on the group's default when the template gives no value.
void ProjectTemplateInstance::instantiatePropertyGroup(ProjectSystem *system, ProjectElement *target,
                                                       XMLElement *node)
{
    const QString name = templateAttribute(node, "name");
    const QString value = templateAttribute(node, "value");
    QString configuration = templateAttribute(node, "configuration");
    if (configuration.isEmpty())
        configuration = commonConfiguration;
    PropertyValueGroupAccess *groups = system->propertyValueGroupAccess();
    const PropertyClass *group = groups ? groups->findGroup(target, configuration, name, true) : nullptr;
    if (!group) {
        const QString text = QStringLiteral("Creating Project From Template - propertygroup ") + name
                             + QStringLiteral(" not found");
        // Shown where the user looks: an entry of the build log that is
        // finished as soon as it is opened.
        if (BuildLogSink *log = system->buildLogSink()) {
            log->beginGroup(text, missingGroupFlags, -1);
            log->endGroup();
        }
        // Recorded whether or not there is a log sink, so the message is kept without one. The
        // walk then goes on with the next element.
        buildLogEntries.append(text);
        return;
    }
    if (!value.isEmpty()) {
        applyGroup(groups, group, target, configuration, value);
        if (!node->hasAttribute("choose"))
            return;
    } else if (!group->defaultValue().isNull()) {
        // Only a null default is skipped; an empty one that is not null is still applied. Either
        // way the group is offered below, whereas a given value is offered only with "choose".
        applyGroup(groups, group, target, configuration, group->defaultValue());
    }
    if (std::unique_ptr<PropertyValue> offered = groups->groupValue(group, target, configuration))
        valuesToOffer.push_back(std::move(offered));
}
