// The GCC and Clang options shown for an element: the GCC layer's share of
// the property sets, added to what the standard layer shows. Options for
// cross targets only are left out when the project system builds for the
// host.

#include "projectsystems/gcc/gccprojectsystem.h"

#include "project/projectelement.h"

#include <initializer_list>

namespace {

// Looks each option up through system.option() and puts the resulting definition into the set, so
// callers name options by enumerator only. The braced list's backing array lives only until the
// end of the calling statement, so the list must be used up here and not stored.
void insertOptions(const GCCProjectSystem &system, PropertyClassSet &set, std::initializer_list<GccOption> options)
{
    for (GccOption option : options)
        set.insert(system.option(option));
}

} // namespace

// Shared by addCProperties and addCppProperties, so an option added here shows up for both
// languages. A host build of an Executable makes 9 + 2 + 2 + 13 = 26 insertions here; a cross
// build adds 7 more, and a project type other than Executable drops the middle pair.
void GCCProjectSystem::addCompilerProperties(ProjectElement *element, const QString &configuration,
                                             PropertyClassSet &set)
{
    insertOptions(*this, set,
                  {GccOption::OptimizationLevel, GccOption::HasOzOptimizationLevel, GccOption::EnableAllWarnings,
                   GccOption::OmitFramePointer, GccOption::NoCommon, GccOption::DebuggingLevel,
                   GccOption::DwarfVersion, GccOption::DwarfGeneratePubnames, GccOption::DwarfGenerateDebugTypes});
    // These seven go in only when the project system does not build for the host. An option that
    // host builds need as well belongs in one of the lists outside this test.
    if (!isHostProjectSystem())
        insertOptions(*this, set,
                      {GccOption::WcharSize, GccOption::ShortEnum, GccOption::SignedChar, GccOption::UseBuiltins,
                       GccOption::MathErrno, GccOption::InstrumentFunctions, GccOption::UnwindTables});
    insertOptions(*this, set, {GccOption::EnforceAnsiCheckingOptions, GccOption::AllWarningsOptions});
    // Whole-program options only mean something where a link follows.
    if (projectType(element, configuration) == QLatin1String("Executable"))
        insertOptions(*this, set, {GccOption::LinkTimeOptimization, GccOption::EnablePrecompiledHeader});
    // Prefix, Target, Version and UseClangNotGcc are also in the last list of addLinkerProperties,
    // which does not call this function. A change to these four has to be made in both places to
    // keep compiler and linker options in step.
    insertOptions(*this, set,
                  {GccOption::Prefix, GccOption::Target, GccOption::Version, GccOption::UseClangNotGcc,
                   GccOption::DisableFunctionInlining, GccOption::SetMessageLengthToZero,
                   GccOption::DiagnosticsShowCaret, GccOption::ColorDiagnostics, GccOption::FunctionSections,
                   GccOption::DataSections, GccOption::StrictAliasing, GccOption::TlsModel, GccOption::FastMath});
}

// Builds the C set in three steps: the options shared with C++, the C-only ones, then the base
// class's own.
void GCCProjectSystem::addCProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set)
{
    addCompilerProperties(element, configuration, set);
    insertOptions(*this, set,
                  {GccOption::CLanguageStandard, GccOption::COnlyEnforceAnsiCheckingOptions,
                   GccOption::COnlyAllWarningsOptions});
    // The override replaces the base version, so without this explicit call the standard C options
    // would be missing from the set.
    StandardProjectSystem::addCProperties(element, configuration, set);
}

// Follows the same steps as addCProperties, with the C++ variants of the language standard and
// warning options and an extra group for cross builds.
void GCCProjectSystem::addCppProperties(ProjectElement *element, const QString &configuration, PropertyClassSet &set)
{
    addCompilerProperties(element, configuration, set);
    insertOptions(*this, set,
                  {GccOption::CppLanguageStandard, GccOption::CppOnlyEnforceAnsiCheckingOptions,
                   GccOption::CppOnlyAllWarningsOptions});
    if (!isHostProjectSystem())
        insertOptions(*this, set,
                      {GccOption::EnableCoroutines, GccOption::EnableModules, GccOption::UseCxaAtExit,
                       GccOption::ThreadSafeStatics, GccOption::AdditionalModules});
    StandardProjectSystem::addCppProperties(element, configuration, set);
}

// Does not go through addCompilerProperties, so a header gets the standard options plus at most
// one GCC option.
void GCCProjectSystem::addHeaderProperties(ProjectElement *element, const QString &configuration,
                                           PropertyClassSet &set)
{
    StandardProjectSystem::addHeaderProperties(element, configuration, set);
    // The switch is read from the enclosing project, not from the header itself, and for the given
    // configuration. The header can therefore show PrecompiledHeader in one configuration and not
    // in another. The comparison is exact: any value other than "Yes" leaves the option out.
    if (optionValue(enclosingProject(element), GccOption::EnablePrecompiledHeader, configuration)
        == QLatin1String("Yes"))
        set.insert(option(GccOption::PrecompiledHeader));
}

void GCCProjectSystem::addLinkerProperties(ProjectElement *element, const QString &configuration,
                                           PropertyClassSet &set)
{
    StandardProjectSystem::addLinkerProperties(element, configuration, set);
    // LinkTimeOptimization is listed here for cross builds whatever the project type, whereas
    // addCompilerProperties offers it only for the type "Executable".
    if (!isHostProjectSystem())
        insertOptions(*this, set,
                      {GccOption::EntryPoint, GccOption::LinkTimeOptimization, GccOption::LinkerNoEnumSizeWarning,
                       GccOption::LinkerNoWcharSizeWarning, GccOption::GenerateLinkerScript,
                       GccOption::CheckMemorySegmentOverflow, GccOption::CheckMemorySectionOverflow,
                       GccOption::LinkerScriptDefaultFillPattern, GccOption::AdditionalLinkerScriptGeneratorOptions,
                       GccOption::KeepLinkerScriptFile, GccOption::LinkerSymbolsFiles,
                       GccOption::LinkerPrintMemoryUsage});
    insertOptions(*this, set, {GccOption::StripSymbols});
    // This definition comes from the standard layer and is looked up by its key, not by a
    // GccOption, so it cannot go through insertOptions. The test keeps a null pointer out of the
    // set when the lookup finds nothing.
    if (const PropertyClass *debugSymbols = standardProperty(QStringLiteral("external_debug_symbols_file_name")))
        set.insert(debugSymbols);
    insertOptions(*this, set,
                  {GccOption::LinkerStripDebugInformation, GccOption::LinkerGenerateBreakpadSymbols,
                   GccOption::LinkerBreakpadSymbolsDirectory, GccOption::LinkerTreatWarningsAsErrors,
                   GccOption::LinkerNoWarnOnMismatch, GccOption::LinkerNoWarnOnRwxSegments,
                   GccOption::LinkerNoWarnOnExecutableStack, GccOption::LinkerAllowMultipleDefinition,
                   GccOption::LinkerRequiresStartGroup, GccOption::LinkerUseIndirectFiles,
                   GccOption::LinkerKeepIndirectFiles, GccOption::LinkerIndirectFileName,
                   GccOption::LinkerAdditionalSystemLibraries, GccOption::LinkerEmitRelocations,
                   GccOption::LinkerSearchPath, GccOption::LinkerNoStartFiles, GccOption::LinkerWholeArchive,
                   GccOption::Prefix, GccOption::Target, GccOption::Version, GccOption::UseClangNotGcc});
}
