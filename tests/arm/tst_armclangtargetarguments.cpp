// The Clang target arguments (triple, CPU, features, floating-point ABI),
// the floating-point feature rules, and what the compile command adds.

#include "armargumentsfixture.h"

#include <QTest>

namespace {

// Base settings for the first rows. A row may append a setting to them, such as
// ";arm_fp_abi=Soft"; settings are applied from left to right, so the appended one replaces the
// Hard given here.
const char *cortexM4 = "arm_core_type=Cortex-M4;arm_endian=Little;arm_fp_abi=Hard;arm_fpu_type=FPv4-SP-D16;"
                       "arm_abi=AAPCS;arm_unaligned_access=Auto;arm_tls_model=Soft";

} // namespace

// Each row sets its settings on a fresh ARMArgumentsFixture and asks its part for one result. The
// three tests go from the outside in and back: whole target arguments, the feature rules alone,
// then what appendCompilerTargetArgs puts after the target arguments.
class tst_ARMClangTargetArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void targetArguments_data();
    void targetArguments();
    void floatingPointFeatures_data();
    void floatingPointFeatures();
    void compilerArguments_data();
    void compilerArguments();
};

void tst_ARMClangTargetArguments::targetArguments_data()
{
    // The third value of a row is passed on as the full flag. With false, as the rows named
    // "assembler" show, the ABI and soft-float options are left out while the triple, CPU and most
    // features stay.
    const FullArgumentsRow row = fullArgumentsTable();
    const QString m4 = QString::fromLatin1(cortexM4);
    // The core already brings FPv4-SP, so a matching unit with the hard ABI needs no
    // floating-point feature. Unaligned access Auto gives -strict-align on this core.
    row("Cortex-M4 hard", m4, true,
        "-triple thumbv7em-none-eabi -target-cpu cortex-m4 -target-feature -strict-align -target-abi aapcs "
        "-mfloat-abi hard");
    // Soft has two parts: the soft-float options before the ABI, and at the end the features that
    // switch off what the core would otherwise bring.
    row("Cortex-M4 soft", m4 + ";arm_fp_abi=Soft", true,
        "-triple thumbv7em-none-eabi -target-cpu cortex-m4 -target-feature -strict-align "
        "-target-feature +soft-float -target-feature +soft-float-abi -msoft-float -target-abi aapcs "
        "-mfloat-abi soft -target-feature -fp16 -target-feature -vfp2sp -target-feature -vfp3d16sp "
        "-target-feature -vfp4d16sp");
    // Without the full flag the soft-float options, -target-abi and -mfloat-abi go, but the unit
    // is still switched off feature by feature.
    row("Cortex-M4 soft, assembler", m4 + ";arm_fp_abi=Soft", false,
        "-triple thumbv7em-none-eabi -target-cpu cortex-m4 -target-feature -strict-align "
        "-target-feature -fp16 -target-feature -vfp2sp -target-feature -vfp3d16sp -target-feature -vfp4d16sp");
    // SoftFP passes values in core registers yet still uses the unit: +soft-float-abi is there,
    // +soft-float and -msoft-float are not, and no floating-point feature is removed.
    row("SoftFP", m4 + ";arm_fp_abi=SoftFP", true,
        "-triple thumbv7em-none-eabi -target-cpu cortex-m4 -target-feature -strict-align "
        "-target-feature +soft-float-abi -target-abi aapcs -mfloat-abi soft");
    // v6-M has no floating-point unit, so Hard is treated as Soft. Unaligned access is not
    // available either, hence +strict-align, and ABI None leaves out -target-abi.
    row("v6M hard is soft", "arm_architecture=v6M;arm_fp_abi=Hard;arm_abi=None", true,
        "-triple thumbv6m-none-eabi -target-cpu generic -target-feature +strict-align "
        "-target-feature +soft-float -target-feature +soft-float-abi -msoft-float -mfloat-abi soft");
    // CMSE needs both the +8msecext feature and the -mcmse option; the assembler row below keeps
    // only the feature.
    row("Cortex-M33 CMSE", "arm_core_type=Cortex-M33;arm_v8M_has_cmse=Yes;arm_v8M_has_dsp=No;arm_fp_abi=Hard;"
                           "arm_abi=None", true,
        "-triple thumbv8m.main-none-eabi -target-cpu cortex-m33 -target-feature +8msecext -mcmse "
        "-target-feature -dsp -target-feature -strict-align -mfloat-abi hard");
    row("Cortex-M33 CMSE, assembler", "arm_core_type=Cortex-M33;arm_v8M_has_cmse=Yes;arm_v8M_has_dsp=No;"
                                      "arm_fp_abi=Hard", false,
        "-triple thumbv8m.main-none-eabi -target-cpu cortex-m33 -target-feature +8msecext "
        "-target-feature -dsp -target-feature -strict-align");
    // Baseline has no DSP extension, so that setting adds nothing. The ABI is soft although the
    // row sets none, and CMSE, not being asked for, is switched off explicitly.
    row("Cortex-M23", "arm_core_type=Cortex-M23;arm_v8M_has_dsp=Yes;arm_abi=None", true,
        "-triple thumbv8m.base-none-eabi -target-cpu cortex-m23 -target-feature -8msecext "
        "-target-feature +strict-align -target-feature +soft-float -target-feature +soft-float-abi -msoft-float "
        "-mfloat-abi soft");
    // A named core decides here: +dsp and +mve.fp are expected although the MVE type is None.
    // Compare "v8.1M none" below, where a generic CPU has the three features switched off.
    row("Cortex-M85 MVE None", "arm_core_type=Cortex-M85;arm_v81M_mve_type=None;arm_fp_abi=Hard;arm_abi=None", true,
        "-triple thumbv8.1m.main-none-eabi -target-cpu cortex-m85 -target-feature -8msecext -target-feature +dsp "
        "-target-feature +mve.fp -target-feature -strict-align -mfloat-abi hard");
    // Integer MVE brings +dsp with it and switches the floating-point form off explicitly.
    row("v8.1M MVE", "arm_architecture=v8.1M_Mainline;arm_v81M_mve_type=MVE;arm_v81M_has_pacbti=Yes;arm_fp_abi=Hard;"
                     "arm_abi=None", true,
        "-triple thumbv8.1m.main-none-eabi -target-cpu generic -target-feature -8msecext -target-feature +dsp "
        "-target-feature +mve -target-feature -mve.fp -target-feature +pacbti -target-feature -strict-align "
        "-mfloat-abi hard");
    row("v8.1M none", "arm_architecture=v8.1M_Mainline;arm_fp_abi=Hard;arm_abi=None", true,
        "-triple thumbv8.1m.main-none-eabi -target-cpu generic -target-feature -8msecext -target-feature -dsp "
        "-target-feature -mve -target-feature -mve.fp -target-feature -strict-align -mfloat-abi hard");
    // BE-8 shows in the triple as armeb. On v7-R the Thumb divide +hwdiv is on regardless, and the
    // divide setting controls only +hwdiv-arm, as the next row shows.
    row("v7R BE-8", "arm_architecture=v7R;arm_instruction_set=ARM;arm_endian=BE-8;arm_fp_abi=Hard;arm_abi=None;"
                    "arm_fp16_format=None",
        true,
        "-triple armebv7r-none-eabi -target-cpu generic -target-feature +hwdiv -target-feature -hwdiv-arm "
        "-target-feature -strict-align -mfloat-abi hard");
    row("v7R divide", "arm_architecture=v7R;arm_instruction_set=Thumb;arm_v7_has_divide_instructions=Yes;"
                      "arm_fp_abi=Hard;arm_abi=None;arm_fp16_format=None", true,
        "-triple thumbv7r-none-eabi -target-cpu generic -target-feature +hwdiv -target-feature +hwdiv-arm "
        "-target-feature -strict-align -mfloat-abi hard");
    // On v7-A the divide setting switches both divide features together and also adds
    // virtualization and mp; the row below, without it, has both divides off and neither of the
    // others.
    row("v7A divide", "arm_architecture=v7A;arm_v7_has_divide_instructions=Yes;arm_fp_abi=Hard;arm_abi=None;"
                      "arm_advanced_SIMD_type=NEON;arm_fp16_format=None", true,
        "-triple armv7a-none-eabi -target-cpu generic -target-feature +hwdiv -target-feature +hwdiv-arm "
        "-target-feature +virtualization -target-feature +mp -target-feature -strict-align -mfloat-abi hard");
    row("v7A no divide", "arm_architecture=v7A;arm_fp_abi=Hard;arm_abi=None;arm_advanced_SIMD_type=NEON;"
                         "arm_fp16_format=None", true,
        "-triple armv7a-none-eabi -target-cpu generic -target-feature -hwdiv -target-feature -hwdiv-arm "
        "-target-feature -strict-align -mfloat-abi hard");
    // The extension goes into the triple, Armv8.5 becoming armv8.5a. crc and crypto are always
    // written out as on or off in these v8-A rows, while fp16, fp16fml, bf16 and i8mm appear only
    // when chosen.
    row("v8A v8.5", "arm_architecture=v8A;arm_v8A_architecture_extension=Armv8.5;arm_fp_abi=Hard;arm_abi=None;"
                    "arm_advanced_SIMD_type=NEON;arm_v8A_has_crypto=Yes;arm_v8A_has_fp16=Yes;arm_v8A_has_fp16fml=Yes;"
                    "arm_v8A_has_bf16=Yes;arm_v8A_has_i8mm=Yes", true,
        "-triple armv8.5a-none-eabi -target-cpu generic -target-feature -crc -target-feature +crypto "
        "-target-feature +fullfp16 -target-feature +fp16fml -target-feature +bf16 -target-feature +i8mm "
        "-target-feature -strict-align -mfloat-abi hard");
    row("v8A v8.2 spelled for Clang", "arm_architecture=v8A;arm_v8A_architecture_extension=Armv8.2;"
                                      "arm_instruction_set=Thumb;arm_fp_abi=Hard;arm_abi=None;"
                                      "arm_advanced_SIMD_type=NEON", false,
        "-triple thumbv8.2a-none-eabi -target-cpu generic -target-feature -crc -target-feature -crypto "
        "-target-feature -strict-align");
    // The thread-pointer feature comes after the alignment and before the floating-point features,
    // which here are additions because a generic v6 brings no unit.
    row("TLS CP15", "arm_architecture=v6;arm_tls_model=CP15;arm_fp_abi=Hard;arm_abi=None", false,
        "-triple armv6-none-eabi -target-cpu generic -target-feature -strict-align -target-feature +read-tp-cp15 "
        "-target-feature +fp64 -target-feature +vfp2");
    // None leaves the alignment choice to Clang: neither +strict-align nor -strict-align is
    // passed.
    row("unaligned None", "arm_architecture=v6;arm_unaligned_access=None;arm_fp_abi=Hard", false,
        "-triple armv6-none-eabi -target-cpu generic -target-feature +fp64 -target-feature +vfp2");
    // With no architecture the triple is plain arm, strict alignment is the cautious default, and
    // no floating-point feature is added even for Hard.
    row("no architecture", "arm_architecture=None;arm_fp_abi=Hard;arm_abi=None", true,
        "-triple arm-none-eabi -target-cpu generic -target-feature +strict-align -mfloat-abi hard");
    // ARM64 takes a short path of triple, CPU and alignment only. The full flag makes no
    // difference, as the next row expects the same list.
    row("ARM64 strict align", "arm_instruction_set=ARM64;arm64_strict_align=Yes", true,
        "-triple aarch64-none-eabi -target-cpu generic -target-feature +strict-align");
    row("ARM64 clear", "arm_instruction_set=ARM64;arm64_strict_align=Yes", false,
        "-triple aarch64-none-eabi -target-cpu generic -target-feature +strict-align");
    row("ARM64 core, no strict align", "arm_instruction_set=ARM64;arm_core_type=Cortex-A53;arm64_strict_align=No",
        true, "-triple aarch64-none-eabi -target-cpu cortex-a53 -target-feature -strict-align");
}

void tst_ARMClangTargetArguments::targetArguments()
{
    QFETCH(QString, settings);
    QFETCH(bool, full);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.setAll(settings);
    // The list starts with an entry of its own to check that clangTargetArgs appends and leaves
    // existing arguments in place; it is taken off again before the comparison.
    QStringList list(QStringLiteral("-cc1"));
    f.part->clangTargetArgs(f.project, f.configuration, list, full);
    QCOMPARE(list.takeFirst(), QStringLiteral("-cc1"));
    QCOMPARE(list, expected);
}

void tst_ARMClangTargetArguments::floatingPointFeatures_data()
{
    // Expected is the bare feature list, with + for switched on and - for switched off. Named
    // cores mostly lose what they bring; generic architectures often gain what the chosen unit
    // adds.
    const ArgumentsRow row = argumentsTable();
    row("Cortex-M4 hard FPv4", "arm_core_type=Cortex-M4;arm_fp_abi=Hard;arm_fpu_type=FPv4-SP-D16", "");
    row("Cortex-M4 hard no FPU", "arm_core_type=Cortex-M4;arm_fp_abi=Hard;arm_fpu_type=None", "");
    // The core has double precision and the chosen unit does not, so the double-precision features
    // go and those ending in sp stay.
    row("Cortex-M7 hard FPv5-SP", "arm_core_type=Cortex-M7;arm_fp_abi=Hard;arm_fpu_type=FPv5-SP-D16",
        "-fp-armv8d16 -fp64 -vfp2 -vfp3d16 -vfp4d16");
    row("Cortex-M7 hard FPv5", "arm_core_type=Cortex-M7;arm_fp_abi=Hard;arm_fpu_type=FPv5-D16", "");
    row("Cortex-M7 soft", "arm_core_type=Cortex-M7;arm_fp_abi=Soft",
        "-fp-armv8d16 -fp-armv8d16sp -fp16 -fp64 -vfp2 -vfp2sp -vfp3d16 -vfp3d16sp -vfp4d16 -vfp4d16sp");
    // ABI None is handled like Soft here: the single-precision features of the core are removed.
    row("Cortex-M33 soft", "arm_core_type=Cortex-M33;arm_fp_abi=None",
        "-fp-armv8d16sp -fp16 -vfp2sp -vfp3d16sp -vfp4d16sp");
    // -neon comes twice: once in the list for a soft Cortex-A9 and once more because SIMD is None.
    // The Cortex-A5 row below, with NEON set, has it once.
    row("Cortex-A9 soft no SIMD", "arm_core_type=Cortex-A9;arm_fp_abi=Soft;arm_advanced_SIMD_type=None",
        "-d32 -fp16 -fp64 -neon -vfp2 -vfp2sp -vfp3 -vfp3d16 -vfp3d16sp -vfp3sp -neon");
    // A D16 unit on a core with 32 double registers needs only -d32; SoftFP counts as using the
    // unit.
    row("Cortex-A9 SoftFP VFPv3-D16 NEON", "arm_core_type=Cortex-A9;arm_fp_abi=SoftFP;arm_fpu_type=VFPv3-D16;"
                                           "arm_advanced_SIMD_type=NEON", "-d32");
    row("Cortex-A7 hard VFPv4-D16 no SIMD", "arm_core_type=Cortex-A7;arm_fp_abi=Hard;arm_fpu_type=VFPv4-D16;"
                                            "arm_advanced_SIMD_type=None", "-d32 -neon");
    row("Cortex-A5 soft", "arm_core_type=Cortex-A5;arm_fp_abi=Soft;arm_advanced_SIMD_type=NEON",
        "-d32 -fp16 -fp64 -neon -vfp2 -vfp2sp -vfp3 -vfp3d16 -vfp3d16sp -vfp3sp -vfp4 -vfp4d16 -vfp4d16sp -vfp4sp");
    row("Cortex-M55 hard", "arm_core_type=Cortex-M55;arm_fp_abi=Hard", "");
    // -mve.fp is added at the end, since the floating-point vector instructions need the unit that
    // the rest of the list removes.
    row("Cortex-M55 soft", "arm_core_type=Cortex-M55;arm_fp_abi=Soft",
        "-fp-armv8d16 -fp-armv8d16sp -fp16 -fp64 -vfp2 -vfp2sp -vfp3d16 -vfp3d16sp -vfp4d16 -vfp4d16sp -mve.fp");
    row("Cortex-R5 soft", "arm_core_type=Cortex-R5;arm_fp_abi=Soft", "-fp16 -fp64 -vfp2 -vfp2sp -vfp3d16 -vfp3d16sp");
    row("Cortex-R52 hard FPv5-SP", "arm_core_type=Cortex-R52;arm_fp_abi=Hard;arm_fpu_type=FPv5-SP-D16;"
                                   "arm_advanced_SIMD_type=NEON",
        "-d32 -fp-armv8 -fp-armv8d16 -vfp2 -vfp3 -vfp3d16 -vfp4 -vfp4d16");
    row("Cortex-A53 soft", "arm_core_type=Cortex-A53;arm_fp_abi=Soft;arm_advanced_SIMD_type=NEON",
        "-d32 -fp-armv8 -fp-armv8d16 -fp-armv8d16sp -fp-armv8sp -fp16 -fp64 -neon -vfp2 -vfp2sp -vfp3 -vfp3d16 "
        "-vfp3d16sp -vfp3sp -vfp4 -vfp4d16 -vfp4d16sp -vfp4sp");
    // Soft and no SIMD would remove much on the other Cortex-A cores in this table, but for this
    // one the list stays empty.
    row("Cortex-A55 gets nothing", "arm_core_type=Cortex-A55;arm_fp_abi=Soft;arm_advanced_SIMD_type=None", "");
    // The unit is an optional extra on this core, so Hard adds it, and Soft in the next row has
    // nothing to remove. ARM1176JZF-S is the reverse: it brings the unit, and Soft removes it.
    row("ARM926EJ-S hard", "arm_core_type=ARM926EJ-S;arm_fp_abi=Hard", "+fp64 +vfp2");
    row("ARM926EJ-S soft", "arm_core_type=ARM926EJ-S;arm_fp_abi=Soft", "");
    row("ARM1176JZF-S soft", "arm_core_type=ARM1176JZF-S;arm_fp_abi=Soft", "-fp64 -vfp2 -vfp2sp");
    row("ARM968E-S", "arm_core_type=ARM968E-S;arm_fp_abi=Hard", "");
    // v7-A stands for VFPv3, so VFPv4 has to be added, while the VFPv3-D16 row below adds no vfp
    // feature. The half-precision format IEEE contributes the +fp16 at the end of both.
    row("v7A hard VFPv4-D16", "arm_architecture=v7A;arm_fp_abi=Hard;arm_fpu_type=VFPv4-D16;"
                              "arm_advanced_SIMD_type=None;arm_fp16_format=IEEE",
        "-d32 +vfp4 +vfp4d16 +vfp4d16sp +vfp4sp -neon +fp16");
    row("v7A hard VFPv3-D16", "arm_architecture=v7A;arm_fp_abi=Hard;arm_fpu_type=VFPv3-D16;"
                              "arm_advanced_SIMD_type=None;arm_fp16_format=IEEE", "-d32 -neon +fp16");
    row("v7A soft", "arm_architecture=v7A;arm_fp_abi=Soft",
        "-d32 -fp64 -neon -vfp2 -vfp2sp -vfp3 -vfp3d16 -vfp3d16sp -vfp3sp");
    row("v6 soft", "arm_architecture=v6;arm_fp_abi=Soft", "-fp64 -vfp2 -vfp2sp");
    // v8-R and v8-M mainline end with -fpregs when soft; unlike v8-R, the mainline list has no
    // -neon.
    row("v8R soft", "arm_architecture=v8R;arm_fp_abi=Soft",
        "-d32 -fp-armv8 -fp-armv8d16 -fp-armv8d16sp -fp-armv8sp -fp16 -fp64 -neon -vfp2 -vfp2sp -vfp3 -vfp3d16 "
        "-vfp3d16sp -vfp3sp -vfp4 -vfp4d16 -vfp4d16sp -vfp4sp -fpregs");
    row("v8M mainline soft", "arm_architecture=v8M_Mainline;arm_fp_abi=Soft",
        "-d32 -fp-armv8 -fp-armv8d16 -fp-armv8d16sp -fp-armv8sp -fp16 -fp64 -vfp2 -vfp2sp -vfp3 -vfp3d16 "
        "-vfp3d16sp -vfp3sp -vfp4 -vfp4d16 -vfp4d16sp -vfp4sp -fpregs");
    row("v7M soft", "arm_architecture=v7M;arm_fp_abi=Soft", "");
    // The additions for v5TE depend on the ABI alone: they are made even with the unit set to
    // None.
    row("v5TE hard", "arm_architecture=v5TE;arm_fp_abi=Hard;arm_fpu_type=None", "+fp64 +vfp2");
    // A generic v7E-M brings no unit, so the three v7EM rows add up the chosen one: FPv4 is single
    // precision only, FPv5-SP adds fp-armv8d16sp, and FPv5 adds the double-precision features.
    row("v7EM FPv4", "arm_architecture=v7EM;arm_fp_abi=Hard;arm_fpu_type=FPv4-SP-D16",
        "+fp16 +vfp2sp +vfp3d16sp +vfp4d16sp");
    row("v7EM FPv5-SP", "arm_architecture=v7EM;arm_fp_abi=SoftFP;arm_fpu_type=FPv5-SP-D16",
        "+fp-armv8d16sp +fp16 +vfp2sp +vfp3d16sp +vfp4d16sp");
    row("v7EM FPv5", "arm_architecture=v7EM;arm_fp_abi=Hard;arm_fpu_type=FPv5-D16",
        "+fp-armv8d16 +fp-armv8d16sp +fp16 +fp64 +vfp2 +vfp2sp +vfp3d16 +vfp3d16sp +vfp4d16 +vfp4d16sp");
    // +d32 and +fp16 come after the common v7-R list: the first from the D32 unit, the second from
    // the IEEE format. The D16 row below without a format has neither.
    row("v7R VFPv3-D32", "arm_architecture=v7R;arm_fp_abi=Hard;arm_fpu_type=VFPv3-D32;arm_fp16_format=IEEE",
        "+fp64 +vfp2 +vfp2sp +vfp3d16 +vfp3d16sp +d32 +fp16");
    row("v7R VFPv3-D16 no fp16", "arm_architecture=v7R;arm_fp_abi=Hard;arm_fpu_type=VFPv3-D16;arm_fp16_format=None",
        "+fp64 +vfp2 +vfp2sp +vfp3d16 +vfp3d16sp");
    row("v8A hard no SIMD", "arm_architecture=v8A;arm_fp_abi=Hard;arm_advanced_SIMD_type=None", "-neon");
    row("v8R hard FPv5-SP", "arm_architecture=v8R;arm_fp_abi=Hard;arm_fpu_type=FPv5-SP-D16;"
                            "arm_advanced_SIMD_type=None",
        "-d32 -fp-armv8 -fp-armv8d16 -fp64 -vfp2 -vfp3 -vfp3d16 -vfp4 -vfp4d16 -neon");
    // Additions and removals are mixed in one list that is ordered by feature name, not by sign:
    // single precision is switched on and double precision off.
    row("v8M mainline FPv5-SP", "arm_architecture=v8M_Mainline;arm_fp_abi=Hard;arm_fpu_type=FPv5-SP-D16",
        "-fp-armv8d16 +fp-armv8d16sp +fp16 -fp64 -vfp2 +vfp2sp -vfp3d16 +vfp3d16sp -vfp4d16 +vfp4d16sp");
    row("v8.1M FPv5", "arm_architecture=v8.1M_Mainline;arm_fp_abi=Hard;arm_fpu_type=FPv5-D16",
        "+fp-armv8d16 +fp-armv8d16sp +fp16 +fp64 +vfp2 +vfp2sp +vfp3d16 +vfp3d16sp +vfp4d16 +vfp4d16sp");
    row("no architecture hard", "arm_architecture=None;arm_fp_abi=Hard;arm_fpu_type=FPv5-D16", "");
}

void tst_ARMClangTargetArguments::floatingPointFeatures()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.setAll(settings);
    // The result is compared as a list, so the order of the features is part of what is tested.
    QCOMPARE(f.part->clangFloatingPointFeatures(f.project, f.configuration), expected);
}

void tst_ARMClangTargetArguments::compilerArguments_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("gcc");
    QTest::addColumn<QStringList>("expectedTail");
    // Only what follows the target arguments is written in a row; for GCC, which gets nothing
    // more, the column holds the end of the target arguments instead.
    const auto row = [](const char *name, const char *settings, bool gcc, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(settings) << gcc << arguments(expected);
    };
    // With no settings the global merge is switched off through -mllvm, which passes the next
    // argument on to LLVM. Choosing clang_merge_globals=Yes, as the next rows do, drops that pair.
    row("Clang defaults", "", false,
        "-fno-signed-char -fnative-half-type -fnative-half-arguments-and-returns -mllvm -arm-global-merge=false");
    row("Clang merge globals", "clang_merge_globals=Yes", false,
        "-fno-signed-char -fnative-half-type -fnative-half-arguments-and-returns");
    // Long calls and loop vectorizing come before the fixed options. The row after this one shows
    // that NEON alone does not turn on -vectorize-loops.
    row("Clang long calls and vectorise", "arm_long_calls=Yes;arm_advanced_SIMD_type=NEON;"
                                           "arm_advanced_SIMD_auto_vectorize=Yes;clang_merge_globals=Yes", false,
        "-target-feature +long-calls -vectorize-loops -fno-signed-char -fnative-half-type "
        "-fnative-half-arguments-and-returns");
    row("Clang NEON without auto-vectorise", "arm_advanced_SIMD_type=NEON;clang_merge_globals=Yes", false,
        "-fno-signed-char -fnative-half-type -fnative-half-arguments-and-returns");
    // The Clang-only setting for merging globals has no effect on GCC's arguments, and the
    // expected options come from the TLS model and half-precision format defaults.
    row("GCC", "arm_long_calls=No;clang_merge_globals=No", true, "-mtp=soft -mfp16-format=ieee");
}

// The list after the target arguments themselves.
void tst_ARMClangTargetArguments::compilerArguments()
{
    QFETCH(QString, settings);
    QFETCH(bool, gcc);
    QFETCH(QStringList, expectedTail);
    ARMArgumentsFixture f;
    f.setAll(settings);
    // The target arguments are computed separately with the same settings, so this test checks
    // only how the two parts are joined and stays valid when the target arguments change.
    QStringList target;
    if (gcc)
        f.part->gccTargetArgs(f.project, f.configuration, target, true);
    else
        f.part->clangTargetArgs(f.project, f.configuration, target, true);
    // The target arguments must come first and unchanged, and the size check ensures that the tail
    // can be cut off behind them.
    QStringList list;
    f.part->appendCompilerTargetArgs(gcc, f.project, f.configuration, list);
    QVERIFY(list.size() >= target.size());
    QCOMPARE(list.mid(0, target.size()), target);
    // For GCC the tail must be empty, as appendCompilerTargetArgs adds nothing of its own.
    if (gcc)
        QCOMPARE(list.mid(target.size()), QStringList());
    else
        QCOMPARE(list.mid(target.size()), expectedTail);
    // For GCC the expected options sit inside the target arguments, so they are compared with the
    // last entries of the whole list: two options, the last two entries.
    if (gcc)
        QCOMPARE(list.mid(list.size() - expectedTail.size()), expectedTail);
}

QTEST_APPLESS_MAIN(tst_ARMClangTargetArguments)

#include "tst_armclangtargetarguments.moc"
