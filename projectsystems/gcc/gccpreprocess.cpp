// One-off work on a single source file: preprocessing it, checking its
// syntax, and the arguments that clang-based code tools parse it with.

#include "projectsystems/gcc/gccprojectsystem.h"

#include "project/builder.h"
#include "project/projectelement.h"

#include <QDir>
#include <QFileInfo>

namespace {

// What the preprocess step and the syntax check start with: the tool, the
// target selection (the whole Clang driver selection for C++ files when
// `driverSelection`, else the target alone), "-c", and for C++ files the
// switches that turn exceptions and RTTI off.
QStringList oneOffCommandStart(GCCProjectSystem &system, ProjectElement *element, const QString &configuration,
                               bool cpp, const QString &tool, bool driverSelection)
{
    // The expanded tool has to be the first entry, because both callers pass this list to
    // runCommand as the complete command and append everything else behind it.
    QStringList arguments{system.expandBuildMacros(element, tool, configuration)};
    if (cpp && driverSelection)
        system.clangDriverArguments(element, configuration, arguments);
    else if (system.useClangNotGcc(element, configuration)) {
        // Without a target Clang keeps its own; an empty "--target=" it refuses.
        const QString target = system.resolvedPropertyValue(element, system.option(GccOption::Target), configuration);
        if (!target.isEmpty())
            arguments.append(QStringLiteral("--target=") + target);
    }
    // Each caller later adds a switch that ends the run earlier, -E or -fsyntax-only, so neither
    // command leaves an object file behind.
    arguments.append(QStringLiteral("-c"));
    if (cpp) {
        // Exact "No" is the one value that adds a switch here. An empty or other value adds
        // nothing and leaves the compiler's own default, which for C++ is exceptions and RTTI on.
        if (system.standardValue(element, "cpp_enable_exceptions", configuration) == QLatin1String("No"))
            arguments.append(QStringLiteral("-fno-exceptions"));
        if (system.standardValue(element, "cpp_enable_rtti", configuration) == QLatin1String("No"))
            arguments.append(QStringLiteral("-fno-rtti"));
    }
    return arguments;
}

} // namespace

// Any non-zero flags value asks for the list of macro definitions instead of the preprocessed
// text. The step runs with the $(GPLUSPLUS) or $(GCC) macro and without extra options.
QString GCCProjectSystem::preprocessFile(ProjectElement *element, const QString &configuration, int flags,
                                         const QString &outputName, Builder *builder)
{
    return preprocessStep(element, configuration, flags != 0, outputName, builder, false, QString());
}

// The command is put together completely before the builder step is opened. The answered path says
// where the output was directed; the outcome of the command is not part of the answer.
QString GCCProjectSystem::preprocessStep(ProjectElement *element, const QString &configuration, bool listMacros,
                                         const QString &outputName, Builder *builder, bool useDriverMacros,
                                         const QString &extraOptions)
{
    const QString directory = elementDirectory(element);
    const QString source = absolutePath(element, configuration);
    const OutputKind kind = buildOutputKind(element, configuration);

    // Every kind other than a C++ compile takes the C side of the choices below, assembly
    // included.
    const bool cpp = kind == OutputKind::CompileCpp;
    const QString tool = cpp ? (useDriverMacros ? QStringLiteral("$(CCPP)") : QStringLiteral("$(GPLUSPLUS)"))
                             : (useDriverMacros ? QStringLiteral("$(CC)") : QStringLiteral("$(GCC)"));
    QStringList arguments = oneOffCommandStart(*this, element, configuration, cpp, tool, true);
    arguments.append(QStringLiteral("-E"));
    // The -dM switch needs the -E added just before: together they print the macro definitions in
    // effect at the end of the file in place of its text.
    if (listMacros)
        arguments.append(QStringLiteral("-dM"));
    driverArguments(element, configuration, kind, outputName, arguments, builder);
    // It gets the caller's output name, not the path derived further down. An empty name therefore
    // adds no dependency-file options, while a named output can get them.
    preprocessorOptionArguments(element, configuration, kind, outputName, arguments, false);
    shortTypeArguments(element, configuration, arguments);
    if (standardValue(element, "build_debug_information", configuration) == QLatin1String("Yes"))
        debugInformationArguments(element, configuration, arguments);
    // Optimization switches matter even without compiling: they change predefined macros such as
    // __OPTIMIZE__, so leaving them out could select other #if branches than the real compile
    // does.
    optimizationArguments(element, configuration, arguments,
                          optionValue(element, GccOption::HasOzOptimizationLevel, configuration)
                              == QLatin1String("Yes"));
    compileOptionArguments(element, configuration, arguments, builder, kind);
    // Splitting an empty text would still yield one empty argument, hence the check. The text
    // "-DA=1;-DB" becomes two arguments, placed after those made from properties, so they win
    // wherever the compiler lets the last switch decide.
    if (!extraOptions.isEmpty())
        arguments += extraOptions.split(QLatin1Char(';'));
    arguments.append(source);

    QString output = outputName;
    if (output.isEmpty()) {
        const QFileInfo sourceInfo(source);
        // The complete suffix is everything after the first dot of the file name: main.cpp leads
        // to the ending "_PP.cpp", main.test.cpp to "_PP.test.cpp". The source's own extension
        // thus stays at the end.
        output = intermediateFilePath(element, configuration, source,
                                      QStringLiteral("_PP.") + sourceInfo.completeSuffix(), 1);
    }
    arguments << QStringLiteral("-o") << output;

    builder->beginStep(element, QStringLiteral("Preprocessing ") + elementName(element), configuration, 0);
    builder->runCommand(directory, arguments, output);
    builder->endStep(element, configuration);
    return output;
}

// The empty object file name keeps dependency-file options out, so the answer holds just the
// include directories, definitions, forced includes and macro files.
QStringList GCCProjectSystem::preprocessorArguments(ProjectElement *element, const QString &configuration)
{
    QStringList arguments;
    preprocessorOptionArguments(element, configuration, buildOutputKind(element, configuration), QString(),
                                arguments, false);
    return arguments;
}

QStringList GCCProjectSystem::compilerArguments(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return QStringList();
    QStringList arguments = StandardProjectSystem::compilerArguments(element, configuration);
    // Clang-based tools predefine __clang__ themselves. Removing it makes headers that test for it
    // take the branches that GCC would see.
    if (usesGccFrontEnd(element, configuration))
        arguments.append(QStringLiteral("-U__clang__"));
    const QString type = fileType(element, configuration);
    const auto value = [&](GccOption id) { return optionValue(element, id, configuration); };
    const auto appendStandard = [&](GccOption id) { appendLanguageStandard(arguments, value(id)); };
    // The file type decides here, not the output kind used by the one-off commands. Types other
    // than C and C++ keep the arguments gathered so far.
    if (type == QLatin1String("C")) {
        appendStandard(GccOption::CLanguageStandard);
    } else if (type == QLatin1String("C++")) {
        // Exceptions are switched on for "Yes", whereas oneOffCommandStart switches them off for
        // "No". A value that is neither adds nothing in either place.
        if (standardValue(element, "cpp_enable_exceptions", configuration) == QLatin1String("Yes"))
            arguments << QStringLiteral("-fcxx-exceptions") << QStringLiteral("-fexceptions");
        if (standardValue(element, "cpp_enable_rtti", configuration) == QLatin1String("No"))
            arguments.append(QStringLiteral("-fno-rtti"));
        appendStandard(GccOption::CppLanguageStandard);
        // The mapping rests on what the module scan finds out, so it is left out while a scan is
        // still running.
        if (value(GccOption::EnableModules) == QLatin1String("Yes") && !moduleScanInProgress()) {
            const QString objectFile = outputFilePath(OutputKind::CompileCpp, element, configuration, false);
            const QString directory = elementDirectory(element);
            ModuleMapping mapping;
            moduleMappings(element, configuration, objectFile, mapping);
            for (auto it = mapping.cbegin(); it != mapping.cend(); ++it) {
                // With the directory /proj, module net and object file obj/net.o, the argument
                // becomes -fmodule-file=net=/proj/obj/net.pcm. An object path that is already
                // absolute is kept as it is.
                const QString interface =
                    withObjectSuffixReplaced(QDir(directory).filePath(it.value()), QStringLiteral(".pcm"));
                // An interface that has not been built yet is skipped, so the tool is not pointed
                // at a file it cannot open.
                if (QFileInfo::exists(interface))
                    arguments.append(QStringLiteral("-fmodule-file=") + it.key() + QLatin1Char('=') + interface);
            }
        }
    }
    if (type == QLatin1String("C") || type == QLatin1String("C++")) {
        QString headerName;
        ProjectElement *header = precompiledHeaderOf(element, configuration, headerName);
        // The header itself is excluded, since it would otherwise be told to include itself before
        // its own text.
        if (header && header != element)
            arguments << QStringLiteral("-include") << headerName;
    }
    return arguments;
}

bool GCCProjectSystem::canCheckSyntax(ProjectElement *element, const QString &configuration)
{
    const OutputKind kind = buildOutputKind(element, configuration);
    return kind == OutputKind::CompileC || kind == OutputKind::CompileCpp;
}

// Callers should ask canCheckSyntax first: the kind is not checked again here, and anything but
// C++ would be run through the C compiler.
void GCCProjectSystem::checkSyntax(ProjectElement *element, const QString &configuration, Builder *builder)
{
    const QString directory = elementDirectory(element);
    const QString source = absolutePath(element, configuration);
    const OutputKind kind = buildOutputKind(element, configuration);
    const bool cpp = kind == OutputKind::CompileCpp;

    // Without the driver selection, a C++ file gets the same treatment as a C file: at most a
    // --target option when Clang is used.
    QStringList arguments = oneOffCommandStart(
        *this, element, configuration, cpp, cpp ? QStringLiteral("$(GPLUSPLUS)") : QStringLiteral("$(GCC)"), false);
    driverArguments(element, configuration, kind, QString(), arguments, builder);
    preprocessorOptionArguments(element, configuration, kind, QString(), arguments, false);
    arguments << QStringLiteral("-fsyntax-only") << source;

    builder->beginStep(element, QStringLiteral("Checking Syntax ") + elementName(element), configuration, 0);
    // A syntax check produces no file, so the output name is empty.
    builder->runCommand(directory, arguments, QString());
    builder->endStep(element, configuration);
}
