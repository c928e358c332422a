#include "projectsystems/toolchain/gccpropertysets.h"

#include "projectsystems/gcc/gccprojectsystem.h"

#include <initializer_list>

namespace {

using Option = GccOption;

void insert(const GCCProjectSystem &system, PropertyClassSet &set, std::initializer_list<Option> options)
{
    for (Option option : options)
        set.insert(system.option(option));
}

} // namespace

bool GccPropertySets::targetsHost() const
{
    return m_system.isHostProjectSystem();
}

void GccPropertySets::addCompilerProperties(ProjectElement *element, const QString &configuration,
                                            PropertyClassSet &set)
{
    insert(m_system, set,
           {Option::OptimizationLevel, Option::HasOzOptimizationLevel, Option::EnableAllWarnings,
            Option::OmitFramePointer, Option::NoCommon, Option::DebuggingLevel, Option::DwarfVersion,
            Option::DwarfGeneratePubnames, Option::DwarfGenerateDebugTypes});
    if (!targetsHost())
        insert(m_system, set,
               {Option::WcharSize, Option::ShortEnum, Option::SignedChar, Option::UseBuiltins, Option::MathErrno,
                Option::InstrumentFunctions, Option::UnwindTables});
    insert(m_system, set, {Option::EnforceAnsiCheckingOptions, Option::AllWarningsOptions});
    // Whole-program options only mean something where a link follows.
    if (m_system.projectType(element, configuration) == QLatin1String("Executable"))
        insert(m_system, set, {Option::LinkTimeOptimization, Option::EnablePrecompiledHeader});
    insert(m_system, set,
           {Option::Prefix, Option::Target, Option::Version, Option::UseClangNotGcc, Option::DisableFunctionInlining,
            Option::SetMessageLengthToZero, Option::DiagnosticsShowCaret, Option::ColorDiagnostics,
            Option::FunctionSections, Option::DataSections, Option::StrictAliasing, Option::TlsModel,
            Option::FastMath});
}

void GccPropertySets::addCCompilerProperties(ProjectElement *element, const QString &configuration,
                                             PropertyClassSet &set)
{
    addCompilerProperties(element, configuration, set);
    insert(m_system, set,
           {Option::CLanguageStandard, Option::COnlyEnforceAnsiCheckingOptions, Option::COnlyAllWarningsOptions});
}

void GccPropertySets::addCppCompilerProperties(ProjectElement *element, const QString &configuration,
                                               PropertyClassSet &set)
{
    addCompilerProperties(element, configuration, set);
    insert(m_system, set,
           {Option::CppLanguageStandard, Option::CppOnlyEnforceAnsiCheckingOptions,
            Option::CppOnlyAllWarningsOptions});
    if (!targetsHost())
        insert(m_system, set,
               {Option::EnableCoroutines, Option::EnableModules, Option::UseCxaAtExit, Option::ThreadSafeStatics,
                Option::AdditionalModules});
}

void GccPropertySets::addHeaderFileProperties(ProjectElement *element, const QString &configuration,
                                              PropertyClassSet &set)
{
    ProjectElement *project = m_system.enclosingProject(element);
    if (m_system.propertyValue(project, m_system.option(Option::EnablePrecompiledHeader), configuration) ==
        QLatin1String("Yes"))
        set.insert(m_system.option(Option::PrecompiledHeader));
}

void GccPropertySets::addLinkerProperties(ProjectElement *, const QString &, PropertyClassSet &set)
{
    if (!targetsHost())
        insert(m_system, set,
               {Option::EntryPoint, Option::LinkTimeOptimization, Option::LinkerNoEnumSizeWarning,
                Option::LinkerNoWcharSizeWarning, Option::GenerateLinkerScript, Option::CheckMemorySegmentOverflow,
                Option::CheckMemorySectionOverflow, Option::LinkerScriptDefaultFillPattern,
                Option::AdditionalLinkerScriptGeneratorOptions, Option::KeepLinkerScriptFile,
                Option::LinkerSymbolsFiles, Option::LinkerPrintMemoryUsage});
    insert(m_system, set, {Option::StripSymbols});
    if (const PropertyClass *debugSymbols =
            m_system.standardProperty(QStringLiteral("external_debug_symbols_file_name")))
        set.insert(debugSymbols);
    insert(m_system, set,
           {Option::LinkerStripDebugInformation, Option::LinkerGenerateBreakpadSymbols,
            Option::LinkerBreakpadSymbolsDirectory, Option::LinkerTreatWarningsAsErrors, Option::LinkerNoWarnOnMismatch,
            Option::LinkerNoWarnOnRwxSegments, Option::LinkerNoWarnOnExecutableStack,
            Option::LinkerAllowMultipleDefinition, Option::LinkerRequiresStartGroup, Option::LinkerUseIndirectFiles,
            Option::LinkerKeepIndirectFiles, Option::LinkerIndirectFileName, Option::LinkerAdditionalSystemLibraries,
            Option::LinkerEmitRelocations, Option::LinkerSearchPath, Option::LinkerNoStartFiles,
            Option::LinkerWholeArchive, Option::Prefix, Option::Target, Option::Version, Option::UseClangNotGcc});
}
