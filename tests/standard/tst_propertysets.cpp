// Which property definitions apply to an element: every project type for a
// target and a host project system, C++ detection, the linker script switch,
// the lists of a tool property file, and the per-tool collections.

#include "standardtree.h"

#include "project/propertyclass.h"

#include <QTest>

#include <algorithm>

namespace {

// Compares the property definitions a project system collects with lists of keys written out by
// hand. SetsTree supplies a system that is a target or a host, TypedProject puts a typed project
// with source files into it, and keysOf flattens the resulting set into sorted keys. The expected
// side is built from small functions, one for each tool, which expectedKeys joins by project type
// and passes through sorted to drop the overlaps. Both sides must be sorted the same way before
// they are compared. Further tests call single tool collections directly or ask twice to see that
// nothing is added again.
const QString common = QStringLiteral("Common");
// The build has to define the macro as a string literal, since QStringLiteral makes its data at
// compile time.
const QString dataDir = QStringLiteral(TESSARY_TEST_DATA);
// Built from dataDir, so it must stay below it: constants in one source file are initialized in
// the order they are written.
const QString toolFile = dataDir + QStringLiteral("/bin/tool_lists.xml");

// A standard project system that may answer as a host system.
class SetsSystem : public StandardProjectSystem
{
public:
    SetsSystem(MacroTable *macros, bool host, const QString &genericOptionsFile)
        : StandardProjectSystem(macros, QString(), QStringList(), false, genericOptionsFile), m_host(host)
    {
    }
    bool isHostProjectSystem() const override { return m_host; }

private:
    // Set after the base constructor has run, and a virtual call made during that constructor
    // would not reach the override anyway. The host answer therefore counts only for calls on the
    // finished system.
    bool m_host;
};

struct SetsTree : SolutionBuilder
{
    // Declared before the system, which is given its address; members are destroyed in reverse
    // order, so the table also outlives the system.
    StudioMacros macros{QString()};
    SetsSystem system;

    explicit SetsTree(bool host = false, const QString &genericOptionsFile = QString())
        : system(&macros, host, genericOptionsFile)
    {
        // Has to wait for the constructor body, because the SolutionBuilder base is constructed
        // before the system member exists.
        start(system);
    }
};

// The keys of a set, sorted; the two build_output_file_name definitions are
// told apart by what their default file name ends in.
QStringList keysOf(const PropertyClassSet &set)
{
    QStringList keys;
    for (const PropertyClass *definition : set) {
        QString key = definition->name();
        // Two definitions share this name, so the name alone could not show that a library got the
        // executable's one. A default value containing "$(LIB)" gives
        // "build_output_file_name:lib", anything else gives "build_output_file_name:exe".
        if (key == QLatin1String("build_output_file_name"))
            key += definition->defaultValue().contains(QLatin1String("$(LIB)")) ? QStringLiteral(":lib")
                                                                               : QStringLiteral(":exe");
        // Duplicates are kept on purpose of the comparison: two separate definitions with one key
        // give two entries, while the expected list has one, and the test fails.
        keys.append(key);
    }
    keys.sort();
    return keys;
}

// Puts an expected list into the form keysOf gives. Repeats are dropped because the lists overlap
// by design, as when the C and C++ keys both bring in the shared compile keys.
QStringList sorted(QStringList keys)
{
    keys.sort();
    keys.removeDuplicates();
    return keys;
}

// ---- the expected collections, written out key by key

QStringList preprocessor(int sourceKind)
{
    const QStringList families{"c_preprocessor_definitions", "c_preprocessor_undefinitions",
                               "c_user_include_directories", "c_include_files", "c_macros_files"};
    // Indexed by sourceKind: 0 for no particular language, 1 for assembler, 2 for C, 3 for C++.
    // The order must match the numbers passed by the callers, and a value above 3 would run past
    // the list.
    const QStringList suffixes{"", "_asm_only", "_c_only", "_cpp_only"};
    QStringList keys;
    for (const QString &family : families) {
        keys << family;
        // Kind 0 gives the five plain keys. Kind 2 gives ten, for example c_include_files together
        // with c_include_files_c_only. Without this test kind 0 would add every family twice, as
        // its suffix is empty.
        if (sourceKind > 0)
            keys << family + suffixes.at(sourceKind);
    }
    return keys;
}

// Keys shared by the assembler (1), C (2) and C++ (3), on top of which each tool's function adds
// its own. For a target without a tool file, kind 1 gives 30 keys, kind 2 gives 36 and kind 3
// gives 38.
QStringList compile(int sourceKind, bool host, bool tools)
{
    QStringList keys = preprocessor(sourceKind);
    keys << "c_system_include_directories" << "c_undefine_all_preprocessor_definitions" << "c_ignore_includes"
         << "build_treat_warnings_as_errors" << "build_suppress_warnings" << "build_debug_information"
         << "build_quietly";
    // The six default section names are expected for target systems only, so a host list is
    // shorter by six for each source kind.
    if (!host)
        keys << "default_code_section" << "default_data_section" << "default_zeroed_section"
             << "default_const_section" << "default_vector_section" << "default_isr_section";
    keys << "compile_pre_build_command" << "compile_pre_build_command_output_file_name"
         << "compile_pre_build_command_wd" << "compile_post_build_command" << "compile_post_build_command_wd"
         << "build_generate_dependency_file" << "build_dependency_file_name";
    // The assembler stops here, before the analysis keys, the listing file and
    // tool_compiler_option. Keys added below this line reach C and C++ only.
    if (sourceKind == 1)
        return keys;
    keys << "clang_tidy_checks_c" << "analyze_after_compile" << "c_files_are_cpp" << "analyze_command"
         << "analyze_command_c_options" << "asm_generate_listing_file";
    // C++ gets these in addition to the C variants above, not in place of them.
    if (sourceKind == 3)
        keys << "clang_tidy_checks_cpp" << "analyze_command_cpp_options";
    // One key for both languages; the callers add their own tool_c_option or tool_cpp_option
    // beside it.
    if (tools)
        keys << "tool_compiler_option";
    return keys;
}

QStringList cKeys(bool host, bool tools)
{
    QStringList keys{"c_additional_options", "c_additional_options_from_file", "c_only_additional_options",
                     "c_only_additional_options_from_file", "c_enforce_ansi_checking"};
    keys << compile(2, host, tools);
    if (tools)
        keys << "tool_c_option";
    return keys;
}

// The ANSI checking key of the C list is absent here, and is_cpp_project is absent there. The
// perTool rows check both differences one at a time.
QStringList cppKeys(bool host, bool tools)
{
    QStringList keys{"c_additional_options", "c_additional_options_from_file", "cpp_only_additional_options",
                     "cpp_only_additional_options_from_file", "cpp_enable_exceptions", "cpp_enable_rtti",
                     "is_cpp_project"};
    keys << compile(3, host, tools);
    if (tools)
        keys << "tool_cpp_option";
    return keys;
}

QStringList assemblerKeys(bool host, bool tools)
{
    QStringList keys{"asm_additional_options", "asm_additional_options_from_file"};
    keys << compile(1, host, tools);
    if (tools)
        keys << "tool_asm_option";
    return keys;
}

// manualScript stands for link_use_linker_script_file being "Yes". It defaults to false because
// the project type tests leave that property unset, and it has no effect when host is true.
QStringList linkerKeys(bool host, bool tools, bool manualScript = false)
{
    QStringList keys{"link_dependent_projects", "link_include_standard_libraries",
                     "link_standard_libraries_directory", "linker_additional_files", "linker_additional_options",
                     "linker_additional_options_from_file", "linker_output_format"};
    if (!host) {
        keys << "linker_memory_map_file" << "linker_memory_map_macros" << "linker_map_file"
             << "linker_map_file_name";
        // The two modes exclude each other: a manual script brings in one key, and otherwise two
        // section placement keys take its place. A target's manual list is thus one key shorter.
        if (manualScript)
            keys << "link_linker_script_file";
        else
            keys << "linker_section_placement_file" << "linker_section_placement_macros";
        keys << "linker_section_placements_segments" << "link_use_linker_script_file" << "linker_printf_fmt_level"
             << "linker_printf_fp_enabled" << "linker_printf_wchar_enabled"
             << "linker_printf_width_precision_supported" << "linker_scanf_fmt_level" << "linker_scanf_fp_enabled"
             << "linker_scanf_character_group_matching_enabled" << "linker_pre_build_command";
    }
    keys << "linker_pre_build_command_wd" << "linker_patch_build_command" << "linker_patch_build_command_wd"
         << "linker_post_build_command" << "linker_post_build_command_wd" << "linker_post_build_command_output_file"
         << "link_symbol_definitions" << "linker_keep_symbols" << "inputs_file" << "inputs_order"
         << "delete_intermediate_directory";
    if (tools)
        keys << "tool_linker_option";
    return keys;
}

// The last three keys also belong to linkerKeys. No tool key appears, so selecting a tool property
// set must leave the archiver's collection unchanged.
const QStringList archiverKeys{"archive_post_build_command", "archive_post_build_command_wd", "inputs_file",
                               "inputs_order", "delete_intermediate_directory"};

QStringList debuggingKeys(bool host)
{
    QStringList keys{"debug_command_arguments", "debug_working_directory", "debug_html_watch",
                     "debug_terminal_log_file"};
    // A host keeps just the four keys above; everything below applies to target systems, which end
    // up with 31.
    if (host)
        return keys;
    keys << "debug_leave_target_running" << "debug_threads_script" << "debug_threads_max";
    // The first slot has no number, so the names run debug_additional_load_file, then the same
    // with 1, 2 and 3. Three keys for each of four slots make twelve. Declaring index as QString
    // turns the literals into strings that + can join.
    for (const QString index : {"", "1", "2", "3"})
        keys << "debug_additional_load_file" + index << "debug_additional_load_file_address" + index
             << "debug_additional_load_file_type" + index;
    keys << "debug_start_from_entry_point_symbol" << "debug_entry_point_symbol" << "debug_startup_completion_point"
         << "debug_load_additional_projects" << "debug_dependent_projects" << "debug_additional_configurations"
         << "debug_project_name" << "debug_initial_breakpoint" << "debug_initial_breakpoint_set_option"
         << "debug_cpu_registers_file" << "debug_register_definition_file" << "debug_register_definition_file_type";
    return keys;
}

QStringList debugSymbolPairs()
{
    QStringList keys;
    // Uses the same numbering as the additional load files, with the first pair unnumbered, and
    // gives eight keys.
    for (const QString index : {"", "1", "2", "3"})
        keys << "external_debug_symbols_file_name" + index << "external_debug_symbols_load_address" + index;
    return keys;
}

// Taken as a whole by the types that compile or are built externally. Preprocess, Staging and
// Combining name only the single directory they need.
const QStringList outputLocations{"build_toolchain_directory", "build_output_directory",
                                  "build_intermediate_directory", "build_object_file_name"};
// Holds the C++ entries too, since the externally built types expect the full list whether or not
// the project counts as C++.
const QStringList analysisKeys{"clang_tidy_checks_c",   "clang_tidy_checks_cpp",     "analyze_after_compile",
                               "analyze_command",       "analyze_command_c_options", "analyze_command_cpp_options"};
const QStringList compileCommands{"compile_pre_build_command", "compile_pre_build_command_output_file_name",
                                  "compile_pre_build_command_wd", "compile_post_build_command",
                                  "compile_post_build_command_wd"};

QStringList language(bool host, bool cpp, bool tools)
{
    QStringList keys = cKeys(host, tools);
    // C++ keys join the C keys and do not replace them, because a C++ project can hold C files as
    // well. The shared keys then occur twice until sorted removes them.
    if (cpp)
        keys << cppKeys(host, tools);
    return keys;
}

// Gives the full answer for one project type. The names are compared exactly, so "executable", an
// empty type or "Externally Built" match no branch and expect an empty list. The cpp flag is the
// outcome of C++ detection, not the raw is_cpp_project value.
QStringList expectedKeys(const QString &type, bool host, bool cpp, bool tools)
{
    QStringList keys;
    if (type == "Executable") {
        keys << outputLocations << language(host, cpp, tools) << assemblerKeys(host, tools)
             << linkerKeys(host, tools) << debuggingKeys(host) << "build_output_file_name:exe"
             << "property_groups_file_path" << "add_property_group_includes_defines";
        // For an Executable, the external build and debug symbol keys are expected on a target
        // system only. The externally built type below lists them for hosts too.
        if (!host)
            keys << "external_build_file_name" << "external_load_address" << "external_load_file_type"
                 << debugSymbolPairs() << "external_c_compile_command" << "external_cpp_compile_command"
                 << "external_assemble_command" << "external_link_command" << "external_cpp_link_command"
                 << "external_objects_file_name";
    } else if (type == "Library") {
        keys << outputLocations << language(host, cpp, tools) << assemblerKeys(host, tools) << archiverKeys
             << "build_output_file_name:lib" << "external_c_compile_command" << "external_cpp_compile_command"
             << "external_assemble_command" << "external_archive_command" << "external_objects_file_name";
    } else if (type == "Object file") {
        // An object file has neither an output file name of its own nor linker, archiver or
        // debugging keys.
        keys << outputLocations << language(host, cpp, tools) << assemblerKeys(host, tools);
    } else if (type == "Preprocess") {
        keys << "build_toolchain_directory" << "build_preprocess_output_file_name" << language(host, cpp, tools)
             << assemblerKeys(host, tools);
    } else if (type == "Staging") {
        // This branch and the Combining one ignore host, cpp and tools, so all ten of a type's
        // rows expect the same keys.
        keys << "build_output_directory" << "stage_post_build_command" << "stage_post_build_command_wd"
             << "stage_command" << "stage_command_wd" << "stage_output_filepath" << "stage_set_readonly"
             << "stage_output_filepath_replace";
    } else if (type == "Combining") {
        keys << "build_output_directory" << "combine_command" << "combine_command_wd" << "combine_output_filepath"
             << "combine_set_readonly";
    } else if (type == "Externally Built Executable") {
        // An external build runs its own tools, so only selected option keys appear in place of
        // the complete compiler and linker lists. preprocessor(0) leaves out the variants for
        // single languages, and both linker script keys are listed together, whatever the switch
        // says.
        keys << outputLocations << "build_output_file_name:exe" << "external_build_command"
             << "external_clean_command" << "external_c_compile_command" << "external_cpp_compile_command"
             << "external_assemble_command" << "external_link_command" << "external_cpp_link_command"
             << "external_objects_file_name" << "asm_additional_options" << "c_additional_options"
             << "c_only_additional_options" << "cpp_only_additional_options" << "linker_additional_options"
             << preprocessor(0) << compileCommands << "link_use_linker_script_file" << "link_linker_script_file"
             << "link_dependent_projects" << "linker_pre_build_command" << "linker_pre_build_command_wd"
             << "linker_post_build_command" << "linker_post_build_command_wd"
             << "linker_post_build_command_output_file" << "build_generic_options_file_name"
             << "asm_additional_options_backup" << "c_additional_options_backup"
             << "c_only_additional_options_backup" << "cpp_only_additional_options_backup"
             << "link_additional_options_backup" << "external_build_file_name" << "external_load_address"
             << "external_load_file_type" << debugSymbolPairs() << debuggingKeys(host)
             << "property_groups_file_path" << "add_property_group_includes_defines" << "linker_memory_map_file"
             << "linker_memory_map_macros" << "linker_section_placements_segments" << analysisKeys;
        // The tool keys are named one by one because this type does not go through the functions
        // that add them elsewhere. Only tool_cpp_option depends on C++ detection.
        if (tools) {
            keys << "tool_asm_option" << "tool_compiler_option" << "tool_c_option" << "tool_linker_option";
            if (cpp)
                keys << "tool_cpp_option";
        }
    } else if (type == "Externally Built Library") {
        keys << outputLocations << "build_output_file_name:lib" << "external_build_command"
             << "external_clean_command" << "external_c_compile_command" << "external_cpp_compile_command"
             << "external_assemble_command" << "external_archive_command" << "external_objects_file_name"
             << "asm_additional_options" << "c_additional_options" << "c_only_additional_options"
             << "cpp_only_additional_options" << preprocessor(0) << compileCommands
             << "build_generic_options_file_name" << "asm_additional_options_backup" << "c_additional_options_backup"
             << "c_only_additional_options_backup" << "cpp_only_additional_options_backup" << analysisKeys;
        // As for the executable, but without tool_linker_option, since a library is not linked.
        if (tools) {
            keys << "tool_asm_option" << "tool_compiler_option" << "tool_c_option";
            if (cpp)
                keys << "tool_cpp_option";
        }
    } else if (type == "Externally Built Object file") {
        // Tool keys are left out here even when a tool set is selected, and so are the output file
        // name and the backup options.
        keys << outputLocations << "external_build_command" << "external_clean_command"
             << "external_c_compile_command" << "external_cpp_compile_command" << "external_assemble_command"
             << "asm_additional_options" << "c_additional_options" << "c_only_additional_options"
             << "cpp_only_additional_options" << preprocessor(0) << compileCommands << analysisKeys;
    }
    return sorted(keys);
}

// The last three entries are not valid types: one differs in case, one is empty and one is only
// the common beginning of three real names. They check that matching is exact and that a mismatch
// collects nothing.
const QStringList allProjectTypes{"Executable",
                               "Library",
                               "Object file",
                               "Staging",
                               "Combining",
                               "Externally Built Executable",
                               "Externally Built Library",
                               "Externally Built Object file",
                               "Preprocess",
                               "executable",
                               "",
                               "Externally Built"};

// A project of the type in a fresh tree, with its is_cpp_project value and,
// when asked, one C++ file that is built; the tool file's set is selected.
struct TypedProject
{
    // Must be declared before project, whose initializer already uses the tree.
    SetsTree tree;
    ProjectElement *project;

    TypedProject(bool host, bool tools, const QString &type, const QString &isCpp, bool cppFile)
        : tree(host, tools ? toolFile : QString()), project(tree.project(QStringLiteral("P"), type))
    {
        tree.set(project, QStringLiteral("is_cpp_project"), isCpp);
        // The C file is present in every case, so "Detect" without util.cpp has a source file to
        // look at and must still decide against C++.
        tree.file(project, QStringLiteral("main.c"));
        if (cppFile)
            tree.file(project, QStringLiteral("util.cpp"));
        // Comes after the project has been set up and before any call to keys. Without a tool file
        // there is no set to select, and the current set is expected to stay null.
        tree.system.selectToolProperties(project, common);
    }

    // Starts from an empty set on each call, so the result shows what this one request collected.
    QStringList keys(const QString &type)
    {
        PropertyClassSet set;
        tree.system.addProjectTypeProperties(project, common, set, type);
        return keysOf(set);
    }
};

} // namespace

class PropertySetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void projectTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("host");
        QTest::addColumn<QString>("isCpp");
        QTest::addColumn<bool>("cppFile");
        QTest::addColumn<bool>("tools");
        QTest::addColumn<bool>("cpp"); // whether the project counts as a C++ project

        struct Detection
        {
            const char *name;
            const char *value;
            bool cppFile;
            bool cpp;
        };
        // The explicit values are paired with files that point the other way: "Yes" has no C++
        // file and "No" has one. Both rows would fail if detection overruled the setting. With
        // "Detect", the file alone decides.
        const Detection detections[] = {{"yes", "Yes", false, true},
                                        {"no", "No", true, false},
                                        {"detect without C++ file", "Detect", false, false},
                                        {"detect with C++ file", "Detect", true, true}};
        // Twelve types, two kinds of system and five rows for each, four with detection cases and
        // one without a tool set, give 120 rows.
        for (const QString &type : allProjectTypes) {
            for (bool host : {false, true}) {
                for (const Detection &detection : detections) {
                    const QString name = QStringLiteral("%1/%2/%3")
                                             .arg(type.isEmpty() ? QStringLiteral("(empty)") : type,
                                                  host ? QStringLiteral("host") : QStringLiteral("target"),
                                                  QLatin1String(detection.name));
                    QTest::newRow(qPrintable(name)) << type << host << QString::fromLatin1(detection.value)
                                                    << detection.cppFile << true << detection.cpp;
                }
                const QString name = QStringLiteral("%1/%2/no tool set")
                                         .arg(type.isEmpty() ? QStringLiteral("(empty)") : type,
                                              host ? QStringLiteral("host") : QStringLiteral("target"));
                // With "Yes" the project counts as C++, so this row shows that every tool_ key
                // disappears, tool_cpp_option included, when no tool file is given.
                QTest::newRow(qPrintable(name)) << type << host << "Yes" << false << false << true;
            }
        }
    }

    void projectTypes()
    {
        QFETCH(QString, type);
        QFETCH(bool, host);
        QFETCH(QString, isCpp);
        QFETCH(bool, cppFile);
        QFETCH(bool, tools);
        QFETCH(bool, cpp);

        TypedProject typed(host, tools, type, isCpp, cppFile);
        // Checked first so that a tool file that failed to load is reported as such, and not as a
        // list of missing tool_ keys.
        QCOMPARE(typed.tree.system.currentToolPropertySet() != nullptr, tools);
        QCOMPARE(typed.keys(type), expectedKeys(type, host, cpp, tools));
    }

    void linkerScriptSwitch_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("manual");

        QTest::newRow("Yes") << "Yes" << true;
        // Only the exact spelling "Yes" switches to a manual script; "yes" counts as off, like
        // "No" and an empty value.
        QTest::newRow("lower-case yes") << "yes" << false;
        QTest::newRow("No") << "No" << false;
        QTest::newRow("empty") << "" << false;
    }

    void linkerScriptSwitch()
    {
        QFETCH(QString, value);
        QFETCH(bool, manual);

        SetsTree tree;
        ProjectElement *project = tree.project(QStringLiteral("P"), QStringLiteral("Executable"));
        // The value has to be set before the collection is asked for, because the choice between
        // script and placement keys is made while collecting.
        tree.set(project, QStringLiteral("link_use_linker_script_file"), value);
        PropertyClassSet set;
        tree.system.addLinkerProperties(project, common, set);
        QCOMPARE(keysOf(set), sorted(linkerKeys(false, false, manual)));
    }

    // What one tool's collection has and has not, for a C++ project of a
    // target system.
    void perTool_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("present");

        QTest::newRow("C++ has C clang-tidy") << "cpp" << "clang_tidy_checks_c" << true;
        QTest::newRow("C++ has C++ clang-tidy") << "cpp" << "clang_tidy_checks_cpp" << true;
        QTest::newRow("C++ has C analysis") << "cpp" << "analyze_command_c_options" << true;
        QTest::newRow("C++ has C++ analysis") << "cpp" << "analyze_command_cpp_options" << true;
        QTest::newRow("C++ lacks ANSI checking") << "cpp" << "c_enforce_ansi_checking" << false;
        QTest::newRow("C has ANSI checking") << "c" << "c_enforce_ansi_checking" << true;
        QTest::newRow("C lacks C++ clang-tidy") << "c" << "clang_tidy_checks_cpp" << false;
        QTest::newRow("C lacks C++ analysis") << "c" << "analyze_command_cpp_options" << false;
        QTest::newRow("C lacks is_cpp_project") << "c" << "is_cpp_project" << false;
        QTest::newRow("assembler lacks clang-tidy") << "asm" << "clang_tidy_checks_c" << false;
        QTest::newRow("assembler lacks analysis") << "asm" << "analyze_command" << false;
        QTest::newRow("assembler lacks analyze after compile") << "asm" << "analyze_after_compile" << false;
        QTest::newRow("assembler lacks listing") << "asm" << "asm_generate_listing_file" << false;
        QTest::newRow("assembler has its dependency file") << "asm" << "build_dependency_file_name" << true;
        QTest::newRow("archiver lacks linker options") << "archive" << "linker_additional_options" << false;
        // No branch in perTool is named "debug": this row takes the final else and asks
        // addRegisteredProperties.
        QTest::newRow("debug lacks the target connection") << "debug" << "debug_target_connection" << false;
    }

    void perTool()
    {
        QFETCH(QString, tool);
        QFETCH(QString, key);
        QFETCH(bool, present);

        SetsTree tree;
        ProjectElement *project = tree.project(QStringLiteral("P"), QStringLiteral("Executable"));
        PropertyClassSet set;
        // The operations are called through the base type, as the other parts of a program would
        // see them.
        StandardProjectSystem &system = tree.system;
        // The row alone picks the collection, whatever the project's type; the archiver's is asked
        // for an Executable project. The final else takes any name not listed, so a misspelt tool
        // would test the registered properties.
        if (tool == "cpp")
            system.addCppProperties(project, common, set);
        else if (tool == "c")
            system.addCProperties(project, common, set);
        else if (tool == "asm")
            system.addAssemblerProperties(project, common, set);
        else if (tool == "archive")
            system.addArchiverProperties(project, common, set);
        else
            system.addRegisteredProperties(project, common, set);
        QCOMPARE(keysOf(set).contains(key), present);
    }

    void hooksThatAddNothing()
    {
        SetsTree tree;
        ProjectElement *project = tree.project(QStringLiteral("P"), QStringLiteral("Executable"));
        const PropertyClass *marker = tree.system.findPropertyClass(QStringLiteral("linker_map_file"));
        // Starting with one definition in the set shows a hook that clears or replaces the set,
        // which an empty one would hide.
        PropertyClassSet set{marker};
        tree.system.addHeaderProperties(tree.file(project, QStringLiteral("a.h")), common, set);
        tree.system.addToolChainProperties(project, common, set);
        QVERIFY(!tree.system.addPlatformProperties(project, common, set));
        QCOMPARE(set, PropertyClassSet{marker});
    }

    // Asking again, or for C and C++ together, gives every definition once.
    void eachDefinitionOnce_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("Executable") << "Executable";
        QTest::newRow("Library") << "Library";
        QTest::newRow("Externally Built Executable") << "Externally Built Executable";
    }

    void eachDefinitionOnce()
    {
        QFETCH(QString, type);

        TypedProject typed(false, true, type, QStringLiteral("Yes"), false);
        PropertyClassSet set;
        typed.tree.system.addProjectTypeProperties(typed.project, common, set, type);
        const PropertyClassSet first = set;
        // The second call adds to the set filled by the first. The set holds pointers, so a
        // definition created anew for each request would have another address and make the set
        // grow.
        typed.tree.system.addProjectTypeProperties(typed.project, common, set, type);
        QCOMPARE(set, first);

        PropertyClassSet both;
        typed.tree.system.addCProperties(typed.project, common, both);
        typed.tree.system.addCppProperties(typed.project, common, both);
        QStringList keys = keysOf(both);
        const qsizetype size = keys.size();
        keys.removeDuplicates();
        // Comparing sizes before and after finds two different definitions under one key, which a
        // set of pointers would accept as separate entries.
        QCOMPARE(keys.size(), size);
        // With a tool set on a target, C has 43 keys and C++ has 47. They share 34, so the union
        // has 56.
        QCOMPARE(keys, sorted(cKeys(false, true) + cppKeys(false, true)));
    }

    void stagingAndCombiningGetNoToolDefinitions_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("Staging") << "Staging";
        QTest::newRow("Combining") << "Combining";
    }

    void stagingAndCombiningGetNoToolDefinitions()
    {
        QFETCH(QString, type);

        // Every condition that could bring in tool definitions is met: a target system, a selected
        // tool set, "Yes" and a C++ file. A leak from any of them would show.
        TypedProject typed(false, true, type, QStringLiteral("Yes"), true);
        for (const QString &key : typed.keys(type)) {
            // "link" has no underscore, so it covers both the link_ and the linker_ keys. Only the
            // beginning of a key is tested. An empty collection would pass this loop; the exact
            // keys of both types are checked in projectTypes.
            for (const char *prefix : {"c_", "cpp_", "asm_", "link", "debug_", "tool_", "clang_", "analyze_"})
                QVERIFY2(!key.startsWith(QLatin1String(prefix)), qPrintable(key));
        }
    }
};

// Like the property code it tests, this needs no window system: the macro creates a
// QCoreApplication only.
QTEST_GUILESS_MAIN(PropertySetsTest)
#include "tst_propertysets.moc"
