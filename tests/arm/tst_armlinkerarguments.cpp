// The ARM part of a link: linker options, runtime libraries and the linker
// symbol definitions of stack, heap and debug I/O.

#include "armargumentsfixture.h"
#include "armprojectsystemfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Handed over with its macro unexpanded. runtimeLibraries() defines LibDir as /opt/lib, so the
// paths must come back under the expanded text below; the two have to be changed together.
const QString directory = QStringLiteral("$(LibDir)/arm");
const char *expandedDirectory = "/opt/lib/arm";

} // namespace

// Pins what the ARM part adds to a link: options, runtime libraries and symbol definitions. Most
// tests are tables of settings and expected lists, run on a fresh fixture for each row and
// compared whole, order included. One test instead writes a solution file, loads it into the real
// project system and checks that the tool chain and the ARM linker arguments agree on which linker
// is in use. The fixture's macros must be defined before the call that expands them.
class tst_ARMLinkerArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkerArguments_data();
    void linkerArguments();
    void linkerArgumentsKeepEntries();
    void ownLinkerAsSolutionFilesStoreIt_data();
    void ownLinkerAsSolutionFilesStoreIt();
    void runtimeLibraries_data();
    void runtimeLibraries();
    void symbolDefinitions_data();
    void symbolDefinitions();
};

// The default byte order adds -EL, so rows about other options set arm_endian=None to keep it out
// of their expected lists.
void tst_ARMLinkerArguments::linkerArguments_data()
{
    const ArgumentsRow row = argumentsTable();
    row("defaults", "", "-EL");
    // BE-8 takes two options: -EB for big-endian data and --be8 for little-endian instructions.
    // Big gets -EB alone.
    row("BE-8", "arm_endian=BE-8", "-EB --be8");
    row("Big", "arm_endian=Big", "-EB");
    row("no byte order", "arm_endian=None", "");
    // Case matters for the byte order, unlike the instruction set in the compiler arguments:
    // little matches nothing, so neither -EL nor -EB is written.
    row("unknown byte order", "arm_endian=little", "");
    row("warnings", "arm_linker_no_enum_size_warning=Yes;arm_linker_no_wchar_size_warning=Yes;arm_endian=None",
        "--no-enum-size-warning --no-wchar-size-warning");
    // The test function defines Out as /build/out, so both names must come out expanded. The check
    // file is used only beside an import library; the next row shows that it adds nothing on its
    // own.
    row("import library with macro and check file",
        "arm_linker_cmse_import_library_file_name=$(Out)/veneers.o;"
        "arm_linker_check_cmse_import_library_file_name=$(Out)/old.o;arm_endian=None",
        "--out-implib=/build/out/veneers.o --cmse-implib --in-implib=/build/out/old.o");
    row("check file alone adds nothing", "arm_linker_check_cmse_import_library_file_name=old.o;arm_endian=None", "");
    // The name counts as empty after expansion, not before: $(Empty) is text in the setting but
    // expands to nothing, and no --out-implib with a missing name is written.
    row("import library expanding to nothing", "arm_linker_cmse_import_library_file_name=$(Empty);arm_endian=None",
        "");
    // The own linker is told an architecture in -mcpu, not a core, so Cortex-M33 becomes 8-M.main.
    row("own linker, Cortex-M33", "arm_linker_variant=Varnel;arm_core_type=Cortex-M33", "-EL -mcpu=8-M.main");
    // The mapping is coarse: this core is passed as v5TE, and further down v8R and v8A both become
    // 7-A.
    row("own linker, ARM1136J-S", "arm_linker_variant=Varnel;arm_core_type=ARM1136J-S;arm_endian=None",
        "-mcpu=v5TE");
    // Without an architecture the option is still written, with the word unknown. v6T2 below has
    // no name in this mapping either and gives the same.
    row("own linker, no architecture", "arm_linker_variant=Varnel;arm_core_type=None;arm_architecture=None;"
                                       "arm_endian=None", "-mcpu=unknown");
    row("own linker, v4T", "arm_linker_variant=Varnel;arm_architecture=v4T;arm_endian=None", "-mcpu=v4T");
    row("own linker, v6M", "arm_linker_variant=Varnel;arm_architecture=v6M;arm_endian=None", "-mcpu=6-M");
    row("own linker, v7M", "arm_linker_variant=Varnel;arm_architecture=v7M;arm_endian=None", "-mcpu=7-M");
    row("own linker, v7EM", "arm_linker_variant=Varnel;arm_architecture=v7EM;arm_endian=None", "-mcpu=7E-M");
    row("own linker, v8R", "arm_linker_variant=Varnel;arm_architecture=v8R;arm_endian=None", "-mcpu=7-A");
    row("own linker, v8M_Baseline", "arm_linker_variant=Varnel;arm_architecture=v8M_Baseline;arm_endian=None",
        "-mcpu=8-M.base");
    row("own linker, v8.1M", "arm_linker_variant=Varnel;arm_architecture=v8.1M_Mainline;arm_endian=None",
        "-mcpu=8.1-M.main");
    row("own linker, v6T2", "arm_linker_variant=Varnel;arm_architecture=v6T2;arm_endian=None", "-mcpu=unknown");
    // The own linker gets no --eh-frame-hdr, although ARM64 with exceptions brings it for other
    // linkers.
    row("own linker, ARM64 with exceptions", "arm_linker_variant=Varnel;arm_instruction_set=ARM64;"
                                             "cpp_enable_exceptions=Yes;arm_architecture=v8A;arm_endian=None",
        "-mcpu=7-A");
    // Only the tool chain's own text selects the own linker.
    row("own linker in capitals", "arm_linker_variant=VARNEL;arm_architecture=v7EM;arm_endian=None", "");
    // The same settings with another spelling of the variant count as a different linker: -mcpu
    // goes and --eh-frame-hdr appears.
    row("own linker in lower case, ARM64 with exceptions", "arm_linker_variant=varnel;arm_instruction_set=ARM64;"
                                                          "cpp_enable_exceptions=Yes;arm_architecture=v8A;"
                                                          "arm_endian=None",
        "--eh-frame-hdr");
    // Either exceptions or unwind tables is enough: this row turns the tables off, the next leaves
    // exceptions unset, and both get the option.
    row("ARM64 exceptions", "arm_instruction_set=ARM64;arm_unwind_tables=No;cpp_enable_exceptions=Yes;"
                            "arm_endian=None", "--eh-frame-hdr");
    row("ARM64 unwind tables", "arm_instruction_set=ARM64;arm_unwind_tables=Yes;arm_endian=None", "--eh-frame-hdr");
    row("ARM64 neither", "arm_instruction_set=ARM64;arm_endian=None", "");
    // 32-bit ARM unwinds through its own index tables instead of .eh_frame, so no header is
    // requested even with both settings on.
    row("ARM with both", "arm_instruction_set=ARM;arm_unwind_tables=Yes;cpp_enable_exceptions=Yes;arm_endian=None",
        "");
}

void tst_ARMLinkerArguments::linkerArguments()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.host.tree.system.toolMacros.insert(QStringLiteral("Out"), QStringLiteral("/build/out"));
    f.host.tree.system.toolMacros.insert(QStringLiteral("Empty"), QString());
    f.setAll(settings);
    QStringList list;
    f.part->appendLinkerArgs(f.project, f.configuration, list);
    QCOMPARE(list, expected);
}

// What the caller put in the list stays in front and unchanged; the default -EL is added after it.
void tst_ARMLinkerArguments::linkerArgumentsKeepEntries()
{
    ARMArgumentsFixture f;
    QStringList list = arguments("ld -e _start");
    f.part->appendLinkerArgs(f.project, f.configuration, list);
    QCOMPARE(list, arguments("ld -e _start -EL"));
}

void tst_ARMLinkerArguments::ownLinkerAsSolutionFilesStoreIt_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("own");
    QTest::newRow("GNU") << "GNU" << false;
    QTest::newRow("LLVM") << "LLVM" << false;
    // The one spelling that counts as the own linker. The two rows below differ from it in case
    // alone and must behave like GNU and LLVM.
    QTest::newRow("Varnel") << "Varnel" << true;
    QTest::newRow("VARNEL") << "VARNEL" << false;
    QTest::newRow("varnel") << "varnel" << false;
}

// The linker variant read from a solution file into the real project
// system: the ARM linker arguments take the own linker exactly when the tool
// chain does.
void tst_ARMLinkerArguments::ownLinkerAsSolutionFilesStoreIt()
{
    QFETCH(QString, variant);
    QFETCH(bool, own);
    // Deleted with its contents at the end of the function. The name hides the file-level
    // directory here.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("S.kwp"));
    // Two projects, because the linkers differ in two ways: m4 shows the -mcpu option, a64 the
    // --eh-frame-hdr option. The single arg() call puts the variant in both places, since it
    // replaces each occurrence of %1.
    const QString text =
        QStringLiteral("<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n"
                       "<solution Name=\"S\" target=\"8\" version=\"2\">\n"
                       "  <project Name=\"m4\">\n"
                       "    <configuration Name=\"Common\" arm_architecture=\"v7EM\" arm_core_type=\"Cortex-M4\"\n"
                       "      arm_linker_variant=\"%1\" project_type=\"Executable\" />\n"
                       "  </project>\n"
                       "  <project Name=\"a64\">\n"
                       "    <configuration Name=\"Common\" arm_architecture=\"v8A\" arm_instruction_set=\"ARM64\"\n"
                       "      arm_linker_variant=\"%1\" cpp_enable_exceptions=\"Yes\" project_type=\"Executable\" />\n"
                       "  </project>\n"
                       "  <configuration Name=\"Debug\" />\n"
                       "</solution>\n")
            .arg(variant);
    {
        // The braces end the file's lifetime before the project system reads the path; the
        // destructor flushes and closes it, and without that the text could still sit in the
        // buffer.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(text.toUtf8()) > 0);
    }
    // Declared before the system that receives its address, so it is destroyed after it.
    MacroTable macros;
    ARMProjectSystem system(&macros, QString(), QStringList(), 0);
    system.expandTemplatedProjects(path, nullptr, nullptr, nullptr, true);
    QVERIFY(system.solution());
    ProjectElement *m4 = nullptr;
    ProjectElement *a64 = nullptr;
    // The solution's children include its Debug configuration as well as the projects, so the two
    // are picked out by name and not by position.
    for (ProjectElement *e = system.solution()->firstChildElement(); e; e = e->nextSiblingElement()) {
        if (e->displayName() == QLatin1String("m4"))
            m4 = e;
        else if (e->displayName() == QLatin1String("a64"))
            a64 = e;
    }
    QVERIFY(m4 && a64);
    const QString debug = QStringLiteral("Debug");
    // The choice stays out of the name table; the tool chain keeps its definition.
    QVERIFY(!system.findPropertyClass(QStringLiteral("arm_linker_variant")));
    // The setting sits in each project's Common configuration but is asked for under Debug, so it
    // must be inherited, and it must keep the case it had in the file.
    QCOMPARE(system.propertyValue(m4, system.option(ToolchainOption::LinkerVariant), debug), variant);
    // The tool chain's side of the comparison; the argument checks below must follow the same own
    // value.
    QCOMPARE(system.alwaysUsesLinkerScript(m4, debug), own);

    QStringList m4Arguments;
    system.armPlatform()->appendLinkerArgs(m4, debug, m4Arguments);
    QCOMPARE(m4Arguments.contains(QStringLiteral("-mcpu=7E-M")), own);
    // filter() finds entries that contain the text, so this rules out a second -mcpu and, for the
    // other linkers, one with a different architecture.
    QCOMPARE(m4Arguments.filter(QStringLiteral("-mcpu=")).size(), own ? 1 : 0);
    QStringList a64Arguments;
    system.armPlatform()->appendLinkerArgs(a64, debug, a64Arguments);
    // The two options exclude each other: v8A gives -mcpu=7-A with the own linker, and exceptions
    // on ARM64 give --eh-frame-hdr with the others.
    QCOMPARE(a64Arguments.contains(QStringLiteral("--eh-frame-hdr")), !own);
    QCOMPARE(a64Arguments.contains(QStringLiteral("-mcpu=7-A")), own);
}

void tst_ARMLinkerArguments::runtimeLibraries_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char *name, const char *settings, const QStringList &expected) {
        QTest::newRow(name) << QString::fromLatin1(settings) << expected;
    };
    const QString d = QString::fromLatin1(expandedDirectory);
    // The debug I/O library comes first, then the one for the processor family: libcm for this
    // core, libarm for the ARM9 rows below. Cortex-M0 and Cortex-M23 get no family library.
    row("Cortex-M4", "arm_core_type=Cortex-M4;arm_link_debugio_type=Default",
        {d + "/libdebugio_le.a", d + "/libcm_le.a"});
    row("Cortex-M0", "arm_core_type=Cortex-M0", {d + "/libdebugio_le.a"});
    row("Cortex-M23", "arm_core_type=Cortex-M23", {d + "/libdebugio_le.a"});
    row("ARM926EJ-S", "arm_core_type=ARM926EJ-S", {d + "/libdebugio_le.a", d + "/libarm_le.a"});
    row("ARM968E-S", "arm_core_type=ARM968E-S;arm_link_debugio_type=None", {d + "/libarm_le.a"});
    // Choosing DCC does not change the library; in these rows only None leaves libdebugio out.
    row("v8.1M", "arm_architecture=v8.1M_Mainline;arm_link_debugio_type=DCC",
        {d + "/libdebugio_le.a", d + "/libcm_le.a"});
    row("no architecture", "arm_architecture=None", {d + "/libdebugio_le.a"});
    // Both parts can be absent: None drops debug I/O and v6T2 has no family library, so the call
    // adds nothing and still returns true.
    row("v6T2", "arm_architecture=v6T2;arm_link_debugio_type=None", {});
    // Unknown text still links the debug I/O library here, although the symbol definitions write
    // no __do_debug_operation for it.
    row("unknown debug I/O text", "arm_architecture=v7A;arm_link_debugio_type=Semihost",
        {d + "/libdebugio_le.a", d + "/libarm_le.a"});
}

void tst_ARMLinkerArguments::runtimeLibraries()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.host.tree.system.toolMacros.insert(QStringLiteral("LibDir"), QStringLiteral("/opt/lib"));
    // An extension ending in ".a" would show whether ".a" were expanded too.
    f.host.tree.system.toolMacros.insert(QStringLiteral("LibExt"), QStringLiteral("_le"));
    f.setAll(settings);
    // One library is already in the list to show that new ones go behind it. takeFirst() checks
    // that entry and removes it, which leaves only the additions to compare.
    QStringList libraries(QStringLiteral("/opt/lib/libc.a"));
    QVERIFY(f.part->appendRuntimeLibraries(f.project, f.configuration, directory, libraries));
    QCOMPARE(libraries.takeFirst(), QStringLiteral("/opt/lib/libc.a"));
    QCOMPARE(libraries, expected);
}

void tst_ARMLinkerArguments::symbolDefinitions_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char *name, const char *settings, const QByteArray &expected) {
        QTest::newRow(name) << QString::fromLatin1(settings) << arguments(expected.constData());
    };
    // On M-profile targets the five mode stacks are defined as 0, although the interrupt stacks
    // default to 256 elsewhere. The process stack symbol appears for M-profile only.
    const char *mStacks = "__STACKSIZE_IRQ__=0 __STACKSIZE_FIQ__=0 __STACKSIZE_SVC__=0 __STACKSIZE_ABT__=0 "
                          "__STACKSIZE_UND__=0";
    // A QByteArray, because two plain C strings cannot be joined with +.
    const QByteArray m = mStacks;
    row("Cortex-M4 defaults", "arm_core_type=Cortex-M4;arm_link_debugio_type=Default",
        "__STACKSIZE__=1024 __STACKSIZE_PROCESS__=0 " + m
            + " __HEAPSIZE__=1024 __do_debug_operation=__do_debug_operation_mempoll");
    // With no debug I/O type set the core decides: Cortex-M7 uses a breakpoint, Cortex-M4 and
    // Cortex-M0 memory polling, and the ARM926EJ-S row below DCC.
    row("Cortex-M7", "arm_core_type=Cortex-M7",
        "__STACKSIZE__=1024 __STACKSIZE_PROCESS__=0 " + m
            + " __HEAPSIZE__=1024 __do_debug_operation=__do_debug_operation_bkpt");
    row("Cortex-M0", "arm_core_type=Cortex-M0",
        "__STACKSIZE__=1024 __STACKSIZE_PROCESS__=0 " + m
            + " __HEAPSIZE__=1024 __do_debug_operation=__do_debug_operation_mempoll");
    row("v7EM without core", "arm_architecture=v7EM",
        "__STACKSIZE__=1024 __STACKSIZE_PROCESS__=0 " + m
            + " __HEAPSIZE__=1024 __do_debug_operation=__do_debug_operation_mempoll");
    row("ARM926EJ-S", "arm_core_type=ARM926EJ-S",
        "__STACKSIZE__=1024 __STACKSIZE_IRQ__=256 __STACKSIZE_FIQ__=256 __STACKSIZE_SVC__=0 __STACKSIZE_ABT__=0 "
        "__STACKSIZE_UND__=0 __HEAPSIZE__=1024 __do_debug_operation=__do_debug_operation_dcc");
    // Five different sizes, so that a value landing on the wrong mode would show. $(Heap) must
    // come back as written: macros are not expanded at this step.
    row("mode stacks from their properties", "arm_architecture=v7A;arm_linker_irq_stack_size=8;"
                                             "arm_linker_fiq_stack_size=16;arm_linker_svc_stack_size=24;"
                                             "arm_linker_abt_stack_size=32;arm_linker_und_stack_size=40;"
                                             "arm_linker_stack_size=2048;arm_linker_heap_size=$(Heap)",
        "__STACKSIZE__=2048 __STACKSIZE_IRQ__=8 __STACKSIZE_FIQ__=16 __STACKSIZE_SVC__=24 __STACKSIZE_ABT__=32 "
        "__STACKSIZE_UND__=40 __HEAPSIZE__=$(Heap) __do_debug_operation=__do_debug_operation_dcc");
    // ARM64 gets neither mode stacks nor a process stack, just the main stack and the heap.
    row("ARM64", "arm_instruction_set=ARM64;arm_architecture=v8A",
        "__STACKSIZE__=1024 __HEAPSIZE__=1024 __do_debug_operation=__do_debug_operation_dcc");
    row("v6T2", "arm_architecture=v6T2",
        "__STACKSIZE__=1024 __STACKSIZE_IRQ__=256 __STACKSIZE_FIQ__=256 __STACKSIZE_SVC__=0 __STACKSIZE_ABT__=0 "
        "__STACKSIZE_UND__=0 __HEAPSIZE__=1024 __do_debug_operation=__do_debug_operation_dcc");
    row("debug I/O None", "arm_core_type=Cortex-M3;arm_link_debugio_type=None",
        "__STACKSIZE__=1024 __STACKSIZE_PROCESS__=0 " + m + " __HEAPSIZE__=1024");
    row("Breakpoint", "arm_core_type=Cortex-M3;arm_link_debugio_type=Breakpoint",
        "__STACKSIZE__=1024 __STACKSIZE_PROCESS__=0 " + m
            + " __HEAPSIZE__=1024 __do_debug_operation=__do_debug_operation_bkpt");
    row("DCC", "arm_core_type=Cortex-M3;arm_link_debugio_type=DCC",
        "__STACKSIZE__=1024 __STACKSIZE_PROCESS__=0 " + m
            + " __HEAPSIZE__=1024 __do_debug_operation=__do_debug_operation_dcc");
    // An explicit type overrides the processor's own choice; the ARM9 core above gets DCC when
    // nothing is set. The value contains a space, so settings are split at semicolons only.
    row("Memory Poll", "arm_core_type=ARM7TDMI;arm_link_debugio_type=Memory Poll",
        "__STACKSIZE__=1024 __STACKSIZE_IRQ__=256 __STACKSIZE_FIQ__=256 __STACKSIZE_SVC__=0 __STACKSIZE_ABT__=0 "
        "__STACKSIZE_UND__=0 __HEAPSIZE__=1024 __do_debug_operation=__do_debug_operation_mempoll");
    row("unknown debug I/O", "arm_core_type=Cortex-M3;arm_link_debugio_type=Semihost",
        "__STACKSIZE__=1024 __STACKSIZE_PROCESS__=0 " + m + " __HEAPSIZE__=1024");
    // A size set to empty text is written as 0, not left out and not replaced by the 1024 default,
    // so the symbols stay defined for the link.
    row("empty sizes", "arm_core_type=Cortex-M3;arm_linker_stack_size=;arm_linker_process_stack_size=;"
                       "arm_linker_heap_size=;arm_link_debugio_type=None",
        "__STACKSIZE__=0 __STACKSIZE_PROCESS__=0 " + m + " __HEAPSIZE__=0");
    // An external GCC drops the debug operation but keeps the stack and heap symbols. Leaving out
    // the standard libraries, in the next row, has the same effect.
    row("external GCC", "arm_core_type=Cortex-M3;use_external_gcc=Yes",
        "__STACKSIZE__=1024 __STACKSIZE_PROCESS__=0 " + m + " __HEAPSIZE__=1024");
    row("no standard libraries", "arm_core_type=Cortex-M3;link_include_standard_libraries=No",
        "__STACKSIZE__=1024 __STACKSIZE_PROCESS__=0 " + m + " __HEAPSIZE__=1024");
    // Without an architecture the layout is that of the older ARM cores, with mode stacks of 256,
    // 256, 0, 0 and 0, and no debug operation is chosen.
    row("no architecture", "arm_core_type=None;arm_architecture=None",
        "__STACKSIZE__=1024 __STACKSIZE_IRQ__=256 __STACKSIZE_FIQ__=256 __STACKSIZE_SVC__=0 __STACKSIZE_ABT__=0 "
        "__STACKSIZE_UND__=0 __HEAPSIZE__=1024");
}

void tst_ARMLinkerArguments::symbolDefinitions()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, expected);
    ARMArgumentsFixture f;
    f.setAll(settings);
    QCOMPARE(f.part->linkerSymbolDefinitions(f.project, f.configuration), expected);
}

QTEST_APPLESS_MAIN(tst_ARMLinkerArguments)

#include "tst_armlinkerarguments.moc"
