// The ARM platform part constructed against a recording tool chain: the
// definitions it registers, their kinds and option maps, the build macros,
// the platform defaults, the capability and linker-script checks, and what
// choosing a core sets.

#include "armplatformfixture.h"

#include "projectsystems/arm/armnames.h"

#include <QTest>

namespace {

// The configuration the queries are asked about. Values stored under common are inherited by it,
// which several tests use to check that lookups go through inheritance.
const QString debug = QStringLiteral("Debug");
const QString common = QStringLiteral("Common");

// Works by joining adjacent string literals, so the argument must itself be a literal; a QString
// or a char pointer does not compile.
#define LI(text) "<li>" text "</li>"

} // namespace

// Constructs the part on a RecordingHost and then inspects what it left there: the definitions in
// the name table, the file kinds they belong to, the build macros and the lower layer's defaults.
// Tables in _data slots feed the slot of the same name, one run per row, and each run builds its
// own host and part. The host is declared before the part so that it is destroyed after it, since
// the part is given a pointer to it. Later tests add a project, store values on it and check the
// queries, capability and linker-script answers and the completion of a core choice.
class tst_ARMPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registeredDefinitions_data();
    void registeredDefinitions();
    void registeredCount();
    void runtimeMemoryLimits();
    void bothStackSizeDefinitions();
    void flagDependentDefinitions_data();
    void flagDependentDefinitions();
    void advancedSIMDOnlyInFullTable();
    void debuggerCopies_data();
    void debuggerCopies();
    void libraryArchitectureChoices();
    void helpTexts_data();
    void helpTexts();
    void optionMaps_data();
    void optionMaps();
    void coreOptionMap_data();
    void coreOptionMap();
    void optionImport_data();
    void optionImport();
    void buildMacros();
    void platformDefaults();
    void platformDefaultsSkipMissingDefinitions();
    void architectureQuery_data();
    void architectureQuery();
    void checkCapability_data();
    void checkCapability();
    void checkCapabilityWithoutBuilder();
    void linkerScriptCheck_data();
    void linkerScriptCheck();
    void completeCoreType_data();
    void completeCoreType();
    void platformIdentity();
};

void tst_ARMPlatform::registeredDefinitions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    // True when the definition is a ProjectPropertyClass, the type that carries a compiler option
    // map; false for a plain PropertyClass.
    QTest::addColumn<bool>("projectClass");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("group");
    // Choices are written as one string joined by '|', so both their order and their spelling are
    // checked. Types without choices use an empty string.
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<int>("order");
    // The file kinds the definition takes part in, joined by '|'. Empty means it belongs to none,
    // as for the debugger properties.
    QTest::addColumn<QString>("kinds");
    // Whether RereadConfigurationFlag is set. Only the instruction set, architecture and core type
    // rows expect it.
    QTest::addColumn<bool>("reconfigure");

    const int B = PropertyClass::Boolean, E = PropertyClass::Enumeration, R = PropertyClass::IntegerRange,
              S = PropertyClass::String, F = PropertyClass::FileName;
    const QString cg = QStringLiteral("Code Generation");
    const QString code = QStringLiteral("Code");
    const QString dbg = QStringLiteral("Debug");
    const QString dbgr = QStringLiteral("Debugger");
    // Builds one row from plain literals. The key doubles as the row name, so a failure names the
    // property directly, and a key should appear only once.
    const auto row = [&](const char *key, const char *title, bool projectClass, int type, const QString &page,
                         const QString &group, const char *choices, const char *defaultValue, int order,
                         const char *kinds, bool reconfigure) {
        // The cells are streamed in the order of the addColumn calls above; a new column has to be
        // added at the same place in both.
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(title) << projectClass << type << page
                           << group << QString::fromLatin1(choices) << QString::fromLatin1(defaultValue) << order
                           << QString::fromLatin1(kinds) << reconfigure;
    };

    row("arm_instruction_set", "Instruction Set", true, E, code, cg, "ARM|Thumb|None", "ARM", 0, "C|C++|asm", true);
    // A plain definition without an option map, unlike its two neighbours, which is why
    // optionImport() leaves -march options untouched. Its default v4T is what architecture()
    // reports as 1 when nothing is set.
    row("arm_architecture", "ARM Architecture", false, E, code, cg,
        "v4T|v5TE|v6|v6M|v7M|v7EM|v7R|v7A|v8A|v8R|v8M_Baseline|v8M_Mainline|v8.1M_Mainline|None", "v4T", 0,
        "C|C++|asm", true);
    // The position in this list matters to coreType(), which numbers cores from 1 in this order:
    // ARM7TDMI is 1 and Cortex-M7 is 21. Inserting a core in the middle shifts the later ones
    // against those numbers.
    row("arm_core_type", "ARM Core Type", true, E, code, cg,
        "ARM7TDMI|ARM7TDMI-S|ARM720T|ARM920T|ARM946E-S|ARM966E-S|ARM968E-S|ARM926EJ-S|ARM1136J-S|ARM1136JF-S|"
        "ARM1176JZ-S|ARM1176JZF-S|Cortex-M0|Cortex-M0+|Cortex-M1|Cortex-M23|Cortex-M3|Cortex-M33|Cortex-M4|"
        "Cortex-M55|Cortex-M7|Cortex-M85|Cortex-R4|Cortex-R4F|Cortex-R5|Cortex-R7|Cortex-R8|Cortex-R52|Cortex-A5|"
        "Cortex-A7|Cortex-A8|Cortex-A9|Cortex-A15|Cortex-A17|Cortex-A32|Cortex-A35|Cortex-A53|Cortex-A55|"
        "Cortex-A57|Cortex-A72|Cortex-A73|Cortex-A75|XScale|None",
        "None", 0, "C|C++|asm", true);
    row("arm_fpu_type", "ARM FPU Type", true, E, code, cg,
        "VFP|VFP9|VFPv3-D32|VFPv3-D16|VFPv4-D32|VFPv4-D16|FPv4-SP-D16|FPv5-SP-D16|FPv5-D16|FP-ARMv8|None", "None",
        0, "C|C++|asm", false);
    // This definition and the next are registered in the full table only; see
    // advancedSIMDOnlyInFullTable().
    row("arm_advanced_SIMD_type", "ARM Advanced SIMD Type", false, E, code, cg, "NEON|None", "None", 0,
        "C|C++|asm", false);
    // Boolean definitions list their choices as No before Yes, whichever of the two is the
    // default.
    row("arm_advanced_SIMD_auto_vectorize", "ARM Advanced SIMD Auto Vectorize", false, B, code, cg, "No|Yes", "No",
        0, "C|C++", false);
    row("arm_fp_abi", "ARM FP ABI Type", true, E, code, cg, "Soft|SoftFP|Hard|None", "Soft", 0, "C|C++|asm", false);
    row("arm_abi", "ARM ABI Type", true, E, code, cg, "AAPCS|None", "AAPCS", 0, "C|C++|asm", false);
    row("arm_endian", "Byte Order", true, E, code, cg, "Little|Big|BE-8|None", "Little", 0, "C|C++|asm", false);
    row("arm_cm0_has_small_multiplier", "CM0/CM0+/CM1 Has Small Multiplier", false, B, code, cg, "No|Yes", "No", 0,
        "C|C++", false);
    row("arm_v7_has_divide_instructions", "v7A/v7R Has Integer Divide Instructions", false, B, code, cg, "No|Yes",
        "No", 0, "C|C++|asm", false);
    // The one Boolean row with an option map: -mcmse sets it to Yes, so it needs the project class
    // although the other Boolean rows do not.
    row("arm_v8M_has_cmse", "v8M Has CMSE Instructions", true, B, code, cg, "No|Yes", "No", 0, "C|C++|asm", false);
    row("arm_v8M_has_dsp", "v8M Has DSP Instructions", false, B, code, cg, "No|Yes", "No", 0, "C|C++|asm", false);
    row("arm_v81M_mve_type", "Vector Extension", false, E, code, cg, "MVE|MVE.FP|None", "None", 0, "C|C++|asm",
        false);
    row("arm_v81M_has_pacbti", "v8.1M Has PACBTI Instructions", false, B, code, cg, "No|Yes", "No", 0, "C|C++|asm",
        false);
    row("arm_v8A_architecture_extension", "v8A Architecture Extension", false, E, code, cg,
        "Armv8.1|Armv8.2|Armv8.3|Armv8.4|Armv8.5|None", "None", 0, "C|C++|asm", false);
    row("arm_v8A_has_crc", "v8A Has CRC Instructions", false, B, code, cg, "No|Yes", "No", 0, "C|C++|asm", false);
    row("arm_v8A_has_crypto", "v8A Has Crypto Instructions", false, B, code, cg, "No|Yes", "No", 0, "C|C++|asm",
        false);
    row("arm_v8A_has_fp16", "v8A Has FP16 Instructions", false, B, code, cg, "No|Yes", "No", 0, "C|C++|asm", false);
    row("arm_v8A_has_fp16fml", "v8A Has FP16FML Instructions", false, B, code, cg, "No|Yes", "No", 0, "C|C++|asm",
        false);
    row("arm_v8A_has_bf16", "v8A Has BF16 Instructions", false, B, code, cg, "No|Yes", "No", 0, "C|C++|asm", false);
    row("arm_v8A_has_i8mm", "v8A Has I8MM Instructions", false, B, code, cg, "No|Yes", "No", 0, "C|C++|asm", false);
    // No asm kind here, so a change of this value concerns compiled C and C++ sources but not
    // assembled ones.
    row("arm_unaligned_access", "Unaligned Access Support", true, E, code, cg, "Yes|No|Auto|None", "Auto", 0,
        "C|C++", false);
    row("arm_tls_model", "Thread-Local Storage Pointer", true, E, code, cg, "Soft|CP15|None", "Soft", 0, "C|C++",
        false);
    row("arm_fp16_format", "FP16 Format.", true, E, code, cg, "IEEE|None", "IEEE", 0, "C|C++", false);
    row("arm64_abi", "Data Model (ARM64)", false, E, code, cg, "ilp32|lp64|None", "None", 0, "C|C++|asm", false);
    row("arm64_code_model", "Code Model (ARM64)", false, E, code, cg, "tiny|small|large|None", "None", 0,
        "C|C++|asm", false);
    // An enumeration although it offers Yes and No, because it has None as a third choice that a
    // Boolean could not hold.
    row("arm64_outline_atomics", "Outline Atomics (ARM64)", false, E, code, cg, "Yes|No|None", "No", 0, "C|C++",
        false);
    row("arm64_strict_align", "Strict Align (ARM64)", false, E, code, cg, "Yes|No|None", "None", 0, "C|C++", false);
    // Debugger properties sit on the Debug page and belong to no file kind, so changing one does
    // not make built files out of date.
    row("arm_debugIO_Implementation", "Default Debug I/O implementation", false, E, dbg, dbgr, "None|Breakpoint|DCC",
        "None", 0, "", false);
    row("arm_display_DCC", "Display DCC data", false, B, dbg, dbgr, "No|Yes", "No", 0, "", false);
    row("debug_alternative_ldr_dis", "Alternative LDR Disassembly", false, B, dbg, dbgr, "No|Yes", "No", 0, "",
        false);
    row("debug_custom_cp_dis", "Coprocessor Disassembly", false, E, dbg, dbgr, "None|RP2350|XScale", "None", 0, "",
        false);
    // The three target capabilities default to Yes, the opposite of the other Boolean rows. A
    // query for an untouched project therefore reports them as present.
    row("arm_has_monitor_mode", "Has Monitor Mode", false, B, dbg, dbgr, "No|Yes", "Yes", 0, "", false);
    row("arm_has_hypervisor_mode", "Has Hypervisor Mode", false, B, dbg, dbgr, "No|Yes", "Yes", 0, "", false);
    row("arm_has_vector_catch", "Has Vector Catch", false, B, dbg, dbgr, "No|Yes", "Yes", 0, "", false);
    row("arm_long_calls", "Long Calls", false, B, code, cg, "No|Yes", "No", 0, "C|C++", false);
    // The library rows, the link-time debug I/O row and the target device row are the only ones
    // with an order other than 0, and the exact numbers are checked.
    row("arm_library_instruction_set", "Library Instruction Set", false, E, code, "Library", "ARM|Thumb|Default",
        "Default", -120, "exe", false);
    row("arm_library_optimization", "Library Optimization", false, E, code, "Library", "Fast|Small", "Fast", -130,
        "exe", false);
    // The architecture list with Default appended. None stays a separate choice, and Default is
    // the one that follows the project's architecture according to its help text.
    row("arm_library_architecture", "Library ARM Architecture", false, E, code, "Library",
        "v4T|v5TE|v6|v6M|v7M|v7EM|v7R|v7A|v8A|v8R|v8M_Baseline|v8M_Mainline|v8.1M_Mainline|None|Default", "Default",
        -121, "exe", false);
    const QString rm = QStringLiteral("Runtime Memory Area");
    // Sizes are integer ranges, so they have no choices and their defaults are compared as text.
    // IRQ and FIQ stacks start at 256 bytes, the supervisor, abort and undefined stacks at 0.
    row("arm_linker_irq_stack_size", "Stack Size (IRQ Mode)", false, R, code, rm, "", "256", 0, "exe", false);
    row("arm_linker_fiq_stack_size", "Stack Size (FIQ Mode)", false, R, code, rm, "", "256", 0, "exe", false);
    row("arm_linker_svc_stack_size", "Stack Size (Supervisor Mode)", false, R, code, rm, "", "0", 0, "exe", false);
    row("arm_linker_abt_stack_size", "Stack Size (Abort Mode)", false, R, code, rm, "", "0", 0, "exe", false);
    row("arm_linker_und_stack_size", "Stack Size (Undefined Mode)", false, R, code, rm, "", "0", 0, "exe", false);
    // The one size that also concerns the source kinds: its help text says it is passed on as the
    // preprocessor define __HEAP_SIZE__, so sources must be rebuilt as well as relinked.
    row("arm_linker_heap_size", "Heap Size", false, R, code, rm, "", "1024", 0, "C|C++|asm|exe", false);
    // Separate from arm_debugIO_Implementation above: this one concerns the executable, that one
    // only the debugger.
    row("arm_link_debugio_type", "Debug I/O Implementation", false, E, code, "Library",
        "Default|Breakpoint|DCC|Memory Poll|None", "Default", 2, "exe", false);
    // The name table ends with the main-stack definition under this key.
    row("arm_linker_stack_size", "Main Stack Size", false, R, code, rm, "", "1024", 0, "exe", false);
    row("arm_linker_process_stack_size", "Process Stack Size", false, R, code, rm, "", "0", 0, "exe", false);
    row("arm_linker_cmse_import_library_file_name", "CMSE Import Library File", false, F, code, "Linker", "", "", 0,
        "exe", false);
    row("arm_linker_check_cmse_import_library_file_name", "Check CMSE Import Library File", false, F, code, "Linker",
        "", "", 0, "exe", false);
    // The keys of this row and the next do not start with arm, so the sweep in optionImport()
    // passes over them.
    row("clang_merge_globals", "Merge Globals [clang]", false, B, code, cg, "No|Yes", "No", 0, "C|C++", false);
    row("stack_overflow_prevention", "Enable Stack Overflow Prevention", false, B, code, cg, "No|Yes", "No", 0,
        "C|C++|exe", false);
    // The default is itself a macro reference and is compared unexpanded; expansion is not part of
    // what a definition reports.
    row("arm_target_device_name", "Target Device", false, S, dbg, dbgr, "", "$(Target:)", -100, "", false);
}

void tst_ARMPlatform::registeredDefinitions()
{
    QFETCH(QString, key);
    QFETCH(QString, title);
    QFETCH(bool, projectClass);
    QFETCH(int, type);
    QFETCH(QString, page);
    QFETCH(QString, group);
    QFETCH(QString, choices);
    QFETCH(QString, defaultValue);
    QFETCH(int, order);
    QFETCH(QString, kinds);
    QFETCH(bool, reconfigure);

    RecordingHost host;
    ARMPlatformProjectSystem part(&host, false);
    // Looks the definition up by key, so it checks what the name table holds. For
    // arm_linker_stack_size that is the main stack, not the user/system one.
    const PropertyClass *definition = host.tree.system.findPropertyClass(key);
    QVERIFY(definition);
    QCOMPARE(definition->name(), key);
    QCOMPARE(definition->shortDescription(), title);
    // Only the dynamic type tells the two classes apart, so the cast's result is compared with the
    // expected flag.
    QCOMPARE(dynamic_cast<const ProjectPropertyClass *>(definition) != nullptr, projectClass);
    QCOMPARE(definition->type(), type);
    QCOMPARE(definition->page(), page);
    QCOMPARE(definition->group(), group);
    QCOMPARE(definition->choices().join(u'|'), choices);
    QCOMPARE(definition->defaultValue(), defaultValue);
    QCOMPARE(definition->order(), order);
    QCOMPARE(host.kindsOf(definition).join(u'|'), kinds);
    // The flags are a mask and QCOMPARE needs equal types, hence the conversion to bool.
    QCOMPARE(bool(definition->optionFlags() & PropertyClass::RereadConfigurationFlag), reconfigure);
    // Checks only that some help exists; the texts themselves are compared in helpTexts() for a
    // selection of keys.
    QVERIFY(!definition->description().isEmpty());
}

// Every registered key is one of the rows above (and the base's own).
void tst_ARMPlatform::registeredCount()
{
    RecordingHost bare;
    // A host without a part shows how many definitions were there beforehand. Subtracting them
    // leaves only what the part registers.
    const int before = bare.tree.system.propertyTable().size();
    RecordingHost host;
    ARMPlatformProjectSystem part(&host, false);
    // One per row of registeredDefinitions_data(). The user/system stack adds nothing because it
    // shares its key with the main stack. A new property needs both a row and a new number here.
    QCOMPARE(host.tree.system.propertyTable().size() - before, 54);
    RecordingHost cortexM;
    ARMPlatformProjectSystem cortexMPart(&cortexM, true);
    // Two fewer than the full table: the Advanced SIMD type and its auto-vectorize flag are not
    // registered.
    QCOMPARE(cortexM.tree.system.propertyTable().size() - before, 52);
}

void tst_ARMPlatform::runtimeMemoryLimits()
{
    RecordingHost host;
    ARMPlatformProjectSystem part(&host, false);
    // Uses definition() instead of a lookup by name, since the user/system stack size cannot be
    // reached by its key.
    for (auto which : {ARMPlatformProjectSystem::UserSystemStackSize, ARMPlatformProjectSystem::IRQStackSize,
                       ARMPlatformProjectSystem::FIQStackSize, ARMPlatformProjectSystem::SupervisorStackSize,
                       ARMPlatformProjectSystem::AbortStackSize, ARMPlatformProjectSystem::UndefinedStackSize,
                       ARMPlatformProjectSystem::HeapSize, ARMPlatformProjectSystem::MainStackSize,
                       ARMPlatformProjectSystem::ProcessStackSize}) {
        const PropertyClass *definition = part.definition(which);
        QCOMPARE(definition->minimum(), 0);
        // The largest 32-bit signed int, so the range sets no practical upper limit.
        QCOMPARE(definition->maximum(), 2147483647);
        // Stepping from 0 gives 0, 8, 16 and so on, in line with the multiple of 8 the help texts
        // ask for. The range itself does not rule out a value such as 12.
        QCOMPARE(definition->singleStep(), 8);
        QCOMPARE(definition->suffix(), QStringLiteral("bytes"));
        QCOMPARE(definition->specialValue(), QString());
    }
}

void tst_ARMPlatform::bothStackSizeDefinitions()
{
    RecordingHost host;
    ARMPlatformProjectSystem part(&host, false);
    const PropertyClass *userSystem = part.definition(ARMPlatformProjectSystem::UserSystemStackSize);
    const PropertyClass *mainStack = part.definition(ARMPlatformProjectSystem::MainStackSize);
    // Two separate objects share one key. Code that needs the user/system stack has to hold its
    // definition, because the key leads to the other one.
    QVERIFY(userSystem != mainStack);
    QCOMPARE(userSystem->name(), QStringLiteral("arm_linker_stack_size"));
    QCOMPARE(mainStack->name(), QStringLiteral("arm_linker_stack_size"));
    QCOMPARE(userSystem->shortDescription(), QStringLiteral("Stack Size (User/System Mode)"));
    // The name table keeps a single definition per key, and here it is the main stack.
    QCOMPARE(host.tree.system.findPropertyClass(QStringLiteral("arm_linker_stack_size")), mainStack);
    // Both take part in the executable's up-to-date check.
    QCOMPARE(host.kindsOf(userSystem), QStringList{QStringLiteral("exe")});
    QCOMPARE(host.kindsOf(mainStack), QStringList{QStringLiteral("exe")});
}

void tst_ARMPlatform::flagDependentDefinitions_data()
{
    QTest::addColumn<bool>("cortexMOnly");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("defaultValue");

    // Both tables offer the same choices; only the default differs, ARM in the full table and
    // Thumb for Cortex-M.
    QTest::newRow("instruction set, full") << false << "arm_instruction_set" << "ARM|Thumb|None" << "ARM";
    QTest::newRow("instruction set, M") << true << "arm_instruction_set" << "ARM|Thumb|None" << "Thumb";
    // With v4T gone from the list the default becomes None, so a Cortex-M project without a core
    // or an architecture has no architecture at all. checkCapability() turns such a project down.
    QTest::newRow("architecture, M")
        << true << "arm_architecture" << "v6M|v7M|v7EM|v8M_Baseline|v8M_Mainline|v8.1M_Mainline|None" << "None";
    QTest::newRow("core, M") << true << "arm_core_type"
                             << "Cortex-M0|Cortex-M0+|Cortex-M1|Cortex-M23|Cortex-M3|Cortex-M33|Cortex-M4|"
                                "Cortex-M55|Cortex-M7|Cortex-M85|None"
                             << "None";
    // VFP and the VFPv3 and VFPv4 types are no longer offered, but their compiler options are
    // still understood; see the vfp row of optionImport_data().
    QTest::newRow("fpu, M") << true << "arm_fpu_type" << "FPv4-SP-D16|FPv5-SP-D16|FPv5-D16|None" << "None";
    // Shorter in step with the architecture list, while the default stays Default in both tables.
    QTest::newRow("library architecture, M")
        << true << "arm_library_architecture"
        << "v6M|v7M|v7EM|v8M_Baseline|v8M_Mainline|v8.1M_Mainline|None|Default" << "Default";
    // The byte order does not depend on the table; the row guards against narrowing it by
    // accident.
    QTest::newRow("endian, M") << true << "arm_endian" << "Little|Big|BE-8|None" << "Little";
}

void tst_ARMPlatform::flagDependentDefinitions()
{
    QFETCH(bool, cortexMOnly);
    QFETCH(QString, key);
    QFETCH(QString, choices);
    QFETCH(QString, defaultValue);

    RecordingHost host;
    ARMPlatformProjectSystem part(&host, cortexMOnly);
    QCOMPARE(part.cortexMOnly(), cortexMOnly);
    const PropertyClass *definition = host.tree.system.findPropertyClass(key);
    QVERIFY(definition);
    QCOMPARE(definition->choices().join(u'|'), choices);
    QCOMPARE(definition->defaultValue(), defaultValue);
}

void tst_ARMPlatform::advancedSIMDOnlyInFullTable()
{
    // The two definitions are created in both tables but registered only in the full one. Code may
    // therefore call definition() for them at any time, but must not expect to find them by name.
    for (bool cortexMOnly : {false, true}) {
        RecordingHost host;
        ARMPlatformProjectSystem part(&host, cortexMOnly);
        for (auto which :
             {ARMPlatformProjectSystem::AdvancedSIMDType, ARMPlatformProjectSystem::AdvancedSIMDAutoVectorize}) {
            const PropertyClass *definition = part.definition(which);
            QVERIFY(definition); // held (and deleted) by the part either way
            // Compares pointers, so the check is that the name leads to this very object in the
            // full table and not in the Cortex-M one.
            QCOMPARE(host.tree.system.findPropertyClass(definition->name()) == definition, !cortexMOnly);
            QCOMPARE(host.inAnyKind(definition), !cortexMOnly);
        }
    }
}

void tst_ARMPlatform::debuggerCopies_data()
{
    // The enumerators travel through the table as ints and are cast back in debuggerCopies().
    QTest::addColumn<int>("copy");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("help");

    using P = ARMPlatformProjectSystem;
    // Each copy has a short help text about the target in place of the original's text about code
    // generation. The vector extension row is the exception, with a full list of options.
    QTest::newRow("instruction set") << int(P::DebuggerInstructionSet) << int(P::InstructionSet)
                                     << "The target instruction set.";
    QTest::newRow("architecture") << int(P::DebuggerArchitecture) << int(P::Architecture)
                                  << "The target CPU architecture.";
    QTest::newRow("core") << int(P::DebuggerCoreType) << int(P::CoreType) << "The target core type.";
    QTest::newRow("endian") << int(P::DebuggerEndian) << int(P::Endian) << "The target endian type.";
    QTest::newRow("fpu") << int(P::DebuggerFPUType) << int(P::FPUType) << "The target FPU architecture.";
    QTest::newRow("cmse") << int(P::DebuggerV8MHasCMSE) << int(P::V8MHasCMSE)
                          << "The v8M architecture has CMSE instructions.";
    QTest::newRow("mve") << int(P::DebuggerV81MMVEType) << int(P::V81MMVEType)
                         << "Specifies the vector extension type to generate code for. The options are:<ul><li>MVE - "
                            "integer instructions</li><li>MVE.FP - integer and single precision floating-point "
                            "instructions</li></ul>";
}

void tst_ARMPlatform::debuggerCopies()
{
    QFETCH(int, copy);
    QFETCH(int, source);
    QFETCH(QString, help);

    // Choices and defaults of the originals depend on the table, so the copies are compared in
    // both.
    for (bool cortexMOnly : {false, true}) {
        RecordingHost host;
        ARMPlatformProjectSystem part(&host, cortexMOnly);
        const PropertyClass *copied = part.definition(ARMPlatformProjectSystem::Definition(copy));
        const PropertyClass *original = part.definition(ARMPlatformProjectSystem::Definition(source));
        // A copy must be an object of its own, because its page, group and help differ from the
        // original's.
        QVERIFY(copied && copied != original);
        QCOMPARE(copied->name(), original->name());
        QCOMPARE(copied->type(), original->type());
        QCOMPARE(copied->choices(), original->choices());
        QCOMPARE(copied->shortDescription(), original->shortDescription());
        QCOMPARE(copied->defaultValue(), original->defaultValue());
        // Up to here the copy has to match its original, flags included. A change to one of these
        // fields in an original has to reach its copy too.
        QCOMPARE(copied->optionFlags(), original->optionFlags());
        QCOMPARE(copied->page(), QStringLiteral("Debug"));
        QCOMPARE(copied->group(), QStringLiteral("Debugger"));
        QCOMPARE(copied->description(), help);
        // A copy is a plain definition even though some originals are project definitions, so it
        // has no option map and cannot take part in option import.
        QVERIFY(!dynamic_cast<const ProjectPropertyClass *>(copied));
        // The copy has the same name as the original but must stay out of the name table, which
        // holds one definition per name; otherwise a lookup by key could end at the debugger's
        // copy.
        QCOMPARE(host.tree.system.findPropertyClass(copied->name()), original);
        // Outside every file kind, so a copy never counts towards an up-to-date check. The
        // original does that under the same name.
        QVERIFY(!host.inAnyKind(copied));
    }
}

void tst_ARMPlatform::libraryArchitectureChoices()
{
    RecordingHost host;
    ARMPlatformProjectSystem part(&host, false);
    PropertyClass *architecture = part.definition(ARMPlatformProjectSystem::Architecture);
    // Taken before the architecture list is changed, as the reference for the comparison below.
    const QStringList before = part.definition(ARMPlatformProjectSystem::LibraryArchitecture)->choices();
    // Shrinks the architecture list after construction. The library list must not follow, which
    // shows that it was filled with its own copy of the choices.
    architecture->setChoices({QStringLiteral("v7M")});
    QCOMPARE(part.definition(ARMPlatformProjectSystem::LibraryArchitecture)->choices(), before);
}

void tst_ARMPlatform::helpTexts_data()
{
    QTest::addColumn<bool>("cortexMOnly");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("help");

    // In the Cortex-M table the help names only architectures that can be chosen there, and lists
    // the matching preprocessor definitions in the same order. Adding an architecture changes both
    // lists.
    QTest::newRow("architecture, M")
        << true << "arm_architecture"
        << "Specifies the version of the instruction set to generate code for. The options are:<ul>"
           LI("v6M - Cortex-M0 and Cortex-M1 processors") LI("v7M - Cortex-M3 processors")
           LI("v7EM - Cortex-M4 and Cortex-M7 processors") LI("v8M_Baseline - Cortex-M23 processors")
           LI("v8M_Mainline - Cortex-M33 processors") LI("v8.1M_Mainline - Cortex-M55 processors")
           "</ul>The corresponding preprocessor definitions:<ul>" LI("__ARM_ARCH_6M__") LI("__ARM_ARCH_7M__")
           LI("__ARM_ARCH_7EM__") LI("__ARM_ARCH_8M_BASELINE__") LI("__ARM_ARCH_8M_MAINLINE__")
           LI("__ARM_ARCH_81M_MAINLINE__") "</ul> are defined.";
    // All cores stand in a single list item separated by commas, and None has an item of its own,
    // unlike the one-item-per-choice layout of the architecture help.
    QTest::newRow("core, M")
        << true << "arm_core_type"
        << "Specifies the core to generate code for. The options are:<ul>"
           LI("Cortex-M0, Cortex-M0+, Cortex-M1, Cortex-M23, Cortex-M3, Cortex-M33, Cortex-M4, Cortex-M55, "
              "Cortex-M7, Cortex-M85") LI("None") "</ul>If this property is set to None then the architecture "
           "property is used";
    QTest::newRow("fpu, M") << true << "arm_fpu_type"
                            << "Specifies the FPU type to generate code for. The options are:<ul>"
                               LI("FPv4-SP-D16 - Cortex-M4 processors") LI("FPv5-SP-D16 - Cortex-M7 processors")
                               LI("FPv5-D16 - Cortex-M7 processors") "</ul>The corresponding preprocessor "
                               "definitions:<ul>" LI("__ARM_ARCH_FPV4_SP_D16__") LI("__ARM_ARCH_FPV5_SP_D16__")
                               LI("__ARM_ARCH_FPV5_D16__") "</ul> are defined.";
    QTest::newRow("instruction set") << false << "arm_instruction_set"
                                     << "Specifies the instruction set to generate code for.";
    // The help carries its own markup, so tags and punctuation are part of the comparison.
    QTest::newRow("endian") << false << "arm_endian"
                            << "Specify the byte order of the target processor. The options are:<ul>"
                               LI("<b>Little</b> little endian code and data.")
                               LI("<b>Big</b> big endian code and data.")
                               LI("<b>BE-8</b> little endian code and big endian data.")
                               LI("<b>None</b> do not specify the endian.") "</ul>";
    QTest::newRow("i8mm keeps its spelling")
        << false << "arm_v8A_has_i8mm" << "The v8A architecture has 8-bit integer maxtrix multiply instructions.";
    QTest::newRow("outline atomics") << false << "arm64_outline_atomics"
                                     << "Enable or disable calls to out-of-line helpers to implement atomic operations";
    // The double spaces after the full stops belong to the expected text, so reformatting this
    // literal would make the row fail.
    QTest::newRow("merge globals")
        << false << "clang_merge_globals"
        << "Select whether global declarations are merged.  This may reduce code size and increase execution speed "
           "for some applications.  However, if functions are not used in an application and are eliminated by "
           "the linker, merged globals may increase the data size requirement of an application.";
    QTest::newRow("irq stack") << false << "arm_linker_irq_stack_size"
                               << "The size of the IRQ mode stack in bytes. The size must be a multiple of 8.";
    // Reached by the shared key, so this is the main stack's text; the user/system definition is
    // not looked at here.
    QTest::newRow("main stack") << false << "arm_linker_stack_size"
                                << "The size of the main stack in bytes. The size must be a multiple of 8.";
    QTest::newRow("heap") << false << "arm_linker_heap_size"
                          << "The size of the heap in bytes. The size must be a multiple of 8. The preprocessor "
                             "define __HEAP_SIZE__ is set to this value.";
    QTest::newRow("library architecture")
        << false << "arm_library_architecture"
        << "Specifies the architecture variant of the library to link with. The default uses the ARM Architecture "
           "value";
    QTest::newRow("debug io") << false << "arm_link_debugio_type"
                              << "Specifies which Debug I/O mechanism to use for I/O operations.<br/>Options are:<ul>"
                                 LI("<b>Breakpoint:</b> Hardware breakpoint instruction and memory locations are used")
                                 LI("<b>DCC:</b> ARM debug communication channel is used")
                                 LI("<b>Memory Poll:</b> Memory locations are polled") "</ul>";
    // States the link to the DeviceName macro that buildMacros() checks: the macro takes its value
    // from this property.
    QTest::newRow("device") << false << "arm_target_device_name"
                            << "The name of the device to connect to. This property will have macro expansion "
                               "applied to it. The macro $(DeviceName) is set to the value of this property.";
}

void tst_ARMPlatform::helpTexts()
{
    QFETCH(bool, cortexMOnly);
    QFETCH(QString, key);
    QFETCH(QString, help);

    RecordingHost host;
    ARMPlatformProjectSystem part(&host, cortexMOnly);
    QCOMPARE(host.tree.system.findPropertyClass(key)->description(), help);
}

void tst_ARMPlatform::optionMaps_data()
{
    QTest::addColumn<QString>("key");
    // The separator is "=>" because most options contain an equals sign themselves:
    // "-mfpu=vfp=>VFP" means that the option -mfpu=vfp selects the choice VFP.
    QTest::addColumn<QStringList>("entries"); // "option=>choice"

    // None has no option in any of these maps, so importing options can never select it.
    QTest::newRow("instruction set") << "arm_instruction_set" << QStringList{"-marm=>ARM", "-mthumb=>Thumb"};
    // VFP9 is a choice without an option of its own. The bare vfpv3 and vfpv4 names select the D32
    // types, and the D16 types need the suffix.
    QTest::newRow("fpu") << "arm_fpu_type"
                         << QStringList{"-mfpu=vfp=>VFP",
                                        "-mfpu=vfpv3=>VFPv3-D32",
                                        "-mfpu=vfpv3-d16=>VFPv3-D16",
                                        "-mfpu=vfpv4=>VFPv4-D32",
                                        "-mfpu=vfpv4-d16=>VFPv4-D16",
                                        "-mfpu=fpv4-sp-d16=>FPv4-SP-D16",
                                        "-mfpu=fpv5-sp-d16=>FPv5-SP-D16",
                                        "-mfpu=fpv5-d16=>FPv5-D16",
                                        "-mfpu=fp-armv8=>FP-ARMv8"};
    QTest::newRow("fp abi") << "arm_fp_abi"
                            << QStringList{"-mfloat-abi=soft=>Soft", "-mfloat-abi=softfp=>SoftFP",
                                           "-mfloat-abi=hard=>Hard"};
    QTest::newRow("abi") << "arm_abi" << QStringList{"-mabi=aapcs=>AAPCS"};
    QTest::newRow("endian") << "arm_endian"
                            << QStringList{"-mlittle-endian=>Little", "-mbig-endian=>Big", "-mbe8=>BE-8"};
    QTest::newRow("unaligned") << "arm_unaligned_access"
                               << QStringList{"-munaligned-access=>Yes", "-mno-unaligned-access=>No"};
    // Only the soft thread pointer is mapped. CP15 can be chosen by hand but is not recognised on
    // import.
    QTest::newRow("tls") << "arm_tls_model" << QStringList{"-mtp=soft=>Soft"};
    QTest::newRow("fp16") << "arm_fp16_format" << QStringList{"-mfp16-format=ieee=>IEEE"};
    // Only the switch that turns the feature on has an entry; nothing maps to No.
    QTest::newRow("cmse") << "arm_v8M_has_cmse" << QStringList{"-mcmse=>Yes"};
}

void tst_ARMPlatform::optionMaps()
{
    QFETCH(QString, key);
    QFETCH(QStringList, entries);

    // These maps are the same in both tables, even for the FPU, whose choices are narrowed for
    // Cortex-M. Only the core type map follows the table; see coreOptionMap().
    for (bool cortexMOnly : {false, true}) {
        RecordingHost host;
        ARMPlatformProjectSystem part(&host, cortexMOnly);
        const auto *definition = dynamic_cast<const ProjectPropertyClass *>(host.tree.system.findPropertyClass(key));
        QVERIFY(definition);
        QStringList actual;
        for (auto it = definition->optionMap().cbegin(); it != definition->optionMap().cend(); ++it)
            actual.append(it.key() + QStringLiteral("=>") + it.value());
        // Both lists are sorted because only the set of entries matters, not the order of the
        // container or of the row.
        QStringList expected = entries;
        expected.sort();
        actual.sort();
        QCOMPARE(actual, expected);
    }
}

void tst_ARMPlatform::coreOptionMap_data()
{
    QTest::addColumn<bool>("cortexMOnly");
    QTest::addColumn<QStringList>("cores");

    // The choices of arm_core_type without None: 43 cores here and 10 in the Cortex-M row.
    QTest::newRow("full") << false
                          << QStringList{"ARM7TDMI",    "ARM7TDMI-S", "ARM720T",     "ARM920T",    "ARM946E-S",
                                         "ARM966E-S",   "ARM968E-S",  "ARM926EJ-S",  "ARM1136J-S", "ARM1136JF-S",
                                         "ARM1176JZ-S", "ARM1176JZF-S", "Cortex-M0", "Cortex-M0+", "Cortex-M1",
                                         "Cortex-M23",  "Cortex-M3",  "Cortex-M33",  "Cortex-M4",  "Cortex-M55",
                                         "Cortex-M7",   "Cortex-M85", "Cortex-R4",   "Cortex-R4F", "Cortex-R5",
                                         "Cortex-R7",   "Cortex-R8",  "Cortex-R52",  "Cortex-A5",  "Cortex-A7",
                                         "Cortex-A8",   "Cortex-A9",  "Cortex-A15",  "Cortex-A17", "Cortex-A32",
                                         "Cortex-A35",  "Cortex-A53", "Cortex-A55",  "Cortex-A57", "Cortex-A72",
                                         "Cortex-A73",  "Cortex-A75", "XScale"};
    QTest::newRow("Cortex-M only") << true
                                   << QStringList{"Cortex-M0",  "Cortex-M0+", "Cortex-M1", "Cortex-M23", "Cortex-M3",
                                                  "Cortex-M33", "Cortex-M4",  "Cortex-M55", "Cortex-M7", "Cortex-M85"};
}

// One "-mcpu=" entry per core: the lower-case name, "cortex-m0plus" for the M0+.
void tst_ARMPlatform::coreOptionMap()
{
    QFETCH(bool, cortexMOnly);
    QFETCH(QStringList, cores);

    RecordingHost host;
    ARMPlatformProjectSystem part(&host, cortexMOnly);
    const auto *definition = dynamic_cast<const ProjectPropertyClass *>(
        host.tree.system.findPropertyClass(QStringLiteral("arm_core_type")));
    QVERIFY(definition);
    // Together with the loop below this makes the check exact: every listed core has its option,
    // and no further entry, such as one for None, is left over.
    QCOMPARE(definition->optionMap().size(), cores.size());
    for (const QString &core : cores) {
        // Lower-casing alone would give cortex-m0+, which is not the spelling of the option. All
        // others follow the rule, so ARM1176JZF-S becomes -mcpu=arm1176jzf-s.
        const QString option = core == QLatin1String("Cortex-M0+") ? QStringLiteral("-mcpu=cortex-m0plus")
                                                                   : QStringLiteral("-mcpu=") + core.toLower();
        QCOMPARE(definition->choiceForOption(option), core);
    }
}

void tst_ARMPlatform::optionImport_data()
{
    QTest::addColumn<bool>("cortexMOnly");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("settings"); // "key=value" expected on the project
    // The option list after the import. A recognised option becomes an empty string instead of
    // being removed, so the positions of the others stay the same.
    QTest::addColumn<QStringList>("remaining");

    QTest::newRow("big endian") << false << QStringList{"-mbig-endian"} << QStringList{"arm_endian=Big"}
                                << QStringList{""};
    // An option no map knows, such as -O2, stays in place, while the recognised one beside it is
    // blanked.
    QTest::newRow("be8") << false << QStringList{"-O2", "-mbe8"} << QStringList{"arm_endian=BE-8"}
                         << QStringList{"-O2", ""};
    QTest::newRow("no unaligned") << false << QStringList{"-mno-unaligned-access"}
                                  << QStringList{"arm_unaligned_access=No"} << QStringList{""};
    // No map entry means no setting and no change to the list, even though CP15 is a valid choice
    // of the property.
    QTest::newRow("cp15 thread pointer stays") << false << QStringList{"-mtp=cp15"} << QStringList{}
                                               << QStringList{"-mtp=cp15"};
    QTest::newRow("cmse") << false << QStringList{"-mcmse"} << QStringList{"arm_v8M_has_cmse=Yes"}
                          << QStringList{""};
    QTest::newRow("vfpv3 is D32") << false << QStringList{"-mfpu=vfpv3"} << QStringList{"arm_fpu_type=VFPv3-D32"}
                                  << QStringList{""};
    QTest::newRow("arm966e-s") << false << QStringList{"-mcpu=arm966e-s"} << QStringList{"arm_core_type=ARM966E-S"}
                               << QStringList{""};
    QTest::newRow("arm968e-s") << false << QStringList{"-mcpu=arm968e-s"} << QStringList{"arm_core_type=ARM968E-S"}
                               << QStringList{""};
    // Six of the seven options are recognised and blanked, each setting a different property.
    // -Wall stays last, in its original place.
    QTest::newRow("a whole line") << false
                                  << QStringList{"-mcpu=cortex-m0plus", "-mthumb", "-mfloat-abi=softfp",
                                                 "-mabi=aapcs", "-mfp16-format=ieee", "-mlittle-endian", "-Wall"}
                                  << QStringList{"arm_core_type=Cortex-M0+", "arm_instruction_set=Thumb",
                                                 "arm_fp_abi=SoftFP", "arm_abi=AAPCS", "arm_fp16_format=IEEE",
                                                 "arm_endian=Little"}
                                  << QStringList{"", "", "", "", "", "", "-Wall"};
    QTest::newRow("no architecture option") << false << QStringList{"-march=armv7-m"} << QStringList{}
                                            << QStringList{"-march=armv7-m"};
    // Options match case-sensitively, so neither text is taken although the lower-case forms of
    // both are mapped.
    QTest::newRow("case matters") << false << QStringList{"-mcpu=Cortex-M4", "-MTHUMB"} << QStringList{}
                                  << QStringList{"-mcpu=Cortex-M4", "-MTHUMB"};
    // The FPU option map is not narrowed with the table, so an import can store VFP, which the
    // Cortex-M list does not offer. Code reading the property has to cope with a value outside the
    // choices.
    QTest::newRow("M only: vfp still imports") << true << QStringList{"-mfpu=vfp"}
                                               << QStringList{"arm_fpu_type=VFP"} << QStringList{""};
    // The core map is narrowed, so an ARM7TDMI option stays in the list for Cortex-M while the
    // Cortex-M7 one beside it is taken.
    QTest::newRow("M only: no classic core") << true << QStringList{"-mcpu=arm7tdmi", "-mcpu=cortex-m7"}
                                             << QStringList{"arm_core_type=Cortex-M7"}
                                             << QStringList{"-mcpu=arm7tdmi", ""};
}

void tst_ARMPlatform::optionImport()
{
    QFETCH(bool, cortexMOnly);
    QFETCH(QStringList, options);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, remaining);

    RecordingHost host;
    ARMPlatformProjectSystem part(&host, cortexMOnly);
    ProjectElement *project = host.tree.add(host.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // Changes the list in place. It is the local copy made by QFETCH, so the row's data stays
    // intact.
    host.importOptions(project, debug, options);
    QCOMPARE(options, remaining);

    QMap<QString, QString> expected;
    // Splits at the first equals sign: "arm_endian=Big" becomes the key arm_endian and the value
    // Big.
    for (const QString &setting : settings)
        expected.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    // Goes through the whole table rather than the expected keys only, so an option that sets a
    // second property by mistake is noticed: everything not listed must still have its default.
    for (PropertyClass *definition : host.tree.system.propertyTable()) {
        // Leaves out the base's own definitions and the few keys of the part without this prefix.
        // The arm64 keys do match and are checked.
        if (!definition->name().startsWith(QLatin1String("arm")))
            continue;
        const QString value = host.tree.system.propertyValue(project, definition, debug);
        if (expected.contains(definition->name()))
            QCOMPARE(value, expected.value(definition->name()));
        else
            QCOMPARE(value, definition->defaultValue());
    }
}

void tst_ARMPlatform::buildMacros()
{
    RecordingHost host;
    ARMPlatformProjectSystem part(&host, false);
    QStringList keys;
    for (const MacroPropertyClass *macro : host.buildMacros)
        keys.append(macro->name());
    // Compares the complete list including its order, so a new build macro has to be added here at
    // the right place.
    QCOMPARE(keys, (QStringList{"$(CoreType)", "$(Arch)", "$(Endian)", "$(FPU)", "$(FPU2)", "$(FPU3)", "$(FPABI)"}));

    const MacroPropertyClass *device = part.buildMacro(ARMPlatformProjectSystem::DeviceNameMacro);
    QVERIFY(device);
    // The device name macro exists in the part but is not listed with the build macros; other code
    // gets it through buildMacro(). The cast is needed because the list holds non-const pointers.
    QVERIFY(!host.buildMacros.contains(const_cast<MacroPropertyClass *>(device)));
    QCOMPARE(device->name(), QStringLiteral("$(DeviceName)"));
    QCOMPARE(device->description(), QStringLiteral("The value of the <b>Target Device</b> project property."));

    const MacroPropertyClass *core = part.buildMacro(ARMPlatformProjectSystem::CoreTypeMacro);
    // macroName() is the bare word, while name() and the short description include the dollar sign
    // and the brackets.
    QCOMPARE(core->macroName(), QStringLiteral("CoreType"));
    QCOMPARE(core->shortDescription(), QStringLiteral("$(CoreType)"));
    QCOMPARE(core->page(), QStringLiteral("Properties"));
    QCOMPARE(core->group(), QStringLiteral("(Build Macro Values)"));
    QCOMPARE(core->description(),
             QStringLiteral("The lower case value of the <b>ARM Core Type</b> project property."));
    QCOMPARE(part.buildMacro(ARMPlatformProjectSystem::FPU3Macro)->description(),
             QStringLiteral("Alternative value of the <b>ARM FPU Type</b> project property."));
    QCOMPARE(part.buildMacro(ARMPlatformProjectSystem::FPABIMacro)->description(),
             QStringLiteral("The value of the <b>ARM FP ABI Type</b> project property."));
    // Build macros are listed, not registered as properties.
    QVERIFY(!host.tree.system.findPropertyClass(QStringLiteral("$(CoreType)")));
}

void tst_ARMPlatform::platformDefaults()
{
    // Properties of the lower layer for which the ARM part wants other defaults. The keys name
    // definitions the host supplies, not ones the part registers.
    const QMap<QString, QString> expected = {
        {"property_groups_file_path", "None"},
        {"linker_keep_symbols", "_vectors"},
        {"gcc_entry_point", "reset_handler"},
        {"gcc_omit_frame_pointer", "Yes"},
        {"gcc_short_enum", "Minimal Container Size"},
        {"debug_cpu_registers_file", "$(StudioDir)/targets/cpu_registers.xml"},
        {"gcc_target", "arm-none-eabi"},
        {"cpp_enable_exceptions", "No"},
        {"cpp_enable_rtti", "No"},
        {"gcc_no_common", "Yes"},
        {"arm_math_errno", "Yes"},
        {"compiler_diagnostics_show_caret", "Yes"},
    };
    RecordingHost host;
    ARMPlatformProjectSystem part(&host, false);
    // The equal size makes the loop below a full comparison, since an extra default would
    // otherwise pass unseen.
    QCOMPARE(part.platformDefaults().size(), expected.size());
    // Filled at construction, applied only when asked.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        PropertyClass *definition = host.lowerLayer.at(it.key()).get();
        QCOMPARE(part.platformDefaults().value(definition), it.value());
        // Construction only collects the values. The definitions keep the host's default until
        // applyPlatformDefaults() is called, so whoever builds the part has to make that call.
        QCOMPARE(definition->defaultValue(), QStringLiteral("lower"));
    }
    part.applyPlatformDefaults();
    // A second call must leave the same result, so callers need not keep track of whether the
    // defaults were already applied.
    part.applyPlatformDefaults(); // the same again
    ProjectElement *project = host.tree.add(host.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const PropertyClass *definition = host.lowerLayer.at(it.key()).get();
        QCOMPARE(definition->defaultValue(), it.value());
        // The project has no value of its own, so reading it shows that the new default takes
        // effect for projects and not just in the definition.
        QCOMPARE(host.tree.system.propertyValue(project, definition, debug), it.value());
    }
}

void tst_ARMPlatform::platformDefaultsSkipMissingDefinitions()
{
    RecordingHost host;
    // Has to be set before the part is constructed, because the part looks the definitions up in
    // its constructor.
    host.missingLowerLayerKeys = {QStringLiteral("gcc_target")};
    ARMPlatformProjectSystem part(&host, false);
    // One of the twelve is missing. It is skipped, and the other eleven are still collected.
    QCOMPARE(part.platformDefaults().size(), 11);
    part.applyPlatformDefaults();
    // The withheld definition still exists in the host, and its unchanged default shows that
    // nothing reached it by another route.
    QCOMPARE(host.lowerLayer.at(QStringLiteral("gcc_target"))->defaultValue(), QStringLiteral("lower"));
}

void tst_ARMPlatform::architectureQuery_data()
{
    QTest::addColumn<bool>("cortexMOnly");
    // An empty cell leaves the property unset, which is different from None: unset gives the
    // table's default, v4T or None, while None is a stored choice.
    QTest::addColumn<QString>("core"); // empty: not set
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<int>("expected");

    // The result 1 is the default v4T of the full table; the same project in the Cortex-M table
    // gives 0, because the default there is None.
    QTest::newRow("nothing set") << false << "" << "" << 1;
    QTest::newRow("nothing set, M") << true << "" << "" << 0;
    QTest::newRow("core wins") << false << "Cortex-M33" << "v7M" << 13;
    QTest::newRow("lower-case core is none") << false << "cortex-m33" << "v7M" << 6;
    QTest::newRow("none and none") << false << "None" << "None" << 0;
    // The unexpanded reference names no core, so the answer comes from the architecture property,
    // where v7A is 9.
    QTest::newRow("macro not expanded") << false << "$(Core)" << "v7A" << 9;
    // Only the core is set. The default architecture would give 1, so the 2 (v5TE) must come from
    // the core.
    QTest::newRow("ARM968E-S") << false << "ARM968E-S" << "" << 2;
}

void tst_ARMPlatform::architectureQuery()
{
    QFETCH(bool, cortexMOnly);
    QFETCH(QString, core);
    QFETCH(QString, architecture);
    QFETCH(int, expected);

    RecordingHost host;
    ARMPlatformProjectSystem part(&host, cortexMOnly);
    ProjectElement *project = host.tree.add(host.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // Stored under Common but queried for Debug, so the query has to follow the configuration's
    // inheritance.
    if (!core.isEmpty())
        host.tree.set(project, common, QStringLiteral("arm_core_type"), core);
    if (!architecture.isEmpty())
        host.tree.set(project, common, QStringLiteral("arm_architecture"), architecture);
    QCOMPARE(int(part.architecture(project, debug)), expected);
}

void tst_ARMPlatform::checkCapability_data()
{
    QTest::addColumn<bool>("cortexMOnly");
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<bool>("capable");

    QTest::newRow("full table, classic core") << false << "ARM926EJ-S" << "" << true;
    // The full table accepts a project even without any architecture; only the Cortex-M table
    // restricts anything.
    QTest::newRow("full table, no architecture") << false << "None" << "None" << true;
    QTest::newRow("full table, Cortex-A") << false << "Cortex-A9" << "" << true;
    QTest::newRow("M only, Cortex-M4") << true << "Cortex-M4" << "" << true;
    QTest::newRow("M only, Cortex-M0+") << true << "Cortex-M0+" << "" << true;
    QTest::newRow("M only, Cortex-M85") << true << "Cortex-M85" << "" << true;
    // The core property can hold a text outside the table's choices, for example one from an
    // existing project, and this check is what turns it down.
    QTest::newRow("M only, ARM926EJ-S") << true << "ARM926EJ-S" << "" << false;
    QTest::newRow("M only, XScale") << true << "XScale" << "" << false;
    QTest::newRow("M only, v7M") << true << "None" << "v7M" << true;
    QTest::newRow("M only, v8M_Baseline") << true << "None" << "v8M_Baseline" << true;
    QTest::newRow("M only, none") << true << "None" << "None" << false;
    // The same result as an explicit None: a Cortex-M project has to name a core or an
    // architecture before it can be built.
    QTest::newRow("M only, nothing set") << true << "" << "" << false;
    QTest::newRow("M only, v7R") << true << "None" << "v7R" << false;
}

void tst_ARMPlatform::checkCapability()
{
    QFETCH(bool, cortexMOnly);
    QFETCH(QString, core);
    QFETCH(QString, architecture);
    QFETCH(bool, capable);

    RecordingHost host;
    ARMPlatformProjectSystem part(&host, cortexMOnly);
    // The call goes through the base type, so it must be reachable with nothing but a
    // PlatformProjectSystem.
    PlatformProjectSystem &platform = part;
    ProjectElement *project = host.tree.add(host.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    if (!core.isEmpty())
        host.tree.set(project, common, QStringLiteral("arm_core_type"), core);
    if (!architecture.isEmpty())
        host.tree.set(project, common, QStringLiteral("arm_architecture"), architecture);

    RecordingBuilder builder;
    QCOMPARE(platform.checkCapability(project, debug, &builder), capable);
    // A capable project logs nothing at all, not even the opening step. A refused one logs a
    // complete step with begin, error and end, so the step is always closed.
    const QStringList expected =
        capable ? QStringList()
                : QStringList{QStringLiteral("begin Checking ARM capability [Debug] 0 P"),
                              QStringLiteral("error Only Cortex-M cores are supported"),
                              QStringLiteral("end [Debug] P")};
    QCOMPARE(builder.log, expected);
}

void tst_ARMPlatform::checkCapabilityWithoutBuilder()
{
    RecordingHost host;
    ARMPlatformProjectSystem part(&host, true);
    ProjectElement *project = host.tree.add(host.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // The builder is only for reporting. Without one the answer is the same and the message is
    // dropped.
    QVERIFY(!part.checkCapability(project, debug, nullptr));
}

void tst_ARMPlatform::linkerScriptCheck_data()
{
    // The definition to change, as an int, or -1 to change nothing.
    QTest::addColumn<int>("changed"); // -1: nothing
    QTest::addColumn<QString>("configuration");
    // Whether the change happens after the reference time passed to the check. If it happens
    // before, it no longer counts.
    QTest::addColumn<bool>("afterSince");
    QTest::addColumn<bool>("unchanged");

    using P = ARMPlatformProjectSystem;
    QTest::newRow("nothing changed") << -1 << "Debug" << true << true;
    // Passes the definition itself, so this covers the user/system stack although its key leads to
    // the main stack.
    QTest::newRow("user/system stack") << int(P::UserSystemStackSize) << "Debug" << true << false;
    QTest::newRow("irq stack") << int(P::IRQStackSize) << "Debug" << true << false;
    QTest::newRow("fiq stack") << int(P::FIQStackSize) << "Debug" << true << false;
    QTest::newRow("supervisor stack") << int(P::SupervisorStackSize) << "Debug" << true << false;
    QTest::newRow("abort stack") << int(P::AbortStackSize) << "Debug" << true << false;
    QTest::newRow("undefined stack") << int(P::UndefinedStackSize) << "Debug" << true << false;
    QTest::newRow("main stack") << int(P::MainStackSize) << "Debug" << true << false;
    QTest::newRow("process stack") << int(P::ProcessStackSize) << "Debug" << true << false;
    QTest::newRow("heap") << int(P::HeapSize) << "Debug" << true << false;
    QTest::newRow("debug io") << int(P::LinkDebugIOType) << "Debug" << true << false;
    // Debug inherits from Common, so a change there counts as a change for Debug.
    QTest::newRow("process stack in Common") << int(P::ProcessStackSize) << "Common" << true << false;
    QTest::newRow("process stack before since") << int(P::ProcessStackSize) << "Debug" << false << true;
    // A sibling configuration does not affect Debug, so its change must not cause a new linker
    // script.
    QTest::newRow("process stack in Release") << int(P::ProcessStackSize) << "Release" << true << true;
    // Only the stack sizes, the heap size and the link-time debug I/O type go into the check.
    // Other linker-related properties, such as the library optimization in the next row, leave it
    // satisfied.
    QTest::newRow("not a script property") << int(P::FPUType) << "Debug" << true << true;
    QTest::newRow("not a script property either") << int(P::LibraryOptimization) << "Debug" << true << true;
}

void tst_ARMPlatform::linkerScriptCheck()
{
    QFETCH(int, changed);
    QFETCH(QString, configuration);
    QFETCH(bool, afterSince);
    QFETCH(bool, unchanged);

    RecordingHost host;
    ARMPlatformProjectSystem part(&host, false);
    ProjectElement *project = host.tree.add(host.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    host.tree.configuration(project, configuration);
    // Tracking has to be on before the value is set below, because the check depends on the
    // recorded time of the change.
    host.tree.system.setTrackChanges(true);
    // A minute on either side of the change keeps the result independent of the clock's resolution
    // and of how long the test takes.
    const QDateTime beforeChange = QDateTime::currentDateTime().addSecs(-60);
    if (changed >= 0) {
        // 16 differs from the default of every property used here, so the write is a real change
        // in each row. That it is no valid choice for the enumerations does not matter to the
        // check.
        host.tree.system.setPropertyValue(project, part.definition(ARMPlatformProjectSystem::Definition(changed)),
                                          configuration, QStringLiteral("16"));
    }
    const QDateTime since = afterSince ? beforeChange : QDateTime::currentDateTime().addSecs(60);

    RecordingBuilder builder;
    QCOMPARE(part.checkLinkerScriptPropertiesUnchanged(project, debug, since, &builder), unchanged);
    QCOMPARE(builder.log, QStringList()); // quiet: nothing says which property changed
}

void tst_ARMPlatform::completeCoreType_data()
{
    QTest::addColumn<QString>("core");
    // None in this column is a stored choice that may be completed; an empty cell leaves the
    // default ARM in effect.
    QTest::addColumn<QString>("instructionSet"); // empty: not set (default "ARM")
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<QString>("completedInstructionSet");

    // The architecture v5TE is replaced by the core's own v7EM, and the missing instruction set is
    // filled in with Thumb.
    QTest::newRow("Cortex-M4 from None") << "Cortex-M4" << "None" << "v7EM" << "Thumb";
    QTest::newRow("Cortex-A7 from None") << "Cortex-A7" << "None" << "v7A" << "ARM";
    // The architecture is replaced, but an instruction set other than None is kept, even one that
    // comes only from the default. The result is ARM beside a Cortex-M3.
    QTest::newRow("Cortex-M3 keeps the default") << "Cortex-M3" << "" << "v7M" << "ARM";
    // Without a core there is nothing to derive from, so both properties keep their values,
    // including an instruction set of None.
    QTest::newRow("no core changes nothing") << "None" << "None" << "v5TE" << "None";
}

void tst_ARMPlatform::completeCoreType()
{
    QFETCH(QString, core);
    QFETCH(QString, instructionSet);
    QFETCH(QString, architecture);
    QFETCH(QString, completedInstructionSet);

    RecordingHost host;
    ARMPlatformProjectSystem part(&host, false);
    ProjectElement *project = host.tree.add(host.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    // A starting value that differs both from the default v4T and from what the cores in the table
    // give, so a replaced architecture cannot be mistaken for an untouched one.
    host.tree.set(project, debug, QStringLiteral("arm_architecture"), QStringLiteral("v5TE"));
    if (!instructionSet.isEmpty())
        host.tree.set(project, common, QStringLiteral("arm_instruction_set"), instructionSet);
    // completeCoreType() is not told the core; it reads the property, so the value must be stored
    // first.
    host.tree.system.setPropertyValue(project, part.definition(ARMPlatformProjectSystem::CoreType), debug, core);
    part.completeCoreType(project, debug);

    ProjectSystem &system = host.tree.system;
    QCOMPARE(system.propertyValue(project, part.definition(ARMPlatformProjectSystem::Architecture), debug),
             architecture);
    QCOMPARE(system.propertyValue(project, part.definition(ARMPlatformProjectSystem::InstructionSet), debug),
             completedInstructionSet);
}

void tst_ARMPlatform::platformIdentity()
{
    RecordingHost host;
    ARMPlatformProjectSystem part(&host, false);
    PlatformProjectSystem &platform = part;
    // The name and the code do not depend on a project, so a null one is accepted for both.
    QCOMPARE(platform.platformName(nullptr), QStringLiteral("ARM"));
    QCOMPARE(platform.platformCode(nullptr), 8);
}

// Creates a QCoreApplication but no GUI, so these tests also run where no display is available.
QTEST_GUILESS_MAIN(tst_ARMPlatform)
#include "tst_armplatform.moc"
