// Tool property files: reading them, installing and withdrawing their
// definitions, and choosing the set of an element's project.

#include "projectsystems/standard/standardprojectsystem.h"
#include "projectsystems/standard/toolpropertyset.h"

#include "project/propertyvaluegroup.h"
#include "settings/macros/xmlpp2.h"
#include "support/logwarning.h"
#include "support/texthelpers.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

QString attributeText(const XMLElement *element, const char *name)
{
    const char *value = element->attribute(name);
    return value ? QString::fromUtf8(value) : QString();
}

bool hasAttribute(const XMLElement *element, const char *name) { return element->attribute(name) != nullptr; }

const XMLElement *asElement(const XMLNode *node)
{
    return node && node->isElement() ? static_cast<const XMLElement *>(node) : nullptr;
}

// The option definitions read their attributes from the DOM: the element and
// its element children are copied over. Deeper nesting means nothing to an
// option and is not copied.
QDomElement toDom(QDomDocument &document, const XMLElement *element, int depth)
{
    QDomElement copy = document.createElement(QString::fromUtf8(element->name()));
    for (const auto &[name, value] : element->attributes())
        copy.setAttribute(QString::fromUtf8(name), QString::fromUtf8(value));
    if (depth < 2) {
        for (const XMLNode *child = element->firstChild(); child; child = child->nextSibling()) {
            if (const XMLElement *childElement = asElement(child))
                copy.appendChild(toDom(document, childElement, depth + 1));
        }
    }
    return copy;
}

// A tool property file: preprocessed with the installation's macros.
class GenericOptionsDocument : public XMLPP2
{
public:
    explicit GenericOptionsDocument(MacroTable &macros) : XMLPP2(macros) {}
    void warning(const QString &text) override { logWarning(text); }
};

struct ToolRow
{
    const char *name;
    std::vector<PropertyClass *> ToolPropertySet::*list;
    const char *page;
};

const ToolRow toolRows[] = {
    {"assembler", &ToolPropertySet::assemblerProperties, "Assembler"},
    {"compiler", &ToolPropertySet::compilerProperties, "C/C++"},
    {"c_compiler", &ToolPropertySet::cCompilerProperties, "C/C++"},
    {"cpp_compiler", &ToolPropertySet::cppCompilerProperties, "C/C++"},
    {"linker", &ToolPropertySet::linkerProperties, "Linker"},
};

} // namespace

// ---- ToolPropertySet

ToolPropertySet::ToolPropertySet(const QString &name) : fileName(name) {}

ToolPropertySet::~ToolPropertySet()
{
    // The group definitions refer to their elements: definitions go first.
    ownedProperties.clear();
    groupElements.clear();
}

// ---- StandardProjectSystem

std::unique_ptr<ToolPropertySet> StandardProjectSystem::readToolPropertyFile(const QString &fileName)
{
    if (fileName.isEmpty() || !macros())
        return nullptr;
    GenericOptionsDocument document(*macros());
    if (!document.loadPreprocessed(fileName, QString(), false) || !document.rootElement())
        return nullptr;
    auto set = std::make_unique<ToolPropertySet>(fileName);
    XMLElement *root = document.rootElement();
    QDomDocument dom;
    XMLNode *next = nullptr;
    for (XMLNode *node = root->firstChild(); node; node = next) {
        next = node->nextSibling();
        // Comments and text between the definitions are passed over; they
        // must not end the reading of the file.
        XMLElement *element = node->isElement() ? static_cast<XMLElement *>(node) : nullptr;
        if (!element)
            continue;
        if (qstrcmp(element->name(), "group") == 0) {
            auto group = std::make_unique<PropertyValueGroupClass>(element, false);
            if (hasAttribute(element, "default"))
                set->defaultOverrides.push_back(
                    {group.get(), group->defaultValue(), attributeText(element, "default")});
            set->groupProperties.push_back(group.get());
            set->ownedProperties.push_back(std::move(group));
            set->groupElements.push_back(root->removeChild(element));
        } else if (qstrcmp(element->name(), "property") == 0 && hasAttribute(element, "tool")) {
            auto option = std::make_unique<GenericPropertyClass>(toDom(dom, element, 0));
            const QStringList tools = attributeText(element, "tool").split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const ToolRow &tool : toolRows) {
                if (!tools.contains(QLatin1String(tool.name)))
                    continue;
                option->setPage(QString::fromLatin1(tool.page));
                ((*set).*(tool.list)).push_back(option.get());
            }
            set->ownedProperties.push_back(std::move(option));
        } else if (qstrcmp(element->name(), "property") == 0) {
            PropertyClass *definition = findPropertyClass(attributeText(element, "name"));
            if (definition && hasAttribute(element, "default"))
                set->defaultOverrides.push_back(
                    {definition, definition->defaultValue(), attributeText(element, "default")});
        }
    }
    return set;
}

void StandardProjectSystem::registerReplacing(PropertyClass *definition)
{
    // A tool option may take the key of a definition already registered;
    // remember that one so that withdrawing the option brings it back.
    PropertyClass *previous = findPropertyClass(definition->name());
    if (previous && previous != definition && !m_displaced.contains(definition))
        m_displaced.insert(definition, previous);
    addPropertyClass(definition);
}

void StandardProjectSystem::installToolProperties(ToolPropertySet *set)
{
    if (!set)
        return;
    auto install = [&](const auto &list, std::initializer_list<int> kinds) {
        for (PropertyClass *definition : list) {
            registerReplacing(definition);
            for (int kind : kinds)
                addKindProperty(definition, kind);
        }
    };
    install(set->assemblerProperties, {int(OutputKind::Assemble)});
    install(set->compilerProperties, {int(OutputKind::CompileC), int(OutputKind::CompileCpp)});
    install(set->cCompilerProperties, {int(OutputKind::CompileC)});
    install(set->cppCompilerProperties, {int(OutputKind::CompileCpp)});
    install(set->linkerProperties, {int(OutputKind::LinkExecutable)});
    install(set->groupProperties, {});
    for (const ToolPropertySet::DefaultOverride &override : set->defaultOverrides) {
        override.definition->setDefaultValue(override.fileDefault);
        if (auto *group = dynamic_cast<PropertyValueGroupClass *>(override.definition))
            group->applyEntryDefaults(this, override.fileDefault);
    }
}

void StandardProjectSystem::removeFromPropertyTable(const PropertyClass *definition)
{
    // Only the definition itself leaves the table; a later registration of
    // the same key by someone else stays.
    if (findPropertyClass(definition->name()) != definition)
        return;
    const auto displaced = m_displaced.constFind(definition);
    if (displaced != m_displaced.constEnd()) {
        addPropertyClass(displaced.value());
        m_displaced.erase(displaced);
        return;
    }
    forgetPropertyClass(definition->name());
}

void StandardProjectSystem::uninstallToolProperties(ToolPropertySet *set)
{
    if (!set)
        return;
    for (const auto *list : {&set->assemblerProperties, &set->compilerProperties, &set->cCompilerProperties,
                             &set->cppCompilerProperties, &set->linkerProperties}) {
        for (const PropertyClass *definition : *list)
            removeFromPropertyTable(definition);
    }
    for (const PropertyClass *definition : set->groupProperties)
        removeFromPropertyTable(definition);
    for (const ToolPropertySet::DefaultOverride &override : set->defaultOverrides)
        override.definition->setDefaultValue(override.originalDefault);
}

void StandardProjectSystem::setToolProperties(ToolPropertySet *set)
{
    if (m_currentToolPropertySet)
        uninstallToolProperties(m_currentToolPropertySet);
    m_currentToolPropertySet = set;
    if (set)
        installToolProperties(set);
}

void StandardProjectSystem::selectToolProperties(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return;
    ProjectElement *project = element;
    while (project && project->kind() != ProjectElement::Project)
        project = project->parentElement();
    if (!project)
        return;
    // Asked for every element of a build: the project's setting is looked up
    // once per project while nothing changes.
    ToolFileSetting &known = m_toolFileSetting;
    if (!building() || known.generation != buildMemoGeneration() || known.project != project
        || !sameText(known.configuration, configuration)) {
        const PropertyClass *definition = m_byKey.value(QStringLiteral("build_generic_options_file_name"));
        PropertyValueSources sources;
        known.setting = propertyValue(project, definition, configuration, &sources);
        known.byDefault = sources.size() == 1 && !sources.first().element;
        known.project = building() ? project : nullptr;
        known.configuration = configuration;
        known.generation = buildMemoGeneration();
    }
    const QString setting = known.setting;
    QString fileName;
    if (known.byDefault) {
        if (m_defaultToolPropertyFile.isEmpty())
            m_defaultToolPropertyFile = expandBuildMacros(element, setting, configuration);
        fileName = m_defaultToolPropertyFile;
    } else {
        fileName = expandBuildMacros(element, setting, configuration);
    }
    if (m_currentToolPropertySet && m_currentToolPropertySet->fileName == fileName)
        return;
    if (fileName.isEmpty()) {
        setToolProperties(nullptr);
        return;
    }
    for (const auto &set : m_toolPropertySets) {
        if (set->fileName == fileName) {
            setToolProperties(set.get());
            return;
        }
    }
    std::unique_ptr<ToolPropertySet> set = readToolPropertyFile(fileName);
    if (!set)
        return; // not remembered: the next selection tries the file again
    m_toolPropertySets.push_back(std::move(set));
    setToolProperties(m_toolPropertySets.back().get());
}
