// The build macros of ARM projects: the GCC target, version and prefix that
// pick the tool directory, the ARM macros, and the suffix LibExt that picks
// the variant of every prebuilt runtime library (library files are named
// like "libc$(LibExt).a").

#include "projectsystems/arm/armnames.h"
#include "projectsystems/arm/armplatformprojectsystem.h"

#include "project/projectsystem.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"

namespace {

using namespace ArmChoices;

struct FpuMacroRow
{
    const char *fpuType;
    const char *fpu;  // null: the value in lower case
    const char *fpu2; // null: neither FPU2 nor FPU3
    const char *fpu3;
    const char *libraryPiece;
};

constexpr FpuMacroRow fpuMacroRows[] = {
    {"None", "vfp", "softvfp", "none", nullptr},
    {"VFP", nullptr, "vfpv2", "vfpv2", "_vfp"},
    {"VFP9", nullptr, "vfpv2", "vfpv2", "_vfp"},
    {"VFPv3-D32", "vfpv3", "vfpv3", "vfpv3", "_vfpv3_d32"},
    {"VFPv3-D16", nullptr, "vfpv3_d16", "vfpv3_d16", "_vfpv3_d16"},
    {"VFPv4-D32", "vfpv4", "vfpv4", "vfpv4", "_vfpv4_d32"},
    {"VFPv4-D16", nullptr, "vfpv4_d16", "vfpv4_d16", "_vfpv4_d16"},
    {"FPv4-SP-D16", nullptr, "fpv4-sp", "vfpv4_sp", "_fpv4_sp_d16"},
    {"FPv5-SP-D16", nullptr, "fpv5-sp", "vfpv5_sp", "_fpv5_sp_d16"},
    {"FPv5-D16", nullptr, "fpv5_d16", "vfpv5_d16", "_fpv5_d16"},
    {"FP-ARMv8", nullptr, nullptr, nullptr, "_fp_armv8"},
};

const FpuMacroRow *fpuMacroRow(const QString &fpuType)
{
    for (const FpuMacroRow &row : fpuMacroRows) {
        if (fpuType == QLatin1String(row.fpuType))
            return &row;
    }
    return nullptr;
}

// The library directory's piece of the architecture, without its suffix.
QString libraryArchitecturePiece(ARMArchitecture architecture)
{
    switch (architecture) {
    case ARMv4T: return QStringLiteral("v4t");
    case ARMv5TE: return QStringLiteral("v5te");
    case ARMv6: return QStringLiteral("v6");
    case ARMv6M: return QStringLiteral("v6m");
    case ARMv7M: return QStringLiteral("v7m");
    case ARMv7EM: return QStringLiteral("v7em");
    case ARMv7R: return QStringLiteral("v7r");
    case ARMv7A: return QStringLiteral("v7a");
    case ARMv8A: return QStringLiteral("v8a");
    case ARMv8R: return QStringLiteral("v8r");
    case ARMv8M_Baseline: return QStringLiteral("v8mbl");
    case ARMv8M_Mainline: return QStringLiteral("v8mml");
    case ARMv81M_Mainline: return QStringLiteral("v81mml");
    case ARMArchitectureUnknown:
    case ARMv6T2: break;
    }
    return QString();
}

} // namespace

QString ARMPlatformProjectSystem::libraryInstructionSet(ProjectElement *element, const QString &configuration)
{
    const QString own = value(element, InstructionSet, configuration);
    if (m_projectSystem->projectType(element, configuration) != QLatin1String("Executable"))
        return own;
    const QString library = value(element, LibraryInstructionSet, configuration);
    return library == QLatin1String("Default") ? own : library;
}

ARMArchitecture ARMPlatformProjectSystem::libraryArchitecture(ProjectElement *element, const QString &configuration)
{
    const QString chosen = value(element, LibraryArchitecture, configuration);
    if (chosen == QLatin1String("Default"))
        return architecture(element, configuration);
    return armArchitectureFromName(chosen);
}

void ARMPlatformProjectSystem::addToolMacros(ProjectElement *element, const QString &configuration,
                                             MacroMap &macros)
{
    MacroTable *table = m_projectSystem->macros();
    const auto expandWithGlobals = [&](const QString &text) {
        return table ? table->expand(macros, text, true, true) : text;
    };

    QString target;
    const PropertyClass *targetDefinition = m_projectSystem->findPropertyClass(QStringLiteral("gcc_target"));
    const bool arm64 = value(element, InstructionSet, configuration) == QLatin1String("ARM64");
    // The triple follows the instruction set unless an element names one;
    // the definition's own default does not count.
    if (!targetDefinition
        || !m_projectSystem->explicitPropertyValue(element, targetDefinition, configuration, target))
        target = arm64 ? QStringLiteral("aarch64-none-elf") : QStringLiteral("arm-none-eabi");
    macros.insert(QStringLiteral("GCCTarget"), expandWithGlobals(target));
    macros.insert(QStringLiteral("GCCVersion"),
                  expandWithGlobals(layerValue(element, QStringLiteral("gcc_version"), configuration)));

    if (arm64) {
        QString variant = QStringLiteral("_v8a_a64_le");
        if (value(element, ARM64ABI, configuration) == QLatin1String("ilp32"))
            variant += QLatin1String("_ilp32");
        if (value(element, LibraryOptimization, configuration) == QLatin1String("Small"))
            variant += QLatin1String("_small");
        macros.insert(QStringLiteral("LibExt"), variant);
        macros.insert(QStringLiteral("GCCPrefix"),
                      expandWithGlobals(layerValue(element, QStringLiteral("gcc_prefix"), configuration)));
        macros.insert(QStringLiteral("Arch"), QStringLiteral("arm64"));
        return;
    }
    if (!element)
        return;
    addLibraryVariantMacros(element, configuration, macros);

    if (!macros.contains(QStringLiteral("DeviceName"))) {
        const QString device = value(element, TargetDeviceName, configuration);
        macros.insert(QStringLiteral("DeviceName"), table ? table->expand(macros, device, false, false) : device);
    }
    macros.insert(QStringLiteral("GCCPrefix"),
                  expandWithGlobals(layerValue(element, QStringLiteral("gcc_prefix"), configuration)));
}

void ARMPlatformProjectSystem::addLibraryVariantMacros(ProjectElement *element, const QString &configuration,
                                                       MacroMap &macros)
{
    const QString instructionSet = libraryInstructionSet(element, configuration);
    const ARMCoreType core = coreType(element, configuration);
    if (core != ARMCoreUnknown)
        macros.insert(QStringLiteral("CoreType"), gccCoreName(core));
    const ARMArchitecture ownArchitecture = architecture(element, configuration);
    if (ownArchitecture != ARMArchitectureUnknown)
        macros.insert(QStringLiteral("Arch"), armArchitectureName(ownArchitecture).toLower());

    const QString fpuType = value(element, FPUType, configuration);
    const FpuMacroRow *fpuRow = fpuMacroRow(fpuType);
    macros.insert(QStringLiteral("FPU"), fpuRow && fpuRow->fpu ? QString::fromLatin1(fpuRow->fpu) : fpuType.toLower());
    if (fpuRow && fpuRow->fpu2) {
        macros.insert(QStringLiteral("FPU2"), QString::fromLatin1(fpuRow->fpu2));
        macros.insert(QStringLiteral("FPU3"), QString::fromLatin1(fpuRow->fpu3));
    }
    macros.insert(QStringLiteral("Endian"), value(element, Endian, configuration).toLower());

    const ARMArchitecture libraryArch = libraryArchitecture(element, configuration);
    const QString piece = libraryArchitecturePiece(libraryArch);
    QString suffix;
    if (value(element, V7HasDivideInstructions, configuration) == yes
        && (libraryArch == ARMv7A || (libraryArch == ARMv7R && instructionSet == QLatin1String("ARM"))))
        suffix = QStringLiteral("_idiv");
    else if (libraryArch == ARMv8M_Mainline && value(element, V8MHasDSP, configuration) == yes)
        suffix = QStringLiteral("_dsp");
    macros.insert(QStringLiteral("LibArch"), piece);
    QString variant = QLatin1Char('_') + piece + suffix;

    const QString abi = floatingPointABI(element, configuration, libraryArch);
    if (abi == QLatin1String("SoftFP") || abi == QLatin1String("Hard")) {
        if (fpuRow && fpuRow->libraryPiece)
            variant += QLatin1String(fpuRow->libraryPiece);
        if (abi == QLatin1String("Hard"))
            variant += QLatin1String("_hard");
        macros.insert(QStringLiteral("FPABI"), abi.toLower());
    } else if (abi == QLatin1String("Soft")) {
        macros.insert(QStringLiteral("FPU"), QStringLiteral("vfp"));
        macros.insert(QStringLiteral("FPABI"), QStringLiteral("soft"));
    }

    if (isMProfileArchitecture(libraryArch))
        variant += QLatin1String("_t");
    else
        variant += instructionSet == QLatin1String("ARM") ? QLatin1String("_a") : QLatin1String("_t");
    const QString endian = isBigEndian(element, configuration) ? QStringLiteral("_be") : QStringLiteral("_le");
    variant += endian;
    macros.insert(QStringLiteral("LibEndianExt"), endian);
    variant += QLatin1String("_eabi");
    if (value(element, LibraryOptimization, configuration) == QLatin1String("Small"))
        variant += QLatin1String("_small");
    if (layerValue(element, QStringLiteral("gcc_wchar_size"), configuration) == QLatin1String("16-Bit"))
        variant += QLatin1String("_swc");
    if (layerValue(element, QStringLiteral("gcc_short_enum"), configuration) == QLatin1String("Int Size"))
        variant += QLatin1String("_ienum");
    macros.insert(QStringLiteral("LibExt"), variant);
}

void ARMPlatformProjectSystem::adjustGroupLibraries(ProjectElement *, const QString &, QStringList &libraries)
{
    static const QString smallSuffix = QStringLiteral("_small.a");
    for (QString &library : libraries) {
        if (library.contains(QLatin1String("libnvx_light")) && !library.endsWith(smallSuffix)
            && isInsideInstallDirectory(library))
            library = library.chopped(qMin<qsizetype>(2, library.size())) + smallSuffix;
    }
}

QString ARMPlatformProjectSystem::libraryConfigurationName(ProjectElement *element, const QString &configuration)
{
    const ARMArchitecture arch = architecture(element, configuration);
    QString text;
    if (arch == ARMv8M_Baseline) {
        text = QStringLiteral("V8M Baseline");
    } else if (arch == ARMv81M_Mainline) {
        text = QStringLiteral("V81M Mainline");
    } else if (arch == ARMv8M_Mainline) {
        text = QStringLiteral("V8M Mainline");
        if (value(element, V8MHasDSP, configuration) == yes)
            text += QLatin1String(" DSP");
    } else {
        text = armArchitectureName(arch).toUpper();
        if ((arch == ARMv7R || arch == ARMv7A) && value(element, V7HasDivideInstructions, configuration) == yes)
            text += QLatin1String("_IDIV");
    }
    const QString abi = floatingPointABI(element, configuration, arch);
    if (abi != QLatin1String("Soft"))
        text += QLatin1Char(' ') + value(element, FPUType, configuration);

    QString instructionSet = value(element, LibraryInstructionSet, configuration);
    if (instructionSet == QLatin1String("Default"))
        instructionSet = value(element, InstructionSet, configuration);
    const bool arm64 = instructionSet == QLatin1String("ARM64");
    if (isMProfileArchitecture(arch))
        text += QLatin1String(" THUMB");
    else if (instructionSet == QLatin1String("ARM"))
        text += QLatin1String(" ARM");
    else if (arm64)
        text += QLatin1String(" ARM64");
    else
        text += QLatin1String(" THUMB");
    text += isBigEndian(element, configuration) ? QLatin1String(" BE") : QLatin1String(" LE");
    if (arm64) {
        if (value(element, ARM64ABI, configuration) == QLatin1String("ilp32"))
            text += QLatin1String(" ILP32");
    } else {
        text += QLatin1Char(' ') + abi;
    }
    const QString optimization = value(element, LibraryOptimization, configuration);
    if (optimization == QLatin1String("Small") || optimization == QLatin1String("Balanced")
        || optimization == QLatin1String("Fast"))
        text += QLatin1Char(' ') + optimization;
    if (!arm64) {
        text += layerValue(element, QStringLiteral("gcc_wchar_size"), configuration) == QLatin1String("16-Bit")
                    ? QLatin1String(" WCHAR16")
                    : QLatin1String(" WCHAR32");
        text += layerValue(element, QStringLiteral("gcc_short_enum"), configuration) == QLatin1String("Int Size")
                    ? QLatin1String(" EnumIntSize")
                    : QLatin1String(" EnumMinSize");
    }
    if (value(element, StackOverflowPrevention, configuration) == yes)
        text += QLatin1String(" STOP");
    text += QLatin1String(" Release");
    return text;
}
