#include "project/projectsystem.h"

#include "project/propertyclass.h"
#include "settings/macros/escapedlist.h"
#include "settings/macros/macropropertyclass.h"
#include "support/productidentity.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString commonConfiguration = QStringLiteral("Common");

// The built-in element properties that the solution model itself reads,
// in the order the constructor creates them.
enum class Builtin {
    Platform,
    Name,
    FileName,
    FileType,
    FolderFilter,
    DynamicFolderPath,
    DynamicFolderFilter,
    DynamicFolderRecurse,
    DynamicFolderExclude,
    ProjectType,
    ProjectDirectory,
    Macros,
    BatchBuildConfigurations,
    InheritedConfigurations,
    EnvironmentVariables,
    BuildMacros, // the 29 build-macro definitions go here
    BuildToolchainDirectory,
    BuildIntermediateDirectory,
    BuildOutputDirectory,
    BuildRootOutputDirectory,
    PropertyGroupsFilePath,
};

enum RowFlag { ReadOnly = 1, CommonOnly = 2 };

struct PropertyRow
{
    Builtin id;
    const char *key;
    PropertyClass::Type type;
    const char *page;
    const char *group;
    const char *title;
    const char *defaultValue;
    int order;
    int flags;
    const char *help;
};

const PropertyRow propertyRows[] = {
    {Builtin::Platform, "Platform", PropertyClass::String, "Properties", "(Information)", "Platform", nullptr, 0, 0,
     "Specifies the platform for the project."},
    {Builtin::Name, "Name", PropertyClass::String, "Properties", "(Information)", "Name", "", 0, ReadOnly,
     "Names the item. The macro $(ProjectNodeName) is set to this value."},
    {Builtin::FileName, "file_name", PropertyClass::String, "General", "File Options", "File Name", "", 0, ReadOnly,
     "The name of the file. This property will have global macro expansion applied to it. The following macros "
     "are set based on the value: $(InputDir) relative directory of file, $(InputName) file name without "
     "directory or extension, $(InputFileName) file name, $(InputExt) file name extension, $(InputPath) "
     "absolute path to the file name, $(RelInputPath) relative path from project directory to the file name."},
    {Builtin::FileType, "file_type", PropertyClass::Enumeration, "General", "File Options", "File Type", "Default",
     0, CommonOnly, "The type of file. Default setting uses the file extension to determine file type."},
    {Builtin::FolderFilter, "filter", PropertyClass::StringList, "General", "Folder Options", "Filter", "", 0,
     CommonOnly, "A filter used when adding new files to the project."},
    {Builtin::DynamicFolderPath, "path", PropertyClass::DirPath, "General", "Folder Options",
     "Dynamic Folder Directory", "", 0, CommonOnly,
     "Dynamic folder directory specification - ; seperated directory names that will have global macro "
     "expansion applied to them."},
    {Builtin::DynamicFolderFilter, "filter", PropertyClass::String, "General", "Folder Options",
     "Dynamic Folder Filter", "", 0, CommonOnly, "Dynamic folder filter specification - ; seperated wildcards."},
    {Builtin::DynamicFolderRecurse, "recurse", PropertyClass::Boolean, "General", "Folder Options",
     "Dynamic Folder Recurse", "No", 0, CommonOnly, "Dynamic folder recurse into subdirectories."},
    {Builtin::DynamicFolderExclude, "exclude", PropertyClass::StringList, "General", "Folder Options",
     "Dynamic Folder Exclude", "", 0, CommonOnly, "Dynamic folder exclude specification - ; seperated wildcards."},
    {Builtin::ProjectType, "project_type", PropertyClass::Enumeration, "General", "Build Options", "Project Type",
     "Executable", -1000, 0, nullptr},
    {Builtin::ProjectDirectory, "project_directory", PropertyClass::String, "General", "Build Options",
     "Project Directory", "", -239, CommonOnly,
     "Path of the project directory relative to the directory containing the project file. The macro "
     "$(ProjectDir) is set to the absolute path of this property."},
    {Builtin::Macros, "macros", PropertyClass::StringList, "General", "Build Options", "Project Macros", "", -210, 0,
     "Specifies macro values which are expanded in project properties and for file names in Common "
     "configuration only. Each macro is defined as <b>name=value</b> and are seperated by <b>;</b>."},
    {Builtin::BatchBuildConfigurations, "batch_build_configurations", PropertyClass::StringList, "General",
     "Build Options", "Batch Build Configurations", "", -160, 0, "The set of configurations to batch build."},
    {Builtin::InheritedConfigurations, "inherited_configurations", PropertyClass::StringList, "General",
     "General Options", "Inherited Configurations", "", 0, 0,
     "The list of configurations that are inherited by this configuration."},
    {Builtin::EnvironmentVariables, "environment_variables", PropertyClass::StringList, "General",
     "General Options", "Environment Variables", "", 0, CommonOnly, "Environment variables to set on solution load."},
    {Builtin::BuildToolchainDirectory, "build_toolchain_directory", PropertyClass::DirPath, "General",
     "Build Options", "Toolchain Directory", "$(StudioDir)", -100, 0,
     "Specify the root of the toolchain directory. This property will have macro expansion applied to it. The "
     "macro $(ToolChainDir) is set to this value."},
    {Builtin::BuildIntermediateDirectory, "build_intermediate_directory", PropertyClass::DirPath, "General",
     "Build Options", "Intermediate Directory", "$(ProjectName) $(Configuration)", 0, 0,
     "Specifies a relative path to the intermediate file directory. This property will have macro expansion "
     "applied to it. The macro $(IntDir) is set to this value."},
    {Builtin::BuildOutputDirectory, "build_output_directory", PropertyClass::DirPath, "General", "Build Options",
     "Output Directory", "$(ProjectName) $(Configuration)", 0, 0,
     "Specifies a relative path to the output file directory. This property will have macro expansion applied "
     "to it. The macro $(OutDir) is set to this value. The macro $(RootRelativeOutDir) is set relative to the "
     "<b>Root Output Directory</b> if specified."},
    {Builtin::BuildRootOutputDirectory, "build_root_output_directory", PropertyClass::DirPath, "General",
     "Build Options", "Root Output Directory", "", -229, 0,
     "Allows a common root output directory to be specified that can be referenced using the $(RootOutDir) "
     "macro."},
    {Builtin::PropertyGroupsFilePath, "property_groups_file_path", PropertyClass::ProjFileName, "General",
     "Build Options", "Property Groups File", "", -80, 0,
     "The file containing the property groups for this project. This is applicable to <b>Executable</b> and "
     "<b>Externally Built Executable</b> project types only."},
};

struct MacroRow
{
    const char *name;
    const char *help;
};

const MacroRow buildMacroRows[] = {
    {"Configuration", "The build configuration e.g. ARM Flash Debug."},
    {"ConfigurationHash", "The hash value of build configuration."},
    {"EXE", "The default file extension for an executable file including the dot e.g. .elf."},
    {"FolderName", "The folder name of the containing folder."},
    {"FolderPath", "The folder path of the containing folders."},
    {"InputDir", "The absolute directory of the input file."},
    {"InputExt", "The extension of an input file not including the dot e.g cpp."},
    {"InputFileName", "The name of an input file relative to the project directory."},
    {"InputName", "The name of an input file relative to the project directory without the extension."},
    {"InputPath", "The absolute name of an input file including the extension."},
    {"InputPathHash", "The hash value of the absolute name of an input file including the extension."},
    {"IntDir", "The macro-expanded value of the <b>Intermediate Directory</b> project property."},
    {"LIB", "The default file extension for a library file including the dot e.g. .lib."},
    {"OBJ", "The default file extension for an object file including the dot e.g. .o."},
    {"OutDir", "The macro-expanded value of the <b>Output Directory</b> project property."},
    {"PackageExt", "The file extension of a package file e.g. kwq."},
    {"ProjectDir", "The absolute value of the <b>Project Directory</b> project property of the current proje ct. "
                   "If this isn't set then the directory containing the solution file."},
    {"ProjectName", "The project name of the current project."},
    {"ProjectNodeName", "The name of the selected project node."},
    {"RootOutDir", "The macro-expanded value of the <b>Root Output Directory</b> project property."},
    {"RootRelativeOutDir", "The relative path to get from the path specified by the <b>Output Directory</b> "
                           "project property to the path specified by the <b>Root Output Directory</b> project "
                           "property."},
    {"RelInputPath", "The relative path to the input file from the project directory or the full path if not "
                     "relative."},
    {"RelInputDir", "The relative path to the directory containing the input file from the project directory or "
                    "dot if not relative."},
    {"SolutionDir", "The absolute path of the directory containing the solution file."},
    {"SolutionExt", "The extension of the solution file without the dot."},
    {"SolutionFileName", "The filename of the solution file."},
    {"SolutionName", "The basename of the solution file."},
    {"SolutionPath", "The absolute path of the solution file."},
    {"ToolChainDir", "The macro-expanded value of the <b>Tool Chain Directory</b> project property."},
};

} // namespace

ProjectSystem::ProjectSystem(MacroTable *macros, const QStringList &fileTypeNames,
                             const QStringList &projectTypeNames, const QString &templatesFiles)
    : m_templatesFiles(templatesFiles), m_defaultTemplatesFiles(templatesFiles), m_macros(macros)
{
    createDefinitions(fileTypeNames, projectTypeNames);
}

ProjectSystem::~ProjectSystem()
{
    // The tree refers to this system; it goes first.
    m_solution.reset();
}

PropertyClass *ProjectSystem::own(std::unique_ptr<PropertyClass> definition, bool registered)
{
    PropertyClass *raw = definition.get();
    m_definitions.push_back(std::move(definition));
    if (registered)
        addPropertyClass(raw);
    return raw;
}

void ProjectSystem::createDefinitions(const QStringList &fileTypeNames, const QStringList &projectTypeNames)
{
    const QString fileTypeText = QStringLiteral("Default:") + fileTypeNames.join(QLatin1Char(':'));
    const QStringList fileTypes = fileTypeText.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString projectTypeHelp = QStringLiteral("Specifies the type of project to build. The options are <b>") +
                                    projectTypeNames.join(QStringLiteral(", ")) + QStringLiteral("</b>.");
    PropertyClass **members[] = {
        &m_platform, &m_name, &m_fileName, &m_fileType, &m_folderFilter, &m_dynamicFolderPath,
        &m_dynamicFolderFilter, &m_dynamicFolderRecurse, &m_dynamicFolderExclude, &m_projectType,
        &m_projectDirectory, &m_macrosProperty, &m_batchBuildConfigurations, &m_inheritedConfigurations,
        &m_environmentVariables, nullptr, &m_buildToolchainDirectory, &m_buildIntermediateDirectory,
        &m_buildOutputDirectory, &m_buildRootOutputDirectory, &m_propertyGroupsFilePath,
    };
    for (const PropertyRow &row : propertyRows) {
        if (row.id == Builtin::BuildToolchainDirectory) {
            for (const MacroRow &macro : buildMacroRows) {
                auto definition = std::make_unique<MacroPropertyClass>(QString::fromLatin1(macro.name), false,
                                                                       QString::fromLatin1(macro.help));
                m_buildMacroDefinitions.append(definition.get());
                own(std::move(definition), false);
            }
        }
        const QString key = QString::fromLatin1(row.key);
        const QString defaultValue =
            row.id == Builtin::Platform ? QString::fromLatin1(productTargetName()) : QString::fromLatin1(row.defaultValue);
        const QString help = row.help ? QString::fromLatin1(row.help) : projectTypeHelp;
        std::unique_ptr<PropertyClass> definition;
        if (row.type == PropertyClass::Enumeration) {
            const QStringList choices = row.id == Builtin::FileType ? fileTypes : projectTypeNames;
            definition = std::make_unique<PropertyClass>(key, row.type, choices, QString::fromLatin1(row.page),
                                                         QString::fromLatin1(row.group),
                                                         QString::fromLatin1(row.title), help, defaultValue,
                                                         row.order, 0);
        } else if (row.id == Builtin::DynamicFolderRecurse) {
            definition = std::make_unique<PropertyClass>(key, QString::fromLatin1(row.page),
                                                         QString::fromLatin1(row.group),
                                                         QString::fromLatin1(row.title), help, false, row.order);
        } else {
            definition = std::make_unique<PropertyClass>(key, row.type, QString::fromLatin1(row.page),
                                                         QString::fromLatin1(row.group),
                                                         QString::fromLatin1(row.title), help, defaultValue,
                                                         row.order);
        }
        if (row.flags & ReadOnly)
            definition->setReadOnly(true);
        if (row.flags & CommonOnly)
            definition->setConfigurable(false);
        *members[int(row.id)] = own(std::move(definition), true);
    }
}

void ProjectSystem::addPropertyClass(PropertyClass *definition)
{
    if (definition)
        m_propertyTable.insert(definition->name(), definition);
}

void ProjectSystem::setBuilding(bool building)
{
    m_building = building;
    m_buildMacroCache.element = nullptr;
    m_buildMacroCache.map.clear();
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
    m_buildMacroCache.element = nullptr;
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

void ProjectSystem::setPropertyValue(ProjectElement *element, const PropertyClass *definition,
                                     const QString &configuration, const QString &value)
{
    if (!element || !definition)
        return;
    ProjectElement *child = element->configuration(configuration);
    if (!child)
        child = createConfiguration(element, configuration, PublicConfiguration);
    child->setAttribute(definition->name(), value);
    child->setConfigurationValue(definition, value);
    Q_EMIT propertyChanged(element, configuration, definition);
    forgetMacroPaths(element);
}

QString ProjectSystem::platformName(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return defaultPlatformName(element, configuration);
    return propertyValue(element, m_platform, configuration);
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

QString ProjectSystem::defaultPlatformName(ProjectElement *, const QString &)
{
    return QString::fromLatin1(productTargetName());
}

int ProjectSystem::targetCode(ProjectElement *, const QString &)
{
    return productCode() & 0xFF;
}

bool ProjectSystem::hasRegisteredPropertiesOnly(ProjectElement *)
{
    return false;
}

void ProjectSystem::initialiseConfiguration(ProjectElement *) {}

bool ProjectSystem::computedPropertyValue(ProjectElement *, const PropertyClass *, const QString &, QString &)
{
    return false;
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
    const bool isList = definition->type() == PropertyClass::StringList;
    const bool isCommon = configuration == commonConfiguration;
    const QByteArray key = definition->name().toLatin1();
    QString accumulator;
    bool found = false;

    // The inherited list depends only on the nearest solution at or above a
    // level, which changes only at solution elements: it is looked up once
    // per solution passed, not once per level.
    QStringList inherited;
    bool inheritedKnown = false;
    bool previousWasSolution = false;
    for (ProjectElement *level = element; level; level = level->parentElement()) {
        if (previousWasSolution || level->kind() == ProjectElement::Solution)
            inheritedKnown = false;
        previousWasSolution = level->kind() == ProjectElement::Solution;
        if (!level->hasConfigurations())
            continue;
        if (level->localPropertyValue(configuration, definition, key, accumulator, sources)) {
            found = true;
            if (!isList)
                return accumulator;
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
                    return accumulator;
            }
        }
        if (level->localPropertyValue(commonConfiguration, definition, key, accumulator, sources)) {
            found = true;
            if (!isList)
                return accumulator;
        }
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

// Only while changes are tracked: a loaded or converted tree keeps its caches.
void ProjectSystem::forgetMacroPaths(ProjectElement *element)
{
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
    m_buildMacroCache.element = nullptr;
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
                filter = propertyValue(child, m_folderFilter, commonConfiguration);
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
    folder->setAttribute(m_dynamicFolderPath->name(), path);
    folder->setAttribute(m_dynamicFolderFilter->name(), filter);
    folder->setAttribute(m_dynamicFolderRecurse->name(), recurse ? QStringLiteral("Yes") : QStringLiteral("No"));
    folder->setAttribute(m_dynamicFolderExclude->name(), exclude);
    XMLNode *child = folder->firstChild();
    while (child) {
        XMLNode *next = child->nextSibling();
        const auto *element = dynamic_cast<ProjectElement *>(child);
        if (!element || element->kind() != ProjectElement::Configuration)
            folder->removeChild(child); // deleted with its subtree here
        child = next;
    }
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
