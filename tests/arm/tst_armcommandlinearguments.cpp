// The platform operations that put the target into a command line:
// assembler and preprocessor target arguments, predefined macros, the LLVM
// link-time code generation, the compiler driver and the code-analysis list.

#include "armargumentsfixture.h"

#include "tests/project/recordingbuilder.h"

#include <QTest>

// Checks the exact argument lists that the platform part in `ARMArgumentsFixture` builds from a
// string of target settings. Qt Test runs each `_data` slot before the slot of the same name, then
// runs that slot once per row. A run builds a new fixture, applies the row's settings, calls one
// append operation on `f.part` and compares the whole list, so order and repeated options count as
// well as content. The operations edit the caller's list in place, which is why some rows start
// from a non-empty list: they show what is kept, removed or replaced.
class tst_ARMCommandLineArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void assemblerArguments_data();
    void assemblerArguments();
    void preprocessorArguments();
    void predefinedMacros_data();
    void predefinedMacros();
    void linkTimeOptimization_data();
    void linkTimeOptimization();
    void compilerDriver_data();
    void compilerDriver();
    void compilerDriverChecksCapability_data();
    void compilerDriverChecksCapability();
    void codeAnalysis_data();
    void codeAnalysis();
};

void tst_ARMCommandLineArguments::assemblerArguments_data()
{
    // Columns are filled by position but fetched by name and type, so a new column needs a value
    // at the same place in every row and a matching QFETCH.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("gcc");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("expected");
    // The list starts with -munaligned-access and ends without it: under the GNU assembler the
    // option is taken out, while "as" stays in front and the target options follow it.
    QTest::newRow("GNU, Auto") << "arm_core_type=Cortex-M4;arm_fp_abi=Hard;arm_fpu_type=FPv4-SP-D16" << true
                               << arguments("as -munaligned-access")
                               << arguments("as -march=armv7e-m -mlittle-endian -mfloat-abi=hard -mfpu=fpv4-sp-d16 "
                                            "-mthumb");
    // Neither No nor Yes leaves an alignment option in the assembler list. With no FP ABI set, the
    // result falls to -mfloat-abi=soft and has no -mfpu.
    QTest::newRow("GNU, No") << "arm_architecture=v7A;arm_unaligned_access=No" << true << arguments("as")
                             << arguments("as -march=armv7-a -mlittle-endian -mfloat-abi=soft");
    QTest::newRow("GNU, Yes") << "arm_architecture=v4T;arm_unaligned_access=Yes" << true << arguments("as")
                              << arguments("as -march=armv4t -mlittle-endian -mfloat-abi=soft");
    // Clang's internal assembler gets a triple built from architecture and ABI, here
    // thumbv7em-none-eabi, instead of -march. Unaligned access shows up as the disabled feature
    // -strict-align.
    QTest::newRow("Clang") << "arm_core_type=Cortex-M4;arm_fp_abi=Hard" << false << arguments("-cc1as")
                           << arguments("-cc1as -triple thumbv7em-none-eabi -target-cpu cortex-m4 -target-feature "
                                        "-strict-align -mllvm -arm-add-build-attributes");
}

void tst_ARMCommandLineArguments::assemblerArguments()
{
    QFETCH(QString, settings);
    QFETCH(bool, gcc);
    QFETCH(QStringList, before);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.setAll(settings);
    // `before` is both input and output. QFETCH made a local copy, so changing it leaves the row's
    // stored data alone.
    f.part->appendAssemblerTargetArgs(gcc, f.project, f.configuration, before);
    QCOMPARE(before, expected);
}

// GCC gets the target without code generation, Clang the full set.
void tst_ARMCommandLineArguments::preprocessorArguments()
{
    ARMArgumentsFixture f;
    f.setAll(QStringLiteral("arm_core_type=Cortex-M4;arm_fp_abi=Hard;arm_fpu_type=FPv4-SP-D16"));
    // Each compiler gets its own empty list, because the operation appends and a shared list would
    // carry the GCC options into the Clang comparison.
    QStringList gcc;
    f.part->appendPreprocessorTargetArgs(true, f.project, f.configuration, gcc);
    // These are the options of the GNU assembler for the same settings plus -munaligned-access,
    // which the preprocessor keeps.
    QCOMPARE(gcc, arguments("-march=armv7e-m -mlittle-endian -mfloat-abi=hard -mfpu=fpv4-sp-d16 -mthumb "
                            "-munaligned-access"));
    QStringList clang;
    f.part->appendPreprocessorTargetArgs(false, f.project, f.configuration, clang);
    // Unlike the Clang assembler list, this one names the ABI and the float ABI and carries no
    // -mllvm build-attributes option.
    QCOMPARE(clang, arguments("-triple thumbv7em-none-eabi -target-cpu cortex-m4 -target-feature -strict-align "
                              "-target-abi aapcs -mfloat-abi hard"));
}

void tst_ARMCommandLineArguments::predefinedMacros_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("expected");
    // Keeps the long table to plain literals: settings become a QString, and the expected text is
    // split into separate options.
    const auto row = [](const char *name, const char *settings, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(settings) << arguments(expected);
    };
    // No heap size is set here, so 1024 is the default that reaches __HEAP_SIZE__. The FPU macro
    // comes after the two fixed ones and before the heap macro.
    row("Cortex-M4 hard", "arm_core_type=Cortex-M4;arm_fp_abi=Hard;arm_fpu_type=FPv4-SP-D16",
        "-D__ARM_ARCH_7EM__ -D__TESSARY_ARM -D__ARM_ARCH_FPV4_SP_D16__ -D__HEAP_SIZE__=1024");
    // The FPU type is still set, but a Soft ABI suppresses its macro.
    row("Cortex-M4 soft", "arm_core_type=Cortex-M4;arm_fp_abi=Soft;arm_fpu_type=FPv4-SP-D16",
        "-D__ARM_ARCH_7EM__ -D__TESSARY_ARM -D__HEAP_SIZE__=1024");
    // On v6M even a Hard ABI with an FPU type yields no FPU macro.
    row("v6M with FPU", "arm_core_type=Cortex-M0;arm_fp_abi=Hard;arm_fpu_type=FPv4-SP-D16",
        "-D__ARM_ARCH_6M__ -D__TESSARY_ARM -D__HEAP_SIZE__=1024");
    // v6T2 has no architecture macro of its own, so the list starts with __TESSARY_ARM. The system
    // include path is $(PackagesDir) with /include added.
    row("v6T2", "arm_architecture=v6T2;arm_linker_heap_size=None",
        "-D__TESSARY_ARM -isystem/opt/packages/include");
    // None and an empty value differ: None drops the heap macro, while an empty value defines it
    // as 0.
    row("heap None", "arm_core_type=Cortex-M3;arm_linker_heap_size=None", "-D__ARM_ARCH_7M__ -D__TESSARY_ARM");
    row("heap empty", "arm_core_type=Cortex-M3;arm_linker_heap_size=", "-D__ARM_ARCH_7M__ -D__TESSARY_ARM "
                                                                        "-D__HEAP_SIZE__=0");
    // `Heap` is not defined in the fixture's macros, so the reference must come through literally
    // instead of turning into an empty value or 0.
    row("heap macro unexpanded", "arm_core_type=Cortex-M3;arm_linker_heap_size=$(Heap)",
        "-D__ARM_ARCH_7M__ -D__TESSARY_ARM -D__HEAP_SIZE__=$(Heap)");
    row("XScale", "arm_core_type=XScale;arm_linker_heap_size=None",
        "-D__ARM_ARCH_5TE__ -D__TESSARY_ARM -isystem/opt/packages/include");
    row("ARM7TDMI", "arm_core_type=ARM7TDMI;arm_linker_heap_size=None",
        "-D__ARM_ARCH_4T__ -D__TESSARY_ARM -isystem/opt/packages/include");
    row("ARM7TDMI-S", "arm_core_type=ARM7TDMI-S;arm_linker_heap_size=None",
        "-D__ARM_ARCH_4T__ -D__TESSARY_ARM -isystem/opt/packages/include");
    row("ARM966E-S", "arm_core_type=ARM966E-S;arm_linker_heap_size=None",
        "-D__ARM_ARCH_5TE__ -D__TESSARY_ARM -isystem/opt/packages/include");
    row("ARM968E-S", "arm_core_type=ARM968E-S;arm_linker_heap_size=None",
        "-D__ARM_ARCH_5TE__ -D__TESSARY_ARM -isystem/opt/packages/include");
    // Has the same architecture macro as XScale but no -isystem, so the include path does not
    // follow from the architecture alone.
    row("ARM926EJ-S", "arm_core_type=ARM926EJ-S;arm_linker_heap_size=None;arm_fp_abi=SoftFP;arm_fpu_type=VFP",
        "-D__ARM_ARCH_5TE__ -D__TESSARY_ARM -D__ARM_ARCH_VFP__");
    // VFP9 shares the __ARM_ARCH_VFP__ macro with plain VFP; there is no separate one.
    row("v6", "arm_architecture=v6;arm_fp_abi=Hard;arm_fpu_type=VFP9;arm_linker_heap_size=None",
        "-D__ARM_ARCH_6__ -D__TESSARY_ARM -D__ARM_ARCH_VFP__ -isystem/opt/packages/include");
    row("v7R", "arm_architecture=v7R;arm_fp_abi=Hard;arm_fpu_type=VFPv3-D16;arm_linker_heap_size=None",
        "-D__ARM_ARCH_7R__ -D__TESSARY_ARM -D__ARM_ARCH_VFP3_D16__ -isystem/opt/packages/include");
    row("v7A", "arm_core_type=Cortex-A9;arm_fp_abi=Hard;arm_fpu_type=VFPv3-D32;arm_linker_heap_size=None",
        "-D__ARM_ARCH_7A__ -D__TESSARY_ARM -D__ARM_ARCH_VFP3_D32__");
    row("v7A VFPv4-D32", "arm_core_type=Cortex-A7;arm_fp_abi=Hard;arm_fpu_type=VFPv4-D32;arm_linker_heap_size=None",
        "-D__ARM_ARCH_7A__ -D__TESSARY_ARM -D__ARM_ARCH_VFP4_D32__");
    row("v7A VFPv4-D16", "arm_core_type=Cortex-A7;arm_fp_abi=Hard;arm_fpu_type=VFPv4-D16;arm_linker_heap_size=None",
        "-D__ARM_ARCH_7A__ -D__TESSARY_ARM -D__ARM_ARCH_VFP4_D16__");
    // The macro keeps the lower-case v of FP-ARMv8, so it is not simply the upper-cased setting.
    row("v8A", "arm_core_type=Cortex-A53;arm_fp_abi=Hard;arm_fpu_type=FP-ARMv8;arm_linker_heap_size=None",
        "-D__ARM_ARCH_8A__ -D__TESSARY_ARM -D__ARM_ARCH_FP_ARMv8__");
    row("v8R", "arm_core_type=Cortex-R52;arm_fp_abi=Hard;arm_fpu_type=FPv5-SP-D16;arm_linker_heap_size=None",
        "-D__ARM_ARCH_8R__ -D__TESSARY_ARM -D__ARM_ARCH_FPV5_SP_D16__");
    row("v8M_Baseline", "arm_core_type=Cortex-M23;arm_linker_heap_size=None",
        "-D__ARM_ARCH_8M_BASELINE__ -D__TESSARY_ARM");
    row("v8M_Mainline", "arm_core_type=Cortex-M33;arm_fp_abi=SoftFP;arm_fpu_type=FPv5-D16;arm_linker_heap_size=None",
        "-D__ARM_ARCH_8M_MAINLINE__ -D__TESSARY_ARM -D__ARM_ARCH_FPV5_D16__");
    // An FPU type of None gives no FPU macro even with a Hard ABI, and 8.1 is written as 81 in the
    // architecture macro.
    row("v8.1M", "arm_core_type=Cortex-M55;arm_fp_abi=Hard;arm_fpu_type=None;arm_linker_heap_size=None",
        "-D__ARM_ARCH_81M_MAINLINE__ -D__TESSARY_ARM");
}

void tst_ARMCommandLineArguments::predefinedMacros()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    // Must be in place before the operation runs, since the rows with -isystem expect
    // /opt/packages/include.
    f.host.tree.system.toolMacros.insert(QStringLiteral("PackagesDir"), QStringLiteral("/opt/packages"));
    f.setAll(settings);
    QStringList list;
    f.part->appendPredefinedMacroArgs(f.project, f.configuration, list);
    QCOMPARE(list, expected);
}

void tst_ARMCommandLineArguments::linkTimeOptimization_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("expected");
    // The plus sign becomes "plus" in the CPU name, and the Hard ABI is dropped because the core
    // is v6M.
    QTest::newRow("Cortex-M0+ hard on v6M") << "arm_core_type=Cortex-M0+;arm_fp_abi=Hard"
                                            << arguments("-mcpu=cortex-m0plus");
    QTest::newRow("Cortex-M7 hard") << "arm_core_type=Cortex-M7;arm_fp_abi=Hard"
                                    << arguments("-mcpu=cortex-m7 -float-abi=hard");
    QTest::newRow("no core, v7A hard") << "arm_architecture=v7A;arm_fp_abi=Hard" << arguments("-float-abi=hard");
    // With neither a core nor a hard float ABI there is nothing to pass, so the list stays empty.
    QTest::newRow("no core, soft") << "arm_architecture=v7A" << QStringList();
}

void tst_ARMCommandLineArguments::linkTimeOptimization()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.setAll(settings);
    // The flag must make no difference to the result. The list is created inside the loop because
    // a second append to the same one would repeat the options.
    for (bool flag : {false, true}) {
        QStringList list;
        f.part->appendLinkTimeOptimizationArgs(flag, f.project, f.configuration, list);
        QCOMPARE(list, expected);
    }
}

void tst_ARMCommandLineArguments::compilerDriver_data()
{
    QTest::addColumn<QString>("settings");
    // Kind of file or product being built: 2 is C, 3 C++, 4 assembly and 7 an executable, as the
    // row names tell; 5 stands for a kind that gets nothing.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("expected");
    // The trailing semicolon lets rows append more settings directly.
    const char *m4 = "arm_core_type=Cortex-M4;arm_fp_abi=Hard;arm_fpu_type=FPv4-SP-D16;";
    const QStringList m4Full = arguments("-mcpu=cortex-m4 -mlittle-endian -mfloat-abi=hard -mabi=aapcs "
                                         "-mfpu=fpv4-sp-d16 -mthumb -munaligned-access -mtp=soft -mfp16-format=ieee");
    // With the driver on, the heap macro follows the full option set; the next row, without the
    // driver, has none.
    QTest::newRow("C source, driver")
        << QString::fromLatin1(m4) + "use_compiler_driver=Yes" << 2 << QStringList()
        << m4Full + arguments("-D__HEAP_SIZE__=1024");
    QTest::newRow("C++ source, GCC") << QString::fromLatin1(m4) << 3 << QStringList() << m4Full;
    // The -mfp16-format=ieee already in the list is removed and not added again, leaving `m4Full`
    // without its last option.
    QTest::newRow("assembly source, Clang")
        << QString::fromLatin1(m4) + "use_clang_not_gcc=Yes;arm_linker_heap_size=None" << 4
        << arguments("-mfp16-format=ieee")
        << arguments("-mcpu=cortex-m4 -mlittle-endian -mfloat-abi=hard -mabi=aapcs -mfpu=fpv4-sp-d16 -mthumb "
                     "-munaligned-access -mtp=soft");
    // ARM64 replaces the core, endian and float options altogether. The empty heap size becomes 0,
    // as in the predefined macros.
    QTest::newRow("C source, driver, ARM64")
        << "arm_instruction_set=ARM64;use_compiler_driver=Yes;arm_linker_heap_size=" << 2 << QStringList()
        << arguments("-mno-outline-atomics -arm64 -D__HEAP_SIZE__=0");
    // Without the driver, linking gets only architecture, endianness, float ABI and FPU; -mthumb
    // and the library options need the driver.
    QTest::newRow("executable without driver") << QString::fromLatin1(m4) << 7 << QStringList()
                                               << arguments("-march=armv7e-m -mlittle-endian -mfloat-abi=hard "
                                                            "-mfpu=fpv4-sp-d16");
    QTest::newRow("executable, driver")
        << QString::fromLatin1(m4) + "use_compiler_driver=Yes;arm_library_optimization=Small" << 7 << QStringList()
        << arguments("-march=armv7e-m -mlittle-endian -mfloat-abi=hard -mfpu=fpv4-sp-d16 -mthumb -munaligned-access "
                     "-Oz");
    // The earlier -be is removed and -be8 appended, $(Out)/v.o expands to /out/v.o, Balanced maps
    // to -Os, and the ARM library instruction set ends the list with -marm in place of -mthumb.
    QTest::newRow("executable, driver, BE-8, CMSE library, ARM")
        << "arm_core_type=Cortex-M33;arm_endian=BE-8;use_compiler_driver=Yes;"
           "arm_linker_cmse_import_library_file_name=$(Out)/v.o;arm_library_optimization=Balanced;"
           "arm_library_instruction_set=ARM"
        << 7 << arguments("-be")
        << arguments("-march=armv8-m.main+nodsp -mbig-endian -mfloat-abi=soft -munaligned-access -be8 "
                     "-cmselib=/out/v.o -Os -marm");
    // The library architecture overrides the target's: v7M would give armv7-m, but v7EM turns
    // -march into armv7e-m. As -mthumb is already present, the Thumb library set adds no second
    // one.
    QTest::newRow("executable, driver, library architecture")
        << "arm_architecture=v7M;use_compiler_driver=Yes;arm_library_architecture=v7EM;arm_library_optimization=Fast;"
           "arm_library_instruction_set=Thumb"
        << 7 << QStringList()
        << arguments("-march=armv7e-m -mlittle-endian -mfloat-abi=soft -mthumb -munaligned-access -O2");
    // There is no -march to replace, so the library architecture has no effect. Here -mthumb is
    // absent, so it is appended. Library optimization is unset and gives -O2.
    QTest::newRow("executable, driver, library architecture without -march")
        << "arm_instruction_set=ARM64;use_compiler_driver=Yes;arm_library_architecture=v7R;"
           "arm_library_instruction_set=Thumb"
        << 7 << QStringList() << arguments("-arm64 -O2 -mthumb");
    QTest::newRow("executable, driver, library architecture v7R")
        << "arm_architecture=v7R;arm_instruction_set=ARM;use_compiler_driver=Yes;arm_library_architecture=v7R"
        << 7 << QStringList()
        << arguments("-march=armv7-r -mlittle-endian -mfloat-abi=soft -munaligned-access -O2");
    // An unrecognized library architecture becomes -march=error, yet the call still returns true
    // and logs nothing.
    QTest::newRow("executable, driver, unknown library architecture")
        << "arm_architecture=v7A;use_compiler_driver=Yes;arm_library_architecture=v9" << 7 << QStringList()
        << arguments("-march=error -mlittle-endian -mfloat-abi=soft -munaligned-access -O2");
    QTest::newRow("other kind") << QString::fromLatin1(m4) << 5 << arguments("x") << arguments("x");
}

void tst_ARMCommandLineArguments::compilerDriver()
{
    QFETCH(QString, settings);
    QFETCH(int, kind);
    QFETCH(QStringList, before);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    // Lets the $(Out) in the CMSE library row expand to /out.
    f.host.tree.system.toolMacros.insert(QStringLiteral("Out"), QStringLiteral("/out"));
    f.setAll(settings);
    RecordingBuilder builder;
    // Success is expected for every row, including the kind that leaves the list untouched.
    QVERIFY(f.part->appendCompilerDriverArgs(f.project, f.configuration, kind, before, &builder));
    QCOMPARE(before, expected);
    QVERIFY(builder.log.isEmpty());
}

void tst_ARMCommandLineArguments::compilerDriverChecksCapability_data()
{
    QTest::addColumn<bool>("cortexMOnly");
    QTest::addColumn<QString>("core");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("capable");
    QTest::addColumn<QStringList>("expected");
    const QStringList m4 = arguments("x -mcpu=cortex-m4 -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb "
                                     "-munaligned-access -mtp=soft -mfp16-format=ieee");
    const QStringList arm926 = arguments("x -mcpu=arm926ej-s -mlittle-endian -mfloat-abi=soft -mabi=aapcs "
                                         "-mno-unaligned-access -mtp=soft -mfp16-format=ieee");
    // Refusal covers compiling and linking alike, and the list keeps just its seed.
    QTest::newRow("M only, ARM926EJ-S, C") << true << "ARM926EJ-S" << 2 << false << arguments("x");
    QTest::newRow("M only, ARM926EJ-S, executable") << true << "ARM926EJ-S" << 7 << false << arguments("x");
    QTest::newRow("M only, Cortex-M4, C") << true << "Cortex-M4" << 2 << true << m4;
    QTest::newRow("full table, ARM926EJ-S, C") << false << "ARM926EJ-S" << 2 << true << arm926;
    QTest::newRow("full table, Cortex-M4, C") << false << "Cortex-M4" << 2 << true << m4;
}

// The check runs first: a refusal appends nothing and answers false, with
// the refusal in the build log; every real construction (full table)
// answers as before.
void tst_ARMCommandLineArguments::compilerDriverChecksCapability()
{
    QFETCH(bool, cortexMOnly);
    QFETCH(QString, core);
    QFETCH(int, kind);
    QFETCH(bool, capable);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f(cortexMOnly);
    f.set(QStringLiteral("arm_core_type"), core);
    RecordingBuilder builder;
    // The seed "x" tells an untouched list from one that was cleared or rebuilt.
    QStringList list = arguments("x");
    QCOMPARE(f.part->appendCompilerDriverArgs(f.project, f.configuration, kind, list, &builder), capable);
    QCOMPARE(list, expected);
    // The error sits between a begin and an end entry, so a refusal still closes the build step it
    // opened.
    const QStringList refusal{QStringLiteral("begin Checking ARM capability [Debug] 0 P"),
                              QStringLiteral("error Only Cortex-M cores are supported"),
                              QStringLiteral("end [Debug] P")};
    QCOMPARE(builder.log, capable ? QStringList() : refusal);
}

void tst_ARMCommandLineArguments::codeAnalysis_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("expected");
    // The small-multiplier setting leaves no trace: the CPU stays plain cortex-m0.
    QTest::newRow("Cortex-M0 small multiplier")
        << "arm_core_type=Cortex-M0;arm_cm0_has_small_multiplier=Yes;arm_tls_model=None"
        << arguments("-target arm-none-eabi -mcpu=cortex-m0 -mlittle-endian -mfloat-abi=soft -mabi=aapcs -mthumb "
                     "-mno-unaligned-access");
    // Each -Xclang passes on just the one argument after it, so the feature switch and its value
    // need one each. The next row drops only the divide setting and loses exactly these four
    // arguments.
    QTest::newRow("v7R divide")
        << "arm_architecture=v7R;arm_instruction_set=ARM;arm_v7_has_divide_instructions=Yes;arm_tls_model=None"
        << arguments("-target arm-none-eabi -march=armv7-r -mlittle-endian -mfloat-abi=soft -mabi=aapcs "
                     "-munaligned-access -Xclang -target-feature -Xclang +hwdiv-arm");
    QTest::newRow("v7R no divide")
        << "arm_architecture=v7R;arm_instruction_set=ARM;arm_tls_model=None"
        << arguments("-target arm-none-eabi -march=armv7-r -mlittle-endian -mfloat-abi=soft -mabi=aapcs "
                     "-munaligned-access");
    // For ARM64 only the target and the core remain; endian, float and ABI options are left out.
    QTest::newRow("ARM64") << "arm_instruction_set=ARM64;arm_core_type=Cortex-A53"
                           << arguments("-target arm-none-eabi -mcpu=cortex-a53");
}

void tst_ARMCommandLineArguments::codeAnalysis()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.setAll(settings);
    QStringList list;
    f.part->appendCodeAnalysisArgs(f.project, f.configuration, list);
    QCOMPARE(list, expected);
}

// Runs the tests without creating an application object. The moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(tst_ARMCommandLineArguments)

#include "tst_armcommandlinearguments.moc"
