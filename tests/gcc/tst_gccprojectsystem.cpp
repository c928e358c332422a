// The GCC and host project systems: registration of the option properties,
// the reshaped inherited properties, names and tool macros of the tool chain,
// the debugging properties of the host, and the import of linker options.

#include "projectsystems/gcc/gcchostprojectsystem.h"
#include "settings/macros/macropropertyclass.h"

#include <QTest>

#include <memory>

using Type = PropertyClass::Type;

namespace {

// Only makeCross() passes this path, and it passes it unexpanded. makeHost() has no such argument,
// yet inheritedOptionMaps() expects the host to default to the same file with $(StudioDir) already
// replaced.
const QString genericOptions = QStringLiteral("$(StudioDir)/bin/gcc_warning_options.xml");

// The cross tool chain's arguments.
std::unique_ptr<GCCProjectSystem> makeCross(MacroTable *macros)
{
    // The six flags are positional and are the exact opposite of the six in makeHost(), so the
    // tests that build both systems see each flag in both states. When the constructor's
    // parameters change, both helpers have to change together.
    return std::make_unique<GCCProjectSystem>(macros, QString(), QStringLiteral(".elf"), QStringList(),
                                              QStringLiteral("$(StudioDir)/gcc/$(GCCTarget)/bin"), true, true,
                                              false, true, true, false, genericOptions);
}

// The host main window's arguments.
std::unique_ptr<GCCHostProjectSystem> makeHost(MacroTable *macros)
{
    // The system reads the macro table after construction as well: propertyMacros() defines a
    // macro once the host exists and expects it to be used. The table therefore has to outlive the
    // returned system, which is why the tests declare it first.
    return std::make_unique<GCCHostProjectSystem>(macros, QString(), QString(), QStringList(),
                                                  QStringLiteral("$(GCCDIR)"), false, false, true, false, false,
                                                  true);
}

// Reads a property by key, for the "Debug" configuration only. A null element gives the default of
// the definition, which registration() relies on. Macros in the result stay unexpanded, so
// "$(ToolChainDir)/gdb" comes back as written. The key must be a registered one, because
// findPropertyClass() returns null for others.
QString value(ProjectSystem &system, ProjectElement *element, const QString &key)
{
    return system.propertyValue(element, system.findPropertyClass(key), QStringLiteral("Debug"));
}

} // namespace

// Every test function builds its own project systems through makeCross() and makeHost(), so no
// property value passes from one test to the next. Because the class has Q_OBJECT and is defined
// in a .cpp file, the .moc include at the end is needed to build it.
class tst_GccProjectSystem : public QObject
{
    Q_OBJECT

private:
    // Shared by the test functions and handed to the systems by address. No test defines a macro
    // in it; a test that needs one declares a local table, so that the macro cannot leak into
    // later tests or data rows.
    MacroTable m_macros;

    // A solution with one project, owned by the system.
    ProjectElement *addProject(ProjectSystem &system)
    {
        // Builds the solution first and the project below it, because appendChild() is called on
        // an element that the system already holds. The returned pointer does not own the project
        // and is valid only as long as the system lives.
        auto root = system.createElement(QStringLiteral("solution"));
        root->setDisplayName(QStringLiteral("S"));
        root->setResolvedPath(QStringLiteral("/w/s.kwp"));
        // The raw pointer has to be taken before the move on the next line, which leaves root
        // empty. The solution is still needed afterwards as the parent of the project.
        ProjectElement *solution = root.get();
        system.setSolution(std::move(root));
        auto project = system.createElement(QStringLiteral("project"));
        project->setDisplayName(QStringLiteral("P"));
        return solution->appendChild(std::move(project));
    }

private Q_SLOTS:
    void registration();
    void kindSets();
    void buildMacrosAreNotProperties();
    // QTest pairs this slot with inheritedProperties() by the "_data" suffix and runs the test
    // once for each row. Renaming one of the two without the other breaks the link; the same goes
    // for the other pairs below.
    void inheritedProperties_data();
    void inheritedProperties();
    void inheritedOptionMaps();
    void namesOfTheToolChain();
    void toolMacros();
    void toolMacrosLeaveDefinedNamesAlone();
    void propertyMacros_data();
    void propertyMacros();
    void hostDebugProperties_data();
    void hostDebugProperties();
    void hostOnlyProperties();
    void registeredPropertiesOfTheHost();
    void optionMapsInKeyOrder_data();
    void optionMapsInKeyOrder();
    void linkerOptionsToProperties();
    void searchPathAccumulates();
    void unquotedValues();
    void destruction();
};

// Checks that every option id leads to a definition and that looking up the name of that
// definition leads back to it. The fixed values at the end compare defaults that differ between
// the two variants.
void tst_GccProjectSystem::registration()
{
    auto cross = makeCross(&m_macros);
    auto host = makeHost(&m_macros);
    // The casts give both list entries the same pointer type; without them the type of the braced
    // list could not be deduced for the loop.
    for (GCCProjectSystem *system : {static_cast<GCCProjectSystem *>(cross.get()),
                                     static_cast<GCCProjectSystem *>(host.get())}) {
        // Casting the index to GccOption relies on the enumerators running from 0 to
        // gccOptionCount - 1 without gaps.
        for (int index = 0; index < gccOptionCount; ++index) {
            const PropertyClass *definition = system->option(GccOption(index));
            QVERIFY(definition);
            // Pointers are compared, not names. If two options were registered under one name, the
            // lookup could return only one of them, and the comparison would fail for the other.
            QCOMPARE(system->findPropertyClass(definition->name()), definition);
        }
    }
    // Variant defaults reach the registered definitions.
    QCOMPARE(value(*cross, nullptr, "linker_generate_breakpad_symbols"), QStringLiteral("No"));
    QCOMPARE(value(*cross, nullptr, "linker_requires_start_group"), QStringLiteral("Yes"));
    QCOMPARE(value(*cross, nullptr, "linker_use_indirect_files"), QStringLiteral("Yes"));
    QCOMPARE(value(*host, nullptr, "linker_generate_breakpad_symbols"), QStringLiteral("Yes"));
    QCOMPARE(value(*host, nullptr, "linker_requires_start_group"), QStringLiteral("No"));
    QCOMPARE(value(*host, nullptr, "linker_use_indirect_files"), QStringLiteral("No"));
}

// Compares the membership in the per-kind sets with the rows of GccOptionProperties, then checks a
// few memberships by hand. The loop only shows that the system agrees with the table; a mistake in
// the table itself can show up only in the fixed checks.
void tst_GccProjectSystem::kindSets()
{
    auto cross = makeCross(&m_macros);
    const auto in = [&](const char *key, int kind) {
        return cross->inKindProperties(cross->findPropertyClass(QString::fromLatin1(key)), kind);
    };
    // Each option joins exactly the kinds of its row.
    for (int index = 0; index < gccOptionCount; ++index) {
        const GccOption id = GccOption(index);
        const QList<int> kinds = GccOptionProperties::outputKinds(id);
        // Asks in both directions: an option has to be in each kind its row lists and absent from
        // the others of these five. A missing entry and a surplus one both fail.
        for (int kind : {2, 3, 4, 7, 8})
            QCOMPARE(cross->inKindProperties(cross->option(id), kind), kinds.contains(kind));
    }
    // The two language standards mirror each other: the C one is in kind 2 but not in 3, the C++
    // one in 3 but not in 2.
    QVERIFY(in("gcc_c_language_standard", 2));
    QVERIFY(!in("gcc_c_language_standard", 3));
    QVERIFY(in("gcc_cplusplus_language_standard", 3));
    QVERIFY(!in("gcc_cplusplus_language_standard", 2));
    QVERIFY(in("arm_unwind_tables", 2));
    QVERIFY(!in("arm_unwind_tables", 3));
    QVERIFY(in("arm_instrument_functions", 7));
    QVERIFY(!in("arm_instrument_functions", 2));
    // Kind 7 is left out of this list on purpose of the check: the loop above already compares it
    // with the option's row, while here only the four kinds without the entry point are fixed.
    for (int kind : {2, 3, 4, 8})
        QVERIFY(!in("gcc_entry_point", kind));
    for (int kind : {8, 4, 2, 3, 7})
        QVERIFY(in("gcc_prefix", kind));
    QVERIFY(!in("clang_gcc_toolchain", 8));
}

// The tool macros have definitions of their own, which buildMacroDefinitions() offers, but they
// must not turn up as properties. Otherwise a name such as "GCC" could be looked up like a project
// setting.
void tst_GccProjectSystem::buildMacrosAreNotProperties()
{
    auto cross = makeCross(&m_macros);
    // The order counts, since each name is compared with the definition at the same index.
    const QStringList names = {"GCCPrefix", "GCCTarget", "GCCVersion", "AR",      "GCC",
                               "GPLUSPLUS", "OBJCOPY",   "OBJDUMP",    "RANLIB", "STRIP"};
    // A failed QCOMPARE leaves the test function, so the loop below never calls at() with an index
    // past the end. The cast gives both sides the same type, as QCOMPARE requires.
    QCOMPARE(qsizetype(cross->gccBuildMacros().size()), names.size());
    for (qsizetype index = 0; index < names.size(); ++index) {
        const MacroPropertyClass *definition = cross->gccBuildMacros().at(std::size_t(index)).get();
        QCOMPARE(definition->macroName(), names.at(index));
        QVERIFY(cross->buildMacroDefinitions().contains(definition));
        // Neither spelling may be found: for "AR", both "AR" and "$(AR)" have to return null.
        QVERIFY(!cross->findPropertyClass(names.at(index)));
        QVERIFY(!cross->findPropertyClass("$(" + names.at(index) + ")"));
    }
}

// Lists inherited properties with the default expected in each variant. The first column is the
// lookup key, and the row title serves only for the test output.
void tst_GccProjectSystem::inheritedProperties_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("cross");
    QTest::addColumn<QString>("host"); // null: the standard project system's own default

    // Both defaults are the tool directories passed by makeCross() and makeHost(), with their
    // macros still in place. An expanded path would fail here.
    QTest::newRow("tool-chain directory") << "build_toolchain_directory" << "$(StudioDir)/gcc/$(GCCTarget)/bin"
                                          << "$(GCCDIR)";
    // QString() is null, which inheritedProperties() detects with isNull(). Writing "" instead
    // would give an empty but non-null string, and the test would then expect an empty default.
    QTest::newRow("remove unused symbols") << "build_remove_unused_symbols" << "Yes" << QString();
    QTest::newRow("map file") << "linker_map_file" << "Yes" << "No";
    QTest::newRow("output format") << "linker_output_format" << "None" << "None";
}

// Compares one inherited property in both variants. Where the row has no host value, a plain
// StandardProjectSystem supplies it, so the test follows that default if it changes instead of
// repeating it.
void tst_GccProjectSystem::inheritedProperties()
{
    QFETCH(QString, key);
    QFETCH(QString, cross);
    QFETCH(QString, host);

    auto crossSystem = makeCross(&m_macros);
    auto hostSystem = makeHost(&m_macros);
    StandardProjectSystem standard(&m_macros, QString(), QStringList(), false, QString());
    QVERIFY(crossSystem->findPropertyClass(key));
    QCOMPARE(crossSystem->findPropertyClass(key)->defaultValue(), cross);
    const QString expectedHost = host.isNull() ? standard.findPropertyClass(key)->defaultValue() : host;
    QCOMPARE(hostSystem->findPropertyClass(key)->defaultValue(), expectedHost);

    // Does not depend on the row and is repeated for each. The comparison covers the order of the
    // formats as well as their names.
    const QStringList formats = {"None", "bin", "srec", "hex"};
    QCOMPARE(crossSystem->findPropertyClass(QStringLiteral("linker_output_format"))->choices(), formats);
    QCOMPARE(hostSystem->findPropertyClass(QStringLiteral("linker_output_format"))->choices(), formats);
}

// Checks the option maps that the GCC layer puts on inherited properties, from command line option
// to choice, and then the expanded default of the generic options file.
void tst_GccProjectSystem::inheritedOptionMaps()
{
    auto cross = makeCross(&m_macros);
    // Returns the option map for a key. The dynamic_cast gives null both for an unknown key and
    // for a definition without an option map; the placeholder map returned then equals none of the
    // expected ones, so the test fails instead of reading through a null pointer.
    const auto map = [&](const char *key) {
        const auto *definition =
            dynamic_cast<const ProjectPropertyClass *>(cross->findPropertyClass(QString::fromLatin1(key)));
        return definition ? definition->optionMap() : QMap<QString, QString>{{"missing", "missing"}};
    };
    using Map = QMap<QString, QString>;
    // The extra parentheses around Map{...} are needed: the preprocessor does not treat braces as
    // grouping and would split the macro argument at the commas inside them. Whole maps are
    // compared, so an additional option fails too.
    QCOMPARE(map("cpp_enable_exceptions"), (Map{{"-fexceptions", "Yes"}, {"-fno-exceptions", "No"}}));
    QCOMPARE(map("cpp_enable_rtti"), (Map{{"-frtti", "Yes"}, {"-fno-rtti", "No"}}));
    QCOMPARE(map("build_generate_dependency_file"), (Map{{"-MD", "Yes"}, {"-MMD", "User Header Files Only"}}));

    // The generic options file default is the expanded path.
    MacroTable macros;
    // Defined before the host is built, so the macro is there even if the constructor is what
    // expands the path. The table is local to keep m_macros free of StudioDir.
    macros.setSystemMacro(QStringLiteral("StudioDir"), QStringLiteral("/opt/studio"));
    auto expanded = makeHost(&macros);
    QCOMPARE(expanded->findPropertyClass(QStringLiteral("build_generic_options_file_name"))->defaultValue(),
             QStringLiteral("/opt/studio/bin/gcc_warning_options.xml"));
}

// Covers the fixed answers about file names, platform and front end. Most calls pass a null
// element and an empty configuration, so these methods have to work without a project.
void tst_GccProjectSystem::namesOfTheToolChain()
{
    auto cross = makeCross(&m_macros);
    auto host = makeHost(&m_macros);
    ProjectElement *project = addProject(*host);
    // The two extensions are the ones given to the constructors, ".elf" for the cross system and
    // an empty string for the host.
    QCOMPARE(cross->executableFileExtension(nullptr, QString()), QStringLiteral(".elf"));
    QCOMPARE(host->executableFileExtension(project, QStringLiteral("Debug")), QString());
    for (GCCProjectSystem *system : {static_cast<GCCProjectSystem *>(cross.get()),
                                     static_cast<GCCProjectSystem *>(host.get())}) {
        QCOMPARE(system->objectFileExtension(nullptr, QString()), QStringLiteral(".o"));
        QCOMPARE(system->libraryFileExtension(nullptr, QString()), QStringLiteral(".a"));
        QCOMPARE(system->defaultPlatformName(nullptr, QString()), QStringLiteral("MacOS"));
        QCOMPARE(system->platformName(nullptr, QStringLiteral("Debug")), QStringLiteral("MacOS"));
        QCOMPARE(system->targetCode(nullptr, QString()), 16);
        QVERIFY(system->linkerSymbolDefinitions(nullptr, QString()).isEmpty());
        // The list starts with one entry to show that driverArguments() succeeds and leaves the
        // list as it was, neither adding to it nor clearing it.
        QStringList arguments{QStringLiteral("-c")};
        QVERIFY(system->driverArguments(nullptr, QString(), OutputKind::CompileC, QStringLiteral("a.o"), arguments,
                                        nullptr));
        QCOMPARE(arguments, QStringList{QStringLiteral("-c")});
        QVERIFY(system->platformUpToDate(nullptr, QString(), QDateTime(), nullptr));
        QVERIFY(system->usesGccFrontEnd(nullptr, QString()));
        QVERIFY(system->usesRanlib(nullptr, QString()));
        QVERIFY(system->usesModuleMapper(nullptr, QString()));
    }
    QVERIFY(host->isHostProjectSystem());
    QVERIFY(!cross->isHostProjectSystem());
    // $(EXE) expands to nothing on the host.
    QCOMPARE(host->expandBuildMacros(project, QStringLiteral("a$(EXE)b"), QStringLiteral("Debug")),
             QStringLiteral("ab"));
}

// Follows the tool paths from the properties to the macros. Each path is the expanded tool
// directory, a slash, the prefix and the tool name.
void tst_GccProjectSystem::toolMacros()
{
    auto cross = makeCross(&m_macros);
    ProjectElement *project = addProject(*cross);
    const QString configuration = QStringLiteral("Debug");
    // $(Sub) is defined nowhere but in the map that is passed to addToolMacros(), so the directory
    // comes out right only if the entries of that map take part in the expansion.
    cross->setPropertyValue(project, cross->findPropertyClass(QStringLiteral("build_toolchain_directory")),
                            configuration, QStringLiteral("/opt/tc/$(Sub)"));
    cross->setPropertyValue(project, cross->option(GccOption::Prefix), configuration,
                            QStringLiteral("arm-none-eabi-"));
    cross->setPropertyValue(project, cross->option(GccOption::UseClangNotGcc), configuration,
                            QStringLiteral("Yes"));

    // The map is both input and output: it brings Sub along and receives the tool macros.
    MacroMap macros{{QStringLiteral("Sub"), QStringLiteral("bin")}};
    cross->addToolMacros(project, configuration, macros);
    // "/opt/tc/$(Sub)" becomes "/opt/tc/bin"; with "/", "arm-none-eabi-" and "clang" that makes
    // the expected path. The clang setting changes only the two compilers, while ar, objcopy and
    // the others keep their names.
    QCOMPARE(macros.value("GCC"), QStringLiteral("/opt/tc/bin/arm-none-eabi-clang"));
    QCOMPARE(macros.value("GPLUSPLUS"), QStringLiteral("/opt/tc/bin/arm-none-eabi-clang++"));
    QCOMPARE(macros.value("AR"), QStringLiteral("/opt/tc/bin/arm-none-eabi-ar"));
    QCOMPARE(macros.value("OBJCOPY"), QStringLiteral("/opt/tc/bin/arm-none-eabi-objcopy"));
    QCOMPARE(macros.value("OBJDUMP"), QStringLiteral("/opt/tc/bin/arm-none-eabi-objdump"));
    QCOMPARE(macros.value("RANLIB"), QStringLiteral("/opt/tc/bin/arm-none-eabi-ranlib"));
    QCOMPARE(macros.value("STRIP"), QStringLiteral("/opt/tc/bin/arm-none-eabi-strip"));

    // Any value other than "Yes" selects GCC.
    cross->setPropertyValue(project, cross->option(GccOption::UseClangNotGcc), configuration,
                            QStringLiteral("yes"));
    // A new map is required. addToolMacros() keeps names that are already present, so the first
    // map would still answer with the clang paths.
    MacroMap gcc{{QStringLiteral("Sub"), QStringLiteral("bin")}};
    cross->addToolMacros(project, configuration, gcc);
    QCOMPARE(gcc.value("GCC"), QStringLiteral("/opt/tc/bin/arm-none-eabi-gcc"));
    QCOMPARE(gcc.value("GPLUSPLUS"), QStringLiteral("/opt/tc/bin/arm-none-eabi-g++"));
}

// A tool macro that is already defined, either in the map or as a global macro, is not replaced;
// the remaining ones are still filled in.
void tst_GccProjectSystem::toolMacrosLeaveDefinedNamesAlone()
{
    MacroTable macros;
    macros.setGlobalMacro(QStringLiteral("OBJCOPY"), QStringLiteral("/usr/bin/objcopy"));
    auto host = makeHost(&macros);
    ProjectElement *project = addProject(*host);
    // Overrides the "$(GCCDIR)" default with an empty directory. Path and prefix are then both
    // empty, and only the slash and the tool name remain, as in "/g++".
    host->setPropertyValue(project, host->findPropertyClass(QStringLiteral("build_toolchain_directory")),
                           QStringLiteral("Debug"), QString());
    MacroMap map{{QStringLiteral("GCC"), QStringLiteral("mine")}};
    host->addToolMacros(project, QStringLiteral("Debug"), map);
    QCOMPARE(map.value("GCC"), QStringLiteral("mine"));
    // The globally defined name gets no entry at all; it is not copied into the map with its
    // global value either.
    QVERIFY(!map.contains(QStringLiteral("OBJCOPY")));
    // An empty tool directory and the default prefix (an empty GCCPREFIX).
    QCOMPARE(map.value("GPLUSPLUS"), QStringLiteral("/g++"));
    QCOMPARE(map.value("STRIP"), QStringLiteral("/strip"));
}

void tst_GccProjectSystem::propertyMacros_data()
{
    QTest::addColumn<QString>("globalTarget"); // empty: none
    QTest::addColumn<QString>("expected");

    // With Arch set to "arm", "$(Arch)-none-eabi" gives "arm-none-eabi" and "gcc-$(Arch)-" gives
    // "gcc-arm-". The version holds no macro and stays "13.2".
    QTest::newRow("from the properties") << "" << "arm-none-eabi|gcc-arm-|13.2";
    // Only GCCTarget is defined globally, so only the first part changes. The prefix and the
    // version still come from the properties.
    QTest::newRow("a global macro wins") << "riscv" << "riscv|gcc-arm-|13.2";
}

// "$(GCCPrefix)", "$(GCCTarget)" and "$(GCCVersion)" in a value of the host
// project system expand to the expanded properties.
void tst_GccProjectSystem::propertyMacros()
{
    QFETCH(QString, globalTarget);
    QFETCH(QString, expected);

    // A table for each row keeps the global GCCTarget of one row out of the others and out of the
    // tests that follow.
    MacroTable macros;
    if (!globalTarget.isEmpty())
        macros.setGlobalMacro(QStringLiteral("GCCTarget"), globalTarget);
    auto host = makeHost(&macros);
    ProjectElement *project = addProject(*host);
    const QString configuration = QStringLiteral("Debug");
    // The property values contain a macro themselves, so expanding $(GCCPrefix) takes two levels:
    // first to the property, then $(Arch) inside it.
    host->setPropertyValue(project, host->option(GccOption::Prefix), configuration, QStringLiteral("gcc-$(Arch)-"));
    host->setPropertyValue(project, host->option(GccOption::Target), configuration,
                           QStringLiteral("$(Arch)-none-eabi"));
    host->setPropertyValue(project, host->option(GccOption::Version), configuration, QStringLiteral("13.2"));
    // Defined only after the host was built and the properties were stored. The expected text
    // appears only if the table is read at the time of the expansion.
    macros.setGlobalMacro(QStringLiteral("Arch"), QStringLiteral("arm"));
    QCOMPARE(host->expandBuildMacros(project, QStringLiteral("$(GCCTarget)|$(GCCPrefix)|$(GCCVersion)"),
                                     configuration),
             expected);

    // A value the map holds already stays.
    MacroMap map{{QStringLiteral("GCCVersion"), QStringLiteral("mine")}};
    host->addToolMacros(project, configuration, map);
    QCOMPARE(map.value(QStringLiteral("GCCVersion")), QStringLiteral("mine"));
}

// Spells out the complete definition of each debugging property of the host. The texts are
// compared word for word, so a change to a title or help text in the project system has to be
// repeated here.
void tst_GccProjectSystem::hostDebugProperties_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("help");

    const QStringList yesNo = {"No", "Yes"};
    const char *debugger = "Debugger Options";
    const char *remote = "Remote Debug Options";
    // Numbers the rows in the order of the row() calls, and the test casts the number to
    // HostDebugOption. The calls must therefore keep the order of the enumerators; a row inserted
    // in the wrong place shifts all the later ones.
    int id = 0;
    auto row = [&](const char *key, Type type, const char *group, const char *title, const char *defaultValue,
                   const QStringList &choices, const char *help) {
        // The key is used twice, as the row title and as a column. The type is stored as an int,
        // matching the column declared above.
        QTest::newRow(key) << id++ << QString::fromLatin1(key) << int(type) << QString::fromLatin1(group)
                           << QString::fromLatin1(title) << QString::fromLatin1(defaultValue) << choices
                           << QString::fromLatin1(help);
    };
    // The default keeps its macro, because definitions are compared unexpanded.
    row("gdb_executable", Type::String, debugger, "GDB Executable", "$(ToolChainDir)/gdb", {},
        "Specifies the GDB executable to use.");
    row("gdb_additional_options", Type::StringList, debugger, "Additional GDB Options", "", {},
        "Specifies additional options to add to the GDB command line.");
    // Boolean properties hold the strings "Yes" and "No", and their choices are listed with "No"
    // first whatever the default is.
    row("debug_run_in_terminal", Type::Boolean, debugger, "Run In Terminal", "Yes", yesNo,
        "Specifies whether program is run in an external terminal. The command line used to start the external "
        "terminal is specified by the 'Environment > Terminal Command Line' environment option.");
    row("load_gdbinit", Type::Boolean, debugger, "Load .gdbinit On Startup", "Yes", yesNo,
        "Specifies whether .gdbinit files should be loaded when GDB starts up.");
    row("gdb_console_output", Type::Boolean, debugger, "Enable GDB Console Output", "Yes", yesNo,
        "Specifies whether to enable GDB console output.");
    row("gdb_debug_output", Type::Boolean, debugger, "Enable GDB Debug Output", "No", yesNo,
        "Specifies whether to enable GDB debug output.");
    row("gdb_pretty_printing", Type::Boolean, debugger, "Enable Pretty Printing", "Yes", yesNo,
        "Specifies whether to enable Python based GDB pretty printing of variables.");
    // The only enumeration among the rows. Its default is the first choice, spelled exactly as in
    // the list.
    row("remote_protocol", Type::Enumeration, remote, "Remote Protocol", "SSH + GDB Server",
        {"SSH + GDB Server", "GDB Server"}, "Specifies the protocol to use for remote debugging.");
    row("remote_target", Type::String, remote, "Remote Target", "", {},
        "Specifies the remote target device. If you are using the 'SSH + GDB Server' protocol, this is the "
        "destination string passed to ssh. If you are using the 'GDB Server' protocol, this the medium parameter "
        "passed to the gdb target remote command.");
    row("remote_ssh_additional_options", Type::StringList, remote, "SSH Additional Options", "", {},
        "Specifies additional SSH options to use when remote debugging using the 'SSH + GDB Server' protocol.");
    row("remote_ssh_executable", Type::String, remote, "SSH Executable", "ssh", {},
        "Specifies the SSH executable to use when remote debugging using the 'SSH + GDB Server' protocol.");
    row("remote_gdbserver_executable", Type::String, remote, "GDB Server Executable", "gdbserver", {},
        "Specifies the remote gdbserver executable to use when remote debugging using the 'SSH + GDB Server' "
        "protocol.");
    row("remote_executable", Type::String, remote, "Remote Executable File Name", "$(TargetPath)", {},
        "Specifies the location of the program being debugged on the remote machine when using the 'SSH + GDB "
        "Server' protocol. The default value of $(TargetPath) expands to the absolute path of the executable on "
        "the local machine so if the file is mounted at the same location on the remote machine, this value does "
        "not need to change.");
    row("remote_sysroot", Type::String, remote, "Remote SysRoot", "", {},
        "Specifies the remote directory containing the target libraries.");
    row("local_sysroot", Type::String, remote, "Local SysRoot", "", {},
        "Specifies the local directory containing the target libraries. Setting this can significantly speed up "
        "remote debugging as it means the debugger doesn't need to copy the debug information from the remote "
        "machine.");
}

// Compares one definition with its row, field by field, and then checks how it is registered:
// found by its key, but in none of the per-kind sets.
void tst_GccProjectSystem::hostDebugProperties()
{
    QFETCH(int, id);
    QFETCH(QString, key);
    QFETCH(int, type);
    QFETCH(QString, group);
    QFETCH(QString, title);
    QFETCH(QString, defaultValue);
    QFETCH(QStringList, choices);
    QFETCH(QString, help);

    auto host = makeHost(&m_macros);
    const PropertyClass *definition = host->debugOption(HostDebugOption(id));
    // A throwaway definition with the same group text. Its page() and group() show what
    // PropertyClass makes of that text, so the test need not repeat the rule.
    const PropertyClass category(QStringLiteral("x"), PropertyClass::String, QStringLiteral("Debug"), group,
                                 QString(), QString(), QString(), 0);
    QCOMPARE(definition->name(), key);
    QCOMPARE(definition->type(), type);
    QCOMPARE(definition->page(), category.page());
    QCOMPARE(definition->group(), category.group());
    QCOMPARE(definition->shortDescription(), title);
    QCOMPARE(definition->defaultValue(), defaultValue);
    QCOMPARE(definition->choices(), choices);
    QCOMPARE(definition->description(), help);
    QCOMPARE(definition->order(), 0);
    // These are plain definitions without an option map. The search in optionMapsInKeyOrder() uses
    // the same cast and passes over definitions of this sort, so they cannot claim a compiler
    // option.
    QVERIFY(!dynamic_cast<const ProjectPropertyClass *>(definition));
    QCOMPARE(host->findPropertyClass(key), definition);
    // In no per-kind set.
    for (int kind = 0; kind < StandardProjectSystem::outputKindCount; ++kind)
        QVERIFY(!host->inKindProperties(definition, kind));
}

// The debugging properties belong to the host variant alone; the cross system must not know their
// keys. The values read through a project with nothing set are the defaults, with macros
// unexpanded.
void tst_GccProjectSystem::hostOnlyProperties()
{
    auto cross = makeCross(&m_macros);
    auto host = makeHost(&m_macros);
    QVERIFY(host->findPropertyClass(QStringLiteral("gdb_pretty_printing")));
    QVERIFY(!cross->findPropertyClass(QStringLiteral("gdb_pretty_printing")));
    ProjectElement *project = addProject(*host);
    QCOMPARE(value(*host, project, "remote_protocol"), QStringLiteral("SSH + GDB Server"));
    QCOMPARE(value(*host, project, "gdb_executable"), QStringLiteral("$(ToolChainDir)/gdb"));
}

void tst_GccProjectSystem::registeredPropertiesOfTheHost()
{
    auto host = makeHost(&m_macros);
    // Asked through the standard project system, the host answers the
    // standard layer's host-side four and its own fifteen.
    StandardProjectSystem *standard = host.get();
    // The set starts with one of the host's own fifteen, so the total shows that the call adds to
    // the set and does not count this one again.
    PropertyClassSet properties{host->debugOption(HostDebugOption::RemoteTarget)};
    // Called through the base class pointer, so the host's part arrives only if the call is
    // dispatched to its override. Element and configuration may be empty here.
    standard->addRegisteredProperties(nullptr, QString(), properties);
    QCOMPARE(int(properties.size()), 4 + 15); // the one already there kept once
    QVERIFY(properties.count(host->debugOption(HostDebugOption::GdbExecutable)));
    QVERIFY(properties.count(host->debugOption(HostDebugOption::LocalSysroot)));
    for (const char *key : {"debug_command_arguments", "debug_working_directory", "debug_html_watch",
                            "debug_terminal_log_file"})
        QVERIFY2(properties.count(host->findPropertyClass(QLatin1String(key))), key);
}

// Each row names an option, the key of the definition that has to claim it and the choice it
// stands for. Several options may share a choice: "-g" and "-g1" both mean "Level 1".
void tst_GccProjectSystem::optionMapsInKeyOrder_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("key"); // empty: no definition takes the option
    QTest::addColumn<QString>("choice");

    QTest::newRow("-g") << "-g" << "gcc_debugging_level" << "Level 1";
    QTest::newRow("-g1") << "-g1" << "gcc_debugging_level" << "Level 1";
    QTest::newRow("-g0") << "-g0" << "gcc_debugging_level" << "None";
    QTest::newRow("-g3") << "-g3" << "gcc_debugging_level" << "Level 3";
    QTest::newRow("-fno-asynchronous-unwind-tables") << "-fno-asynchronous-unwind-tables" << "arm_unwind_tables"
                                                     << "No";
    QTest::newRow("-fno-unwind-tables") << "-fno-unwind-tables" << "arm_unwind_tables" << "No";
    // The C and C++ standards share the "-std=" prefix, so the value decides between them:
    // "gnu++17" goes to the C++ property and "c99" to the C one.
    QTest::newRow("-std=gnu++17") << "-std=gnu++17" << "gcc_cplusplus_language_standard" << "gnu++17";
    QTest::newRow("-std=c99") << "-std=c99" << "gcc_c_language_standard" << "c99";
    QTest::newRow("-Oz") << "-Oz" << "gcc_optimization_level" << "Optimize For More Size";
    QTest::newRow("-fexceptions") << "-fexceptions" << "cpp_enable_exceptions" << "Yes";
    QTest::newRow("-fno-rtti") << "-fno-rtti" << "cpp_enable_rtti" << "No";
    QTest::newRow("-MMD") << "-MMD" << "build_generate_dependency_file" << "User Header Files Only";
    QTest::newRow("-gpubnames") << "-gpubnames" << "gcc_dwarf_generate_pubnames" << "Yes";
    QTest::newRow("-fdata-sections") << "-fdata-sections" << "gcc_data_sections" << "Yes";
    QTest::newRow("-fno-builtin") << "-fno-builtin" << "arm_use_builtins" << "No";
    QTest::newRow("-ftls-model=local-exec") << "-ftls-model=local-exec" << "gcc_tls_model" << "Local-Exec";
    QTest::newRow("-fdiagnostics-color=never") << "-fdiagnostics-color=never" << "compiler_color_diagnostics"
                                               << "No";
    QTest::newRow("-fmessage-length=0") << "-fmessage-length=0" << "compiler_set_message_length_to_zero" << "Yes";
    // From here on nothing may claim the option. "-std=None" in particular must not be matched,
    // although it has the form of a language standard.
    QTest::newRow("-std=None") << "-std=None" << "" << "";
    QTest::newRow("-Wall") << "-Wall" << "" << "";
    QTest::newRow("-gdwarf-6") << "-gdwarf-6" << "" << "";
}

// The import of command lines gives an option to the first definition in key
// order whose option map knows it; every option of the list above must land
// where the option tables put it, whatever else the property table holds.
void tst_GccProjectSystem::optionMapsInKeyOrder()
{
    QFETCH(QString, option);
    QFETCH(QString, key);
    QFETCH(QString, choice);

    auto cross = makeCross(&m_macros);
    QString foundKey;
    QString foundChoice;
    const auto &table = cross->propertyTable();
    // Walks the table in key order and stops at the first hit, since a found key ends the loop. A
    // new property whose key sorts earlier and whose map holds the same option would take it over
    // and fail the row.
    for (auto it = table.cbegin(); it != table.cend() && foundKey.isEmpty(); ++it) {
        const auto *withMap = dynamic_cast<const ProjectPropertyClass *>(it.value());
        if (withMap && withMap->optionMap().contains(option)) {
            foundKey = it.key();
            foundChoice = withMap->choiceForOption(option);
        }
    }
    // Without a hit both strings are still null. Qt treats a null and an empty string as equal, so
    // they match the "" of the last rows.
    QCOMPARE(foundKey, key);
    QCOMPARE(foundChoice, choice);
}

void tst_GccProjectSystem::linkerOptionsToProperties()
{
    auto cross = makeCross(&m_macros);
    ProjectElement *project = addProject(*cross);
    const QString configuration = QStringLiteral("Debug");
    // Mixes the accepted forms: value in the same entry, value in the next entry ("-T", "link.ld")
    // and value in quotes. "-lm" stands for an option that this import does not take.
    QStringList options = {"-Wl,-Map=out.map", "-lm", "-T", "link.ld", "--target=arm-none-eabi",
                           "--multi-lib-config=\"m.yaml\"", "--gcc-toolchain=/opt/gcc", "-L", "\"/lib dir\""};
    QVERIFY(cross->importToolChainOptions(project, configuration, options));
    // Entries that were taken are emptied, not removed, so the list keeps its nine entries and
    // positions stay valid. For "-T" and "-L" the value entry is emptied along with the option.
    QCOMPARE(options, (QStringList{"", "-lm", "", "", "", "", "", "", ""}));
    QCOMPARE(value(*cross, project, "linker_map_file_name"), QStringLiteral("out.map"));
    QCOMPARE(value(*cross, project, "linker_map_file"), QStringLiteral("Yes"));
    // One option sets two properties: the file name and the switch that makes the link use it.
    QCOMPARE(value(*cross, project, "link_linker_script_file"), QStringLiteral("link.ld"));
    QCOMPARE(value(*cross, project, "link_use_linker_script_file"), QStringLiteral("Yes"));
    QCOMPARE(value(*cross, project, "gcc_target"), QStringLiteral("arm-none-eabi"));
    // The quotes around the value are removed, as they are for the search path below.
    QCOMPARE(value(*cross, project, "clang_multi_lib_config"), QStringLiteral("m.yaml"));
    QCOMPARE(value(*cross, project, "clang_gcc_toolchain"), QStringLiteral("/opt/gcc"));
    QCOMPARE(value(*cross, project, "arm_linker_search_path"), QStringLiteral("/lib dir"));

    // Only a target: taken, but the answer stays false.
    QStringList target = {"--target=x86_64-linux-gnu"};
    // The return value alone does not tell whether anything was consumed; the emptied entry does.
    // The new target also replaces "arm-none-eabi" from the first import.
    QVERIFY(!cross->importToolChainOptions(project, configuration, target));
    QCOMPARE(target, QStringList{""});
    QCOMPARE(value(*cross, project, "gcc_target"), QStringLiteral("x86_64-linux-gnu"));
}

// The search path is a list that grows with each "-L", unlike the target, where the last value
// wins. The later steps check how the entries of solution and project are combined.
void tst_GccProjectSystem::searchPathAccumulates()
{
    auto host = makeHost(&m_macros);
    ProjectElement *project = addProject(*host);
    QStringList options = {"-L", "one", "-Ltwo"};
    QVERIFY(host->importToolChainOptions(project, QStringLiteral("Debug"), options));
    QCOMPARE(value(*host, project, "arm_linker_search_path"), QStringLiteral("one;two"));

    // Inherited entries are not stored again on the project.
    ProjectElement *solution = host->solution();
    // Stored on the solution under "Common", yet visible when a project below it is read for
    // "Debug".
    host->setPropertyValue(solution, host->option(GccOption::LinkerSearchPath), QStringLiteral("Common"),
                           QStringLiteral("/sol"));
    ProjectElement *second = solution->appendChild(host->createElement(QStringLiteral("project")));
    QStringList more = {"-L/own"};
    QVERIFY(host->importToolChainOptions(second, QStringLiteral("Debug"), more));
    // The solution contributes "/sol" and the import adds "/own". Had the import stored the
    // inherited entry too, "/sol" would appear twice.
    QCOMPARE(value(*host, second, "arm_linker_search_path"), QStringLiteral("/sol;/own"));
    // The project's "Common" value and its "Debug" value are both read.
    host->setPropertyValue(second, host->option(GccOption::LinkerSearchPath), QStringLiteral("Common"),
                           QStringLiteral("/common"));
    QStringList again = {"-L/again"};
    QVERIFY(host->importToolChainOptions(second, QStringLiteral("Debug"), again));
    // The order goes from the outside in: solution, then the project's "Common", then its "Debug"
    // entries in the order of import. "/common" therefore precedes "/own", although it was set
    // later.
    QCOMPARE(value(*host, second, "arm_linker_search_path"), QStringLiteral("/sol;/common;/own;/again"));

    QString explicitValue;
    // True because the first project has a value of its own. The text returned is nevertheless the
    // combined one, including the entry that the solution received after the import.
    QVERIFY(host->propertyValueIfSet(project, host->option(GccOption::LinkerSearchPath), QStringLiteral("Debug"),
                                     explicitValue));
    QCOMPARE(explicitValue, QStringLiteral("/sol;one;two")); // the solution's entry comes first
    QVERIFY(!host->propertyValueIfSet(project, host->option(GccOption::Prefix), QStringLiteral("Debug"),
                                      explicitValue));
    // On a false answer the out parameter is still written: it now holds the default of the prefix
    // instead of the search path from the call before.
    QCOMPARE(explicitValue, QStringLiteral("$(GCCPREFIX:)"));
}

void tst_GccProjectSystem::unquotedValues()
{
    auto cross = makeCross(&m_macros);
    ProjectElement *project = addProject(*cross);
    const QString configuration = QStringLiteral("Debug");
    // Quotes are removed only as a pair. A lone opening quote, as in the next call, is taken as
    // part of the name. Each call replaces the script file set before it.
    cross->setLinkerScriptFromOption(project, configuration, QStringLiteral("\"my link.ld\""));
    QCOMPARE(value(*cross, project, "link_linker_script_file"), QStringLiteral("my link.ld"));
    cross->setLinkerScriptFromOption(project, configuration, QStringLiteral("\"half.ld"));
    QCOMPARE(value(*cross, project, "link_linker_script_file"), QStringLiteral("\"half.ld"));
    cross->setMapFileFromOption(project, configuration, QStringLiteral("\"a b.map\""));
    QCOMPARE(value(*cross, project, "linker_map_file_name"), QStringLiteral("a b.map"));
}

void tst_GccProjectSystem::destruction()
{
    // Runs under the sanitizers: every definition freed once, none read after.
    for (int round = 0; round < 2; ++round) {
        auto cross = makeCross(&m_macros);
        auto host = makeHost(&m_macros);
        addProject(*cross);
        addProject(*host);
    }
    // Holds the host through a pointer to its base class, so reset() destroys the derived object
    // by way of the base. That needs a virtual destructor.
    std::unique_ptr<GCCProjectSystem> base = makeHost(&m_macros);
    base.reset();
    QVERIFY(!base);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(tst_GccProjectSystem)

#include "tst_gccprojectsystem.moc"
