#pragma once

#include "projectsystems/arm/armnames.h"
#include "projectsystems/toolchain/platformprojectsystem.h"

#include <QMap>
#include <QString>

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

    // ---- platform interface

    // With cortexMOnly, refuses (and reports in a step of its own) every
    // element whose architecture is not of the M profile.
    bool checkCapability(ProjectElement *element, const QString &configuration, Builder *builder) override;
    // Whether any ARM property that goes into the generated linker script
    // (stack sizes, heap size, debug I/O) changed after since.
    bool checkLinkerScriptPropertiesUnchanged(ProjectElement *element, const QString &configuration,
                                              const QDateTime &since, Builder *builder) override;
    QString platformName(ProjectElement *) override { return QStringLiteral("ARM"); }
    int platformCode(ProjectElement *) override { return 8; }

private:
    void createDefinitions();
    void createBuildMacros();
    void fillPlatformDefaults();
    QString value(ProjectElement *element, Definition which, const QString &configuration);

    QMap<PropertyClass *, QString> m_platformDefaults;
    ARMPlatformHost *m_host;
    ProjectSystem *m_projectSystem;
    bool m_cortexMOnly;
    std::array<std::unique_ptr<PropertyClass>, DefinitionCount> m_definitions;
    std::array<std::unique_ptr<MacroPropertyClass>, BuildMacroCount> m_buildMacros;
};
