#pragma once

#include "projectsystems/gcc/gccprojectsystem.h"
#include "projectsystems/toolchain/platformprojectsystem.h"
#include "projectsystems/toolchain/toolchainoptionproperties.h"

#include <initializer_list>
#include <memory>
#include <vector>

class MacroPropertyClass;
class MemoryMap;

// Carries no data and no operations; marks project systems whose tool chain
// accepts Clang's command lines.
class ClangCompatibility
{
};

// The project system of the IDE's own cross tool chain. On top of the GCC
// project system it drives the compiler front ends directly, chooses between
// the GNU, LLVM and own ("Varnel") linkers and adds link-time optimisation,
// runtime-library and debugger settings. Everything that depends on the
// target processor is asked of the platform part that platform() answers; a
// concrete project system (the ARM one) supplies it.
//
// A project that sets use_external_gcc to "Yes" falls back to the GCC
// project system's behaviour wherever the tool chain has its own.
//
// The platform interface names its slots after what they do; the operations
// here keep the project-system names: defaultPlatformName/targetCode ask
// platformName/platformCode, upgradeProject/upgradeValue ask
// upgradeElement/upgradePath, additionalLinkerInputs asks
// adjustGroupLibraries, executableLinkFile asks cmseImportLibraryFileName,
// platformUpToDate asks checkLinkerScriptPropertiesUnchanged, and the
// archiver and registered property sets ask addLibraryProperties and
// addDebuggerProperties.
class ZorvikGCCProjectSystem : public GCCProjectSystem, public ClangCompatibility
{
public:
    // The macro table, the project-template files, the load-file type names
    // and the standard flag, passed on to the GCC project system with the
    // cross tool chain's defaults.
    ZorvikGCCProjectSystem(MacroTable *macros, const QString &templatesFiles, const QStringList &loadFileTypes,
                           bool standardFlag);
    ~ZorvikGCCProjectSystem() override;

    // ---- definitions

    const PropertyClass *option(ToolchainOption id) const { return m_options.definition(id); }
    using GCCProjectSystem::option;
    const QStringList &padSectionKinds() const { return m_options.padSectionKinds(); }
    const QStringList &alignSectionKinds() const { return m_options.alignSectionKinds(); }
    const std::vector<std::unique_ptr<PropertyClass>> &padSectionProperties() const
    {
        return m_options.padSectionProperties();
    }
    const std::vector<std::unique_ptr<PropertyClass>> &alignSectionProperties() const
    {
        return m_options.alignSectionProperties();
    }
    // LibExt, LibArch, LibEndianExt, AS, CC1, CLANG, CC1PLUS, LD, LIBLTO, LTO1.
    const std::vector<std::unique_ptr<MacroPropertyClass>> &toolchainBuildMacros() const { return m_buildMacros; }

    // ---- the fall-back to the GCC project system

    // use_external_gcc, respectively use_compiler_driver, is exactly "Yes".
    bool useExternalGcc(ProjectElement *element, const QString &configuration);
    bool useCompilerDriver(ProjectElement *element, const QString &configuration);

    // ---- the platform part

    // Asked anew for every question; never null.
    virtual PlatformProjectSystem *platform(ProjectElement *element, const QString &configuration) = 0;

    // ---- names, tool macros and platform answers

    QString executableFileExtension(ProjectElement *element, const QString &configuration) override;
    void upgradeProject(ProjectElement *element) override;
    QString upgradeValue(const QString &value) override;
    // The target's platform name ("ARM"), asked of the platform part.
    QString defaultPlatformName(ProjectElement *element, const QString &configuration) override;
    int targetCode(ProjectElement *element, const QString &configuration) override;
    void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) override;
    // Null when the file holds no register description for the target.
    virtual std::unique_ptr<MemoryMap> loadRegisterDefinitions(ProjectElement *element,
                                                               const QString &configuration,
                                                               const QString &fileName);
    // The standard layer's libraries of the element's group and additional
    // files, as the platform adjusts them in place.
    QStringList additionalLinkerInputs(ProjectElement *element, const QString &configuration) override;
    // The secure-gateway import library the link writes, as an absolute
    // path; empty when there is none.
    QString executableLinkFile(ProjectElement *element, const QString &configuration) override;
    // The own linker cannot link without a script: it takes the named one
    // even when link_use_linker_script_file is not "Yes".
    bool alwaysUsesLinkerScript(ProjectElement *element, const QString &configuration) override;
    bool platformUpToDate(ProjectElement *element, const QString &configuration, const QDateTime &since,
                          Builder *builder) override;
    bool usesGccFrontEnd(ProjectElement *element, const QString &configuration) override;
    bool usesRanlib(ProjectElement *element, const QString &configuration) override;
    bool propertyValueIfSet(ProjectElement *element, const PropertyClass *definition, const QString &configuration,
                            QString &value) override;

    // ---- the properties shown for an element

    // Each asks the platform part and the layer below first. C++ files and
    // headers get the GCC layer's sets unchanged: the tool chain's compiler
    // options are offered on C files and projects only.
    void addCProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set) override;
    void addAssemblerProperties(ProjectElement *element, const QString &configuration,
                                PropertyClassSet &set) override;
    void addLinkerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set) override;
    void addArchiverProperties(ProjectElement *element, const QString &configuration,
                               PropertyClassSet &set) override;
    // The standard layer's sets for the project type (whose per-tool sets
    // are this layer's), then the two switches for the project types the
    // tool chain builds.
    void addProjectTypeProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set,
                                  const QString &projectType) override;
    void addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                 PropertyClassSet &set) override;
    // The externally built projects' tool-chain definitions.
    void addToolChainProperties(ProjectElement *element, const QString &configuration,
                                PropertyClassSet &set) override;

    // ---- build steps of the own front ends and assemblers
    //
    // With use_external_gcc or use_compiler_driver "Yes" every operation
    // below that has a GCC-layer counterpart hands the work to it.

    // C and C++ files are compiled by cc1/cc1plus (then assembled) or by
    // Clang's -cc1 front end, assembly files by the own, the GNU or Clang's
    // assembler, executables linked by the GNU, the LLVM or the own linker,
    // libraries archived by ar. The platform part is asked first whether it
    // builds the element at all (not for an archive).
    bool toolBuildSteps(ProjectElement *element, const QString &configuration, OutputKind kind,
                        const QString &outputFile, const QString &resolvedOutputFile, const QStringList &inputFiles,
                        Builder *builder, int flags, bool quiet, bool clean) override;

    // ---- argument lists of the own front ends (toolchainfrontendarguments.cpp)
    //
    // Each appends to the caller's list in a fixed order; `gcc` chooses
    // GCC's programs over Clang's.

    // The C front end and its fixed options; with `cFile` false, the
    // assembler-with-preprocessor form.
    void cc1Arguments(bool gcc, ProjectElement *element, const QString &configuration, QStringList &arguments,
                      bool cFile);
    void cc1plusArguments(bool gcc, ProjectElement *element, const QString &configuration, QStringList &arguments);
    // Clang's GNU-compatibility version ("Auto" is the tool chain's own).
    void gnucVersionArguments(ProjectElement *element, const QString &configuration, QStringList &arguments);
    // Standard-include suppression, include directories, definitions and,
    // for a non-empty dependency target, the dependency-file options
    // (creating that file's directory unless `noDirectoryCreation`).
    void includeAndDefinitionArguments(bool gcc, ProjectElement *element, const QString &configuration,
                                       OutputKind kind, const QString &dependencyTarget, QStringList &arguments,
                                       bool absolutePaths, bool noDirectoryCreation);
    void compilerCodeGenerationArguments(bool gcc, ProjectElement *element, const QString &configuration,
                                         QStringList &arguments);
    // The tool-property options and the user's additional options (texts
    // and files); stops at an options file that cannot be read, which the
    // reader has reported through the builder, and answers false then.
    bool additionalOptionArguments(bool gcc, ProjectElement *element, const QString &configuration,
                                   OutputKind kind, QStringList &arguments, Builder *builder);
    void assemblerToolArguments(bool gcc, ProjectElement *element, const QString &configuration,
                                QStringList &arguments);
    // A relative path normalised below the base; an absolute one unchanged.
    static QString absolutePathOf(const QString &path, const QString &base);

    // ---- the link (toolchainlinksteps.cpp, toolchainlinktimeoptimization.cpp,
    //      toolchainvarnellinker.cpp) and the archive (toolchainarchivesteps.cpp)

    // The platform's "name=value" definitions, then those that select the
    // runtime's printf and scanf and, for C++, __dso_handle; none with
    // link_supply_library_linker_symbols "No".
    QStringList linkerSymbolDefinitions(ProjectElement *element, const QString &configuration) override;
    // The own linker's memory regions, section handling, map and log file
    // options; the map and log file are named after objectFile.
    void varnelLinkerArguments(ProjectElement *element, const QString &configuration, const QString &objectFile,
                               QStringList &arguments);
    // The own linker always writes a map file (".htm" or ".map" beside the
    // output); the others as the standard layer says.
    bool mapFilePath(ProjectElement *element, const QString &configuration, const QString &outputFile,
                     QString &mapFile) override;
    // Only the own linker writes a log file, when asked to.
    bool linkerLogFile(ProjectElement *element, const QString &configuration, QString &path) override;
    // The compiler driver's options of the own tool chain (with
    // use_compiler_driver "Yes"), then always the platform's; false when the
    // platform refuses the step.
    bool driverArguments(ProjectElement *element, const QString &configuration, OutputKind kind,
                         const QString &objectFile, QStringList &arguments, Builder *builder) override;
    // The kept intermediate files of the own tools' steps that exist; the
    // GCC layer's answer with an external GCC or the compiler driver.
    void additionalOutputFiles(ProjectElement *element, const QString &configuration, OutputKind kind,
                               const QString &outputFile, QStringList &files) override;

    // ---- output names (toolchainoutputnames.cpp)

    // C and C++ objects of Clang with link-time optimisation are bitcode
    // files ("$(OBJ)" becomes ".bc"); the project's precompiled header is
    // compiled beside itself (".gch" for GCC, ".pch" for Clang).
    QString outputFilePath(OutputKind kind, ProjectElement *element, const QString &configuration,
                           bool makeAbsolute) override;
    using StandardProjectSystem::outputFilePath;
    // Clang's interface of a module unit: its object file's trailing ".o"
    // (or, for a bitcode object, its whole name) with ".pcm".
    QString moduleOutputFileName(ProjectElement *element, const QString &configuration) override;
    bool usesModuleMapper(ProjectElement *element, const QString &configuration) override;

    // ---- one-off work on a source file (toolchainpreprocess.cpp)

    QString preprocessFile(ProjectElement *element, const QString &configuration, int flags,
                           const QString &outputName, Builder *builder) override;
    // Always the GCC form, never dependency-file options.
    QStringList preprocessorArguments(ProjectElement *element, const QString &configuration) override;
    QStringList compilerArguments(ProjectElement *element, const QString &configuration) override;
    void checkSyntax(ProjectElement *element, const QString &configuration, Builder *builder) override;
    void preprocessorOptionArguments(ProjectElement *element, const QString &configuration, OutputKind kind,
                                     const QString &objectFile, QStringList &arguments,
                                     bool noDirectoryCreation) override;

private:
    void createOptionProperties();
    void createBuildMacros();
    bool isYes(ProjectElement *element, ToolchainOption id, const QString &configuration);
    // Removal is by definition, whoever added it.
    void removeStandardProperties(PropertyClassSet &set, std::initializer_list<const char *> keys) const;

    // One element's build-step call: its parameters and what every step shares.
    struct StepCall;
    void compileSteps(StepCall &call);
    void compileFrontEndArguments(StepCall &call, QStringList &arguments, const QString &source);
    bool preprocessBeforeCompile(StepCall &call, QStringList &arguments, QString &source);
    // False when the build ended at one of its checkpoints.
    bool compileAfterFrontEnd(StepCall &call, const QString &assemblyFile);
    void compileAssembleStep(StepCall &call, const QString &assemblyFile, bool deleteAssembly);
    void listingStep(StepCall &call);
    void assembleSteps(StepCall &call);
    bool assemblePreprocessStep(StepCall &call, const QString &preprocessed);
    void assembleCommand(StepCall &call, const QString &preprocessed, bool preprocessAssembly);
    // False when the build ended at the renaming.
    bool sectionRenameSteps(StepCall &call);
    // The "-mtext=" ... arguments, or the "--rename-section" pairs, of the
    // section names that differ from their defaults.
    QStringList changedSectionNames(ProjectElement *element, const QString &configuration);
    QString toolchainValue(ProjectElement *element, ToolchainOption id, const QString &configuration);
    bool buildEnded();

    // What one link call carries from step to step.
    struct LinkCall;
    void ownLinkSteps(StepCall &call, const QStringList &inputs, int flags);
    void appendStandardLibraries(StepCall &call, QStringList &inputs);
    // False when the link ends here (the build failed or stopped).
    bool writeLinkIndirectFile(StepCall &call, LinkCall &link);
    bool linkerScript(StepCall &call, LinkCall &link, int flags);
    bool linkCommand(StepCall &call, LinkCall &link);
    void afterLink(StepCall &call, const LinkCall &link);
    // The optimised object of the link's inputs; false when the call ends.
    bool linkTimeOptimization(StepCall &call, LinkCall &link);
    bool gccLinkTimeOptimization(StepCall &call, LinkCall &link, const QString &assembly, const QString &object,
                                 const QString &linkIndirect);
    bool clangLinkTimeOptimization(StepCall &call, LinkCall &link, const QString &assembly, const QString &object,
                                   const QString &linkIndirect);
    void ownArchiveSteps(StepCall &call, const QStringList &inputs);
    void driverCompileArguments(ProjectElement *element, const QString &configuration, QStringList &arguments);
    void driverLinkArguments(ProjectElement *element, const QString &configuration, const QString &objectFile,
                             QStringList &arguments);
    void ownIntermediateFiles(ProjectElement *element, const QString &configuration, OutputKind kind,
                              const QString &outputFile, QStringList &files);
    // The options of the loaded tool-property file's assembler
    // definitions, for the variant; nothing when no file is loaded.
    void assemblerToolPropertyOptions(bool gcc, ProjectElement *element, const QString &configuration,
                                      QStringList &arguments);

    ToolchainOptionProperties m_options;
    std::vector<std::unique_ptr<MacroPropertyClass>> m_buildMacros;
};
