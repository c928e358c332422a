// Link-time optimisation inside the tool chain's link: the GCC way
// (mkresolution, lto1, the assembler) or the Clang way (ltollvm, then the
// assembler when the assembly is kept), turning the intermediate-language
// objects into one optimised object. And the compiler driver's arguments of
// the tool chain.

#include "projectsystems/toolchain/toolchainstepcall.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "settings/macros/escapedlist.h"

namespace {

const QString ltoYes = QStringLiteral("Yes");
const QString ltoNo = QStringLiteral("No");

} // namespace

bool ZorvikGCCProjectSystem::linkTimeOptimization(StepCall &call, LinkCall &link)
{
    const QString linkIndirect = call.intermediate(QStringLiteral("_link.ind"));
    const QString assembly = call.intermediate(QStringLiteral("_lto.s"));
    const QString object = call.intermediate(QStringLiteral("_lto.o"));
    call.builder->beginStep(call.element, QStringLiteral("Link Time Optimization"), call.configuration, 0);
    const bool gcc =
        toolchainValue(call.element, ToolchainOption::CompilerVariant, call.configuration) == QLatin1String("gcc");
    const bool done = gcc ? gccLinkTimeOptimization(call, link, assembly, object, linkIndirect)
                          : clangLinkTimeOptimization(call, link, assembly, object, linkIndirect);
    if (!done)
        return false;
    link.inputs = QStringList{call.commandLinePath(object)};
    link.removal << call.commandLinePath(object) << call.commandLinePath(link.indirectFile);
    link.indirectFile = linkIndirect;
    call.builder->endStep(call.element, call.configuration);
    return true;
}

bool ZorvikGCCProjectSystem::gccLinkTimeOptimization(StepCall &call, LinkCall &link, const QString &assembly,
                                                     const QString &object, const QString &linkIndirect)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const QString resolution = call.intermediate(QStringLiteral(".res"));
    const QString ltoIndirect = call.intermediate(QStringLiteral("_lto.ind"));
    const QString ltoText = call.intermediate(QStringLiteral("_lto.txt"));
    const QStringList keptSymbols =
        propertyValue(element, baseProperty(QStringLiteral("linker_keep_symbols")), configuration)
            .split(QLatin1Char(';'), Qt::SkipEmptyParts);

    QStringList arguments{
        macros()->expand(MacroMap(), QStringLiteral("$(StudioDir)/bin/mkresolution$(HostEXE)"), true, true),
        call.commandLinePath(link.indirectFile), call.commandLinePath(resolution), call.commandLinePath(linkIndirect),
        call.commandLinePath(ltoIndirect), call.commandLinePath(ltoText)};
    arguments += keptSymbols;
    call.builder->runCommand(call.directory, arguments, resolution);
    if (buildEnded())
        return false;

    arguments = QStringList{expandBuildMacros(element, QStringLiteral("$(LTO1)"), configuration)};
    arguments.append(call.standard("build_quietly") == ltoYes ? QStringLiteral("-quiet") : QStringLiteral("-v"));
    platform(element, configuration)->appendCompilerTargetArgs(true, element, configuration, arguments);
    compilerCodeGenerationArguments(true, element, configuration, arguments);
    arguments << QStringLiteral("-flto-partition=none")
              << QStringLiteral("-fresolution=") + call.commandLinePath(resolution)
              << QStringLiteral("-flinker-output=exec");
    // Each option its own argument, as lto1 reads them.
    for (const QString &item : splitEscapedList(
             resolvedPropertyValue(element, option(ToolchainOption::LtoAdditionalOptions), configuration), false)) {
        if (!item.isEmpty())
            arguments.append(item);
    }
    arguments << QLatin1Char('@') + call.commandLinePath(ltoIndirect) << QStringLiteral("-o")
              << call.commandLinePath(assembly);
    call.builder->runCommand(call.directory, arguments, assembly);
    if (buildEnded())
        return false;
    link.removal << call.commandLinePath(resolution) << call.commandLinePath(ltoIndirect)
                 << call.commandLinePath(ltoText);

    arguments.clear();
    assemblerToolArguments(true, element, configuration, arguments);
    platform(element, configuration)->appendAssemblerTargetArgs(true, element, configuration, arguments);
    arguments << call.commandLinePath(assembly) << QStringLiteral("-o") << call.commandLinePath(object);
    call.builder->runCommand(call.directory, arguments, object);
    if (buildEnded())
        return false;
    if (toolchainValue(element, ToolchainOption::KeepAssembly, configuration) != ltoYes)
        cleanFile(call.directory, call.commandLinePath(assembly), false, call.builder);
    return true;
}

bool ZorvikGCCProjectSystem::clangLinkTimeOptimization(StepCall &call, LinkCall &link, const QString &assembly,
                                                       const QString &object, const QString &linkIndirect)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const auto gccValue = [&](GccOption id) { return optionValue(element, id, configuration); };
    const bool keepAssembly = toolchainValue(element, ToolchainOption::KeepAssembly, configuration) == ltoYes;

    QStringList arguments{
        macros()->expand(MacroMap(), QStringLiteral("$(StudioDir)/bin/ltollvm$(HostEXE)"), true, true)};
    if (call.standard("cpp_enable_exceptions") == ltoNo && gccValue(GccOption::UnwindTables) == ltoNo)
        arguments.append(QStringLiteral("-fnoexceptions"));
    if (gccValue(GccOption::FunctionSections) == ltoYes)
        arguments.append(QStringLiteral("-ffunction-sections"));
    if (gccValue(GccOption::DataSections) == ltoYes)
        arguments.append(QStringLiteral("-fdata-sections"));
    if (call.standard("build_debug_information") == ltoYes)
        arguments.append(QStringLiteral("-g"));
    const QString level = gccValue(GccOption::OptimizationLevel);
    if (level == QLatin1String("Debug") || level == QLatin1String("Level 0"))
        arguments.append(QStringLiteral("-O0"));
    else if (level == QLatin1String("Level 1"))
        arguments.append(QStringLiteral("-O1"));
    else if (level.startsWith(QLatin1String("Level 2")) || level == QLatin1String("Optimize For Size"))
        arguments.append(QStringLiteral("-O2"));
    else if (level.startsWith(QLatin1String("Level 3")))
        arguments.append(QStringLiteral("-O3"));
    if (gccValue(GccOption::DisableFunctionInlining) == ltoYes)
        arguments.append(QStringLiteral("-disable-inlining"));
    platform(element, configuration)->appendLinkTimeOptimizationArgs(false, element, configuration, arguments);
    if (keepAssembly)
        arguments.append(QStringLiteral("-S"));
    // ltollvm takes all further options in one argument.
    const QString options = propertyValueList(QString(), element, option(ToolchainOption::LtoAdditionalOptions),
                                              configuration, true, true, false)
                                .join(QLatin1Char(' '));
    if (!options.isEmpty())
        arguments << QStringLiteral("-opts") << options;
    arguments << expandBuildMacros(element, QStringLiteral("$(LIBLTO)"), configuration)
              << call.commandLinePath(link.indirectFile) << call.commandLinePath(linkIndirect)
              << call.commandLinePath(keepAssembly ? assembly : object);
    arguments += propertyValue(element, baseProperty(QStringLiteral("linker_keep_symbols")), configuration)
                     .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    call.builder->runCommand(call.directory, arguments, QString());
    if (buildEnded())
        return false;
    if (!keepAssembly)
        return true;
    arguments.clear();
    assemblerToolArguments(false, element, configuration, arguments);
    platform(element, configuration)->appendAssemblerTargetArgs(false, element, configuration, arguments);
    arguments << call.commandLinePath(assembly) << QStringLiteral("-o") << call.commandLinePath(object);
    call.builder->runCommand(call.directory, arguments, object);
    return !buildEnded();
}

// ---- the compiler driver

bool ZorvikGCCProjectSystem::driverArguments(ProjectElement *element, const QString &configuration, OutputKind kind,
                                             const QString &objectFile, QStringList &arguments, Builder *builder)
{
    if (useCompilerDriver(element, configuration)) {
        switch (kind) {
        case OutputKind::CompileC:
        case OutputKind::CompileCpp:
            driverCompileArguments(element, configuration, arguments);
            break;
        case OutputKind::LinkExecutable:
            driverLinkArguments(element, configuration, objectFile, arguments);
            break;
        case OutputKind::Assemble:
            if (toolchainValue(element, ToolchainOption::AssemblerVariant, configuration) == QLatin1String("clang"))
                arguments.append(QStringLiteral("-clang"));
            break;
        default:
            break;
        }
    }
    return platform(element, configuration)
        ->appendCompilerDriverArgs(element, configuration, int(kind), arguments, builder);
}

void ZorvikGCCProjectSystem::driverCompileArguments(ProjectElement *element, const QString &configuration,
                                                    QStringList &arguments)
{
    const auto gccValue = [&](GccOption id) { return optionValue(element, id, configuration); };
    if (toolchainValue(element, ToolchainOption::CompilerVariant, configuration) == QLatin1String("clang"))
        arguments.append(QStringLiteral("-clang"));
    if (toolchainValue(element, ToolchainOption::GenerateStackSizes, configuration) == ltoYes)
        arguments.append(QStringLiteral("-stack-sizes"));
    if (gccValue(GccOption::UnwindTables) == ltoYes)
        arguments.append(QStringLiteral("-unwindtables"));
    if (gccValue(GccOption::DiagnosticsShowCaret) == ltoNo)
        arguments.append(QStringLiteral("-fno-diagnostics-show-caret"));
    if (gccValue(GccOption::ColorDiagnostics) == ltoYes)
        arguments.append(QStringLiteral("-fdiagnostics-color=always"));
    // Only names an element sets: the driver's own defaults stand otherwise.
    for (const auto &[key, prefix] : {std::pair{"default_code_section", "-Rc,"}, {"default_data_section", "-Rd,"},
                                      {"default_zeroed_section", "-Rz,"}, {"default_const_section", "-Rk,"}}) {
        QString value;
        if (explicitPropertyValue(element, baseProperty(QLatin1String(key)), configuration, value))
            arguments.append(QLatin1String(prefix) + value);
    }
}

void ZorvikGCCProjectSystem::driverLinkArguments(ProjectElement *element, const QString &configuration,
                                                 const QString &objectFile, QStringList &arguments)
{
    if (toolchainValue(element, ToolchainOption::LinkerVariant, configuration) == varnelVariant) {
        arguments.append(QStringLiteral("-varnel-ld"));
        QStringList linkerArguments;
        varnelLinkerArguments(element, configuration, objectFile, linkerArguments);
        for (const QString &argument : std::as_const(linkerArguments))
            arguments.append(QStringLiteral("-Wl,") + argument);
        for (const QString &definition : linkerSymbolDefinitions(element, configuration))
            arguments.append(QStringLiteral("-Wl,--defsym=") + definition);
    }
    const QString compiler = toolchainValue(element, ToolchainOption::CompilerVariant, configuration);
    if (compiler == QLatin1String("clang"))
        arguments.append(QStringLiteral("-clang"));
    else if (compiler == varnelVariant)
        arguments.append(QStringLiteral("-varnel"));
    if (toolchainValue(element, ToolchainOption::LinkKeepLtoFiles, configuration) == ltoYes)
        arguments.append(QStringLiteral("-klto"));
    const quint64 fill =
        toolchainFillValue(toolchainValue(element, ToolchainOption::LinkerAdditionalOutputFileGapFill, configuration))
        & 0xffu;
    if (fill != 0)
        arguments.append(QStringLiteral("-fill=") + toolchainFillText(fill));
}
