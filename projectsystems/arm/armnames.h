#pragma once

#include <QString>

// The choice texts the ARM option code compares against most often.
namespace ArmChoices {
inline const QString yes = QStringLiteral("Yes");
inline const QString none = QStringLiteral("None");
} // namespace ArmChoices

// The numbers by which the ARM code names architectures and cores, and the
// conversions between them, the property choice texts and the names the GCC
// and Clang command lines expect. Numbers outside a table are tested as
// unsigned, so a negative number behaves like one beyond the table.

enum ARMArchitecture : int {
    ARMArchitectureUnknown = 0,
    ARMv4T = 1,
    ARMv5TE = 2,
    ARMv6 = 3,
    ARMv6T2 = 4,
    ARMv6M = 5,
    ARMv7M = 6,
    ARMv7EM = 7,
    ARMv7R = 8,
    ARMv7A = 9,
    ARMv8A = 10,
    ARMv8R = 11,
    ARMv8M_Baseline = 12,
    ARMv8M_Mainline = 13,
    ARMv81M_Mainline = 14,
    ARMArchitectureLast = ARMv81M_Mainline,
};

enum ARMCoreType : int {
    ARMCoreUnknown = 0,
    ARM7TDMI = 1,
    ARM7TDMI_S = 2,
    ARM720T = 3,
    ARM920T = 4,
    ARM946E_S = 5,
    ARM966E_S = 6,
    ARM968E_S = 7,
    ARM926EJ_S = 8,
    ARM1136J_S = 9,
    ARM1136JF_S = 10,
    ARM1176JZ_S = 11,
    ARM1176JZF_S = 12,
    CortexM0 = 13,
    CortexM0Plus = 14,
    CortexM1 = 15,
    CortexM23 = 16,
    CortexM3 = 17,
    CortexM33 = 18,
    CortexM4 = 19,
    CortexM55 = 20,
    CortexM7 = 21,
    CortexM85 = 22,
    CortexR4 = 23,
    CortexR4F = 24,
    CortexR5 = 25,
    CortexR7 = 26,
    CortexR8 = 27,
    CortexR52 = 28,
    CortexA5 = 29,
    CortexA7 = 30,
    CortexA8 = 31,
    CortexA9 = 32,
    CortexA15 = 33,
    CortexA17 = 34,
    CortexA32 = 35,
    CortexA35 = 36,
    CortexA53 = 37,
    CortexA55 = 38,
    CortexA57 = 39,
    CortexA72 = 40,
    CortexA73 = 41,
    CortexA75 = 42,
    XScale = 43,
    ARMCoreTypeLast = XScale,
};

// Names and numbers.
QString armArchitectureName(int architecture);
// Display name or its lower-case form, compared exactly; 0 for anything else.
ARMArchitecture armArchitectureFromName(const QString &name);
// The "-march=" name; the variant flag picks "armv7-r+idiv" and "armv7ve".
QString gccArchitectureName(int architecture, bool variant);
QString armCoreTypeName(int core);
// The "-mcpu=" name: the lower-case display name, "cortex-m0plus" for Cortex-M0+.
QString gccCoreName(int core);
// Display names only, compared exactly; 0 for anything else.
ARMCoreType armCoreTypeFromName(const QString &name);

// Relations.
ARMArchitecture armCoreArchitecture(int core);
ARMCoreType armArchitectureDefaultCore(int architecture);
QString armCoreDefaultFPUName(int core);

// Predicates.
bool isNotArchitectureV4T(int architecture);
bool hasARMInstructionSet(int architecture);
bool isMainlineMProfileArchitecture(int architecture);
// The six M-profile architectures (v6M, v7M, v7EM, v8M_Baseline, v8M_Mainline, v8.1M_Mainline).
bool isMProfileArchitecture(int architecture);
bool isNotCortexMOrXScaleCore(int core);
bool isARMv8MCore(int core);
bool isARMv81MCore(int core);
bool isCortexR52OrA32ToA57Core(int core);
bool coreHasMMU(int core);

// What choosing a core implies for the other code-generation choices: the
// architecture's display name, and the instruction set, which a "None" is
// replaced by ("ARM" where the architecture has it, else "Thumb"); any other
// instruction set stays as it is.
struct ARMCoreCompletion
{
    QString architecture;
    QString instructionSet;
};
ARMCoreCompletion completeFromCoreType(const QString &coreName, const QString &instructionSet);
