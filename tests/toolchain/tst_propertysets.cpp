// The properties shown for an element: what the tool chain adds to the
// layers below (the standard layer's sets and the GCC layer's, which
// tests/gcc covers), removes and lets the platform part add, with and
// without an external GCC. Sets are compared as sets of keys.

#include "toolchainfixture.h"
#include "tests/gcc/gccsetkeys.h"


#include <QTest>

#include <memory>

using Keys = QSet<QString>;

namespace {

// Turns a list into a set, so order and repeated keys in the lists below do not matter to the
// comparisons.
Keys keys(const QStringList &list)
{
    return Keys(list.begin(), list.end());
}

// Reduces definitions to their names. A null entry becomes the key "<null>", so a definition that
// could not be found shows up as a readable mismatch and is not dereferenced.
Keys keysOf(const PropertyClassSet &set)
{
    Keys result;
    for (const PropertyClass *definition : set)
        result.insert(definition ? definition->name() : QStringLiteral("<null>"));
    return result;
}

// The tool chain's own additions.
const QStringList toolchainC = {"arm_keep_assembly",
                                "c_asm_additional_options",
                                "arm_compiler_variant",
                                "clang_relocation_model",
                                "clang_machine_outliner",
                                "clang_gnu_version",
                                "clang_thread_model",
                                "generate_stack_sizes",
                                "arm_unwind_tables",
                                "compiler_supply_editor_input_charset",
                                "compiler_supply_editor_execute_charset"};
// These are expected for assembly sources only while the tool chain uses its own tools;
// assemblyFiles checks that they go with an external GCC. The last key, gcc_target, is also
// expected in the tool chain's linker set.
const QStringList toolchainAssembler = {"arm_keep_preprocessor_output", "arm_supply_absolute_file_path",
                                        "arm_assembler_variant", "arm_preprocess_assembly_code", "gcc_target"};
// Expected for elements that can be debugged: in the registered properties, and from there in the
// executable project types, but not in libraries or object files.
const QStringList debuggerKeys = {"debug_load_file_offset",
                                  "debug_load_file_offset_limit",
                                  "debug_ignore_debug_aranges",
                                  "debug_ignore_debug_frame",
                                  "debug_load_sections",
                                  "debug_restrict_memory_access",
                                  "reservedMember_name",
                                  "debug_type_file",
                                  "debug_type_file_2",
                                  "debug_memory_upload_page_size",
                                  "debug_enable_DXN",
                                  "debug_DXNCB",
                                  "debug_stack_pointer_start"};
// The switches that choose the tools. They are expected on project types that build with the tool
// chain, and absent for staging, combining and externally built projects.
const QStringList switches = {"use_external_gcc", "use_compiler_driver"};
// Used in two ways: linker() takes these keys away from the standard layer's set, and
// linkerRemovesWhateverAddedIt() lets the platform offer them and expects them to be dropped
// again.
const QStringList externalLinkerRemovals = {"link_standard_libraries_directory",
                                            "default_code_section",
                                            "default_data_section",
                                            "default_zeroed_section",
                                            "default_const_section",
                                            "default_vector_section",
                                            "default_isr_section",
                                            "linker_printf_fmt_level",
                                            "linker_printf_width_precision_supported",
                                            "linker_printf_fp_enabled",
                                            "linker_printf_wchar_enabled",
                                            "linker_scanf_fmt_level",
                                            "linker_scanf_character_group_matching_enabled",
                                            "linker_scanf_fp_enabled"};

// Adds the keys of a list to a copy of the set. The right side is a list, which is why sets are
// passed through values() in the tests. A chain has to start with a Keys value, hence the
// keys(...) at its front.
Keys operator+(const Keys &a, const QStringList &b)
{
    Keys result = a;
    for (const QString &key : b)
        result.insert(key);
    return result;
}

// A key that is not in the set is skipped without notice. Plus and minus bind equally and run from
// left to right, so in "a + b - c" the keys of c are taken out of both a and b.
Keys operator-(const Keys &a, const QStringList &b)
{
    Keys result = a;
    for (const QString &key : b)
        result.remove(key);
    return result;
}

// Names the add function that standardKeys is to call, so that a test can ask for one layer's
// contribution by itself.
enum class StandardSet { C, Cpp, Assembler, Linker, Archiver, Registered };

// The standard layer's own set for the element, asked on the same system.
Keys standardKeys(ZorvikGCCProjectSystem &system, StandardSet which, ProjectElement *element,
                  const QString &configuration)
{
    PropertyClassSet set;
    // The qualified calls bypass the overrides of the upper layers and so give the standard
    // layer's share alone. There is no default case: an enumerator added without a case here would
    // return an empty set, and compilers can warn about it.
    switch (which) {
    case StandardSet::C:
        system.StandardProjectSystem::addCProperties(element, configuration, set);
        break;
    case StandardSet::Cpp:
        system.StandardProjectSystem::addCppProperties(element, configuration, set);
        break;
    case StandardSet::Assembler:
        system.StandardProjectSystem::addAssemblerProperties(element, configuration, set);
        break;
    case StandardSet::Linker:
        system.StandardProjectSystem::addLinkerProperties(element, configuration, set);
        break;
    case StandardSet::Archiver:
        system.StandardProjectSystem::addArchiverProperties(element, configuration, set);
        break;
    case StandardSet::Registered:
        system.StandardProjectSystem::addRegisteredProperties(element, configuration, set);
        break;
    }
    return keysOf(set);
}

// The GCC layer's expected options for C with a cross compiler. The executable flag adds the
// options that a library or object file project does not get.
Keys gccCrossC(bool executable)
{
    Keys result = keys(gccSharedAlways) + gccSharedCross + gccCOnly;
    return executable ? result + gccSharedExecutable : result;
}

Keys gccCrossLinker()
{
    return keys(gccLinkerCross) + gccLinkerAlways;
}

// Definitions that stand for the platform part's own.
struct PlatformDefinitions
{
    // Each slot gets a key of its own, so a result tells which slot of the platform part was
    // asked. If arm_core_type turned up in a linker set, the wrong slot was used.
    std::unique_ptr<PropertyClass> compiler = plain("arm_core_type");
    std::unique_ptr<PropertyClass> assembler = plain("arm_assembler_target");
    std::unique_ptr<PropertyClass> linker = plain("arm_linker_stack_size");
    std::unique_ptr<PropertyClass> library = plain("arm_library_variant");
    std::unique_ptr<PropertyClass> debugger = plain("arm_target_interface");
    std::unique_ptr<PropertyClass> external = plain("arm_external_target");

    // Only the key matters here, because the sets are compared by name. The other arguments just
    // make a complete definition.
    static std::unique_ptr<PropertyClass> plain(const char *key)
    {
        return std::make_unique<PropertyClass>(QString::fromLatin1(key), PropertyClass::String, QStringLiteral("P"),
                                               QStringLiteral("G"), QString(), QString(), QString(), 0);
    }

    // The platform receives bare pointers while this object keeps the ownership, so it has to stay
    // alive for as long as the sets filled from it are read.
    void install(RecordingPlatform &platform) const
    {
        platform.compilerProperties = {compiler.get()};
        platform.assemblerProperties = {assembler.get()};
        platform.linkerProperties = {linker.get()};
        platform.libraryProperties = {library.get()};
        platform.debuggerProperties = {debugger.get()};
        platform.externalBuildProperties = {external.get()};
    }
};

} // namespace

// The tests build their own tree for each function and data row. A test that needs two states of a
// setting changes it on that tree and collects into a new set.
class tst_PropertySets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gccHeaderFiles();
    void cFiles();
    void cppFiles();
    void assemblyFiles();
    void linker_data();
    void linker();
    void linkerRemovesWhateverAddedIt();
    void archiverRegisteredAndExternalBuild();
    void projectTypes_data();
    void projectTypes();
    void addingTwiceChangesNothing();
};

// The precompiled header option depends on a project setting that the header file takes over.
// Unset and "No" both give an empty set; only "Yes" brings the one key.
void tst_PropertySets::gccHeaderFiles()
{
    ToolchainTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    ProjectElement *header = tree.file(project, QStringLiteral("a.h"));
    auto &system = *tree.system;
    PropertyClassSet unset;
    system.addHeaderProperties(header, tree.configuration, unset);
    QVERIFY(unset.empty());
    tree.set(project, QStringLiteral("gcc_enable_precompiled_header"), QStringLiteral("No"));
    PropertyClassSet no;
    system.addHeaderProperties(header, tree.configuration, no);
    QVERIFY(no.empty());
    tree.set(project, QStringLiteral("gcc_enable_precompiled_header"), QStringLiteral("Yes"));
    PropertyClassSet yes;
    system.addHeaderProperties(header, tree.configuration, yes);
    QCOMPARE(keysOf(yes), Keys{"gcc_precompiled_header"});
}

// Compares the full set for a C file with the sum of its four sources: GCC layer, tool chain,
// platform part and standard layer. The second half repeats this with an external GCC.
void tst_PropertySets::cFiles()
{
    ToolchainTree tree;
    PlatformDefinitions platform;
    platform.install(tree.system->recorder);
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    ProjectElement *file = tree.file(project, QStringLiteral("a.c"));
    auto &system = *tree.system;

    const Keys standard = standardKeys(system, StandardSet::C, file, tree.configuration);
    // Makes sure that the standard set is not empty. Otherwise the comparison below would pass
    // even if the standard layer's options never arrived.
    QVERIFY(standard.contains(QStringLiteral("c_additional_options")));
    PropertyClassSet own;
    system.addCProperties(file, tree.configuration, own);
    QCOMPARE(keysOf(own), gccCrossC(true) + toolchainC + QStringList{"arm_core_type"} + standard.values());
    // The platform part's compiler slot has to be the first thing recorded on the platform, ahead
    // of other calls made while the set is filled.
    QCOMPARE(system.recorder.calls.first(), QStringLiteral("addCompilerProperties"));

    tree.set(project, QStringLiteral("use_external_gcc"), QStringLiteral("Yes"));
    PropertyClassSet external;
    system.addCProperties(file, tree.configuration, external);
    // With an external GCC only the toolchainC keys go. The GCC options, the platform's
    // arm_core_type and the standard options stay.
    QCOMPARE(keysOf(external), gccCrossC(true) + QStringList{"arm_core_type"} + standard.values());
}

// The project is a library, so the options that gccSharedExecutable adds for executables are not
// expected here; the C++ Executable row in projectTypes_data covers those.
void tst_PropertySets::cppFiles()
{
    ToolchainTree tree;
    PlatformDefinitions platform;
    platform.install(tree.system->recorder);
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Library"));
    ProjectElement *file = tree.file(project, QStringLiteral("a.cpp"));
    PropertyClassSet set;
    tree.system->addCppProperties(file, tree.configuration, set);
    // The GCC layer's options only: no compiler choice, no Clang options.
    const Keys standard = standardKeys(*tree.system, StandardSet::Cpp, file, tree.configuration);
    QVERIFY(standard.contains(QStringLiteral("cpp_enable_rtti")));
    QCOMPARE(keysOf(set), keys(gccSharedAlways) + gccSharedCross + gccCppOnly + gccCppCross + standard.values());
    // The platform definitions are installed but must not be fetched. The C++ path does not ask
    // the platform part at all, unlike the C path, so arm_core_type is missing from the expected
    // set as well.
    QVERIFY(tree.system->recorder.calls.isEmpty());
}

// No GCC layer keys are expected for assembly. The set is made of the tool chain's, the platform's
// and the standard layer's options.
void tst_PropertySets::assemblyFiles()
{
    ToolchainTree tree;
    PlatformDefinitions platform;
    platform.install(tree.system->recorder);
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    ProjectElement *file = tree.file(project, QStringLiteral("a.s"));
    const Keys standard = standardKeys(*tree.system, StandardSet::Assembler, file, tree.configuration);
    QVERIFY(standard.contains(QStringLiteral("asm_additional_options")));
    PropertyClassSet own;
    tree.system->addAssemblerProperties(file, tree.configuration, own);
    QCOMPARE(keysOf(own), keys(toolchainAssembler) + QStringList{"arm_assembler_target"} + standard.values());

    tree.set(project, QStringLiteral("use_external_gcc"), QStringLiteral("Yes"));
    PropertyClassSet external;
    tree.system->addAssemblerProperties(file, tree.configuration, external);
    // Choosing an external GCC removes the whole toolchainAssembler list, gcc_target included, and
    // leaves the platform's key and the standard options.
    QCOMPARE(keysOf(external), Keys{"arm_assembler_target"} + standard.values());
}

// The expected column leaves out the standard layer's keys, because those can only be asked on a
// live system; linker() adds them before it compares.
void tst_PropertySets::linker_data()
{
    QTest::addColumn<bool>("external");
    QTest::addColumn<bool>("cpp");
    QTest::addColumn<Keys>("expected");

    // The closing minus applies to the whole sum before it. The four keys are therefore gone even
    // if gccCrossLinker() brought them in, which is how the tool chain's removal from the GCC
    // layer's set is expressed.
    const Keys own = gccCrossLinker() + QStringList{"arm_linker_stack_size", "arm_linker_gap_fill", "gcc_target",
                                                    "linker_treat_libraries_as_object_files",
                                                    "link_supply_library_linker_symbols",
                                                    "arm_linker_additional_output_file_gap_fill",
                                                    "link_keep_lto_files", "lto_additional_options"} -
                     QStringList{"linker_generate_breakpad_symbols", "linker_breakpad_symbols_directory",
                                 "linker_requires_start_group", "arm_linker_no_start_files"};
    // Nothing is subtracted here: an external GCC keeps what the GCC layer offers. Of the tool
    // chain's additions only link_supply_library_linker_symbols remains, next to the platform's
    // stack size.
    const Keys external =
        gccCrossLinker() + QStringList{"arm_linker_stack_size", "link_supply_library_linker_symbols"};
    QTest::newRow("own tools, C") << false << false << own;
    // A C++ project differs from a C project by exactly one linker key, with the own tools as well
    // as with an external GCC.
    QTest::newRow("own tools, C++") << false << true << own + QStringList{"link_dso_handle_value"};
    QTest::newRow("external GCC, C") << true << false << external;
    QTest::newRow("external GCC, C++") << true << true << external + QStringList{"link_dso_handle_value"};
}

void tst_PropertySets::linker()
{
    QFETCH(bool, external);
    QFETCH(bool, cpp);
    QFETCH(Keys, expected);

    ToolchainTree tree;
    PlatformDefinitions platform;
    platform.install(tree.system->recorder);
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    tree.set(project, QStringLiteral("use_external_gcc"), QLatin1String(external ? "Yes" : "No"));
    tree.set(project, QStringLiteral("is_cpp_project"), QLatin1String(cpp ? "Yes" : "No"));
    // The standard layer's linker options arrive too, less those an external
    // GCC does not use.
    Keys standard = standardKeys(*tree.system, StandardSet::Linker, project, tree.configuration);
    QVERIFY(standard.contains(QStringLiteral("linker_output_format")));
    // This key is one of externalLinkerRemovals. If the standard layer did not offer it, the
    // external rows could not show that anything is removed.
    QVERIFY(standard.contains(QStringLiteral("linker_printf_fmt_level")));
    if (external)
        standard = standard - externalLinkerRemovals;
    PropertyClassSet set;
    tree.system->addLinkerProperties(project, tree.configuration, set);
    // An exact comparison, so an option that should have been removed fails the test just as a
    // missing one does.
    QCOMPARE(keysOf(set), expected + standard.values());
}

void tst_PropertySets::linkerRemovesWhateverAddedIt()
{
    ToolchainTree tree;
    auto &system = *tree.system;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    tree.set(project, QStringLiteral("use_external_gcc"), QStringLiteral("Yes"));
    // The platform offers standard definitions that the external GCC does
    // not use; they go whoever added them.
    PropertyClassSet offered;
    // A key without a standard definition is passed over, so no null pointer gets into the offered
    // set.
    for (const QString &key : externalLinkerRemovals)
        if (const PropertyClass *definition = system.standardProperty(key))
            offered.insert(definition);
    // As the loop above may skip keys, these two checks make sure that the offer is not empty and
    // the test below has something to find.
    QVERIFY(offered.count(system.standardProperty(QStringLiteral("linker_printf_fmt_level"))));
    QVERIFY(offered.count(system.standardProperty(QStringLiteral("link_standard_libraries_directory"))));
    system.recorder.linkerProperties = offered;
    PropertyClassSet set;
    system.addLinkerProperties(project, tree.configuration, set);
    // This holds only if the removal runs after the platform part has added its definitions.
    // Removing first and asking the platform afterwards would bring the keys back.
    for (const QString &key : externalLinkerRemovals)
        QVERIFY2(!keysOf(set).contains(key), qPrintable(key));
    // This key belongs to the tool chain's own linker additions, which are not made for an
    // external GCC.
    QVERIFY(!keysOf(set).contains(QStringLiteral("arm_linker_additional_output_file_gap_fill")));
}

// Covers three smaller sets and one slot that stays unused, on a single executable project without
// an external GCC.
void tst_PropertySets::archiverRegisteredAndExternalBuild()
{
    ToolchainTree tree;
    PlatformDefinitions platform;
    platform.install(tree.system->recorder);
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    auto &system = *tree.system;

    const Keys standardArchiver = standardKeys(system, StandardSet::Archiver, project, tree.configuration);
    QVERIFY(standardArchiver.contains(QStringLiteral("archive_post_build_command")));
    PropertyClassSet archiver;
    system.addArchiverProperties(project, tree.configuration, archiver);
    // The tool chain adds no archiver option of its own: the set holds the platform's library key
    // and the standard layer's options, nothing else.
    QCOMPARE(keysOf(archiver), Keys{"arm_library_variant"} + standardArchiver.values());

    const Keys standardRegistered = standardKeys(system, StandardSet::Registered, project, tree.configuration);
    QVERIFY(standardRegistered.contains(QStringLiteral("debug_command_arguments")));
    PropertyClassSet registered;
    system.addRegisteredProperties(project, tree.configuration, registered);
    QCOMPARE(keysOf(registered),
             keys(debuggerKeys) + QStringList{"arm_target_interface"} + standardRegistered.values());
    // The equality above would accept this key if the standard layer supplied it, as it would then
    // be on both sides. This line rules that out.
    QVERIFY(!keysOf(registered).contains(QStringLiteral("debug_DXN_channel")));

    PropertyClassSet external;
    system.addToolChainProperties(project, tree.configuration, external);
    QCOMPARE(keysOf(external), (Keys{"gcc_prefix", "gcc_target", "gcc_version", "arm_external_target"}));

    // The platform part's project-type slot is never asked.
    PropertyClassSet types;
    // The contents of the set are not looked at here; projectTypes checks them. Only the calls
    // recorded on the platform matter.
    system.addProjectTypeProperties(project, tree.configuration, types, QStringLiteral("Executable"));
    QVERIFY(!system.recorder.calls.contains(QStringLiteral("noOperation")));
}

// Lists only the keys of the GCC layer, the tool chain and the platform part. The standard layer's
// keys are left out, and projectTypes allows for them when it compares.
void tst_PropertySets::projectTypes_data()
{
    QTest::addColumn<QString>("projectType");
    QTest::addColumn<bool>("cpp");
    QTest::addColumn<Keys>("expected");

    // Nearly the same as the own linker set in linker_data, but without gcc_target. An executable
    // still expects that key, since it comes in with toolchainAssembler.
    const Keys ownLinker = gccCrossLinker() + QStringList{"arm_linker_stack_size", "arm_linker_gap_fill",
                                                          "linker_treat_libraries_as_object_files",
                                                          "link_supply_library_linker_symbols",
                                                          "arm_linker_additional_output_file_gap_fill",
                                                          "link_keep_lto_files", "lto_additional_options"} -
                           QStringList{"linker_generate_breakpad_symbols", "linker_breakpad_symbols_directory",
                                       "linker_requires_start_group", "arm_linker_no_start_files"};
    const Keys registered = keys(debuggerKeys) + QStringList{"arm_target_interface"};
    // The C options for project types that do not link an executable. The set in the next line
    // differs from it only by the keys of gccSharedExecutable.
    const Keys c = gccCrossC(false) + toolchainC + QStringList{"arm_core_type"};
    const Keys cExecutable = gccCrossC(true) + toolchainC + QStringList{"arm_core_type"};
    const Keys assembler = keys(toolchainAssembler) + QStringList{"arm_assembler_target"};
    const Keys cppSet = keys(gccSharedAlways) + gccSharedCross + gccCppOnly + gccCppCross;

    QTest::newRow("Executable") << "Executable" << false
                                << cExecutable + assembler.values() + ownLinker.values() + registered.values() +
                                       switches;
    // A C++ project gets the C options as well as the C++ ones. Keys found in both groups collapse
    // in the set, so the overlap does no harm.
    QTest::newRow("C++ Executable") << "Executable" << true
                                    << cExecutable + assembler.values() + ownLinker.values() + registered.values() +
                                           (cppSet + gccSharedExecutable).values() + switches +
                                           QStringList{"link_dso_handle_value"};
    // A library has the archiver's platform key where an executable has the linker and debugger
    // keys.
    QTest::newRow("Library") << "Library" << false
                             << c + assembler.values() + QStringList{"arm_library_variant"} + switches;
    QTest::newRow("Object file") << "Object file" << false << c + assembler.values() + switches;
    QTest::newRow("Preprocess") << "Preprocess" << false << c + assembler.values() + switches;
    // An empty expectation is still a strict one: no GCC or tool-chain option may turn up for this
    // type, and neither of the two switches.
    QTest::newRow("Staging") << "Staging" << false << Keys{};
    QTest::newRow("Combining") << "Combining" << false << Keys{};
    // Such a project is not built here but can be debugged, so it gets the debugger keys and the
    // description of the external tools, without compiler, assembler or linker options. The
    // library type below lacks the debugger keys too.
    QTest::newRow("Externally Built Executable")
        << "Externally Built Executable" << false
        << registered + QStringList{"gcc_prefix", "gcc_target", "gcc_version", "arm_external_target"};
    QTest::newRow("Externally Built Library")
        << "Externally Built Library" << false
        << keys({"gcc_prefix", "gcc_target", "gcc_version", "arm_external_target"});
}

// Compares in two directions: nothing expected may be missing, and what comes on top must not
// belong to the upper layers. A plain equality would fail on the standard layer's own options.
void tst_PropertySets::projectTypes()
{
    QFETCH(QString, projectType);
    QFETCH(bool, cpp);
    QFETCH(Keys, expected);

    ToolchainTree tree;
    PlatformDefinitions platform;
    platform.install(tree.system->recorder);
    ProjectElement *project = tree.project(QStringLiteral("p"), projectType);
    tree.set(project, QStringLiteral("is_cpp_project"), QLatin1String(cpp ? "Yes" : "No"));
    PropertyClassSet set;
    tree.system->addProjectTypeProperties(project, tree.configuration, set, projectType);
    // The standard dispatch brings the sets of the layers below through this
    // layer's operations: everything expected is there, and whatever else
    // is there is no GCC or tool-chain option (the standard layer's own).
    const Keys actual = keysOf(set);
    // Here contains() tests for a subset. On failure the message lists the missing keys, which is
    // easier to read than two long sets.
    QVERIFY2(actual.contains(expected), qPrintable(QStringList((expected - actual).values()).join(' ')));
    // Collects the names of the GCC and tool-chain options by running through their ids from 0 up
    // to the count.
    Keys layerKeys;
    for (int id = 0; id < gccOptionCount; ++id)
        layerKeys.insert(tree.system->option(GccOption(id))->name());
    for (int id = 0; id < toolchainOptionCount; ++id) {
        // An id may have no definition, in which case option() gives null; such ids are skipped
        // before name() is called.
        if (const PropertyClass *definition = tree.system->option(ToolchainOption(id)))
            layerKeys.insert(definition->name());
    }
    // Looks only at the surplus. A key that is neither expected nor one of the two layers' options
    // is accepted as the standard layer's.
    for (const QString &key : actual - expected)
        QVERIFY2(!layerKeys.contains(key), qPrintable(key));
    // Checks the switches in both directions, whichever layer defines them. For "Library" both
    // sides must be true, for "Staging" both must be false.
    for (const QString &key : switches)
        QCOMPARE(actual.contains(key), expected.contains(key));
}

// Adding has to be repeatable, because several paths may fill the same set for one element. This
// test asks for a project, not a file as cFiles does.
void tst_PropertySets::addingTwiceChangesNothing()
{
    ToolchainTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    PropertyClassSet set;
    tree.system->addCProperties(project, tree.configuration, set);
    const PropertyClassSet first = set;
    tree.system->addCProperties(project, tree.configuration, set);
    // The sets hold pointers to definitions, so this is stricter than comparing keys: a second
    // definition created under the same name would be noticed here, while keysOf would hide it.
    QVERIFY(set == first);
}

// Runs the tests without any application object, so nothing used here may depend on one or on an
// event loop.
QTEST_APPLESS_MAIN(tst_PropertySets)

#include "tst_propertysets.moc"
