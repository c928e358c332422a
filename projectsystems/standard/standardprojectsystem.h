#pragma once

#include "project/projectsystem.h"
#include "projectsystems/standard/propertyclassset.h"

#include <QHash>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

class Builder;
class GenericPropertyClass;
class MemoryMap;
class MemoryRangeList;
class ProjectPropertyClass;
class ToolPropertySet;
struct StandardPropertyRow;
struct TemplateCommand;

// The kind of build output of an element in a configuration. The numbers
// index the per-kind property sets and are compared everywhere: do not
// renumber.
enum class OutputKind : int {
    None = 0,
    Excluded = 1,
    CompileC = 2,
    CompileCpp = 3,
    Assemble = 4,
    Prebuilt = 5,
    Reserved = 6, // produced by nothing; its property set stays empty
    LinkExecutable = 7,
    ArchiveLibrary = 8,
    Stage = 9,
    Combine = 10,
};
Q_DECLARE_METATYPE(OutputKind)

// The kinds of a file that is compiled or assembled into an object file.
inline bool isCompiledKind(OutputKind kind)
{
    return kind == OutputKind::CompileC || kind == OutputKind::CompileCpp || kind == OutputKind::Assemble;
}

// An extra definition registered from outside the project system (target
// connection options and the like). The definition stays its registrar's.
struct RegisteredProperty
{
    PropertyClass *definition = nullptr;
    bool privateSetting = false;
    int platformCategory = 0;
};

// What a dependency file listed for an output, kept between builds while the
// dependency cache is on; stale entries are read again before use.
struct DependencyCacheEntry
{
    ProjectElement *element = nullptr;
    QString configuration;
    QStringList prerequisites;
    bool stale = false;
};

// The project system of embedded C, C++ and assembly projects that knows no
// particular tool chain: the built-in property definitions of compiled
// projects, the build-macro definitions, the per-output-kind property sets
// that tell which property changes make which outputs out of date, file
// types and output kinds, and the tool property files that add generic tool
// options. Tool-chain project systems derive from it, add their own
// definitions and fill the choices of the standard ones.
class StandardProjectSystem : public ProjectSystem
{
    Q_OBJECT
    // The build steps of an element are planned there.
    friend class BuildStepPlanner;

public:
    static constexpr int outputKindCount = 11;
    using KindSet = std::set<const PropertyClass *>;
    // Keys that every file of a build asks for: their definitions are
    // looked up by name once, not on each question. A preprocessor family
    // is followed by its _c_only, _cpp_only and _asm_only members.
    enum class HotKey : int {
        BuildExcludeFromBuild,
        CFilesAreCpp,
        BuildObjectFileName,
        BuildPreprocessOutputFileName,
        BuildDependencyFileName,
        BuildIntermediateDirectory,
        BuildAlwaysRebuild,
        CAdditionalOptionsFromFile,
        COnlyAdditionalOptionsFromFile,
        CppOnlyAdditionalOptionsFromFile,
        AsmAdditionalOptionsFromFile,
        LinkerAdditionalOptionsFromFile,
        CPreprocessorDefinitions,
        CPreprocessorUndefinitions = CPreprocessorDefinitions + 4,
        CUserIncludeDirectories = CPreprocessorUndefinitions + 4,
        CIncludeFiles = CUserIncludeDirectories + 4,
        CMacrosFiles = CIncludeFiles + 4,
        Count = CMacrosFiles + 4,
    };

    // `loadFileTypeNames` follow "Detect" in the load-file type choices;
    // `genericOptionsFile` (macros expanded here) becomes the default of
    // build_generic_options_file_name.
    StandardProjectSystem(MacroTable *macros, const QString &templatesFiles, const QStringList &loadFileTypeNames,
                          bool dependencyCacheEnabled, const QString &genericOptionsFile);
    ~StandardProjectSystem() override;

    // ---- definitions

    // A definition this object created, by key, registered or not (the
    // unregistered debug_target_connection included); null for other keys.
    PropertyClass *standardProperty(const QString &key) const { return m_byKey.value(key); }
    // The build-macro definition of the macro name ("TargetPath"), or null.
    MacroPropertyClass *buildMacroDefinition(const QString &macroName) const;
    // The registered definition of a key of the base; otherwise a private
    // stand-in with an empty default, used only for lookups.
    const PropertyClass *baseProperty(const QString &key) const;

    void addKindProperty(const PropertyClass *definition, int kind);
    const KindSet &kindProperties(int kind) const { return m_kindProperties.at(size_t(kind)); }
    bool inKindProperties(const PropertyClass *definition, int kind) const;

    const std::vector<RegisteredProperty> &registeredProperties() const { return m_registeredProperties; }
    void registerProperty(PropertyClass *definition, bool privateSetting, int platformCategory);
    bool isRegisteredPropertyName(const QString &name) const;
    bool dependencyCacheEnabled() const { return m_dependencyCacheEnabled; }
    // What the dependency cache holds of one element and configuration, or
    // null; and how many entries it holds in all.
    const DependencyCacheEntry *cachedDependencies(const ProjectElement *element, const QString &configuration) const
    {
        return dependencyCacheEntry(element, configuration);
    }
    std::size_t dependencyCacheSize() const;

    // ---- file types, project types and output kinds

    OutputKind buildOutputKind(ProjectElement *element, const QString &configuration);
    virtual OutputKind headerOutputKind(ProjectElement *element, const QString &configuration);
    virtual QString outputFilePath(OutputKind kind, ProjectElement *element, const QString &configuration,
                                   bool makeAbsolute);
    virtual QString outputFile(ProjectElement *element, const QString &configuration, bool makeAbsolute);
    virtual void outputFiles(ProjectElement *element, const QString &configuration, QStringList &files);
    QStringList postLinkOutputFiles(ProjectElement *element, const QString &configuration,
                                    const QString &outputFile);
    virtual void additionalOutputFiles(ProjectElement *element, const QString &configuration, OutputKind kind,
                                       const QString &outputFile, QStringList &files);
    virtual QString executableLinkFile(ProjectElement *element, const QString &configuration);
    virtual bool isExecutableProject(ProjectElement *element, const QString &configuration);
    virtual bool isFileBuildItem(ProjectElement *element, const QString &configuration);
    virtual bool isOwnFileBuildItem(ProjectElement *element, const QString &configuration);
    virtual bool isCompiledOrStaged(ProjectElement *element, const QString &configuration);
    virtual QList<ProjectElement *> indexedSourceFiles(ProjectElement *element, const QString &configuration);
    static bool isExternallyBuilt(const QString &projectType);

    // ---- element queries, map file and memory segments

    virtual bool mapFilePath(ProjectElement *element, const QString &configuration, const QString &outputFile,
                             QString &mapFile);
    bool executableMapFileName(ProjectElement *element, const QString &configuration, QString &mapFile);
    // ---- a link's description files and its further outputs
    //
    // Each look-up takes a file element of its type first (not excluded
    // from the build), else the file its property names, as given or under
    // the project directory (a linker script also in a library directory,
    // and only when one is used at all). A named file that is missing is
    // reported as a warning, quoting the value as written, in a step of its
    // own when there is a builder.
    // Rows of the tables that drive the look-ups and the property lists
    // (defined where they are used).
    struct LinkerFileKind;
    struct SourceTypeRow;
    bool locateLinkerScriptFile(ProjectElement *project, const QString &configuration, QString &path,
                                Builder *builder);
    bool locateMemoryMapFile(ProjectElement *project, const QString &configuration, QString &path,
                             Builder *builder);
    bool locateSectionPlacementFile(ProjectElement *project, const QString &configuration, QString &path,
                                    Builder *builder);
    // Whether the first post-link output exists (true when there is none,
    // or with `tolerant`); a missing one is a warning.
    bool additionalOutputsExist(ProjectElement *element, const QString &configuration, const QString &outputFile,
                                Builder *builder, bool tolerant);
    // Whether the link's map file exists (true when it writes none); a
    // missing one is a note unless `tolerant`.
    bool mapFileExists(ProjectElement *element, const QString &configuration, const QString &outputFile,
                       Builder *builder, bool tolerant);
    // Deletes, in a step of its own, the output and every file the link
    // writes besides it.
    void cleanLinkOutputs(ProjectElement *element, const QString &configuration, const QString &outputFile,
                          Builder *builder);
    std::unique_ptr<MemoryMap> loadMemoryMap(ProjectElement *element, const QString &configuration,
                                             Builder *builder);
    std::unique_ptr<MemoryMap> loadMemoryMapFile(const QString &fileName, const QString &macroList, bool flag);
    ProjectElement *findBuildFileOfType(ProjectElement *element, const QString &configuration,
                                        const QString &type);
    virtual bool isHostProjectSystem() const { return false; }
    // For a tool chain's link step: runs linker_patch_build_command on the
    // linked file inside the open step (nothing once the build failed or was
    // cancelled, or when the command expands to nothing).
    void addLinkPatchStep(ProjectElement *element, const QString &configuration, const QString &linkedFile,
                          Builder *builder);
    // Deletes the file through the builder; a relative name is taken in the
    // directory.
    void cleanFile(const QString &directory, const QString &fileName, bool quiet, Builder *builder);

    // ---- the definitions that apply to an element
    //
    // Each adds to the set what applies to the element in the configuration;
    // none removes. Tool chains override them to add their own definitions.

    virtual void addCProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    virtual void addCppProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    virtual void addAssemblerProperties(ProjectElement *element, const QString &configuration,
                                        PropertyClassSet &set);
    // Nothing here: headers are not compiled on their own.
    virtual void addHeaderProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    virtual void addLinkerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    virtual void addArchiverProperties(ProjectElement *element, const QString &configuration,
                                       PropertyClassSet &set);
    // The exact (case-sensitive) project type text; an unknown one adds nothing.
    virtual void addProjectTypeProperties(ProjectElement *element, const QString &configuration,
                                          PropertyClassSet &set, const QString &projectType);
    // The registered extras that fit the element's platform, then the
    // debugging definitions (only the host-side four for a host system).
    virtual void addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                         PropertyClassSet &set);
    // Nothing here: a tool chain's own definitions.
    virtual void addToolChainProperties(ProjectElement *element, const QString &configuration,
                                        PropertyClassSet &set);
    // Nothing here (false): the platform part's definitions of a tool chain.
    virtual bool addPlatformProperties(ProjectElement *element, const QString &configuration,
                                       PropertyClassSet &set);
    // What compiling, assembling and preprocessing share; `sourceKind` 1
    // assembler, 2 C, 3 C++.
    void addCompileProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set,
                              int sourceKind);
    // The five common preprocessor definitions and, for `sourceKind` 1 to 3,
    // the five of that language.
    void addPreprocessorProperties(PropertyClassSet &set, int sourceKind) const;

    // ---- what tool chains add to builds (the defaults build nothing)

    // The tool chain's own compile, link or archive steps for an output of
    // `kind`; false when it issued none.
    virtual bool toolBuildSteps(ProjectElement *element, const QString &configuration, OutputKind kind,
                                const QString &outputFile, const QString &resolvedOutputFile,
                                const QStringList &inputFiles, Builder *builder, int flags, bool quiet, bool clean);
    // Appends the tool chain's extra prerequisites of a link.
    virtual void addLinkDependencies(ProjectElement *element, const QString &configuration, QStringList &files);
    virtual QStringList libraryDirectories(ProjectElement *element, const QString &configuration);
    virtual bool alwaysUsesLinkerScript(ProjectElement *element, const QString &configuration);
    // Whether a link writes a log file, and where.
    virtual bool linkerLogFile(ProjectElement *element, const QString &configuration, QString &path);
    // The memory-map document of a project for the debugger windows; null here.
    virtual std::unique_ptr<MemoryMap> memoryMap(ProjectElement *element, const QString &configuration);
    // Has no caller; kept so that tool chains keep one place to extend.
    virtual void reservedHook();

    // ---- version defines and I/O library variants

    void addVersionDefines(QStringList &arguments) const;
    QString printfLibraryVariant(ProjectElement *element, const QString &configuration);
    QString scanfLibraryVariant(ProjectElement *element, const QString &configuration);

    // ---- compiler and assembler arguments
    //
    // Each family (definitions, undefinitions, include directories, forced
    // include files, macro files) gives the items of its common property,
    // then those of the kind's own one (_c_only for CompileC, _cpp_only for
    // CompileCpp, _asm_only for Assemble), macros expanded, one argument per
    // item. `escapedSplit` splits the values with '\' escapes (else at every
    // ';'); `escapeQuotes` puts a '\' before every double quote of an item.

    QStringList preprocessorDefinitionArgs(ProjectElement *element, const QString &configuration, OutputKind kind,
                                           bool escapedSplit, bool escapeQuotes);
    QStringList preprocessorUndefinitionArgs(ProjectElement *element, const QString &configuration,
                                             OutputKind kind, bool escapedSplit, bool escapeQuotes);
    // Absolute directories in their normalised form, relative ones as
    // written; with `escapeQuotes` the directory stands between double quotes.
    QStringList includeDirectoryArgs(ProjectElement *element, const QString &configuration, OutputKind kind,
                                      bool escapedSplit, bool escapeQuotes);
    // "-include" and the file, for each file.
    QStringList includeFileArgs(ProjectElement *element, const QString &configuration, OutputKind kind,
                                bool escapedSplit, bool escapeQuotes);
    // "-imacros" and the file, for each file.
    QStringList macroFileArgs(ProjectElement *element, const QString &configuration, OutputKind kind,
                              bool escapedSplit, bool escapeQuotes);
    // The macro files themselves, as prerequisites of the output.
    void addMacroFileDependencies(ProjectElement *element, const QString &configuration, OutputKind kind,
                                  QStringList &files);
    // The arguments the element's values of tool options stand for; a
    // definition for another tool than `toolName` is passed over.
    void appendToolPropertyOptions(const std::vector<PropertyClass *> &definitions, ProjectElement *element,
                                   const QString &configuration, QStringList &arguments, const QString &toolName);
    // Appends the options of the file that `definition` names (macros
    // expanded; a relative name is taken in the project directory). False,
    // with an error in a step of its own, when a named file cannot be read.
    bool readAdditionalOptionsFile(ProjectElement *element, const QString &configuration,
                                   const PropertyClass *definition, Builder *builder, QStringList &arguments);
    // With `withTarget`, "-D__TARGET_PROCESSOR=" and the chosen entry of the
    // "Target" group; then the -D arguments of the chosen group entries.
    void targetProcessorDefine(ProjectElement *element, const QString &configuration, QStringList &arguments,
                               bool withTarget);
    // The -I arguments of the chosen group entries.
    void groupIncludeDirectoryArgs(ProjectElement *element, const QString &configuration, QStringList &arguments);

    // ---- link inputs and the property list of an element
    //
    // Walks start at an element and take in its following siblings and
    // their contents. A unity-build folder stands for its unity file's
    // output plus the files its unity_build_exclude_filter keeps out.

    // The outputs of the files of the walk (headers and files without an
    // output left out); `unityOff` builds unity folders file by file.
    void collectObjectFiles(ProjectElement *first, const QString &configuration, QStringList &files,
                            bool makeAbsolute, bool unityOff);
    // Splits the files of the walk whose build_exclude_from_build is "No"
    // into those a unity file joins and those a pattern keeps out. Each
    // pattern is a case-sensitive wildcard that may match anywhere in the
    // file name as written (directory parts included).
    void collectUnityFiles(ProjectElement *first, const QString &configuration, const QStringList &patterns,
                           QList<ProjectElement *> &joined, QList<ProjectElement *> &excluded);
    void collectCombiningInputs(ProjectElement *first, const QString &configuration, QStringList &files);
    // What the project links: its inputs_order (files by name), else the
    // lines of its inputs_file, else its object files. False, with an error
    // in a step of its own, when the inputs file cannot be read.
    bool collectLinkInputs(ProjectElement *project, const QString &configuration, Builder *builder, int flags,
                           QStringList &inputs);
    // The file names as written that the link-order editor offers.
    void linkInputFileNames(ProjectElement *first, const QString &configuration, bool unityOff,
                            QStringList &names);
    // The libraries of the chosen group entries, then linker_additional_files.
    virtual QStringList additionalLinkerInputs(ProjectElement *element, const QString &configuration);
    // The values the Properties window lists for the element (those of its
    // properties_filter pages, and the tool file's group values of a project).
    virtual std::unique_ptr<PropertyValueList> elementPropertyValues(ProjectElement *element,
                                                                     const QString &configuration);

    // ---- tool property files

    virtual void selectToolProperties(ProjectElement *element, const QString &configuration);
    std::unique_ptr<ToolPropertySet> readToolPropertyFile(const QString &fileName);
    void installToolProperties(ToolPropertySet *set);
    void uninstallToolProperties(ToolPropertySet *set);
    void setToolProperties(ToolPropertySet *set);
    ToolPropertySet *currentToolPropertySet() const { return m_currentToolPropertySet; }
    const std::vector<std::unique_ptr<ToolPropertySet>> &toolPropertySets() const { return m_toolPropertySets; }

    // ---- import of additional options

    // Takes every argument that a property stands for out of an imported
    // option list (definitions, include directories, macro and forced-include
    // files, choice options of tool and, with `projectProperties`, project
    // properties) into those properties, keeps the rest as
    // `additionalOptions` and records the list in its backup property, so
    // that importing the same list again changes nothing. The properties go
    // on the nearest project of a file that no other list was imported for.
    // `additionalOptions` must be one of c_additional_options,
    // asm_additional_options, c_only_additional_options,
    // cpp_only_additional_options and linker_additional_options; any other
    // definition is ignored.
    void importAdditionalOptions(ProjectElement *element, const QString &configuration,
                                 const PropertyClass *additionalOptions, const QStringList &arguments,
                                 bool projectProperties);
    // Each answers whether it took an argument. Taken arguments are removed
    // (tool choices) or blanked to empty texts (the others).
    bool importToolChoiceOption(ProjectElement *element, const QString &configuration,
                                const GenericPropertyClass *definition, QStringList &arguments);
    bool importProjectPropertyOption(ProjectElement *element, const QString &configuration,
                                     const ProjectPropertyClass *definition, QStringList &arguments);
    bool importPrefixedOptions(ProjectElement *element, const QString &configuration,
                               const PropertyClass *definition, const QString &prefix, QStringList &arguments);
    bool importSeparateArgumentOptions(ProjectElement *element, const QString &configuration,
                                       const PropertyClass *definition, const QString &option,
                                       QStringList &arguments);
    // The arguments of a particular tool chain; the standard project system
    // knows none.
    virtual bool importToolChainOptions(ProjectElement *element, const QString &configuration,
                                        QStringList &arguments);

    // ---- C++ module dependencies (modulescan.cpp)

    // Per source file element: the named module it provides, and the file
    // elements whose modules it imports. Ordered by pointer; the caller owns
    // both and keeps the name map between scans.
    using ModuleNameMap = QMap<ProjectElement *, QString>;
    using ModuleRequirementMap = QMap<ProjectElement *, QList<ProjectElement *>>;
    // The build engine's question of the same name stays visible beside
    // the scan below.
    using ProjectSystem::scanModuleDependencies;
    // Runs $(StudioDir)/llvm/bin/clang-scan-deps over a compilation
    // database of the project (written while moduleScanInProgress is set)
    // and fills the maps from its answer: the name map only gains files it
    // does not hold yet; the requirement map is replaced once the answer
    // has its rules. Standard-error lines become warnings, and a tool that
    // cannot run or prints no readable answer an error, in a step "Dependency
    // Detection Error" through the builder (which may be null); the maps stay
    // as they were then.
    void scanModuleDependencies(ProjectElement *project, const QString &configuration, Builder *builder,
                                ModuleNameMap &moduleNames, ModuleRequirementMap &moduleRequirements);
    // The scan's own compilation database, in the project's intermediate
    // directory; never a file the user keeps beside the project.
    QString moduleScanDatabasePath(ProjectElement *project, const QString &configuration);
    // True only while the scan writes its compilation database: compile
    // arguments that depend on the scan's result are left out then.
    bool moduleScanInProgress() const { return m_moduleScanInProgress; }

    // The number of build steps of an element, for build progress; of the
    // BuildFlag bits, NoUnityBuild counts a unity-build folder's files one
    // by one and NoRecurse leaves the children out.
    virtual int countBuildSteps(ProjectElement *element, const QString &configuration, int flags);

    // ---- the base interface, answered by the operations above

    QString fileType(ProjectElement *element, const QString &configuration) override;
    // The segments of the memory map file (true, also for none); without
    // one, those of linker_section_placements_segments, last entry first
    // (false when the property has no entries).
    bool memorySegments(ProjectElement *element, const QString &configuration, bool merge,
                        MemoryRangeList &ranges) override;
    QString debugProjectName(ProjectElement *element, const QString &configuration) override;
    bool isExcludedFromBuild(ProjectElement *element, const QString &configuration) override;
    bool isUnityBuildFolder(ProjectElement *element, const QString &configuration, int flags) override;
    bool isCppProject(ProjectElement *element, const QString &configuration) override;
    // True when every setting of the configuration element besides "Name"
    // and "hidden" is a flagged registered extra (also for none); false for
    // no element.
    bool hasRegisteredPropertiesOnly(ProjectElement *configurationElement) override;
    // Also forgets the current tool property set, without withdrawing it.
    void closeSolution() override;
    void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) override;
    bool toolMacrosKeepInputName() const override;
    QList<ProjectElement *> sourceFiles(ProjectElement *element, const QString &configuration) override;
    // Flag bit 0 makes the path absolute.
    QString outputFilePath(ProjectElement *element, const QString &configuration, int flags) override;
    void outputFilePaths(ProjectElement *element, const QString &configuration, QStringList &paths) override;
    bool isExecutable(ProjectElement *element, const QString &configuration) override;
    bool isBuildItem(ProjectElement *element, const QString &configuration) override;
    bool canCompile(ProjectElement *element, const QString &configuration) override;
    bool hasOutputFiles(ProjectElement *element, const QString &configuration) override;
    int buildItemCount(ProjectElement *element, const QString &configuration, int flags) override;
    void loadToolProperties(ProjectElement *element, const QString &configuration) override;
    // A value for each registered extra that may be a configuration's only
    // setting, in the order of registration.
    std::unique_ptr<PropertyValueList> registeredPropertyValues(ProjectElement *element,
                                                                const QString &configuration) override;
    // elementPropertyValues.
    std::unique_ptr<PropertyValueList> kindPropertyValues(ProjectElement *element,
                                                          const QString &configuration) override;
    // The language of the file ("-x" and the like), the compile's own
    // arguments (preprocessorArguments, which tool chains answer), then
    // code_completion_options: what tools that parse the file start with.
    QStringList compilerArguments(ProjectElement *element, const QString &configuration) override;
    // C and C++ files.
    bool canAnalyze(ProjectElement *element, const QString &configuration) override;
    // One step that runs clang-tidy on the file, or the user's
    // analyze_command, whose $(DEFINES) and $(INCLUDES) come from the
    // compile's -D, -I and -isystem arguments.
    void analyze(ProjectElement *element, const QString &configuration, Builder *builder) override;
    // The build steps are still to come: nothing would be built.
    bool buildSteps(ProjectElement *element, const QString &configuration, Builder *builder, Idler *idler,
                    int flags) override;

    // ---- dependency files and the inputs of a build (dependencyfiles.cpp)

    // The dependency file of an object file: build_dependency_file_name,
    // else the intermediate directory (the object file's own when none is
    // set) and the object file's complete base name with ".d". A relative
    // name is taken under the element's directory when `absolute` is set;
    // `makeDirectory` creates the directory that will hold the file.
    QString dependencyFilePath(ProjectElement *element, const QString &configuration, const QString &objectFile,
                               bool absolute, bool makeDirectory) override;
    // What the element's dependency file lists for the target (the object
    // file). A target named relative to the project directory and one named
    // absolute are the same. Cached while the cache is on; a missing or
    // unreadable file answers nothing and is not cached.
    virtual QStringList outputDependencies(ProjectElement *element, const QString &configuration,
                                           const QString &target, Builder *builder);
    // For the compile step, before it writes the dependency file again:
    // the cached prerequisites are dropped and read again on the next use.
    void markDependenciesStale(ProjectElement *element, const QString &configuration);
    // The forced-include files (c_include_files and the kind's own member).
    virtual void addForcedIncludeDependencies(ProjectElement *element, const QString &configuration,
                                              OutputKind kind, QStringList &files);
    // Every file a build of the element depends on: for a compiled file
    // its recorded dependencies (with `absolute`, existing ones only, and
    // not the source itself), forced includes and macro files; for an
    // executable its object files, the outputs of the Library and Object
    // file projects it depends on (`withDependentProjects`), its linker
    // script (else section placement and memory map files) and additional
    // link inputs; for a library its object files.
    void dependencyFiles(ProjectElement *element, const QString &configuration, int absolute, int unityOff,
                         int withDependentProjects, QStringList &files, Builder *builder) override;

    // ---- up-to-date checks of settings (uptodate.cpp)
    //
    // Unless quiet, each says the first reason it finds through the builder
    // (which may be null).

    // False when a property of the kind's set (or a group selection) changed
    // after `time` on the element or an ancestor, in the configuration,
    // "Common" or one it inherits, or when an additional-options file of
    // the kind was modified after it.
    virtual bool propertiesUnchangedSince(ProjectElement *element, const QString &configuration,
                                          const QDateTime &time, OutputKind kind, Builder *builder, bool quiet);
    // False when the file the definition names (a relative name in the
    // project directory) was modified after `time`; no file, true.
    virtual bool optionFileUnchanged(ProjectElement *element, const QString &configuration, const QDateTime &time,
                                     const PropertyClass *definition, Builder *builder, bool quiet);
    // Whether the printf (scanf) support properties are unchanged since
    // `time`; they report nothing.
    virtual bool printfPropertiesUnchanged(ProjectElement *element, const QString &configuration,
                                           const QDateTime &time, Builder *builder);
    virtual bool scanfPropertiesUnchanged(ProjectElement *element, const QString &configuration,
                                          const QDateTime &time, Builder *builder);

private:
    void createDefinitions(const QStringList &loadFileTypeNames);
    void enterBaseDefinitionsIntoKindSets();
    void createFromRows(const StandardPropertyRow *rows, size_t count);
    PropertyClass *createFromRow(const StandardPropertyRow &row);
    PropertyClass *keep(std::unique_ptr<PropertyClass> definition, bool registered, unsigned kinds);
    void createPreprocessorFamilies();
    void createExternalLoadFileType(const QStringList &loadFileTypeNames);
    void createDebugSymbolFamily();
    void createDebugTargetConnection();
    void createLoadFileFamily(const QStringList &loadFileTypeNames);
    void createBuildMacros();
    void removeFromPropertyTable(const PropertyClass *definition);
    void forgetPropertyClass(const QString &key);
    void registerReplacing(PropertyClass *definition);
    void appendCollected(ProjectElement *element, const QString &configuration, const PropertyClass *definition,
                         const QStringList &collected);
    QString value(ProjectElement *element, const QString &key, const QString &configuration);
    QString resolvedValue(ProjectElement *element, const QString &key, const QString &configuration);
    QString value(ProjectElement *element, HotKey key, const QString &configuration);
    QString resolvedValue(ProjectElement *element, HotKey key, const QString &configuration);
    QString derivedFileType(ProjectElement *element, const QString &configuration);
    const PropertyClass *definitionOf(const QString &key) const;
    const PropertyClass *definitionOf(HotKey key) const;
    QStringList familyItems(HotKey family, const QString &prefix, ProjectElement *element,
                            const QString &configuration, OutputKind kind, bool escapedSplit, bool escapeQuotes);
    // A name relative to the element's project directory made absolute.
    QString inProjectDirectory(ProjectElement *element, const QString &fileName);
    bool groupsIncludeCppLibraries(ProjectElement *element, const QString &configuration);
    QStringList unityExcludePatterns(ProjectElement *folder, const QString &configuration);
    QList<ProjectElement *> unityExcludedFiles(ProjectElement *folder, const QString &configuration);
    QString inputsFileName(ProjectElement *project, const QString &configuration);
    void addListedKeys(PropertyClassSet &set, std::initializer_list<const char *> keys) const;
    void addFileTypeProperties(ProjectElement *file, const QString &configuration, PropertyClassSet &set,
                               const QString &projectType);
    void addElementProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    bool linkerFileElement(ProjectElement *project, const QString &configuration, const LinkerFileKind &kind,
                           QString &path);
    void reportMissingLinkerFile(ProjectElement *project, const QString &configuration, const LinkerFileKind &kind,
                                 Builder *builder);
    QString inEnclosingProjectDirectory(ProjectElement *element, const QString &path);
    bool locateDescriptionFile(ProjectElement *project, const QString &configuration, QString &path,
                               Builder *builder, const LinkerFileKind &kind);
    QStringList analysisOptions(ProjectElement *element, const QString &configuration, bool isC, const char *cKey,
                                const char *cppKey);
    QStringList clangTidyArguments(ProjectElement *element, const QString &configuration, const QString &filePath,
                                   bool isC);
    bool analysisCommands(ProjectElement *element, const QString &configuration, const QString &commandText,
                          bool isC, QList<TemplateCommand> &commands, QString &error);
    OutputKind fileOutputKind(ProjectElement *element, const QString &configuration);
    OutputKind projectOutputKind(ProjectElement *element, const QString &configuration);
    void addKey(PropertyClassSet &set, const QString &key) const;
    void addKeys(PropertyClassSet &set, std::initializer_list<const char *> keys) const;
    void addBase(PropertyClassSet &set, std::initializer_list<BuiltinProperty> ids) const;
    void addToolList(PropertyClassSet &set, const std::vector<PropertyClass *> ToolPropertySet::*list) const;
    void addLanguageProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    void addDebugSymbolPairs(PropertyClassSet &set) const;
    void addExternallyBuiltProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set,
                                      const QString &projectType);
    bool registeredPropertyApplies(const RegisteredProperty &record, ProjectElement *element,
                                   const QString &configuration);

    // dependency files and up-to-date checks
    DependencyCacheEntry *dependencyCacheEntry(const ProjectElement *element, const QString &configuration) const;
    void forgetElement(const ProjectElement *element) override;
    void buildPlanned(const std::vector<std::unique_ptr<BuildJob>> &jobs) override;
    void compiledFileDependencies(ProjectElement *element, const QString &configuration, OutputKind kind,
                                  bool absolute, QStringList &files, Builder *builder);
    void linkInputDependencies(ProjectElement *project, const QString &configuration, bool absolute, bool unityOff,
                               bool withDependentProjects, QStringList &files);
    const PropertyChangeRecord *firstChangeAffecting(ProjectElement *element, const QString &configuration,
                                                     const QDateTime &time, OutputKind kind);
    bool propertiesUnchanged(ProjectElement *element, const QString &configuration, const QDateTime &time,
                             std::initializer_list<const char *> keys);

    std::vector<std::unique_ptr<PropertyClass>> m_owned;
    QHash<QString, PropertyClass *> m_byKey;
    // definitionOf(HotKey): null until asked, filled under the property
    // table's revision and the number of own definitions.
    mutable std::array<const PropertyClass *, std::size_t(HotKey::Count)> m_hotDefinitions{};
    mutable quint64 m_hotDefinitionsRevision = ~quint64(0);
    mutable std::size_t m_hotDefinitionsOwned = 0;
    std::vector<std::unique_ptr<MacroPropertyClass>> m_buildMacros;
    mutable std::vector<std::unique_ptr<PropertyClass>> m_standIns;
    mutable QHash<QString, PropertyClass *> m_standInByKey;
    std::array<KindSet, outputKindCount> m_kindProperties;
    bool m_dependencyCacheEnabled = false;
    // By element, then one entry per configuration asked (few): a look-up
    // costs the same for a hundred thousand files as for ten.
    mutable QHash<const ProjectElement *, std::vector<DependencyCacheEntry>> m_dependencyCache;
    // The texts of names read from dependency files: the headers that every
    // source includes are one text each, however many files list them.
    // `position` is the name's place in its file.
    QString sharedDependencyName(QByteArrayView name, qsizetype position);
    QHash<QByteArray, QString> m_dependencyNames;
    // The names after the first of the last file read, by place (each
    // text is the name's bytes as Latin-1).
    std::vector<QString> m_recentDependencyNames;
    QString m_defaultToolPropertyFile;
    std::vector<std::unique_ptr<ToolPropertySet>> m_toolPropertySets;
    ToolPropertySet *m_currentToolPropertySet = nullptr;
    // The last project's tool-file setting, while a build is under way.
    struct ToolFileSetting
    {
        const ProjectElement *project = nullptr;
        QString configuration;
        quint64 generation = 0;
        QString setting;
        bool byDefault = false;
    } m_toolFileSetting;
    // While a build runs, the output kind of each file: planning, counting,
    // the file's own step and the link all ask for it.
    struct FileKindKey
    {
        const ProjectElement *element;
        const ToolPropertySet *tools;
        QString configuration;
        bool operator==(const FileKindKey &other) const
        {
            return element == other.element && tools == other.tools && configuration == other.configuration;
        }
        // A build asks in one configuration or few: the pointers spread
        // the keys well enough, and hashing the text each time costs more.
        friend size_t qHash(const FileKindKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.element, key.tools);
        }
    };
    QHash<FileKindKey, OutputKind> m_fileKinds;
    QHash<FileKindKey, QString> m_fileTypes;
    QString ownFileType(ProjectElement *element, const QString &configuration);
    quint64 m_fileKindsGeneration = 0;
    void startFileKindMemo();
    // The tool macros whose value is a fixed text: expanded once while the
    // macro table's global and system macros stay as they were and no
    // element defines a macro that such a text refers to.
    struct FixedToolMacros
    {
        const MacroTable *table = nullptr;
        MacroMap globals;
        MacroMap system;
        QStringList values;
        bool valid = false;
    } m_fixedToolMacros;
    // Definitions a tool file registered over, by the key they displaced:
    // withdrawing the tool definition puts them back.
    QHash<const PropertyClass *, PropertyClass *> m_displaced;
    bool m_moduleScanInProgress = false;
    std::vector<RegisteredProperty> m_registeredProperties;
    // A build asks for each object file's name when it compiles the file and
    // again when it links: the second answer comes from here.
    struct OutputPathKey
    {
        const ProjectElement *element;
        OutputKind kind;
        bool absolute;
        QString configuration;
        bool operator==(const OutputPathKey &other) const
        {
            return element == other.element && kind == other.kind && absolute == other.absolute
                   && configuration == other.configuration;
        }
        // The configuration is left to the comparison, as for FileKindKey.
        friend size_t qHash(const OutputPathKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.element, int(key.kind), key.absolute);
        }
    };
    QHash<OutputPathKey, QString> m_objectPaths;
    quint64 m_objectPathsGeneration = 0;
    // Where the planned build had each compiled file's dependency file read
    // ahead: reading it then neither names it again nor reads it again.
    struct PlannedDependencyFile
    {
        QString configuration;
        QString objectFile;
        std::size_t place = 0;
    };
    QHash<const ProjectElement *, PlannedDependencyFile> m_plannedDependencyFiles;
    quint64 m_plannedDependencyFilesGeneration = ~quint64(0);
    quint64 m_dependencyPrefetch = 0;
    const PlannedDependencyFile *plannedDependencyFile(const ProjectElement *element, const QString &configuration,
                                                       const QString &objectFile) const;
    QString uncachedOutputFilePath(OutputKind kind, ProjectElement *element, const QString &configuration,
                                   bool makeAbsolute);
};

// The text between double quotes when it holds a blank, else as it is.
QString quoteIfSpaced(const QString &text);
