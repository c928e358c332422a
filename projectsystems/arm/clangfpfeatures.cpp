// The floating-point and Advanced SIMD target features of the Clang front
// end. With a core set, the core alone chooses the rule: the lists switch off
// what the core's own FPU has and the project does not use. Without a core,
// the architecture chooses: the lists switch on what a bare architecture
// lacks, or (Soft) switch off what it has.

#include "projectsystems/arm/armplatformprojectsystem.h"

#include <initializer_list>

namespace {

using Features = std::initializer_list<const char *>;

// Appends in list order and does not look for duplicates, so a feature can occur twice when lists
// are combined.
void add(QStringList &features, Features list)
{
    for (const char *feature : list)
        features.append(QLatin1String(feature));
}

// Everything up to VFPv4 switched off: the Soft lists of the Cortex-A cores
// and of the v8 architectures share their beginnings.
constexpr Features cortexA7Soft = {"-d32",     "-fp16",     "-fp64",    "-neon",  "-vfp2",
                                   "-vfp2sp",  "-vfp3",     "-vfp3d16", "-vfp3d16sp",
                                   "-vfp3sp",  "-vfp4",     "-vfp4d16", "-vfp4d16sp", "-vfp4sp"};
// The Cortex-A7 list without its four "-vfp4" entries.
constexpr Features cortexA9Soft = {"-d32",   "-fp16",   "-fp64",    "-neon",      "-vfp2",
                                   "-vfp2sp", "-vfp3", "-vfp3d16", "-vfp3d16sp", "-vfp3sp"};
// The Cortex-A7 list plus the four "-fp-armv8" entries, 18 in all. addSoftArchitectureFeatures
// filters this list for the v8-M architectures, so an entry added here reaches them too.
constexpr Features armv8Soft = {"-d32",      "-fp-armv8", "-fp-armv8d16", "-fp-armv8d16sp", "-fp-armv8sp",
                                "-fp16",     "-fp64",     "-neon",        "-vfp2",          "-vfp2sp",
                                "-vfp3",     "-vfp3d16",  "-vfp3d16sp",   "-vfp3sp",        "-vfp4",
                                "-vfp4d16",  "-vfp4d16sp", "-vfp4sp"};
// Names just the forms with 16 double registers; there is no "-d32" or "-neon" as in the Cortex-A
// lists.
constexpr Features cortexM7Soft = {"-fp-armv8d16", "-fp-armv8d16sp", "-fp16",    "-fp64",      "-vfp2",
                                   "-vfp2sp",      "-vfp3d16",       "-vfp3d16sp", "-vfp4d16", "-vfp4d16sp"};
// Removes double precision and leaves the matching "sp" features on, which turns the full FPU of a
// Cortex-M7 into a single-precision one.
constexpr Features singlePrecisionOnly = {"-fp-armv8d16", "-fp64", "-vfp2", "-vfp3d16", "-vfp4d16"};

// A case that returns is finished; one that breaks goes on to the Advanced SIMD test at the end. A
// new core with Advanced SIMD must therefore break, or switching SIMD off would have no effect on
// it.
void addCoreFeatures(QStringList &features, ARMCoreType core, bool soft, const QString &fpu, bool noSIMD)
{
    switch (core) {
    // The exception among the cores: its FPU is switched on when used, and soft floating point
    // needs no entry. The other cases only switch features off.
    case ARM926EJ_S:
        if (!soft)
            add(features, {"+fp64", "+vfp2"});
        return;
    case ARM1136JF_S:
    case ARM1176JZF_S:
        if (soft)
            add(features, {"-fp64", "-vfp2", "-vfp2sp"});
        return;
    case CortexM4:
        if (soft)
            add(features, {"-fp16", "-vfp2sp", "-vfp3d16sp", "-vfp4d16sp"});
        return;
    case CortexM33:
        if (soft)
            add(features, {"-fp-armv8d16sp", "-fp16", "-vfp2sp", "-vfp3d16sp", "-vfp4d16sp"});
        return;
    // With neither soft floating point nor FPv5-SP-D16 nothing is added, and the core keeps its
    // full FPU.
    case CortexM7:
        if (soft)
            add(features, cortexM7Soft);
        else if (fpu == QLatin1String("FPv5-SP-D16"))
            add(features, singlePrecisionOnly);
        return;
    case CortexM55:
    case CortexM85:
        // The vector extension's floating-point part is a feature of its own and has to go along
        // with the scalar ones. The FPU type is not consulted for these two cores.
        if (soft) {
            add(features, cortexM7Soft);
            add(features, {"-mve.fp"});
        }
        return;
    case CortexR4F:
    case CortexR5:
    case CortexR7:
    case CortexR8:
        if (soft)
            add(features, {"-fp16", "-fp64", "-vfp2", "-vfp2sp", "-vfp3d16", "-vfp3d16sp"});
        return;
    case CortexA5:
    case CortexA7:
    case CortexA15:
    case CortexA17:
        // Soft wins over the FPU type. Otherwise VFPv4-D16 drops just the upper 16 double
        // registers, and other FPU types leave the core's set as it is.
        if (soft)
            add(features, cortexA7Soft);
        else if (fpu == QLatin1String("VFPv4-D16"))
            add(features, {"-d32"});
        break;
    case CortexA8:
    case CortexA9:
        if (soft)
            add(features, cortexA9Soft);
        else if (fpu == QLatin1String("VFPv3-D16"))
            add(features, {"-d32"});
        break;
    case CortexR52:
    case CortexA32:
    case CortexA35:
    case CortexA53:
    case CortexA57:
    case CortexA72:
    case CortexA73:
    case CortexA75:
        if (soft)
            add(features, armv8Soft);
        else if (fpu == QLatin1String("FPv5-SP-D16"))
            add(features, {"-d32", "-fp-armv8", "-fp-armv8d16", "-vfp2", "-vfp3", "-vfp3d16", "-vfp4", "-vfp4d16"});
        break;
    // A core without a case adds nothing, whatever the ABI, FPU or SIMD settings say.
    default:
        return;
    }
    // The Cortex-A and v8 cores come with Advanced SIMD; "-neon" may repeat.
    if (noSIMD)
        features.append(QStringLiteral("-neon"));
}

// Lists just the architectures that need something switched off. ARMv7EM, for one, has no case:
// its FPU features are added by addHardArchitectureFeatures alone, so under Soft there is nothing
// to remove.
void addSoftArchitectureFeatures(QStringList &features, ARMArchitecture architecture)
{
    switch (architecture) {
    case ARMv6:
        add(features, {"-fp64", "-vfp2", "-vfp2sp"});
        return;
    case ARMv7A:
        add(features, {"-d32", "-fp64", "-neon", "-vfp2", "-vfp2sp", "-vfp3", "-vfp3d16", "-vfp3d16sp", "-vfp3sp"});
        return;
    case ARMv8A:
    case ARMv8R:
        add(features, armv8Soft);
        add(features, {"-fpregs"});
        return;
    case ARMv8M_Mainline:
    case ARMv81M_Mainline: {
        // The v8-A list without "-neon".
        for (const char *feature : armv8Soft) {
            // Wrapping both sides compares the text; two plain char pointers would be compared by
            // address. Of the 18 entries 17 pass, and "-fpregs" follows them.
            if (QLatin1String(feature) != QLatin1String("-neon"))
                features.append(QLatin1String(feature));
        }
        add(features, {"-fpregs"});
        return;
    }
    default:
        return;
    }
}

void addHardArchitectureFeatures(QStringList &features, ARMArchitecture architecture, const QString &fpu,
                                 bool noSIMD, bool fp16)
{
    const auto is = [&fpu](const char *name) { return fpu == QLatin1String(name); };
    switch (architecture) {
    case ARMv5TE:
    case ARMv6:
        add(features, {"+fp64", "+vfp2"});
        return;
    // Each FPU has its complete list, so exactly one branch can apply; an FPU type not named here
    // adds no features.
    case ARMv7EM:
        if (is("FPv4-SP-D16"))
            add(features, {"+fp16", "+vfp2sp", "+vfp3d16sp", "+vfp4d16sp"});
        else if (is("FPv5-SP-D16"))
            add(features, {"+fp-armv8d16sp", "+fp16", "+vfp2sp", "+vfp3d16sp", "+vfp4d16sp"});
        else if (is("FPv5-D16"))
            add(features, {"+fp-armv8d16", "+fp-armv8d16sp", "+fp16", "+fp64", "+vfp2", "+vfp2sp", "+vfp3d16",
                           "+vfp3d16sp", "+vfp4d16", "+vfp4d16sp"});
        return;
    case ARMv7R:
        // These tests add up instead of excluding each other: VFPv3-D32 gets the five shared
        // entries and then "+d32", while VFPv3-D16 stops at five. Half precision is independent of
        // the FPU type.
        if (is("VFPv3-D16") || is("VFPv3-D32"))
            add(features, {"+fp64", "+vfp2", "+vfp2sp", "+vfp3d16", "+vfp3d16sp"});
        if (is("VFPv3-D32"))
            add(features, {"+d32"});
        if (fp16)
            add(features, {"+fp16"});
        return;
    case ARMv7A:
        // Register count, VFPv4, SIMD and half precision are separate questions here. VFPv4-D16
        // without SIMD but with an FP16 format gives "-d32", the four "+vfp4" entries, "-neon" and
        // "+fp16".
        if (is("VFPv3-D16") || is("VFPv4-D16"))
            add(features, {"-d32"});
        if (is("VFPv4-D16") || is("VFPv4-D32"))
            add(features, {"+vfp4", "+vfp4d16", "+vfp4d16sp", "+vfp4sp"});
        if (noSIMD)
            add(features, {"-neon"});
        if (fp16)
            add(features, {"+fp16"});
        return;
    // The FPU type plays no part for this architecture; just the SIMD setting can change the list.
    case ARMv8A:
        if (noSIMD)
            add(features, {"-neon"});
        return;
    case ARMv8R:
        if (is("FPv5-SP-D16"))
            add(features, {"-d32", "-fp-armv8", "-fp-armv8d16", "-fp64", "-vfp2", "-vfp3", "-vfp3d16", "-vfp4",
                           "-vfp4d16"});
        if (noSIMD)
            add(features, {"-neon"});
        return;
    case ARMv8M_Mainline:
    case ARMv81M_Mainline:
        // Both signs are used, so the single-precision choice holds whatever the front end assumes
        // for the bare architecture: the "sp" forms are switched on and the double-precision ones
        // off.
        if (is("FPv5-SP-D16"))
            add(features, {"-fp-armv8d16", "+fp-armv8d16sp", "+fp16", "-fp64", "-vfp2", "+vfp2sp", "-vfp3d16",
                           "+vfp3d16sp", "-vfp4d16", "+vfp4d16sp"});
        else if (is("FPv5-D16"))
            add(features, {"+fp-armv8d16", "+fp-armv8d16sp", "+fp16", "+fp64", "+vfp2", "+vfp2sp", "+vfp3d16",
                           "+vfp3d16sp", "+vfp4d16", "+vfp4d16sp"});
        return;
    default:
        return;
    }
}

} // namespace

QStringList ARMPlatformProjectSystem::clangFloatingPointFeatures(ProjectElement *element,
                                                                 const QString &configuration)
{
    const ARMArchitecture effective = architecture(element, configuration);
    // Just the exact result "Soft" counts as soft; any other ABI takes the paths that keep the
    // FPU.
    const bool soft = floatingPointABI(element, configuration, effective) == QLatin1String("Soft");
    const QString fpu = value(element, FPUType, configuration);
    const bool noSIMD = value(element, AdvancedSIMDType, configuration) == QLatin1String("None");

    QStringList features;
    const ARMCoreType core = coreType(element, configuration);
    // A set core hides the architecture lists altogether. Cortex-M4 with a hard ABI yields an
    // empty list, whereas ARMv7EM without a core and with FPv4-SP-D16 yields four "+" entries. The
    // FP16 format is read on the last path alone.
    if (core != ARMCoreUnknown)
        addCoreFeatures(features, core, soft, fpu, noSIMD);
    else if (soft)
        addSoftArchitectureFeatures(features, effective);
    else
        addHardArchitectureFeatures(features, effective, fpu, noSIMD,
                                    value(element, FP16Format, configuration) != QLatin1String("None"));
    return features;
}
