// The build macros of ARM projects: the runtime-library variant suffix
// LibExt and its companions, the GCC macros, the readable description of a
// library variant, and the switch to the small memory-and-flash library.

#include "armprojectsystemfixture.h"
#include "tests/inputnamerenaming.h"

#include "support/installation.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using P = ARMPlatformProjectSystem;

namespace {

// "key=value" items.
void applySettings(ARMTree &tree, ProjectElement *element, const QStringList &settings)
{
    for (const QString &setting : settings) {
        // Splits at the first equals sign, so a value may contain more of them, and
        // "arm_target_device_name=" sets an empty value. Items are applied in order, and a later
        // one for the same key replaces the earlier.
        const qsizetype equals = setting.indexOf(u'=');
        tree.set(element, setting.left(equals), setting.mid(equals + 1));
    }
}

// Values that pick no optional piece, so that each row names only what it changes.
const QStringList neutral{"arm_endian=Little",         "gcc_wchar_size=32-Bit",         "gcc_short_enum=Minimal",
                          "arm_library_optimization=Fast", "arm_library_architecture=Default",
                          "arm_library_instruction_set=Default", "arm_v7_has_divide_instructions=No",
                          "arm_v8M_has_dsp=No",        "stack_overflow_prevention=No",  "arm_target_device_name="};

} // namespace

// Each test builds its own ARMTree and asks its part or system for macros, so element settings do
// not carry over. The data rows for variantMacros and variantDescription list only their
// differences, on top of the neutral settings.
class tst_ARMBuildMacros : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void variantMacros_data();
    void variantMacros();
    void withoutAnElement();
    void targetSuppliedByAnElementIsExpanded();
    void deviceName();
    void variantDescription_data();
    void variantDescription();
    void smallLibraryVariants();
    void throughTheToolChain();
    void objectNamedAfterItsInput_data();
    void objectNamedAfterItsInput();
};

void tst_ARMBuildMacros::variantMacros_data()
{
    QTest::addColumn<QString>("projectType");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("expected"); // "name=value"; "name" alone: not set

    // The plain case shows how the suffix is put together: architecture _v7em, unit _fpv4_sp_d16,
    // _hard, instruction set _t, byte order _le, then _eabi. Instruction set None still gives _t
    // here. FPU, FPU2 and FPU3 are three spellings of the same unit.
    QTest::newRow("Cortex-M4 hard")
        << "Executable"
        << QStringList{"arm_instruction_set=None", "arm_core_type=Cortex-M4", "arm_fpu_type=FPv4-SP-D16",
                       "arm_fp_abi=Hard"}
        << QStringList{"LibExt=_v7em_fpv4_sp_d16_hard_t_le_eabi", "LibArch=v7em", "LibEndianExt=_le",
                       "FPU=fpv4-sp-d16", "FPU2=fpv4-sp", "FPU3=vfpv4_sp", "FPABI=hard", "CoreType=cortex-m4",
                       "Arch=v7em", "Endian=little", "GCCTarget=arm-none-eabi"};
    // The core has no floating-point unit, so Hard and FPv4-SP-D16 are overruled: FPABI is soft,
    // FPU falls back to vfp and the suffix has no unit piece. FPU2 still follows the setting. The
    // plus sign in the core name becomes "plus".
    QTest::newRow("M0+ always soft")
        << "Executable"
        << QStringList{"arm_instruction_set=Thumb", "arm_core_type=Cortex-M0+", "arm_fpu_type=FPv4-SP-D16",
                       "arm_fp_abi=Hard"}
        << QStringList{"LibExt=_v6m_t_le_eabi", "LibArch=v6m", "FPU=vfp", "FPU2=fpv4-sp", "FPABI=soft",
                       "CoreType=cortex-m0plus", "Arch=v6m"};
    // The same rule for a v8-M baseline core. The suffix shortens the architecture to v8mbl, while
    // Arch spells it v8m_baseline.
    QTest::newRow("v8M baseline always soft")
        << "Executable"
        << QStringList{"arm_instruction_set=Thumb", "arm_core_type=Cortex-M23", "arm_fpu_type=FPv5-SP-D16",
                       "arm_fp_abi=Hard"}
        << QStringList{"LibExt=_v8mbl_t_le_eabi", "FPU=vfp", "FPABI=soft", "Arch=v8m_baseline"};
    // The divide setting is Yes, yet Thumb code on v7R gets no _idiv piece. SoftFP keeps the unit
    // in the suffix but adds no _hard.
    QTest::newRow("v7R Thumb never idiv")
        << "Executable"
        << QStringList{"arm_core_type=Cortex-R5", "arm_instruction_set=Thumb", "arm_v7_has_divide_instructions=Yes",
                       "arm_fpu_type=VFPv3-D16", "arm_fp_abi=SoftFP"}
        << QStringList{"LibExt=_v7r_vfpv3_d16_t_le_eabi", "LibArch=v7r", "FPABI=softfp", "FPU=vfpv3-d16",
                       "FPU2=vfpv3_d16", "FPU3=vfpv3_d16"};
    // Differs from the row above only in the instruction set: ARM code does get _idiv. The piece
    // belongs to the suffix alone, as LibArch stays v7r.
    QTest::newRow("v7R ARM idiv")
        << "Executable"
        << QStringList{"arm_core_type=Cortex-R5", "arm_instruction_set=ARM", "arm_v7_has_divide_instructions=Yes",
                       "arm_fpu_type=VFPv3-D16", "arm_fp_abi=SoftFP"}
        << QStringList{"LibExt=_v7r_idiv_vfpv3_d16_a_le_eabi", "LibArch=v7r"};
    // On v7A the divide setting counts for Thumb too. The suffix keeps _d32, but the FPU macros
    // drop it: VFPv3-D32 becomes vfpv3.
    QTest::newRow("v7A idiv")
        << "Executable"
        << QStringList{"arm_core_type=Cortex-A9", "arm_instruction_set=Thumb", "arm_v7_has_divide_instructions=Yes",
                       "arm_fpu_type=VFPv3-D32", "arm_fp_abi=Hard"}
        << QStringList{"LibExt=_v7a_idiv_vfpv3_d32_hard_t_le_eabi", "LibArch=v7a", "FPU=vfpv3", "FPU2=vfpv3",
                       "FPU3=vfpv3", "CoreType=cortex-a9", "Arch=v7a"};
    // The executable is Thumb but links ARM libraries, so the suffix has _a. With the Soft ABI the
    // chosen unit leaves the suffix and FPU reads vfp.
    QTest::newRow("executable library instruction set")
        << "Executable"
        << QStringList{"arm_core_type=Cortex-A9", "arm_instruction_set=Thumb", "arm_library_instruction_set=ARM",
                       "arm_fpu_type=VFPv3-D32", "arm_fp_abi=Soft"}
        << QStringList{"LibExt=_v7a_a_le_eabi", "FPU=vfp", "FPABI=soft"};
    // The same settings as the row above in a Library project: the library instruction set is
    // ignored and the suffix follows the project's own Thumb setting.
    QTest::newRow("library uses its own instruction set")
        << "Library"
        << QStringList{"arm_core_type=Cortex-A9", "arm_instruction_set=Thumb", "arm_library_instruction_set=ARM",
                       "arm_fpu_type=VFPv3-D32", "arm_fp_abi=Soft"}
        << QStringList{"LibExt=_v7a_t_le_eabi"};
    // Only the library side moves to v7M: LibExt and LibArch change, while Arch still describes
    // the core as v7em. The unit and ABI pieces are kept.
    QTest::newRow("library architecture v7M on M4")
        << "Executable"
        << QStringList{"arm_instruction_set=Thumb", "arm_core_type=Cortex-M4", "arm_library_architecture=v7M",
                       "arm_fpu_type=FPv4-SP-D16", "arm_fp_abi=Hard"}
        << QStringList{"LibExt=_v7m_fpv4_sp_d16_hard_t_le_eabi", "LibArch=v7m", "Arch=v7em"};
    // Fixes the order of the optional pieces: _dsp comes before the unit, _be takes the place of
    // _le, and _small, _swc and _ienum follow _eabi in that order.
    QTest::newRow("v8M mainline, every option")
        << "Executable"
        << QStringList{"arm_instruction_set=Thumb", "arm_core_type=Cortex-M33", "arm_v8M_has_dsp=Yes",
                       "arm_fpu_type=FPv5-SP-D16", "arm_fp_abi=SoftFP", "arm_endian=Big",
                       "arm_library_optimization=Small", "gcc_wchar_size=16-Bit", "gcc_short_enum=Int Size"}
        << QStringList{"LibExt=_v8mml_dsp_fpv5_sp_d16_t_be_eabi_small_swc_ienum", "LibArch=v8mml",
                       "LibEndianExt=_be", "Endian=big", "FPU2=fpv5-sp", "FPU3=vfpv5_sp", "Arch=v8m_mainline"};
    // FPU2 and FPU3 stand without an equals sign, so they must be missing from the map, not merely
    // empty.
    QTest::newRow("v8.1M FP-ARMv8 has no FPU2")
        << "Executable"
        << QStringList{"arm_instruction_set=Thumb", "arm_core_type=Cortex-M55", "arm_fpu_type=FP-ARMv8",
                       "arm_fp_abi=Hard"}
        << QStringList{"LibExt=_v81mml_fp_armv8_hard_t_le_eabi", "FPU=fp-armv8", "FPU2", "FPU3",
                       "Arch=v8.1m_mainline"};
    // Endian keeps the exact choice, be-8, while the suffix and LibEndianExt know only _be, the
    // same as for plain big-endian.
    QTest::newRow("BE-8 is big-endian")
        << "Executable"
        << QStringList{"arm_instruction_set=ARM", "arm_core_type=ARM7TDMI", "arm_endian=BE-8", "arm_fp_abi=Soft"}
        << QStringList{"LibExt=_v4t_a_be_eabi", "Endian=be-8", "LibEndianExt=_be"};
    // v6T2 has no library name. LibArch is then set but empty, which leaves the two underscores at
    // the start of LibExt. CoreType differs: with core None it is not set at all.
    QTest::newRow("unknown library architecture")
        << "Executable"
        << QStringList{"arm_core_type=None", "arm_architecture=v6T2", "arm_instruction_set=ARM", "arm_fp_abi=Soft"}
        << QStringList{"LibExt=__a_le_eabi", "LibArch=", "Arch=v6t2", "CoreType"};
    // ARM64 has its own suffix form, without _eabi and with the data model after the byte order,
    // and its own GCC target. The 32-bit macros CoreType, LibArch and FPU are left out.
    QTest::newRow("ARM64")
        << "Executable"
        << QStringList{"arm_core_type=Cortex-A53", "arm_instruction_set=ARM64", "arm64_abi=ilp32",
                       "arm_library_optimization=Small"}
        << QStringList{"LibExt=_v8a_a64_le_ilp32_small", "Arch=arm64", "GCCTarget=aarch64-none-elf", "CoreType",
                       "LibArch", "FPU"};
    // LP64 is the unmarked data model: compared with ILP32 above, no piece stands for it.
    QTest::newRow("ARM64 LP64")
        << "Executable" << QStringList{"arm_core_type=Cortex-A53", "arm_instruction_set=ARM64", "arm64_abi=lp64"}
        << QStringList{"LibExt=_v8a_a64_le"};
}

void tst_ARMBuildMacros::variantMacros()
{
    QFETCH(QString, projectType);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);

    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), projectType);
    // The neutral values must go in first, so that the row's settings override them; the other way
    // round, a row asking for arm_endian=Big would end up Little.
    applySettings(tree, project, neutral);
    applySettings(tree, project, settings);
    MacroMap macros;
    tree.part().addToolMacros(project, tree.configuration, macros);
    for (const QString &item : expected) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0) {
            // On failure the message shows the value that the macro was unexpectedly given.
            QVERIFY2(!macros.contains(item), qPrintable(item + QLatin1String(" = ") + macros.value(item)));
            continue;
        }
        const QString name = item.left(equals);
        // Presence is checked on its own because value() gives an empty string for a missing
        // macro, which would let "LibArch=" pass without the macro being set.
        QVERIFY2(macros.contains(name), qPrintable(name));
        QCOMPARE(macros.value(name), item.mid(equals + 1));
    }
}

// With no element to read settings from, only the two GCC macros may appear. Comparing the full
// key list also catches an extra macro, such as a LibExt made from defaults.
void tst_ARMBuildMacros::withoutAnElement()
{
    ARMTree tree;
    MacroMap macros;
    tree.part().addToolMacros(nullptr, tree.configuration, macros);
    QCOMPARE(macros.keys(), (QStringList{"GCCTarget", "GCCVersion"}));
    QCOMPARE(macros.value(QStringLiteral("GCCTarget")), QStringLiteral("arm-none-eabi"));
}

// Checks where GCCTarget comes from in two steps: changing the property's default has no effect on
// it, while a value set on an element is used, with its macros expanded.
void tst_ARMBuildMacros::targetSuppliedByAnElementIsExpanded()
{
    ARMTree tree;
    tree.macros.setSystemMacro(QStringLiteral("Vendor"), QStringLiteral("acme"));
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    // The definition's default is not what an element supplies.
    const_cast<PropertyClass *>(tree.byKey(QStringLiteral("gcc_target")))->setDefaultValue(QStringLiteral("x-y-z"));
    MacroMap macros;
    tree.part().addToolMacros(project, tree.configuration, macros);
    QCOMPARE(macros.value(QStringLiteral("GCCTarget")), QStringLiteral("arm-none-eabi"));

    // Set on the solution and read for the project below it, so the value is inherited. $(Vendor)
    // comes from the system macro set above, which turns arm-$(Vendor)-eabi into arm-acme-eabi.
    tree.set(tree.solution, QStringLiteral("gcc_target"), QStringLiteral("arm-$(Vendor)-eabi"));
    // Starts the second call from an empty map like the first, so the result owes nothing to the
    // earlier target.
    macros.clear();
    tree.part().addToolMacros(project, tree.configuration, macros);
    QCOMPARE(macros.value(QStringLiteral("GCCTarget")), QStringLiteral("arm-acme-eabi"));
}

void tst_ARMBuildMacros::deviceName()
{
    ARMTree tree;
    // Defined only to show that it is not used: unlike GCCTarget, the device name does not see
    // system macros.
    tree.macros.setSystemMacro(QStringLiteral("Board"), QStringLiteral("global"));
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    tree.set(project, P::CoreType, QStringLiteral("Cortex-M4"));
    // Expanded against the macros being built alone.
    tree.set(project, P::TargetDeviceName, QStringLiteral("$(CoreType)_$(Board)"));
    MacroMap macros;
    tree.part().addToolMacros(project, tree.configuration, macros);
    // $(CoreType) resolves because CoreType is already in the map when the device name is
    // expanded. $(Board) is not there, so "global" must not turn up; what stands in its place is
    // left open.
    QVERIFY(macros.value(QStringLiteral("DeviceName")).startsWith(QLatin1String("cortex-m4_")));
    QVERIFY(!macros.value(QStringLiteral("DeviceName")).contains(QLatin1String("global")));

    // One already in the map stays.
    MacroMap preset{{QStringLiteral("DeviceName"), QStringLiteral("mine")}};
    tree.part().addToolMacros(project, tree.configuration, preset);
    QCOMPARE(preset.value(QStringLiteral("DeviceName")), QStringLiteral("mine"));
}

// The expected text is a fixed sequence: architecture, unit if there is one, instruction set, byte
// order, ABI, optimization, wchar size, enum size and Release. Divide support, DSP and stack
// checking add words at their own places.
void tst_ARMBuildMacros::variantDescription_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Cortex-M4 small")
        << QStringList{"arm_instruction_set=Thumb", "arm_core_type=Cortex-M4", "arm_fpu_type=FPv4-SP-D16",
                       "arm_fp_abi=Hard", "arm_library_optimization=Small"}
        << "V7EM FPv4-SP-D16 THUMB LE Hard Small WCHAR32 EnumMinSize Release";
    // As with the suffix, a core without a floating-point unit overrules the settings: Hard is
    // printed as Soft and the unit is left out.
    QTest::newRow("Cortex-M0 soft")
        << QStringList{"arm_instruction_set=Thumb", "arm_core_type=Cortex-M0", "arm_fpu_type=FPv4-SP-D16",
                       "arm_fp_abi=Hard", "arm_library_optimization=Balanced"}
        << "V6M THUMB LE Soft Balanced WCHAR32 EnumMinSize Release";
    // Shows where the optional words go: DSP after the architecture, and STOP, from
    // stack_overflow_prevention, just before Release. Neither appears with the neutral settings.
    QTest::newRow("v8M DSP, big, every switch")
        << QStringList{"arm_instruction_set=Thumb", "arm_core_type=Cortex-M33", "arm_v8M_has_dsp=Yes",
                       "arm_fpu_type=FPv5-SP-D16", "arm_fp_abi=SoftFP", "arm_endian=Big",
                       "gcc_wchar_size=16-Bit", "gcc_short_enum=Int Size", "stack_overflow_prevention=Yes"}
        << "V8M Mainline DSP FPv5-SP-D16 THUMB BE SoftFP Fast WCHAR16 EnumIntSize STOP Release";
    QTest::newRow("v8M baseline")
        << QStringList{"arm_instruction_set=Thumb", "arm_core_type=Cortex-M23"}
        << "V8M Baseline THUMB LE Soft Fast WCHAR32 EnumMinSize Release";
    QTest::newRow("v8.1M")
        << QStringList{"arm_instruction_set=Thumb", "arm_core_type=Cortex-M55", "arm_fpu_type=FP-ARMv8",
                       "arm_fp_abi=Hard"}
        << "V81M Mainline FP-ARMv8 THUMB LE Hard Fast WCHAR32 EnumMinSize Release";
    // Divide support is joined to the architecture with an underscore, V7A_IDIV, while DSP above
    // is a word of its own.
    QTest::newRow("v7A idiv ARM")
        << QStringList{"arm_instruction_set=ARM", "arm_core_type=Cortex-A9", "arm_v7_has_divide_instructions=Yes",
                       "arm_fpu_type=VFPv3-D32", "arm_fp_abi=SoftFP"}
        << "V7A_IDIV VFPv3-D32 ARM LE SoftFP Fast WCHAR32 EnumMinSize Release";
    // ILP32 takes the place of the floating-point ABI, so Hard is not printed, and the wchar and
    // enum words are dropped for ARM64.
    QTest::newRow("ARM64 ILP32")
        << QStringList{"arm_instruction_set=ARM64", "arm_core_type=Cortex-A53", "arm64_abi=ilp32",
                       "arm_fpu_type=FP-ARMv8", "arm_fp_abi=Hard", "arm_library_optimization=Small"}
        << "V8A FP-ARMv8 ARM64 LE ILP32 Small Release";
}

void tst_ARMBuildMacros::variantDescription()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, expected);

    // Same order as in variantMacros: neutral values first, then the row's. The neutral
    // optimization is Fast, which is why rows that do not set it expect "Fast".
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    applySettings(tree, project, neutral);
    applySettings(tree, project, settings);
    QCOMPARE(tree.part().libraryConfigurationName(project, tree.configuration), expected);
}

void tst_ARMBuildMacros::smallLibraryVariants()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QVERIFY(QDir(directory.path()).mkpath(QStringLiteral("bin")));
    // Places the install directory inside the temporary one, so the paths below do not depend on
    // where the test runs.
    setInstallDirectory(directory.filePath(QStringLiteral("bin/wsconvert")), 1);
    const QString install = installDirectory().toString();
    // An empty install path would make the entries below start at /lib and blur the difference
    // between libraries inside and outside the installation.
    QVERIFY(!install.isEmpty());

    ARMTree tree;
    // One entry for each case: a library to switch, one that is already small, the same file name
    // outside the install directory, and another library inside it. Only the first may change.
    QStringList libraries{install + "/lib/libnvx_light_v7em_t_le_eabi.a",
                          install + "/lib/libnvx_light_v7em_t_le_eabi_small.a",
                          "/elsewhere/lib/libnvx_light_v7em_t_le_eabi.a",
                          install + "/lib/libc_v7em_t_le_eabi.a"};
    // The first two entries become equal: the list keeps its length and order, and the duplicate
    // is not removed.
    const QStringList expected{install + "/lib/libnvx_light_v7em_t_le_eabi_small.a",
                               install + "/lib/libnvx_light_v7em_t_le_eabi_small.a",
                               "/elsewhere/lib/libnvx_light_v7em_t_le_eabi.a",
                               install + "/lib/libc_v7em_t_le_eabi.a"};
    tree.part().adjustGroupLibraries(nullptr, tree.configuration, libraries);
    QCOMPARE(libraries, expected);
    // Again: nothing more changes.
    tree.part().adjustGroupLibraries(nullptr, tree.configuration, libraries);
    // The second pass starts from names that already end in _small, so it would show a suffix
    // being added twice.
    QCOMPARE(libraries, expected);
}

void tst_ARMBuildMacros::throughTheToolChain()
{
    // The project's build macros carry the variant suffix the libraries are named with.
    ARMTree tree;
    // The same settings as the first row of variantMacros, but expanded by the system instead of
    // read from the part's map, so this also checks that the part's macros reach ordinary build
    // macro expansion.
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    applySettings(tree, project, neutral);
    applySettings(tree, project,
                  {"arm_instruction_set=None", "arm_core_type=Cortex-M4", "arm_fpu_type=FPv4-SP-D16",
                   "arm_fp_abi=Hard"});
    QCOMPARE(tree.system->expandBuildMacros(project, QStringLiteral("libc$(LibExt).a"), tree.configuration),
             QStringLiteral("libc_v7em_fpv4_sp_d16_hard_t_le_eabi.a"));
}

// Crosses both switches: the expected name depends on the renaming system only and must be the
// same idle and building.
void tst_ARMBuildMacros::objectNamedAfterItsInput_data()
{
    QTest::addColumn<bool>("renaming");
    QTest::addColumn<bool>("building");
    QTest::addColumn<QString>("expected");
    QTest::newRow("idle") << false << false << "obj/a.o";
    QTest::newRow("building") << false << true << "obj/a.o";
    QTest::newRow("derived system renaming, idle") << true << false << "obj/renamed.o";
    QTest::newRow("derived system renaming, building") << true << true << "obj/renamed.o";
}

void tst_ARMBuildMacros::objectNamedAfterItsInput()
{
    // While building, the ARM system expands "obj/$(InputName).o" from the
    // file's name alone; a derived system's own tool macros still count.
    QFETCH(bool, renaming);
    QFETCH(bool, building);
    QFETCH(QString, expected);
    ARMTree tree;
    if (renaming) {
        // Replacing the system discards the old one with its solution, so a new root has to be
        // made before a project can be added.
        tree.system = std::make_unique<InputNameRenaming<ARMProjectSystem>>(&tree.macros, QString(), QStringList(), 0);
        auto root = tree.system->createElement(QStringLiteral("solution"));
        root->setResolvedPath(QStringLiteral("/w/s.kwp"));
        // The tree keeps a plain pointer for access while the system takes ownership. It has to be
        // taken before the move below, after which root is null.
        tree.solution = root.get();
        tree.system->setSolution(std::move(root));
    }
    // The ARM system says that its tool macros leave InputName alone, which allows the short way
    // while building; the renaming system must say no, or "renamed" would be lost there.
    QCOMPARE(tree.system->toolMacrosKeepInputName(), !renaming);
    // Created after the possible swap, so that the project and its file belong to the system under
    // test.
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    applySettings(tree, project, neutral);
    ProjectElement *file = tree.system->addFile(project, QStringLiteral("src/a.c"));
    QVERIFY(file);
    // For src/a.c the input name is a, giving obj/a.o; the renaming system's own macro makes it
    // obj/renamed.o.
    tree.set(file, QStringLiteral("build_object_file_name"), QStringLiteral("obj/$(InputName).o"));
    tree.system->setBuilding(building);
    QCOMPARE(tree.system->outputFilePath(OutputKind::CompileC, file, tree.configuration, false), expected);
    tree.system->setBuilding(false);
}

QTEST_APPLESS_MAIN(tst_ARMBuildMacros)

#include "tst_armbuildmacros.moc"
