// The tool chain's build steps: the hand-over to the GCC layer, the dispatch
// by output kind, and the compile of C and C++ files by the own front ends
// (cc1 or cc1plus and the assembler, or Clang's -cc1), with preprocessing,
// module interfaces, precompiled headers, stack usage and listings.

#include "projectsystems/toolchain/toolchainstepcall.h"

#include "project/buildflag.h"
#include "project/builder.h"
#include "project/projectelement.h"
#include "settings/macros/escapedlist.h"
#include "settings/macros/studioutilities.h"
#include "support/path.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Decides for each build request whether the GCC layer or the own tools handle it, and carries out
// the own compile of C and C++ sources. A request becomes a StepCall that the step methods pass
// along. For a compile, the front end's arguments are collected first, an optional preprocessing
// pass may rewrite them, and the front end then writes an object, assembly, bitcode or a
// precompiled header. Assembly goes on through the stack size tool, where asked for, and the
// assembler; a listing closes the step. The order of the collected arguments matters, since later
// stages cut off or replace the last ones.
const QString yesValue = QStringLiteral("Yes");

// Options that only make sense while the source is preprocessed: taken
// out of a compile that reads the preprocessed file. The first group takes
// its value (the argument after it) along.
constexpr const char *optionsWithValue[] = {"-MD", "-MMD", "-MQ", "-MT", "-dependency-file"};
constexpr const char *optionsAlone[] = {"-sys-header-deps", "-I", "-isystem", "-D", "-U"};

// The array is taken by reference so that its length is deduced; an option added to a table needs
// no count elsewhere. The match is by prefix and case-sensitive: -DNAME=1 matches -D, while
// -dumpdir does not.
template<std::size_t N>
bool startsWithAny(const QString &argument, const char *const (&prefixes)[N])
{
    for (const char *prefix : prefixes) {
        if (argument.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// For -quiet -MD a.d -DX=1 -O2 the result is -quiet -O2: -MD skips a.d by the extra step of the
// index, and -DX=1 is dropped alone. A value option at the very end just ends the loop.
QStringList withoutPreprocessorOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments.at(index);
        if (startsWithAny(argument, optionsWithValue))
            ++index;
        else if (!startsWithAny(argument, optionsAlone))
            kept.append(argument);
    }
    return kept;
}

// The path with the last occurrence of `from` at its end replaced by `to`,
// or `to` appended when it does not end so; directories are never touched.
QString withTrailingSuffix(const QString &path, const QString &from, const QString &to)
{
    // With .asm and .su, obj/a.asm gives obj/a.su, and obj/a without the suffix also gives
    // obj/a.su.
    if (path.endsWith(from))
        return path.left(path.size() - from.size()) + to;
    return path + to;
}

} // namespace

QString ZorvikGCCProjectSystem::StepCall::commandLinePath(const QString &path) const
{
    return absolutePaths ? path : relativeOrAbsolutePath(directory, path);
}

// Reports the host requirement as an error of the builder before returning false, so callers just
// return and need no message of their own.
bool ZorvikGCCProjectSystem::StepCall::clangRunsHere() const
{
    if (clangSupportedOnHost())
        return true;
    builder->error(clangHostRequirementMessage());
    return false;
}

// Cancellation counts like failure. The steps ask this after a command whose result the next
// command needs.
bool ZorvikGCCProjectSystem::buildEnded()
{
    return isBuildFailed() || isBuildCancelled();
}

// True means that the request was taken care of here, not that the build succeeded; failures
// travel through the build state. False is returned for output kinds that the own tools have no
// steps for.
bool ZorvikGCCProjectSystem::toolBuildSteps(ProjectElement *element, const QString &configuration,
                                            OutputKind kind, const QString &outputFile,
                                            const QString &resolvedOutputFile, const QStringList &inputFiles,
                                            Builder *builder, int flags, bool, bool)
{
    if (useExternalGcc(element, configuration) || useCompilerDriver(element, configuration))
        return GCCProjectSystem::toolBuildSteps(element, configuration, kind, outputFile, resolvedOutputFile,
                                                inputFiles, builder, flags, false, false);
    const bool ownTools = kind == OutputKind::CompileC || kind == OutputKind::CompileCpp
                          || kind == OutputKind::Assemble;
    if (!ownTools && kind != OutputKind::LinkExecutable && kind != OutputKind::ArchiveLibrary)
        return false;
    // The archiver is no front end: the platform is not asked about libraries.
    if (kind != OutputKind::ArchiveLibrary
        && !platform(element, configuration)->checkCapability(element, configuration, builder))
        return true;
    // The values are matched to the members of StepCall by position, so a member added or moved
    // there must be added or moved here too. value(0) yields an empty source when there are no
    // input files, where at(0) would be out of range.
    StepCall call{*this,
                  element,
                  configuration,
                  kind,
                  outputFile,
                  resolvedOutputFile,
                  builder,
                  (flags & BuildFlag::CreateBuildDirectories) != 0,
                  elementDirectory(element),
                  toolchainValue(element, ToolchainOption::SupplyAbsoluteFilePath, configuration) == yesValue,
                  inputFiles.value(0)};
    if (call.absolutePaths)
        call.source = absolutePathOf(call.source, call.directory);
    if (kind == OutputKind::LinkExecutable)
        ownLinkSteps(call, inputFiles, flags);
    else if (kind == OutputKind::ArchiveLibrary)
        ownArchiveSteps(call, inputFiles);
    else if (kind == OutputKind::Assemble)
        assembleSteps(call);
    else
        compileSteps(call);
    return true;
}

// ---- C and C++

void ZorvikGCCProjectSystem::compileFrontEndArguments(StepCall &call, QStringList &arguments,
                                                      const QString &source)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const bool gcc = toolchainValue(element, ToolchainOption::CompilerVariant, configuration) == QLatin1String("gcc");
    const bool cFile = call.kind == OutputKind::CompileC;
    const auto value = [&](GccOption id) { return optionValue(element, id, configuration); };

    // The rest of this method adds to the language's base arguments in a fixed order, with the
    // source file as the last one. If the build fails on the way it returns without the source, so
    // the caller has to ask isBuildFailed before using the list.
    if (cFile)
        cc1Arguments(gcc, element, configuration, arguments, true);
    else
        cc1plusArguments(gcc, element, configuration, arguments);
    platform(element, configuration)->appendCompilerTargetArgs(gcc, element, configuration, arguments);
    includeAndDefinitionArguments(gcc, element, configuration, call.kind, call.objectFile, arguments,
                                  call.absolutePaths, call.recordsOnly);
    if (call.standard("build_treat_warnings_as_errors") == yesValue)
        arguments.append(QStringLiteral("-Werror"));
    if (call.standard("build_suppress_warnings") == yesValue)
        arguments.append(QStringLiteral("-w"));
    // The option lists for both languages and for the one compiled are joined before the split:
    // -Wall and -Wextra become -Wall;-Wextra and then two arguments.
    const auto appendSplit = [&](GccOption common, GccOption own) {
        arguments += splitEscapedList(value(common) + QLatin1Char(';') + value(own), false);
    };
    if (value(GccOption::EnableAllWarnings) == yesValue)
        appendSplit(GccOption::AllWarningsOptions,
                    cFile ? GccOption::COnlyAllWarningsOptions : GccOption::CppOnlyAllWarningsOptions);
    // -v is given to either compiler when the build is not quiet; -quiet is given to GCC alone.
    if (call.standard("build_quietly") == yesValue) {
        if (gcc)
            arguments.append(QStringLiteral("-quiet"));
    } else {
        arguments.append(QStringLiteral("-v"));
    }
    const QString codec = fileCodec(element);
    // An empty or "Default" codec leaves the choice to the compiler. Blanks are taken out of the
    // name, so "ISO 8859-1" is passed as ISO8859-1. The two options below are on unless set to
    // "No".
    if (gcc && !codec.isEmpty() && codec != QLatin1String("Default")) {
        const QString charset = QString(codec).remove(QLatin1Char(' '));
        if (toolchainValue(element, ToolchainOption::SupplyEditorInputCharset, configuration) != QLatin1String("No"))
            arguments.append(QStringLiteral("-finput-charset=") + charset);
        if (toolchainValue(element, ToolchainOption::SupplyEditorExecuteCharset, configuration)
            != QLatin1String("No"))
            arguments.append(QStringLiteral("-fexec-charset=") + charset);
    }
    if (toolchainValue(element, ToolchainOption::GenerateStackSizes, configuration) == yesValue) {
        if (gcc) {
            arguments.append(QStringLiteral("-fstack-usage"));
            if (!cFile)
                arguments.append(QStringLiteral("-fcallgraph-info"));
            // The complete base name, as the stack-usage file is named by
            // the assembly file's: a.b.o writes a.b.su.
            QString dumpDirectory = call.commandLinePath(call.intermediate(QString()));
            // An empty directory with the slash added below would name the root of the file
            // system, so the current directory is written instead.
            if (dumpDirectory.isEmpty())
                dumpDirectory = QStringLiteral(".");
            arguments << QStringLiteral("-dumpdir") << dumpDirectory + QLatin1Char('/')
                      << QStringLiteral("-dumpbase") << QFileInfo(call.objectFile).completeBaseName();
        } else {
            arguments.append(QStringLiteral("-fstack-size-section"));
        }
    }
    additionalOptionArguments(gcc, element, configuration, call.kind, arguments, call.builder);
    // Checked here because the additional options are collected with the builder at hand and may
    // fail the build.
    if (isBuildFailed())
        return;
    if (!cFile) {
        if (gcc && value(GccOption::EnableCoroutines) == yesValue)
            arguments.append(QStringLiteral("-fcoroutines"));
        if (value(GccOption::EnableModules) == yesValue) {
            // GCC learns where the modules lie from a map file. Clang instead gets one argument
            // for each module interface that is already there.
            if (gcc) {
                arguments << QStringLiteral("-fmodules-ts") << QStringLiteral("-Mno-modules");
                const QString mapper = writeModuleMapFile(element, configuration, call.objectFile, call.absolutePaths);
                if (!mapper.isEmpty())
                    arguments.append(QStringLiteral("-fmodule-mapper=") + mapper);
            } else {
                ModuleMapping mapping;
                moduleMappings(element, configuration, outputFilePath(OutputKind::CompileCpp, element, configuration, false),
                               mapping);
                for (auto it = mapping.cbegin(); it != mapping.cend(); ++it) {
                    // The mapping gives the object file of each module, and the interface lies
                    // beside it: b.o leads to b.pcm. A path relative to the element's directory is
                    // made complete first, as the existence test would otherwise depend on the
                    // current directory.
                    const QString interface =
                        withObjectSuffixReplaced(QDir(call.directory).filePath(it.value()), QStringLiteral(".pcm"));
                    // An interface that has not been built is left out, so the compiler reports a
                    // missing module only if the source really imports it.
                    if (QFileInfo::exists(interface))
                        arguments.append(QStringLiteral("-fmodule-file=") + it.key() + QLatin1Char('=') + interface);
                }
            }
        }
        if (value(GccOption::UseCxaAtExit) == QLatin1String("No"))
            arguments.append(QStringLiteral("-fno-use-cxa-atexit"));
        if (value(GccOption::ThreadSafeStatics) == QLatin1String("No"))
            arguments.append(QStringLiteral("-fno-threadsafe-statics"));
        // The thread model is given to Clang alone, and not when it is set to "None".
        const QString threadModel = toolchainValue(element, ToolchainOption::ClangThreadModel, configuration);
        if (!gcc && threadModel != QLatin1String("None"))
            arguments << QStringLiteral("-mthread-model") << threadModel;
    }
    if (call.standard("c_enforce_ansi_checking") == yesValue)
        appendSplit(GccOption::EnforceAnsiCheckingOptions, cFile ? GccOption::COnlyEnforceAnsiCheckingOptions
                                                                 : GccOption::CppOnlyEnforceAnsiCheckingOptions);
    compilerCodeGenerationArguments(gcc, element, configuration, arguments);
    if (!gcc)
        arguments << QStringLiteral("-main-file-name") << QFileInfo(source).fileName();
    // The source has to stay last: preprocessBeforeCompile counts on it when it cuts the end of
    // the list off.
    arguments.append(source);
}

// Runs the preprocessor as a builder step of its own and rewrites arguments and source for a
// compile of its result. False tells the caller to stop, which covers a failure, a cancellation
// and also the regular end of a "Preprocess" project. In these cases arguments still holds the
// preprocessing command.
bool ZorvikGCCProjectSystem::preprocessBeforeCompile(StepCall &call, QStringList &arguments, QString &source)
{
    const bool gcc =
        toolchainValue(call.element, ToolchainOption::CompilerVariant, call.configuration) == QLatin1String("gcc");
    const bool preprocessOnly = projectType(call.element, call.configuration) == QLatin1String("Preprocess");
    const bool cFile = call.kind == OutputKind::CompileC;
    const QString preprocessed =
        preprocessOnly ? absolutePathOf(call.resolvedStandard("build_preprocess_output_file_name"), call.directory)
                       : call.intermediate(cFile ? QStringLiteral("_PP.c") : QStringLiteral("_PP.cpp"));
    const QString written = preprocessOnly ? call.resolvedStandard("build_preprocess_output_file_name")
                                           : call.commandLinePath(preprocessed);
    arguments << QStringLiteral("-E") << QStringLiteral("-o") << written;
    call.builder->beginStep(call.element, QStringLiteral("Preprocessing ") + call.name(), call.configuration, 0);
    if (!gcc && !call.clangRunsHere())
        return false;
    call.builder->runCommand(call.directory, arguments, preprocessed);
    if (buildEnded())
        return false;
    call.builder->endStep(call.element, call.configuration);
    if (preprocessOnly)
        return false;
    // The four arguments cut off are the old source and the three added above: -E, -o and the
    // output name. What is left loses the include paths, macros and dependency options, whose work
    // is done.
    QStringList compile = withoutPreprocessorOptions(arguments.mid(0, arguments.size() - 4));
    // The compiler must be told that the text is already preprocessed, or it would treat it as
    // ordinary source. GCC has an option for this, Clang a language name that differs between C
    // and C++.
    if (gcc)
        compile.append(QStringLiteral("-fpreprocessed"));
    else
        compile << QStringLiteral("-x") << (cFile ? QStringLiteral("cpp-output") : QStringLiteral("c++-cpp-output"));
    compile.append(written);
    arguments = compile;
    source = written;
    return true;
}

// One file may take up to two builder steps, as a preprocessing pass has its own. The compile step
// that follows is closed with endStep after the header or the object is done, and stays open on
// failure or cancellation.
void ZorvikGCCProjectSystem::compileSteps(StepCall &call)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const bool gcc = toolchainValue(element, ToolchainOption::CompilerVariant, configuration) == QLatin1String("gcc");
    const bool cpp = call.kind == OutputKind::CompileCpp;
    const bool lto = optionValue(element, GccOption::LinkTimeOptimization, configuration) == yesValue;
    // Link time optimization overrides the wish to keep the assembly. compileAfterFrontEnd works
    // out the same value, and the two must agree on whether an assembly file exists.
    const bool keepAssembly = toolchainValue(element, ToolchainOption::KeepAssembly, configuration) == yesValue && !lto;
    QString headerName;
    ProjectElement *header = precompiledHeaderOf(element, configuration, headerName);
    // The element either is the precompiled header's source or uses the header. Without a header
    // both are false.
    const bool buildsHeader = header && header == element;
    const bool usesHeader = header && header != element;
    const QString assemblyFile = call.intermediate(QStringLiteral(".asm"));

    // A copy, since preprocessing replaces it by the preprocessed file, whose name a unity build
    // then shows in its description.
    QString source = call.source;
    QStringList arguments;
    compileFrontEndArguments(call, arguments, source);
    if (isBuildFailed())
        return;
    if (projectType(element, configuration) == QLatin1String("Preprocess")
        || toolchainValue(element, ToolchainOption::KeepPreprocessorOutput, configuration) == yesValue) {
        if (!preprocessBeforeCompile(call, arguments, source))
            return;
    }

    QString stepOutput;
    // A precompiled header gets its output option further down and has no object, so stepOutput
    // stays empty for it.
    if (!buildsHeader) {
        // GCC needs no option for plain assembly, which is its front end's normal output. Clang
        // needs its output form stated: assembly if it is to be kept, bitcode for link time
        // optimization, otherwise the object directly.
        if (gcc && lto)
            arguments.append(QStringLiteral("-flto"));
        else if (!gcc)
            arguments.append(keepAssembly ? QStringLiteral("-S")
                             : lto        ? QStringLiteral("-emit-llvm-bc")
                                          : QStringLiteral("-emit-obj"));
        // GCC always passes through an assembly file. Clang does so only when the file is to be
        // kept, and otherwise writes the object itself.
        const bool toAssembly = gcc || keepAssembly;
        arguments << QStringLiteral("-o") << (toAssembly ? call.commandLinePath(assemblyFile) : call.objectFile);
        stepOutput = toAssembly ? assemblyFile : call.outputFile;
    }
    const QString description = element->isKind(ProjectElement::Folder)
                                    ? QString(QStringLiteral("Compiling folder '") + call.name()
                                              + QStringLiteral("' in unity mode as ") + QFileInfo(source).fileName())
                                    : QString(QStringLiteral("Compiling '") + call.name() + QLatin1Char('\''));
    call.builder->beginStep(element, description, configuration, 0);
    if (!gcc && !call.clangRunsHere())
        return;
    // -1 when Clang was asked for assembly, bitcode or a header; the interface is then not built
    // here.
    const qsizetype emitObject = arguments.indexOf(QStringLiteral("-emit-obj"));
    if (!gcc && cpp && emitObject >= 0 && optionValue(element, GccOption::EnableModules, configuration) == yesValue
        && isModuleUnit(element, configuration)) {
        // The interface first, from the same command, then the object.
        arguments[emitObject] = QStringLiteral("-emit-module-interface");
        // The last argument is still the value of -o, because nothing has been added after it. The
        // header options below would break that, so they are appended only after the object's name
        // has been put back.
        arguments.last() = withObjectSuffixReplaced(call.objectFile, QStringLiteral(".pcm"));
        call.builder->runCommand(call.directory, arguments, stepOutput);
        arguments[emitObject] = QStringLiteral("-emit-obj");
        arguments.last() = call.objectFile;
    }
    // headerName has no suffix of its own for the compiled form. GCC is given the plain name and
    // looks for the .gch beside it, while Clang is given the .pch file directly.
    if (usesHeader && gcc)
        arguments << QStringLiteral("-include") << headerName << QStringLiteral("-Winvalid-pch");
    else if (usesHeader)
        arguments << QStringLiteral("-include-pch") << headerName + QStringLiteral(".pch");
    else if (buildsHeader && gcc)
        arguments << QStringLiteral("--output-pch") << headerName + QStringLiteral(".gch");
    else if (buildsHeader)
        arguments << QStringLiteral("-emit-pch") << QStringLiteral("-o") << headerName + QStringLiteral(".pch");
    call.builder->runCommand(call.directory, arguments, stepOutput);
    if (buildEnded())
        return;
    if (buildsHeader) {
        call.builder->endStep(element, configuration);
        return;
    }
    // Clang without kept assembly has already written its object or bitcode, so only the listing
    // is left to do.
    if ((gcc || keepAssembly) && !compileAfterFrontEnd(call, assemblyFile))
        return;
    listingStep(call);
    call.builder->endStep(element, configuration);
}

// Takes the assembly file to the object. False means that the build failed or was cancelled, and
// the caller then leaves out the listing and endStep.
bool ZorvikGCCProjectSystem::compileAfterFrontEnd(StepCall &call, const QString &assemblyFile)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const bool gcc = toolchainValue(element, ToolchainOption::CompilerVariant, configuration) == QLatin1String("gcc");
    const bool cpp = call.kind == OutputKind::CompileCpp;
    const bool lto = optionValue(element, GccOption::LinkTimeOptimization, configuration) == yesValue;
    const bool keepAssembly = toolchainValue(element, ToolchainOption::KeepAssembly, configuration) == yesValue && !lto;
    // Clang comes here only when the assembly is to be kept, so it is not deleted.
    if (!gcc) {
        compileAssembleStep(call, assemblyFile, false);
        return !buildEnded();
    }
    // This has to come before the assembler: the tool is given the assembly file, which
    // compileAssembleStep may delete afterwards.
    if (toolchainValue(element, ToolchainOption::GenerateStackSizes, configuration) == yesValue) {
        // Named as the front end writes them: the assembly file's complete
        // base name in the intermediate directory.
        const QString stackUsage = withTrailingSuffix(assemblyFile, QStringLiteral(".asm"), QStringLiteral(".su"));
        // obj/a.asm leads to obj/a.su and from there to obj/a.ci. The second is handed over for
        // C++ only, as the front end is asked for call graph information only there.
        const QString callGraph = withTrailingSuffix(stackUsage, QStringLiteral(".su"), QStringLiteral(".ci"));
        QStringList arguments{
            macros()->expand(MacroMap(), QStringLiteral("$(StudioDir)/bin/addstacksizes$(HostEXE)"), true, true),
            call.commandLinePath(assemblyFile), call.commandLinePath(stackUsage)};
        if (cpp)
            arguments.append(call.commandLinePath(callGraph));
        call.builder->runCommand(call.directory, arguments, QString());
        // The stack usage files share the fate of the assembly: kept with it, otherwise removed
        // even if the tool failed, since the build state is asked only afterwards.
        if (!keepAssembly) {
            cleanFile(call.directory, call.commandLinePath(stackUsage), false, call.builder);
            if (cpp)
                cleanFile(call.directory, call.commandLinePath(callGraph), false, call.builder);
        }
        if (buildEnded())
            return false;
    }
    compileAssembleStep(call, assemblyFile, !keepAssembly);
    if (buildEnded())
        return false;
    // With link time optimization the debug information is copied from the object to a file of its
    // own, a.o giving a.o.debug.o. The object must exist by then, so this follows the assembler
    // and its check.
    if (lto && call.standard("build_debug_information") == yesValue
        && optionValue(element, GccOption::DebuggingLevel, configuration) != QLatin1String("None")) {
        const QStringList arguments{
            macros()->expand(MacroMap(), QStringLiteral("$(StudioDir)/bin/cpltodbg$(HostEXE)"), true, true),
            call.objectFile, call.objectFile + QStringLiteral(".debug.o")};
        // Not waited for: its failure is the builder's to report.
        call.builder->runCommand(call.directory, arguments, QString());
    }
    return true;
}

// Used for the assembly of both compilers; the compiler variant, not the assembler variant of
// assembly files, decides the form of the arguments.
void ZorvikGCCProjectSystem::compileAssembleStep(StepCall &call, const QString &assemblyFile, bool deleteAssembly)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const bool gcc = toolchainValue(element, ToolchainOption::CompilerVariant, configuration) == QLatin1String("gcc");
    QStringList arguments;
    assemblerToolArguments(gcc, element, configuration, arguments);
    arguments += includeDirectoryArgs(element, configuration, call.kind, true, false);
    platform(element, configuration)->appendAssemblerTargetArgs(gcc, element, configuration, arguments);
    arguments << call.commandLinePath(assemblyFile) << QStringLiteral("-o") << call.objectFile;
    // The additional options are stored as one escaped list and are split into separate arguments.
    // They come after the input and output names.
    arguments += splitEscapedList(
        resolvedPropertyValue(element, option(ToolchainOption::CAsmAdditionalOptions), configuration), false);
    if (!gcc && call.standard("build_debug_information") == yesValue)
        arguments.append(QStringLiteral("-dwarf-version=4"));
    assemblerToolPropertyOptions(gcc, element, configuration, arguments);
    call.builder->runCommand(call.directory, arguments, call.outputFile);
    // The deletion does not depend on the assembler's result, so an assembly file that is not to
    // be kept does not outlive a failed step.
    if (deleteAssembly)
        cleanFile(call.directory, call.commandLinePath(assemblyFile), false, call.builder);
}

// Shared by compiled files and by assembly files that Clang assembles. It reads the finished
// object, so it must not be called before that is written.
void ZorvikGCCProjectSystem::listingStep(StepCall &call)
{
    if (call.standard("asm_generate_listing_file") != yesValue)
        return;
    // The listing is the disassembler's standard output, sent to its file by
    // the runner rather than by an argument.
    OutputRedirection listing;
    listing.standardOutput = call.intermediate(QStringLiteral(".lst"));
    // -d disassembles the code sections and -S mixes in the source lines, which objdump can do
    // only where the object carries debug information.
    const QStringList arguments{expandBuildMacros(call.element, QStringLiteral("$(OBJDUMP)"), call.configuration),
                                call.objectFile, QStringLiteral("-d"), QStringLiteral("-S")};
    call.builder->runCommand(call.directory, arguments, QString(), listing);
}
