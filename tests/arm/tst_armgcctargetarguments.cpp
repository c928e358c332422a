// The GCC target arguments: processor, byte order, ABI and FPU, Thumb mode,
// architecture extensions, core variants, unaligned access and the
// code-generation options, for 32-bit and ARM64 targets.

#include "armargumentsfixture.h"

#include <QTest>

namespace {

// The common Cortex-M4 hard-float project.
const char *cortexM4 = "arm_core_type=Cortex-M4;arm_endian=Little;arm_fp_abi=Hard;arm_fpu_type=FPv4-SP-D16;"
                       "arm_abi=AAPCS;arm_unaligned_access=Auto;arm_tls_model=Soft;arm_fp16_format=IEEE";

} // namespace

// Pins the exact GCC option lists that the ARM part builds from project settings. Each _data slot
// fills a table of semicolon-separated settings and expected options; the slot of the same name
// without _data then runs once per row with a fresh fixture, applies the settings and compares the
// whole list, so order counts as much as content. The remaining cases cover a list that already
// holds entries and a setting that reaches the project from the solution.
class tst_ARMGCCTargetArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void targetArguments_data();
    void targetArguments();
    void processorArguments_data();
    void processorArguments();
    void extendsCallersEntries_data();
    void extendsCallersEntries();
    void cortexM55ExplicitValuesOnly();
};

// A row gives its name, the settings, the full flag and the expected options. Rows built on m4
// append an override to the common text, and the later assignment wins: arm_fp_abi=Hard followed
// by arm_fp_abi=Soft gives -mfloat-abi=soft.
void tst_ARMGCCTargetArguments::targetArguments_data()
{
    const FullArgumentsRow row = fullArgumentsTable();
    const QString m4 = QString::fromLatin1(cortexM4);
    // With full true the core is named by -mcpu, and -mabi, -mtp and -mfp16-format appear. The
    // next row has the same settings with full false: the core becomes its architecture,
    // -march=armv7e-m, and those three options drop out.
    row("Cortex-M4 full", m4, true,
        "-mcpu=cortex-m4 -mlittle-endian -mfloat-abi=hard -mabi=aapcs -mfpu=fpv4-sp-d16 -mthumb -munaligned-access "
        "-mtp=soft -mfp16-format=ieee");
    row("Cortex-M4 clear", m4, false,
        "-march=armv7e-m -mlittle-endian -mfloat-abi=hard -mfpu=fpv4-sp-d16 -mthumb -munaligned-access");
    // The FPU type is still FPv4-SP-D16 here, yet a soft ABI leaves -mfpu out. With ABI None in
    // the next row -mfloat-abi goes as well.
    row("Soft: no FPU", m4 + ";arm_fp_abi=Soft", false,
        "-march=armv7e-m -mlittle-endian -mfloat-abi=soft -mthumb -munaligned-access");
    row("ABI None: neither", m4 + ";arm_fp_abi=None", false,
        "-march=armv7e-m -mlittle-endian -mthumb -munaligned-access");
    // The divide setting changes v7R in ARM mode only. Thumb leaves armv7-r bare even with Yes,
    // while the two ARM rows below turn No into +noidiv and Yes into +idiv.
    row("v7R Thumb", "arm_architecture=v7R;arm_instruction_set=Thumb;arm_v7_has_divide_instructions=Yes;"
                     "arm_fp_abi=Soft", false,
        "-march=armv7-r -mlittle-endian -mfloat-abi=soft -mthumb -munaligned-access");
    row("v7R ARM no divide", "arm_architecture=v7R;arm_instruction_set=ARM;arm_v7_has_divide_instructions=No", false,
        "-march=armv7-r+noidiv -mlittle-endian -mfloat-abi=soft -munaligned-access");
    row("v7R ARM divide", "arm_architecture=v7R;arm_instruction_set=ARM;arm_v7_has_divide_instructions=Yes", false,
        "-march=armv7-r+idiv -mlittle-endian -mfloat-abi=soft -munaligned-access");
    // v7A takes no suffix for divide; the architecture name itself changes from armv7-a to
    // armv7ve.
    row("v7A divide", "arm_architecture=v7A;arm_v7_has_divide_instructions=Yes", false,
        "-march=armv7ve -mlittle-endian -mfloat-abi=soft -munaligned-access");
    // The extension replaces the base name, armv8-a becoming armv8.2-a, and the feature suffixes
    // are joined to the new name.
    row("v8A extension", "arm_architecture=v8A;arm_v8A_architecture_extension=Armv8.2;arm_v8A_has_crc=Yes;"
                         "arm_v8A_has_fp16=Yes", false,
        "-march=armv8.2-a+crc+fp16 -mlittle-endian -mfloat-abi=soft -munaligned-access");
    row("v8A every feature", "arm_architecture=v8A;arm_v8A_has_crc=Yes;arm_v8A_has_crypto=Yes;arm_v8A_has_fp16=Yes;"
                             "arm_v8A_has_fp16fml=Yes;arm_v8A_has_bf16=Yes;arm_v8A_has_i8mm=Yes", false,
        "-march=armv8-a+crc+crypto+fp16+fp16fml+bf16+i8mm -mlittle-endian -mfloat-abi=soft -munaligned-access");
    // This core is given by -march even with full true, unlike the Cortex-M4. The row makes no DSP
    // setting, yet +dsp is expected and stands before the MVE suffix; in the clear row below the
    // explicit DSP setting comes after +mve.
    row("Cortex-M85 full", "arm_core_type=Cortex-M85;arm_v81M_mve_type=MVE.FP;arm_v81M_has_pacbti=Yes;"
                           "arm_fp16_format=None;arm_tls_model=None", true,
        "-march=armv8.1-m.main+dsp+mve.fp+pacbti -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb "
        "-munaligned-access");
    row("Cortex-M85 clear", "arm_core_type=Cortex-M85;arm_v81M_mve_type=MVE;arm_v8M_has_dsp=Yes", false,
        "-march=armv8.1-m.main+mve+dsp -mlittle-endian -mfloat-abi=soft -mthumb -munaligned-access");
    // For the Cortex-M55 the suffixes take features away. With neither feature set the core name
    // stays plain; MVE without floating point gives +nomve.fp; DSP No with MVE None gives
    // +nodsp+nomve, in that order.
    row("Cortex-M55 defaults", "arm_core_type=Cortex-M55;arm_tls_model=None;arm_fp16_format=None", true,
        "-mcpu=cortex-m55 -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb -munaligned-access");
    row("Cortex-M55 MVE set", "arm_core_type=Cortex-M55;arm_v81M_mve_type=MVE;arm_tls_model=None;"
                              "arm_fp16_format=None", true,
        "-mcpu=cortex-m55+nomve.fp -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb -munaligned-access");
    row("Cortex-M55 DSP No, MVE None", "arm_core_type=Cortex-M55;arm_v8M_has_dsp=No;arm_v81M_mve_type=None;"
                                       "arm_tls_model=None;arm_fp16_format=None", true,
        "-mcpu=cortex-m55+nodsp+nomve -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb -munaligned-access");
    // The suffix goes on whichever option names the target: -mcpu here, -march=armv8-m.main in the
    // clear row. DSP Yes, as in the CMSE row, adds nothing to -mcpu=cortex-m33.
    row("Cortex-M33 DSP No", "arm_core_type=Cortex-M33;arm_v8M_has_dsp=No;arm_tls_model=None;arm_fp16_format=None",
        true, "-mcpu=cortex-m33+nodsp -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb -munaligned-access");
    row("Cortex-M33 DSP No clear", "arm_core_type=Cortex-M33;arm_v8M_has_dsp=No", false,
        "-march=armv8-m.main+nodsp -mlittle-endian -mfloat-abi=soft -mthumb -munaligned-access");
    row("Cortex-M33 CMSE", "arm_core_type=Cortex-M33;arm_v8M_has_dsp=Yes;arm_v8M_has_cmse=Yes;arm_tls_model=None;"
                           "arm_fp16_format=None", true,
        "-mcpu=cortex-m33 -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb -munaligned-access -mcmse");
    // CMSE belongs to v8-M. On this v7-M core the setting is dropped and no -mcmse reaches the
    // compiler.
    row("CMSE on v7M: none", "arm_core_type=Cortex-M3;arm_v8M_has_cmse=Yes;arm_tls_model=None;arm_fp16_format=None",
        true, "-mcpu=cortex-m3 -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb -munaligned-access");
    // The small multiplier is a variant of the core name, so it shows in -mcpu only. The clear row
    // further down names the target by -march=armv6-m and loses it.
    row("Cortex-M0 small multiplier", "arm_core_type=Cortex-M0;arm_cm0_has_small_multiplier=Yes;arm_tls_model=None;"
                                      "arm_fp16_format=None", true,
        "-mcpu=cortex-m0.small-multiply -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb -mno-unaligned-access");
    row("Cortex-M0+ small multiplier", "arm_core_type=Cortex-M0+;arm_cm0_has_small_multiplier=Yes;"
                                       "arm_tls_model=None;arm_fp16_format=None", true,
        "-mcpu=cortex-m0plus.small-multiply -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb "
        "-mno-unaligned-access");
    row("Cortex-M0 small multiplier clear", "arm_core_type=Cortex-M0;arm_cm0_has_small_multiplier=Yes", false,
        "-march=armv6-m -mlittle-endian -mfloat-abi=soft -mthumb -mno-unaligned-access");
    // None omits the option altogether. Otherwise the architecture decides: v5TE and v6-M get
    // -mno-unaligned-access, v6T2 and v7 get -munaligned-access.
    row("unaligned None", "arm_architecture=v7A;arm_unaligned_access=None", false,
        "-march=armv7-a -mlittle-endian -mfloat-abi=soft");
    row("v5TE Auto", "arm_architecture=v5TE", false, "-march=armv5te -mlittle-endian -mfloat-abi=soft "
                                                      "-mno-unaligned-access");
    // BE-8 and Big look the same to the compiler. They part at link time, where the linker tests
    // expect --be8 for BE-8 alone.
    row("BE-8", "arm_architecture=v7A;arm_endian=BE-8", false, "-march=armv7-a -mbig-endian -mfloat-abi=soft "
                                                                "-munaligned-access");
    row("Big", "arm_architecture=v7A;arm_endian=Big", false, "-march=armv7-a -mbig-endian -mfloat-abi=soft "
                                                              "-munaligned-access");
    // Lower-case thumb still selects Thumb, so the instruction set is matched without regard to
    // case.
    row("thumb by instruction set, upper-cased", "arm_architecture=v7A;arm_instruction_set=thumb", false,
        "-march=armv7-a -mlittle-endian -mfloat-abi=soft -mthumb -munaligned-access");
    // M-profile processors run Thumb code only, hence -mthumb even though the setting asks for
    // ARM.
    row("thumb by M-profile architecture", "arm_architecture=v7M;arm_instruction_set=ARM", false,
        "-march=armv7-m -mlittle-endian -mfloat-abi=soft -mthumb -munaligned-access");
    // One option survives when nothing is known about the target: having no architecture counts as
    // having no unaligned access.
    row("no architecture", "arm_architecture=None;arm_endian=None;arm_fp_abi=None", false, "-mno-unaligned-access");
    row("v6T2 gets its GCC name", "arm_architecture=v6T2", false,
        "-march=armv6t2 -mlittle-endian -mfloat-abi=soft -munaligned-access");
    // -mfp16-format=ieee appears without being set, so it comes from a default; the next row must
    // set None to be rid of it. That row also shows that NEON by itself does not bring
    // -ftree-vectorize.
    row("code generation", "arm_architecture=v7A;arm_tls_model=CP15;arm_long_calls=Yes;arm_advanced_SIMD_type=NEON;"
                           "arm_advanced_SIMD_auto_vectorize=Yes;arm_abi=None", true,
        "-march=armv7-a -mlittle-endian -mfloat-abi=soft -munaligned-access -mtp=cp15 -mfp16-format=ieee "
        "-mlong-calls -ftree-vectorize");
    row("NEON without auto-vectorise", "arm_architecture=v7A;arm_advanced_SIMD_type=NEON;arm_tls_model=None;"
                                       "arm_fp16_format=None;arm_abi=None", true,
        "-march=armv7-a -mlittle-endian -mfloat-abi=soft -munaligned-access");
    // ARM64 has its own set of options, with no byte order, float ABI or unaligned access among
    // them. Strict alignment None writes neither form of its option. With full false, as in the
    // next row, only -mabi is left.
    row("ARM64 full", "arm_instruction_set=ARM64;arm64_abi=lp64;arm64_code_model=small;arm64_outline_atomics=No;"
                      "arm64_strict_align=None;arm_core_type=Cortex-A53", true,
        "-mabi=lp64 -mcpu=cortex-a53 -mcmodel=small -mno-outline-atomics");
    row("ARM64 clear", "arm_instruction_set=ARM64;arm64_abi=lp64;arm64_code_model=small;arm64_outline_atomics=No;"
                       "arm64_strict_align=None;arm_core_type=Cortex-A53", false, "-mabi=lp64");
    row("ARM64 atomics and strict align", "arm_instruction_set=ARM64;arm64_outline_atomics=Yes;"
                                          "arm64_strict_align=Yes", true, "-moutline-atomics -mstrict-align");
    // Outline atomics is not set here, yet its negative form is expected, so leaving it unset has
    // the same effect as No.
    row("ARM64 no strict align", "arm_instruction_set=ARM64;arm64_strict_align=No", true,
        "-mno-outline-atomics -mno-strict-align");
}

void tst_ARMGCCTargetArguments::targetArguments()
{
    QFETCH(QString, settings);
    QFETCH(bool, full);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.setAll(settings);
    // The list starts empty, so the expected value is everything the call adds.
    QStringList list;
    f.part->gccTargetArgs(f.project, f.configuration, list, full);
    QCOMPARE(list, expected);
}

// These lists end at -mfpu: no -mthumb or unaligned access option follows, even for the M-profile
// rows. v4T names no core, so it gets -march although full is true.
void tst_ARMGCCTargetArguments::processorArguments_data()
{
    const FullArgumentsRow row = fullArgumentsTable();
    row("v4T", "arm_architecture=v4T", true, "-march=armv4t -mlittle-endian -mfloat-abi=soft -mabi=aapcs");
    row("v6", "arm_architecture=v6;arm_abi=None", true, "-march=armv6 -mlittle-endian -mfloat-abi=soft");
    row("v8R", "arm_architecture=v8R", false, "-march=armv8-r -mlittle-endian -mfloat-abi=soft");
    row("v8M_Baseline", "arm_architecture=v8M_Baseline", false,
        "-march=armv8-m.base -mlittle-endian -mfloat-abi=soft");
    row("v8.1M_Mainline", "arm_architecture=v8.1M_Mainline", false,
        "-march=armv8.1-m.main -mlittle-endian -mfloat-abi=soft");
    row("VFP9", "arm_architecture=v5TE;arm_fp_abi=SoftFP;arm_fpu_type=VFP9", false,
        "-march=armv5te -mlittle-endian -mfloat-abi=softfp -mfpu=vfp");
    // With NEON selected GCC wants a NEON name for the FPU: VFPv3-D32 becomes neon, VFPv4-D32
    // neon-vfpv4. Without NEON the D32 types lose their suffix, because plain vfpv3 and vfpv4
    // already mean 32 registers to GCC.
    row("VFPv3-D32 NEON", "arm_architecture=v7A;arm_fp_abi=Hard;arm_fpu_type=VFPv3-D32;arm_advanced_SIMD_type=NEON",
        false, "-march=armv7-a -mlittle-endian -mfloat-abi=hard -mfpu=neon");
    row("VFPv3-D32", "arm_architecture=v7A;arm_fp_abi=Hard;arm_fpu_type=VFPv3-D32", false,
        "-march=armv7-a -mlittle-endian -mfloat-abi=hard -mfpu=vfpv3");
    row("VFPv3-D16", "arm_architecture=v7A;arm_fp_abi=Hard;arm_fpu_type=VFPv3-D16", false,
        "-march=armv7-a -mlittle-endian -mfloat-abi=hard -mfpu=vfpv3-d16");
    row("VFPv4-D32 NEON", "arm_architecture=v7A;arm_fp_abi=Hard;arm_fpu_type=VFPv4-D32;arm_advanced_SIMD_type=NEON",
        false, "-march=armv7-a -mlittle-endian -mfloat-abi=hard -mfpu=neon-vfpv4");
    row("VFPv4-D32", "arm_architecture=v7A;arm_fp_abi=Hard;arm_fpu_type=VFPv4-D32", false,
        "-march=armv7-a -mlittle-endian -mfloat-abi=hard -mfpu=vfpv4");
    row("VFPv4-D16", "arm_architecture=v7A;arm_fp_abi=Hard;arm_fpu_type=VFPv4-D16", false,
        "-march=armv7-a -mlittle-endian -mfloat-abi=hard -mfpu=vfpv4-d16");
    row("FPv5-SP-D16", "arm_architecture=v7EM;arm_fp_abi=Hard;arm_fpu_type=FPv5-SP-D16", false,
        "-march=armv7e-m -mlittle-endian -mfloat-abi=hard -mfpu=fpv5-sp-d16");
    row("FPv5-D16", "arm_architecture=v7EM;arm_fp_abi=Hard;arm_fpu_type=FPv5-D16", false,
        "-march=armv7e-m -mlittle-endian -mfloat-abi=hard -mfpu=fpv5-d16");
    row("FP-ARMv8", "arm_architecture=v8A;arm_fp_abi=Hard;arm_fpu_type=FP-ARMv8", false,
        "-march=armv8-a -mlittle-endian -mfloat-abi=hard -mfpu=fp-armv8");
    row("FP-ARMv8 NEON", "arm_architecture=v8A;arm_fp_abi=Hard;arm_fpu_type=FP-ARMv8;arm_advanced_SIMD_type=NEON",
        false, "-march=armv8-a -mlittle-endian -mfloat-abi=hard -mfpu=neon-fp-armv8");
    // Crypto changes the FPU name here, on top of NEON, while -march stays armv8-a. The +crypto
    // suffix shows up only in the lists of gccTargetArgs.
    row("FP-ARMv8 NEON crypto", "arm_architecture=v8A;arm_fp_abi=Hard;arm_fpu_type=FP-ARMv8;"
                                "arm_advanced_SIMD_type=NEON;arm_v8A_has_crypto=Yes", false,
        "-march=armv8-a -mlittle-endian -mfloat-abi=hard -mfpu=crypto-neon-fp-armv8");
    // A Cortex-M0 has no FPU, but the stored Hard and FPU type are written out as they stand, not
    // adapted to the core.
    row("stored ABI, not the effective one", "arm_core_type=Cortex-M0;arm_fp_abi=Hard;arm_fpu_type=FPv4-SP-D16", true,
        "-mcpu=cortex-m0 -mlittle-endian -mfloat-abi=hard -mabi=aapcs -mfpu=fpv4-sp-d16");
    // An FPU type without a GCC name gives no -mfpu, while the float ABI stays hard.
    row("unknown FPU", "arm_architecture=v7A;arm_fp_abi=Hard;arm_fpu_type=None", false,
        "-march=armv7-a -mlittle-endian -mfloat-abi=hard");
}

void tst_ARMGCCTargetArguments::processorArguments()
{
    QFETCH(QString, settings);
    QFETCH(bool, full);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.setAll(settings);
    QStringList list;
    f.part->gccProcessorArgs(f.project, f.configuration, list, full);
    QCOMPARE(list, expected);
}

// Entries the caller put in the list are extended as well; only the first
// matching entry, and the search for core variants goes on after cortex-m55.
void tst_ARMGCCTargetArguments::extendsCallersEntries_data()
{
    // Values streamed into a row must match these columns in order and type, as QtTest asserts
    // both.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("expected");
    // The suffix lands on the caller's -march, the first match, and the entry added by the call
    // stays bare. Suffixes are thus placed by searching the list, not while the new entry is
    // composed.
    QTest::newRow("caller's -march first")
        << "arm_architecture=v8M_Mainline;arm_v8M_has_dsp=Yes" << arguments("-march=armv8-m.main")
        << arguments("-march=armv8-m.main+dsp -march=armv8-m.main -mlittle-endian -mfloat-abi=soft -mthumb "
                     "-munaligned-access");
    // cortex-m55 matches but gains nothing, as neither DSP nor MVE is set, and the search moves
    // on. cortex-m1 takes .small-multiply and ends it, so cortex-m0 stays as it was. The v7A
    // architecture does not prevent this.
    QTest::newRow("after cortex-m55 the search goes on")
        << "arm_architecture=v7A;arm_unaligned_access=None;arm_cm0_has_small_multiplier=Yes"
        << arguments("-mcpu=cortex-m55 -mcpu=cortex-m1 -mcpu=cortex-m0")
        << arguments("-mcpu=cortex-m55 -mcpu=cortex-m1.small-multiply -mcpu=cortex-m0 -march=armv7-a "
                     "-mlittle-endian -mfloat-abi=soft");
}

void tst_ARMGCCTargetArguments::extendsCallersEntries()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, before);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.setAll(settings);
    QStringList list = before;
    f.part->gccTargetArgs(f.project, f.configuration, list, false);
    QCOMPARE(list, expected);
}

// A value inherited from the solution counts as set; a default does not.
void tst_ARMGCCTargetArguments::cortexM55ExplicitValuesOnly()
{
    ARMArgumentsFixture f;
    f.setAll(QStringLiteral("arm_core_type=Cortex-M55;arm_tls_model=None;arm_fp16_format=None"));
    // Set on the solution's Common configuration and not on the project, so the value can arrive
    // by inheritance only. MVE is left alone, which is why +nomve is not expected below.
    f.host.tree.set(f.host.tree.solution, QStringLiteral("Common"), QStringLiteral("arm_v8M_has_dsp"),
                    QStringLiteral("No"));
    QStringList list;
    f.part->gccTargetArgs(f.project, f.configuration, list, true);
    // The list began empty, so the core option comes first. If inherited values were ignored it
    // would read -mcpu=cortex-m55, as in the defaults row.
    QCOMPARE(list.first(), QStringLiteral("-mcpu=cortex-m55+nodsp"));
}

// Runs the slots without an application object, so nothing reached from them may depend on one.
QTEST_APPLESS_MAIN(tst_ARMGCCTargetArguments)

#include "tst_armgcctargetarguments.moc"
