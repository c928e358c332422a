// The built-in property definitions and build macros of the standard project
// system: one static table per group of definitions, created in a fixed
// order by the constructor (later definitions may replace earlier ones of the
// same key in the property table, so the order is part of the behaviour).

#include "projectsystems/standard/standardprojectsystem.h"
#include "projectsystems/standard/standardpropertyrow.h"

#include "project/propertyclass.h"
#include "settings/macros/macropropertyclass.h"
#include "support/productidentity.h"
#include "support/rowtext.h"

#include <iterator>

namespace {

using T = PropertyClass::Type;
using F = StandardPropertyRow::Form;

// The kind numbers are named nowhere in these tables, but the rows show their use: 2 goes with C
// sources, 3 with C++ sources and 4 with assembler sources, while 7 marks link properties and 8
// archive properties. A definition that concerns compiling in general takes this mask, and one for
// a single language takes just its own bit. A row with 0 in that place passes an empty mask on to
// keep().
constexpr unsigned compileKinds = kindBit(2) | kindBit(3) | kindBit(4);

// Standard libraries and linker symbols, strict checking, preprocessor switches.
const StandardPropertyRow libraryRows[] = {
    {"link_include_standard_libraries", T::Boolean, F::Boolean, "Linker", "Library Options",
     "Include Standard Libraries", "Specifies whether the standard libraries should be linked into the application.",
     "Yes", nullptr, -1001, kindBit(7), nullptr, true},
    {"link_standard_libraries_directory", T::String, F::General, "Linker", "Library Options",
     "Standard Libraries Directory", "Specifies the directory to find the standard libraries in.",
     "$(StudioLibDir:$(StudioDir)/lib)", nullptr, -100, kindBit(7)},
    {"link_symbol_definitions", T::StringList, F::General, "Linker", "Linker Options", "Linker Symbol Definitions",
     "Specifies one or more linker symbol definitions.", "", nullptr, -220, kindBit(7)},
    {"linker_keep_symbols", T::StringList, F::General, "Linker", "Linker Options", "Keep Symbols",
     "Specifies the symbols that should be kept by the linker even if they are not reachable.", "", nullptr, -200,
     kindBit(7)},
    {"c_enforce_ansi_checking", T::Boolean, F::Boolean, "C/C++", "Compiler Options", "Enforce ANSI Checking",
     "Perform additional checks for ensure strict conformance to the selected ISO (ANSI) C or C++ standard.", "No",
     nullptr, -119, kindBit(2) | kindBit(3)},
    {"c_undefine_all_preprocessor_definitions", T::Boolean, F::Boolean, "C/C++", "Preprocessor Options",
     "Undefine All Preprocessor Definitions", "Does not define any standard preprocessor definitions.", "No", nullptr,
     0, compileKinds},
};

// These two rows stand apart from libraryRows because createPreprocessorFamilies() runs between
// the two tables. Merging them into either neighbour would move their place in the creation order.
// In the first row the null before the final true fills the filter position, since the fields are
// positional and the project class flag comes last.
const StandardPropertyRow includeSwitchRows[] = {
    {"c_ignore_includes", T::Boolean, F::Boolean, "C/C++", "Preprocessor Options", "Ignore Includes",
     "Ignore the include directories properties.", "No", nullptr, 0, compileKinds, nullptr, true},
    {"c_system_include_directories", T::StringList, F::General, "C/C++", "Preprocessor Options",
     "System Include Directories",
     "Specifies the system include path. This property will have macro expansion applied to it.",
     "$(StudioIncDir:$(StudioDir)/include)", nullptr, 0, compileKinds},
};

// Compiler and assembler options, code generation and section names. The two
// captions that name C++ only while it is offered are filled in by code.
const StandardPropertyRow compilerRows[] = {
    {"c_additional_options", T::StringList, F::General, "C/C++", "Compiler Options", nullptr, nullptr, "", nullptr,
     -105, kindBit(2) | kindBit(3)},
    {"c_additional_options_from_file", T::ProjFileName, F::General, "C/C++", "Compiler Options", nullptr, nullptr, "",
     nullptr, -104, kindBit(2) | kindBit(3)},
    {"c_only_additional_options", T::StringList, F::General, "C/C++", "Compiler Options",
     "Additional C Compiler Only Options",
     "Enables additional options to be supplied to the C compiler only. This property will have macro expansion "
     "applied to it.",
     "", nullptr, -103, kindBit(2)},
    {"c_only_additional_options_from_file", T::ProjFileName, F::General, "C/C++", "Compiler Options",
     "Additional C Compiler Only Options From File",
     "Enables additional options to be supplied to the C compiler only from a file. This property will have macro "
     "expansion applied to it.",
     "", nullptr, -102, kindBit(2)},
    {"cpp_only_additional_options", T::StringList, F::General, "C/C++", "Compiler Options",
     "Additional C++ Compiler Only Options",
     "Enables additional options to be supplied to the C++ compiler only. This property will have macro expansion "
     "applied to it.",
     "", nullptr, -101, kindBit(3)},
    {"cpp_only_additional_options_from_file", T::ProjFileName, F::General, "C/C++", "Compiler Options",
     "Additional C++ Compiler Only Options From File",
     "Enables additional options to be supplied to the C++ compiler only from a file. This property will have macro "
     "expansion applied to it.",
     "", nullptr, -100, kindBit(3)},
    {"cpp_enable_exceptions", T::Enumeration, F::Choice, "C/C++", "Code Generation Options",
     "Enable Exception Support", "Specifies whether exception support is enabled for C++ programs.", "None",
     "Yes|No|None", 0, kindBit(3), nullptr, true},
    {"cpp_enable_rtti", T::Enumeration, F::Choice, "C/C++", "Code Generation Options", "Enable RTTI Support",
     "Specifies whether RTTI support is enabled for C++ programs.", "None", "Yes|No|None", 0, kindBit(3), nullptr, true},
    {"asm_additional_options", T::StringList, F::General, "C/C++", "Assembler Options", "Additional Assembler Options",
     "Enables additional options to be supplied to the assembler. This property will have macro expansion applied "
     "to it.",
     "", nullptr, 0, kindBit(4)},
    {"asm_additional_options_from_file", T::ProjFileName, F::General, "C/C++", "Assembler Options",
     "Additional Assembler Options From File",
     "Enables additional options to be supplied to the assembler from a file. This property will have macro "
     "expansion applied to it.",
     "", nullptr, 0, kindBit(4)},
    {"asm_generate_listing_file", T::Boolean, F::Boolean, "C/C++", "Code Generation Options", "Generate Listing File",
     "An source/assembler listing file is generated which can be found in the output files folder", "No", nullptr, 0,
     compileKinds},
    // Section defaults come from the product identity (filled in by code).
    {"default_code_section", T::String, F::General, "C/C++", "Section Options", "Code Section Name",
     "Specifies the default name to use for the program code section.", nullptr, nullptr, 0, compileKinds},
    {"default_data_section", T::String, F::General, "C/C++", "Section Options", "Data Section Name",
     "Specifies the default name to use for the initialized, writable data section.", nullptr, nullptr, 0,
     compileKinds},
    {"default_zeroed_section", T::String, F::General, "C/C++", "Section Options", "Zeroed Section Name",
     "Specifies the default name to use for the zero-initialized, writable data section.", nullptr, nullptr, 0,
     compileKinds},
    {"default_const_section", T::String, F::General, "C/C++", "Section Options", "Constant Section Name",
     "Specifies the default name to use for the read-only constant section.", nullptr, nullptr, 0, compileKinds},
    {"default_vector_section", T::String, F::General, "C/C++", "Section Options", "Vector Section Name",
     "Specifies the default name to use for the interrupt vector section.", nullptr, nullptr, 0, compileKinds},
    {"default_isr_section", T::String, F::General, "C/C++", "Section Options", "ISR Section Name",
     "Specifies the default name to use for the ISR code.", nullptr, nullptr, 0, compileKinds},
};

// Linker inputs, memory map, section placement and linker script.
const StandardPropertyRow linkerInputRows[] = {
    {"linker_additional_files", T::StringList, F::General, "Linker", "Linker Options", "Additional Input Files",
     "Enables additional object and library files to be supplied to the linker.", "", nullptr, -230, kindBit(7)},
    {"linker_additional_options", T::StringList, F::General, "Linker", "Linker Options", "Additional Linker Options",
     "Enables additional options to be supplied to the linker.", "", nullptr, -101, kindBit(7)},
    {"linker_additional_options_from_file", T::ProjFileName, F::General, "Linker", "Linker Options",
     "Additional Linker Options From File", "Enables additional options to be supplied to the linker from a file.", "",
     nullptr, -100, kindBit(7)},
    {"linker_memory_map_file", T::ProjFileName, F::General, "Linker", "Linker Options", "Memory Map File",
     "The name of the file containing the memory map description.", "", nullptr, -321, kindBit(7), "XML (*.xml)"},
    {"linker_memory_map_macros", T::StringList, F::General, "Linker", "Linker Options", "Memory Map Macros",
     "Macro values to substitue in memory map nodes. Each macro is defined as <b>name=value</b> and are seperated by "
     "<b>;</b>.",
     "", nullptr, -320, kindBit(7)},
    {"linker_section_placement_file", T::ProjFileName, F::General, "Linker", "Linker Options",
     "Section Placement File", "The name of the file containing section placement description.", "", nullptr, -291,
     kindBit(7), "XML (*.xml)"},
    {"linker_section_placement_macros", T::StringList, F::General, "Linker", "Linker Options",
     "Section Placement Macros",
     "Macro values to substitue in section placement nodes - MACRO1=value1;MACRO2=value2.", "", nullptr, -290, kindBit(7)},
    {"linker_section_placements_segments", T::StringList, F::General, "Linker", "Linker Options", "Memory Segments",
     "The start, access and size of named segments in the target, these are used when no memory map file is "
     "available.Each segment is specified by NAME RWX HEXSTART HEXSIZE for example FLASH RX 0x08000000 0x00010000",
     "", nullptr, -300, kindBit(7)},
    {"link_use_linker_script_file", T::Boolean, F::General, "Linker", "Linker Options", "Use Manual Linker Script",
     "Specifies whether a manual linker script is used instead of one made from the section placement.", "No",
     nullptr, -331, kindBit(7)},
    {"link_linker_script_file", T::ProjFileName, F::General, "Linker", "Linker Options", "Linker Script File",
     "The name of the linker script file.", "", nullptr, -330, kindBit(7), "LD (*.ld)"},
    {"link_dependent_projects", T::Boolean, F::General, "Linker", "Linker Options", "Link Dependent Projects",
     "Specifies whether to link the output of dependent library projects.", "Yes", nullptr, -240, kindBit(7)},
};

// Register definition files, additional output, map file, printf/scanf.
const StandardPropertyRow outputRows[] = {
    {"debug_cpu_registers_file", T::ProjFileName, F::General, "Debugging", "Debugger Options", "CPU Register File",
     "The name of the file containing CPU register definitions.", "$(StudioDir)/targets/cpu_registers.xml", nullptr,
     -50, 0, "XML (*.xml)"},
    {"debug_register_definition_file", T::ProjFileName, F::General, "Debugging", "Debugger Options",
     "Register Definition File", "The name of the file containing register definitions.", "", nullptr, -50, 0,
     "XML (*.xml)"},
    {"debug_register_definition_file_type", T::Enumeration, F::Choice, "Debugging", "Debugger Options",
     "Register Definition File Type", "The type of the file containing register definitions.", "Default",
     "Default|Memory Map|SVD", 0, 0},
    {"linker_output_format", T::Enumeration, F::Choice, "Linker", "Linker Options", "Additional Output Format",
     "The format used when creating an additional linked output file.", "", "", -251, kindBit(7)},
    {"linker_map_file", T::Boolean, F::Boolean, "Linker", "Linker Options", "Generate Linker Map File",
     "Specifies whether to generate a linkage map file.", "Yes", nullptr, -271, kindBit(7)},
    {"linker_map_file_name", T::FileName, F::General, "Linker", "Linker Options", "Linker Map File Name",
     "The file name to contain the linkage map file.", "", nullptr, -130, kindBit(7)},
    {"linker_printf_fmt_level", T::Enumeration, F::Choice, "Linker", "Printf/Scanf Options", "Printf Integer Support",
     "The largest integer type supported by the printf function group.", "long long", "int|long|long long", 0, kindBit(7)},
    {"linker_printf_width_precision_supported", T::Boolean, F::Boolean, "Linker", "Printf/Scanf Options",
     "Printf Width/Precision Supported",
     "Enables support for width and precision specification in the printf function group.", "Yes", nullptr, 0, kindBit(7)},
    {"linker_printf_fp_enabled", T::Enumeration, F::Choice, "Linker", "Printf/Scanf Options",
     "Printf Floating Point Supported", "Enables floating point support in the printf function group.", "Double",
     "No|Float|Double", 0, kindBit(7)},
    {"linker_printf_wchar_enabled", T::Boolean, F::General, "Linker", "Printf/Scanf Options",
     "Wide Characters Supported", "Enables wide character support in the printf function group.", "No", nullptr, 0,
     kindBit(7)},
    {"linker_scanf_fmt_level", T::Enumeration, F::Choice, "Linker", "Printf/Scanf Options", "Scanf Integer Support",
     "The largest integer type supported by the scanf function group.", "long long", "int|long|long long", 0, kindBit(7)},
    {"linker_scanf_fp_enabled", T::Boolean, F::General, "Linker", "Printf/Scanf Options",
     "Scanf Floating Point Supported", "Enables floating point support in the scanf function group.", "Yes", nullptr,
     0, kindBit(7)},
    {"linker_scanf_character_group_matching_enabled", T::Boolean, F::General, "Linker", "Printf/Scanf Options",
     "Scanf Classes Supported",
     "Enables support for %[...] and %[^...] character class matching in the scanf functions.", "Yes", nullptr, 0,
     kindBit(7)},
};

// The argument has to be a string literal, because the text is put together by joining adjacent
// literals at compile time. WD_HELP("pre-link") therefore becomes one constant beginning "The
// working directory where the pre-link command is run." The result has static storage like the
// plain help texts, which createFromRow() relies on when it hands row.help over without copying it
// into a QString first.
#define WD_HELP(step)                                                                                                \
    "The working directory where the " step " command is run. This property will have macro expansion applied to it."

// The user's own commands around the built-in steps.
const StandardPropertyRow userStepRows[] = {
    {"compile_pre_build_command", T::CommandLine, F::General, "C/C++", "User Build Step Options",
     "Pre-Compile Command",
     "A command to run before the compile command. This property will have macro expansion applied to it.", "",
     nullptr, 0, compileKinds},
    {"compile_pre_build_command_output_file_name", T::String, F::General, "C/C++", "User Build Step Options",
     "Pre-Compile Command Output File Path",
     "The pre-compile generated file name. This property will have macro expansion applied to it.", "", nullptr, 0,
     compileKinds},
    {"compile_pre_build_command_wd", T::DirPath, F::General, "C/C++", "User Build Step Options",
     "Pre-Compile Working Directory", WD_HELP("pre-compile"), "$(ProjectDir)", nullptr, 0, compileKinds},
    {"compile_post_build_command", T::CommandLine, F::General, "C/C++", "User Build Step Options",
     "Post-Compile Command",
     "A command to run after the compile command has completed. This property will have macro expansion applied to "
     "it with the additional <b>$(TargetPath)</b> macro set to the output filepath of the compiler command.",
     "", nullptr, 0, compileKinds},
    {"compile_post_build_command_wd", T::DirPath, F::General, "C/C++", "User Build Step Options",
     "Post-Compile Working Directory", WD_HELP("post-compile"), "$(ProjectDir)", nullptr, 0, compileKinds},
    {"linker_pre_build_command", T::CommandLine, F::General, "Linker", "User Build Step Options", "Pre-Link Command",
     "A command to run before the link command. This property will have macro expansion applied to it.", "", nullptr,
     0, kindBit(7)},
    {"linker_pre_build_command_wd", T::DirPath, F::General, "Linker", "User Build Step Options",
     "Pre-Link Working Directory", WD_HELP("pre-link"), "$(ProjectDir)", nullptr, 0, kindBit(7)},
    {"linker_patch_build_command", T::CommandLine, F::General, "Linker", "User Build Step Options",
     "Link Patch Command",
     "A command to run after the link but prior to additional binary file generation. This property will have macro "
     "expansion applied to it with the additional <b>$(TargetPath)</b> macro set to the output filepath of the "
     "linker command.",
     "", nullptr, 0, kindBit(7)},
    {"linker_patch_build_command_wd", T::DirPath, F::General, "Linker", "User Build Step Options",
     "Link Patch Working Directory", WD_HELP("link patch"), "$(ProjectDir)", nullptr, 0, kindBit(7)},
    {"linker_post_build_command", T::CommandLine, F::General, "Linker", "User Build Step Options",
     "Post-Link Command",
     "A command to run after the link command has completed.This property will have macro expansion applied to it "
     "with the additional <b>$(TargetPath)</b> macro set to the output filepath of the linker command and "
     "<b>$(PostLinkOutputFilePath)</b> set to the value of the output filepath of the post link command.",
     "", nullptr, 0, kindBit(7)},
    {"linker_post_build_command_wd", T::DirPath, F::General, "Linker", "User Build Step Options",
     "Post-Link Working Directory", WD_HELP("post-link"), "$(ProjectDir)", nullptr, 0, kindBit(7)},
    {"linker_post_build_command_output_file", T::String, F::General, "Linker", "User Build Step Options",
     "Post-Link Output File",
     "The name of the file created by the post-link command. This property will have macro expansion applied to it.",
     "", nullptr, 0, kindBit(7)},
    {"archive_post_build_command", T::CommandLine, F::General, "Linker", "User Build Step Options",
     "Post-Archive Command",
     "A command to run after the archive command has completed.This property will have macro expansion applied to "
     "it with the additional <b>$(TargetPath)</b> macro set to the output filepath of the archive command.",
     "", nullptr, 0, kindBit(8)},
    {"archive_post_build_command_wd", T::DirPath, F::General, "Linker", "User Build Step Options",
     "Post-Archive Working Directory", WD_HELP("post-archive"), "$(ProjectDir)", nullptr, 0, kindBit(8)},
};

#undef WD_HELP

// Builds one entry of an HTML list, with the macro shown in bold as the user would type it: the
// name "MapPath" appears as $(MapPath). Both arguments must be string literals. The name is
// written bare here, in the same spelling as in buildMacroRows, so a renamed macro has to be
// changed in both places or the help will describe a name that has no definition.
#define MACRO_ITEM(name, text) "<li><b>$(" name ")</b> " text "</li>"
// The two target entries are common to compile, assemble, link and archive commands and differ
// just in what the target is. The argument must be a literal that reads well after "the", such as
// "object file" or "library", because it lands in the middle of both sentences.
#define TARGET_ITEMS(what)                                                                                           \
    MACRO_ITEM("TargetPath", "contains the full file name of the " what ".")                                     \
    MACRO_ITEM("RelTargetPath", "contains the file name of the " what " relative to the project directory.")
// Holds the entries shared by the C, C++ and assemble commands, placed after the option entries
// that differ between them. It neither opens nor closes the list, so each help text that uses it
// has to add the closing tag itself.
#define COMPILE_TAIL_ITEMS                                                                                            \
    MACRO_ITEM("DependencyPath", "contains the file name of the .d file to write for dependency support.")        \
    MACRO_ITEM("RelDependencyPath", "contains the .d file name relative to the project directory.")               \
    MACRO_ITEM("Defines", "contains the preprocessor definitions separated by blanks.")                           \
    MACRO_ITEM("Undefines", "contains the preprocessor undefinitions separated by blanks.")                       \
    MACRO_ITEM("Includes", "contains the user include directories separated by blanks.")                          \
    MACRO_ITEM("IncludeFiles", "contains the include files separated by blanks.")
// Shared by the link help and the archive help, the two kinds of command that take a set of files
// instead of one source. The list file is described in a full and a project relative form,
// matching ObjectsFilePath and RelObjectsFilePath in buildMacroRows.
#define OBJECTS_ITEMS                                                                                                 \
    MACRO_ITEM("Objects", "contains the files to process separated by blanks.")                                  \
    MACRO_ITEM("ObjectsFilePath", "contains the full file name of the file that lists the files to process.")   \
    MACRO_ITEM("RelObjectsFilePath", "contains that file name relative to the project directory.")
// Starts with a blank so that it can follow a finished sentence directly, and ends by opening the
// list. A help text that uses it must go on with list entries and finish with the closing tag,
// otherwise the rest of the displayed description would fall inside the list.
#define EXPANDED_WITH " This property will have macro expansion applied to it with the additional macros:<ul>"

// Both external_link_command and external_cpp_link_command point at this one string, so an edit
// here changes the help of both properties. It has to stay above externalRows, which reads the
// pointer, and above the block that undefines the helper macros, since it is assembled from them.
// The ten macros it lists also have entries in buildMacroRows.
const char *const linkCommandHelp =
    "The command line to link an executable." EXPANDED_WITH TARGET_ITEMS("executable") MACRO_ITEM(
        "LinkOptions", "contains the additional linker options separated by blanks.") OBJECTS_ITEMS
        MACRO_ITEM("LinkerScriptPath", "contains the full file name of the linker script.")
            MACRO_ITEM("RelLinkerScriptPath", "contains the linker script file name relative to the project directory.")
                MACRO_ITEM("MapPath", "contains the full file name of the map file to make.")
                    MACRO_ITEM("RelMapPath", "contains the map file name relative to the project directory.") "</ul>";

// The loader options and the commands of externally built projects.
const StandardPropertyRow externalRows[] = {
    {"external_build_file_name", T::ProjFileName, F::General, "Debugging", "Loader Options", "Load File",
     "The name of the main load file. This property will have macro expansion applied to it. If it is not defined "
     "then the output filepath of the linker command is used.",
     "", nullptr, -100, 0},
    {"external_build_command", T::CommandLine, F::General, "General", "External Build Options", "Build Command",
     "The command line to build the executable e.g. make. This property will have macro expansion applied to it.", "",
     nullptr, 0, 0},
    {"external_clean_command", T::CommandLine, F::General, "General", "External Build Options", "Clean Command",
     "The command line to clean the executable e.g. make clean. This property will have macro expansion applied to "
     "it.",
     "", nullptr, 0, 0},
    {"external_c_compile_command", T::CommandLine, F::General, "General", "External Build Options",
     "C Compile Command",
     "The command line to compile a C source file." EXPANDED_WITH TARGET_ITEMS("object file") MACRO_ITEM(
         "COptions", "contains the additional C/C++ compiler options separated by blanks.")
         MACRO_ITEM("COnlyOptions", "contains the additional C compiler only options separated by blanks.")
             COMPILE_TAIL_ITEMS "</ul>",
     "", nullptr, 0, kindBit(2)},
    {"external_cpp_compile_command", T::CommandLine, F::General, "General", "External Build Options",
     "C++ Compile Command",
     "The command line to compile a C++ source file." EXPANDED_WITH TARGET_ITEMS("object file") MACRO_ITEM(
         "COptions", "contains the additional C/C++ compiler options separated by blanks.")
         MACRO_ITEM("CppOnlyOptions", "contains the additional C++ compiler only options separated by blanks.")
             COMPILE_TAIL_ITEMS "</ul>",
     "", nullptr, 0, kindBit(3)},
    {"external_assemble_command", T::CommandLine, F::General, "General", "External Build Options",
     "Assemble Command",
     "The command line to assemble an assembly source file." EXPANDED_WITH TARGET_ITEMS("object file")
         MACRO_ITEM("AsmOptions", "contains the additional assembler options separated by blanks.")
             COMPILE_TAIL_ITEMS "</ul>",
     "", nullptr, 0, kindBit(4)},
    {"external_link_command", T::CommandLine, F::General, "General", "External Build Options", "Link Command",
     linkCommandHelp, "", nullptr, 0, kindBit(7)},
    {"external_cpp_link_command", T::CommandLine, F::General, "General", "External Build Options",
     "C++ Link Command", linkCommandHelp, "", nullptr, 0, kindBit(7)},
    {"external_archive_command", T::CommandLine, F::General, "General", "External Build Options", "Archive Command",
     "The command line to archive object files." EXPANDED_WITH TARGET_ITEMS("library") OBJECTS_ITEMS "</ul>", "",
     nullptr, 0, kindBit(8)},
    {"external_objects_file_name", T::CommandLine, F::General, "General", "External Build Options", "Objects File",
     "The name of the file containing the list of files to archive or link, generated from the source files of the "
     "project.This property will have macro expansion applied to it. The macro $(ObjectsFilePath) is set to this "
     "value.",
     "", nullptr, 0, kindBit(7) | kindBit(8)},
    {"external_start_address", T::String, F::General, "Debugging", "Debugger Options", "Start Address",
     "The address to start the externally built executable running from.", "", nullptr, 0, 0},
    {"external_load_address", T::String, F::General, "Debugging", "Loader Options", "Load File Address",
     "The address to download the main load file to.", "", nullptr, -90, 0},
};

#undef EXPANDED_WITH
#undef OBJECTS_ITEMS
#undef COMPILE_TAIL_ITEMS
#undef TARGET_ITEMS
#undef MACRO_ITEM

// Unity builds, dependency files, generic options and the solution filter.
const StandardPropertyRow buildOptionRows[] = {
    {"unity_build_file_name", T::FileName, F::General, "General", "Folder Options", "Unity Build File Name",
     "The file name created that #includes all files in the folder for the unity build.", "", nullptr, 0,
     kindBit(2) | kindBit(3)},
    {"unity_build_exclude_filter", T::String, F::General, "General", "Folder Options", "Unity Build Exclude Filter",
     "The filter specification to exclude from the unity build - ; seperated wildcards.", "", nullptr, 0,
     kindBit(2) | kindBit(3)},
    {"build_generate_dependency_file", T::Enumeration, F::Choice, "General", "Build Options",
     "Generate Dependency File", "Generate a dependency file", "Yes", "Yes|No|User Header Files Only", 0,
     compileKinds, nullptr, true},
    {"build_dependency_file_name", T::FileName, F::General, "General", "Build Options", "Dependency File Name",
     "The file name to contain the dependencies.", "", nullptr, 0, compileKinds},
    {"build_generic_options_file_name", T::ProjFileName, F::General, "General", "Build Options",
     "Build Options Generic File Name", "The file name containing the generic options.", "", nullptr, 0, 0},
    {"properties_filter", T::StringList, F::General, "General", "Solution Options", "Properties Filter",
     "The names of project properties that can be displayed at the solution", "", nullptr, 0, 0},
};

// A table of one row, because its place in the creation order lies between two definitions made by
// code: createDebugSymbolFamily() runs before it and createDebugTargetConnection() after it. The
// row sets the project class flag, so createFromRow() turns it into a ProjectPropertyClass with
// the choices Yes, No and None.
const StandardPropertyRow unusedSymbolRows[] = {
    {"build_remove_unused_symbols", T::Enumeration, F::Choice, "General", "Build Options",
     "Enable Unused Symbol Removal", "Enable the removal of unused symbols from the executable.", "None",
     "Yes|No|None", -110, kindBit(7), nullptr, true},
};

// Debugging, up to the four-entry load-file family (made by a loop).
const StandardPropertyRow debugRows[] = {
    {"debug_working_directory", T::DirPath, F::General, "Debugging", "Debugger Options", "Working Directory",
     "The working directory for a debug session. This property will have macro expansion applied to it.",
     "$(ProjectDir)", nullptr, -20, 0},
    {"debug_command_arguments", T::String, F::General, "Debugging", "Debugger Options", "Command Arguments",
     "The command arguments passed to the executable. This property will have macro expansion applied to it.",
     "$(ProjectName)$(EXE)", nullptr, -10, 0},
};

// Debugging, after the load-file family.
const StandardPropertyRow debugStartRows[] = {
    {"debug_start_from_entry_point_symbol", T::Enumeration, F::Choice, "Debugging", "Debugger Options",
     "Start From Entry Point Symbol",
     "If <b>Yes</b> the debugger will start execution from the entry point symbol. If <b>No</b> the debugger will "
     "start execution from the target specific location. If <b>Don't</b> the debugger will not start execution.",
     "Yes", "Yes|No|Don't", -70, 0},
    {"debug_entry_point_symbol", T::String, F::General, "Debugging", "Debugger Options", "Entry Point Symbol",
     "Debugger will start execution at symbol if defined.", "", nullptr, 0, 0},
    {"debug_startup_completion_point", T::StringList, F::General, "Debugging", "Debugger Options",
     "Startup Completion Point",
     "Specifies the point in the program where startup is complete. Software breakpoints and debugIO will be enabled "
     "after this point has been reached.",
     "", nullptr, -80, 0},
    {"debug_load_additional_projects", T::StringList, F::General, "Debugging", "Debugger Options",
     "Load Additional Projects", "The debugger will load the outputs of the specified additional projects.", "",
     nullptr, 0, 0},
    {"debug_dependent_projects", T::StringList, F::General, "Debugging", "Debugger Options",
     "Debug Additional Projects",
     "The debugger will load (if not already loaded by Load Additional Projects) and debug the specified additional "
     "projects.",
     "No", nullptr, 0, 0},
    {"debug_additional_configurations", T::StringList, F::General, "Debugging", "Debugger Options",
     "Debug Additional Configurations",
     "The debugger will debug the project in the specified additional configurations.", "", nullptr, 0, 0},
    {"debug_project_name", T::String, F::General, "Debugging", "Debugger Options", "Debug Project Name",
     "The name of the project used by the debugger when debugging multiple projects",
     "$(ProjectName)_$(Configuration)", nullptr, 0, 0},
    {"debug_initial_breakpoint", T::String, F::General, "Debugging", "Debugger Options", "Initial Breakpoint",
     "The initial breakpoint to set.", "main", nullptr, -90, 0},
    {"debug_initial_breakpoint_set_option", T::Enumeration, F::Choice, "Debugging", "Debugger Options",
     "Initial Breakpoint Is Set", "Specify when the initial breakpoint should be set", "Always",
     "Always|Only With No Breakpoints Set|Never|On Entry", -91, 0},
    {"debug_leave_target_running", T::Boolean, F::Boolean, "Debugging", "Debugger Options", "Leave Target Running",
     "Debugger will leave the target running on debug stop.", "Yes", nullptr, -60, 0},
    {"debug_threads_script", T::ProjFileName, F::General, "Debugging", "Debugger Options", "Threads Script File",
     "The threads script used by the debugger.", "", nullptr, -40, 0},
    // debug_threads_max (an integer range) is made by code between these rows.
    {"debug_html_watch", T::ProjFileName, F::General, "Debugging", "Debugger Options", "HTML Watch File",
     "The file used by the debugger's HTML Watch window, see $(StudioDir)/html/heap.htm for example.", "", nullptr,
     -41, 0},
    // A file name whose file need not exist yet; the type has no name.
    {"debug_terminal_log_file", T(18), F::General, "Debugging", "Debugger Options", "Debug Terminal Log File",
     "A file to write the output from the debug terminal to.", "", nullptr, -41, 0},
};

// Option backups, code analysis and link inputs.
const StandardPropertyRow analysisRows[] = {
    {"asm_additional_options_backup", T::String, F::General, "C/C++", "Assembler Options",
     "Backup Additional Assembler Options",
     "Value of additional assembler options prior to generic options processing.", "", nullptr, 0, 0},
    {"c_additional_options_backup", T::String, F::General, "C/C++", "Compiler Options",
     "Backup Additional Compiler Options",
     "Value of additional compiler options prior to generic options processing", "", nullptr, 0, 0},
    {"c_only_additional_options_backup", T::String, F::General, "C/C++", "Compiler Options",
     "Backup Additional C Compiler Only Options",
     "Value of additional C compiler options prior to generic options processing", "", nullptr, 0, 0},
    {"cpp_only_additional_options_backup", T::String, F::General, "C/C++", "Compiler Options",
     "Backup Additional C++ Compiler Only Options",
     "Value of additional C++ compiler options prior to generic options processing", "", nullptr, 0, 0},
    {"link_additional_options_backup", T::String, F::General, "Linker", "Linker Options",
     "Backup Additional Linker Options", "Value of additional linker options prior to generic options processing", "",
     nullptr, 0, 0},
    {"analyze_after_compile", T::Boolean, F::Boolean, "C/C++", "Code Analyzer Options", "Analyze After Compile",
     "Run the static code analyzer after compile", "No", nullptr, 0, 0},
    {"clang_tidy_checks_c", T::StringList, F::General, "C/C++", "Code Analyzer Options", "Clang Tidy Checks C",
     "The checks supplied to <a href=\"https://clang.llvm.org/extra/clang-tidy/\">clang-tidy</a> for C source files.",
     "clang-analyzer-*;-clang-analyzer-cplusplus*", nullptr, 0, 0},
    {"clang_tidy_checks_cpp", T::StringList, F::General, "C/C++", "Code Analyzer Options", "Clang Tidy Checks C++",
     "The checks supplied to <a href=\"https://clang.llvm.org/extra/clang-tidy/\">clang-tidy</a> for C++ source "
     "files.",
     "clang-analyzer-*", nullptr, 0, 0},
    {"c_files_are_cpp", T::Boolean, F::Boolean, "C/C++", "Compiler Options", "Compile C Files As C++",
     "Compile files that have the .c extension with the C++ compiler.", "No", nullptr, 0, 0},
    {"is_cpp_project", T::Enumeration, F::Choice, "C/C++", "Build Options", "Is C++ Project",
     "Supply C++ include directories and libraries to the project build.", "Detect", "Yes|No|Detect", 0, 0},
    {"analyze_command", T::CommandLine, F::General, "C/C++", "Code Analyzer Options", "Analyze Command",
     "The command to execute for the Analyze action. This property will have macro expansion applied to it with the "
     "additional macros:<ul><li>$(DEFINES) contains a space seperated list of preprocessor definitions as set in the "
     "<b>Preprocessor Definitions</b> property.</li><li>$(INCLUDES) contains a space seperated list of user include "
     "directories as set in the <b>User Include Directories</b> property.</li></ul>",
     "", nullptr, 0, 0},
    {"analyze_command_c_options", T::StringList, F::General, "C/C++", "Code Analyzer Options",
     "Analyze Command Options C", "Options to supply to the analyze command for C source files.", "", nullptr, 0, 0},
    {"analyze_command_cpp_options", T::StringList, F::General, "C/C++", "Code Analyzer Options",
     "Analyze Command Options C++", "Options to supply to the analyze command for C++ source files.", "", nullptr, 0,
     0},
    {"inputs_file", T::FileName, F::General, "General", "Build Options", "Inputs File",
     "Specifies the inputs file to be used for Linking/Archiving. The files listed in this file will be used rather "
     "than the outputs of the project.",
     "", nullptr, 0, kindBit(7) | kindBit(8)},
    {"add_property_group_includes_defines", T::Boolean, F::Boolean, "C/C++", "Preprocessor Options",
     "Add Property Group Options", "Supply the defines and includes that are selected by the property group.", "Yes",
     nullptr, 0, compileKinds},
    {"inputs_order", T::StringList, F::General, "General", "Build Options", "Inputs Order",
     "Specifies the order to supply input files to be used for Linking/Archiving.", "", nullptr, 0, kindBit(7) | kindBit(8)},
    {"delete_intermediate_directory", T::Boolean, F::Boolean, "General", "Build Options",
     "Delete Intermediate Directory", "Delete intermediate directory after successful Linking/Archiving.", "No",
     nullptr, 0, kindBit(7) | kindBit(8)},
};

// One row per macro that createBuildMacros() turns into a MacroPropertyClass. These rows do not
// pass through createFromRow() or keep(), so they have no page, group, order or kinds.
struct BuildMacroRow
{
    // The bare macro name, without the dollar sign and brackets used in the help texts.
    // buildMacroDefinition() compares against this spelling.
    const char *name;
    // Given to the definition's constructor as the literal itself, whereas the name is first
    // converted by text().
    const char *description;
};

// Names must stay distinct: buildMacroDefinition() returns the first match, so a second row of the
// same name could not be reached through it. Several names, such as TargetPath and Objects, are
// also quoted in the help of the external and user step commands, which is written separately and
// has to be kept in step by hand.
const BuildMacroRow buildMacroRows[] = {
    {"CombiningOutputFilePath", "The full path of the output file of the combining command."},
    {"CombiningRelInputPaths", "The relative inputs to the combining command."},
    {"StageOutputFilePath", "The full path of the output file of the stage command."},
    {"TargetPath", "The full path of the output file of the link or compile command."},
    {"RelTargetPath", "The project directory relative path of the output file of the link or compile command."},
    {"PostLinkOutputFilePath", "The full path of the output file of the post link command."},
    {"MapPath", "The full path of the map file of the external link command."},
    {"RelMapPath", "The relative path of the map file of the external link command."},
    {"DependencyPath", "The path of the dependency file for the external compile command."},
    {"RelDependencyPath", "The relative path of the dependency file for the external compile command."},
    {"Defines", "The preprocessor defines property value for the external compile command."},
    {"Includes", "The user directories property value for the external compile command."},
    {"IncludeFiles", "The user includes property value for the external compile command."},
    {"MacroFiles", "The user macros property value for the external compile command."},
    {"Undefines", "The preprocessor undefines property value for the external compile command."},
    {"Objects", "A space seperated list of files for the external archive or link command."},
    {"ObjectsFilePath", "The full path containing the files for the external archive or link command."},
    {"RelObjectsFilePath", "The relative path containing the files for the external archive or link command."},
    {"LinkerScriptPath", "The full path of the linker script file for the link command."},
    {"RelLinkerScriptPath", "The relative path of the linker script file for the link command."},
    {"AsmOptions", "A space seperated list of assembler options for the external assemble command."},
    {"COptions", "A space seperated list of compiler options for the external c and c++ compile commands."},
    {"COnlyOptions", "A space seperated list of compiler options for the external c compile command."},
    {"CppOnlyOptions", "A space seperated list of compiler options for the external c++ compile command."},
    {"LinkOptions", "A space seperated list of compiler options for the external link command."},
    {"CLANGTIDY", "The path to the clang-tidy command."},
    {"MemorySegments", "The value of the Memory Segments property supplied to pre/post link command."},
    {"CC", "The path to the cc command."},
    {"CCPP", "The path to the cc++ command."},
    {"LinkLibraries", "The value of the <b>Standard Libraries Directory</b> project property."},
};

// The five preprocessor families: each has a member for all languages and
// one per language.
struct FamilyRow
{
    // The key of the member for all languages, and the stem of the other three keys. A suffix from
    // familyKeySuffixes is appended to it.
    const char *key;
    // The title stem, extended in the same way from familyTitleSuffixes.
    const char *title;
    // One sentence used unchanged for all four members of a family. The remark on macro expansion
    // is added during creation with its own leading blank, so this text should end with the full
    // stop and nothing after it.
    const char *help;
};

// Five rows times four members give 20 definitions, which is the figure createDefinitions() counts
// when it reserves room. A further row brings four more keys without any other change. Row order
// is the creation order within each language pass.
const FamilyRow preprocessorFamilies[] = {
    {"c_preprocessor_definitions", "Preprocessor Definitions", "Specifies one or more preprocessor definitions."},
    {"c_preprocessor_undefinitions", "Preprocessor Undefinitions",
     "Specifies one or more preprocessor undefinitions."},
    {"c_user_include_directories", "User Include Directories", "Specifies the user include path."},
    {"c_include_files", "Include Files", "Specifies the list of files to include before preprocessing."},
    {"c_macros_files", "Macro Files", "Specifies the list of macro files to include before preprocessing."},
};

// This array, familyTitleSuffixes and familyKinds are read with one shared index, so their entries
// must stay in the same order. Index 2 on the row c_include_files, for example, gives the key
// c_include_files_c_only, the title "Include Files C Compiler Only" and the kind bit for C.
// Changing the order in one array alone would attach a key to the wrong language.
const char *const familyKeySuffixes[4] = {"", "_asm_only", "_c_only", "_cpp_only"};
// The non-empty entries begin with a blank because they are appended directly to the family title.
// The empty first entry leaves the title of the general member as it is.
const char *const familyTitleSuffixes[4] = {"", " Assembler Only", " C Compiler Only", " C++ Compiler Only"};
// Kinds of the members all languages, assembler only, C only, C++ only.
const unsigned familyKinds[4] = {compileKinds, kindBit(4), kindBit(2), kindBit(3)};

// The tables hold plain ASCII: no UTF-8 decoding needed.
QString text(const char *latin1) { return QString::fromLatin1(latin1); }

// Supplies the defaults that cannot be literals because they come from functions called at run
// time. createFromRow() asks here when a row's default is null, which in these tables is the case
// for the six section name rows of compilerRows. An empty literal is not null, so a row that wants
// an empty default never gets here.
QString sectionDefault(const QString &key)
{
    // The keys are compared in full and with case. Renaming one of these rows means renaming it
    // here as well, otherwise its key drops through to the last return.
    if (key == QLatin1String("default_code_section"))
        return text(defaultCodeSectionName());
    if (key == QLatin1String("default_data_section"))
        return text(defaultDataSectionName());
    if (key == QLatin1String("default_zeroed_section"))
        return text(defaultZeroedSectionName());
    if (key == QLatin1String("default_const_section"))
        return text(defaultConstSectionName());
    if (key == QLatin1String("default_vector_section"))
        return text(defaultVectorSectionName());
    // Reached by default_isr_section and by every key not tested above. A new row that leaves its
    // default null therefore receives the ISR section name unless it gets a branch of its own
    // before this line.
    return text(defaultIsrSectionName());
}

// The first member of a numbered family has a key without a number: 0 gives an empty suffix, while
// 1 gives "1". The keys thus run debug_additional_load_file, debug_additional_load_file1 and so on
// up to 3. The titles do show the zero, as in "Additional Load File[0]", so key and title must not
// be derived from each other.
QString numberSuffix(int n) { return n == 0 ? QString() : QString::number(n); }

// Writes the possible choices into the help text, for definitions whose choices are known only at
// run time. The start text has to end with an opened bold tag, because the closing tag and the
// full stop are added here.
QString choiceHelp(const char *start, const QStringList &choices)
{
    // The choices Detect, A and B come out as "Detect, A, B" followed by the full stop. A list of
    // one choice has no comma, and an empty list would leave the bold part empty.
    return text(start) + choices.join(QStringLiteral(", ")) + QStringLiteral("</b>.");
}

} // namespace

// Runs through the tables and the code-made families one after another. Apart from the build
// macros, each definition passes through keep(), either from createFromRow() or directly. The load
// file type names are used twice, for the main load file and for the additional ones, so both
// offer the same choices. To add a plain property, a table row is enough; a new table also needs a
// call here and a term in the sum below.
void StandardProjectSystem::createDefinitions(const QStringList &loadFileTypeNames)
{
    // Room for the definitions of the tables and the families made below (a
    // few more come from the debug families and the tool files).
    const std::size_t expected = std::size(libraryRows) + 4 * std::size(preprocessorFamilies)
                                 + std::size(includeSwitchRows) + std::size(compilerRows)
                                 + std::size(linkerInputRows) + std::size(outputRows) + std::size(userStepRows)
                                 + std::size(externalRows) + std::size(buildOptionRows)
                                 + std::size(unusedSymbolRows) + std::size(debugRows) + std::size(debugStartRows)
                                 + std::size(analysisRows) + 32;
    // The 32 added to the table sizes covers the 23 definitions made singly by code: 1 load file
    // type, 8 for debug symbols, 1 target connection, 12 for additional load files and 1 thread
    // maximum. That leaves 9 spare. The figure affects just the reserved room; if it falls short,
    // the container grows as usual. The current size is added because reserve() takes a total, not
    // an increase.
    m_owned.reserve(m_owned.size() + expected);
    // The cast is needed for the signed size type of Qt containers, as the sum is a std::size_t.
    m_byKey.reserve(m_byKey.size() + qsizetype(expected));
    // The count is passed along because an array given to a function decays to a pointer and loses
    // its length. std::size takes it from the array itself, so adding a row needs no change here.
    createFromRows(libraryRows, std::size(libraryRows));
    // Has to stay between libraryRows and includeSwitchRows to keep the creation order. That is
    // also the reason those preprocessor rows are split over two tables.
    createPreprocessorFamilies();
    createFromRows(includeSwitchRows, std::size(includeSwitchRows));
    // This table holds the rows that createFromRow() completes at run time: two with a null title
    // and six with a null default.
    createFromRows(compilerRows, std::size(compilerRows));
    createFromRows(linkerInputRows, std::size(linkerInputRows));
    createFromRows(outputRows, std::size(outputRows));
    createFromRows(userStepRows, std::size(userStepRows));
    createFromRows(externalRows, std::size(externalRows));
    createFromRows(buildOptionRows, std::size(buildOptionRows));
    // Made by code and not from a row, because its choices depend on the names passed in by the
    // caller.
    createExternalLoadFileType(loadFileTypeNames);
    // Comes before the unused symbol row and the target connection; the three calls from here on
    // keep that sequence.
    createDebugSymbolFamily();
    createFromRows(unusedSymbolRows, std::size(unusedSymbolRows));
    createDebugTargetConnection();
    createFromRows(debugRows, std::size(debugRows));
    // The additional load files belong between debugRows and debugStartRows, which is why the
    // debugging rows are held in two tables.
    createLoadFileFamily(loadFileTypeNames);
    // Creates the first 11 of the 13 rows and holds back the last two, debug_html_watch and
    // debug_terminal_log_file, so that debug_threads_max can be created between them. The split is
    // counted from the end: a row appended to the table would shift it by one and place
    // debug_html_watch ahead of debug_threads_max. New rows belong above those two, or the 2 has
    // to change here and in the second call alike.
    createFromRows(debugStartRows, std::size(debugStartRows) - 2);
    // An integer range from 1 to 1000 with 25 as its default. It is made here because none of the
    // three forms that createFromRow() handles passes a lower and an upper bound to the
    // constructor. Like the definitions made from the surrounding rows, it is kept with true and
    // an empty kind mask.
    keep(std::make_unique<PropertyClass>(QStringLiteral("debug_threads_max"), T::IntegerRange, 1, 1000,
                                         QStringLiteral("Debugging"), QStringLiteral("Debugger Options"),
                                         QStringLiteral("Thread Maximum"),
                                         QStringLiteral("The maximum number of threads to display."), 25, QString(),
                                         QString(), -30),
         true, 0);
    // Takes up where the earlier call stopped. With 13 rows the pointer starts at index 11 and the
    // count is 2, so together the two calls cover each row exactly once.
    createFromRows(debugStartRows + std::size(debugStartRows) - 2, 2);
    createFromRows(analysisRows, std::size(analysisRows));
    // The macros go into m_buildMacros instead of through keep(), so they are not part of the sum
    // used for reserving room above.
    createBuildMacros();
}

// Creates the rows strictly from first to last, so within a table, too, a later row follows an
// earlier one with the same key. The count must not exceed the rows that remain from the given
// pointer, since nothing here checks it; createDefinitions() also passes part of a table. A count
// of 0 creates nothing.
void StandardProjectSystem::createFromRows(const StandardPropertyRow *rows, size_t count)
{
    // The pointer returned for each definition is dropped, as keep() has already taken over the
    // object.
    for (size_t i = 0; i < count; ++i)
        createFromRow(rows[i]);
}

// Turns one row into a definition in four steps: fill in texts the row leaves null, construct by
// form, exchange the object for a ProjectPropertyClass if asked, then attach the static help and
// the file filter. The order matters because the exchange discards the first object together with
// anything set on it. The result is the plain pointer returned by keep(), which receives the
// ownership.
PropertyClass *StandardProjectSystem::createFromRow(const StandardPropertyRow &row)
{
    // Besides naming the definition, the key decides between the two compiler option captions and
    // selects the section default, so it is converted before either is needed.
    const QString key = text(row.key);
    // Stays empty for a null title until the branch below supplies the caption.
    QString title = row.title ? text(row.title) : QString();
    // A row's own help text stays static until asked for.
    QString help;
    // A null title marks c_additional_options and c_additional_options_from_file, the two rows
    // whose caption and help depend on cppSupported() or on caption functions. Their help in the
    // table is null as well and is built here. A new row with a null title would get one of these
    // two captions, whatever its key.
    if (!row.title) {
        // The captions that name C++ only while the product offers it.
        const bool fromFile = key.endsWith(QLatin1String("_from_file"));
        // The ending of the key alone tells the two rows apart: c_additional_options_from_file
        // takes the file caption, c_additional_options the other one.
        title = text(fromFile ? additionalCompilerOptionsFromFileCaption() : additionalCompilerOptionsCaption());
        // With C++ supported, the file variant reads "Enables additional options to be supplied to
        // the C/C++ compiler from a file." and without it "to the C compiler from a file." The
        // last piece, on macro expansion, is the same in both cases and brings its own leading
        // blank.
        help = QStringLiteral("Enables additional options to be supplied to the C") +
               (cppSupported() ? QStringLiteral("/C++") : QString()) +
               (fromFile ? QStringLiteral(" compiler from a file.") : QStringLiteral(" compiler.")) +
               QStringLiteral(" This property will have macro expansion applied to it.");
    }
    // Null and empty mean different things here. An empty literal is a real default of no text,
    // while null sends the key to sectionDefault(). Writing "" in one of the section rows would
    // thus leave that section without a default name.
    const QString defaultValue = row.defaultValue ? text(row.defaultValue) : sectionDefault(key);
    // Page and group names recur over many rows, "Linker" and "Linker Options" for example. They
    // are obtained through sharedRowText(), unlike the key and title, which are particular to a
    // row and go through text().
    const QString page = sharedRowText(row.page);
    const QString group = sharedRowText(row.group);
    // Stays null until the switch assigns it. The switch covers three forms and has no default
    // branch, so a further form needs its own case; without one, a null definition would reach the
    // calls below.
    std::unique_ptr<PropertyClass> definition;
    // The form selects the constructor and is independent of the value type.
    // link_use_linker_script_file, for instance, has the type Boolean but the form General, so its
    // default travels as the text "No" and not as a bool. Changing the form of such a row
    // therefore changes how its default is passed, even though the type stays the same.
    switch (row.form) {
    case StandardPropertyRow::Form::Boolean:
        // This constructor receives a bool, so the table's text is reduced to one comparison.
        // Exactly "Yes" gives true; "No", an empty text or a different spelling such as "yes"
        // gives false. The row's type is not passed on in this form.
        definition = std::make_unique<PropertyClass>(key, page, group, title, help,
                                                     defaultValue == QLatin1String("Yes"), row.order);
        break;
    case StandardPropertyRow::Form::Choice: {
        // The choices are stored in one literal separated by bars, so "int|long|long long" yields
        // three entries and the blank inside the last one survives. Skipping empty parts matters
        // for linker_output_format, whose choices are an empty text: it gets an empty list, where
        // a plain split would give a list with one empty choice.
        const QStringList choices = text(row.choices).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        // The default is passed as the text of a choice, such as "None" for cpp_enable_rtti, and
        // not as a position in the list. Reordering the choices in a row therefore leaves its
        // default alone, while renaming a choice means editing the default too.
        definition = std::make_unique<PropertyClass>(key, row.type, choices, page, group, title, help, defaultValue,
                                                     row.order, 0);
        break;
    }
    case StandardPropertyRow::Form::General:
        // Passes the default as text whatever the type, be it a string list, a file name or a
        // boolean. The row's choices are not read in this form, so an enumeration has to use the
        // form Choice.
        definition =
            std::make_unique<PropertyClass>(key, row.type, page, group, title, help, defaultValue, row.order);
        break;
    }
    // The definition built by the switch serves as a source of values for its replacement. This
    // way boolean rows, whose choices field is null, and enumeration rows share one path: the
    // choices and the default are read back from the finished object instead of being worked out
    // again from the row. Six rows in the tables set this flag, among them c_ignore_includes and
    // cpp_enable_exceptions.
    if (row.projectClass) {
        // The same definition as one that can map command-line options back
        // to its choices; tool chains fill the map.
        const QStringList choices = definition->choiceValues();
        // The new object is fully constructed before the assignment destroys the old one, so
        // reading the old default value within the same statement works. Title and help are passed
        // again from the local strings. Whatever had been set on the first object after its
        // construction would be lost at this point.
        definition = std::make_unique<ProjectPropertyClass>(key, row.type, choices, page, group, title, help,
                                                            definition->defaultValue(), row.order, 0);
    }
    // Applies to rows that carry their own title and help. For the two rows with a null title the
    // help was already given to the constructor as a built string. Only the pointer is handed
    // over, so row.help should refer to text that lasts for the whole run, as the literals in the
    // tables and linkCommandHelp do. This has to follow the exchange above, or the text would go
    // away with the discarded object.
    if (row.title && row.help)
        definition->setStaticLongDescription(row.help);
    // The file rows use this for the pattern of their file type, for example "XML (*.xml)" for the
    // memory map or "LD (*.ld)" for the linker script. A null filter leaves the special value
    // untouched.
    if (row.filter)
        definition->setSpecialValue(text(row.filter));
    // The move empties the local pointer, so the definition must be complete by now and is not to
    // be used through it afterwards. Rows are kept with true, unlike debug_target_connection, and
    // with the kind mask taken from the table.
    return keep(std::move(definition), true, row.kinds);
}

// Combines the five family rows with the four language variants into 20 string list definitions.
// They are made by code because a key, a title and a kind mask follow from the row and the variant
// by a fixed rule. Their help is joined at run time, so unlike the help of the table rows it is
// passed to the constructor and not set as static text.
void StandardProjectSystem::createPreprocessorFamilies()
{
    // The language is the outer loop, so the five general definitions come first, followed by the
    // five each for assembler, C and C++. Swapping the loops would yield the same keys in a
    // different creation order. The 4 has to match the length of the suffix and kind arrays as
    // well as the factor in the reservation sum.
    for (int index = 0; index < 4; ++index) {
        for (const FamilyRow &family : preprocessorFamilies) {
            // For index 1 and the row c_macros_files this gives c_macros_files_asm_only. Index 0
            // appends nothing, which keeps the plain key for the general member.
            const QString key = text(family.key) + text(familyKeySuffixes[index]);
            // One of the 20 definitions has a default: the general user include path starts with
            // ".", the current directory. The variants for a single language start empty, so the
            // directory is not entered again for each of them. The index is tested first, which
            // saves the string comparison in the later passes.
            const bool userIncludes = index == 0 && key == QLatin1String("c_user_include_directories");
            // The kind mask comes from the same index as the suffixes, so
            // c_user_include_directories is kept for C, C++ and assembler, while its variant with
            // the suffix _cpp_only is kept for C++ alone.
            keep(std::make_unique<PropertyClass>(key, T::StringList, QStringLiteral("C/C++"),
                                                 QStringLiteral("Preprocessor Options"),
                                                 text(family.title) + text(familyTitleSuffixes[index]),
                                                 text(family.help) +
                                                     QStringLiteral(
                                                         " This property will have macro expansion applied to it."),
                                                 userIncludes ? QStringLiteral(".") : QString(), 0),
                 true, familyKinds[index]);
        }
    }
}

// The main load file's type can be detected or chosen from the names supplied by the caller. Its
// order of -95 lies between external_build_file_name at -100 and external_load_address at -90,
// which are in the same group, so the three numbers have to be considered together when one is
// changed.
void StandardProjectSystem::createExternalLoadFileType(const QStringList &loadFileTypeNames)
{
    // "Detect" is put in front of the names, so the default below is among the choices even when
    // the caller passes an empty list. Joining makes a new list and leaves the caller's unchanged.
    // With the names A and B the choices are Detect, A and B.
    const QStringList choices = QStringList{QStringLiteral("Detect")} + loadFileTypeNames;
    // The help text repeats the choices, and both come from the same list, so they cannot drift
    // apart. The literal "Detect" given as the default has to match the first entry of that list.
    keep(std::make_unique<PropertyClass>(QStringLiteral("external_load_file_type"), T::Enumeration, choices,
                                         QStringLiteral("Debugging"), QStringLiteral("Loader Options"),
                                         QStringLiteral("Load File Type"),
                                         choiceHelp("The file type of the main load file. The options are <b>",
                                                    choices),
                                         QStringLiteral("Detect"), -95, 0),
         true, 0);
}

// Makes four pairs of symbol file and load address, eight definitions in all. Both halves of a
// pair use the same suffix, so external_debug_symbols_file_name2 goes with
// external_debug_symbols_load_address2.
void StandardProjectSystem::createDebugSymbolFamily()
{
    // The order numbers are worked out from n so that a pair stays next to each other: 4n+1 and
    // 4n+2 give 1 and 2, then 5 and 6, 9 and 10, and last 13 and 14. With one shared number per
    // property instead, the files and the addresses could not be told into pairs by their order.
    for (int n = 0; n < 4; ++n) {
        // The default is empty, which the help text defines as falling back to the main load file.
        // The bracketed number in the title counts from 0 even though the first key has no number.
        keep(std::make_unique<PropertyClass>(
                 QStringLiteral("external_debug_symbols_file_name") + numberSuffix(n), T::ProjFileName,
                 QStringLiteral("Debugging"), QStringLiteral("Debugger Options"),
                 QStringLiteral("Debug Symbols File[%1]").arg(n),
                 QStringLiteral("The name of the debug symbols file. This property will have macro expansion applied "
                                "to it. If it is not defined then the main load file is used."),
                 QString(), 4 * n + 1),
             true, 0);
        // Held as a plain string, so nothing here checks that the text is a valid address. Its
        // order is one above that of the file it belongs to.
        keep(std::make_unique<PropertyClass>(
                 QStringLiteral("external_debug_symbols_load_address") + numberSuffix(n), T::String,
                 QStringLiteral("Debugging"), QStringLiteral("Debugger Options"),
                 QStringLiteral("Debug Symbols Load Address[%1]").arg(n),
                 QStringLiteral("The (code) address to be added to the debug symbol (code) addresses."), QString(),
                 4 * n + 2),
             true, 0);
    }
}

// This is the one definition that is handed to keep() with false, and its kind mask is 0. Turning
// that argument into true would put the key debug_target_connection into the property table like
// the others. The choices are fixed literals, and the default "Simulator" must remain one of them.
void StandardProjectSystem::createDebugTargetConnection()
{
    // Kept for its owner's sake only: never registered, in no set.
    keep(std::make_unique<PropertyClass>(
             QStringLiteral("debug_target_connection"), T::Enumeration,
             QStringList{QStringLiteral("Simulator"), QStringLiteral("Brakon"), QStringLiteral("GDB Server"),
                         QStringLiteral("ST-Link")},
             QStringLiteral("Debugging"), QStringLiteral("Debugger Options"), QStringLiteral("Target Connection"),
             QStringLiteral("Specifies the target to connect to for debugging actions."), QStringLiteral("Simulator"),
             -100, 0),
         false, 0);
}

// Makes four sets of file, type and address, twelve definitions in all, with one suffix shared by
// the parts of a set. The order numbers run from -80 to -66, clear of the -100, -95 and -90 used
// by the main load file's properties in the same group.
void StandardProjectSystem::createLoadFileFamily(const QStringList &loadFileTypeNames)
{
    // Built once before the loop, since the four type definitions offer the same choices. As with
    // the main load file, "Detect" is present even if no names are passed in.
    const QStringList choices = QStringList{QStringLiteral("Detect")} + loadFileTypeNames;
    // Within a set the order numbers are file, type, address: -80, -79 and -78 for i = 0, then
    // -76, -75 and -74, up to -68, -67 and -66 for i = 3. The step of 4 leaves one number free
    // between sets. Creation follows a different sequence, with the address before the type, so
    // the numbers and not the position in the loop carry the intended arrangement.
    for (int i = 0; i < 4; ++i) {
        // The empty default means that no additional file is named until the user enters one. This
        // entry has the lowest number of its set, 4i - 80.
        keep(std::make_unique<PropertyClass>(
                 QStringLiteral("debug_additional_load_file") + numberSuffix(i), T::ProjFileName,
                 QStringLiteral("Debugging"), QStringLiteral("Loader Options"),
                 QStringLiteral("Additional Load File[%1]").arg(i),
                 QStringLiteral(
                     "Additional file to load on debug load. This property will have macro expansion applied to it."),
                 QString(), 4 * i - 80),
             true, 0);
        // Its number, 4i - 78, is the highest of the set, although it is created before the type.
        keep(std::make_unique<PropertyClass>(QStringLiteral("debug_additional_load_file_address") + numberSuffix(i),
                                             T::String, QStringLiteral("Debugging"), QStringLiteral("Loader Options"),
                                             QStringLiteral("Additional Load File Address[%1]").arg(i),
                                             QStringLiteral("The address to load the additional load file."),
                                             QString(), 4 * i - 78),
             true, 0);
        // The number 4i - 79 puts the type between its file and its address. The choices appear a
        // second time in the help text, taken from the same list.
        keep(std::make_unique<PropertyClass>(
                 QStringLiteral("debug_additional_load_file_type") + numberSuffix(i), T::Enumeration, choices,
                 QStringLiteral("Debugging"), QStringLiteral("Loader Options"),
                 QStringLiteral("Additional Load File Type[%1]").arg(i),
                 choiceHelp("The file type of the additional load file. The options are <b>", choices),
                 QStringLiteral("Detect"), 4 * i - 79, 0),
             true, 0);
    }
}

// Fills m_buildMacros, which owns the macro definitions and is the list that
// buildMacroDefinition() searches. The method appends without looking for existing entries, so a
// second call would add each macro again.
void StandardProjectSystem::createBuildMacros()
{
    for (const BuildMacroRow &row : buildMacroRows) {
        // The name is converted to a QString here, while the description is passed as the table's
        // own literal.
        auto definition = std::make_unique<MacroPropertyClass>(text(row.name), false, row.description);
        // The plain pointer has to be taken before the move in the next statement, which leaves
        // the local pointer null. It stays valid afterwards: moving a unique_ptr transfers
        // ownership but does not relocate the object, not even when m_buildMacros grows. The
        // registered pointer does not own the definition, so m_buildMacros must keep it for as
        // long as it is in use.
        addBuildMacroDefinition(definition.get());
        m_buildMacros.push_back(std::move(definition));
    }
}

// The build-macro definition of the macro name ("TargetPath"), or null.
MacroPropertyClass *StandardProjectSystem::buildMacroDefinition(const QString &macroName) const
{
    // A plain search in table order over a short list, ending at the first match. The comparison
    // is exact and minds the case, so "TargetPath" is found, while "targetpath" and
    // "$(TargetPath)" are not. The definition stays the property of m_buildMacros and the caller
    // must not delete it.
    for (const auto &definition : m_buildMacros) {
        if (definition->macroName() == macroName)
            return definition.get();
    }
    // Also the result for any name asked for before createBuildMacros() has run, as the list is
    // still empty then. Callers have to test for null before using the pointer.
    return nullptr;
}
