// Every built-in definition of the standard project system against its
// expected row: key, type, title, page and group as stored (normalised),
// default, choices, order, file-dialog filter, help text and the output
// kinds whose property sets hold it. Then the build macros.

#include "projectsystems/standard/standardprojectsystem.h"
#include "../project/minimalprojectsystem.h"

#include "project/propertyclass.h"
#include "settings/macros/macropropertyclass.h"

#include "support/productidentity.h"
#include "support/rowtext.h"

#include <QTest>

#include <set>

namespace {

struct ExpectedDefinition
{
    const char *key;
    int type;
    const char *title;
    const char *page;
    const char *group;
    const char *defaultValue;
    const char *choices; // ';'-joined own choice list
    int order;
    const char *kinds;   // output kinds whose sets hold it
    const char *filter;
    const char *help;    // null: the wording is free; "^" prefix: the help starts so
    bool expanded;       // the help says that macros are expanded
};

const ExpectedDefinition expectedDefinitions[] = {
    {"link_include_standard_libraries", 0, "Include Standard Libraries", "Code", "Library", "Yes", "No;Yes", -1001, "7", "", nullptr, false},
    {"link_standard_libraries_directory", 4, "Standard Libraries Directory", "Code", "Library", "$(StudioLibDir:$(StudioDir)/lib)", "", -100, "7", "", nullptr, false},
    {"link_symbol_definitions", 7, "Linker Symbol Definitions", "Code", "Linker", "", "", -220, "7", "", nullptr, false},
    {"linker_keep_symbols", 7, "Keep Symbols", "Code", "Linker", "", "", -200, "7", "", "Specifies the symbols that should be kept by the linker even if they are not reachable.", false},
    {"c_enforce_ansi_checking", 0, "Enforce ANSI Checking", "Code", "Compiler", "No", "No;Yes", -119, "2,3", "", "Perform additional checks for ensure strict conformance to the selected ISO (ANSI) C or C++ standard.", false},
    {"c_undefine_all_preprocessor_definitions", 0, "Undefine All Preprocessor Definitions", "Code", "Preprocessor", "No", "No;Yes", 0, "2,3,4", "", "Does not define any standard preprocessor definitions.", false},
    {"c_ignore_includes", 0, "Ignore Includes", "Code", "Preprocessor", "No", "No;Yes", 0, "2,3,4", "", "Ignore the include directories properties.", false},
    {"c_system_include_directories", 7, "System Include Directories", "Code", "Preprocessor", "$(StudioIncDir:$(StudioDir)/include)", "", 0, "2,3,4", "", nullptr, true},
    {"c_preprocessor_definitions", 7, "Preprocessor Definitions", "Code", "Preprocessor", "", "", 0, "2,3,4", "", "Specifies one or more preprocessor definitions. This property will have macro expansion applied to it.", false},
    {"c_preprocessor_definitions_asm_only", 7, "Preprocessor Definitions Assembler Only", "Code", "Preprocessor", "", "", 0, "4", "", "Specifies one or more preprocessor definitions. This property will have macro expansion applied to it.", false},
    {"c_preprocessor_definitions_c_only", 7, "Preprocessor Definitions C Compiler Only", "Code", "Preprocessor", "", "", 0, "2", "", "Specifies one or more preprocessor definitions. This property will have macro expansion applied to it.", false},
    {"c_preprocessor_definitions_cpp_only", 7, "Preprocessor Definitions C++ Compiler Only", "Code", "Preprocessor", "", "", 0, "3", "", "Specifies one or more preprocessor definitions. This property will have macro expansion applied to it.", false},
    {"c_preprocessor_undefinitions", 7, "Preprocessor Undefinitions", "Code", "Preprocessor", "", "", 0, "2,3,4", "", "Specifies one or more preprocessor undefinitions. This property will have macro expansion applied to it.", false},
    {"c_preprocessor_undefinitions_asm_only", 7, "Preprocessor Undefinitions Assembler Only", "Code", "Preprocessor", "", "", 0, "4", "", "Specifies one or more preprocessor undefinitions. This property will have macro expansion applied to it.", false},
    {"c_preprocessor_undefinitions_c_only", 7, "Preprocessor Undefinitions C Compiler Only", "Code", "Preprocessor", "", "", 0, "2", "", "Specifies one or more preprocessor undefinitions. This property will have macro expansion applied to it.", false},
    {"c_preprocessor_undefinitions_cpp_only", 7, "Preprocessor Undefinitions C++ Compiler Only", "Code", "Preprocessor", "", "", 0, "3", "", "Specifies one or more preprocessor undefinitions. This property will have macro expansion applied to it.", false},
    {"c_user_include_directories", 7, "User Include Directories", "Code", "Preprocessor", ".", "", 0, "2,3,4", "", "Specifies the user include path. This property will have macro expansion applied to it.", false},
    {"c_user_include_directories_asm_only", 7, "User Include Directories Assembler Only", "Code", "Preprocessor", "", "", 0, "4", "", "Specifies the user include path. This property will have macro expansion applied to it.", false},
    {"c_user_include_directories_c_only", 7, "User Include Directories C Compiler Only", "Code", "Preprocessor", "", "", 0, "2", "", "Specifies the user include path. This property will have macro expansion applied to it.", false},
    {"c_user_include_directories_cpp_only", 7, "User Include Directories C++ Compiler Only", "Code", "Preprocessor", "", "", 0, "3", "", "Specifies the user include path. This property will have macro expansion applied to it.", false},
    {"c_include_files", 7, "Include Files", "Code", "Preprocessor", "", "", 0, "2,3,4", "", "Specifies the list of files to include before preprocessing. This property will have macro expansion applied to it.", false},
    {"c_include_files_asm_only", 7, "Include Files Assembler Only", "Code", "Preprocessor", "", "", 0, "4", "", "Specifies the list of files to include before preprocessing. This property will have macro expansion applied to it.", false},
    {"c_include_files_c_only", 7, "Include Files C Compiler Only", "Code", "Preprocessor", "", "", 0, "2", "", "Specifies the list of files to include before preprocessing. This property will have macro expansion applied to it.", false},
    {"c_include_files_cpp_only", 7, "Include Files C++ Compiler Only", "Code", "Preprocessor", "", "", 0, "3", "", "Specifies the list of files to include before preprocessing. This property will have macro expansion applied to it.", false},
    {"c_macros_files", 7, "Macro Files", "Code", "Preprocessor", "", "", 0, "2,3,4", "", "Specifies the list of macro files to include before preprocessing. This property will have macro expansion applied to it.", false},
    {"c_macros_files_asm_only", 7, "Macro Files Assembler Only", "Code", "Preprocessor", "", "", 0, "4", "", "Specifies the list of macro files to include before preprocessing. This property will have macro expansion applied to it.", false},
    {"c_macros_files_c_only", 7, "Macro Files C Compiler Only", "Code", "Preprocessor", "", "", 0, "2", "", "Specifies the list of macro files to include before preprocessing. This property will have macro expansion applied to it.", false},
    {"c_macros_files_cpp_only", 7, "Macro Files C++ Compiler Only", "Code", "Preprocessor", "", "", 0, "3", "", "Specifies the list of macro files to include before preprocessing. This property will have macro expansion applied to it.", false},
    {"c_additional_options", 7, "Additional C/C++ Compiler Options", "Code", "Compiler", "", "", -105, "2,3", "", "Enables additional options to be supplied to the C/C++ compiler. This property will have macro expansion applied to it.", false},
    {"c_additional_options_from_file", 6, "Additional C/C++ Compiler Options From File", "Code", "Compiler", "", "", -104, "2,3", "", "Enables additional options to be supplied to the C/C++ compiler from a file. This property will have macro expansion applied to it.", false},
    {"c_only_additional_options", 7, "Additional C Compiler Only Options", "Code", "Compiler", "", "", -103, "2", "", nullptr, true},
    {"c_only_additional_options_from_file", 6, "Additional C Compiler Only Options From File", "Code", "Compiler", "", "", -102, "2", "", nullptr, true},
    {"cpp_only_additional_options", 7, "Additional C++ Compiler Only Options", "Code", "Compiler", "", "", -101, "3", "", nullptr, true},
    {"cpp_only_additional_options_from_file", 6, "Additional C++ Compiler Only Options From File", "Code", "Compiler", "", "", -100, "3", "", nullptr, true},
    {"cpp_enable_exceptions", 10, "Enable Exception Support", "Code", "Code Generation", "None", "Yes;No;None", 0, "3", "", nullptr, false},
    {"cpp_enable_rtti", 10, "Enable RTTI Support", "Code", "Code Generation", "None", "Yes;No;None", 0, "3", "", nullptr, false},
    {"asm_additional_options", 7, "Additional Assembler Options", "Code", "Assembler", "", "", 0, "4", "", nullptr, true},
    {"asm_additional_options_from_file", 6, "Additional Assembler Options From File", "Code", "Assembler", "", "", 0, "4", "", nullptr, true},
    {"asm_generate_listing_file", 0, "Generate Listing File", "Code", "Code Generation", "No", "No;Yes", 0, "2,3,4", "", "An source/assembler listing file is generated which can be found in the output files folder", false},
    {"default_code_section", 4, "Code Section Name", "Code", "Section", ".text", "", 0, "2,3,4", "", "Specifies the default name to use for the program code section.", false},
    {"default_data_section", 4, "Data Section Name", "Code", "Section", ".data", "", 0, "2,3,4", "", "Specifies the default name to use for the initialized, writable data section.", false},
    {"default_zeroed_section", 4, "Zeroed Section Name", "Code", "Section", ".bss", "", 0, "2,3,4", "", "Specifies the default name to use for the zero-initialized, writable data section.", false},
    {"default_const_section", 4, "Constant Section Name", "Code", "Section", ".rodata", "", 0, "2,3,4", "", "Specifies the default name to use for the read-only constant section.", false},
    {"default_vector_section", 4, "Vector Section Name", "Code", "Section", ".vectors", "", 0, "2,3,4", "", "Specifies the default name to use for the interrupt vector section.", false},
    {"default_isr_section", 4, "ISR Section Name", "Code", "Section", ".text", "", 0, "2,3,4", "", "Specifies the default name to use for the ISR code.", false},
    {"linker_additional_files", 7, "Additional Input Files", "Code", "Linker", "", "", -230, "7", "", "Enables additional object and library files to be supplied to the linker.", false},
    {"linker_additional_options", 7, "Additional Linker Options", "Code", "Linker", "", "", -101, "7", "", nullptr, false},
    {"linker_additional_options_from_file", 6, "Additional Linker Options From File", "Code", "Linker", "", "", -100, "7", "", nullptr, false},
    {"linker_memory_map_file", 6, "Memory Map File", "Code", "Linker", "", "", -321, "7", "XML (*.xml)", nullptr, false},
    {"linker_memory_map_macros", 7, "Memory Map Macros", "Code", "Linker", "", "", -320, "7", "", "Macro values to substitue in memory map nodes. Each macro is defined as <b>name=value</b> and are seperated by <b>;</b>.", false},
    {"linker_section_placement_file", 6, "Section Placement File", "Code", "Linker", "", "", -291, "7", "XML (*.xml)", nullptr, false},
    {"linker_section_placement_macros", 7, "Section Placement Macros", "Code", "Linker", "", "", -290, "7", "", "Macro values to substitue in section placement nodes - MACRO1=value1;MACRO2=value2.", false},
    {"linker_section_placements_segments", 7, "Memory Segments", "Code", "Linker", "", "", -300, "7", "", "The start, access and size of named segments in the target, these are used when no memory map file is available.Each segment is specified by NAME RWX HEXSTART HEXSIZE for example FLASH RX 0x08000000 0x00010000", false},
    {"link_use_linker_script_file", 0, "Use Manual Linker Script", "Code", "Linker", "No", "", -331, "7", "", nullptr, false},
    {"link_linker_script_file", 6, "Linker Script File", "Code", "Linker", "", "", -330, "7", "LD (*.ld)", nullptr, false},
    {"link_dependent_projects", 0, "Link Dependent Projects", "Code", "Linker", "Yes", "", -240, "7", "", "Specifies whether to link the output of dependent library projects.", false},
    {"debug_cpu_registers_file", 6, "CPU Register File", "Debug", "Debugger", "$(StudioDir)/targets/cpu_registers.xml", "", -50, "", "XML (*.xml)", "The name of the file containing CPU register definitions.", false},
    {"debug_register_definition_file", 6, "Register Definition File", "Debug", "Debugger", "", "", -50, "", "XML (*.xml)", "The name of the file containing register definitions.", false},
    {"debug_register_definition_file_type", 10, "Register Definition File Type", "Debug", "Debugger", "Default", "Default;Memory Map;SVD", 0, "", "", "The type of the file containing register definitions.", false},
    {"linker_output_format", 10, "Additional Output Format", "Code", "Linker", "", "", -251, "7", "", "The format used when creating an additional linked output file.", false},
    {"linker_map_file", 0, "Generate Linker Map File", "Code", "Linker", "Yes", "No;Yes", -271, "7", "", "Specifies whether to generate a linkage map file.", false},
    {"linker_map_file_name", 5, "Linker Map File Name", "Code", "Linker", "", "", -130, "7", "", "The file name to contain the linkage map file.", false},
    {"linker_printf_fmt_level", 10, "Printf Integer Support", "Code", "Printf/Scanf", "long long", "int;long;long long", 0, "7", "", "The largest integer type supported by the printf function group.", false},
    {"linker_printf_width_precision_supported", 0, "Printf Width/Precision Supported", "Code", "Printf/Scanf", "Yes", "No;Yes", 0, "7", "", "Enables support for width and precision specification in the printf function group.", false},
    {"linker_printf_fp_enabled", 10, "Printf Floating Point Supported", "Code", "Printf/Scanf", "Double", "No;Float;Double", 0, "7", "", nullptr, false},
    {"linker_printf_wchar_enabled", 0, "Wide Characters Supported", "Code", "Printf/Scanf", "No", "", 0, "7", "", nullptr, false},
    {"linker_scanf_fmt_level", 10, "Scanf Integer Support", "Code", "Printf/Scanf", "long long", "int;long;long long", 0, "7", "", "The largest integer type supported by the scanf function group.", false},
    {"linker_scanf_fp_enabled", 0, "Scanf Floating Point Supported", "Code", "Printf/Scanf", "Yes", "", 0, "7", "", nullptr, false},
    {"linker_scanf_character_group_matching_enabled", 0, "Scanf Classes Supported", "Code", "Printf/Scanf", "Yes", "", 0, "7", "", "Enables support for %[...] and %[^...] character class matching in the scanf functions.", false},
    {"compile_pre_build_command", 16, "Pre-Compile Command", "Code", "User Build Step", "", "", 0, "2,3,4", "", "A command to run before the compile command. This property will have macro expansion applied to it.", false},
    {"compile_pre_build_command_output_file_name", 4, "Pre-Compile Command Output File Path", "Code", "User Build Step", "", "", 0, "2,3,4", "", "The pre-compile generated file name. This property will have macro expansion applied to it.", false},
    {"compile_pre_build_command_wd", 8, "Pre-Compile Working Directory", "Code", "User Build Step", "$(ProjectDir)", "", 0, "2,3,4", "", "The working directory where the pre-compile command is run. This property will have macro expansion applied to it.", false},
    {"compile_post_build_command", 16, "Post-Compile Command", "Code", "User Build Step", "", "", 0, "2,3,4", "", "A command to run after the compile command has completed. This property will have macro expansion applied to it with the additional <b>$(TargetPath)</b> macro set to the output filepath of the compiler command.", false},
    {"compile_post_build_command_wd", 8, "Post-Compile Working Directory", "Code", "User Build Step", "$(ProjectDir)", "", 0, "2,3,4", "", "The working directory where the post-compile command is run. This property will have macro expansion applied to it.", false},
    {"linker_pre_build_command", 16, "Pre-Link Command", "Code", "User Build Step", "", "", 0, "7", "", "A command to run before the link command. This property will have macro expansion applied to it.", false},
    {"linker_pre_build_command_wd", 8, "Pre-Link Working Directory", "Code", "User Build Step", "$(ProjectDir)", "", 0, "7", "", "The working directory where the pre-link command is run. This property will have macro expansion applied to it.", false},
    {"linker_patch_build_command", 16, "Link Patch Command", "Code", "User Build Step", "", "", 0, "7", "", "A command to run after the link but prior to additional binary file generation. This property will have macro expansion applied to it with the additional <b>$(TargetPath)</b> macro set to the output filepath of the linker command.", false},
    {"linker_patch_build_command_wd", 8, "Link Patch Working Directory", "Code", "User Build Step", "$(ProjectDir)", "", 0, "7", "", "The working directory where the link patch command is run. This property will have macro expansion applied to it.", false},
    {"linker_post_build_command", 16, "Post-Link Command", "Code", "User Build Step", "", "", 0, "7", "", "A command to run after the link command has completed.This property will have macro expansion applied to it with the additional <b>$(TargetPath)</b> macro set to the output filepath of the linker command and <b>$(PostLinkOutputFilePath)</b> set to the value of the output filepath of the post link command.", false},
    {"linker_post_build_command_wd", 8, "Post-Link Working Directory", "Code", "User Build Step", "$(ProjectDir)", "", 0, "7", "", "The working directory where the post-link command is run. This property will have macro expansion applied to it.", false},
    {"linker_post_build_command_output_file", 4, "Post-Link Output File", "Code", "User Build Step", "", "", 0, "7", "", "The name of the file created by the post-link command. This property will have macro expansion applied to it.", false},
    {"archive_post_build_command", 16, "Post-Archive Command", "Code", "User Build Step", "", "", 0, "8", "", "A command to run after the archive command has completed.This property will have macro expansion applied to it with the additional <b>$(TargetPath)</b> macro set to the output filepath of the archive command.", false},
    {"archive_post_build_command_wd", 8, "Post-Archive Working Directory", "Code", "User Build Step", "$(ProjectDir)", "", 0, "8", "", "The working directory where the post-archive command is run. This property will have macro expansion applied to it.", false},
    {"external_build_file_name", 6, "Load File", "Debug", "Loader", "", "", -100, "", "", "The name of the main load file. This property will have macro expansion applied to it. If it is not defined then the output filepath of the linker command is used.", false},
    {"external_build_command", 16, "Build Command", "Code", "External Build", "", "", 0, "", "", "The command line to build the executable e.g. make. This property will have macro expansion applied to it.", false},
    {"external_clean_command", 16, "Clean Command", "Code", "External Build", "", "", 0, "", "", "The command line to clean the executable e.g. make clean. This property will have macro expansion applied to it.", false},
    {"external_c_compile_command", 16, "C Compile Command", "Code", "External Build", "", "", 0, "2", "", "^The command line to compile a C source file.", true},
    {"external_cpp_compile_command", 16, "C++ Compile Command", "Code", "External Build", "", "", 0, "3", "", "^The command line to compile a C++ source file.", true},
    {"external_assemble_command", 16, "Assemble Command", "Code", "External Build", "", "", 0, "4", "", "^The command line to assemble an assembly source file.", true},
    {"external_link_command", 16, "Link Command", "Code", "External Build", "", "", 0, "7", "", "^The command line to link an executable.", true},
    {"external_cpp_link_command", 16, "C++ Link Command", "Code", "External Build", "", "", 0, "7", "", "^The command line to link an executable.", true},
    {"external_archive_command", 16, "Archive Command", "Code", "External Build", "", "", 0, "8", "", "^The command line to archive object files.", true},
    {"external_objects_file_name", 16, "Objects File", "Code", "External Build", "", "", 0, "7,8", "", "The name of the file containing the list of files to archive or link, generated from the source files of the project.This property will have macro expansion applied to it. The macro $(ObjectsFilePath) is set to this value.", false},
    {"external_start_address", 4, "Start Address", "Debug", "Debugger", "", "", 0, "", "", "The address to start the externally built executable running from.", false},
    {"external_load_address", 4, "Load File Address", "Debug", "Loader", "", "", -90, "", "", "The address to download the main load file to.", false},
    {"unity_build_file_name", 5, "Unity Build File Name", "Code", "Folder", "", "", 0, "2,3", "", "The file name created that #includes all files in the folder for the unity build.", false},
    {"unity_build_exclude_filter", 4, "Unity Build Exclude Filter", "Code", "Folder", "", "", 0, "2,3", "", "The filter specification to exclude from the unity build - ; seperated wildcards.", false},
    {"build_generate_dependency_file", 10, "Generate Dependency File", "Code", "Build", "Yes", "Yes;No;User Header Files Only", 0, "2,3,4", "", "Generate a dependency file", false},
    {"build_dependency_file_name", 5, "Dependency File Name", "Code", "Build", "", "", 0, "2,3,4", "", "The file name to contain the dependencies.", false},
    {"build_generic_options_file_name", 6, "Build Options Generic File Name", "Code", "Build", "", "", 0, "", "", "The file name containing the generic options.", false},
    {"properties_filter", 7, "Properties Filter", "Code", "Solution", "", "", 0, "", "", "The names of project properties that can be displayed at the solution", false},
    {"external_load_file_type", 10, "Load File Type", "Debug", "Loader", "Detect", "Detect", -95, "", "", "The file type of the main load file. The options are <b>Detect</b>.", false},
    {"external_debug_symbols_file_name", 6, "Debug Symbols File[0]", "Debug", "Debugger", "", "", 1, "", "", "The name of the debug symbols file. This property will have macro expansion applied to it. If it is not defined then the main load file is used.", false},
    {"external_debug_symbols_load_address", 4, "Debug Symbols Load Address[0]", "Debug", "Debugger", "", "", 2, "", "", "The (code) address to be added to the debug symbol (code) addresses.", false},
    {"external_debug_symbols_file_name1", 6, "Debug Symbols File[1]", "Debug", "Debugger", "", "", 5, "", "", "The name of the debug symbols file. This property will have macro expansion applied to it. If it is not defined then the main load file is used.", false},
    {"external_debug_symbols_load_address1", 4, "Debug Symbols Load Address[1]", "Debug", "Debugger", "", "", 6, "", "", "The (code) address to be added to the debug symbol (code) addresses.", false},
    {"external_debug_symbols_file_name2", 6, "Debug Symbols File[2]", "Debug", "Debugger", "", "", 9, "", "", "The name of the debug symbols file. This property will have macro expansion applied to it. If it is not defined then the main load file is used.", false},
    {"external_debug_symbols_load_address2", 4, "Debug Symbols Load Address[2]", "Debug", "Debugger", "", "", 10, "", "", "The (code) address to be added to the debug symbol (code) addresses.", false},
    {"external_debug_symbols_file_name3", 6, "Debug Symbols File[3]", "Debug", "Debugger", "", "", 13, "", "", "The name of the debug symbols file. This property will have macro expansion applied to it. If it is not defined then the main load file is used.", false},
    {"external_debug_symbols_load_address3", 4, "Debug Symbols Load Address[3]", "Debug", "Debugger", "", "", 14, "", "", "The (code) address to be added to the debug symbol (code) addresses.", false},
    {"build_remove_unused_symbols", 10, "Enable Unused Symbol Removal", "Code", "Build", "None", "Yes;No;None", -110, "7", "", "Enable the removal of unused symbols from the executable.", false},
    {"debug_target_connection", 10, "Target Connection", "Debug", "Debugger", "Simulator", "Simulator;Brakon;GDB Server;ST-Link", -100, "", "", "Specifies the target to connect to for debugging actions.", false},
    {"debug_working_directory", 8, "Working Directory", "Debug", "Debugger", "$(ProjectDir)", "", -20, "", "", "The working directory for a debug session. This property will have macro expansion applied to it.", false},
    {"debug_command_arguments", 4, "Command Arguments", "Debug", "Debugger", "$(ProjectName)$(EXE)", "", -10, "", "", "The command arguments passed to the executable. This property will have macro expansion applied to it.", false},
    {"debug_additional_load_file", 6, "Additional Load File[0]", "Debug", "Loader", "", "", -80, "", "", "Additional file to load on debug load. This property will have macro expansion applied to it.", false},
    {"debug_additional_load_file_address", 4, "Additional Load File Address[0]", "Debug", "Loader", "", "", -78, "", "", "The address to load the additional load file.", false},
    {"debug_additional_load_file_type", 10, "Additional Load File Type[0]", "Debug", "Loader", "Detect", "Detect", -79, "", "", "The file type of the additional load file. The options are <b>Detect</b>.", false},
    {"debug_additional_load_file1", 6, "Additional Load File[1]", "Debug", "Loader", "", "", -76, "", "", "Additional file to load on debug load. This property will have macro expansion applied to it.", false},
    {"debug_additional_load_file_address1", 4, "Additional Load File Address[1]", "Debug", "Loader", "", "", -74, "", "", "The address to load the additional load file.", false},
    {"debug_additional_load_file_type1", 10, "Additional Load File Type[1]", "Debug", "Loader", "Detect", "Detect", -75, "", "", "The file type of the additional load file. The options are <b>Detect</b>.", false},
    {"debug_additional_load_file2", 6, "Additional Load File[2]", "Debug", "Loader", "", "", -72, "", "", "Additional file to load on debug load. This property will have macro expansion applied to it.", false},
    {"debug_additional_load_file_address2", 4, "Additional Load File Address[2]", "Debug", "Loader", "", "", -70, "", "", "The address to load the additional load file.", false},
    {"debug_additional_load_file_type2", 10, "Additional Load File Type[2]", "Debug", "Loader", "Detect", "Detect", -71, "", "", "The file type of the additional load file. The options are <b>Detect</b>.", false},
    {"debug_additional_load_file3", 6, "Additional Load File[3]", "Debug", "Loader", "", "", -68, "", "", "Additional file to load on debug load. This property will have macro expansion applied to it.", false},
    {"debug_additional_load_file_address3", 4, "Additional Load File Address[3]", "Debug", "Loader", "", "", -66, "", "", "The address to load the additional load file.", false},
    {"debug_additional_load_file_type3", 10, "Additional Load File Type[3]", "Debug", "Loader", "Detect", "Detect", -67, "", "", "The file type of the additional load file. The options are <b>Detect</b>.", false},
    {"debug_start_from_entry_point_symbol", 10, "Start From Entry Point Symbol", "Debug", "Debugger", "Yes", "Yes;No;Don't", -70, "", "", "If <b>Yes</b> the debugger will start execution from the entry point symbol. If <b>No</b> the debugger will start execution from the target specific location. If <b>Don't</b> the debugger will not start execution.", false},
    {"debug_entry_point_symbol", 4, "Entry Point Symbol", "Debug", "Debugger", "", "", 0, "", "", "Debugger will start execution at symbol if defined.", false},
    {"debug_startup_completion_point", 7, "Startup Completion Point", "Debug", "Debugger", "", "", -80, "", "", "Specifies the point in the program where startup is complete. Software breakpoints and debugIO will be enabled after this point has been reached.", false},
    {"debug_load_additional_projects", 7, "Load Additional Projects", "Debug", "Debugger", "", "", 0, "", "", "The debugger will load the outputs of the specified additional projects.", false},
    {"debug_dependent_projects", 7, "Debug Additional Projects", "Debug", "Debugger", "No", "", 0, "", "", "The debugger will load (if not already loaded by Load Additional Projects) and debug the specified additional projects.", false},
    {"debug_additional_configurations", 7, "Debug Additional Configurations", "Debug", "Debugger", "", "", 0, "", "", "The debugger will debug the project in the specified additional configurations.", false},
    {"debug_project_name", 4, "Debug Project Name", "Debug", "Debugger", "$(ProjectName)_$(Configuration)", "", 0, "", "", "The name of the project used by the debugger when debugging multiple projects", false},
    {"debug_initial_breakpoint", 4, "Initial Breakpoint", "Debug", "Debugger", "main", "", -90, "", "", nullptr, false},
    {"debug_initial_breakpoint_set_option", 10, "Initial Breakpoint Is Set", "Debug", "Debugger", "Always", "Always;Only With No Breakpoints Set;Never;On Entry", -91, "", "", "Specify when the initial breakpoint should be set", false},
    {"debug_leave_target_running", 0, "Leave Target Running", "Debug", "Debugger", "Yes", "No;Yes", -60, "", "", "Debugger will leave the target running on debug stop.", false},
    {"debug_threads_script", 6, "Threads Script File", "Debug", "Debugger", "", "", -40, "", "", "The threads script used by the debugger.", false},
    {"debug_threads_max", 3, "Thread Maximum", "Debug", "Debugger", "25", "", -30, "", "", "The maximum number of threads to display.", false},
    {"debug_html_watch", 6, "HTML Watch File", "Debug", "Debugger", "", "", -41, "", "", "The file used by the debugger's HTML Watch window, see $(StudioDir)/html/heap.htm for example.", false},
    {"debug_terminal_log_file", 18, "Debug Terminal Log File", "Debug", "Debugger", "", "", -41, "", "", "A file to write the output from the debug terminal to.", false},
    {"asm_additional_options_backup", 4, "Backup Additional Assembler Options", "Code", "Assembler", "", "", 0, "", "", "Value of additional assembler options prior to generic options processing.", false},
    {"c_additional_options_backup", 4, "Backup Additional Compiler Options", "Code", "Compiler", "", "", 0, "", "", "Value of additional compiler options prior to generic options processing", false},
    {"c_only_additional_options_backup", 4, "Backup Additional C Compiler Only Options", "Code", "Compiler", "", "", 0, "", "", "Value of additional C compiler options prior to generic options processing", false},
    {"cpp_only_additional_options_backup", 4, "Backup Additional C++ Compiler Only Options", "Code", "Compiler", "", "", 0, "", "", "Value of additional C++ compiler options prior to generic options processing", false},
    {"link_additional_options_backup", 4, "Backup Additional Linker Options", "Code", "Linker", "", "", 0, "", "", "Value of additional linker options prior to generic options processing", false},
    {"analyze_after_compile", 0, "Analyze After Compile", "Code", "Code Analyzer", "No", "No;Yes", 0, "", "", "Run the static code analyzer after compile", false},
    {"clang_tidy_checks_c", 7, "Clang Tidy Checks C", "Code", "Code Analyzer", "clang-analyzer-*;-clang-analyzer-cplusplus*", "", 0, "", "", nullptr, false},
    {"clang_tidy_checks_cpp", 7, "Clang Tidy Checks C++", "Code", "Code Analyzer", "clang-analyzer-*", "", 0, "", "", nullptr, false},
    {"c_files_are_cpp", 0, "Compile C Files As C++", "Code", "Compiler", "No", "No;Yes", 0, "", "", "Compile files that have the .c extension with the C++ compiler.", false},
    {"is_cpp_project", 10, "Is C++ Project", "Code", "Build", "Detect", "Yes;No;Detect", 0, "", "", "Supply C++ include directories and libraries to the project build.", false},
    {"analyze_command", 16, "Analyze Command", "Code", "Code Analyzer", "", "", 0, "", "", "The command to execute for the Analyze action. This property will have macro expansion applied to it with the additional macros:<ul><li>$(DEFINES) contains a space seperated list of preprocessor definitions as set in the <b>Preprocessor Definitions</b> property.</li><li>$(INCLUDES) contains a space seperated list of user include directories as set in the <b>User Include Directories</b> property.</li></ul>", false},
    {"analyze_command_c_options", 7, "Analyze Command Options C", "Code", "Code Analyzer", "", "", 0, "", "", "Options to supply to the analyze command for C source files.", false},
    {"analyze_command_cpp_options", 7, "Analyze Command Options C++", "Code", "Code Analyzer", "", "", 0, "", "", "Options to supply to the analyze command for C++ source files.", false},
    {"inputs_file", 5, "Inputs File", "Code", "Build", "", "", 0, "7,8", "", "Specifies the inputs file to be used for Linking/Archiving. The files listed in this file will be used rather than the outputs of the project.", false},
    {"add_property_group_includes_defines", 0, "Add Property Group Options", "Code", "Preprocessor", "Yes", "No;Yes", 0, "2,3,4", "", "Supply the defines and includes that are selected by the property group.", false},
    {"inputs_order", 7, "Inputs Order", "Code", "Build", "", "", 0, "7,8", "", "Specifies the order to supply input files to be used for Linking/Archiving.", false},
    {"delete_intermediate_directory", 0, "Delete Intermediate Directory", "Code", "Build", "No", "No;Yes", 0, "7,8", "", "Delete intermediate directory after successful Linking/Archiving.", false},
};

struct ExpectedMacro
{
    const char *name;
    const char *description; // null: the wording is free
};

const ExpectedMacro expectedMacros[] = {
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
    {"CCPP", nullptr},
    {"LinkLibraries", "The value of the <b>Standard Libraries Directory</b> project property."},
};

// The keys the base project system registers by itself.
using BaseOnlySystem = MinimalProjectSystem;

QSet<int> kindSet(const char *text)
{
    QSet<int> kinds;
    for (const QString &item : QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts))
        kinds.insert(item.toInt());
    return kinds;
}

} // namespace

class StandardPropertiesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        macros = std::make_unique<MacroTable>();
        system = std::make_unique<StandardProjectSystem>(macros.get(), QString(), QStringList(), false, QString());
    }
    void cleanup()
    {
        system.reset();
        macros.reset();
    }

    // Row texts shared by pointer: each answer is its own characters' text,
    // whatever came before (more pointers than the texts kept).
    void sharedRowTexts_data()
    {
        QTest::addColumn<QList<int>>("sequence");
        QTest::newRow("repeated") << QList<int>{0, 0, 0};
        QTest::newRow("alternating") << QList<int>{0, 1, 0, 1};
        QTest::newRow("more than kept") << QList<int>{0, 1, 2, 3, 4, 5, 0, 5, 2};
        QTest::newRow("same characters, other pointer") << QList<int>{3, 4, 3};
        QTest::newRow("null between") << QList<int>{6, 0, 6, 0};
    }

    void sharedRowTexts()
    {
        QFETCH(QList<int>, sequence);
        static const char same1[] = "Same";
        static const char same2[] = "Same";
        const char *const texts[] = {"General", "Build Options", "", same1, same2, "C/C++", nullptr};
        for (int index : sequence) {
            const QString text = sharedRowText(texts[index]);
            QCOMPARE(text, QString::fromLatin1(texts[index]));
            QCOMPARE(text.isNull(), texts[index] == nullptr);
        }
    }

    void definition_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(expectedDefinitions)); ++i)
            QTest::newRow(expectedDefinitions[i].key) << i;
    }

    void definition()
    {
        QFETCH(int, row);
        const ExpectedDefinition &expected = expectedDefinitions[row];
        const QString key = QString::fromLatin1(expected.key);
        const PropertyClass *definition = system->standardProperty(key);
        QVERIFY(definition);
        if (key == QLatin1String("debug_target_connection"))
            QVERIFY(!system->findPropertyClass(key));
        else
            QCOMPARE(system->findPropertyClass(key), definition);
        QCOMPARE(definition->name(), key);
        QCOMPARE(definition->type(), expected.type);
        QCOMPARE(definition->shortDescription(), QString::fromUtf8(expected.title));
        QCOMPARE(definition->page(), QString::fromUtf8(expected.page));
        QCOMPARE(definition->group(), QString::fromUtf8(expected.group));
        QCOMPARE(definition->defaultValue(), QString::fromUtf8(expected.defaultValue));
        QCOMPARE(definition->choiceValues().join(QLatin1Char(';')), QString::fromUtf8(expected.choices));
        QCOMPARE(definition->order(), expected.order);
        QCOMPARE(definition->specialValue(), QString::fromUtf8(expected.filter));
        QCOMPARE(definition->optionFlags(), 0u);
        const QString help = definition->description();
        QVERIFY(!help.isEmpty());
        if (expected.help && expected.help[0] == '^')
            QVERIFY2(help.startsWith(QString::fromUtf8(expected.help + 1)), qPrintable(help));
        else if (expected.help)
            QCOMPARE(help, QString::fromUtf8(expected.help));
        if (expected.expanded)
            QVERIFY2(help.contains(QLatin1String("This property will have macro expansion applied to it")),
                     qPrintable(help));
        const QSet<int> kinds = kindSet(expected.kinds);
        for (int kind = 0; kind < StandardProjectSystem::outputKindCount; ++kind)
            QVERIFY2(system->inKindProperties(definition, kind) == kinds.contains(kind),
                     qPrintable(QStringLiteral("output kind %1").arg(kind)));
    }

    // The registered keys are those of the base plus those expected here:
    // nothing missing, nothing extra.
    void everyRegisteredKeyIsExpected()
    {
        BaseOnlySystem base(macros.get());
        QSet<QString> expected;
        for (const ExpectedDefinition &row : expectedDefinitions)
            expected.insert(QString::fromLatin1(row.key));
        expected.remove(QStringLiteral("debug_target_connection"));
        QSet<QString> added;
        for (auto it = system->propertyTable().cbegin(); it != system->propertyTable().cend(); ++it) {
            if (!base.findPropertyClass(it.key()) || expected.contains(it.key()))
                added.insert(it.key());
        }
        QCOMPARE(added, expected);
    }

    void projectPropertyClasses()
    {
        const char *const keys[] = {"link_include_standard_libraries", "c_ignore_includes", "cpp_enable_exceptions",
                                    "cpp_enable_rtti", "build_generate_dependency_file",
                                    "build_remove_unused_symbols"};
        for (const char *key : keys) {
            auto *definition = dynamic_cast<ProjectPropertyClass *>(system->standardProperty(QLatin1String(key)));
            QVERIFY2(definition, key);
            QVERIFY(definition->optionMap().isEmpty());
        }
        QVERIFY(!dynamic_cast<ProjectPropertyClass *>(system->standardProperty(QStringLiteral("is_cpp_project"))));
    }

    void unknownTypeNameOfTerminalLog()
    {
        QCOMPARE(system->standardProperty(QStringLiteral("debug_terminal_log_file"))->typeName(),
                 QStringLiteral("Unknown"));
        const PropertyClass *threads = system->standardProperty(QStringLiteral("debug_threads_max"));
        QCOMPARE(threads->minimum(), 1);
        QCOMPARE(threads->maximum(), 1000);
        QCOMPARE(threads->singleStep(), 1);
    }

    void baseDefinitionsInKindSets_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kinds");
        for (const char *key : {"build_toolchain_directory", "build_quietly", "build_debug_information",
                                "build_treat_warnings_as_errors", "build_suppress_warnings"})
            QTest::newRow(key) << key << "2,3,4,7";
        for (const char *key : {"stage_output_filepath", "stage_command", "stage_command_wd", "stage_set_readonly"})
            QTest::newRow(key) << key << "9";
        for (const char *key :
             {"combine_output_filepath", "combine_command", "combine_command_wd", "combine_set_readonly"})
            QTest::newRow(key) << key << "10";
        QTest::newRow("build_exclude_from_build") << "build_exclude_from_build" << "";
    }

    void baseDefinitionsInKindSets()
    {
        QFETCH(QString, key);
        QFETCH(QString, kinds);
        const PropertyClass *definition = system->findPropertyClass(key);
        QVERIFY(definition);
        const QSet<int> expected = kindSet(kinds.toLatin1().constData());
        for (int kind = 0; kind < StandardProjectSystem::outputKindCount; ++kind)
            QCOMPARE(system->inKindProperties(definition, kind), expected.contains(kind));
    }

    void unusedKindSetsStayEmpty()
    {
        for (int kind : {0, 1, 5, 6})
            QVERIFY(system->kindProperties(kind).empty());
    }

    void addKindPropertyTwiceKeepsOne()
    {
        const PropertyClass *definition = system->standardProperty(QStringLiteral("properties_filter"));
        const size_t before = system->kindProperties(8).size();
        system->addKindProperty(definition, 8);
        system->addKindProperty(definition, 8);
        QCOMPARE(system->kindProperties(8).size(), before + 1);
        system->addKindProperty(definition, 2);
        QVERIFY(system->inKindProperties(definition, 8) && system->inKindProperties(definition, 2));
    }

    void loadFileTypeNames()
    {
        StandardProjectSystem named(macros.get(), QString(), {QStringLiteral("A"), QStringLiteral("B")}, false,
                                    QString());
        for (const char *key : {"external_load_file_type", "debug_additional_load_file_type2"}) {
            const PropertyClass *definition = named.standardProperty(QLatin1String(key));
            QCOMPARE(definition->choiceValues(), (QStringList{"Detect", "A", "B"}));
            QVERIFY2(definition->description().endsWith(QLatin1String("<b>Detect, A, B</b>.")),
                     qPrintable(definition->description()));
        }
    }

    void genericOptionsDefaultIsExpanded()
    {
        macros->setGlobalMacro(QStringLiteral("StudioDir"), QStringLiteral("/opt/studio"));
        StandardProjectSystem gcc(macros.get(), QString(), QStringList(), true,
                                  QStringLiteral("$(StudioDir)/bin/gcc_warning_options.xml"));
        QCOMPARE(gcc.standardProperty(QStringLiteral("build_generic_options_file_name"))->defaultValue(),
                 QStringLiteral("/opt/studio/bin/gcc_warning_options.xml"));
        QVERIFY(gcc.dependencyCacheEnabled());
    }

    void buildMacros_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(expectedMacros)); ++i)
            QTest::newRow(expectedMacros[i].name) << i;
    }

    void buildMacros()
    {
        QFETCH(int, row);
        const ExpectedMacro &expected = expectedMacros[row];
        const QString name = QString::fromLatin1(expected.name);
        MacroPropertyClass *definition = system->buildMacroDefinition(name);
        QVERIFY(definition);
        QCOMPARE(definition->macroName(), name);
        QCOMPARE(definition->name(), QStringLiteral("$(") + name + QLatin1Char(')'));
        QCOMPARE(definition->shortDescription(), definition->name());
        QCOMPARE(definition->type(), int(PropertyClass::String));
        QCOMPARE(definition->page(), QStringLiteral("Properties"));
        QCOMPARE(definition->group(), QStringLiteral("(Build Macro Values)"));
        QCOMPARE(definition->defaultValue(), QString());
        QCOMPARE(definition->order(), 0);
        if (expected.description)
            QCOMPARE(definition->description(), QString::fromUtf8(expected.description));
        QCOMPARE(system->buildMacroDefinitions().count(definition), 1);
        QVERIFY(!system->findPropertyClass(name));
        QVERIFY(!system->findPropertyClass(definition->name()));
        for (int kind = 0; kind < StandardProjectSystem::outputKindCount; ++kind)
            QVERIFY(!system->inKindProperties(definition, kind));
    }

    void buildMacrosFollowTheBase()
    {
        BaseOnlySystem base(macros.get());
        const QList<MacroPropertyClass *> &all = system->buildMacroDefinitions();
        QCOMPARE(all.size(), base.buildMacroDefinitions().size() + int(std::size(expectedMacros)));
        for (int i = 0; i < int(std::size(expectedMacros)); ++i)
            QCOMPARE(all.at(base.buildMacroDefinitions().size() + i)->macroName(),
                     QString::fromLatin1(expectedMacros[i].name));
    }

    void withoutCppSupport()
    {
        setCppSupported(false);
        StandardProjectSystem cOnly(macros.get(), QString(), QStringList(), false, QString());
        setCppSupported(true);
        const PropertyClass *options = cOnly.standardProperty(QStringLiteral("c_additional_options"));
        QCOMPARE(options->shortDescription(), QStringLiteral("Additional C Compiler Options"));
        QCOMPARE(options->description(), QStringLiteral("Enables additional options to be supplied to the C compiler. "
                                                        "This property will have macro expansion applied to it."));
        QVERIFY(cOnly.inKindProperties(cOnly.standardProperty(QStringLiteral("cpp_enable_rtti")), 3));
    }

private:
    std::unique_ptr<MacroTable> macros;
    std::unique_ptr<StandardProjectSystem> system;
};

QTEST_GUILESS_MAIN(StandardPropertiesTest)
#include "tst_standardproperties.moc"
