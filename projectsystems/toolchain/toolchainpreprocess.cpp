// One-off work on a single source file with the own front ends:
// preprocessing it, checking its syntax, and the arguments code tools parse
// it with. An external GCC or the compiler driver hands the work to the GCC
// layer.

#include "projectsystems/toolchain/zorvikgccprojectsystem.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "settings/macros/studioutilities.h"

#include <QFileInfo>

namespace {

// The front end's leading arguments for the kind: C, assembly (the
// assembler-with-preprocessor form) or, for every other kind, C++.
void frontEndStart(ZorvikGCCProjectSystem &system, bool gcc, ProjectElement *element,
                   const QString &configuration, OutputKind kind, QStringList &arguments)
{
    if (kind == OutputKind::CompileC || kind == OutputKind::Assemble)
        system.cc1Arguments(gcc, element, configuration, arguments, kind == OutputKind::CompileC);
    else
        system.cc1plusArguments(gcc, element, configuration, arguments);
}

} // namespace

QString ZorvikGCCProjectSystem::preprocessFile(ProjectElement *element, const QString &configuration, int flags,
                                               const QString &outputName, Builder *builder)
{
    const bool definesOnly = flags != 0;
    if (useExternalGcc(element, configuration))
        return preprocessStep(element, configuration, definesOnly, outputName, builder, false, QString());
    if (useCompilerDriver(element, configuration)) {
        const QString variant = toolchainValue(element, ToolchainOption::CompilerVariant, configuration);
        const QString extra = variant == QLatin1String("clang") ? QStringLiteral("-clang")
                              : variant == varnelVariant         ? QStringLiteral("-varnel")
                                                                 : QString();
        return preprocessStep(element, configuration, definesOnly, outputName, builder, true, extra);
    }
    if (!platform(element, configuration)->checkCapability(element, configuration, builder))
        return QString();
    const QString directory = elementDirectory(element);
    const QString source = absolutePathOf(absolutePath(element, configuration), directory);
    const OutputKind kind = buildOutputKind(element, configuration);
    const ToolchainOption variantOption =
        kind == OutputKind::Assemble ? ToolchainOption::AssemblerVariant : ToolchainOption::CompilerVariant;
    const bool gcc = toolchainValue(element, variantOption, configuration) == QLatin1String("gcc");

    QStringList arguments;
    frontEndStart(*this, gcc, element, configuration, kind, arguments);
    if (definesOnly)
        arguments.append(QStringLiteral("-dM"));
    arguments.append(QStringLiteral("-E"));
    if (gcc)
        arguments.append(QStringLiteral("-quiet"));
    PlatformProjectSystem *target = platform(element, configuration);
    if (kind == OutputKind::Assemble)
        target->appendPreprocessorTargetArgs(gcc, element, configuration, arguments);
    else
        target->appendCompilerTargetArgs(gcc, element, configuration, arguments);
    includeAndDefinitionArguments(gcc, element, configuration, kind, outputName, arguments, false, false);
    additionalOptionArguments(gcc, element, configuration, kind, arguments, builder);
    arguments.append(source);
    // "_PP" goes before the first '.' of the file name: main.c gives
    // main_PP.c, a.b.c gives a_PP.b.c.
    const QFileInfo sourceInfo(source);
    const QString output = !outputName.isEmpty()
                               ? outputName
                               : intermediateFilePath(element, configuration, source, QString(), 1)
                                     + QLatin1Char('/') + sourceInfo.baseName() + QStringLiteral("_PP.")
                                     + sourceInfo.completeSuffix();
    arguments << QStringLiteral("-o") << output;
    builder->beginStep(element, QStringLiteral("Preprocessing ") + elementName(element), configuration, 0);
    if (!gcc && !clangSupportedOnHost()) {
        builder->error(clangHostRequirementMessage());
        return QString();
    }
    builder->runCommand(directory, arguments, output);
    builder->endStep(element, configuration);
    return output;
}

QStringList ZorvikGCCProjectSystem::preprocessorArguments(ProjectElement *element, const QString &configuration)
{
    QStringList arguments;
    includeAndDefinitionArguments(true, element, configuration, buildOutputKind(element, configuration), QString(),
                                  arguments, false, false);
    return arguments;
}

QStringList ZorvikGCCProjectSystem::compilerArguments(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return QStringList();
    loadToolProperties(element, configuration);
    QStringList arguments = GCCProjectSystem::compilerArguments(element, configuration);
    if (fileType(element, configuration) == QLatin1String("C++"))
        arguments << QStringLiteral("-Xclang") << QStringLiteral("-mthread-model") << QStringLiteral("-Xclang")
                  << QStringLiteral("single");
    gnucVersionArguments(element, configuration, arguments);
    platform(element, configuration)->appendCodeAnalysisArgs(element, configuration, arguments);
    return arguments;
}

void ZorvikGCCProjectSystem::checkSyntax(ProjectElement *element, const QString &configuration, Builder *builder)
{
    if (useExternalGcc(element, configuration)) {
        GCCProjectSystem::checkSyntax(element, configuration, builder);
        return;
    }
    if (!platform(element, configuration)->checkCapability(element, configuration, builder))
        return;
    const QString directory = elementDirectory(element);
    const QString source = absolutePathOf(absolutePath(element, configuration), directory);
    const OutputKind kind = buildOutputKind(element, configuration);
    // The compiler's variant, also for an assembly file.
    const bool gcc =
        toolchainValue(element, ToolchainOption::CompilerVariant, configuration) == QLatin1String("gcc");

    QStringList arguments;
    frontEndStart(*this, gcc, element, configuration, kind, arguments);
    platform(element, configuration)->appendPreprocessorTargetArgs(gcc, element, configuration, arguments);
    includeAndDefinitionArguments(gcc, element, configuration, kind, QString(), arguments, false, false);
    arguments.append(QStringLiteral("-fsyntax-only"));
    if (gcc)
        arguments.append(QStringLiteral("-quiet"));
    arguments.append(source);
    builder->beginStep(element, QStringLiteral("Checking Syntax ") + elementName(element), configuration, 0);
    builder->runCommand(directory, arguments, QString());
    builder->endStep(element, configuration);
}

void ZorvikGCCProjectSystem::preprocessorOptionArguments(ProjectElement *element, const QString &configuration,
                                                         OutputKind kind, const QString &objectFile,
                                                         QStringList &arguments, bool noDirectoryCreation)
{
    if (useExternalGcc(element, configuration) || useCompilerDriver(element, configuration)) {
        GCCProjectSystem::preprocessorOptionArguments(element, configuration, kind, objectFile, arguments,
                                                      noDirectoryCreation);
        return;
    }
    // The list goes into a GCC-driver command (the compilation database's
    // entries): the front end's "-MD <file>" would be an input file to a
    // driver, so the dependency file is named the driver's way.
    includeAndDefinitionArguments(true, element, configuration, kind, QString(), arguments, false,
                                  noDirectoryCreation);
    dependencyFileArguments(element, configuration, objectFile, arguments, noDirectoryCreation);
}
