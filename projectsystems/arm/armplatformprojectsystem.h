#pragma once

#include "projectsystems/arm/armnames.h"
#include "projectsystems/toolchain/platformprojectsystem.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class ARMPlatformHost;
class MacroPropertyClass;
class ProjectSystem;
class PropertyClass;

// The ARM half of the ARM project system: it owns every ARM property
// definition (the ARM option table), the ARM build-macro definitions and the
// defaults ARM projects give to the lower layers' definitions, registers them
// with its project system, and answers the tool chain's platform questions.
//
// Definitions are registered by key; two definitions share the key
// "arm_linker_stack_size" (the User/System mode stack of the classic cores and
// the main stack of the M profile), and the name table ends with the second.
// The seven debugger copies share their keys with the code-generation
// definitions they copy and are never registered.
class ARMPlatformProjectSystem : public PlatformProjectSystem
{
public:
    // One slot per owned definition, in the order the part keeps them.
    enum Definition : int {
        Architecture,
        CoreType,
        Endian,
        FPUType,
        AdvancedSIMDType,
        AdvancedSIMDAutoVectorize,
        FPABI,
        ABI,
        InstructionSet,
        CM0HasSmallMultiplier,
        V7HasDivideInstructions,
        V8MHasCMSE,
        V8MHasDSP,
        V81MMVEType,
        V81MHasPACBTI,
        V8AArchitectureExtension,
        V8AHasCRC,
        V8AHasCrypto,
        V8AHasFP16,
        V8AHasFP16FML,
        V8AHasBF16,
        V8AHasI8MM,
        UnalignedAccess,
        TLSModel,
        FP16Format,
        ARM64ABI,
        ARM64CodeModel,
        ARM64OutlineAtomics,
        ARM64StrictAlign,
        DebuggerInstructionSet,
        DebuggerArchitecture,
        DebuggerCoreType,
        DebuggerEndian,
        DebuggerFPUType,
        DebuggerV8MHasCMSE,
        DebuggerV81MMVEType,
        DebugIOImplementation,
        DisplayDCC,
        AlternativeLDRDisassembly,
        CoprocessorDisassembly,
        HasMonitorMode,
        HasHypervisorMode,
        HasVectorCatch,
        LongCalls,
        LibraryInstructionSet,
        LibraryOptimization,
        LibraryArchitecture,
        UserSystemStackSize,
        IRQStackSize,
        FIQStackSize,
        SupervisorStackSize,
        AbortStackSize,
        UndefinedStackSize,
        HeapSize,
        LinkDebugIOType,
        MainStackSize,
        ProcessStackSize,
        CMSEImportLibraryFileName,
        CheckCMSEImportLibraryFileName,
        ClangMergeGlobals,
        StackOverflowPrevention,
        TargetDeviceName,
        DefinitionCount
    };
    enum BuildMacro : int { CoreTypeMacro, ArchMacro, FPUMacro, FPU2Macro, FPU3Macro, EndianMacro, FPABIMacro,
                            DeviceNameMacro, BuildMacroCount };

    // The host's project system must already hold the lower layers'
    // definitions: they become the keys of the platform defaults.
    ARMPlatformProjectSystem(ARMPlatformHost *host, bool cortexMOnly);
    ~ARMPlatformProjectSystem() override;
    ARMPlatformProjectSystem(const ARMPlatformProjectSystem &) = delete;
    ARMPlatformProjectSystem &operator=(const ARMPlatformProjectSystem &) = delete;

    bool cortexMOnly() const { return m_cortexMOnly; }
    const PropertyClass *definition(Definition which) const { return m_definitions[which].get(); }
    PropertyClass *definition(Definition which) { return m_definitions[which].get(); }
    const MacroPropertyClass *buildMacro(BuildMacro which) const { return m_buildMacros[which].get(); }
    // Lower-layer definition -> the default text ARM projects give it.
    const QMap<PropertyClass *, QString> &platformDefaults() const { return m_platformDefaults; }

    // Makes every platform default the default of its definition; the ARM
    // project system calls it once, right after constructing the part.
    void applyPlatformDefaults();

    // The architecture of the element: its core's, when the core type names
    // a core, else the one the architecture property names (0 for none).
    ARMArchitecture architecture(ProjectElement *element, const QString &configuration);
    ARMCoreType coreType(ProjectElement *element, const QString &configuration);

    // After arm_core_type was set for the element: writes the core's
    // architecture into arm_architecture and replaces an instruction set of
    // "None" by "ARM" or "Thumb". A value that names no core changes nothing.
    // The ARM project system calls it from its property setter.
    void completeCoreType(ProjectElement *element, const QString &configuration);

    // ---- option queries: values as stored (no macro expansion), compared
    // exactly; texts outside the choices fall to the "otherwise" answer.

    bool isBigEndian(ProjectElement *element, const QString &configuration);
    bool isBE8(ProjectElement *element, const QString &configuration);
    // "Soft" for v4T, v6M and v8M_Baseline without reading the property; the
    // value otherwise, "None" read as "Soft".
    QString floatingPointABI(ProjectElement *element, const QString &configuration, int architecture);
    QString instructionSet(ProjectElement *element, const QString &configuration);
    bool hasFPU(ProjectElement *element, const QString &configuration);
    bool hasD16FPU(ProjectElement *element, const QString &configuration);
    bool hasSinglePrecisionFPU(ProjectElement *element, const QString &configuration);
    bool hasCMSE(ProjectElement *element, const QString &configuration);
    bool hasMVE(ProjectElement *element, const QString &configuration);
    bool hasMonitorMode(ProjectElement *element, const QString &configuration);
    bool hasHypervisorMode(ProjectElement *element, const QString &configuration);
    bool hasVectorCatch(ProjectElement *element, const QString &configuration);
    bool displayDCC(ProjectElement *element, const QString &configuration);
    bool useAlternativeLDRDisassembly(ProjectElement *element, const QString &configuration);
    QString debugIOImplementation(ProjectElement *element, const QString &configuration);
    QString coprocessorDisassembly(ProjectElement *element, const QString &configuration);
    // Through the project system's (virtual) setter, so that whatever it
    // derives from the core follows.
    void setCoreType(ProjectElement *element, const QString &configuration, const QString &value);
    bool isCoreTypeChoice(const QString &name) const;
    // False when arm_unaligned_access holds no answer ("None" or an unknown
    // text); otherwise true, with allowed set ("Auto" decides by architecture).
    bool unalignedAccess(ProjectElement *element, const QString &configuration, bool &allowed);

    // ---- argument builders

    // Processor, byte order, floating-point ABI, procedure-call ABI and FPU;
    // full picks "-mcpu=" over "-march=" and adds "-mabi=".
    void gccProcessorArgs(ProjectElement *element, const QString &configuration, QStringList &arguments, bool full);
    // The complete GCC target arguments; extends "-march="/"-mcpu=" entries
    // already in the list. full adds the code-generation options.
    void gccTargetArgs(ProjectElement *element, const QString &configuration, QStringList &arguments, bool full);
    // Clang's internal (-cc1/-cc1as) form: triple, CPU and target features;
    // full adds the floating-point ABI options and "-mcmse".
    void clangTargetArgs(ProjectElement *element, const QString &configuration, QStringList &arguments, bool full);
    // The floating-point and Advanced SIMD features, each to follow a
    // "-target-feature"; may hold a feature twice.
    QStringList clangFloatingPointFeatures(ProjectElement *element, const QString &configuration);

    // ---- platform interface

    // With cortexMOnly, refuses (and reports in a step of its own) every
    // element whose architecture is not of the M profile.
    bool checkCapability(ProjectElement *element, const QString &configuration, Builder *builder) override;
    // Whether any ARM property that goes into the generated linker script
    // (stack sizes, heap size, debug I/O) changed after since.
    bool checkLinkerScriptPropertiesUnchanged(ProjectElement *element, const QString &configuration,
                                              const QDateTime &since, Builder *builder) override;
    bool appendRuntimeLibraries(ProjectElement *element, const QString &configuration,
                                const QString &libraryDirectory, QStringList &libraries) override;
    QStringList linkerSymbolDefinitions(ProjectElement *element, const QString &configuration) override;
    void appendLinkerArgs(ProjectElement *element, const QString &configuration, QStringList &arguments) override;
    void appendCompilerTargetArgs(bool gcc, ProjectElement *element, const QString &configuration,
                                  QStringList &arguments) override;
    void appendAssemblerTargetArgs(bool gcc, ProjectElement *element, const QString &configuration,
                                   QStringList &arguments) override;
    void appendPreprocessorTargetArgs(bool gcc, ProjectElement *element, const QString &configuration,
                                      QStringList &arguments) override;
    void appendPredefinedMacroArgs(ProjectElement *element, const QString &configuration,
                                   QStringList &arguments) override;
    void appendLinkTimeOptimizationArgs(bool flag, ProjectElement *element, const QString &configuration,
                                        QStringList &arguments) override;
    bool appendCompilerDriverArgs(ProjectElement *element, const QString &configuration, int outputKind,
                                  QStringList &arguments, Builder *builder) override;
    void appendCodeAnalysisArgs(ProjectElement *element, const QString &configuration,
                                QStringList &arguments) override;
    QString platformName(ProjectElement *) override { return QStringLiteral("ARM"); }
    // The category of the registered properties that belong to ARM targets.
    int platformCode(ProjectElement *) override { return 8; }

    // The definitions that apply to an element (by architecture, core and
    // instruction set).
    void addAssemblerProperties(ProjectElement *element, const QString &configuration,
                                PropertyClassSet &set) override;
    void addCompilerProperties(ProjectElement *element, const QString &configuration,
                               PropertyClassSet &set) override;
    void addLinkerProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set) override;
    void addLibraryProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set) override;
    void addDebuggerProperties(ProjectElement *element, const QString &configuration,
                               PropertyClassSet &set) override;
    void addExternalBuildProperties(ProjectElement *element, const QString &configuration,
                                    PropertyClassSet &set) override;

    // The GCC target, version and prefix, the ARM macros and the runtime
    // library variant suffix LibExt. The element may be null.
    void addToolMacros(ProjectElement *element, const QString &configuration, MacroMap &macros) override;
    // Switches the installation's memory-and-flash library to its small variant.
    void adjustGroupLibraries(ProjectElement *element, const QString &configuration,
                              QStringList &libraries) override;
    // A readable description of the runtime library variant the element links.
    QString libraryConfigurationName(ProjectElement *element, const QString &configuration) override;

    QString cmseImportLibraryFileName(ProjectElement *element, const QString &configuration,
                                      bool absolute) override;
    // Moves texts that still name the old library folder to its new place.
    void upgradeElement(ProjectElement *element) override;
    QString upgradePath(const QString &text) override;
    // ".axf" for projects built with an external GCC, else ".elf".
    QString executableExtension(ProjectElement *element, const QString &configuration) override;
    // The SVD file's device with the Cortex-M core groups it lacks (also at
    // the non-secure aliases when the project has CMSE), addresses
    // resolved; a new document the caller owns, or null when the file
    // cannot be loaded. The core comes from the file, not the project.
    MemoryMap *loadRegisterDefinitions(ProjectElement *element, const QString &configuration,
                                       const QString &fileName) override;

private:
    void createDefinitions();
    void createBuildMacros();
    void fillPlatformDefaults();
    QString value(ProjectElement *element, Definition which, const QString &configuration);
    bool isYes(ProjectElement *element, Definition which, const QString &configuration);
    // A lower layer's value, read through the project system's name table;
    // empty when no layer registered the key.
    QString layerValue(ProjectElement *element, const QString &key, const QString &configuration);
    // The same through the lower layer's own definition, for values that a
    // layer keeps out of the name table (the linker choice); the name table
    // when no layer has one.
    QString ownLayerValue(ProjectElement *element, const QString &key, const QString &configuration);
    // "-D__HEAP_SIZE__=" with the heap size ("0" when empty); empty for "None".
    QString heapSizeDefinition(ProjectElement *element, const QString &configuration);
    void appendClangFloatingPointABI(ProjectElement *element, const QString &configuration, const QString &abi,
                                     QStringList &arguments);
    void appendClangArchitectureFeatures(ProjectElement *element, const QString &configuration,
                                         ARMArchitecture architecture, bool full, QStringList &arguments);
    void extendArchitectureArgument(ProjectElement *element, const QString &configuration,
                                    QStringList &arguments);
    void extendCoreArgument(ProjectElement *element, const QString &configuration, QStringList &arguments);
    void appendCompilerDriverLinkArgs(ProjectElement *element, const QString &configuration,
                                      QStringList &arguments);
    // The instruction set the runtime libraries are built for.
    QString libraryInstructionSet(ProjectElement *element, const QString &configuration);
    // The architecture whose runtime library variant is linked.
    ARMArchitecture libraryArchitecture(ProjectElement *element, const QString &configuration);
    void addLibraryVariantMacros(ProjectElement *element, const QString &configuration, MacroMap &macros);

    QMap<PropertyClass *, QString> m_platformDefaults;
    ARMPlatformHost *m_host;
    ProjectSystem *m_projectSystem;
    bool m_cortexMOnly;
    std::array<std::unique_ptr<PropertyClass>, DefinitionCount> m_definitions;
    std::array<std::unique_ptr<MacroPropertyClass>, BuildMacroCount> m_buildMacros;
};
