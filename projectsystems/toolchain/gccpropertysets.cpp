#include "projectsystems/toolchain/gccpropertysets.h"

#include "projectsystems/gcc/gccprojectsystem.h"

#include <initializer_list>

namespace {


void insert(const GCCProjectSystem &system, PropertyClassSet &set, std::initializer_list<GccOption> options)
{
    for (GccOption option : options)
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
           {GccOption::OptimizationLevel, GccOption::HasOzOptimizationLevel, GccOption::EnableAllWarnings,
            GccOption::OmitFramePointer, GccOption::NoCommon, GccOption::DebuggingLevel, GccOption::DwarfVersion,
            GccOption::DwarfGeneratePubnames, GccOption::DwarfGenerateDebugTypes});
    if (!targetsHost())
        insert(m_system, set,
               {GccOption::WcharSize, GccOption::ShortEnum, GccOption::SignedChar, GccOption::UseBuiltins, GccOption::MathErrno,
                GccOption::InstrumentFunctions, GccOption::UnwindTables});
    insert(m_system, set, {GccOption::EnforceAnsiCheckingOptions, GccOption::AllWarningsOptions});
    // Whole-program options only mean something where a link follows.
    if (m_system.projectType(element, configuration) == QLatin1String("Executable"))
        insert(m_system, set, {GccOption::LinkTimeOptimization, GccOption::EnablePrecompiledHeader});
    insert(m_system, set,
           {GccOption::Prefix, GccOption::Target, GccOption::Version, GccOption::UseClangNotGcc, GccOption::DisableFunctionInlining,
            GccOption::SetMessageLengthToZero, GccOption::DiagnosticsShowCaret, GccOption::ColorDiagnostics,
            GccOption::FunctionSections, GccOption::DataSections, GccOption::StrictAliasing, GccOption::TlsModel,
            GccOption::FastMath});
}

void GccPropertySets::addCCompilerProperties(ProjectElement *element, const QString &configuration,
                                             PropertyClassSet &set)
{
    addCompilerProperties(element, configuration, set);
    insert(m_system, set,
           {GccOption::CLanguageStandard, GccOption::COnlyEnforceAnsiCheckingOptions, GccOption::COnlyAllWarningsOptions});
}

void GccPropertySets::addCppCompilerProperties(ProjectElement *element, const QString &configuration,
                                               PropertyClassSet &set)
{
    addCompilerProperties(element, configuration, set);
    insert(m_system, set,
           {GccOption::CppLanguageStandard, GccOption::CppOnlyEnforceAnsiCheckingOptions,
            GccOption::CppOnlyAllWarningsOptions});
    if (!targetsHost())
        insert(m_system, set,
               {GccOption::EnableCoroutines, GccOption::EnableModules, GccOption::UseCxaAtExit, GccOption::ThreadSafeStatics,
                GccOption::AdditionalModules});
}

void GccPropertySets::addHeaderFileProperties(ProjectElement *element, const QString &configuration,
                                              PropertyClassSet &set)
{
    ProjectElement *project = m_system.enclosingProject(element);
    if (m_system.propertyValue(project, m_system.option(GccOption::EnablePrecompiledHeader), configuration) ==
        QLatin1String("Yes"))
        set.insert(m_system.option(GccOption::PrecompiledHeader));
}

void GccPropertySets::addLinkerProperties(ProjectElement *, const QString &, PropertyClassSet &set)
{
    if (!targetsHost())
        insert(m_system, set,
               {GccOption::EntryPoint, GccOption::LinkTimeOptimization, GccOption::LinkerNoEnumSizeWarning,
                GccOption::LinkerNoWcharSizeWarning, GccOption::GenerateLinkerScript, GccOption::CheckMemorySegmentOverflow,
                GccOption::CheckMemorySectionOverflow, GccOption::LinkerScriptDefaultFillPattern,
                GccOption::AdditionalLinkerScriptGeneratorOptions, GccOption::KeepLinkerScriptFile,
                GccOption::LinkerSymbolsFiles, GccOption::LinkerPrintMemoryUsage});
    insert(m_system, set, {GccOption::StripSymbols});
    if (const PropertyClass *debugSymbols =
            m_system.standardProperty(QStringLiteral("external_debug_symbols_file_name")))
        set.insert(debugSymbols);
    insert(m_system, set,
           {GccOption::LinkerStripDebugInformation, GccOption::LinkerGenerateBreakpadSymbols,
            GccOption::LinkerBreakpadSymbolsDirectory, GccOption::LinkerTreatWarningsAsErrors, GccOption::LinkerNoWarnOnMismatch,
            GccOption::LinkerNoWarnOnRwxSegments, GccOption::LinkerNoWarnOnExecutableStack,
            GccOption::LinkerAllowMultipleDefinition, GccOption::LinkerRequiresStartGroup, GccOption::LinkerUseIndirectFiles,
            GccOption::LinkerKeepIndirectFiles, GccOption::LinkerIndirectFileName, GccOption::LinkerAdditionalSystemLibraries,
            GccOption::LinkerEmitRelocations, GccOption::LinkerSearchPath, GccOption::LinkerNoStartFiles,
            GccOption::LinkerWholeArchive, GccOption::Prefix, GccOption::Target, GccOption::Version, GccOption::UseClangNotGcc});
}
