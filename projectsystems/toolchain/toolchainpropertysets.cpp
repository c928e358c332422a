// The property sets of the tool-chain project system: what it adds to the
// GCC layer's sets, what it takes out again, and where the platform part
// adds its processor-specific definitions.

#include "projectsystems/toolchain/zorvikgccprojectsystem.h"

#include <initializer_list>

// The set holds pointers to definitions, not names, so each key must first be turned into a
// definition. It is looked up both through standardProperty and through findPropertyClass, and
// whatever either one answers is erased, which covers a name for which the two give different
// definitions. A key that neither lookup knows is passed over without an error, so a misspelt key
// in a caller's list goes unnoticed.
void ZorvikGCCProjectSystem::removeStandardProperties(PropertyClassSet &set,
                                                      std::initializer_list<const char *> keys) const
{
    for (const char *key : keys) {
        const QString name = QString::fromLatin1(key);
        if (const PropertyClass *definition = standardProperty(name))
            set.erase(definition);
        if (const PropertyClass *definition = findPropertyClass(name))
            set.erase(definition);
    }
}

// Builds the set in three layers: the platform part's compiler options, the GCC layer's, then this
// tool chain's own. With an external GCC the third layer is left out, because those options steer
// front ends that such a project does not run.
void ZorvikGCCProjectSystem::addCProperties(ProjectElement *element, const QString &configuration,
                                                    PropertyClassSet &set)
{
    platform(element, configuration)->addCompilerProperties(element, configuration, set);
    GCCProjectSystem::addCProperties(element, configuration, set);
    if (useExternalGcc(element, configuration))
        return;
    // These ids go through the ToolchainOption overload of option(), which answers from m_options.
    // UnwindTables below is a GccOption and takes the overload inherited from the GCC layer, so
    // that one is the GCC layer's definition, offered here as well.
    for (ToolchainOption id : {ToolchainOption::KeepAssembly, ToolchainOption::CAsmAdditionalOptions, ToolchainOption::CompilerVariant,
                      ToolchainOption::ClangRelocationModel, ToolchainOption::ClangMachineOutliner, ToolchainOption::ClangGnuVersion,
                      ToolchainOption::ClangThreadModel, ToolchainOption::GenerateStackSizes})
        set.insert(option(id));
    set.insert(option(GccOption::UnwindTables));
    set.insert(option(ToolchainOption::SupplyEditorInputCharset));
    set.insert(option(ToolchainOption::SupplyEditorExecuteCharset));
}

void ZorvikGCCProjectSystem::addAssemblerProperties(ProjectElement *element, const QString &configuration,
                                                    PropertyClassSet &set)
{
    platform(element, configuration)->addAssemblerProperties(element, configuration, set);
    // The GCC layer adds no assembler options to the standard layer's.
    GCCProjectSystem::addAssemblerProperties(element, configuration, set);
    // Everything below belongs to the own assembler step, so a project with an external GCC keeps
    // just what the platform part and the layers below have put in.
    if (useExternalGcc(element, configuration))
        return;
    for (ToolchainOption id : {ToolchainOption::KeepPreprocessorOutput, ToolchainOption::SupplyAbsoluteFilePath, ToolchainOption::AssemblerVariant,
                      ToolchainOption::PreprocessAssemblyCode})
        set.insert(option(id));
    // The target is the GCC layer's definition; the linker set and the externally built projects'
    // set insert the same one.
    set.insert(option(GccOption::Target));
}

// Insertions and removals are mixed here, so the order counts. The platform part and the GCC layer
// fill the set first, and the removals further down then act on whatever they have added. Moving a
// removal above those two calls would let the removed options come back.
void ZorvikGCCProjectSystem::addLinkerProperties(ProjectElement *element, const QString &configuration,
                                                 PropertyClassSet &set)
{
    platform(element, configuration)->addLinkerProperties(element, configuration, set);
    GCCProjectSystem::addLinkerProperties(element, configuration, set);
    if (!useExternalGcc(element, configuration)) {
        set.insert(option(ToolchainOption::LinkerGapFill));
        set.insert(option(GccOption::Target));
        set.insert(option(ToolchainOption::LinkerTreatLibrariesAsObjectFiles));
    }
    // This depends on the language of the project alone: an external GCC gets the option too, and
    // a project without C++ does not see it.
    if (isCppProject(element, configuration))
        set.insert(option(ToolchainOption::LinkDsoHandleValue));
    set.insert(option(ToolchainOption::LinkSupplyLibraryLinkerSymbols));
    set.insert(option(ToolchainOption::LinkerAdditionalOutputFileGapFill));
    if (useExternalGcc(element, configuration)) {
        // The external GCC brings its own libraries, sections and I/O variants.
        removeStandardProperties(set, {"link_standard_libraries_directory", "default_code_section",
                                       "default_data_section", "default_zeroed_section", "default_const_section",
                                       "default_vector_section", "default_isr_section", "linker_printf_fmt_level",
                                       "linker_printf_width_precision_supported", "linker_printf_fp_enabled",
                                       "linker_printf_wchar_enabled", "linker_scanf_fmt_level",
                                       "linker_scanf_character_group_matching_enabled", "linker_scanf_fp_enabled"});
        // Takes back the insertion made above, and also the same option if the platform part added
        // it. The additional output file's gap fill is therefore offered for the own tools alone,
        // as is LinkerGapFill.
        set.erase(option(ToolchainOption::LinkerAdditionalOutputFileGapFill));
    } else {
        // The own tools do without these four options, which are the GCC layer's definitions. They
        // are erased by definition, so it does not matter which layer put them in.
        for (GccOption id : {GccOption::LinkerGenerateBreakpadSymbols, GccOption::LinkerBreakpadSymbolsDirectory,
                             GccOption::LinkerRequiresStartGroup, GccOption::LinkerNoStartFiles})
            set.erase(option(id));
        set.insert(option(ToolchainOption::LinkKeepLtoFiles));
        set.insert(option(ToolchainOption::LtoAdditionalOptions));
    }
}

// Adds nothing of its own, so there is no question about use_external_gcc here: the archiver set
// is the same for both kinds of tool chain unless the platform part or the GCC layer makes a
// difference.
void ZorvikGCCProjectSystem::addArchiverProperties(ProjectElement *element, const QString &configuration,
                                                   PropertyClassSet &set)
{
    platform(element, configuration)->addLibraryProperties(element, configuration, set);
    GCCProjectSystem::addArchiverProperties(element, configuration, set);
}

void ZorvikGCCProjectSystem::addProjectTypeProperties(ProjectElement *element, const QString &configuration,
                                                      PropertyClassSet &set, const QString &projectType)
{
    // The standard dispatch reaches this layer's per-tool sets through the
    // interface.
    GCCProjectSystem::addProjectTypeProperties(element, configuration, set, projectType);
    // The type names are compared exactly, case included; a project of another type is not offered
    // the two switches.
    if (projectType == QLatin1String("Executable") || projectType == QLatin1String("Library")
        || projectType == QLatin1String("Object file") || projectType == QLatin1String("Preprocess")) {
        // Inserted without asking useExternalGcc. A project that already has the switch at "Yes"
        // must still find it among its properties, or it could not be set back.
        set.insert(option(ToolchainOption::UseExternalGcc));
        set.insert(option(ToolchainOption::UseCompilerDriver));
    }
}

// Here the layer below comes before the platform part, the other way round from the per-tool sets.
// The debugger options are added whatever use_external_gcc says, since none of them is tied here
// to the tools that build the project.
void ZorvikGCCProjectSystem::addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                                     PropertyClassSet &set)
{
    GCCProjectSystem::addRegisteredProperties(element, configuration, set);
    platform(element, configuration)->addDebuggerProperties(element, configuration, set);
    // The channel number is read through its member only; it is not offered.
    for (ToolchainOption id : {ToolchainOption::DebugLoadFileOffset, ToolchainOption::DebugLoadFileOffsetLimit, ToolchainOption::DebugIgnoreDebugAranges,
                      ToolchainOption::DebugIgnoreDebugFrame, ToolchainOption::DebugLoadSections, ToolchainOption::DebugRestrictMemoryAccess,
                      ToolchainOption::ReservedMemberName, ToolchainOption::DebugTypeFile, ToolchainOption::DebugTypeFile2,
                      ToolchainOption::DebugMemoryUploadPageSize, ToolchainOption::DebugEnableDxn, ToolchainOption::DebugDxnControlBlock,
                      ToolchainOption::DebugStackPointerStart})
        set.insert(option(id));
}

// Unlike the other sets, this one does not call the GCC layer's version. The three GCC definitions
// are inserted directly, and the platform part adds its own last, so anything else an externally
// built project should show has to be added here or by the platform.
void ZorvikGCCProjectSystem::addToolChainProperties(ProjectElement *element, const QString &configuration,
                                                        PropertyClassSet &set)
{
    for (GccOption id : {GccOption::Prefix, GccOption::Target, GccOption::Version})
        set.insert(option(id));
    platform(element, configuration)->addExternalBuildProperties(element, configuration, set);
}
