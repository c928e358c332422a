/*
 * Answers questions about ARM architectures and cores from two constant tables whose row number is
 * the enum value. Conversions from a number index a table after a range check, and conversions
 * from a text search it, so a new enum value needs its row at the same position. The predicates
 * work on the numbers alone, some of them on ranges of neighbouring cores, which makes the order
 * of the enum part of their meaning. Completing a core choice joins these steps: text to core,
 * core to architecture, architecture to text and instruction set.
 */
#include "projectsystems/arm/armnames.h"

#include <iterator>
#include <string_view>

namespace {

// One architecture with its texts for the project side and the GCC side, and the core that stands
// for it when only the architecture is known.
struct ArchitectureRow
{
    const char *displayName;
    const char *lowerCaseName; // also accepted on the way in; null when the display name is lower case
    const char *gccName;
    const char *gccVariantName; // null: the variant flag changes nothing
    ARMCoreType representativeCore;
};

// Indexed directly by ARMArchitecture, so the rows must keep the order of the enum.
const ArchitectureRow architectureRows[] = {
    {"unknownArchitecture", nullptr, "error", nullptr, ARMCoreUnknown},
    {"v4T", "v4t", "armv4t", nullptr, ARM7TDMI_S},
    {"v5TE", "v5te", "armv5te", nullptr, ARM926EJ_S},
    {"v6", nullptr, "armv6", nullptr, ARM1136J_S},
    {"v6T2", "v6t2", "armv6t2", nullptr, ARM1136J_S},
    {"v6M", "v6m", "armv6-m", nullptr, CortexM0},
    {"v7M", "v7m", "armv7-m", nullptr, CortexM3},
    {"v7EM", "v7em", "armv7e-m", nullptr, CortexM4},
    {"v7R", "v7r", "armv7-r", "armv7-r+idiv", CortexR5},
    {"v7A", "v7a", "armv7-a", "armv7ve", CortexA7},
    {"v8A", "v8a", "armv8-a", nullptr, CortexA53},
    {"v8R", "v8r", "armv8-r", nullptr, CortexR52},
    {"v8M_Baseline", "v8m_baseline", "armv8-m.base", nullptr, CortexM23},
    {"v8M_Mainline", "v8m_mainline", "armv8-m.main", nullptr, CortexM33},
    {"v8.1M_Mainline", "v8.1m_mainline", "armv8.1-m.main", nullptr, CortexM55},
};
// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(std::size(architectureRows) == ARMArchitectureLast + 1);

// One core with the architecture it implements and the name of the FPU it gets by default.
struct CoreRow
{
    std::string_view displayName;
    ARMArchitecture architecture;
    const char *defaultFPU; // empty: none
};

// Indexed directly by ARMCoreType. The order is that of the enum, not of the names: Cortex-M23
// stands before Cortex-M3.
const CoreRow coreRows[] = {
    {"unknownCoreType", ARMArchitectureUnknown, ""},
    {"ARM7TDMI", ARMv4T, ""},
    {"ARM7TDMI-S", ARMv4T, ""},
    {"ARM720T", ARMv4T, ""},
    {"ARM920T", ARMv4T, ""},
    {"ARM946E-S", ARMv5TE, ""},
    {"ARM966E-S", ARMv5TE, ""},
    {"ARM968E-S", ARMv5TE, ""},
    {"ARM926EJ-S", ARMv5TE, ""},
    {"ARM1136J-S", ARMv6, ""},
    {"ARM1136JF-S", ARMv6, "VFP"},
    {"ARM1176JZ-S", ARMv6, ""},
    {"ARM1176JZF-S", ARMv6, "VFP"},
    {"Cortex-M0", ARMv6M, ""},
    {"Cortex-M0+", ARMv6M, ""},
    {"Cortex-M1", ARMv6M, ""},
    {"Cortex-M23", ARMv8M_Baseline, ""},
    {"Cortex-M3", ARMv7M, ""},
    {"Cortex-M33", ARMv8M_Mainline, "FPv5-SP-D16"},
    {"Cortex-M4", ARMv7EM, "FPv4-SP-D16"},
    {"Cortex-M55", ARMv81M_Mainline, "FPv5-SP-D16"},
    {"Cortex-M7", ARMv7EM, "FPv5-SP-D16"},
    {"Cortex-M85", ARMv81M_Mainline, "FPv5-D16"},
    {"Cortex-R4", ARMv7R, "VFPv3-D16"},
    {"Cortex-R4F", ARMv7R, "VFPv3-D16"},
    {"Cortex-R5", ARMv7R, "VFPv3-D16"},
    {"Cortex-R7", ARMv7R, "VFPv3-D16"},
    {"Cortex-R8", ARMv7R, "VFPv3-D16"},
    {"Cortex-R52", ARMv8R, "FPv5-SP-D16"},
    {"Cortex-A5", ARMv7A, "VFPv4-D16"},
    {"Cortex-A7", ARMv7A, "VFPv4-D16"},
    {"Cortex-A8", ARMv7A, "VFPv3-D32"},
    {"Cortex-A9", ARMv7A, "VFPv3-D32"},
    {"Cortex-A15", ARMv7A, "VFPv4-D32"},
    {"Cortex-A17", ARMv7A, "VFPv4-D32"},
    {"Cortex-A32", ARMv8A, "FP-ARMv8"},
    {"Cortex-A35", ARMv8A, "FP-ARMv8"},
    {"Cortex-A53", ARMv8A, "FP-ARMv8"},
    {"Cortex-A55", ARMv8A, ""},
    {"Cortex-A57", ARMv8A, "FP-ARMv8"},
    {"Cortex-A72", ARMv8A, "FP-ARMv8"},
    {"Cortex-A73", ARMv8A, "FP-ARMv8"},
    {"Cortex-A75", ARMv8A, "FP-ARMv8"},
    {"XScale", ARMv5TE, ""},
};
static_assert(std::size(coreRows) == ARMCoreTypeLast + 1);

// The cast turns -1 into 4294967295, so a single comparison rejects both ends of the range.
bool isArchitecture(int architecture)
{
    return unsigned(architecture) <= unsigned(ARMArchitectureLast);
}

bool isCore(int core)
{
    return unsigned(core) <= unsigned(ARMCoreTypeLast);
}

// A null name matches nothing, not even an empty text; rows without a lower-case form rely on
// this.
bool equals(const QString &text, const char *name)
{
    return name && text == QLatin1String(name);
}

// The lengths are known: most names are told apart without reading a character.
bool equals(QStringView text, std::string_view name)
{
    return text.size() == qsizetype(name.size()) && text == QLatin1StringView(name.data(), qsizetype(name.size()));
}

QString latin1Text(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

const QString errorName = QStringLiteral("error");

} // namespace

// Number 0 has a row of its own and gives "unknownArchitecture"; only a number outside the table
// gives "error".
QString armArchitectureName(int architecture)
{
    return isArchitecture(architecture) ? QString::fromLatin1(architectureRows[architecture].displayName)
                                        : errorName;
}

// The search starts after row 0, so "unknownArchitecture" is not matched but still ends up as 0
// through the final return.
ARMArchitecture armArchitectureFromName(const QString &name)
{
    // No two accepted texts are equal, so the order of the comparisons only
    // decides how many are made.
    for (int architecture = ARMv4T; architecture <= ARMArchitectureLast; ++architecture) {
        const ArchitectureRow &row = architectureRows[architecture];
        if (equals(name, row.displayName) || equals(name, row.lowerCaseName))
            return ARMArchitecture(architecture);
    }
    return ARMArchitectureUnknown;
}

QString gccArchitectureName(int architecture, bool variant)
{
    if (architecture == ARMArchitectureUnknown || !isArchitecture(architecture))
        return errorName;
    const ArchitectureRow &row = architectureRows[architecture];
    // The flag matters only for rows with a variant name: v7A changes from "armv7-a" to "armv7ve",
    // while v7M stays "armv7-m" either way.
    return QString::fromLatin1(variant && row.gccVariantName ? row.gccVariantName : row.gccName);
}

QString armCoreTypeName(int core)
{
    return isCore(core) ? latin1Text(coreRows[core].displayName) : errorName;
}

QString gccCoreName(int core)
{
    // Lowering the display name would keep the plus sign and give "cortex-m0+", so this core is
    // handled before the table is used.
    if (core == CortexM0Plus)
        return QStringLiteral("cortex-m0plus");
    if (!isCore(core))
        return errorName;
    // The display names are ASCII: lower case written straight into the result.
    const std::string_view name = coreRows[core].displayName;
    // The characters start out uninitialised, which is fine only because the loop writes exactly
    // as many as were allocated.
    QString lower(qsizetype(name.size()), Qt::Uninitialized);
    QChar *out = lower.data();
    for (const char c : name)
        *out++ = QLatin1Char(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    return lower;
}

ARMCoreType armCoreTypeFromName(const QString &name)
{
    // Every core answers to its own display name only: each name, ARM968E-S
    // beside ARM966E-S too, gives its own core number and so its own options.
    for (int core = ARM7TDMI; core <= ARMCoreTypeLast; ++core) {
        if (equals(name, coreRows[core].displayName))
            return ARMCoreType(core);
    }
    return ARMCoreUnknown;
}

ARMArchitecture armCoreArchitecture(int core)
{
    return isCore(core) ? coreRows[core].architecture : ARMArchitectureUnknown;
}

// Not a strict inverse of armCoreArchitecture: v6T2 gives ARM1136J_S, and that core's own
// architecture is v6.
ARMCoreType armArchitectureDefaultCore(int architecture)
{
    return isArchitecture(architecture) ? architectureRows[architecture].representativeCore : ARMCoreUnknown;
}

// An empty text covers both a core without a default FPU and a number outside the table, so
// callers can't tell the two apart.
QString armCoreDefaultFPUName(int core)
{
    return isCore(core) ? QString::fromLatin1(coreRows[core].defaultFPU) : QString();
}

bool isNotArchitectureV4T(int architecture)
{
    return architecture != ARMv4T;
}

// Defined by exclusion, so the unknown architecture and numbers outside the table count as having
// the ARM instruction set.
bool hasARMInstructionSet(int architecture)
{
    return !isMProfileArchitecture(architecture);
}

bool isMainlineMProfileArchitecture(int architecture)
{
    switch (architecture) {
    case ARMv7M:
    case ARMv7EM:
    case ARMv8M_Mainline:
    case ARMv81M_Mainline:
        return true;
    default:
        return false;
    }
}

// Adds the two smaller M-profile architectures to the mainline ones, so a new mainline entry is
// picked up here as well.
bool isMProfileArchitecture(int architecture)
{
    return architecture == ARMv6M || architecture == ARMv8M_Baseline
           || isMainlineMProfileArchitecture(architecture);
}

// Relies on the Cortex-M cores being contiguous in the enum, 13 to 22. A Cortex-M core numbered
// outside that range would be taken for another kind.
bool isNotCortexMOrXScaleCore(int core)
{
    return !((core >= CortexM0 && core <= CortexM85) || core == XScale);
}

bool isARMv8MCore(int core)
{
    return core == CortexM23 || core == CortexM33 || isARMv81MCore(core);
}

bool isARMv81MCore(int core)
{
    return core == CortexM55 || core == CortexM85;
}

bool isCortexR52OrA32ToA57Core(int core)
{
    return core == CortexR52 || (core >= CortexA32 && core <= CortexA57);
}

// Two ranges of the enum are used: 8 to 12, and 29 up to XScale at 43. Cortex-M and Cortex-R cores
// lie between them and have no MMU, and a core inserted into either range is treated as having
// one.
bool coreHasMMU(int core)
{
    return core == ARM720T || core == ARM920T || (core >= ARM926EJ_S && core <= ARM1176JZF_S)
           || (core >= CortexA5 && core <= XScale);
}

ARMCoreCompletion completeFromCoreType(const QString &coreName, const QString &instructionSet)
{
    const ARMCoreType core = armCoreTypeFromName(coreName);
    // Choosing no core (or a text that names none) keeps the architecture the
    // project chose: writing "unknownArchitecture" there would leave the
    // project without any architecture and the compiler with "-march=error".
    if (core == ARMCoreUnknown)
        return {QString(), instructionSet};
    // From here on the core is known, so its architecture is a real one and never the unknown row.
    const ARMArchitecture architecture = armCoreArchitecture(core);
    QString completedSet = instructionSet;
    // Only "None" is replaced: Cortex-M3 gives "v7M" with "Thumb", Cortex-A9 gives "v7A" with
    // "ARM". An explicit "Thumb" on Cortex-A9 is kept.
    if (instructionSet == QLatin1String("None"))
        completedSet = hasARMInstructionSet(architecture) ? QStringLiteral("ARM") : QStringLiteral("Thumb");
    return {armArchitectureName(architecture), completedSet};
}
