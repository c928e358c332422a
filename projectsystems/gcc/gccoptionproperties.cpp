/*
 * Describes the GCC and Clang build options as constant table rows and turns each row into a
 * property definition that a GccOptionProperties object holds. The tables are joined by
 * optionTables, and rowsById looks rows up by GccOption value, so the enumerator is the link
 * between a table row, its slot in m_definitions and its output kinds. On construction each row
 * passes through createDefinition, which resolves the default text and then builds either a
 * definition with a command line option map or a plain one. The row index is built once and shared
 * read-only, while the definitions belong to the object and depend on the defaults given to it.
 * The free functions at the end adjust definitions that are created elsewhere and add the language
 * standard to an argument list.
 */
#include "projectsystems/gcc/gccoptionproperties.h"

#include "projectsystems/gcc/optionrows.h"

#include <QHash>

#include <span>

namespace {

using Type = PropertyClass::Type;
using OptionRows::choiceList;
using OptionRows::text;

// Where a default comes from: the row, or one of the variant's defaults.
enum class DefaultFrom : quint8 { Row, StartGroup, Breakpad, IndirectFiles };

// Whether a definition carries an option map, and how it is filled:
// from the row's pairs, or "-std=" + every choice but "None".
enum class OptionMap : quint8 { Absent, Pairs, LanguageStandards };

// One entry of an option map, read from the command line option to the choice it stands for.
// Several options may lead to the same choice: for arm_unwind_tables both -fno-unwind-tables and
// -fno-asynchronous-unwind-tables give "No". A choice may also have no option, such as "None" of
// gcc_optimization_level.
struct OptionPair
{
    // The complete argument with its leading dash and any value, as in -ftls-model=local-exec. In
    // a row's list a null here marks the end.
    const char *option;
    // Has to be spelled like one of the definition's choices. For Boolean rows these are the "Yes"
    // and "No" that createDefinition supplies, not texts from the row itself.
    const char *choice;
};

// One option property as the constructor creates it. Lists end at the first
// null (or zero) entry.
struct OptionRow
{
    // Decides where the row is found: lookups use the enumerator's value as the array index, not
    // the position of the row in its table. The rows use designated initializers, which C++
    // accepts only in declaration order, so moving a member of this struct breaks rows that name
    // it together with its neighbours.
    GccOption id;
    // The name under which the definition is created. It can't be derived from the enumerator:
    // UseBuiltins is stored as "arm_use_builtins" and KeepLinkerScriptFile as
    // "keep_linker_script_file". Plain character pointers here and below let the tables be
    // constexpr, so they need no construction at run time.
    const char *key;
    // Also steers the choices. Enumeration rows list theirs in choices, whereas Boolean rows leave
    // that list empty and, when they have an option map, receive "No" and "Yes" from
    // createDefinition.
    Type type;
    // Points to one of the shared page constants, so rows of one page can't drift apart in
    // spelling. This member and the others without an initializer become null when a row omits
    // them, so a new row has to name them.
    const char *page;
    const char *group;
    const char *title;
    const char *help;
    // Used only while defaultFrom is Row. For an Enumeration row it should be one of the row's
    // choices, as "Level 2" is for gcc_debugging_level.
    const char *defaultValue = "";
    // Rows whose default depends on the tool chain set this and leave defaultValue out. Three
    // linker rows do so: linker_generate_breakpad_symbols, linker_requires_start_group and
    // linker_use_indirect_files.
    DefaultFrom defaultFrom = DefaultFrom::Row;
    // The longest lists, the two language standards, hold 11 texts, which leaves exactly one slot
    // for the terminating null. Enlarge the array before adding a standard, or the list loses its
    // end mark.
    const char *choices[12] = {};
    // Handed to the definition unchanged. Values need not be unique: the memory segment and memory
    // section overflow checks both use -325. Rows that don't set it get 0.
    int order = 0;
    // Output kinds the option belongs to, as returned by outputKinds. Zero ends the list and so
    // can't be used as a kind itself. The longest list in the tables has five entries, for
    // instance 8, 4, 2, 3, 7 of gcc_prefix, which leaves one slot for the zero.
    qint8 kinds[6] = {};
    // Selects the class of the definition as well as its contents: anything but Absent yields a
    // ProjectPropertyClass. Pairs with no options listed is a valid combination, used by
    // clang_multi_lib_config and gcc_enable_all_warnings among others; it gives a definition that
    // can take options but has none recorded here.
    OptionMap map = OptionMap::Absent;
    // Read only when map is Pairs; under Absent or LanguageStandards, entries placed here would be
    // ignored. gcc_optimization_level is the longest list with seven pairs, so the eighth slot is
    // its null terminator.
    OptionPair options[8] = {};
};

// Page titles shown to the user and, with the group titles below, the place where an option
// appears. Editing one of these texts moves the rows that refer to it together.
constexpr char generalPage[] = "General";
constexpr char clangPage[] = "Compiler [clang]";
constexpr char compilerPage[] = "C/C++";
constexpr char linkerPage[] = "Linker";
// Groups are independent of pages: the tool chain rows share this group although they are spread
// over the General and Clang pages, and the C/C++ page is in turn divided into the code generation
// and compiler groups.
constexpr char buildGroup[] = "Build Options";
constexpr char codeGenerationGroup[] = "Code Generation Options";
constexpr char compilerGroup[] = "Compiler Options";
constexpr char linkerGroup[] = "Linker Options";

// Tool-chain selection.
constexpr OptionRow toolChainRows[] = {
    {.id = GccOption::Prefix, .key = "gcc_prefix", .type = Type::String, .page = generalPage, .group = buildGroup,
     .title = "GCC Prefix",
     .help = "The string that is prepended to the gcc toolname e.g arm-none-eabi-. The macro $(GCCPrefix) is set "
             "to this value for external build command lines.",
     .defaultValue = "$(GCCPREFIX:)", .kinds = {8, 4, 2, 3, 7}},
    {.id = GccOption::Target, .key = "gcc_target", .type = Type::String, .page = generalPage, .group = buildGroup,
     .title = "GCC Target",
     .help = "The macro $(GCCTarget) is set to this value for build command lines. If clang is used then this "
             "value is supplied as the target-triple value.",
     .kinds = {8, 4, 2, 3, 7}},
    {.id = GccOption::Version, .key = "gcc_version", .type = Type::String, .page = generalPage, .group = buildGroup,
     .title = "GCC Version", .help = "The macro $(GCCVersion) is set to this value for build command lines.",
     .kinds = {8, 4, 2, 3, 7}},
    {.id = GccOption::UseClangNotGcc, .key = "use_clang_not_gcc", .type = Type::Boolean, .page = generalPage,
     .group = buildGroup, .title = "Use Clang Not GCC", .help = "The build will issue clang commands.",
     .defaultValue = "No", .kinds = {8, 4, 2, 3, 7}},
    {.id = GccOption::ClangMultiLibConfig, .key = "clang_multi_lib_config", .type = Type::FileName,
     .page = clangPage, .group = buildGroup, .title = "Multi-Lib File",
     .help = "Specify the name of a multi-lib file to use.", .kinds = {4, 2, 3, 7}, .map = OptionMap::Pairs},
    {.id = GccOption::ClangGccToolchain, .key = "clang_gcc_toolchain", .type = Type::FileName, .page = clangPage,
     .group = buildGroup, .title = "GCC Toolchain", .help = "Specify the location of the GCC toolchain to use.",
     .kinds = {4, 2, 3, 7}, .map = OptionMap::Pairs},
};

// Compiler code generation.
constexpr OptionRow codeGenerationRows[] = {
    {.id = GccOption::OptimizationLevel, .key = "gcc_optimization_level", .type = Type::Enumeration,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Optimization Level",
     .help = "Specifies the optimization level to use. The options are:<ul><li>None - don't specify an "
             "optimization level</li><li>Debug - optimize for debug experience.</li><li>Level 0 - no "
             "optimization, fastest compilation and best debug experience.</li><li>Level 1 - optimize "
             "minimally.</li><li>Level 2 - optimize more.</li><li>Level 3 - optimize even more, will take longer "
             "to compile and may produce much larger code.</li><li>Optimize For Size</li><li>Optimize For More "
             "Size</li></ul>",
     .defaultValue = "None",
     .choices = {"None", "Debug", "Level 0", "Level 1", "Level 2", "Level 3", "Optimize For Size",
                 "Optimize For More Size"},
     .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-Og", "Debug"}, {"-O0", "Level 0"}, {"-O1", "Level 1"}, {"-O2", "Level 2"}, {"-O3", "Level 3"},
                 {"-Os", "Optimize For Size"}, {"-Oz", "Optimize For More Size"}}},
    {.id = GccOption::OmitFramePointer, .key = "gcc_omit_frame_pointer", .type = Type::Enumeration,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Omit Frame Pointer",
     .help = "Specifies whether functions keep their frame pointer in a register.", .defaultValue = "None",
     .choices = {"Yes", "No", "None"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-fomit-frame-pointer", "Yes"}, {"-fno-omit-frame-pointer", "No"}}},
    {.id = GccOption::NoCommon, .key = "gcc_no_common", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "No COMMON",
     .help = "Specifies whether uninitialized global variables are placed in the data section rather than as "
             "common blocks.",
     .defaultValue = "None", .choices = {"Yes", "No", "None"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-fno-common", "Yes"}, {"-fcommon", "No"}}},
    {.id = GccOption::DebuggingLevel, .key = "gcc_debugging_level", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Debugging Level",
     .help = "Specifies the level of debugging information to generate. The options are:<ul><li>None - no "
             "debugging information</li><li>Level 1 - backtrace and line number debugging information</li>"
             "<li>Level 2 - Level 1 and variable display debugging information</li><li>Level 3 - Level 2 and "
             "macro display debugging information</li></ul>",
     .defaultValue = "Level 2", .choices = {"None", "Level 1", "Level 2", "Level 3"}, .kinds = {2, 3},
     .map = OptionMap::Pairs,
     .options = {{"-g0", "None"}, {"-g", "Level 1"}, {"-g1", "Level 1"}, {"-g2", "Level 2"}, {"-g3", "Level 3"}}},
    {.id = GccOption::DwarfVersion, .key = "gcc_dwarf_version", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Dwarf Version",
     .help = "Specifies the version of the DWARF debugging information to generate.", .defaultValue = "None",
     .choices = {"dwarf-2", "dwarf-3", "dwarf-4", "dwarf-5", "None"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-gdwarf-2", "dwarf-2"}, {"-gdwarf-3", "dwarf-3"}, {"-gdwarf-4", "dwarf-4"},
                 {"-gdwarf-5", "dwarf-5"}}},
    {.id = GccOption::DwarfGeneratePubnames, .key = "gcc_dwarf_generate_pubnames", .type = Type::Boolean,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Generate Dwarf Pubnames",
     .help = "Specifies whether DWARF public name tables are generated.", .defaultValue = "Yes", .kinds = {2, 3},
     .map = OptionMap::Pairs, .options = {{"-gpubnames", "Yes"}}},
    {.id = GccOption::DwarfGenerateDebugTypes, .key = "gcc_dwarf_generate_debug_types", .type = Type::Boolean,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Generate Dwarf Debug Types",
     .help = "Specifies whether type descriptions are placed in separate DWARF type units.", .defaultValue = "No",
     .kinds = {2, 3}},
    {.id = GccOption::EnableCoroutines, .key = "gcc_enable_coroutines", .type = Type::Boolean, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Enable Coroutine Support",
     .help = "Specifies whether C++ coroutines are supported.", .defaultValue = "No", .kinds = {3}},
    {.id = GccOption::EnableModules, .key = "gcc_enable_modules", .type = Type::Boolean, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Enable Modules Support",
     .help = "Specifies whether C++ modules are supported.", .defaultValue = "No", .kinds = {3}},
    {.id = GccOption::UseCxaAtExit, .key = "gcc_use_cxa_at_exit", .type = Type::Boolean, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Enable Use Of __cxa_atexit",
     .help = "Specifies whether destructors of static objects are registered with __cxa_atexit.",
     .defaultValue = "Yes", .kinds = {3}, .map = OptionMap::Pairs,
     .options = {{"-fuse-cxa-atexit", "Yes"}, {"-fno-use-cxa-atexit", "No"}}},
    {.id = GccOption::ThreadSafeStatics, .key = "gcc_thread_safe_statics", .type = Type::Boolean,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Enable Use Of __cxa_guard_acquire/release",
     .help = "Specifies whether the initialization of local static objects is made thread safe.",
     .defaultValue = "Yes", .kinds = {3}, .map = OptionMap::Pairs,
     .options = {{"-fthread-safe-statics", "Yes"}, {"-fno-thread-safe-statics", "No"}}},
    {.id = GccOption::WcharSize, .key = "gcc_wchar_size", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Wide Character Size",
     .help = "Select between standard 32-bit or shorter 16-bit size for wide characters and wchar_t.",
     .defaultValue = "None", .choices = {"16-Bit", "32-Bit", "None"}, .kinds = {2, 3}},
    {.id = GccOption::ShortEnum, .key = "gcc_short_enum", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Enumeration Size",
     .help = "Select between minimal container sized enumerations and int sized enumerations.",
     .defaultValue = "None", .choices = {"Minimal Container Size", "Int Size", "None"}, .kinds = {2, 3},
     .map = OptionMap::Pairs,
     .options = {{"-fshort-enums", "Minimal Container Size"}, {"-fno-short-enums", "Int Size"}}},
    {.id = GccOption::SignedChar, .key = "gcc_signed_char", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Signed Char", .help = "The char type is considered to be signed char.",
     .defaultValue = "None", .choices = {"Yes", "No", "None"}, .kinds = {2, 3}},
    {.id = GccOption::UseBuiltins, .key = "arm_use_builtins", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Use Builtins",
     .help = "Specifies whether the compiler may replace calls of standard library functions by built-in code.",
     .defaultValue = "None", .choices = {"Yes", "No", "None"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-fno-builtin", "No"}, {"-fbuiltin", "Yes"}}},
    {.id = GccOption::MathErrno, .key = "arm_math_errno", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Math Errno",
     .help = "Specifies whether math functions set errno.", .defaultValue = "None",
     .choices = {"Yes", "No", "None"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-fmath-errno", "Yes"}, {"-fno-math-errno", "No"}}},
    {.id = GccOption::InstrumentFunctions, .key = "arm_instrument_functions", .type = Type::Boolean,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Instrument Functions",
     .help = "Specifies whether instrumentation calls are generated for function entry and exit.",
     .defaultValue = "No", .kinds = {7}},
    {.id = GccOption::UnwindTables, .key = "arm_unwind_tables", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Unwind Tables", .help = "Generate unwind tables for C code.",
     .defaultValue = "No", .choices = {"Yes", "No", "Asynchronous"}, .kinds = {2}, .map = OptionMap::Pairs,
     .options = {{"-funwind-tables", "Yes"}, {"-fno-unwind-tables", "No"},
                 {"-fasynchronous-unwind-tables", "Asynchronous"}, {"-fno-asynchronous-unwind-tables", "No"}}},
    {.id = GccOption::LinkTimeOptimization, .key = "link_time_optimization", .type = Type::Boolean,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Link Time Optimization",
     .help = "Specifies whether the project should be built for optimization at link time.", .defaultValue = "No",
     .kinds = {2, 3, 7}},
    {.id = GccOption::DisableFunctionInlining, .key = "gcc_disable_function_inlining", .type = Type::Boolean,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Disable Function Inlining",
     .help = "Specifies whether the compiler is kept from inlining functions.", .defaultValue = "No",
     .kinds = {2, 3}},
    {.id = GccOption::IsCppModule, .key = "is_cpp_module", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Is C++ Module",
     .help = "The file contains an importable C++ module unit.", .defaultValue = "Detect",
     .choices = {"Yes", "No", "Detect"}, .kinds = {3}},
    {.id = GccOption::AdditionalModules, .key = "gcc_additional_modules", .type = Type::StringList,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Additional C++ Modules",
     .help = "Add additional C++ Modules to the module mapper file of the form name=filename.", .kinds = {3}},
    {.id = GccOption::EnablePrecompiledHeader, .key = "gcc_enable_precompiled_header", .type = Type::Boolean,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Enable Precompiled Header File",
     .help = "Enable use of a precompiled header file for the project.", .defaultValue = "No", .kinds = {2, 3}},
    {.id = GccOption::PrecompiledHeader, .key = "gcc_precompiled_header", .type = Type::Boolean,
     .page = compilerPage, .group = codeGenerationGroup, .title = "Precompiled Header File",
     .help = "The precompiled header file for the project.", .defaultValue = "No", .kinds = {2, 3}},
    {.id = GccOption::FunctionSections, .key = "gcc_function_sections", .type = Type::Boolean, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Function Sections",
     .help = "Specifies whether each function is placed in a section of its own.", .defaultValue = "Yes",
     .kinds = {2, 3}, .map = OptionMap::Pairs, .options = {{"-ffunction-sections", "Yes"}}},
    {.id = GccOption::DataSections, .key = "gcc_data_sections", .type = Type::Boolean, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Data Sections",
     .help = "Specifies whether each data item is placed in a section of its own.", .defaultValue = "Yes",
     .kinds = {2, 3}, .map = OptionMap::Pairs, .options = {{"-fdata-sections", "Yes"}}},
    {.id = GccOption::StrictAliasing, .key = "gcc_strict_aliasing", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Strict Aliasing",
     .help = "Specifies whether the compiler assumes the strictest aliasing rules of the language.",
     .defaultValue = "None", .choices = {"Yes", "No", "None"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-fstrict-aliasing", "Yes"}, {"-fno-strict-aliasing", "No"}}},
    {.id = GccOption::TlsModel, .key = "gcc_tls_model", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Thread-Local Storage Model",
     .help = "Specifies the model used to access thread-local variables.", .defaultValue = "None",
     .choices = {"Local-Exec", "None"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-ftls-model=local-exec", "Local-Exec"}}},
    {.id = GccOption::FastMath, .key = "gcc_fast_math", .type = Type::Enumeration, .page = compilerPage,
     .group = codeGenerationGroup, .title = "Fast Math",
     .help = "Specifies whether floating-point arithmetic may break strict IEEE rules for speed.",
     .defaultValue = "None", .choices = {"Yes", "No", "None"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-ffast-math", "Yes"}, {"-fno-fast-math", "No"}}},
};

// Compiler diagnostics, warnings and language standards.
constexpr OptionRow compilerRows[] = {
    {.id = GccOption::HasOzOptimizationLevel, .key = "gcc_has_Oz_optimization_level", .type = Type::Boolean,
     .page = compilerPage, .group = compilerGroup, .title = "Compiler Has -Oz",
     .help = "Specifies whether the compiler accepts the -Oz optimization level.", .defaultValue = "Yes",
     .order = -123, .kinds = {2, 3}},
    {.id = GccOption::EnableAllWarnings, .key = "gcc_enable_all_warnings", .type = Type::Boolean,
     .page = compilerPage, .group = compilerGroup, .title = "Enable All Warnings",
     .help = "Enables the compiler warnings that are specified in the Enable All Warnings (C Compiler Only) "
             "Command Line Options properties.",
     .defaultValue = "No", .order = -123, .kinds = {2, 3}, .map = OptionMap::Pairs},
    {.id = GccOption::CLanguageStandard, .key = "gcc_c_language_standard", .type = Type::Enumeration,
     .page = compilerPage, .group = compilerGroup, .title = "C Language Standard",
     .help = "Specifies the language standard to use when compiling C files. The options are:<ul><li>None - "
             "don't specify a language standard</li><li>c89/gnu89</li><li>c90/gnu90</li><li>c99/gnu99</li>"
             "<li>c11/gnu11</li><li>c17/gnu17</li></ul>",
     .defaultValue = "None",
     .choices = {"None", "c89", "c90", "c99", "c11", "c17", "gnu89", "gnu90", "gnu99", "gnu11", "gnu17"},
     .order = -181, .kinds = {2}, .map = OptionMap::LanguageStandards},
    {.id = GccOption::CppLanguageStandard, .key = "gcc_cplusplus_language_standard", .type = Type::Enumeration,
     .page = compilerPage, .group = compilerGroup, .title = "C++ Language Standard",
     .help = "Specifies the language standard to use when compiling C++ files.", .defaultValue = "None",
     .choices = {"None", "c++98", "c++11", "c++14", "c++17", "c++20", "gnu++98", "gnu++11", "gnu++14", "gnu++17",
                 "gnu++20"},
     .order = -180, .kinds = {3}, .map = OptionMap::LanguageStandards},
    {.id = GccOption::SetMessageLengthToZero, .key = "compiler_set_message_length_to_zero",
     .type = Type::Enumeration, .page = compilerPage, .group = compilerGroup,
     .title = "Show Messages On Single Lines",
     .help = "Specifies whether the compiler writes each diagnostic message on a single line.",
     .defaultValue = "Yes", .choices = {"Yes", "No"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-fmessage-length=0", "Yes"}}},
    {.id = GccOption::DiagnosticsShowCaret, .key = "compiler_diagnostics_show_caret", .type = Type::Enumeration,
     .page = compilerPage, .group = compilerGroup, .title = "Show Caret",
     .help = "Specifies whether diagnostics show the source line with a caret under the location.",
     .defaultValue = "None", .choices = {"Yes", "No", "None"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-fdiagnostics-show-caret", "Yes"}, {"-fno-diagnostics-show-caret", "No"}}},
    {.id = GccOption::ColorDiagnostics, .key = "compiler_color_diagnostics", .type = Type::Enumeration,
     .page = compilerPage, .group = compilerGroup, .title = "Color Diagnostics",
     .help = "Specifies whether diagnostics are coloured.", .defaultValue = "None",
     .choices = {"Yes", "No", "None"}, .kinds = {2, 3}, .map = OptionMap::Pairs,
     .options = {{"-fdiagnostics-color=always", "Yes"}, {"-fdiagnostics-color=never", "No"}}},
    {.id = GccOption::AllWarningsOptions, .key = "gcc_all_warnings_command_line_options", .type = Type::StringList,
     .page = compilerPage, .group = compilerGroup, .title = "Enable All Warnings Command Line Options",
     .help = "The command line options supplied to the compiler when Enable All Warnings is enabled.",
     .defaultValue = "-Wall;-Wextra", .order = -120, .kinds = {2, 3}},
    {.id = GccOption::COnlyAllWarningsOptions, .key = "gcc_c_only_all_warnings_command_line_options",
     .type = Type::StringList, .page = compilerPage, .group = compilerGroup,
     .title = "Enable All Warnings C Compiler Only Command Line Options",
     .help = "The command line options supplied to the C compiler only when Enable All Warnings is enabled.",
     .order = -122, .kinds = {2}},
    {.id = GccOption::CppOnlyAllWarningsOptions, .key = "gcc_cpp_only_all_warnings_command_line_options",
     .type = Type::StringList, .page = compilerPage, .group = compilerGroup,
     .title = "Enable All Warnings C++ Compiler Only Command Line Options",
     .help = "The command line options supplied to the C++ compiler only when Enable All Warnings is enabled.",
     .order = -121, .kinds = {3}},
    {.id = GccOption::EnforceAnsiCheckingOptions, .key = "gcc_enforce_ansi_checking_command_line_options",
     .type = Type::StringList, .page = compilerPage, .group = compilerGroup,
     .title = "Enforce ANSI Checking Command Line Options",
     .help = "The command line options supplied to the compiler when Enforce ANSI Checking is enabled.",
     .defaultValue = "-pedantic", .order = -110, .kinds = {2, 3}, .map = OptionMap::Pairs},
    {.id = GccOption::COnlyEnforceAnsiCheckingOptions, .key = "gcc_c_only_enforce_ansi_checking_command_line_options",
     .type = Type::StringList, .page = compilerPage, .group = compilerGroup,
     .title = "Enforce ANSI Checking C Command Line Options",
     .help = "The command line options supplied to the C compiler only when Enforce ANSI Checking is enabled.",
     .order = -112, .kinds = {2}},
    {.id = GccOption::CppOnlyEnforceAnsiCheckingOptions,
     .key = "gcc_cpp_only_enforce_ansi_checking_command_line_options", .type = Type::StringList,
     .page = compilerPage, .group = compilerGroup, .title = "Enforce ANSI Checking C++ Command Line Options",
     .help = "The command line options supplied to the C++ compiler only when Enforce ANSI Checking is enabled.",
     .order = -111, .kinds = {3}},
};

// Linker options: every one a plain definition of executable projects.
constexpr OptionRow linkerRows[] = {
    {.id = GccOption::EntryPoint, .key = "gcc_entry_point", .type = Type::String, .page = linkerPage,
     .group = linkerGroup, .title = "Entry Point",
     .help = "Specifies the entry point of the program. None will not supply an entry point to the linker.",
     .defaultValue = "None", .order = -210, .kinds = {7}},
    {.id = GccOption::StripSymbols, .key = "gcc_strip_symbols", .type = Type::Boolean, .page = linkerPage,
     .group = linkerGroup, .title = "Strip Symbols", .help = "Specifies whether symbols should be stripped.",
     .defaultValue = "No", .order = -180, .kinds = {7}},
    {.id = GccOption::LinkerStripDebugInformation, .key = "linker_strip_debug_information", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "Strip Debug Information",
     .help = "Specifies whether debug information should be stripped from the linked image.", .defaultValue = "No",
     .order = -190, .kinds = {7}},
    {.id = GccOption::LinkerGenerateBreakpadSymbols, .key = "linker_generate_breakpad_symbols",
     .type = Type::Boolean, .page = linkerPage, .group = linkerGroup, .title = "Generate Breakpad Symbols",
     .help = "Specifies whether to generate breakpad symbols from the linked image.",
     .defaultFrom = DefaultFrom::Breakpad, .kinds = {7}},
    {.id = GccOption::LinkerBreakpadSymbolsDirectory, .key = "linker_breakpad_symbols_directory",
     .type = Type::String, .page = linkerPage, .group = linkerGroup, .title = "Breakpad Symbols Directory",
     .help = "Specifies location of the breakpad symbols directory.", .kinds = {7}},
    {.id = GccOption::LinkerRequiresStartGroup, .key = "linker_requires_start_group", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "Start/End Group Required",
     .help = "Linker requires --start-group and --end-group for input files.",
     .defaultFrom = DefaultFrom::StartGroup, .kinds = {7}},
    {.id = GccOption::LinkerUseIndirectFiles, .key = "linker_use_indirect_files", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "Indirect File Supported",
     .help = "Linker can use @indirect file for input files.", .defaultFrom = DefaultFrom::IndirectFiles,
     .kinds = {7}},
    {.id = GccOption::LinkerKeepIndirectFiles, .key = "linker_keep_indirect_files", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "Keep Indirect Files",
     .help = "Keep generated linker indirect files.", .defaultValue = "Yes", .kinds = {7}},
    {.id = GccOption::LinkerIndirectFileName, .key = "linker_indirect_file_name", .type = Type::String,
     .page = linkerPage, .group = linkerGroup, .title = "Indirect File Name",
     .help = "The name of the generated indirect file.", .kinds = {7}},
    {.id = GccOption::LinkerAdditionalSystemLibraries, .key = "linker_additional_system_libraries",
     .type = Type::StringList, .page = linkerPage, .group = linkerGroup, .title = "Additional System Libraries",
     .help = "Enables additional system libraries to be supplied to the linker.", .kinds = {7}},
    {.id = GccOption::LinkerPrintMemoryUsage, .key = "linker_print_memory_usage", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "Print Memory Usage",
     .help = "Print summary of memory used by the application.", .defaultValue = "No", .kinds = {7}},
    {.id = GccOption::LinkerNoEnumSizeWarning, .key = "arm_linker_no_enum_size_warning", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "No Enum Size Warning",
     .help = "Do not generate warnings when object files have different ARM EABI enum size attributes.",
     .defaultValue = "No", .order = -121, .kinds = {7}},
    {.id = GccOption::LinkerNoWcharSizeWarning, .key = "arm_linker_no_wchar_size_warning", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "No Wide Char Size Warning",
     .help = "Do not generate warnings when object files have different ARM EABI wide character size "
             "attributes.",
     .defaultValue = "No", .order = -120, .kinds = {7}},
    {.id = GccOption::LinkerTreatWarningsAsErrors, .key = "arm_linker_treat_warnings_as_errors",
     .type = Type::Boolean, .page = linkerPage, .group = linkerGroup, .title = "Treat Linker Warnings as Errors",
     .help = "Treat linker warnings as errors.", .defaultValue = "No", .order = -130, .kinds = {7}},
    {.id = GccOption::LinkerNoWarnOnMismatch, .key = "arm_linker_no_warn_on_mismatch", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "Suppress Warning on Mismatch",
     .help = "No warning on mismatched object files/libraries.", .defaultValue = "No", .order = -110,
     .kinds = {7}},
    {.id = GccOption::LinkerNoWarnOnRwxSegments, .key = "arm_linker_no_warn_on_rwx_segments",
     .type = Type::Boolean, .page = linkerPage, .group = linkerGroup, .title = "Suppress Warning on RWX Segments",
     .help = "No warning on RWX segments.", .defaultValue = "No", .order = -110, .kinds = {7}},
    {.id = GccOption::LinkerNoWarnOnExecutableStack, .key = "arm_linker_no_warn_on_executable_stack",
     .type = Type::Boolean, .page = linkerPage, .group = linkerGroup,
     .title = "Suppress Warning on Executable Stack", .help = "No warning on executable stack.",
     .defaultValue = "No", .order = -110, .kinds = {7}},
    {.id = GccOption::LinkerAllowMultipleDefinition, .key = "arm_linker_allow_multiple_definition",
     .type = Type::Boolean, .page = linkerPage, .group = linkerGroup, .title = "Allow Multiple Symbol Definition",
     .help = "Do not report error if the same symbol is defined more than once in object files/libraries.",
     .defaultValue = "No", .order = -10, .kinds = {7}},
    {.id = GccOption::LinkerEmitRelocations, .key = "arm_linker_emit_relocations", .type = Type::Enumeration,
     .page = linkerPage, .group = linkerGroup, .title = "Emit Relocations",
     .help = "Output relocation information into the executable.", .defaultValue = "None",
     .choices = {"Yes", "No", "None"}, .kinds = {7}},
    {.id = GccOption::LinkerSearchPath, .key = "arm_linker_search_path", .type = Type::StringList,
     .page = linkerPage, .group = linkerGroup, .title = "Linker Search Path",
     .help = "Specify the linker script search path.", .kinds = {7}},
    {.id = GccOption::LinkerNoStartFiles, .key = "arm_linker_no_start_files", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "No Start File",
     .help = "Do not use startup files when linking.", .defaultValue = "No", .kinds = {7}},
    {.id = GccOption::LinkerWholeArchive, .key = "arm_linker_whole_archive", .type = Type::StringList,
     .page = linkerPage, .group = linkerGroup, .title = "Link Whole Archive",
     .help = "List the archives that require to be linked in whole.", .kinds = {7}},
    {.id = GccOption::KeepLinkerScriptFile, .key = "keep_linker_script_file", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "Keep Linker Script File",
     .help = "Keep the generated linker script file.", .defaultValue = "Yes", .kinds = {7}},
    {.id = GccOption::LinkerSymbolsFiles, .key = "arm_linker_symbols_files", .type = Type::FileName,
     .page = linkerPage, .group = linkerGroup, .title = "Symbols File",
     .help = "Specify the name of a symbols file to link.", .order = -285, .kinds = {7}},
    {.id = GccOption::GenerateLinkerScript, .key = "arm_generate_linker_script", .type = Type::Boolean,
     .page = linkerPage, .group = linkerGroup, .title = "Generate Linker Script",
     .help = "Specifies whether a linker script file should be generated from the section placement and/or "
             "memory map files.",
     .defaultValue = "Yes", .kinds = {7}},
    {.id = GccOption::CheckMemorySegmentOverflow, .key = "arm_library_check_memory_segment_overflow",
     .type = Type::Boolean, .page = linkerPage, .group = linkerGroup,
     .title = "Check For Memory Segment Overflow",
     .help = "Specifies whether the linker should check whether program sections fit in their memory segments.",
     .defaultValue = "Yes", .order = -325, .kinds = {7}},
    {.id = GccOption::CheckMemorySectionOverflow, .key = "arm_library_check_memory_section_overflow",
     .type = Type::Boolean, .page = linkerPage, .group = linkerGroup,
     .title = "Check For Memory Section Overflow",
     .help = "Specifies whether the linker should check whether program sections exceed their specified size.",
     .defaultValue = "Yes", .order = -325, .kinds = {7}},
    {.id = GccOption::LinkerScriptDefaultFillPattern, .key = "arm_linker_script_generator_default_fill_pattern",
     .type = Type::String, .page = linkerPage, .group = linkerGroup, .title = "Default Fill Pattern",
     .help = "Specifies the default pattern used to fill unspecified regions of memory in a generated linker "
             "script. This pattern maybe overidden by the <i>fill</i> attribute of a program section in the "
             "section placement file.",
     .order = -249, .kinds = {7}},
    {.id = GccOption::AdditionalLinkerScriptGeneratorOptions, .key = "arm_additional_mkld_options",
     .type = Type::StringList, .page = linkerPage, .group = linkerGroup,
     .title = "Additional Linker Script Generator Options",
     .help = "Enables additional options to be supplied to the linker script generator.", .kinds = {7}},
};

// The list from which the row index is built. A new table has to be added here, otherwise its
// options stay unknown to rowsById. Spans allow tables of different lengths to sit in one array;
// they only refer to the tables, which have static storage and therefore outlive them.
constexpr std::span<const OptionRow> optionTables[] = {toolChainRows, codeGenerationRows, compilerRows,
                                                       linkerRows};

// Gives the rows arranged by GccOption value, so that rowsById()[std::size_t(option)] is the row
// with that id. Callers dereference the entries without a null check, which means that each
// enumerator below gccOptionCount needs a row. When adding an option, extend the enumeration and a
// table together.
const std::array<const OptionRow *, gccOptionCount> &rowsById()
{
    // Built on the first call and kept until the program ends, which is why a reference can be
    // returned. Initialization of a local static is thread safe, and since the tables are
    // compile-time constants it also works when the first caller is itself a static object under
    // construction.
    static const auto rows = OptionRows::indexById<gccOptionCount>(optionTables);
    return rows;
}

// Resolves the default of a row to its final text. With linkerRequiresStartGroup set to true,
// linker_requires_start_group gets "Yes"; an ordinary row such as gcc_debugging_level ignores the
// defaults argument and gets its own "Level 2".
QString defaultText(const OptionRow &row, const GccOptionDefaults &defaults)
{
    // Flags become the same two words that Boolean definitions use as choices, so a computed
    // default is always a selectable value.
    const auto yesNo = [](bool flag) { return flag ? QStringLiteral("Yes") : QStringLiteral("No"); };
    // There is no default label, so a compiler that checks switches over enumerations can report a
    // newly added source that isn't handled here. Row leaves the switch and takes the text stored
    // in the table.
    switch (row.defaultFrom) {
    case DefaultFrom::StartGroup:
        return yesNo(defaults.linkerRequiresStartGroup);
    case DefaultFrom::Breakpad:
        return yesNo(defaults.generateBreakpadSymbols);
    case DefaultFrom::IndirectFiles:
        return yesNo(defaults.linkerUsesIndirectFiles);
    case DefaultFrom::Row:
        break;
    }
    return text(row.defaultValue);
}

// Records the option map after the definition exists: the language standards
// walk the choices as stored, so a changed list changes the options with it.
void recordOptions(const OptionRow &row, ProjectPropertyClass &definition)
{
    // The pairs of a language standard differ from the choice only by the prefix, so they are
    // computed and the row needs no options of its own. For gcc_c_language_standard the 11 choices
    // give 10 options, from -std=c89 for "c89" to -std=gnu17 for "gnu17".
    if (row.map == OptionMap::LanguageStandards) {
        // "None" means that no standard is requested. Without this exception the map would contain
        // -std=None, which is no argument a compiler knows.
        const QString none = QStringLiteral("None");
        for (const QString &choice : definition.choiceValues())
            if (choice != none)
                definition.addChoiceOption(QStringLiteral("-std=") + choice, choice);
        // Keeps the two ways of filling the map apart: a row with LanguageStandards never reaches
        // its options array.
        return;
    }
    // The range covers the whole fixed-size array, so even a row that used all eight slots without
    // a terminator would not be read past its end.
    for (const OptionPair &pair : row.options) {
        // Unused slots are null because the member is value-initialized. For
        // gcc_omit_frame_pointer two pairs are recorded and the third slot ends the loop; a row
        // without options ends it at once. An empty slot between two pairs would hide the later
        // ones.
        if (!pair.option)
            break;
        definition.addChoiceOption(text(pair.option), text(pair.choice));
    }
}

// Builds the definition for one row and passes ownership to the caller. Whether the row has an
// option map decides the class of the result, which matters to code that later casts to
// ProjectPropertyClass to reach the options. Nothing in the result refers back to the defaults
// object, since the chosen flag has already become text.
std::unique_ptr<PropertyClass> createDefinition(const OptionRow &row, const GccOptionDefaults &defaults)
{
    // Resolved before the branch because both kinds of definition need it, and because the row's
    // own defaultValue is not valid for rows that take their default from the variant.
    const QString defaultValue = defaultText(row, defaults);
    if (row.map != OptionMap::Absent) {
        // Fits rows of type Enumeration, which list their choices. Rows of type FileName or
        // StringList that carry a map, such as clang_gcc_toolchain, have none listed.
        QStringList choices = choiceList(row);
        // Boolean rows keep no choices in the table, yet their option pairs refer to "Yes" and
        // "No", as with -fno-use-cxa-atexit and "No". Supplying the two words here gives those
        // pairs something to match. A Boolean row may map just one of them: -fdata-sections stands
        // for "Yes" and nothing is recorded for "No".
        if (row.type == Type::Boolean)
            choices = {QStringLiteral("No"), QStringLiteral("Yes")};
        // Page and group recur in many rows and go through sharedRowText, while key and title
        // belong to a single row and use text. The concrete type is kept in the local variable
        // because recordOptions needs a ProjectPropertyClass; returning it converts to a pointer
        // to the base class.
        auto definition = std::make_unique<ProjectPropertyClass>(
            text(row.key), row.type, choices, sharedRowText(row.page), sharedRowText(row.group), text(row.title), QString(),
            defaultValue, row.order, 0);
        // The help text is not passed to the constructor, which gets an empty string in its place;
        // this call supplies it from the row.
        OptionRows::setRowHelp(*definition, row);
        // Has to follow the construction, since for language standards the options are computed
        // from the choices the definition already holds.
        recordOptions(row, *definition);
        return definition;
    }
    // Rows without an option map, which include the whole linker table, end here. The default is
    // passed next to the row because the row alone doesn't know it when defaultFrom names a
    // variant flag: linker_use_indirect_files has no defaultValue at all.
    return OptionRows::plainDefinition(row, defaultValue);
}

} // namespace

// Creates the definitions for one set of defaults. The defaults are read only during this call, so
// changing the object afterwards has no effect on definitions that exist. Two instances share the
// table rows but have separate definitions, which lets them differ in the three defaults that
// depend on the variant.
GccOptionProperties::GccOptionProperties(const GccOptionDefaults &defaults)
{
    const auto &rows = rowsById();
    // The index is the numeric value of the GccOption in both arrays, so a definition can be found
    // by its enumerator. The dereference relies on the row index having no gaps. Ownership of the
    // new definition moves into the slot.
    for (std::size_t index = 0; index < rows.size(); ++index)
        m_definitions[index] = createDefinition(*rows[index], defaults);
}

// Defaulted in the source file and not in the class, so the code that destroys the stored
// definitions is generated here, with the headers included above.
GccOptionProperties::~GccOptionProperties() = default;

// Answers from the constant table without touching the definitions, so the result is the same for
// any set of defaults. For GccOption::OmitFramePointer the row lists 2 and 3, for
// GccOption::EntryPoint only 7.
QList<int> GccOptionProperties::outputKinds(GccOption option)
{
    // The array access is not range checked, so option has to be a real enumerator with a value
    // below gccOptionCount; a number cast from elsewhere must be checked by the caller first.
    return OptionRows::outputKinds(*rowsById()[std::size_t(option)]);
}

// Adds command line options to a definition that is not made from the tables above, identified by
// its name. Returns true only if the name is listed here and the pairs were added; false means the
// definition was left unchanged. No record of handled definitions is kept, so calling it twice
// adds the same pairs twice over.
bool addInheritedOptionMap(PropertyClass *definition)
{
    struct InheritedMap
    {
        // Compared with the full name of the definition, including case.
        const char *key;
        // Both slots have to be filled in each entry. The loop that reads them has no test for
        // null, unlike the one in recordOptions, so a map with a single pair would need such a
        // test and one with three a larger array.
        OptionPair options[2];
    };
    // A compile-time constant, so repeated calls don't build it again. To give another inherited
    // definition its options, add an entry; the search below needs no change.
    static constexpr InheritedMap maps[] = {
        {"cpp_enable_exceptions", {{"-fexceptions", "Yes"}, {"-fno-exceptions", "No"}}},
        {"cpp_enable_rtti", {{"-frtti", "Yes"}, {"-fno-rtti", "No"}}},
        {"build_generate_dependency_file", {{"-MD", "Yes"}, {"-MMD", "User Header Files Only"}}},
    };
    // Only ProjectPropertyClass can store options, so other kinds of definition are turned down
    // here. A null argument takes the same way out, because dynamic_cast of a null pointer gives
    // null.
    auto *withMap = dynamic_cast<ProjectPropertyClass *>(definition);
    if (!withMap)
        return false;
    for (const InheritedMap &map : maps) {
        // Skips to the next entry until the name fits. For cpp_enable_rtti the first entry is
        // passed over, then the second adds -frtti for "Yes" and -fno-rtti for "No".
        if (withMap->name() != QLatin1String(map.key))
            continue;
        for (const OptionPair &pair : map.options)
            withMap->addChoiceOption(text(pair.option), text(pair.choice));
        // Stops at the first match, so a second entry with the same key would never be applied;
        // further pairs belong in the existing entry.
        return true;
    }
    // The definition can hold options but its name is not in the list. This is an ordinary result,
    // not an error.
    return false;
}

// Changes an existing definition in place, replacing its help, choices and default while its name,
// type and other attributes stay as they are. The pointer is used without a check, so it must not
// be null. Ownership remains with the caller.
void reshapeLinkerOutputFormat(PropertyClass *definition)
{
    // This text explains the same four formats that are set as choices below, so a format added or
    // removed there has to be changed here too.
    definition->setLongDescription(QStringLiteral(
        "The format used when creating an additional linked output file.The options are:<ul><li><b>None</b> do "
        "not create an additional output file.</li><li><b>bin</b> create a binary file.</li><li><b>srec</b> "
        "create a Motorola S-Record file.</li><li><b>hex</b> create an Intel Hex file.</li></ul>"));
    // Replaces the earlier list as a whole and does not extend it. The spelling matters to code
    // that compares the stored value, so the lower case names have to be kept.
    definition->setChoices({QStringLiteral("None"), QStringLiteral("bin"), QStringLiteral("srec"),
                            QStringLiteral("hex")});
    // Set along with the choices so that the default is a member of the new list, whatever it was
    // before. With "None" no additional output file is requested.
    definition->setDefaultValue(QStringLiteral("None"));
}

// Turns the value of a language standard property into at most one argument at the end of the
// list. "gnu++17" adds -std=gnu++17; arguments already present are neither checked nor replaced,
// so a second call adds a second -std= option. The prefix has to agree with the one in
// recordOptions, which maps the same arguments back to choices.
void appendLanguageStandard(QStringList &arguments, const QString &standard)
{
    // An empty value and "None" both mean that the compiler keeps its own default standard, so
    // nothing is added. The comparison is case-sensitive and other texts are not checked against
    // the known standards: "none" would be passed on as -std=none.
    if (!standard.isEmpty() && standard != QLatin1String("None"))
        arguments.append(QStringLiteral("-std=") + standard);
}
