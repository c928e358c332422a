// The target arguments of Clang's internal front end (-cc1 and -cc1as):
// triple, CPU, target features, and with the full set the floating-point
// ABI options and "-mcmse".

#include "projectsystems/arm/armplatformprojectsystem.h"
#include "projectsystems/arm/armnames.h"

namespace {

using namespace ArmChoices;
const QString targetFeature = QStringLiteral("-target-feature");

// Adds two list entries per call, the option and then the feature name, because -cc1 reads the
// name from the argument that follows. The sign belongs to the name ("+crc" or "-crc") and has to
// come from the caller.
void appendFeature(QStringList &arguments, const QString &feature)
{
    arguments << targetFeature << feature;
}

// The architecture part of the triple. Extensions of v8-A other than v8.5
// are given as Clang spells them as well ("Armv8.2" gives v8.2a); v6T2 gets
// its own name. No architecture gives nothing.
QString tripleArchitecture(ARMArchitecture architecture, const QString &v8AExtension)
{
    switch (architecture) {
    case ARMArchitectureUnknown:
        return {};
    case ARMv8A:
        if (v8AExtension == none)
            return QStringLiteral("v8a");
        // mid(3) cuts off "Arm", so "Armv8.2" becomes "v8.2" and, with the letter added, "v8.2a".
        // A value that is neither none nor begins with "Armv8." gives an empty string, and the
        // triple then names no architecture.
        if (v8AExtension.startsWith(QLatin1String("Armv8.")))
            return v8AExtension.mid(3).toLower() + u'a';
        return {};
    case ARMv8M_Baseline:
        return QStringLiteral("v8m.base");
    case ARMv8M_Mainline:
        return QStringLiteral("v8m.main");
    case ARMv81M_Mainline:
        return QStringLiteral("v8.1m.main");
    default:
        // v4t, v5te, v6, v6t2, v6m, v7m, v7em, v7r, v7a, v8r.
        return armArchitectureName(architecture).toLower();
    }
}

} // namespace

// "-triple" goes in first and its value follows later, so nothing else may be appended to the list
// between the two. The full set is for compiling and preprocessing; the assembler gets the CPU and
// the features without the options that only -cc1 takes.
void ARMPlatformProjectSystem::clangTargetArgs(ProjectElement *element, const QString &configuration,
                                               QStringList &arguments, bool full)
{
    arguments.append(QStringLiteral("-triple"));
    const ARMCoreType core = coreType(element, configuration);
    const QString cpu = core != ARMCoreUnknown ? gccCoreName(core) : QStringLiteral("generic");
    const QString instructionSet = value(element, InstructionSet, configuration);

    // A 64-bit target is finished inside this block: none of the 32-bit architecture,
    // thread-pointer or floating-point steps below apply to it, with or without the full set.
    if (instructionSet == QLatin1String("ARM64")) {
        arguments << QStringLiteral("aarch64-none-eabi") << QStringLiteral("-target-cpu") << cpu;
        // Three states: "No" and yes are written out, and any other value leaves the choice to
        // Clang.
        const QString strictAlign = value(element, ARM64StrictAlign, configuration);
        if (strictAlign == QLatin1String("No"))
            appendFeature(arguments, QStringLiteral("-strict-align"));
        else if (strictAlign == yes)
            appendFeature(arguments, QStringLiteral("+strict-align"));
        return;
    }

    const ARMArchitecture effective = architecture(element, configuration);
    // M-profile cores execute nothing but Thumb code, so the profile decides before the
    // instruction set property does. The parts must be joined in this order: a big-endian Thumb
    // v7-M target gives "thumb" + "eb" + "v7m" + "-none-eabi", which is "thumbebv7m-none-eabi".
    QString triple = isMProfileArchitecture(effective) || instructionSet == QLatin1String("Thumb")
                         ? QStringLiteral("thumb")
                         : QStringLiteral("arm");
    if (isBigEndian(element, configuration))
        triple += QLatin1String("eb");
    triple += tripleArchitecture(effective, value(element, V8AArchitectureExtension, configuration));
    triple += QLatin1String("-none-eabi");
    arguments << triple << QStringLiteral("-target-cpu") << cpu;

    appendClangArchitectureFeatures(element, configuration, effective, full, arguments);

    bool allowed = false;
    // unalignedAccess() returns whether there is anything to say and puts the answer in the second
    // variable. The sign is turned round here: allowing unaligned access means switching strict
    // alignment off.
    if (unalignedAccess(element, configuration, allowed))
        appendFeature(arguments, allowed ? QStringLiteral("-strict-align") : QStringLiteral("+strict-align"));

    const QString tlsModel = value(element, TLSModel, configuration);
    // "Soft" stands for reading the thread pointer through a library call, which needs no feature.
    // The GCC list differs: it passes "Soft" on as "-mtp=soft".
    if (tlsModel != none && tlsModel != QLatin1String("Soft"))
        appendFeature(arguments, QStringLiteral("+read-tp-") + tlsModel.toLower());

    // Both steps below take the same effective ABI.
    const QString abi = floatingPointABI(element, configuration, effective);
    // The ABI options are for -cc1, so the assembler's reduced set goes without them. The features
    // after this are needed by both and are appended unchanged, sign included.
    if (full)
        appendClangFloatingPointABI(element, configuration, abi, arguments);
    for (const QString &feature : clangFloatingPointFeatures(element, configuration))
        appendFeature(arguments, feature);
}

// The v7-R, v7-A and v8-A cases are complete in the switch and return from it. The three v8-M
// architectures break out and share the code below, which drops out again at each point where the
// smaller architecture has nothing more to offer. Architectures without a case get no features.
void ARMPlatformProjectSystem::appendClangArchitectureFeatures(ProjectElement *element,
                                                                const QString &configuration,
                                                                ARMArchitecture architecture, bool full,
                                                                QStringList &arguments)
{
    // Takes the name without a sign and states the feature either way, so that a default of the
    // CPU cannot decide it.
    const auto onOff = [&](Definition which, const char *name) {
        appendFeature(arguments, QLatin1String(isYes(element, which, configuration) ? "+" : "-")
                                     + QLatin1String(name));
    };
    // Takes the name with its sign and adds nothing when the property is off; the default of the
    // CPU or architecture then stays in force.
    const auto onlyOn = [&](Definition which, const char *name) {
        if (isYes(element, which, configuration))
            appendFeature(arguments, QLatin1String(name));
    };
    const bool divide = isYes(element, V7HasDivideInstructions, configuration);

    switch (architecture) {
    case ARMv7R:
        // "hwdiv" is division in Thumb code, which every v7-R core has. Division in ARM code
        // ("hwdiv-arm") is optional there, so it alone follows the property.
        appendFeature(arguments, QStringLiteral("+hwdiv"));
        appendFeature(arguments, divide ? QStringLiteral("+hwdiv-arm") : QStringLiteral("-hwdiv-arm"));
        return;
    case ARMv7A:
        // The same choice makes the GCC list say "armv7ve", the v7-A variant with virtualization,
        // so these four features go together. Without division just the two divide features are
        // switched off.
        if (divide) {
            for (const char *feature : {"+hwdiv", "+hwdiv-arm", "+virtualization", "+mp"})
                appendFeature(arguments, QLatin1String(feature));
        } else {
            appendFeature(arguments, QStringLiteral("-hwdiv"));
            appendFeature(arguments, QStringLiteral("-hwdiv-arm"));
        }
        return;
    case ARMv8A:
        onOff(V8AHasCRC, "crc");
        onOff(V8AHasCrypto, "crypto");
        onlyOn(V8AHasFP16, "+fullfp16");
        onlyOn(V8AHasFP16FML, "+fp16fml");
        onlyOn(V8AHasBF16, "+bf16");
        onlyOn(V8AHasI8MM, "+i8mm");
        return;
    case ARMv8M_Baseline:
    case ARMv8M_Mainline:
    case ARMv81M_Mainline:
        break;
    default:
        return;
    }

    // The security extension is written out as on or off. "-mcmse" goes with it in the full set,
    // since it is a language option that makes the CMSE attributes and intrinsics available, not a
    // feature of the target.
    if (isYes(element, V8MHasCMSE, configuration)) {
        appendFeature(arguments, QStringLiteral("+8msecext"));
        if (full)
            arguments.append(QStringLiteral("-mcmse"));
    } else {
        appendFeature(arguments, QStringLiteral("-8msecext"));
    }
    // v8-M Baseline has neither DSP nor MVE, so those properties are not looked at, whatever the
    // project stores for them.
    if (architecture == ARMv8M_Baseline)
        return;

    const ARMCoreType core = coreType(element, configuration);
    const bool mveCore = core == CortexM55 || core == CortexM85;
    const QString mve = value(element, V81MMVEType, configuration);
    // MVE builds on the DSP extension, so choosing any MVE type switches DSP on even if the DSP
    // property says no. For the two MVE cores the property makes no difference at all.
    appendFeature(arguments, isYes(element, V8MHasDSP, configuration) || mveCore || mve != none
                                 ? QStringLiteral("+dsp")
                                 : QStringLiteral("-dsp"));
    if (architecture == ARMv8M_Mainline)
        return;

    // The explicit "MVE" has to be tested before the core: a Cortex-M55 with "MVE" gets the
    // integer part alone, while a Cortex-M55 with none falls to the next branch and gets
    // "+mve.fp". That feature includes integer MVE, so "+mve" is not repeated there.
    if (mve == QLatin1String("MVE")) {
        appendFeature(arguments, QStringLiteral("+mve"));
        appendFeature(arguments, QStringLiteral("-mve.fp"));
    } else if (mveCore || mve == QLatin1String("MVE.FP")) {
        appendFeature(arguments, QStringLiteral("+mve.fp"));
    } else if (mve == none) {
        appendFeature(arguments, QStringLiteral("-mve"));
        appendFeature(arguments, QStringLiteral("-mve.fp"));
    }
    onlyOn(V81MHasPACBTI, "+pacbti");
}

// Soft and none forbid floating-point instructions as well as floating-point registers for
// arguments. SoftFP forbids just the second, so it gets "+soft-float-abi" without "+soft-float".
// Hard gets neither feature.
void ARMPlatformProjectSystem::appendClangFloatingPointABI(ProjectElement *element, const QString &configuration,
                                                           const QString &abi, QStringList &arguments)
{
    if (abi == QLatin1String("Soft") || abi == none) {
        appendFeature(arguments, QStringLiteral("+soft-float"));
        appendFeature(arguments, QStringLiteral("+soft-float-abi"));
        arguments.append(QStringLiteral("-msoft-float"));
    } else if (abi == QLatin1String("SoftFP")) {
        appendFeature(arguments, QStringLiteral("+soft-float-abi"));
    }
    // This is the procedure-call standard from the ABI property, a different thing from the
    // floating-point ABI in the parameter.
    if (value(element, ABI, configuration) == QLatin1String("AAPCS"))
        arguments << QStringLiteral("-target-abi") << QStringLiteral("aapcs");
    // There are two values here, and SoftFP counts as "soft": its calls look the same as Soft
    // ones. What sets the two apart is the features added above.
    arguments << QStringLiteral("-mfloat-abi")
              << (abi == QLatin1String("Hard") ? QStringLiteral("hard") : QStringLiteral("soft"));
}
