// Which definitions apply to an element: the per-tool collections, the
// project-type dispatch, the registered extras with the debugging
// definitions, and the registered extras as a configuration's only settings.
//
// Each add...Properties adds to the set what applies to the element in the
// configuration; none removes. Tool chains override them to add their own
// definitions.

#include "projectsystems/standard/standardprojectsystem.h"

#include "project/projectpropertyvalue.h"
#include "projectsystems/standard/toolpropertyset.h"

namespace {

// Registered extras of these categories apply only where the element's
// platform is the named one; the solution is offered every extra.
constexpr int everyPlatformCategory = 0;
// Both values are compared with a record's platformCategory in registeredPropertyApplies(), which
// pairs 8 with the platform name "ARM" and 20 with "RISCV". A new category needs a constant here
// and a branch there, since an unlisted number is accepted for the solution only.
constexpr int armOnlyCategory = 8;
constexpr int riscvOnlyCategory = 20;

// Numbered families ("debug_additional_load_file", "..._file1" to "..._file3").
const QString numberedSuffixes[] = {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

} // namespace

// Looks a definition up by its name and inserts the pointer. An unknown key stops a build with
// assertions at the Q_ASSERT; with assertions compiled out it is skipped, so no null pointer gets
// into the set from here.
void StandardProjectSystem::addKey(PropertyClassSet &set, const QString &key) const
{
    const PropertyClass *definition = standardProperty(key);
    Q_ASSERT(definition);
    if (definition)
        set.insert(definition);
}

// The keys are read as Latin-1 and looked up one at a time, so a misspelt literal shows up only
// when the call that lists it runs, not when it is compiled.
void StandardProjectSystem::addKeys(PropertyClassSet &set, std::initializer_list<const char *> keys) const
{
    for (const char *key : keys)
        addKey(set, QString::fromLatin1(key));
}

// Takes built-in definitions by enumerator instead of by name. The result of builtin() goes in
// unchecked, so every identifier a caller lists has to have a definition behind it.
void StandardProjectSystem::addBase(PropertyClassSet &set, std::initializer_list<BuiltinProperty> ids) const
{
    for (BuiltinProperty id : ids)
        set.insert(builtin(id));
}

// The pointer to member lets one function serve the different lists of a tool property set:
// &ToolPropertySet::linkerProperties picks the linker's, for instance. Without a current tool
// property set nothing is added, so callers need no check of their own.
void StandardProjectSystem::addToolList(PropertyClassSet &set,
                                        const std::vector<PropertyClass *> ToolPropertySet::*list) const
{
    if (!m_currentToolPropertySet)
        return;
    for (const PropertyClass *definition : m_currentToolPropertySet->*list)
        set.insert(definition);
}

// The five common preprocessor definitions and, for `sourceKind` 1 to 3,
// the five of that language.
void StandardProjectSystem::addPreprocessorProperties(PropertyClassSet &set, int sourceKind) const
{
    // The position in this array is the sourceKind value, so the order must stay assembler, C, C++
    // after the empty suffix of the common definitions.
    static const char *const suffixes[] = {"", "_asm_only", "_c_only", "_cpp_only"};
    static const char *const families[] = {"c_preprocessor_definitions", "c_preprocessor_undefinitions",
                                           "c_user_include_directories", "c_include_files", "c_macros_files"};
    // Variant 0 passes for every kind. With sourceKind 2 the body runs for variants 0 and 2 and
    // adds ten keys, from "c_preprocessor_definitions" to "c_macros_files_c_only"; with 0 it adds
    // just the five common ones.
    for (int variant = 0; variant < 4; ++variant) {
        if (variant != 0 && variant != sourceKind)
            continue;
        // Each family is combined with the suffix of the variant, so a new family needs a common
        // definition and one per language, or addKey() asserts on the missing name.
        for (const char *family : families)
            addKey(set, QString::fromLatin1(family) + QString::fromLatin1(suffixes[variant]));
    }
}

// What compiling, assembling and preprocessing share; `sourceKind` 1
// assembler, 2 C, 3 C++.
void StandardProjectSystem::addCompileProperties(ProjectElement *, const QString &, PropertyClassSet &set,
                                                 int sourceKind)
{
    addPreprocessorProperties(set, sourceKind);
    addKeys(set, {"c_system_include_directories", "c_undefine_all_preprocessor_definitions", "c_ignore_includes"});
    addBase(set, {BuiltinProperty::BuildTreatWarningsAsErrors, BuiltinProperty::BuildSuppressWarnings,
                  BuiltinProperty::BuildDebugInformation, BuiltinProperty::BuildQuietly});
    // The section names are left out for a host system, whatever the source kind.
    if (!isHostProjectSystem())
        addKeys(set, {"default_code_section", "default_data_section", "default_zeroed_section",
                      "default_const_section", "default_vector_section", "default_isr_section"});
    addKeys(set, {"compile_pre_build_command", "compile_pre_build_command_output_file_name",
                  "compile_pre_build_command_wd", "compile_post_build_command", "compile_post_build_command_wd",
                  "build_generate_dependency_file", "build_dependency_file_name"});
    if (sourceKind == 1)
        return;
    // C++ gets the C checks as well as its own, because only the keys with "cpp" in their names
    // are tied to kind 3.
    addKeys(set, {"clang_tidy_checks_c"});
    if (sourceKind == 3)
        addKeys(set, {"clang_tidy_checks_cpp"});
    addKeys(set, {"analyze_after_compile", "c_files_are_cpp", "analyze_command", "analyze_command_c_options"});
    if (sourceKind == 3)
        addKeys(set, {"analyze_command_cpp_options"});
    addKeys(set, {"asm_generate_listing_file"});
    addToolList(set, &ToolPropertySet::compilerProperties);
}

void StandardProjectSystem::addAssemblerProperties(ProjectElement *element, const QString &configuration,
                                                   PropertyClassSet &set)
{
    addKeys(set, {"asm_additional_options", "asm_additional_options_from_file"});
    // Kind 1 brings in the "_asm_only" preprocessor definitions and makes the shared part return
    // before its tool list, so the assembler list added next is the only one that applies.
    addCompileProperties(element, configuration, set, 1);
    addToolList(set, &ToolPropertySet::assemblerProperties);
}

void StandardProjectSystem::addCProperties(ProjectElement *element, const QString &configuration,
                                           PropertyClassSet &set)
{
    addKeys(set, {"c_additional_options", "c_additional_options_from_file", "c_only_additional_options",
                  "c_only_additional_options_from_file", "c_enforce_ansi_checking"});
    // The shared part and c_additional_options are also added by addCppProperties(); when both
    // functions run for a C++ project, the set still holds each definition once.
    addCompileProperties(element, configuration, set, 2);
    addToolList(set, &ToolPropertySet::cCompilerProperties);
}

void StandardProjectSystem::addCppProperties(ProjectElement *element, const QString &configuration,
                                             PropertyClassSet &set)
{
    addKeys(set, {"c_additional_options", "c_additional_options_from_file", "cpp_only_additional_options",
                  "cpp_only_additional_options_from_file", "cpp_enable_exceptions", "cpp_enable_rtti",
                  "is_cpp_project"});
    // Kind 3 selects the "_cpp_only" keys and, in the shared part, the C++ checks and analysis
    // options.
    addCompileProperties(element, configuration, set, 3);
    addToolList(set, &ToolPropertySet::cppCompilerProperties);
}

// Nothing here: headers are not compiled on their own.
void StandardProjectSystem::addHeaderProperties(ProjectElement *, const QString &, PropertyClassSet &)
{
}

void StandardProjectSystem::addLinkerProperties(ProjectElement *element, const QString &configuration,
                                                PropertyClassSet &set)
{
    addKeys(set, {"link_dependent_projects", "link_include_standard_libraries", "link_standard_libraries_directory",
                  "linker_additional_files", "linker_additional_options", "linker_additional_options_from_file",
                  "linker_output_format"});
    // A host system skips the memory map, section placement, linker script, printf and scanf
    // settings and goes straight on to the definitions that both kinds of system have.
    if (!isHostProjectSystem()) {
        addKeys(set, {"linker_memory_map_file", "linker_memory_map_macros", "linker_map_file",
                      "linker_map_file_name"});
        // Only the exact "Yes" switches to a script of the user's own.
        if (value(element, QStringLiteral("link_use_linker_script_file"), configuration) == QLatin1String("Yes"))
            addKeys(set, {"link_linker_script_file"});
        else
            addKeys(set, {"linker_section_placement_file", "linker_section_placement_macros"});
        // link_use_linker_script_file is added whichever branch was taken, so the setting that
        // decides between script and section placement applies in both states and can be switched
        // back. A value of "yes" or an empty one selects the placement pair.
        addKeys(set, {"linker_section_placements_segments", "link_use_linker_script_file", "linker_printf_fmt_level",
                      "linker_printf_fp_enabled", "linker_printf_wchar_enabled",
                      "linker_printf_width_precision_supported", "linker_scanf_fmt_level", "linker_scanf_fp_enabled",
                      "linker_scanf_character_group_matching_enabled", "linker_pre_build_command"});
    }
    addKeys(set, {"linker_pre_build_command_wd", "linker_patch_build_command", "linker_patch_build_command_wd",
                  "linker_post_build_command", "linker_post_build_command_wd",
                  "linker_post_build_command_output_file", "link_symbol_definitions", "linker_keep_symbols",
                  "inputs_file", "inputs_order", "delete_intermediate_directory"});
    addToolList(set, &ToolPropertySet::linkerProperties);
}

void StandardProjectSystem::addArchiverProperties(ProjectElement *, const QString &, PropertyClassSet &set)
{
    // No tool list is consulted for archiving, so the current tool property set has no influence
    // on this group.
    addKeys(set, {"archive_post_build_command", "archive_post_build_command_wd", "inputs_file", "inputs_order",
                  "delete_intermediate_directory"});
}

// Nothing here: a tool chain's own definitions.
void StandardProjectSystem::addToolChainProperties(ProjectElement *, const QString &, PropertyClassSet &)
{
}

// Nothing here (false): the platform part's definitions of a tool chain.
bool StandardProjectSystem::addPlatformProperties(ProjectElement *, const QString &, PropertyClassSet &)
{
    return false;
}

void StandardProjectSystem::addLanguageProperties(ProjectElement *element, const QString &configuration,
                                                  PropertyClassSet &set)
{
    // The C definitions go to a C++ project too, with the C++ ones on top. Such a project gets the
    // common, "_c_only" and "_cpp_only" preprocessor keys, 15 in all, while a plain C project gets
    // ten.
    addCProperties(element, configuration, set);
    if (isCppProject(element, configuration))
        addCppProperties(element, configuration, set);
}

void StandardProjectSystem::addDebugSymbolPairs(PropertyClassSet &set) const
{
    // Four suffixes, the first of them empty, give eight keys. File name and load address are
    // added in the same pass, so each file has its address under the same number.
    for (const QString &index : numberedSuffixes) {
        addKey(set, QStringLiteral("external_debug_symbols_file_name") + index);
        addKey(set, QStringLiteral("external_debug_symbols_load_address") + index);
    }
}

// The exact (case-sensitive) project type text; an unknown one adds nothing.
void StandardProjectSystem::addProjectTypeProperties(ProjectElement *element, const QString &configuration,
                                                     PropertyClassSet &set, const QString &projectType)
{
    using B = BuiltinProperty;
    // The array behind an initializer_list lives only as long as this local, so the list may be
    // passed to addBase() within this function but must not be kept beyond it.
    const std::initializer_list<BuiltinProperty> outputLocations = {
        B::BuildToolchainDirectory, B::BuildOutputDirectory, B::BuildIntermediateDirectory, B::BuildObjectFileName};

    if (projectType == QLatin1String("Executable")) {
        addBase(set, outputLocations);
        addLanguageProperties(element, configuration, set);
        addAssemblerProperties(element, configuration, set);
        addLinkerProperties(element, configuration, set);
        // This brings in the debugging definitions along with the registered extras. The only
        // other project type that gets them is "Externally Built Executable", through its own
        // helper.
        addRegisteredProperties(element, configuration, set);
        addBase(set, {B::BuildExecutableFileName, B::PropertyGroupsFilePath});
        addKeys(set, {"add_property_group_includes_defines"});
        // Leaves the whole function, so the load address, debug symbol and external command
        // definitions below do not apply to a host executable.
        if (isHostProjectSystem())
            return;
        addKeys(set, {"external_build_file_name", "external_load_address", "external_load_file_type"});
        addDebugSymbolPairs(set);
        addKeys(set, {"external_c_compile_command", "external_cpp_compile_command", "external_assemble_command",
                      "external_link_command", "external_cpp_link_command", "external_objects_file_name"});
    } else if (projectType == QLatin1String("Library")) {
        // A library takes the archiver's definitions instead of the linker's and no registered
        // extras or debugging definitions. Its external command keys do not depend on
        // isHostProjectSystem(), unlike those of an executable.
        addBase(set, outputLocations);
        addLanguageProperties(element, configuration, set);
        addAssemblerProperties(element, configuration, set);
        addArchiverProperties(element, configuration, set);
        addBase(set, {B::BuildLibraryFileName});
        addKeys(set, {"external_c_compile_command", "external_cpp_compile_command", "external_assemble_command",
                      "external_archive_command", "external_objects_file_name"});
    } else if (projectType == QLatin1String("Object file")) {
        // The same start as a library, without the archiver definitions, an output file name of
        // its own or external commands.
        addBase(set, outputLocations);
        addLanguageProperties(element, configuration, set);
        addAssemblerProperties(element, configuration, set);
    } else if (projectType == QLatin1String("Preprocess")) {
        // Of the four outputLocations only the tool chain directory is taken, joined by the name
        // of the preprocessed output. The full compiler and assembler definitions still follow.
        addBase(set, {B::BuildToolchainDirectory, B::BuildPreprocessOutputFileName});
        addLanguageProperties(element, configuration, set);
        addAssemblerProperties(element, configuration, set);
    } else if (projectType == QLatin1String("Staging")) {
        // Staging, like combining below, takes built-in definitions only; no language, linker or
        // tool list is consulted.
        addBase(set, {B::BuildOutputDirectory, B::StagePostBuildCommand, B::StagePostBuildCommandWorkingDirectory,
                      B::StageCommand, B::StageCommandWorkingDirectory, B::StageOutputFilePath, B::StageSetReadOnly,
                      B::StageOutputFilePathReplace});
    } else if (projectType == QLatin1String("Combining")) {
        addBase(set, {B::BuildOutputDirectory, B::CombineCommand, B::CombineCommandWorkingDirectory,
                      B::CombineOutputFilePath, B::CombineSetReadOnly});
    } else if (projectType == QLatin1String("Externally Built Executable")
               || projectType == QLatin1String("Externally Built Library")
               || projectType == QLatin1String("Externally Built Object file")) {
        // The output locations are added here and not in the helper, so calling the helper on its
        // own would leave those four out.
        addBase(set, outputLocations);
        addExternallyBuiltProperties(element, configuration, set, projectType);
    }
}

// The three externally built types share their frame; what differs is the
// output file, the link or archive command and how far the tool lists and
// debugging definitions reach.
void StandardProjectSystem::addExternallyBuiltProperties(ProjectElement *element, const QString &configuration,
                                                         PropertyClassSet &set, const QString &projectType)
{
    // With neither flag set the type is "Externally Built Object file". addProjectTypeProperties()
    // lets no other text through, so the helper does not test for it.
    const bool executable = projectType == QLatin1String("Externally Built Executable");
    const bool library = projectType == QLatin1String("Externally Built Library");
    if (executable)
        addBase(set, {BuiltinProperty::BuildExecutableFileName});
    if (library)
        addBase(set, {BuiltinProperty::BuildLibraryFileName});

    addKeys(set, {"external_build_command", "external_clean_command", "external_c_compile_command",
                  "external_cpp_compile_command", "external_assemble_command"});
    if (executable)
        addKeys(set, {"external_link_command", "external_cpp_link_command", "external_objects_file_name"});
    if (library)
        addKeys(set, {"external_archive_command", "external_objects_file_name"});

    // The option keys are listed by name because addCProperties() and its siblings would bring in
    // the whole compile group, including section names and warning settings.
    addKeys(set, {"asm_additional_options", "c_additional_options", "c_only_additional_options",
                  "cpp_only_additional_options"});
    if (executable)
        addKeys(set, {"linker_additional_options"});
    // Kind 0 matches no language suffix, which leaves the five common definitions.
    addPreprocessorProperties(set, 0);
    addKeys(set, {"compile_pre_build_command", "compile_pre_build_command_output_file_name",
                  "compile_pre_build_command_wd", "compile_post_build_command", "compile_post_build_command_wd"});
    // The switch and the script file are both added without reading the switch's value, unlike in
    // addLinkerProperties(), where the script file depends on it.
    if (executable)
        addKeys(set, {"link_use_linker_script_file", "link_linker_script_file", "link_dependent_projects",
                      "linker_pre_build_command", "linker_pre_build_command_wd", "linker_post_build_command",
                      "linker_post_build_command_wd", "linker_post_build_command_output_file"});

    // An object file gets none of these tool lists. For the other two they are named one by one,
    // as the functions that otherwise add them are not called here; the C++ list still depends on
    // isCppProject().
    if (executable || library) {
        addKeys(set, {"build_generic_options_file_name"});
        addToolList(set, &ToolPropertySet::assemblerProperties);
        addToolList(set, &ToolPropertySet::compilerProperties);
        addToolList(set, &ToolPropertySet::cCompilerProperties);
        if (isCppProject(element, configuration))
            addToolList(set, &ToolPropertySet::cppCompilerProperties);
        addKeys(set, {"asm_additional_options_backup", "c_additional_options_backup",
                      "c_only_additional_options_backup", "cpp_only_additional_options_backup"});
    }
    // Linker list, load and debug definitions are confined to the executable.
    // addRegisteredProperties() itself cuts the debugging ones down for a host system; the rest of
    // this block is added for either kind of system.
    if (executable) {
        addToolList(set, &ToolPropertySet::linkerProperties);
        addKeys(set, {"link_additional_options_backup", "external_build_file_name", "external_load_address",
                      "external_load_file_type"});
        addDebugSymbolPairs(set);
        addRegisteredProperties(element, configuration, set);
        addBase(set, {BuiltinProperty::PropertyGroupsFilePath});
        addKeys(set, {"add_property_group_includes_defines", "linker_memory_map_file", "linker_memory_map_macros",
                      "linker_section_placements_segments"});
    }
    // This hook runs for all three externally built types, and adds nothing unless a tool chain
    // overrides it.
    addToolChainProperties(element, configuration, set);
    addKeys(set, {"clang_tidy_checks_c", "clang_tidy_checks_cpp", "analyze_after_compile", "analyze_command",
                  "analyze_command_c_options", "analyze_command_cpp_options"});
}

bool StandardProjectSystem::registeredPropertyApplies(const RegisteredProperty &record, ProjectElement *element,
                                                      const QString &configuration)
{
    // Tested first, so an extra for every platform is accepted without looking at the element or
    // asking for its platform name.
    if (record.platformCategory == everyPlatformCategory)
        return true;
    // The solution is accepted before any platform is compared, so even a record of an unlisted
    // category applies to it. A null element goes on to the platform tests.
    if (element && element->kind() == ProjectElement::Solution)
        return true;
    // A record of category 8 needs exactly "ARM": for an element whose platform is "RISCV" the
    // result is false, and the test for category 20 is not reached.
    if (record.platformCategory == armOnlyCategory)
        return platformName(element, configuration) == QLatin1String("ARM");
    if (record.platformCategory == riscvOnlyCategory)
        return platformName(element, configuration) == QLatin1String("RISCV");
    return false;
}

// The registered extras that fit the element's platform, then the
// debugging definitions (only the host-side four for a host system).
void StandardProjectSystem::addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                                    PropertyClassSet &set)
{
    // Each record is judged on its own, so if two records share a definition, one that applies is
    // enough to add it.
    for (const RegisteredProperty &record : m_registeredProperties) {
        if (registeredPropertyApplies(record, element, configuration))
            set.insert(record.definition);
    }
    addKeys(set, {"debug_command_arguments", "debug_working_directory", "debug_html_watch", "debug_terminal_log_file"});
    if (isHostProjectSystem())
        return;
    addKeys(set, {"debug_leave_target_running", "debug_threads_script", "debug_threads_max"});
    // Four passes add twelve keys: file, address and type for the plain name and for the numbers 1
    // to 3.
    for (const QString &index : numberedSuffixes) {
        addKey(set, QStringLiteral("debug_additional_load_file") + index);
        addKey(set, QStringLiteral("debug_additional_load_file_address") + index);
        addKey(set, QStringLiteral("debug_additional_load_file_type") + index);
    }
    addKeys(set, {"debug_start_from_entry_point_symbol", "debug_entry_point_symbol", "debug_startup_completion_point",
                  "debug_load_additional_projects", "debug_dependent_projects", "debug_additional_configurations",
                  "debug_project_name", "debug_initial_breakpoint", "debug_initial_breakpoint_set_option",
                  "debug_cpu_registers_file", "debug_register_definition_file",
                  "debug_register_definition_file_type"});
}

// True when every setting of the configuration element besides "Name"
// and "hidden" is a flagged registered extra (also for none); false for
// no element.
bool StandardProjectSystem::hasRegisteredPropertiesOnly(ProjectElement *configurationElement)
{
    if (!configurationElement)
        return false;
    const QStringList names = attributeNames(configurationElement);
    for (const QString &name : names) {
        if (name == QLatin1String("Name") || name == QLatin1String("hidden"))
            continue;
        // A single setting that isRegisteredPropertyName() rejects decides the result. An element
        // with just "Name" and "hidden" never gets here and gives true; "Hidden" would be tested,
        // as the comparisons above are case-sensitive.
        if (!isRegisteredPropertyName(name))
            return false;
    }
    return true;
}
