// The target arguments of the GCC tools: processor, byte order,
// floating-point and procedure-call ABI, FPU, Thumb mode, architecture
// extensions, core variants and the code-generation options.

#include "projectsystems/arm/armplatformprojectsystem.h"
#include "projectsystems/arm/armnames.h"

#include "project/projectsystem.h"

namespace {

using namespace ArmChoices;

// Relies on the order of the core enumeration: the Cortex-M cores must lie together between these
// two values. A core added outside that range would not be recognised and would lose the "-mthumb"
// that gccTargetArgs() derives from this.
bool isCortexMCore(int core)
{
    return core >= CortexM0 && core <= CortexM85;
}

// The "-march=" argument of the architecture; empty for no architecture.
QString gccArchitectureArgument(ARMArchitecture architecture, const QString &instructionSet, bool divide)
{
    switch (architecture) {
    case ARMArchitectureUnknown:
        return {};
    case ARMv7R:
        // Division in Thumb code is part of v7-R, so the suffix matters for the ARM instruction
        // set alone. There it is written out both ways, and appendCodeAnalysisArgs() looks for
        // these two exact texts.
        if (instructionSet != QLatin1String("ARM"))
            return QStringLiteral("-march=armv7-r");
        return divide ? QStringLiteral("-march=armv7-r+idiv") : QStringLiteral("-march=armv7-r+noidiv");
    case ARMv7A:
        // "armv7ve" is v7-A with the virtualization extensions, which bring division in both
        // instruction sets.
        return divide ? QStringLiteral("-march=armv7ve") : QStringLiteral("-march=armv7-a");
    default:
        // v6T2 is offered by no option and implied by no core; stored
        // projects that name it still get GCC's name for it.
        return QStringLiteral("-march=") + gccArchitectureName(architecture, false);
    }
}

// NEON needs 32 double registers, so the flag changes the D32 and ARMv8 names and is ignored for
// the D16 ones. An FPU name without a match gives an empty string, and the caller then adds no
// option.
QString gccFPUArgument(const QString &fpu, bool neon, bool crypto)
{
    if (fpu == QLatin1String("VFP") || fpu == QLatin1String("VFP9"))
        return QStringLiteral("-mfpu=vfp");
    if (fpu == QLatin1String("VFPv3-D32"))
        return neon ? QStringLiteral("-mfpu=neon") : QStringLiteral("-mfpu=vfpv3");
    if (fpu == QLatin1String("VFPv3-D16"))
        return QStringLiteral("-mfpu=vfpv3-d16");
    if (fpu == QLatin1String("VFPv4-D32"))
        return neon ? QStringLiteral("-mfpu=neon-vfpv4") : QStringLiteral("-mfpu=vfpv4");
    if (fpu == QLatin1String("VFPv4-D16"))
        return QStringLiteral("-mfpu=vfpv4-d16");
    if (fpu == QLatin1String("FPv4-SP-D16"))
        return QStringLiteral("-mfpu=fpv4-sp-d16");
    if (fpu == QLatin1String("FPv5-SP-D16"))
        return QStringLiteral("-mfpu=fpv5-sp-d16");
    if (fpu == QLatin1String("FPv5-D16"))
        return QStringLiteral("-mfpu=fpv5-d16");
    if (fpu == QLatin1String("FP-ARMv8")) {
        // GCC names cryptography together with NEON, so without NEON the crypto flag has no
        // effect: "FP-ARMv8" with crypto alone gives "-mfpu=fp-armv8".
        if (!neon)
            return QStringLiteral("-mfpu=fp-armv8");
        return crypto ? QStringLiteral("-mfpu=crypto-neon-fp-armv8") : QStringLiteral("-mfpu=neon-fp-armv8");
    }
    return {};
}

} // namespace

// Gives the processor once, either as a core or as an architecture, since GCC can find "-mcpu="
// and "-march=" in conflict when both are there. Nothing is added for a target with neither. The
// full flag also decides about "-mabi=aapcs".
void ARMPlatformProjectSystem::gccProcessorArgs(ProjectElement *element, const QString &configuration,
                                                QStringList &arguments, bool full)
{
    const ARMCoreType core = coreType(element, configuration);
    // With the reduced set even a known core goes to the other branch and is described by its
    // architecture. Which entry is written here decides which of the two extend steps in
    // gccTargetArgs() finds something to do.
    if (core != ARMCoreUnknown && full) {
        arguments.append(QStringLiteral("-mcpu=") + gccCoreName(core));
    } else {
        const QString march = gccArchitectureArgument(architecture(element, configuration),
                                                      value(element, InstructionSet, configuration),
                                                      isYes(element, V7HasDivideInstructions, configuration));
        if (!march.isEmpty())
            arguments.append(march);
    }

    const QString endian = value(element, Endian, configuration);
    // Compiled objects are the same for "Big" and "BE-8"; the two differ at link time, where
    // appendCompilerDriverLinkArgs() adds "-be8". Another value leaves the byte order to GCC.
    if (endian == QLatin1String("Little"))
        arguments.append(QStringLiteral("-mlittle-endian"));
    else if (endian == QLatin1String("Big") || endian == QLatin1String("BE-8"))
        arguments.append(QStringLiteral("-mbig-endian"));

    // The stored ABI, not the architecture's effective one: GCC itself
    // refuses what the architecture cannot do.
    const QString abi = value(element, FPABI, configuration);
    const bool floatingPointHardware = abi == QLatin1String("SoftFP") || abi == QLatin1String("Hard");
    // The lower-case names are GCC's own: "SoftFP" gives "-mfloat-abi=softfp". Other values, such
    // as none, add no option.
    if (abi == QLatin1String("Soft") || floatingPointHardware)
        arguments.append(QStringLiteral("-mfloat-abi=") + abi.toLower());

    if (full && value(element, ABI, configuration) == QLatin1String("AAPCS"))
        arguments.append(QStringLiteral("-mabi=aapcs"));

    // An FPU is named just for an ABI that uses one, so an FPU type left over in a Soft project
    // does not reach the command.
    if (floatingPointHardware) {
        const QString fpu = gccFPUArgument(value(element, FPUType, configuration),
                                           value(element, AdvancedSIMDType, configuration) == QLatin1String("NEON"),
                                           isYes(element, V8AHasCrypto, configuration));
        if (!fpu.isEmpty())
            arguments.append(fpu);
    }
}

// Appends to the caller's list and also changes entries in it, because the extend steps look
// through the whole list. The reduced set stops before the options that concern code generation in
// the compiler alone.
void ARMPlatformProjectSystem::gccTargetArgs(ProjectElement *element, const QString &configuration,
                                             QStringList &arguments, bool full)
{
    const QString instructionSet = value(element, InstructionSet, configuration);
    // ARM64 shares no step with the 32-bit targets. With the reduced set its ABI is the sole
    // argument, and the core is left out.
    if (instructionSet == QLatin1String("ARM64")) {
        const QString abi = value(element, ARM64ABI, configuration);
        if (abi != none)
            arguments.append(QStringLiteral("-mabi=") + abi);
        if (!full)
            return;
        const ARMCoreType core = coreType(element, configuration);
        if (core != ARMCoreUnknown)
            arguments.append(QStringLiteral("-mcpu=") + gccCoreName(core));
        const QString codeModel = value(element, ARM64CodeModel, configuration);
        if (codeModel != none)
            arguments.append(QStringLiteral("-mcmodel=") + codeModel);
        // Here and for the alignment below, yes and "No" are both written out, while any other
        // value keeps GCC's default.
        const QString atomics = value(element, ARM64OutlineAtomics, configuration);
        if (atomics == QLatin1String("No"))
            arguments.append(QStringLiteral("-mno-outline-atomics"));
        else if (atomics == yes)
            arguments.append(QStringLiteral("-moutline-atomics"));
        const QString strictAlign = value(element, ARM64StrictAlign, configuration);
        if (strictAlign == QLatin1String("No"))
            arguments.append(QStringLiteral("-mno-strict-align"));
        else if (strictAlign == yes)
            arguments.append(QStringLiteral("-mstrict-align"));
        return;
    }

    // Has to run before the two extend steps, which look for the "-march=" or "-mcpu=" entry that
    // it appends.
    gccProcessorArgs(element, configuration, arguments, full);

    // The architecture property's own value counts here, not the core's.
    if (isCortexMCore(coreType(element, configuration))
        || isMProfileArchitecture(armArchitectureFromName(value(element, Architecture, configuration)))
        || (instructionSet != none && instructionSet.toUpper() == QLatin1String("THUMB")))
        arguments.append(QStringLiteral("-mthumb"));

    // With the full set a project that names a core has "-mcpu=", so this step usually passes over
    // the list and the next one does the work. With the reduced set, or without a core, it is the
    // other way round.
    extendArchitectureArgument(element, configuration, arguments);
    extendCoreArgument(element, configuration, arguments);

    bool allowed = false;
    // A return value of false means that the project leaves the matter open, and then neither
    // option is given.
    if (unalignedAccess(element, configuration, allowed))
        arguments.append(allowed ? QStringLiteral("-munaligned-access") : QStringLiteral("-mno-unaligned-access"));

    if (!full)
        return;
    const QString tlsModel = value(element, TLSModel, configuration);
    if (tlsModel != none)
        arguments.append(QStringLiteral("-mtp=") + tlsModel.toLower());
    if (value(element, FP16Format, configuration) == QLatin1String("IEEE"))
        arguments.append(QStringLiteral("-mfp16-format=ieee"));
    // GCC accepts "-mcmse" for v8-M targets alone. Testing the effective architecture keeps a
    // setting that is still stored from breaking the command after a change to another
    // architecture.
    const ARMArchitecture effective = architecture(element, configuration);
    if (isYes(element, V8MHasCMSE, configuration)
        && (effective == ARMv8M_Baseline || effective == ARMv8M_Mainline || effective == ARMv81M_Mainline))
        arguments.append(QStringLiteral("-mcmse"));
    if (isYes(element, LongCalls, configuration))
        arguments.append(QStringLiteral("-mlong-calls"));
    // The same pair of conditions as for Clang in appendCompilerTargetArgs(), where the option is
    // "-vectorize-loops".
    if (value(element, AdvancedSIMDType, configuration) == QLatin1String("NEON")
        && isYes(element, AdvancedSIMDAutoVectorize, configuration))
        arguments.append(QStringLiteral("-ftree-vectorize"));
}

// Architecture extensions go onto the first "-march=" entry that takes them,
// wherever it came from (the caller may have put one there).
void ARMPlatformProjectSystem::extendArchitectureArgument(ProjectElement *element, const QString &configuration,
                                                          QStringList &arguments)
{
    // The loop variable is a reference, so the entry is changed in place and keeps its position.
    // The comparisons are exact: an entry that already carries an extension is passed over, and a
    // second run cannot extend it twice.
    for (QString &argument : arguments) {
        if (argument == QLatin1String("-march=armv8-a")) {
            const QString extension = value(element, V8AArchitectureExtension, configuration);
            // The version goes into the middle of the name and the features go to its end.
            // "Armv8.2" with CRC and FP16 gives "-march=armv8.2-a+crc+fp16".
            if (extension != none)
                argument.replace(QLatin1String("armv8"), extension.toLower());
            const std::pair<Definition, const char *> features[] = {
                {V8AHasCRC, "+crc"},   {V8AHasCrypto, "+crypto"}, {V8AHasFP16, "+fp16"},
                {V8AHasFP16FML, "+fp16fml"}, {V8AHasBF16, "+bf16"}, {V8AHasI8MM, "+i8mm"},
            };
            for (const auto &[which, feature] : features) {
                if (isYes(element, which, configuration))
                    argument += QLatin1String(feature);
            }
            return;
        }
        if (argument == QLatin1String("-march=armv8-m.main")) {
            // DSP is optional in v8-M Mainline and is written out either way, so the entry does
            // not depend on a default.
            argument += isYes(element, V8MHasDSP, configuration) ? QLatin1String("+dsp") : QLatin1String("+nodsp");
            return;
        }
        if (argument == QLatin1String("-march=armv8.1-m.main")) {
            // For v8.1-M the extensions are named when present and nothing is said when they are
            // absent, unlike "+nodsp" above. "MVE.FP" with DSP gives
            // "-march=armv8.1-m.main+mve.fp+dsp".
            const QString mve = value(element, V81MMVEType, configuration);
            if (mve == QLatin1String("MVE"))
                argument += QLatin1String("+mve");
            else if (mve == QLatin1String("MVE.FP"))
                argument += QLatin1String("+mve.fp");
            if (isYes(element, V8MHasDSP, configuration))
                argument += QLatin1String("+dsp");
            if (isYes(element, V81MHasPACBTI, configuration))
                argument += QLatin1String("+pacbti");
            return;
        }
    }
}

// Works on "-mcpu=" entries and compares them exactly, so a core that already has a suffix stays
// as it is. The list from the reduced set has no such entry unless the caller put one there.
void ARMPlatformProjectSystem::extendCoreArgument(ProjectElement *element, const QString &configuration,
                                                  QStringList &arguments)
{
    for (QString &argument : arguments) {
        if (argument == QLatin1String("-mcpu=cortex-m0") || argument == QLatin1String("-mcpu=cortex-m0plus")
            || argument == QLatin1String("-mcpu=cortex-m1")) {
            // GCC has separate core names for these three with the small multiplier, which make it
            // avoid multiplications that are slow there.
            if (isYes(element, CM0HasSmallMultiplier, configuration))
                argument += QLatin1String(".small-multiply");
            return;
        }
        if (argument == QLatin1String("-mcpu=cortex-m33")) {
            // For GCC the Cortex-M33 includes DSP, so just its absence has to be said.
            if (!isYes(element, V8MHasDSP, configuration))
                argument += QLatin1String("+nodsp");
            return;
        }
        if (argument == QLatin1String("-mcpu=cortex-m55")) {
            // The Cortex-M55 has DSP and MVE.FP of its own: only what the
            // project says explicitly takes them away. The search goes on.
            QString explicitValue;
            if (m_projectSystem->explicitPropertyValue(element, m_definitions[V8MHasDSP].get(), configuration,
                                                       explicitValue)
                && explicitValue == QLatin1String("No"))
                argument += QLatin1String("+nodsp");
            // The variable is used for both questions, but its content counts only after a call
            // that returned true, so the DSP answer cannot be taken for the MVE one.
            if (m_projectSystem->explicitPropertyValue(element, m_definitions[V81MMVEType].get(), configuration,
                                                       explicitValue)) {
                // "+nomve" removes the whole vector extension, "+nomve.fp" its floating-point part
                // alone. A project that says "No" to DSP and chooses "MVE" ends with
                // "-mcpu=cortex-m55+nodsp+nomve.fp".
                if (explicitValue == none)
                    argument += QLatin1String("+nomve");
                else if (explicitValue == QLatin1String("MVE"))
                    argument += QLatin1String("+nomve.fp");
            }
            continue;
        }
        if (argument == QLatin1String("-mcpu=cortex-m85")) {
            // The core entry is replaced by an architecture, so "-mcpu=" is gone from the command
            // afterwards. DSP is fixed in the text, and MVE and PACBTI must be added here because
            // extendArchitectureArgument() has already run and would not match an entry with
            // "+dsp". "MVE.FP" with PACBTI gives "-march=armv8.1-m.main+dsp+mve.fp+pacbti".
            argument = QStringLiteral("-march=armv8.1-m.main+dsp");
            const QString mve = value(element, V81MMVEType, configuration);
            if (mve == QLatin1String("MVE"))
                argument += QLatin1String("+mve");
            else if (mve == QLatin1String("MVE.FP"))
                argument += QLatin1String("+mve.fp");
            if (isYes(element, V81MHasPACBTI, configuration))
                argument += QLatin1String("+pacbti");
            return;
        }
    }
}
