// The GCC option property definitions, row by row, for the cross and the host
// defaults. Every expected value below is written out here; none is read back
// from the tables under test.

#include "projectsystems/gcc/gccoptionproperties.h"

#include <QTest>

#include <memory>

using Type = PropertyClass::Type;

namespace {

// Checks the GCC option definitions against values written out by hand, for a cross and a host set
// of defaults. initTestCase() builds both sets once and indexes the options by key; the later
// tests only read that shared state, so it has to run first. definitions() and helpTexts() run
// once per row of their _data functions, look the key up in the index and compare what the tables
// deliver. The last two tests stand apart: they build their own property objects and check the
// functions that modify them in place.
const QStringList yesNoNone = {"Yes", "No", "None"};
// Output kinds are compared as an ordered list, so the sequence 8, 4, 2, 3, 7 matters as much as
// the members. They are kept as text here because the test data column is a QStringList; intList()
// converts them just before the comparison.
const QStringList kindsAll = {"8", "4", "2", "3", "7"};

// Cross tool chain: start group, no breakpad symbols, indirect files.
GccOptionDefaults crossDefaults()
{
    // Designated initialisers have to follow the declaration order of the members, so a reordered
    // GccOptionDefaults needs the same reordering here and in hostDefaults().
    return {.linkerRequiresStartGroup = true, .generateBreakpadSymbols = false, .linkerUsesIndirectFiles = true};
}

// The exact opposite of crossDefaults() in all three flags. A definition that ignores its flag
// therefore gives the same default in both sets and fails for one of them.
GccOptionDefaults hostDefaults()
{
    return {.linkerRequiresStartGroup = false, .generateBreakpadSymbols = true, .linkerUsesIndirectFiles = false};
}

// Page and group pass through the same normalisation as every definition.
PropertyClass reference(const QString &page, const QString &group)
{
    // Only page() and group() of this object are read by definitions(). The name, the type and the
    // empty texts are fillers that the constructor needs.
    return PropertyClass(QStringLiteral("x"), PropertyClass::String, page, group, QString(), QString(), QString(), 0);
}

// Text that is not a number becomes 0 rather than being dropped, so a mistyped kind still shows up
// as a mismatch in the comparison. An empty list gives an empty list.
QList<int> intList(const QStringList &texts)
{
    QList<int> result;
    for (const QString &text : texts)
        result.append(text.toInt());
    return result;
}

// The construction order of the 77 option properties.
const QStringList expectedConstructionOrder = {
    "gcc_optimization_level", "gcc_has_Oz_optimization_level", "gcc_enable_all_warnings",
    "gcc_omit_frame_pointer", "gcc_entry_point", "gcc_strip_symbols", "gcc_no_common", "gcc_debugging_level",
    "gcc_dwarf_version", "gcc_dwarf_generate_pubnames", "gcc_dwarf_generate_debug_types",
    "gcc_c_language_standard", "gcc_cplusplus_language_standard", "gcc_enable_coroutines", "gcc_enable_modules",
    "gcc_use_cxa_at_exit", "gcc_thread_safe_statics", "gcc_wchar_size", "gcc_short_enum", "gcc_signed_char",
    "arm_use_builtins", "arm_math_errno", "arm_instrument_functions", "arm_unwind_tables",
    "compiler_set_message_length_to_zero", "compiler_diagnostics_show_caret", "compiler_color_diagnostics",
    "gcc_all_warnings_command_line_options", "gcc_c_only_all_warnings_command_line_options",
    "gcc_cpp_only_all_warnings_command_line_options", "gcc_enforce_ansi_checking_command_line_options",
    "gcc_c_only_enforce_ansi_checking_command_line_options",
    "gcc_cpp_only_enforce_ansi_checking_command_line_options", "linker_strip_debug_information",
    "link_time_optimization", "linker_generate_breakpad_symbols", "linker_breakpad_symbols_directory",
    "linker_requires_start_group", "linker_use_indirect_files", "linker_keep_indirect_files",
    "linker_indirect_file_name", "linker_additional_system_libraries", "linker_print_memory_usage",
    "arm_linker_no_enum_size_warning", "arm_linker_no_wchar_size_warning", "arm_linker_treat_warnings_as_errors",
    "arm_linker_no_warn_on_mismatch", "arm_linker_no_warn_on_rwx_segments",
    "arm_linker_no_warn_on_executable_stack", "arm_linker_allow_multiple_definition",
    "arm_linker_emit_relocations", "arm_linker_search_path", "arm_linker_no_start_files",
    "arm_linker_whole_archive", "keep_linker_script_file", "arm_linker_symbols_files", "gcc_prefix",
    "gcc_target", "gcc_version", "use_clang_not_gcc", "gcc_disable_function_inlining",
    "arm_generate_linker_script", "arm_library_check_memory_segment_overflow",
    "arm_library_check_memory_section_overflow", "arm_linker_script_generator_default_fill_pattern",
    "arm_additional_mkld_options", "is_cpp_module", "gcc_additional_modules", "gcc_enable_precompiled_header",
    "gcc_precompiled_header", "gcc_function_sections", "gcc_data_sections", "gcc_strict_aliasing",
    "gcc_tls_model", "gcc_fast_math", "clang_multi_lib_config", "clang_gcc_toolchain"};

// Builds the flat option, choice, option, choice list that the options column uses. With the
// prefix "-std=" and the choices None, c++98, c++11 the result is "-std=c++98", "c++98",
// "-std=c++11", "c++11". None is left out because it stands for passing no option at all.
QStringList standards(const QString &prefix, const QStringList &choices)
{
    QStringList pairs;
    for (const QString &choice : choices)
        if (choice != QLatin1String("None"))
            pairs << prefix + choice << choice;
    return pairs;
}

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase() before all the tests;
// if that one fails, the tests are not run. A slot whose name ends in _data is not a test itself
// but fills the table for the slot of the same name without the suffix.
class tst_OptionProperties : public QObject
{
    Q_OBJECT

private:
    // Both sets live as long as the test object, so the raw definition pointers that the tests
    // take from them stay usable for a whole test function.
    std::unique_ptr<GccOptionProperties> m_cross;
    std::unique_ptr<GccOptionProperties> m_host;
    // Maps a key such as "gcc_no_common" to its enumerator. It is filled from the cross set only,
    // but serves for both sets because an enumerator denotes the same option in each;
    // definitions() confirms that by comparing the host name too.
    QHash<QString, GccOption> m_byKey;

private Q_SLOTS:
    void initTestCase();
    void constructionOrder();
    void definitions_data();
    void definitions();
    void helpTexts_data();
    void helpTexts();
    void languageStandardsFollowChoices();
    void inheritedOptionMaps();
    void linkerOutputFormat();
};

// Walks the enumerators from 0 to gccOptionCount - 1, which relies on GccOption having consecutive
// values starting at 0.
void tst_OptionProperties::initTestCase()
{
    m_cross = std::make_unique<GccOptionProperties>(crossDefaults());
    m_host = std::make_unique<GccOptionProperties>(hostDefaults());
    for (int index = 0; index < gccOptionCount; ++index) {
        const GccOption id = GccOption(index);
        // The pointer has to be checked before the next line reads the name through it.
        QVERIFY(m_cross->definition(id));
        // Two options with the same key would otherwise go unnoticed: insert() replaces the
        // earlier entry, and the first option would then be out of reach for the row tests.
        QVERIFY2(!m_byKey.contains(m_cross->definition(id)->name()), qPrintable(m_cross->definition(id)->name()));
        m_byKey.insert(m_cross->definition(id)->name(), id);
    }
}

// Collects the keys in enumerator order and compares them with the written list. Adding, removing
// or moving an option therefore means changing expectedConstructionOrder at the same position, and
// the count below when the number changes.
void tst_OptionProperties::constructionOrder()
{
    QStringList keys;
    for (int index = 0; index < gccOptionCount; ++index)
        keys << m_cross->definition(GccOption(index))->name();
    // Comparing the count first gives a short message when an option was added or removed, before
    // the comparison of the whole lists.
    QCOMPARE(keys.size(), 77);
    QCOMPARE(keys, expectedConstructionOrder);
}

// One row per option key, 77 in total. definitions() looks only at options that have a row, so a
// new option needs one here as well as its entry in expectedConstructionOrder.
void tst_OptionProperties::definitions_data()
{
    // The columns are declared in the same order in which the row lambda streams its values, and
    // QFETCH in definitions() asks for them by these names and exact types. A change to one of the
    // three places has to be made in the others.
    QTest::addColumn<QString>("key");
    // Stored as a plain int, which Qt Test can handle without the property type being registered
    // as a meta type.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("crossDefault");
    QTest::addColumn<QString>("hostDefault");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("hasOptionMap");
    QTest::addColumn<QStringList>("options"); // option, choice, option, choice, ...

    // The order differs from yesNoNone, which starts with Yes. Choices are compared as ordered
    // lists, so the two constants cannot be derived from each other by adding or removing None.
    const QStringList yesNo = {"No", "Yes"};
    // Stands for an empty list, both where a property has no fixed choices and where it has no
    // options. It has nothing to do with the choice text "None".
    const QStringList none;
    auto row = [](const char *key, Type type, const char *page, const char *group, const char *title,
                  const QString &crossDefault, const QString &hostDefault, const QStringList &choices, int order,
                  const QStringList &kinds, bool hasMap, const QStringList &options) {
        // The key doubles as the row name, so a failure names the option and a single option can
        // be run by its key.
        QTest::newRow(key) << QString::fromLatin1(key) << int(type) << QString::fromLatin1(page)
                           << QString::fromLatin1(group) << QString::fromLatin1(title) << crossDefault
                           << hostDefault << choices << order << kinds << hasMap << options;
    };
    // Same default for both variants.
    auto same = [&](const char *key, Type type, const char *page, const char *group, const char *title,
                    const QString &defaultValue, const QStringList &choices, int order, const QStringList &kinds,
                    bool hasMap, const QStringList &options) {
        // Passes one default for both columns. Options whose default depends on GccOptionDefaults
        // have to call row directly with two values.
        row(key, type, page, group, title, defaultValue, defaultValue, choices, order, kinds, hasMap, options);
    };
    const char *general = "General";
    const char *build = "Build Options";
    const char *clang = "Compiler [clang]";
    const char *cc = "C/C++";
    const char *codeGen = "Code Generation Options";
    const char *compiler = "Compiler Options";
    const char *linker = "Linker";
    const char *linkerGroup = "Linker Options";
    // The kind lists are shared by many rows. A property for C files only has the list with just
    // 2, written in place in its row.
    const QStringList c_cpp = {"2", "3"};
    const QStringList cpp = {"3"};
    const QStringList exe = {"7"};

    // Tool-chain selection.
    same("gcc_prefix", Type::String, general, build, "GCC Prefix", "$(GCCPREFIX:)", none, 0, kindsAll, false, none);
    same("gcc_target", Type::String, general, build, "GCC Target", "", none, 0, kindsAll, false, none);
    same("gcc_version", Type::String, general, build, "GCC Version", "", none, 0, kindsAll, false, none);
    same("use_clang_not_gcc", Type::Boolean, general, build, "Use Clang Not GCC", "No", yesNo, 0, kindsAll, false,
         none);
    // An option map is expected here although no options are listed. That combination means the
    // definition has to be a ProjectPropertyClass whose map is empty, which differs from false,
    // where it must not be that class at all. The kinds are those of kindsAll without 8.
    same("clang_multi_lib_config", Type::FileName, clang, build, "Multi-Lib File", "", none, 0,
         {"4", "2", "3", "7"}, true, none);
    same("clang_gcc_toolchain", Type::FileName, clang, build, "GCC Toolchain", "", none, 0, {"4", "2", "3", "7"},
         true, none);

    // Compiler: code generation.
    same("gcc_optimization_level", Type::Enumeration, cc, codeGen, "Optimization Level", "None",
         {"None", "Debug", "Level 0", "Level 1", "Level 2", "Level 3", "Optimize For Size", "Optimize For More Size"},
         0, c_cpp, true,
         {"-Og", "Debug", "-O0", "Level 0", "-O1", "Level 1", "-O2", "Level 2", "-O3", "Level 3", "-Os",
          "Optimize For Size", "-Oz", "Optimize For More Size"});
    same("gcc_omit_frame_pointer", Type::Enumeration, cc, codeGen, "Omit Frame Pointer", "None", yesNoNone, 0,
         c_cpp, true, {"-fomit-frame-pointer", "Yes", "-fno-omit-frame-pointer", "No"});
    same("gcc_no_common", Type::Enumeration, cc, codeGen, "No COMMON", "None", yesNoNone, 0, c_cpp, true,
         {"-fno-common", "Yes", "-fcommon", "No"});
    same("gcc_debugging_level", Type::Enumeration, cc, codeGen, "Debugging Level", "Level 2",
         {"None", "Level 1", "Level 2", "Level 3"}, 0, c_cpp, true,
         {"-g0", "None", "-g", "Level 1", "-g1", "Level 1", "-g2", "Level 2", "-g3", "Level 3"});
    // None comes last in this list, unlike in the optimization levels where it comes first. The
    // position is part of what is compared.
    same("gcc_dwarf_version", Type::Enumeration, cc, codeGen, "Dwarf Version", "None",
         {"dwarf-2", "dwarf-3", "dwarf-4", "dwarf-5", "None"}, 0, c_cpp, true,
         {"-gdwarf-2", "dwarf-2", "-gdwarf-3", "dwarf-3", "-gdwarf-4", "dwarf-4", "-gdwarf-5", "dwarf-5"});
    // Only Yes has an option. With a single pair the map must have exactly one entry, so adding an
    // option that selects No would fail here until the row lists it. The function and data section
    // rows work the same way.
    same("gcc_dwarf_generate_pubnames", Type::Boolean, cc, codeGen, "Generate Dwarf Pubnames", "Yes", yesNo, 0,
         c_cpp, true, {"-gpubnames", "Yes"});
    same("gcc_dwarf_generate_debug_types", Type::Boolean, cc, codeGen, "Generate Dwarf Debug Types", "No", yesNo,
         0, c_cpp, false, none);
    same("gcc_enable_coroutines", Type::Boolean, cc, codeGen, "Enable Coroutine Support", "No", yesNo, 0, cpp,
         false, none);
    same("gcc_enable_modules", Type::Boolean, cc, codeGen, "Enable Modules Support", "No", yesNo, 0, cpp, false,
         none);
    same("gcc_use_cxa_at_exit", Type::Boolean, cc, codeGen, "Enable Use Of __cxa_atexit", "Yes", yesNo, 0, cpp,
         true, {"-fuse-cxa-atexit", "Yes", "-fno-use-cxa-atexit", "No"});
    same("gcc_thread_safe_statics", Type::Boolean, cc, codeGen, "Enable Use Of __cxa_guard_acquire/release", "Yes",
         yesNo, 0, cpp, true, {"-fthread-safe-statics", "Yes", "-fno-thread-safe-statics", "No"});
    same("gcc_wchar_size", Type::Enumeration, cc, codeGen, "Wide Character Size", "None",
         {"16-Bit", "32-Bit", "None"}, 0, c_cpp, false, none);
    same("gcc_short_enum", Type::Enumeration, cc, codeGen, "Enumeration Size", "None",
         {"Minimal Container Size", "Int Size", "None"}, 0, c_cpp, true,
         {"-fshort-enums", "Minimal Container Size", "-fno-short-enums", "Int Size"});
    same("gcc_signed_char", Type::Enumeration, cc, codeGen, "Signed Char", "None", yesNoNone, 0, c_cpp, false,
         none);
    same("arm_use_builtins", Type::Enumeration, cc, codeGen, "Use Builtins", "None", yesNoNone, 0, c_cpp, true,
         {"-fno-builtin", "No", "-fbuiltin", "Yes"});
    same("arm_math_errno", Type::Enumeration, cc, codeGen, "Math Errno", "None", yesNoNone, 0, c_cpp, true,
         {"-fmath-errno", "Yes", "-fno-math-errno", "No"});
    // Listed on the compiler page but with the kind list of the linker options, so page and output
    // kind have to be read independently of each other.
    same("arm_instrument_functions", Type::Boolean, cc, codeGen, "Instrument Functions", "No", yesNo, 0, exe,
         false, none);
    // Two options may select the same choice: both -fno-unwind-tables and
    // -fno-asynchronous-unwind-tables give No. The map is keyed by option, so it has four entries
    // for three choices. The only kind is 2, in line with the help text that speaks of C code.
    same("arm_unwind_tables", Type::Enumeration, cc, codeGen, "Unwind Tables", "No", {"Yes", "No", "Asynchronous"},
         0, {"2"}, true,
         {"-funwind-tables", "Yes", "-fno-unwind-tables", "No", "-fasynchronous-unwind-tables", "Asynchronous",
          "-fno-asynchronous-unwind-tables", "No"});
    same("link_time_optimization", Type::Boolean, cc, codeGen, "Link Time Optimization", "No", yesNo, 0,
         {"2", "3", "7"}, false, none);
    same("gcc_disable_function_inlining", Type::Boolean, cc, codeGen, "Disable Function Inlining", "No", yesNo, 0,
         c_cpp, false, none);
    same("is_cpp_module", Type::Enumeration, cc, codeGen, "Is C++ Module", "Detect", {"Yes", "No", "Detect"}, 0,
         cpp, false, none);
    same("gcc_additional_modules", Type::StringList, cc, codeGen, "Additional C++ Modules", "", none, 0, cpp, false,
         none);
    same("gcc_enable_precompiled_header", Type::Boolean, cc, codeGen, "Enable Precompiled Header File", "No", yesNo,
         0, c_cpp, false, none);
    same("gcc_precompiled_header", Type::Boolean, cc, codeGen, "Precompiled Header File", "No", yesNo, 0, c_cpp,
         false, none);
    same("gcc_function_sections", Type::Boolean, cc, codeGen, "Function Sections", "Yes", yesNo, 0, c_cpp, true,
         {"-ffunction-sections", "Yes"});
    same("gcc_data_sections", Type::Boolean, cc, codeGen, "Data Sections", "Yes", yesNo, 0, c_cpp, true,
         {"-fdata-sections", "Yes"});
    same("gcc_strict_aliasing", Type::Enumeration, cc, codeGen, "Strict Aliasing", "None", yesNoNone, 0, c_cpp,
         true, {"-fstrict-aliasing", "Yes", "-fno-strict-aliasing", "No"});
    same("gcc_tls_model", Type::Enumeration, cc, codeGen, "Thread-Local Storage Model", "None",
         {"Local-Exec", "None"}, 0, c_cpp, true, {"-ftls-model=local-exec", "Local-Exec"});
    same("gcc_fast_math", Type::Enumeration, cc, codeGen, "Fast Math", "None", yesNoNone, 0, c_cpp, true,
         {"-ffast-math", "Yes", "-fno-fast-math", "No"});

    // Compiler options.
    const QStringList cStandards = {"None", "c89", "c90", "c99", "c11", "c17",
                                    "gnu89", "gnu90", "gnu99", "gnu11", "gnu17"};
    // Used twice in the row for the C++ standard: as the expected choices and, through
    // standards(), as the source of the expected options. A new standard added here changes both
    // expectations at once, while the C row above spells out its pairs and needs two edits.
    const QStringList cppStandards = {"None", "c++98", "c++11", "c++14", "c++17", "c++20",
                                      "gnu++98", "gnu++11", "gnu++14", "gnu++17", "gnu++20"};
    same("gcc_has_Oz_optimization_level", Type::Boolean, cc, compiler, "Compiler Has -Oz", "Yes", yesNo, -123,
         c_cpp, false, none);
    // The map is expected to be present but empty, since no single option is listed for this
    // property; the warning options are held as text in the separate command line options
    // properties.
    same("gcc_enable_all_warnings", Type::Boolean, cc, compiler, "Enable All Warnings", "No", yesNo, -123, c_cpp,
         true, none);
    same("gcc_c_language_standard", Type::Enumeration, cc, compiler, "C Language Standard", "None", cStandards,
         -181, {"2"}, true,
         {"-std=c89", "c89", "-std=c90", "c90", "-std=c99", "c99", "-std=c11", "c11", "-std=c17", "c17",
          "-std=gnu89", "gnu89", "-std=gnu90", "gnu90", "-std=gnu99", "gnu99", "-std=gnu11", "gnu11",
          "-std=gnu17", "gnu17"});
    // Eleven choices without None leave ten pairs, so the options column gets 20 strings and the
    // map has to hold 10 entries.
    same("gcc_cplusplus_language_standard", Type::Enumeration, cc, compiler, "C++ Language Standard", "None",
         cppStandards, -180, cpp, true, standards(QStringLiteral("-std="), cppStandards));
    same("compiler_set_message_length_to_zero", Type::Enumeration, cc, compiler, "Show Messages On Single Lines",
         "Yes", {"Yes", "No"}, 0, c_cpp, true, {"-fmessage-length=0", "Yes"});
    same("compiler_diagnostics_show_caret", Type::Enumeration, cc, compiler, "Show Caret", "None", yesNoNone, 0,
         c_cpp, true, {"-fdiagnostics-show-caret", "Yes", "-fno-diagnostics-show-caret", "No"});
    same("compiler_color_diagnostics", Type::Enumeration, cc, compiler, "Color Diagnostics", "None", yesNoNone, 0,
         c_cpp, true, {"-fdiagnostics-color=always", "Yes", "-fdiagnostics-color=never", "No"});
    same("gcc_all_warnings_command_line_options", Type::StringList, cc, compiler,
         "Enable All Warnings Command Line Options", "-Wall;-Wextra", none, -120, c_cpp, false, none);
    same("gcc_c_only_all_warnings_command_line_options", Type::StringList, cc, compiler,
         "Enable All Warnings C Compiler Only Command Line Options", "", none, -122, {"2"}, false, none);
    same("gcc_cpp_only_all_warnings_command_line_options", Type::StringList, cc, compiler,
         "Enable All Warnings C++ Compiler Only Command Line Options", "", none, -121, cpp, false, none);
    same("gcc_enforce_ansi_checking_command_line_options", Type::StringList, cc, compiler,
         "Enforce ANSI Checking Command Line Options", "-pedantic", none, -110, c_cpp, true, none);
    same("gcc_c_only_enforce_ansi_checking_command_line_options", Type::StringList, cc, compiler,
         "Enforce ANSI Checking C Command Line Options", "", none, -112, {"2"}, false, none);
    same("gcc_cpp_only_enforce_ansi_checking_command_line_options", Type::StringList, cc, compiler,
         "Enforce ANSI Checking C++ Command Line Options", "", none, -111, cpp, false, none);

    // Linker.
    auto link = [&](const char *key, Type type, const char *title, const QString &defaultValue,
                    const QStringList &choices, int order) {
        same(key, type, linker, linkerGroup, title, defaultValue, choices, order, exe, false, none);
    };
    // The default is the text None even though the property is a free string without choices. The
    // help text gives that word its meaning: no entry point is passed to the linker.
    link("gcc_entry_point", Type::String, "Entry Point", "None", none, -210);
    link("gcc_strip_symbols", Type::Boolean, "Strip Symbols", "No", yesNo, -180);
    link("linker_strip_debug_information", Type::Boolean, "Strip Debug Information", "No", yesNo, -190);
    // The first of three rows whose default follows a flag. generateBreakpadSymbols is false in
    // crossDefaults() and true in hostDefaults(), so the columns read No and Yes. The start group
    // and indirect file flags are set the other way round and give Yes and No.
    row("linker_generate_breakpad_symbols", Type::Boolean, linker, linkerGroup, "Generate Breakpad Symbols", "No",
        "Yes", yesNo, 0, exe, false, none);
    link("linker_breakpad_symbols_directory", Type::String, "Breakpad Symbols Directory", "", none, 0);
    row("linker_requires_start_group", Type::Boolean, linker, linkerGroup, "Start/End Group Required", "Yes", "No",
        yesNo, 0, exe, false, none);
    row("linker_use_indirect_files", Type::Boolean, linker, linkerGroup, "Indirect File Supported", "Yes", "No",
        yesNo, 0, exe, false, none);
    link("linker_keep_indirect_files", Type::Boolean, "Keep Indirect Files", "Yes", yesNo, 0);
    link("linker_indirect_file_name", Type::String, "Indirect File Name", "", none, 0);
    link("linker_additional_system_libraries", Type::StringList, "Additional System Libraries", "", none, 0);
    link("linker_print_memory_usage", Type::Boolean, "Print Memory Usage", "No", yesNo, 0);
    link("arm_linker_no_enum_size_warning", Type::Boolean, "No Enum Size Warning", "No", yesNo, -121);
    link("arm_linker_no_wchar_size_warning", Type::Boolean, "No Wide Char Size Warning", "No", yesNo, -120);
    link("arm_linker_treat_warnings_as_errors", Type::Boolean, "Treat Linker Warnings as Errors", "No", yesNo, -130);
    // Order values need not be unique: this row and the next two share -110, and the two memory
    // overflow checks further down share -325.
    link("arm_linker_no_warn_on_mismatch", Type::Boolean, "Suppress Warning on Mismatch", "No", yesNo, -110);
    link("arm_linker_no_warn_on_rwx_segments", Type::Boolean, "Suppress Warning on RWX Segments", "No", yesNo, -110);
    link("arm_linker_no_warn_on_executable_stack", Type::Boolean, "Suppress Warning on Executable Stack", "No",
         yesNo, -110);
    link("arm_linker_allow_multiple_definition", Type::Boolean, "Allow Multiple Symbol Definition", "No", yesNo,
         -10);
    link("arm_linker_emit_relocations", Type::Enumeration, "Emit Relocations", "None", yesNoNone, 0);
    link("arm_linker_search_path", Type::StringList, "Linker Search Path", "", none, 0);
    link("arm_linker_no_start_files", Type::Boolean, "No Start File", "No", yesNo, 0);
    link("arm_linker_whole_archive", Type::StringList, "Link Whole Archive", "", none, 0);
    link("keep_linker_script_file", Type::Boolean, "Keep Linker Script File", "Yes", yesNo, 0);
    link("arm_linker_symbols_files", Type::FileName, "Symbols File", "", none, -285);
    link("arm_generate_linker_script", Type::Boolean, "Generate Linker Script", "Yes", yesNo, 0);
    link("arm_library_check_memory_segment_overflow", Type::Boolean, "Check For Memory Segment Overflow", "Yes",
         yesNo, -325);
    link("arm_library_check_memory_section_overflow", Type::Boolean, "Check For Memory Section Overflow", "Yes",
         yesNo, -325);
    link("arm_linker_script_generator_default_fill_pattern", Type::String, "Default Fill Pattern", "", none, -249);
    link("arm_additional_mkld_options", Type::StringList, "Additional Linker Script Generator Options", "", none, 0);
}

// Runs once per row. A failing comparison leaves the function at once, so a row reports its first
// difference and the checks after it are not reached.
void tst_OptionProperties::definitions()
{
    QFETCH(QString, key);
    QFETCH(int, type);
    QFETCH(QString, page);
    QFETCH(QString, group);
    QFETCH(QString, title);
    QFETCH(QString, crossDefault);
    QFETCH(QString, hostDefault);
    QFETCH(QStringList, choices);
    QFETCH(int, order);
    QFETCH(QStringList, kinds);
    QFETCH(bool, hasOptionMap);
    QFETCH(QStringList, options);

    // Without this check an unknown key would not stop the test: value() returns a default
    // enumerator, which is the one numbered 0, and the row would be compared with the wrong
    // option.
    QVERIFY2(m_byKey.contains(key), "no definition of this key");
    const GccOption id = m_byKey.value(key);
    const PropertyClass *cross = m_cross->definition(id);
    const PropertyClass *host = m_host->definition(id);
    // Comparing with the raw texts of the row could fail on a definition that is right, because
    // the constructor normalises page and group. Sending the expected texts through the same
    // constructor puts both sides into the same form.
    const PropertyClass expectedCategory = reference(page, group);

    // What is checked inside the loop must not depend on GccOptionDefaults. The defaults are the
    // only column with separate values for the two sets and are compared after the loop.
    for (const PropertyClass *definition : {cross, host}) {
        QCOMPARE(definition->name(), key);
        QCOMPARE(definition->type(), type);
        QCOMPARE(definition->page(), expectedCategory.page());
        QCOMPARE(definition->group(), expectedCategory.group());
        QCOMPARE(definition->shortDescription(), title);
        QCOMPARE(definition->choices(), choices);
        QCOMPARE(definition->order(), order);
        QCOMPARE(definition->optionFlags(), 0u);
        // Only asks for some help text. The exact wording is compared in helpTexts() for the keys
        // listed there.
        QVERIFY(!definition->description().isEmpty());

        const auto *withMap = dynamic_cast<const ProjectPropertyClass *>(definition);
        // Checks both directions: a definition that should have a map fails without one, and one
        // that should not have a map fails if it is built as a ProjectPropertyClass, even with an
        // empty map.
        QCOMPARE(withMap != nullptr, hasOptionMap);
        if (withMap) {
            // The size check catches surplus entries, which the lookups below cannot see because
            // they only ask for expected options. For gcc_omit_frame_pointer the four strings mean
            // two entries, looked up at index 0 and 2.
            QCOMPARE(withMap->optionMap().size(), options.size() / 2);
            // The bound index + 1 keeps the second at() inside the list. With no options the loop
            // does not run and the size check alone requires an empty map.
            for (qsizetype index = 0; index + 1 < options.size(); index += 2)
                QCOMPARE(withMap->choiceForOption(options.at(index)), options.at(index + 1));
        }
    }
    // An empty default in a row also matches a null string, since QString treats the two as equal
    // in a comparison.
    QCOMPARE(cross->defaultValue(), crossDefault);
    QCOMPARE(host->defaultValue(), hostDefault);
    // The kinds belong to the option itself and are asked for by enumerator, without an instance,
    // so one check covers both sets.
    QCOMPARE(GccOptionProperties::outputKinds(id), intList(kinds));
}

// Lists the options whose help text is fixed word for word. Others, such as
// gcc_omit_frame_pointer, have no row here and are only checked for a text that is not empty.
void tst_OptionProperties::helpTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("help");
    auto row = [](const char *key, const char *help) {
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(help);
    };
    // Neighbouring literals are joined without a separator, so the space at the end of a piece is
    // part of the expected text.
    row("gcc_prefix", "The string that is prepended to the gcc toolname e.g arm-none-eabi-. The macro $(GCCPrefix) "
                      "is set to this value for external build command lines.");
    row("gcc_target", "The macro $(GCCTarget) is set to this value for build command lines. If clang is used then "
                      "this value is supplied as the target-triple value.");
    row("gcc_version", "The macro $(GCCVersion) is set to this value for build command lines.");
    row("use_clang_not_gcc", "The build will issue clang commands.");
    row("clang_multi_lib_config", "Specify the name of a multi-lib file to use.");
    row("clang_gcc_toolchain", "Specify the location of the GCC toolchain to use.");
    // The markup is compared as plain text, so tags, spacing and punctuation have to agree with
    // the definition character by character.
    row("gcc_optimization_level",
        "Specifies the optimization level to use. The options are:<ul><li>None - don't specify an optimization "
        "level</li><li>Debug - optimize for debug experience.</li><li>Level 0 - no optimization, fastest "
        "compilation and best debug experience.</li><li>Level 1 - optimize minimally.</li><li>Level 2 - optimize "
        "more.</li><li>Level 3 - optimize even more, will take longer to compile and may produce much larger "
        "code.</li><li>Optimize For Size</li><li>Optimize For More Size</li></ul>");
    row("gcc_debugging_level",
        "Specifies the level of debugging information to generate. The options are:<ul><li>None - no debugging "
        "information</li><li>Level 1 - backtrace and line number debugging information</li><li>Level 2 - Level 1 "
        "and variable display debugging information</li><li>Level 3 - Level 2 and macro display debugging "
        "information</li></ul>");
    row("gcc_c_language_standard",
        "Specifies the language standard to use when compiling C files. The options are:<ul><li>None - don't "
        "specify a language standard</li><li>c89/gnu89</li><li>c90/gnu90</li><li>c99/gnu99</li><li>c11/gnu11</li>"
        "<li>c17/gnu17</li></ul>");
    row("gcc_enable_all_warnings", "Enables the compiler warnings that are specified in the Enable All Warnings "
                                   "(C Compiler Only) Command Line Options properties.");
    row("gcc_all_warnings_command_line_options",
        "The command line options supplied to the compiler when Enable All Warnings is enabled.");
    row("gcc_wchar_size", "Select between standard 32-bit or shorter 16-bit size for wide characters and wchar_t.");
    row("gcc_short_enum", "Select between minimal container sized enumerations and int sized enumerations.");
    row("gcc_signed_char", "The char type is considered to be signed char.");
    row("arm_unwind_tables", "Generate unwind tables for C code.");
    row("arm_instrument_functions", "Specifies whether instrumentation calls are generated for function entry and "
                                    "exit.");
    row("is_cpp_module", "The file contains an importable C++ module unit.");
    row("gcc_additional_modules", "Add additional C++ Modules to the module mapper file of the form name=filename.");
    row("gcc_enable_precompiled_header", "Enable use of a precompiled header file for the project.");
    row("gcc_precompiled_header", "The precompiled header file for the project.");
    row("link_time_optimization", "Specifies whether the project should be built for optimization at link time.");
    row("gcc_entry_point",
        "Specifies the entry point of the program. None will not supply an entry point to the linker.");
    row("gcc_strip_symbols", "Specifies whether symbols should be stripped.");
    row("linker_strip_debug_information", "Specifies whether debug information should be stripped from the linked "
                                          "image.");
    row("linker_generate_breakpad_symbols", "Specifies whether to generate breakpad symbols from the linked image.");
    row("linker_breakpad_symbols_directory", "Specifies location of the breakpad symbols directory.");
    row("linker_requires_start_group", "Linker requires --start-group and --end-group for input files.");
    row("linker_use_indirect_files", "Linker can use @indirect file for input files.");
    row("linker_keep_indirect_files", "Keep generated linker indirect files.");
    row("linker_indirect_file_name", "The name of the generated indirect file.");
    row("linker_additional_system_libraries", "Enables additional system libraries to be supplied to the linker.");
    row("linker_print_memory_usage", "Print summary of memory used by the application.");
    row("arm_linker_no_enum_size_warning",
        "Do not generate warnings when object files have different ARM EABI enum size attributes.");
    row("arm_linker_no_wchar_size_warning",
        "Do not generate warnings when object files have different ARM EABI wide character size attributes.");
    row("arm_linker_treat_warnings_as_errors", "Treat linker warnings as errors.");
    row("arm_linker_no_warn_on_mismatch", "No warning on mismatched object files/libraries.");
    row("arm_linker_no_warn_on_rwx_segments", "No warning on RWX segments.");
    row("arm_linker_no_warn_on_executable_stack", "No warning on executable stack.");
    row("arm_linker_allow_multiple_definition",
        "Do not report error if the same symbol is defined more than once in object files/libraries.");
    row("arm_linker_emit_relocations", "Output relocation information into the executable.");
    row("arm_linker_search_path", "Specify the linker script search path.");
    row("arm_linker_no_start_files", "Do not use startup files when linking.");
    row("arm_linker_whole_archive", "List the archives that require to be linked in whole.");
    row("keep_linker_script_file", "Keep the generated linker script file.");
    row("arm_linker_symbols_files", "Specify the name of a symbols file to link.");
    row("arm_generate_linker_script", "Specifies whether a linker script file should be generated from the section "
                                      "placement and/or memory map files.");
    row("arm_library_check_memory_segment_overflow",
        "Specifies whether the linker should check whether program sections fit in their memory segments.");
    row("arm_library_check_memory_section_overflow",
        "Specifies whether the linker should check whether program sections exceed their specified size.");
    row("arm_linker_script_generator_default_fill_pattern",
        "Specifies the default pattern used to fill unspecified regions of memory in a generated linker script. "
        "This pattern maybe overidden by the <i>fill</i> attribute of a program section in the section placement "
        "file.");
    row("arm_additional_mkld_options", "Enables additional options to be supplied to the linker script generator.");
}

// Reads the cross set only; the host texts are merely required not to be empty, in definitions().
void tst_OptionProperties::helpTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, help);
    QVERIFY(m_byKey.contains(key));
    QCOMPARE(m_cross->definition(m_byKey.value(key))->description(), help);
}

// Looks at the rule from the side of the map itself, while the row in definitions() compares it
// with a list that was built by leaving None out.
void tst_OptionProperties::languageStandardsFollowChoices()
{
    // No option selects "None"; the import of "-std=gnu++17" selects it.
    const auto *cpp = dynamic_cast<const ProjectPropertyClass *>(m_cross->definition(GccOption::CppLanguageStandard));
    // The cast gives null if the definition has no option map, so this has to come before the
    // lookups through the pointer.
    QVERIFY(cpp);
    QCOMPARE(cpp->choiceForOption(QStringLiteral("-std=gnu++17")), QStringLiteral("gnu++17"));
    // Asks for a null string and not just an empty one. The comparisons in definitions() could not
    // tell the two apart, so this line is what fixes the result for an unknown option.
    QVERIFY(cpp->choiceForOption(QStringLiteral("-std=None")).isNull());
    // Searches the choices instead of the options, so an entry that leads to None is found
    // whatever its option is called.
    QVERIFY(!cpp->optionMap().values().contains(QStringLiteral("None")));
}

void tst_OptionProperties::inheritedOptionMaps()
{
    // Creates a property that has the option map class but starts with an empty map. Whatever the
    // map holds later was therefore put there by addInheritedOptionMap().
    auto make = [](const char *key) {
        return std::make_unique<ProjectPropertyClass>(QString::fromLatin1(key), PropertyClass::Enumeration,
                                                      QStringList(), QString(), QString(), QString(), QString(),
                                                      QString(), 0, 0);
    };
    auto exceptions = make("cpp_enable_exceptions");
    auto rtti = make("cpp_enable_rtti");
    auto dependencies = make("build_generate_dependency_file");
    auto other = make("cpp_something_else");
    // The function works through the pointer and reports by its result whether it knows the
    // property. The unique_ptr keeps ownership, because the maps are read again below.
    QVERIFY(addInheritedOptionMap(exceptions.get()));
    QVERIFY(addInheritedOptionMap(rtti.get()));
    QVERIFY(addInheritedOptionMap(dependencies.get()));
    // The key starts with cpp_ like two of the known ones, which shows that a shared prefix is not
    // enough to be given a map.
    QVERIFY(!addInheritedOptionMap(other.get()));

    using Map = QMap<QString, QString>;
    // The outer parentheses are needed: the preprocessor does not group by braces and would split
    // the macro argument at the commas inside them. The order of the pairs is irrelevant because
    // QMap sorts by key.
    QCOMPARE(exceptions->optionMap(), (Map{{"-fexceptions", "Yes"}, {"-fno-exceptions", "No"}}));
    QCOMPARE(rtti->optionMap(), (Map{{"-frtti", "Yes"}, {"-fno-rtti", "No"}}));
    // The second choice is not No as in the other two maps: -MMD selects "User Header Files Only",
    // so No has no option here.
    QCOMPARE(dependencies->optionMap(), (Map{{"-MD", "Yes"}, {"-MMD", "User Header Files Only"}}));
    // A refused property must also be left unchanged, not only reported as refused.
    QVERIFY(other->optionMap().isEmpty());

    // A definition without an option map takes nothing.
    PropertyClass plain(QStringLiteral("cpp_enable_rtti"), PropertyClass::Boolean, QString(), QString(), QString(),
                        QString(), QString(), 0);
    // The key is the same one that was accepted above for rtti, so the refusal can only come from
    // the class of the object and not from its name.
    QVERIFY(!addInheritedOptionMap(&plain));
}

// Starts from a property whose choices, default and description all differ from the expected
// result. Each of the three comparisons can then succeed only if the function has replaced that
// value.
void tst_OptionProperties::linkerOutputFormat()
{
    PropertyClass format(QStringLiteral("linker_output_format"), PropertyClass::Enumeration,
                         {QStringLiteral("None"), QStringLiteral("ihex")}, QStringLiteral("Linker"),
                         QStringLiteral("Linker Options"), QStringLiteral("Additional Output Format"),
                         QStringLiteral("old"), QStringLiteral("ihex"), 0, 0);
    reshapeLinkerOutputFormat(&format);
    // The list is replaced and not extended: ihex is gone, and hex takes its place at the end. The
    // order is compared as well.
    QCOMPARE(format.choices(), (QStringList{"None", "bin", "srec", "hex"}));
    // The old default ihex is no longer among the choices, so the default has to change together
    // with the list.
    QCOMPARE(format.defaultValue(), QStringLiteral("None"));
    QCOMPARE(format.description(),
             QStringLiteral("The format used when creating an additional linked output file.The options are:<ul><li>"
                            "<b>None</b> do not create an additional output file.</li><li><b>bin</b> create a binary "
                            "file.</li><li><b>srec</b> create a Motorola S-Record file.</li><li><b>hex</b> create an "
                            "Intel Hex file.</li></ul>"));
}

// Generates a main() that creates no application object, so tests added here cannot rely on one.
// The moc file has to be included after the class because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_APPLESS_MAIN(tst_OptionProperties)

#include "tst_optionproperties.moc"
