// Which ARM definitions apply to an element, per tool, by core,
// architecture, instruction set and the secure-gateway and external-GCC
// switches.

#include "armprojectsystemfixture.h"

#include <QTest>

using P = ARMPlatformProjectSystem;

namespace {

// The members by key; the Cortex-M stack size and the debugger copies are
// told apart from the definitions that share their keys.
QStringList describe(ARMPlatformProjectSystem &part, const PropertyClassSet &set)
{
    QStringList names;
    for (const PropertyClass *member : set) {
        QString name = QStringLiteral("?");
        for (int which = 0; which < P::DefinitionCount; ++which) {
            if (part.definition(P::Definition(which)) != member)
                continue;
            name = member->name();
            if (which >= P::DebuggerInstructionSet && which <= P::DebuggerV81MMVEType)
                name += QLatin1String("@debug");
            if (which == P::MainStackSize)
                name += QLatin1String("@main");
        }
        names << name;
    }
    names.sort();
    return names;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

const QStringList assemblerBase{"arm_abi",        "arm_architecture", "arm_core_type",       "arm_endian",
                                "arm_fp16_format", "arm_tls_model",   "arm_unaligned_access"};

} // namespace

class tst_ARMPropertySets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void assembler_data();
    void assembler();
    void compiler_data();
    void compiler();
    void linker_data();
    void linker();
    void archiverAndDebugger();
    void externalBuild_data();
    void externalBuild();
    void throughTheToolChain();
};

void tst_ARMPropertySets::assembler_data()
{
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("instructionSet");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("ARM64") << "Cortex-A53" << "ARM64"
                           << QStringList{"arm64_strict_align", "arm_core_type", "arm_instruction_set"};
    QTest::newRow("Cortex-M4") << "Cortex-M4" << "Thumb" << assemblerBase + QStringList{"arm_fp_abi", "arm_fpu_type"};
    QTest::newRow("ARM7TDMI") << "ARM7TDMI" << "ARM" << assemblerBase + QStringList{"arm_instruction_set"};
    QTest::newRow("Cortex-M0") << "Cortex-M0" << "Thumb" << assemblerBase;
    QTest::newRow("Cortex-M33") << "Cortex-M33" << "Thumb"
                                << assemblerBase
                                       + QStringList{"arm_fp_abi", "arm_fpu_type", "arm_v8M_has_cmse",
                                                     "arm_v8M_has_dsp"};
    QTest::newRow("Cortex-M23") << "Cortex-M23" << "Thumb" << assemblerBase + QStringList{"arm_v8M_has_cmse"};
    QTest::newRow("Cortex-M55") << "Cortex-M55" << "Thumb"
                                << assemblerBase
                                       + QStringList{"arm_fp_abi", "arm_fpu_type", "arm_v8M_has_cmse",
                                                     "arm_v8M_has_dsp", "arm_v81M_mve_type", "arm_v81M_has_pacbti"};
    QTest::newRow("Cortex-A9") << "Cortex-A9" << "ARM"
                               << assemblerBase
                                      + QStringList{"arm_instruction_set", "arm_fpu_type", "arm_fp_abi",
                                                    "arm_v7_has_divide_instructions", "arm_advanced_SIMD_type",
                                                    "arm_advanced_SIMD_auto_vectorize"};
    QTest::newRow("Cortex-R5") << "Cortex-R5" << "ARM"
                               << assemblerBase
                                      + QStringList{"arm_instruction_set", "arm_fpu_type", "arm_fp_abi",
                                                    "arm_v7_has_divide_instructions"};
    QTest::newRow("ARM926EJ-S") << "ARM926EJ-S" << "ARM"
                                << assemblerBase + QStringList{"arm_instruction_set", "arm_fpu_type", "arm_fp_abi"};
}

void tst_ARMPropertySets::assembler()
{
    QFETCH(QString, core);
    QFETCH(QString, instructionSet);
    QFETCH(QStringList, expected);

    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    tree.set(project, P::CoreType, core);
    tree.set(project, P::InstructionSet, instructionSet);
    PropertyClassSet set;
    tree.part().addAssemblerProperties(project, tree.configuration, set);
    QCOMPARE(describe(tree.part(), set), sorted(expected));
}

void tst_ARMPropertySets::compiler_data()
{
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("externalGcc");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("Cortex-M0+") << "Cortex-M0+" << "No"
                                << QStringList{"arm_cm0_has_small_multiplier", "arm_long_calls",
                                               "arm_unaligned_access", "clang_merge_globals"};
    QTest::newRow("Cortex-M1") << "Cortex-M1" << "No"
                               << QStringList{"arm_cm0_has_small_multiplier", "arm_long_calls",
                                              "arm_unaligned_access", "clang_merge_globals"};
    QTest::newRow("Cortex-M3") << "Cortex-M3" << "No"
                               << QStringList{"arm_long_calls", "arm_unaligned_access", "clang_merge_globals"};
    QTest::newRow("external GCC") << "Cortex-M3" << "Yes" << QStringList{"clang_merge_globals"};
}

void tst_ARMPropertySets::compiler()
{
    QFETCH(QString, core);
    QFETCH(QString, externalGcc);
    QFETCH(QStringList, expected);

    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    tree.set(project, P::CoreType, core);
    tree.set(project, QStringLiteral("use_external_gcc"), externalGcc);
    // Whoever added the unaligned-access member before: with an external
    // GCC it goes.
    PropertyClassSet set{tree.definition(P::UnalignedAccess)};
    tree.part().addCompilerProperties(project, tree.configuration, set);
    QCOMPARE(describe(tree.part(), set), sorted(expected));
}

void tst_ARMPropertySets::linker_data()
{
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("instructionSet");
    QTest::addColumn<QString>("cmse");
    QTest::addColumn<QString>("externalGcc");
    QTest::addColumn<QStringList>("expected");

    const QStringList libraries{"arm_library_architecture", "arm_library_optimization", "arm_link_debugio_type"};
    const QStringList classic{"arm_library_instruction_set", "arm_linker_stack_size", "arm_linker_heap_size"};
    const QStringList modes{"arm_linker_irq_stack_size", "arm_linker_fiq_stack_size", "arm_linker_svc_stack_size",
                            "arm_linker_abt_stack_size", "arm_linker_und_stack_size"};
    const QStringList cortexM{"arm_linker_stack_size@main", "arm_linker_process_stack_size", "arm_linker_heap_size"};
    const QStringList importLibraries{"arm_linker_cmse_import_library_file_name",
                                      "arm_linker_check_cmse_import_library_file_name"};

    QTest::newRow("Cortex-M33 no CMSE") << "Cortex-M33" << "Thumb" << "No" << "No" << libraries + cortexM;
    QTest::newRow("Cortex-M33 CMSE") << "Cortex-M33" << "Thumb" << "Yes" << "No"
                                     << libraries + cortexM + importLibraries;
    QTest::newRow("Cortex-M4 CMSE ignored") << "Cortex-M4" << "Thumb" << "Yes" << "No" << libraries + cortexM;
    QTest::newRow("Cortex-A9") << "Cortex-A9" << "ARM" << "No" << "No" << libraries + classic + modes;
    QTest::newRow("Cortex-A53 ARM64") << "Cortex-A53" << "ARM64" << "No" << "No" << libraries + classic;
    QTest::newRow("external GCC") << "Cortex-M4" << "Thumb" << "No" << "Yes" << cortexM;
}

void tst_ARMPropertySets::linker()
{
    QFETCH(QString, core);
    QFETCH(QString, instructionSet);
    QFETCH(QString, cmse);
    QFETCH(QString, externalGcc);
    QFETCH(QStringList, expected);

    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    tree.set(project, P::CoreType, core);
    tree.set(project, P::InstructionSet, instructionSet);
    tree.set(project, P::V8MHasCMSE, cmse);
    tree.set(project, QStringLiteral("use_external_gcc"), externalGcc);
    PropertyClassSet set;
    tree.part().addLinkerProperties(project, tree.configuration, set);
    QCOMPARE(describe(tree.part(), set), sorted(expected));
}

void tst_ARMPropertySets::archiverAndDebugger()
{
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Library"));
    PropertyClassSet set;
    tree.part().addLibraryProperties(project, tree.configuration, set);
    QCOMPARE(describe(tree.part(), set), QStringList{"arm_library_optimization"});

    set.clear();
    tree.part().addDebuggerProperties(project, tree.configuration, set);
    QCOMPARE(describe(tree.part(), set),
             sorted({"arm_debugIO_Implementation", "arm_display_DCC", "debug_alternative_ldr_dis",
                     "debug_custom_cp_dis", "arm_has_monitor_mode", "arm_has_hypervisor_mode",
                     "arm_has_vector_catch", "arm_target_device_name"}));

    // Inserting again changes nothing; nothing is ever removed.
    tree.part().addDebuggerProperties(project, tree.configuration, set);
    QCOMPARE(set.size(), size_t(8));
    tree.part().noOperation();
}

void tst_ARMPropertySets::externalBuild_data()
{
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<QStringList>("further");

    QTest::newRow("v8.1M") << "v8.1M_Mainline" << QStringList{"arm_v81M_mve_type@debug", "arm_v8M_has_cmse@debug"};
    QTest::newRow("v8M mainline") << "v8M_Mainline" << QStringList{"arm_v8M_has_cmse@debug"};
    QTest::newRow("v8M baseline") << "v8M_Baseline" << QStringList{};
    QTest::newRow("v7EM") << "v7EM" << QStringList{};
}

void tst_ARMPropertySets::externalBuild()
{
    QFETCH(QString, architecture);
    QFETCH(QStringList, further);

    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Externally Built Executable"));
    // The core type (of the copy and of code generation) names another core.
    tree.set(project, P::DebuggerCoreType, QStringLiteral("Cortex-M4"));
    tree.set(project, P::CoreType, QStringLiteral("Cortex-M4"));
    tree.set(project, P::DebuggerArchitecture, architecture);
    PropertyClassSet set;
    tree.part().addExternalBuildProperties(project, tree.configuration, set);
    const QStringList base{"arm_instruction_set@debug", "arm_architecture@debug", "arm_endian@debug",
                           "arm_core_type@debug", "arm_fpu_type@debug"};
    QCOMPARE(describe(tree.part(), set), sorted(base + further));
}

void tst_ARMPropertySets::throughTheToolChain()
{
    // The tool chain asks the platform part first and adds its own members.
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    tree.set(project, P::CoreType, QStringLiteral("Cortex-M4"));
    PropertyClassSet set;
    tree.system->addLinkerProperties(project, tree.configuration, set);
    QVERIFY(set.count(tree.definition(P::MainStackSize)));
    QVERIFY(set.count(tree.definition(P::HeapSize)));
    QVERIFY(!set.count(tree.definition(P::UserSystemStackSize)));
    QVERIFY(set.size() > 6);
}

QTEST_APPLESS_MAIN(tst_ARMPropertySets)

#include "tst_armpropertysets.moc"
