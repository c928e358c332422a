#pragma once

#include "projectsystems/gcc/gccoptionproperties.h"
#include "projectsystems/standard/standardprojectsystem.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <memory>
#include <vector>

class Builder;
class QTextStream;
class MacroPropertyClass;
class QDateTime;

// The project system of GCC- and Clang-based tool chains. Its constructor
// adds every GCC and Clang option property (with the option maps by which
// foreign command lines are imported), reshapes a few inherited properties
// and defines the build macros of the GCC tools. It is the base of the host
// project system and of the cross tool chain, which choose the variant
// through the constructor's arguments.
class GCCProjectSystem : public StandardProjectSystem
{
public:
    // In this order: the macro table and project-template files (passed on),
    // the extension of linked executables, the load-file types (passed on),
    // the default tool-chain directory, the defaults of the start-group,
    // unused-symbol removal, breakpad-symbol, indirect-file and map-file
    // properties, the standard flag and the generic options file (both
    // passed on).
    GCCProjectSystem(MacroTable *macros, const QString &templatesFiles, const QString &executableExtension,
                     const QStringList &loadFileTypes, const QString &toolchainDirectory,
                     bool linkerRequiresStartGroup, bool removeUnusedSymbols, bool generateBreakpadSymbols,
                     bool linkerUsesIndirectFiles, bool linkerMapFile, bool standardFlag,
                     const QString &genericOptionsFile);
    ~GCCProjectSystem() override;

    const PropertyClass *option(GccOption id) const { return m_options.definition(id); }
    // GCCPrefix, GCCTarget, GCCVersion and the seven tool macros, in order.
    const std::vector<std::unique_ptr<MacroPropertyClass>> &gccBuildMacros() const { return m_buildMacros; }

    // ---- names of the tool chain

    QString objectFileExtension(ProjectElement *element, const QString &configuration) override;
    QString libraryFileExtension(ProjectElement *element, const QString &configuration) override;
    QString executableFileExtension(ProjectElement *element, const QString &configuration) override;
    // The platform name ("MacOS") and code (16) of the GCC project systems,
    // stored in solutions and compared by peers.
    QString defaultPlatformName(ProjectElement *element, const QString &configuration) override;
    int targetCode(ProjectElement *element, const QString &configuration) override;
    void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) override;
    bool toolMacrosKeepInputName() const override;

    // ---- import of linker options

    // The tool-chain hook of the import of additional options: takes the
    // linker script, map file, search path, Clang target, multi-lib and GCC
    // tool-chain options out of the list into the element's properties (each
    // taken option becomes an empty text). True when a script, map file or
    // search path option was taken.
    bool importToolChainOptions(ProjectElement *element, const QString &configuration,
                                QStringList &options) override;
    void setLinkerScriptFromOption(ProjectElement *element, const QString &configuration, const QString &text);
    void setMapFileFromOption(ProjectElement *element, const QString &configuration, const QString &text);
    void addLinkerSearchPath(ProjectElement *element, const QString &configuration, const QString &text);

    // ---- what the cross tool chain answers differently

    // Appends the arguments of the tool chain's own compiler driver; false
    // stops the step. The GCC project system adds nothing.
    virtual bool driverArguments(ProjectElement *element, const QString &configuration, OutputKind kind,
                                 const QString &objectFile, QStringList &arguments, Builder *builder);
    // Whether the platform's build-relevant properties are unchanged since
    // the time; the GCC project system has none.
    virtual bool platformUpToDate(ProjectElement *element, const QString &configuration, const QDateTime &since,
                                  Builder *builder);
    virtual QStringList linkerSymbolDefinitions(ProjectElement *element, const QString &configuration);
    virtual bool usesGccFrontEnd(ProjectElement *element, const QString &configuration);
    virtual bool usesRanlib(ProjectElement *element, const QString &configuration);
    // The raw value, and whether an element rather than the default sets it.
    virtual bool propertyValueIfSet(ProjectElement *element, const PropertyClass *definition,
                                    const QString &configuration, QString &value);
    virtual bool usesModuleMapper(ProjectElement *element, const QString &configuration);
    // The include directories, definitions, forced includes and macro files
    // of the compile, then, for a non-empty object file, the dependency-file
    // options (creating the dependency file's directory unless
    // `noDirectoryCreation`).
    virtual void preprocessorOptionArguments(ProjectElement *element, const QString &configuration,
                                             OutputKind kind, const QString &objectFile, QStringList &arguments,
                                             bool noDirectoryCreation);
    // The compiler driver's dependency-file options for the object file
    // ("-MD" or "-MMD", "-MF", "-MQ"); none for an empty object file or when
    // the element generates no dependency file.
    void dependencyFileArguments(ProjectElement *element, const QString &configuration, const QString &objectFile,
                                 QStringList &arguments, bool noDirectoryCreation);
    // The absolute path of the element's compiled module interface: its
    // object file with the trailing ".o" replaced by ".gcm".
    virtual QString moduleOutputFileName(ProjectElement *element, const QString &configuration);

    // ---- compiler option arguments (gcccompilearguments.cpp)
    //
    // Each appends to the caller's list in a fixed order and clears nothing.

    void debugInformationArguments(ProjectElement *element, const QString &configuration, QStringList &arguments);
    void optimizationArguments(ProjectElement *element, const QString &configuration, QStringList &arguments,
                               bool ozSupported);
    // Everything else the compiler is told about the source kind: language
    // features, warnings, code generation, diagnostics, tool options and the
    // additional options (texts and files; a missing file is reported
    // through the builder).
    void compileOptionArguments(ProjectElement *element, const QString &configuration, QStringList &arguments,
                                Builder *builder, OutputKind kind);
    bool useClangNotGcc(ProjectElement *element, const QString &configuration);
    void shortTypeArguments(ProjectElement *element, const QString &configuration, QStringList &arguments);

    // ---- compile and assemble steps (gcccompilesteps.cpp)

    // The compile of C, C++ and assembly files (with the listing when one is
    // asked for), the link of executables and the archive of libraries;
    // other kinds add nothing and answer false.
    bool toolBuildSteps(ProjectElement *element, const QString &configuration, OutputKind kind,
                        const QString &outputFile, const QString &resolvedOutputFile, const QStringList &inputFiles,
                        Builder *builder, int flags, bool quiet, bool clean) override;
    // The Clang driver's target selection; nothing when GCC is used.
    void clangDriverArguments(ProjectElement *element, const QString &configuration, QStringList &arguments);
    // The precompiled header of the element's project, when it is enabled
    // and one is marked; `fileName` gets its file name as stored.
    ProjectElement *precompiledHeaderOf(ProjectElement *element, const QString &configuration, QString &fileName);
    using ModuleMapping = QMap<QString, QString>;
    // Module name to the object file of its interface: the module the
    // element provides, the modules it imports (directly or not), then
    // gcc_additional_modules; an earlier entry of a name wins.
    void moduleMappings(ProjectElement *element, const QString &configuration, const QString &objectFile,
                        ModuleMapping &mapping);
    // Writes the module-mapper file of the compile into the intermediate
    // directory and answers its path (relative to the element's directory
    // unless `fullPath`); empty when it could not be written completely.
    QString writeModuleMapFile(ProjectElement *element, const QString &configuration, const QString &objectFile,
                               bool fullPath);

    // ---- the properties shown for an element (gccpropertysets.cpp)
    //
    // The GCC and Clang options added to what the standard layer shows;
    // options for cross targets only are left out for the host.

    // The compiler options that C and C++ share.
    void addCompilerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set);
    void addCProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set) override;
    void addCppProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set) override;
    // The precompiled-header flag, when the enclosing project enables them.
    void addHeaderProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set) override;
    void addLinkerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set) override;

    // ---- the generated linker script (gcclinkerscript.cpp)

    // The script of an executable that names none: skipped when the one
    // made earlier is up to date (unless the flags ask for a rebuild),
    // otherwise made by mkld in a step of its own. Answers the script's
    // path, or an empty text when none could be made or the build failed.
    QString linkerScriptStep(ProjectElement *element, const QString &configuration, const QString &outputFile,
                             Builder *builder, int flags);
    // An empty memory-map path means that the segment list is used; an
    // empty placement path that there is no placement file.
    bool linkerScriptUpToDate(ProjectElement *element, const QString &configuration, const QString &memoryMapPath,
                              const QString &sectionPlacementPath, const QString &scriptPath);
    // The mkld command: segments when not empty, else the memory-map file.
    void mkldArguments(ProjectElement *element, const QString &configuration, const QString &memoryMapPath,
                       const QString &segments, const QString &sectionPlacementPath, const QString &scriptPath,
                       QStringList &arguments);

    // ---- link and archive steps (gcclinksteps.cpp)

    // elfdwarfdump's memory-usage report of the executable, with the
    // segments as "NAME,0xSTART,0xSIZE" entries joined by ','.
    void memoryUsageCommand(ProjectElement *element, const QString &configuration, const QString &objectFile,
                            QStringList &arguments);
    // linker_indirect_file_name (a relative name in the project's
    // directory), else the output's intermediate file with the suffix.
    QString indirectFileName(ProjectElement *element, const QString &configuration, const QString &outputFile,
                             const QString &suffix, bool createDirectory);
    // One quoted input a line; with `wholeArchive`, the inputs listed in
    // arm_linker_whole_archive wrapped in whole-archive markers (in the
    // driver's "-Wl," form with `driverForm`). False when the file could not
    // be written (the builder has said why).
    bool writeIndirectFile(ProjectElement *element, const QString &configuration, const QString &path,
                           const QStringList &inputs, Builder *builder, bool wholeArchive, bool driverForm);

    // ---- files a build leaves and a link depends on (gccgeneratedfiles.cpp)

    // Existing module files of a C++ compile with modules on, the kept
    // generated script and indirect file of a link, the kept indirect file
    // of an archive.
    void additionalOutputFiles(ProjectElement *element, const QString &configuration, OutputKind kind,
                               const QString &outputFile, QStringList &files) override;
    // arm_linker_search_path.
    QStringList libraryDirectories(ProjectElement *element, const QString &configuration) override;
    // arm_linker_symbols_files, as one entry.
    void addLinkDependencies(ProjectElement *element, const QString &configuration, QStringList &files) override;

    // ---- preprocessing, syntax checks and code tools (gccpreprocess.cpp)

    QString preprocessFile(ProjectElement *element, const QString &configuration, int flags,
                           const QString &outputName, Builder *builder) override;
    // The preprocess step, with the compiler-driver macros ("$(CC)",
    // "$(CCPP)") when `useDriverMacros`, and the ';'-separated extra options
    // before the source. Answers the output path.
    QString preprocessStep(ProjectElement *element, const QString &configuration, bool listMacros,
                           const QString &outputName, Builder *builder, bool useDriverMacros,
                           const QString &extraOptions);
    QStringList preprocessorArguments(ProjectElement *element, const QString &configuration) override;
    QStringList compilerArguments(ProjectElement *element, const QString &configuration) override;
    bool canCheckSyntax(ProjectElement *element, const QString &configuration) override;
    void checkSyntax(ProjectElement *element, const QString &configuration, Builder *builder) override;

    // ---- C++ modules and the precompiled header (gccmodules.cpp)

    using StandardProjectSystem::scanModuleDependencies;
    // True when the compile steps must be ordered: at once for an enabled
    // precompiled header, after the module scan for enabled modules.
    bool scanModuleDependencies(ProjectElement *project, const QString &configuration, int flags,
                                Builder *builder) override;
    QString elementDisplayName(ProjectElement *element) override;
    QList<ProjectElement *> moduleDependencies(ProjectElement *element, const QString &configuration) override;
    // The recorded dependencies, then the module interfaces it imports.
    QStringList outputDependencies(ProjectElement *element, const QString &configuration, const QString &target,
                                   Builder *builder, bool *damaged = nullptr) override;
    void addForcedIncludeDependencies(ProjectElement *element, const QString &configuration, OutputKind kind,
                                      QStringList &files) override;
    // Only the marked precompiled header of a project that enables it is
    // compiled (as C++ or C after the project); every other header is not.
    OutputKind headerOutputKind(ProjectElement *element, const QString &configuration) override;
    bool isModuleUnit(ProjectElement *element, const QString &configuration);
    // Adds name -> object file for every module the element imports,
    // directly or through other module units, each element walked once.
    void collectModuleImports(ProjectElement *element, const QString &configuration, ModuleMapping &mapping);
    // The first file at or below the element, depth first, marked as the
    // precompiled header; null when none is.
    ProjectElement *findPrecompiledHeader(ProjectElement *element, const QString &configuration);

    // ---- compilation database (gcccompiledatabase.cpp)

    // One entry per C, C++ and assembly file below the element, holding the
    // first command of its compile step.
    void writeCompileCommands(QTextStream &stream, ProjectElement *element, const QString &configuration,
                              bool &first) override;
    // The language server's changes object, with the project answers
    // remembered while it is made, as for a written database.
    QString clangdCompilationDatabaseChanges(ProjectElement *project, const QString &configuration) override;
    // Remembered for projects while a compilation database is written.
    bool isCppProject(ProjectElement *element, const QString &configuration) override;

    // Raw and expanded values of the option and standard properties.
    QString optionValue(ProjectElement *element, GccOption id, const QString &configuration);
    QString standardValue(ProjectElement *element, const char *key, const QString &configuration);

protected:
    // What the module scan found: the module each file provides, and the
    // files whose modules each file imports.
    ModuleNameMap &moduleNameMap() { return m_moduleNames; }
    ModuleRequirementMap &moduleRequirementMap() { return m_moduleDependencies; }

private:
    bool stopped();
    void linkSteps(ProjectElement *element, const QString &configuration, const QString &objectFile,
                   const QString &outputFile, const QStringList &inputs, Builder *builder, int flags);
    // Removal of generated files, link patch, symbols, strips, memory usage
    // and the converted copy, then the end of the step.
    void linkFollowUpSteps(ProjectElement *element, const QString &configuration, const QString &objectFile,
                           const QString &outputFile, const QString &generatedScript, const QString &indirectFile,
                           Builder *builder);
    void archiveSteps(ProjectElement *element, const QString &configuration, const QString &objectFile,
                      const QString &outputFile, const QStringList &inputs, Builder *builder);
    // The inputs on the command line, or the "@" argument of their indirect
    // file (its path in `indirectFile`); false, with the build failed, when
    // that file could not be written.
    bool inputsArguments(ProjectElement *element, const QString &configuration, const QString &outputFile,
                         const QStringList &inputs, Builder *builder, bool link, QStringList &arguments,
                         QString &indirectFile);
    void createOptionProperties();
    void adjustInheritedProperties(const QString &toolchainDirectory, bool removeUnusedSymbols, bool linkerMapFile);
    void createBuildMacros();
    // A registered definition of the standard project system, by key.
    PropertyClass *inheritedProperty(const QString &key) const;

    QString m_executableExtension;
    GccOptionProperties m_options;
    std::vector<std::unique_ptr<MacroPropertyClass>> m_buildMacros;
    // C++ module state, filled by the module scan of a build.
    // While a compilation database is written or a build runs: the answers
    // about each project that every file's command asks again (its
    // precompiled header, whether it is a C++ project), so that the walks
    // over the project run once per project rather than once per file. A
    // change that makes the build forget what it read
    // (buildMemoGeneration) empties them too.
    struct ProjectAnswers
    {
        QHash<ProjectElement *, ProjectElement *> precompiledHeaders;
        QHash<ProjectElement *, bool> cppProjects;
        QString configuration; // the one they hold for
    };
    ProjectAnswers m_projectAnswers;
    int m_projectAnswerUsers = 0;
    quint64 m_projectAnswersGeneration = 0;
    ProjectAnswers *rememberedProjectAnswers(const QString &configuration);
    // Holds the answers from construction to destruction (nested uses share them).
    class ProjectAnswerUse;
    ModuleRequirementMap m_moduleDependencies;
    ModuleNameMap m_moduleNames;
    QSet<ProjectElement *> m_visited;
};

// The path with a trailing ".o" replaced by the suffix, or with the suffix
// appended when it does not end in ".o" (directory names are never touched).
QString withObjectSuffixReplaced(const QString &path, const QString &suffix);
