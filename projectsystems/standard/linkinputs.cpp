// What links, archives and combining steps take as input: object files of a
// walk with unity-build folders, a project's own input list, the extra
// inputs of property-value groups; and the property values listed for an
// element.
//
// Walks start at an element and take in its following siblings and their
// contents. A unity-build folder stands for its unity file's output plus the
// files its unity_build_exclude_filter keeps out.

#include "projectsystems/standard/standardprojectsystem.h"

#include "projectsystems/standard/filewalk.h"
#include "projectsystems/standard/optionfiles.h"
#include "projectsystems/standard/toolpropertyset.h"

#include "project/buildflag.h"
#include "project/builder.h"
#include "project/projectpropertyvalue.h"
#include "project/propertyvaluegroup.h"
#include "support/inputfile.h"
#include "support/wildcard.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isHeaderType(const QString &type)
{
    return type == QLatin1String("Header");
}

// The project types whose projects compile their files with the tool chain.
bool compilesFiles(const QString &projectType)
{
    return projectType == QLatin1String("Executable") || projectType == QLatin1String("Library") ||
           projectType == QLatin1String("Object file");
}

} // namespace

QStringList StandardProjectSystem::unityExcludePatterns(ProjectElement *folder, const QString &configuration)
{
    // Split at ';' alone; every pattern is taken as written.
    return value(folder, QStringLiteral("unity_build_exclude_filter"), configuration)
        .split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Splits the files of the walk whose build_exclude_from_build is "No"
// into those a unity file joins and those a pattern keeps out. Each
// pattern is a case-sensitive wildcard that may match anywhere in the
// file name as written (directory parts included).
void StandardProjectSystem::collectUnityFiles(ProjectElement *first, const QString &configuration,
                                              const QStringList &patterns, QList<ProjectElement *> &joined,
                                              QList<ProjectElement *> &excluded)
{
    QList<QRegularExpression> expressions;
    for (const QString &pattern : patterns)
        expressions.append(wildcardExpression(pattern, Qt::CaseSensitive, WildcardMatch::Search));
    forEachFileFrom(first, [&](ProjectElement *file) {
        if (value(file, QStringLiteral("build_exclude_from_build"), configuration) != QLatin1String("No"))
            return;
        file->resolvePaths(configuration);
        const QString name = file->resolvedFileName();
        const bool matched = std::any_of(expressions.cbegin(), expressions.cend(), [&](const QRegularExpression &e) {
            return e.match(name).hasMatch();
        });
        (matched ? excluded : joined).append(file);
    });
}

QList<ProjectElement *> StandardProjectSystem::unityExcludedFiles(ProjectElement *folder,
                                                                  const QString &configuration)
{
    QList<ProjectElement *> joined;
    QList<ProjectElement *> excluded;
    collectUnityFiles(folder->firstChildElement(), configuration, unityExcludePatterns(folder, configuration),
                      joined, excluded);
    return excluded;
}

// The outputs of the files of the walk (headers and files without an
// output left out); `unityOff` builds unity folders file by file.
void StandardProjectSystem::collectObjectFiles(ProjectElement *first, const QString &configuration,
                                               QStringList &files, bool makeAbsolute, bool unityOff)
{
    const auto appendOutput = [&](ProjectElement *element) {
        const QString output = outputFile(element, configuration, makeAbsolute);
        if (!output.isEmpty())
            files.append(output);
    };
    for (ProjectElement *element = first; element; element = element->nextSiblingElement()) {
        if (element->kind() == ProjectElement::Folder) {
            if (isUnityBuildFolder(element, configuration, unityOff ? 1 : 0)) {
                appendOutput(element);
                for (ProjectElement *file : unityExcludedFiles(element, configuration))
                    appendOutput(file);
            } else {
                collectObjectFiles(element->firstChildElement(), configuration, files, makeAbsolute, unityOff);
            }
        } else if (element->kind() == ProjectElement::File && !isHeaderType(fileType(element, configuration))) {
            appendOutput(element);
        }
    }
}

void StandardProjectSystem::collectCombiningInputs(ProjectElement *first, const QString &configuration,
                                                   QStringList &files)
{
    forEachFileFrom(first, [&](ProjectElement *file) {
        if (value(file, QStringLiteral("build_exclude_from_build"), configuration) != QLatin1String("No"))
            return;
        file->resolvePaths(configuration);
        files.append(file->resolvedFileName());
    });
}

QString StandardProjectSystem::inputsFileName(ProjectElement *project, const QString &configuration)
{
    return resolvedValue(project, QStringLiteral("inputs_file"), configuration);
}

// What the project links: its inputs_order (files by name), else the
// lines of its inputs_file, else its object files. False, with an error
// in a step of its own, when the inputs file cannot be read.
bool StandardProjectSystem::collectLinkInputs(ProjectElement *project, const QString &configuration,
                                              Builder *builder, int flags, QStringList &inputs)
{
    const QStringList order =
        value(project, QStringLiteral("inputs_order"), configuration).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!order.isEmpty()) {
        for (const QString &name : order) {
            if (ProjectElement *file = findFileByName(project, name)) {
                const QString output = outputFile(file, configuration, false);
                if (!output.isEmpty())
                    inputs.append(output);
            }
        }
        return true;
    }
    if (!value(project, QStringLiteral("inputs_file"), configuration).isEmpty()) {
        // Macros expanded and a relative name taken in the project
        // directory: the IDE's working directory means nothing to a project.
        const QString fileName = inputsFileName(project, configuration);
        // Through the input gate: a pipe or a device is no inputs file.
        const QString path = inProjectDirectory(project, fileName);
        QByteArray bytes;
        const QString refused = readRegularFile(path, bytes);
        if (!refused.isEmpty()) {
            if (builder) {
                builder->beginStep(project, QStringLiteral("Opening Input File"), configuration, 0);
                builder->error(QStringLiteral("Failed to open the inputs file ") + fileName
                               + (QFileInfo::exists(path) ? QStringLiteral(": ") + refused : QString()));
                builder->endStep(project, configuration);
            }
            return false;
        }
        inputs += inputsFromText(bytes);
        return true;
    }
    collectObjectFiles(project->firstChildElement(), configuration, inputs, false,
                       (flags & BuildFlag::NoUnityBuild) != 0);
    return true;
}

// A project consumes what its link or archive takes in, named as the link
// names it (the link runs in the project's directory); a planning error (an
// unreadable inputs file) leaves the list as far as it got, the build
// reports it.
void StandardProjectSystem::inputFiles(ProjectElement *element, const QString &configuration, bool absolute,
                                       bool unityOff, QStringList &files)
{
    if (!element || element->kind() != ProjectElement::Project)
        return;
    QStringList inputs;
    collectLinkInputs(element, configuration, nullptr, unityOff ? BuildFlag::NoUnityBuild : 0, inputs);
    for (const QString &input : std::as_const(inputs))
        files.append(absolute ? inProjectDirectory(element, input) : input);
}

// The file names as written that the link-order editor offers.
void StandardProjectSystem::linkInputFileNames(ProjectElement *first, const QString &configuration, bool unityOff,
                                               QStringList &names)
{
    for (ProjectElement *element = first; element; element = element->nextSiblingElement()) {
        if (element->kind() == ProjectElement::Folder) {
            if (isUnityBuildFolder(element, configuration, unityOff ? 1 : 0)) {
                names.append(element->fileName());
                for (ProjectElement *file : unityExcludedFiles(element, configuration))
                    names.append(file->fileName());
            } else {
                linkInputFileNames(element->firstChildElement(), configuration, unityOff, names);
            }
            continue;
        }
        if (element->kind() != ProjectElement::File || isHeaderType(fileType(element, configuration)))
            continue;
        switch (buildOutputKind(element, configuration)) {
        case OutputKind::CompileC:
        case OutputKind::CompileCpp:
        case OutputKind::Assemble:
        case OutputKind::Prebuilt:
            names.append(element->fileName());
            break;
        default:
            break;
        }
    }
}

// The libraries of the chosen group entries, then linker_additional_files.
QStringList StandardProjectSystem::additionalLinkerInputs(ProjectElement *element, const QString &configuration)
{
    QStringList inputs = propertyValueGroups().libraries(propertyValueGroupFile(element, configuration), element,
                                                         configuration, groupsIncludeCppLibraries(element, configuration));
    const QStringList files = value(element, QStringLiteral("linker_additional_files"), configuration)
                                  .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &file : files)
        inputs.append(expandBuildMacros(element, file, configuration));
    return inputs;
}

// ---- the property values listed for an element

void StandardProjectSystem::addListedKeys(PropertyClassSet &set, std::initializer_list<const char *> keys) const
{
    for (const char *key : keys) {
        const QString name = QLatin1String(key);
        const PropertyClass *definition = standardProperty(name);
        if (!definition)
            definition = findPropertyClass(name);
        if (definition)
            set.insert(definition);
    }
}

// What a source file of each compiled type adds: its own definitions, or in
// an externally built project the tool options, option texts and
// preprocessor and compile-command definitions of its language.
struct StandardProjectSystem::SourceTypeRow
{
    const char *fileType;
    const char *externalCommand;
    void (StandardProjectSystem::*addProperties)(ProjectElement *, const QString &, PropertyClassSet &);
    bool compilerOptions; // the lists and options both compilers share
    std::vector<PropertyClass *> ToolPropertySet::*toolList;
    const char *ownOptions;
    int sourceKind;
};

namespace {

using SourceTypeRow = StandardProjectSystem::SourceTypeRow;

const SourceTypeRow sourceTypeRows[] = {
    {"C", "external_c_compile_command", &StandardProjectSystem::addCProperties, true,
     &ToolPropertySet::cCompilerProperties, "c_only_additional_options", 2},
    {"C++", "external_cpp_compile_command", &StandardProjectSystem::addCppProperties, true,
     &ToolPropertySet::cppCompilerProperties, "cpp_only_additional_options", 3},
    {"Assembly", "external_assemble_command", &StandardProjectSystem::addAssemblerProperties, false,
     &ToolPropertySet::assemblerProperties, "asm_additional_options", 1},
};

} // namespace

void StandardProjectSystem::addFileTypeProperties(ProjectElement *file, const QString &configuration,
                                                  PropertyClassSet &set, const QString &projectType)
{
    const QString type = fileType(file, configuration);
    if (isHeaderType(type)) {
        addHeaderProperties(file, configuration, set);
        return;
    }
    for (const SourceTypeRow &row : sourceTypeRows) {
        if (type != QLatin1String(row.fileType))
            continue;
        addListedKeys(set, {row.externalCommand, "build_object_file_name"});
        if (!isExternallyBuilt(projectType)) {
            (this->*row.addProperties)(file, configuration, set);
            return;
        }
        if (row.compilerOptions) {
            addToolList(set, &ToolPropertySet::compilerProperties);
            addListedKeys(set, {"c_additional_options"});
        }
        addToolList(set, row.toolList);
        addListedKeys(set, {row.ownOptions});
        addPreprocessorProperties(set, row.sourceKind);
        addListedKeys(set, {"compile_pre_build_command", "compile_pre_build_command_output_file_name",
                            "compile_pre_build_command_wd", "compile_post_build_command",
                            "compile_post_build_command_wd"});
        return;
    }
}

void StandardProjectSystem::addElementProperties(ProjectElement *element, const QString &configuration,
                                                 PropertyClassSet &set)
{
    switch (element->kind()) {
    case ProjectElement::Solution:
        for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
            if (child->kind() == ProjectElement::Project)
                addProjectTypeProperties(child, configuration, set, projectType(child, configuration));
        }
        addListedKeys(set, {"file_codec"});
        break;
    case ProjectElement::Project:
        addProjectTypeProperties(element, configuration, set, projectType(element, configuration));
        addListedKeys(set, {"build_exclude_from_build", "build_always_rebuild", "file_codec"});
        break;
    case ProjectElement::Folder: {
        ProjectElement *project = enclosingProject(element);
        const QString type = project ? projectType(project, configuration) : QString();
        if (compilesFiles(type)) {
            addProjectTypeProperties(element, configuration, set, QStringLiteral("Object file"));
            addListedKeys(set, {"build_intermediate_directory", "unity_build_file_name", "unity_build_exclude_filter"});
        } else if (type == QLatin1String("Staging")) {
            addProjectTypeProperties(element, configuration, set, type);
        }
        addListedKeys(set, {"build_exclude_from_build", "build_always_rebuild", "file_type", "file_codec"});
        break;
    }
    case ProjectElement::File: {
        ProjectElement *project = enclosingProject(element);
        const QString type = project ? projectType(project, configuration) : QString();
        if (type == QLatin1String("Staging")) {
            addListedKeys(set, {"stage_output_filepath", "stage_command", "stage_command_wd",
                                "build_exclude_from_build", "stage_set_readonly"});
            break;
        }
        addListedKeys(set, {"file_codec", "file_open_with", "file_type"});
        if (!project)
            break;
        addListedKeys(set, {"build_exclude_from_build", "build_always_rebuild"});
        addFileTypeProperties(element, configuration, set, type);
        break;
    }
    default:
        break;
    }
}

// The values the Properties window lists for the element (those of its
// properties_filter pages, and the tool file's group values of a project).
std::unique_ptr<PropertyValueList> StandardProjectSystem::elementPropertyValues(ProjectElement *element,
                                                                               const QString &configuration)
{
    auto list = std::make_unique<PropertyValueList>(true);
    if (!element)
        return list;
    PropertyClassSet set;
    selectToolProperties(element, configuration);
    addElementProperties(element, configuration, set);
    const QStringList pages = value(element, QStringLiteral("properties_filter"), configuration)
                                  .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The set orders by identity; listing by key keeps the list stable.
    std::vector<const PropertyClass *> definitions(set.cbegin(), set.cend());
    std::sort(definitions.begin(), definitions.end(),
              [](const PropertyClass *a, const PropertyClass *b) { return a->name() < b->name(); });
    for (const PropertyClass *definition : definitions) {
        if (pages.isEmpty() || pages.contains(definition->page()))
            list->append(std::make_unique<ProjectPropertyValue>(this, definition, configuration, element));
    }
    if (element->kind() == ProjectElement::Project && m_currentToolPropertySet) {
        const QString type = projectType(element, configuration);
        if (compilesFiles(type) || isExternallyBuilt(type)) {
            for (PropertyValueGroupClass *group : m_currentToolPropertySet->groupProperties)
                list->append(std::make_unique<PropertyValueGroupValue>(this, group, element, configuration));
        }
    }
    return list;
}
