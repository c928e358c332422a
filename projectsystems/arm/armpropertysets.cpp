// The ARM definitions that apply to an element, per tool. The tool chain
// asks for these before (tools) or after (debugger, external builds) it adds
// its own members.

#include "projectsystems/arm/armplatformprojectsystem.h"

#include "project/projectsystem.h"

#include <initializer_list>
#include <vector>

namespace {

using D = ARMPlatformProjectSystem::Definition;

// Works on any iterable of definitions, so both the braced lists of insertAll and the vector of
// assemblerArchitectureMembers can use it. A definition the part does not have comes back as null
// and is skipped, so a null member never gets into the set.
template<typename Definitions>
void insertRange(const ARMPlatformProjectSystem &part, PropertyClassSet &set, const Definitions &which)
{
    for (D definition : which) {
        if (const PropertyClass *member = part.definition(definition))
            set.insert(member);
    }
}

// A braced list cannot deduce the template parameter of insertRange; this overload names the type
// so that callers can write their members in braces.
void insertAll(const ARMPlatformProjectSystem &part, PropertyClassSet &set, std::initializer_list<D> which)
{
    insertRange(part, set, which);
}

// The assembler members that depend on the architecture.
std::vector<D> assemblerArchitectureMembers(ARMArchitecture architecture)
{
    using P = ARMPlatformProjectSystem;
    switch (architecture) {
    case ARMArchitectureUnknown:
        return {P::InstructionSet, P::FPABI};
    case ARMv4T:
        return {P::InstructionSet};
    case ARMv5TE:
    case ARMv6:
        return {P::InstructionSet, P::FPUType, P::FPABI};
    // These two add nothing of their own, so the element keeps just the common members that
    // addAssemblerProperties inserts.
    case ARMv6T2:
    case ARMv6M:
        return {};
    case ARMv7M:
    case ARMv7EM:
        return {P::FPUType, P::FPABI};
    case ARMv7R:
        return {P::InstructionSet, P::FPUType, P::FPABI, P::V7HasDivideInstructions};
    case ARMv7A:
        return {P::InstructionSet,   P::FPUType, P::FPABI, P::V7HasDivideInstructions, P::AdvancedSIMDType,
                P::AdvancedSIMDAutoVectorize};
    case ARMv8A:
        return {P::InstructionSet, P::FPUType,    P::FPABI,      P::AdvancedSIMDType, P::AdvancedSIMDAutoVectorize,
                P::V8AArchitectureExtension, P::V8AHasCRC, P::V8AHasCrypto, P::V8AHasFP16, P::V8AHasFP16FML,
                P::V8AHasBF16, P::V8AHasI8MM};
    case ARMv8R:
        return {P::InstructionSet, P::FPUType, P::FPABI, P::AdvancedSIMDType, P::AdvancedSIMDAutoVectorize};
    case ARMv8M_Baseline:
        return {P::V8MHasCMSE};
    case ARMv8M_Mainline:
        return {P::FPUType, P::FPABI, P::V8MHasCMSE, P::V8MHasDSP};
    case ARMv81M_Mainline:
        return {P::FPUType, P::FPABI, P::V8MHasCMSE, P::V8MHasDSP, P::V81MMVEType, P::V81MHasPACBTI};
    }
    // Reached by a value that has no case above; it then counts as having no architecture-specific
    // members.
    return {};
}

} // namespace

// The 64-bit instruction set is tested first and ends the function, because it replaces the whole
// 32-bit selection: neither the common members below nor the per-architecture ones are added for
// it.
void ARMPlatformProjectSystem::addAssemblerProperties(ProjectElement *element, const QString &configuration,
                                                      PropertyClassSet &set)
{
    if (value(element, InstructionSet, configuration) == QLatin1String("ARM64")) {
        insertAll(*this, set, {InstructionSet, CoreType, ARM64StrictAlign});
        return;
    }
    insertAll(*this, set, {ABI, Architecture, CoreType, Endian, FP16Format, TLSModel, UnalignedAccess});
    // For example, ARMv7EM adds FPUType and FPABI to the seven common members, which makes nine;
    // ARMv6M stays at seven.
    insertRange(*this, set, assemblerArchitectureMembers(architecture(element, configuration)));
}

void ARMPlatformProjectSystem::addCompilerProperties(ProjectElement *element, const QString &configuration,
                                                     PropertyClassSet &set)
{
    // This function does not insert UnalignedAccess itself. The erase acts on what the set already
    // holds, such as the member from addAssemblerProperties, so running that function afterwards
    // would bring it back.
    if (layerValue(element, QStringLiteral("use_external_gcc"), configuration) == QLatin1String("Yes"))
        set.erase(definition(UnalignedAccess));
    else
        insertAll(*this, set, {LongCalls});
    const ARMCoreType core = coreType(element, configuration);
    // The core decides here, not the architecture: a project that sets just ARMv6M and no core is
    // not offered the multiplier choice.
    if (core == CortexM0 || core == CortexM0Plus || core == CortexM1)
        insertAll(*this, set, {CM0HasSmallMultiplier});
    insertAll(*this, set, {ClangMergeGlobals});
}

void ARMPlatformProjectSystem::addLinkerProperties(ProjectElement *element, const QString &configuration,
                                                   PropertyClassSet &set)
{
    if (layerValue(element, QStringLiteral("use_external_gcc"), configuration) != QLatin1String("Yes"))
        insertAll(*this, set, {LibraryOptimization, LibraryArchitecture, LinkDebugIOType});
    // The stack members chosen here are the ones linkerSymbolDefinitions reads for its stack
    // symbols, so a change to one side has to be matched on the other.
    switch (architecture(element, configuration)) {
    case ARMv8M_Baseline:
    case ARMv8M_Mainline:
    case ARMv81M_Mainline:
        insertAll(*this, set, {MainStackSize, ProcessStackSize});
        // The import-library file names apply just when CMSE is switched on, and CMSE is looked at
        // for the v8-M architectures alone.
        if (isYes(element, V8MHasCMSE, configuration))
            insertAll(*this, set, {CMSEImportLibraryFileName, CheckCMSEImportLibraryFileName});
        break;
    case ARMv6M:
    case ARMv7M:
    case ARMv7EM:
        insertAll(*this, set, {MainStackSize, ProcessStackSize});
        break;
    // Whatever is not listed above lands here, including an unknown architecture, and gets the
    // stack layout with one stack per processor mode.
    default:
        insertAll(*this, set, {LibraryInstructionSet, UserSystemStackSize});
        // ARM64 has no such banked modes; linkerSymbolDefinitions leaves out the same five symbols
        // for it.
        if (value(element, InstructionSet, configuration) != QLatin1String("ARM64"))
            insertAll(*this, set,
                      {IRQStackSize, FIQStackSize, SupervisorStackSize, AbortStackSize, UndefinedStackSize});
        break;
    }
    insertAll(*this, set, {HeapSize});
}

void ARMPlatformProjectSystem::addLibraryProperties(ProjectElement *, const QString &, PropertyClassSet &set)
{
    insertAll(*this, set, {LibraryOptimization});
}

void ARMPlatformProjectSystem::addDebuggerProperties(ProjectElement *, const QString &, PropertyClassSet &set)
{
    insertAll(*this, set,
              {DebugIOImplementation, DisplayDCC, AlternativeLDRDisassembly, CoprocessorDisassembly, HasMonitorMode,
               HasHypervisorMode, HasVectorCatch, TargetDeviceName});
}

void ARMPlatformProjectSystem::addExternalBuildProperties(ProjectElement *element, const QString &configuration,
                                                          PropertyClassSet &set)
{
    // DebuggerArchitecture is inserted unconditionally, as its value selects the additional
    // members below.
    insertAll(*this, set,
              {DebuggerInstructionSet, DebuggerArchitecture, DebuggerEndian, DebuggerCoreType, DebuggerFPUType});
    // An externally built image states its architecture; its core type is
    // not consulted.
    switch (armArchitectureFromName(value(element, DebuggerArchitecture, configuration))) {
    case ARMv8M_Mainline:
        insertAll(*this, set, {DebuggerV8MHasCMSE});
        break;
    case ARMv81M_Mainline:
        insertAll(*this, set, {DebuggerV81MMVEType, DebuggerV8MHasCMSE});
        break;
    default:
        break;
    }
}
