// The property sets of the tool-chain project system: what it adds to the
// GCC layer's sets, what it takes out again, and where the platform part
// adds its processor-specific definitions.

#include "projectsystems/toolchain/zorvikgccprojectsystem.h"

#include <initializer_list>

namespace {

using Option = ToolchainOption;

} // namespace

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

void ZorvikGCCProjectSystem::addCCompilerProperties(ProjectElement *element, const QString &configuration,
                                                    PropertyClassSet &set)
{
    platform(element, configuration)->addCompilerProperties(element, configuration, set);
    m_gccSets.addCCompilerProperties(element, configuration, set);
    if (useExternalGcc(element, configuration))
        return;
    for (Option id : {Option::KeepAssembly, Option::CAsmAdditionalOptions, Option::CompilerVariant,
                      Option::ClangRelocationModel, Option::ClangMachineOutliner, Option::ClangGnuVersion,
                      Option::ClangThreadModel, Option::GenerateStackSizes})
        set.insert(option(id));
    set.insert(option(GccOption::UnwindTables));
    set.insert(option(Option::SupplyEditorInputCharset));
    set.insert(option(Option::SupplyEditorExecuteCharset));
}

void ZorvikGCCProjectSystem::addCppCompilerProperties(ProjectElement *element, const QString &configuration,
                                                      PropertyClassSet &set)
{
    m_gccSets.addCppCompilerProperties(element, configuration, set);
}

void ZorvikGCCProjectSystem::addAssemblerProperties(ProjectElement *element, const QString &configuration,
                                                    PropertyClassSet &set)
{
    platform(element, configuration)->addAssemblerProperties(element, configuration, set);
    // The standard and GCC layers add no assembler options of their own yet.
    if (useExternalGcc(element, configuration))
        return;
    for (Option id : {Option::KeepPreprocessorOutput, Option::SupplyAbsoluteFilePath, Option::AssemblerVariant,
                      Option::PreprocessAssemblyCode})
        set.insert(option(id));
    set.insert(option(GccOption::Target));
}

void ZorvikGCCProjectSystem::addHeaderFileProperties(ProjectElement *element, const QString &configuration,
                                                     PropertyClassSet &set)
{
    m_gccSets.addHeaderFileProperties(element, configuration, set);
}

void ZorvikGCCProjectSystem::addLinkerProperties(ProjectElement *element, const QString &configuration,
                                                 PropertyClassSet &set)
{
    platform(element, configuration)->addLinkerProperties(element, configuration, set);
    m_gccSets.addLinkerProperties(element, configuration, set);
    if (!useExternalGcc(element, configuration)) {
        set.insert(option(Option::LinkerGapFill));
        set.insert(option(GccOption::Target));
        set.insert(option(Option::LinkerTreatLibrariesAsObjectFiles));
    }
    if (isCppProject(element, configuration))
        set.insert(option(Option::LinkDsoHandleValue));
    set.insert(option(Option::LinkSupplyLibraryLinkerSymbols));
    set.insert(option(Option::LinkerAdditionalOutputFileGapFill));
    if (useExternalGcc(element, configuration)) {
        // The external GCC brings its own libraries, sections and I/O variants.
        removeStandardProperties(set, {"link_standard_libraries_directory", "default_code_section",
                                       "default_data_section", "default_zeroed_section", "default_const_section",
                                       "default_vector_section", "default_isr_section", "linker_printf_fmt_level",
                                       "linker_printf_width_precision_supported", "linker_printf_fp_enabled",
                                       "linker_printf_wchar_enabled", "linker_scanf_fmt_level",
                                       "linker_scanf_character_group_matching_enabled", "linker_scanf_fp_enabled"});
        set.erase(option(Option::LinkerAdditionalOutputFileGapFill));
    } else {
        for (GccOption id : {GccOption::LinkerGenerateBreakpadSymbols, GccOption::LinkerBreakpadSymbolsDirectory,
                             GccOption::LinkerRequiresStartGroup, GccOption::LinkerNoStartFiles})
            set.erase(option(id));
        set.insert(option(Option::LinkKeepLtoFiles));
        set.insert(option(Option::LtoAdditionalOptions));
    }
}

void ZorvikGCCProjectSystem::addArchiverProperties(ProjectElement *element, const QString &configuration,
                                                   PropertyClassSet &set)
{
    // The standard layer adds no archiver options of its own yet.
    platform(element, configuration)->addLibraryProperties(element, configuration, set);
}

void ZorvikGCCProjectSystem::addProjectTypeProperties(ProjectElement *element, const QString &configuration,
                                                      PropertyClassSet &set, const QString &projectType)
{
    // Which per-tool sets a project type gets; the standard layer does not
    // dispatch this itself yet.
    const bool executable = projectType == QLatin1String("Executable");
    const bool library = projectType == QLatin1String("Library");
    const bool objectFile = projectType == QLatin1String("Object file");
    if (executable || library || objectFile) {
        addCCompilerProperties(element, configuration, set);
        if (isCppProject(element, configuration))
            addCppCompilerProperties(element, configuration, set);
        addAssemblerProperties(element, configuration, set);
    }
    if (executable) {
        addLinkerProperties(element, configuration, set);
        addRegisteredProperties(element, configuration, set);
    }
    if (library)
        addArchiverProperties(element, configuration, set);
    if (projectType == QLatin1String("Externally Built Executable"))
        addRegisteredProperties(element, configuration, set);
    if (isExternallyBuilt(projectType))
        addExternalBuildProperties(element, configuration, set);

    if (executable || library || objectFile || projectType == QLatin1String("Preprocess")) {
        set.insert(option(Option::UseExternalGcc));
        set.insert(option(Option::UseCompilerDriver));
    }
}

void ZorvikGCCProjectSystem::addRegisteredProperties(ProjectElement *element, const QString &configuration,
                                                     PropertyClassSet &set)
{
    platform(element, configuration)->addDebuggerProperties(element, configuration, set);
    // The channel number is read through its member only; it is not offered.
    for (Option id : {Option::DebugLoadFileOffset, Option::DebugLoadFileOffsetLimit, Option::DebugIgnoreDebugAranges,
                      Option::DebugIgnoreDebugFrame, Option::DebugLoadSections, Option::DebugRestrictMemoryAccess,
                      Option::ReservedMemberName, Option::DebugTypeFile, Option::DebugTypeFile2,
                      Option::DebugMemoryUploadPageSize, Option::DebugEnableDxn, Option::DebugDxnControlBlock,
                      Option::DebugStackPointerStart})
        set.insert(option(id));
}

void ZorvikGCCProjectSystem::addExternalBuildProperties(ProjectElement *element, const QString &configuration,
                                                        PropertyClassSet &set)
{
    for (GccOption id : {GccOption::Prefix, GccOption::Target, GccOption::Version})
        set.insert(option(id));
    platform(element, configuration)->addExternalBuildProperties(element, configuration, set);
}
