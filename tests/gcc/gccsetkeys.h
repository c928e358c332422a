/*
 * Gives the expected option keys as constant string lists, split by language, by compiler or
 * linker and by kind of project system, so that a test can join the lists that apply to it. The
 * lists are plain data. Being inline, each is one object shared by the source files of a test
 * program. They are filled during static initialisation, so a static object in another source file
 * must not count on finding them ready.
 */
#pragma once

// The keys of the GCC layer's property sets, as the GCC and the tool-chain
// tests expect them.

#include <QStringList>

// The GCC layer's compiler options shared by C and C++.
inline const QStringList gccSharedAlways = {
    "gcc_optimization_level", "gcc_has_Oz_optimization_level", "gcc_enable_all_warnings", "gcc_omit_frame_pointer",
    "gcc_no_common", "gcc_debugging_level", "gcc_dwarf_version", "gcc_dwarf_generate_pubnames",
    "gcc_dwarf_generate_debug_types", "gcc_enforce_ansi_checking_command_line_options",
    "gcc_all_warnings_command_line_options", "gcc_prefix", "gcc_target", "gcc_version", "use_clang_not_gcc",
    "gcc_disable_function_inlining", "compiler_set_message_length_to_zero", "compiler_diagnostics_show_caret",
    "compiler_color_diagnostics", "gcc_function_sections", "gcc_data_sections", "gcc_strict_aliasing",
    "gcc_tls_model", "gcc_fast_math"};
// The arm_ prefix does not decide the list: several arm_linker_ keys stand in gccLinkerAlways.
inline const QStringList gccSharedCross = {"gcc_wchar_size",         "gcc_short_enum",  "gcc_signed_char",
                                    "arm_use_builtins",       "arm_math_errno",  "arm_instrument_functions",
                                    "arm_unwind_tables"};
// link_time_optimization is in gccLinkerCross as well, so joining the two gives it twice.
inline const QStringList gccSharedExecutable = {"link_time_optimization", "gcc_enable_precompiled_header"};
inline const QStringList gccCOnly = {"gcc_c_language_standard", "gcc_c_only_enforce_ansi_checking_command_line_options",
                              "gcc_c_only_all_warnings_command_line_options"};
// Matches gccCOnly entry for entry: language standard, ANSI checking, warnings. The forms of the
// last two that name no language are in gccSharedAlways.
inline const QStringList gccCppOnly = {"gcc_cplusplus_language_standard",
                                "gcc_cpp_only_enforce_ansi_checking_command_line_options",
                                "gcc_cpp_only_all_warnings_command_line_options"};
inline const QStringList gccCppCross = {"gcc_enable_coroutines", "gcc_enable_modules", "gcc_use_cxa_at_exit",
                                 "gcc_thread_safe_statics", "gcc_additional_modules"};
// plainLinkSettings in linkfixture.h spells many of these keys out again, so a renamed key has to
// change there too.
inline const QStringList gccLinkerCross = {"gcc_entry_point",
                                    "link_time_optimization",
                                    "arm_linker_no_enum_size_warning",
                                    "arm_linker_no_wchar_size_warning",
                                    "arm_generate_linker_script",
                                    "arm_library_check_memory_segment_overflow",
                                    "arm_library_check_memory_section_overflow",
                                    "arm_linker_script_generator_default_fill_pattern",
                                    "arm_additional_mkld_options",
                                    "keep_linker_script_file",
                                    "arm_linker_symbols_files",
                                    "linker_print_memory_usage"};
// The last four keys, from gcc_prefix on, are also in gccSharedAlways.
inline const QStringList gccLinkerAlways = {
    "gcc_strip_symbols", "external_debug_symbols_file_name", "linker_strip_debug_information",
    "linker_generate_breakpad_symbols", "linker_breakpad_symbols_directory", "arm_linker_treat_warnings_as_errors",
    "arm_linker_no_warn_on_mismatch", "arm_linker_no_warn_on_rwx_segments", "arm_linker_no_warn_on_executable_stack",
    "arm_linker_allow_multiple_definition", "linker_requires_start_group", "linker_use_indirect_files",
    "linker_keep_indirect_files", "linker_indirect_file_name", "linker_additional_system_libraries",
    "arm_linker_emit_relocations", "arm_linker_search_path", "arm_linker_no_start_files", "arm_linker_whole_archive",
    "gcc_prefix", "gcc_target", "gcc_version", "use_clang_not_gcc"};

