#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class MacroPropertyClass;
class PropertyClass;

// The property definitions every project system shares: the attributes of
// files, folders, projects and solutions, the general build options, staging
// and combining, user build steps, and the build macros. Stored solution
// files and every other part of the model refer to them by key, so keys,
// types and defaults are part of the file format.
enum class BuiltinProperty : int {
    // element properties
    DateCreated,
    DateModified,
    FullPath,
    RelativePath,
    Name,
    FileName,
    FileType,
    FileFlag,
    ProjectFlag,
    SolutionFlag,
    FileCodec,
    FileOpenWith,
    FolderFilter,
    DynamicFolderPath,
    DynamicFolderFilter,
    DynamicFolderRecurse,
    DynamicFolderExclude,
    Platform,
    ProjectDirectory,
    FullProjectDirectory,
    ProjectType,
    ProjectDependencies,
    ProjectCanBuildInParallel,
    ProjectInhibitIndexing,
    PackageDependencies,
    PackageDirectory,
    SolutionName,
    Macros,
    BatchBuildConfigurations,
    InheritedConfigurations,
    SourceCodeControlDirectory,
    CodeCompletionOptions,
    EnvironmentVariables,
    CompilationDatabaseFile,
    GenerateCompilationDatabaseFile,
    // build options
    BuildToolchainDirectory,
    BuildTreatWarningsAsErrors,
    BuildSuppressWarnings,
    BuildIntermediateDirectory,
    BuildOutputDirectory,
    BuildRootOutputDirectory,
    BuildObjectFileName,
    BuildExecutableFileName, // key build_output_file_name
    BuildLibraryFileName,    // key build_output_file_name, registered last
    BuildPreprocessOutputFileName,
    BuildDebugInformation,
    BuildQuietly,
    BuildExcludeFromBuild,
    BuildAlwaysRebuild,
    StageOutputFilePath,
    StageCommand,
    StageCommandWorkingDirectory,
    StageSetReadOnly,
    StagePostBuildCommand,
    StagePostBuildCommandWorkingDirectory,
    StageOutputFilePathReplace,
    CombineOutputFilePath,
    CombineCommand,
    CombineCommandWorkingDirectory,
    CombineSetReadOnly,
    PropertyGroupsFilePath,
    PreBuildCommand,
    PreBuildCommandWorkingDirectory,
    PreBuildCommandControl,
    PostBuildCommand,
    PostBuildCommandWorkingDirectory,
    PostBuildCommandControl,
    Count
};

constexpr int builtinPropertyCount = int(BuiltinProperty::Count);

// The built-in definitions of one project system, created in their fixed
// order and owned here. `registered()` lists, in creation order, those that
// belong in the project system's property table: where two share a key
// ("filter", "build_output_file_name") the later one must win there.
class BuiltinDefinitions
{
public:
    // `fileTypeNames` follow "Default" as the choices of file_type (a name
    // holding ':' splits into several choices); `projectTypeNames` are the
    // choices of project_type and are listed in its help text;
    // `platformDefault` is the default of Platform.
    BuiltinDefinitions(const QStringList &fileTypeNames, const QStringList &projectTypeNames,
                       const QString &platformDefault);
    ~BuiltinDefinitions();
    BuiltinDefinitions(const BuiltinDefinitions &) = delete;
    BuiltinDefinitions &operator=(const BuiltinDefinitions &) = delete;

    PropertyClass *definition(BuiltinProperty id) const { return m_definitions[std::size_t(id)].get(); }
    const std::vector<PropertyClass *> &registered() const { return m_registered; }
    // The build macros in creation order; none is registered.
    const QList<MacroPropertyClass *> &macros() const { return m_macroList; }
    // Enters a build-macro definition of a project system (not owned) once.
    void addMacro(MacroPropertyClass *definition)
    {
        if (!m_macroList.contains(definition))
            m_macroList.append(definition);
    }

private:
    std::array<std::unique_ptr<PropertyClass>, builtinPropertyCount> m_definitions;
    std::vector<std::unique_ptr<MacroPropertyClass>> m_macros;
    QList<MacroPropertyClass *> m_macroList;
    std::vector<PropertyClass *> m_registered;
};

// The text encodings offered for files and editors, each "name~~group".
// Without `withDefault` the leading "Default" entry is left out; without
// `withGroups` every entry is cut before "~~".
QStringList textCodecNames(bool withDefault, bool withGroups);
