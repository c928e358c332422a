// The link of an executable by the tool chain's own means: the GNU linker,
// the LLVM linker (ld.lld) or the own ("Varnel") linker, run directly with the
// standard and runtime libraries, an indirect file of the inputs, the
// generated or named linker script, and the commands that follow a link.

#include "projectsystems/toolchain/toolchainstepcall.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "projectsystems/standard/toolpropertyset.h"
#include "settings/macros/escapedlist.h"
#include "support/filesystem.h"
#include "support/path.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString linkStepYes = QStringLiteral("Yes");
const QString linkStepNo = QStringLiteral("No");

// The items of a ';'-separated text, empty ones left out.
QStringList linkStepItems(const QString &text)
{
    // "a;;b" gives "a" and "b", and an empty text gives an empty list. Spaces around an item are
    // kept.
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

// Returns texts of the form name=value; linkCommand() puts --defsym= before them. With the option
// at "No" even the platform's definitions are left out.
QStringList ZorvikGCCProjectSystem::linkerSymbolDefinitions(ProjectElement *element, const QString &configuration)
{
    if (toolchainValue(element, ToolchainOption::LinkSupplyLibraryLinkerSymbols, configuration) == linkStepNo)
        return {};
    QStringList definitions = platform(element, configuration)->linkerSymbolDefinitions(element, configuration);
    // The definitions below refer to the own runtime library, so without it they would name
    // symbols that nothing defines.
    if (useExternalGcc(element, configuration)
        || standardValue(element, "link_include_standard_libraries", configuration) == linkStepNo)
        return definitions;
    // The runtime's formatted I/O reaches the implementation the printf and
    // scanf properties select through these two names.
    definitions << QStringLiteral("__vfprintf=__vfprintf_") + printfLibraryVariant(element, configuration)
                << QStringLiteral("__vfscanf=__vfscanf_") + scanfLibraryVariant(element, configuration);
    const QString dsoHandle = toolchainValue(element, ToolchainOption::LinkDsoHandleValue, configuration);
    // C++ code passes the address of __dso_handle when it registers the destructors of static
    // objects, so a C project does not need it. An empty value adds no definition.
    if (isCppProject(element, configuration) && !dsoHandle.isEmpty())
        definitions.append(QStringLiteral("__dso_handle=") + dsoHandle);
    return definitions;
}

// Appends behind the project's own inputs. It has to run before writeLinkIndirectFile(), which
// moves the whole list into a file.
void ZorvikGCCProjectSystem::appendStandardLibraries(StepCall &call, QStringList &inputs)
{
    if (call.standard("link_include_standard_libraries") != linkStepYes)
        return;
    // Named from the raw directory, so that $(LibExt) and the directory's
    // own macros are expanded together; ".a" never is.
    const QString directory = call.standard("link_standard_libraries_directory");
    // With "lib" as the directory and a $(LibExt) of "_v7", the name "m" gives "lib/libm_v7.a".
    const auto library = [&](const char *name) -> QString {
        return expandBuildMacros(call.element, directory + QLatin1String("/lib") + QLatin1String(name)
                                                   + QLatin1String("$(LibExt)"),
                                 call.configuration)
               + QLatin1String(".a");
    };
    inputs << library("m") << library("c");
    platform(call.element, call.configuration)
        ->appendRuntimeLibraries(call.element, call.configuration, directory, inputs);
    // The test is against "No", so asynchronous tables bring in the unwinder too.
    const bool unwindTables = optionValue(call.element, GccOption::UnwindTables, call.configuration) != linkStepNo;
    if (isCppProject(call.element, call.configuration)) {
        // Exceptions need the unwinder whatever the table setting says, so it is added here and
        // the return keeps it from being named twice. A C++ project without exceptions takes the
        // other support library and then follows the same rule as a C project.
        if (call.standard("cpp_enable_exceptions") == linkStepYes) {
            inputs << library("cxxabi") << library("unwind");
            return;
        }
        inputs.append(library("cxxabi_noexcept"));
    }
    if (unwindTables)
        inputs.append(library("unwind"));
}

// Carries one LinkCall through the steps, and each step relies on what earlier ones stored: the
// inputs, then the indirect file, then the script, then the finished command. A step that returns
// false has dealt with its failure, so the method just stops and nothing is run.
void ZorvikGCCProjectSystem::ownLinkSteps(StepCall &call, const QStringList &inputs, int flags)
{
    LinkCall link;
    link.inputs = inputs;
    link.varnel = toolchainValue(call.element, ToolchainOption::LinkerVariant, call.configuration) == varnelVariant;
    appendStandardLibraries(call, link.inputs);
    // A call that only records the commands must not touch the disk, so no directory is made.
    if (!call.recordsOnly) {
        const QString outputDirectory = QFileInfo(call.outputFile).absolutePath();
        if (!QFileInfo::exists(outputDirectory))
            makeDirectoryPath(outputDirectory);
    }
    const bool lto = optionValue(call.element, GccOption::LinkTimeOptimization, call.configuration) == linkStepYes;
    // Link-time optimisation forces the indirect file even when the option for it is off. When
    // linkTimeOptimization() starts, link.inputs is therefore empty and link.indirectFile names
    // the list.
    if ((optionValue(call.element, GccOption::LinkerUseIndirectFiles, call.configuration) == linkStepYes || lto)
        && !writeLinkIndirectFile(call, link))
        return;
    if (lto && !linkTimeOptimization(call, link))
        return;
    // The script comes first, because linkCommand() writes its name into the command.
    if (!linkerScript(call, link, flags) || !linkCommand(call, link))
        return;
    // The step is opened only once the command is complete, so a failure while building it leaves
    // no open step behind.
    call.builder->beginStep(call.element,
                            QStringLiteral("Linking '") + QFileInfo(call.outputFile).fileName() + QLatin1Char('\''),
                            call.configuration, 0);
    call.builder->runCommand(call.directory, link.arguments, call.outputFile);
    // The commands in afterLink() work on the linked file, which may not exist if the build ended
    // here.
    if (buildEnded())
        return;
    afterLink(call, link);
}

bool ZorvikGCCProjectSystem::writeLinkIndirectFile(StepCall &call, LinkCall &link)
{
    link.indirectFile = indirectFileName(call.element, call.configuration, call.outputFile,
                                         QStringLiteral("_files.ind"), !call.recordsOnly);
    // A file that could not be written would leave an earlier build's list
    // to decide what is linked: the build fails instead.
    if (!writeIndirectFile(call.element, call.configuration, link.indirectFile, link.inputs, call.builder,
                           !link.varnel, false)) {
        setBuildFailed();
        return false;
    }
    // linkCommand() passes both the list and the file. Without clearing the list, objects would be
    // linked twice and their symbols reported as multiply defined.
    link.inputs.clear();
    return true;
}

// A script that can be located is used as it is. Otherwise the Varnel linker gives up, and the
// other linkers get a generated one. scriptFound remembers which case it was, so that afterLink()
// deletes only a generated script.
bool ZorvikGCCProjectSystem::linkerScript(StepCall &call, LinkCall &link, int flags)
{
    link.scriptFound = locateLinkerScriptFile(call.element, call.configuration, link.script, call.builder);
    if (link.scriptFound)
        return true;
    if (link.varnel) {
        // The error gets a step of its own, because the link's step has not been opened yet.
        call.builder->beginStep(call.element, QStringLiteral("Checking Linker Control Files"), call.configuration, 0);
        call.builder->error(QStringLiteral("linker script must be specified"));
        call.builder->endStep(call.element, call.configuration);
        return false;
    }
    link.script = linkerScriptStep(call.element, call.configuration, call.objectFile, call.builder, flags);
    // An empty name is how linkerScriptStep() shows that there is no script to link with.
    return !link.script.isEmpty();
}

// Builds the command from the program onwards in link.arguments, which is cleared first. It needs
// the script and the inputs already settled, and runs nothing itself. False means that the build
// has failed.
bool ZorvikGCCProjectSystem::linkCommand(StepCall &call, LinkCall &link)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const auto gccYes = [&](GccOption id) { return optionValue(element, id, configuration) == linkStepYes; };
    const QString variant = toolchainValue(element, ToolchainOption::LinkerVariant, configuration);
    const bool llvm = variant == QLatin1String("LLVM");
    const bool gnuOrLlvm = !link.varnel;
    QStringList &arguments = link.arguments;
    arguments.clear();

    if (llvm) {
        arguments.append(
            macros()->expand(MacroMap(), QStringLiteral("$(LLD:$(StudioDir)/llvm/bin/ld.lld$(HostEXE))"), true, true));
    } else if (link.varnel) {
        arguments.append(expandBuildMacros(element, QStringLiteral("$(SLINK)"), configuration));
        varnelLinkerArguments(element, configuration, call.objectFile, arguments);
    } else {
        // -X drops temporary local symbols, and --omagic makes the text section writable and stops
        // the page alignment of the data segment.
        arguments << expandBuildMacros(element, QStringLiteral("$(LD)"), configuration) << QStringLiteral("-X")
                  << QStringLiteral("--omagic");
    }
    const QString entryPoint = optionValue(element, GccOption::EntryPoint, configuration);
    // "None" leaves the entry to the script or the linker's default. Otherwise the name is joined
    // to the option: "start" gives -estart.
    if (entryPoint != QLatin1String("None"))
        arguments.append(QStringLiteral("-e") + entryPoint);
    platform(element, configuration)->appendLinkerArgs(element, configuration, arguments);
    if (call.standard("build_quietly") == linkStepYes) {
        if (link.varnel)
            arguments << QStringLiteral("--silent") << QStringLiteral("--list-all-undefineds");
    } else {
        arguments.append(QStringLiteral("-v"));
    }
    // Either property is enough: the project-wide one also covers the linker, and the linker's own
    // works alone.
    if (call.standard("build_treat_warnings_as_errors") == linkStepYes || gccYes(GccOption::LinkerTreatWarningsAsErrors))
        arguments.append(QStringLiteral("--fatal-warnings"));
    if (gnuOrLlvm) {
        if (gccYes(GccOption::LinkerNoWarnOnMismatch))
            arguments.append(QStringLiteral("--no-warn-mismatch"));
        if (gccYes(GccOption::LinkerNoWarnOnRwxSegments))
            arguments.append(QStringLiteral("--no-warn-rwx-segments"));
        if (gccYes(GccOption::LinkerNoWarnOnExecutableStack))
            arguments.append(QStringLiteral("--no-warn-execstack"));
    }
    // A missing options file has been reported; it fails the build, and the
    // link's group is never opened.
    if (!additionalOptionArguments(true, element, configuration, OutputKind::LinkExecutable, arguments,
                                   call.builder))
        setBuildFailed();
    // Looks at the state of the whole build, so a failure recorded earlier stops the link as well.
    // The fixed "gcc" variant in the call above has no effect, because that method adds no tool
    // properties for a link.
    if (isBuildFailed())
        return false;
    if (gnuOrLlvm) {
        if (call.standard("build_remove_unused_symbols") == linkStepYes)
            arguments.append(QStringLiteral("--gc-sections"));
        arguments += propertyValueList(QStringLiteral("-L"), element, option(GccOption::LinkerSearchPath),
                                       configuration, true, false, false);
    }
    arguments.append(QStringLiteral("-T") + call.commandLinePath(link.script));
    QString mapFile;
    // mapFilePath() both decides whether a map is wanted and fills in its name. The Varnel linker
    // is not asked to write one in this way.
    if (gnuOrLlvm && mapFilePath(element, configuration, call.outputFile, mapFile))
        arguments << QStringLiteral("-Map") << call.commandLinePath(mapFile);
    const QStringList definitions =
        linkStepItems(propertyValue(element, baseProperty(QStringLiteral("link_symbol_definitions")), configuration))
        + linkerSymbolDefinitions(element, configuration);
    // A project text of "a=1;b=2" gives --defsym=a=1 and --defsym=b=2, followed by the definitions
    // the tool chain supplies.
    for (const QString &definition : definitions)
        arguments.append(QStringLiteral("--defsym=") + definition);
    // -u enters the name as undefined, which makes the linker take the library member that defines
    // it even if no code refers to it.
    for (const QString &symbol :
         linkStepItems(propertyValue(element, baseProperty(QStringLiteral("linker_keep_symbols")), configuration)))
        arguments.append(QStringLiteral("-u") + symbol);
    arguments << QStringLiteral("-o") << call.commandLinePath(call.outputFile);
    if (gnuOrLlvm) {
        if (gccYes(GccOption::LinkerAllowMultipleDefinition))
            arguments.append(QStringLiteral("--allow-multiple-definition"));
        if (gccYes(GccOption::LinkerEmitRelocations))
            arguments.append(QStringLiteral("--emit-relocs"));
    }
    const QString symbolsFiles = resolvedPropertyValue(element, option(GccOption::LinkerSymbolsFiles), configuration);
    if (!symbolsFiles.isEmpty())
        arguments.append(QStringLiteral("--just-symbols=") + symbolsFiles);
    if (const ToolPropertySet *tools = currentToolPropertySet())
        appendToolPropertyOptions(tools->linkerProperties, element, configuration, arguments,
                                  link.varnel ? QStringLiteral("varnel") : QStringLiteral("gnu"));
    const bool wholeArchive =
        toolchainValue(element, ToolchainOption::LinkerTreatLibrariesAsObjectFiles, configuration) == linkStepYes;
    // A group is searched again until no new symbol is resolved, so libraries may refer to one
    // another in any order. With --whole-archive every member is linked whether needed or not, so
    // no repeated search is required.
    if (gnuOrLlvm)
        arguments.append(wholeArchive ? QStringLiteral("--whole-archive") : QStringLiteral("--start-group"));
    // The direct inputs and the indirect file stand between the opening and closing options, so
    // libraries listed in the file are treated in the same way.
    arguments += link.inputs;
    if (!link.indirectFile.isEmpty())
        arguments.append(QLatin1Char('@') + call.commandLinePath(link.indirectFile));
    if (gnuOrLlvm) {
        // Closing before the -l options matters: system libraries taken whole could bring in
        // clashing or unwanted members.
        arguments.append(wholeArchive ? QStringLiteral("--no-whole-archive") : QStringLiteral("--end-group"));
        // Kept as stored projects expect: the libraries are named only when
        // the search path is the project's own.
        QString searchPath;
        if (explicitPropertyValue(element, option(GccOption::LinkerSearchPath), configuration, searchPath)) {
            for (const QString &library : splitEscapedList(
                     resolvedPropertyValue(element, option(GccOption::LinkerAdditionalSystemLibraries), configuration),
                     false))
                arguments.append(QStringLiteral("-l") + library);
        }
    }
    return true;
}

// Tidies up first, then changes the linked file in place, and converts it last, so the additional
// output file reflects the gap filling, the patch and the stripping.
void ZorvikGCCProjectSystem::afterLink(StepCall &call, const LinkCall &link)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const auto gccValue = [&](GccOption id) { return optionValue(element, id, configuration); };
    const auto run = [&](const QStringList &arguments, const QString &output = QString()) {
        call.builder->runCommand(call.directory, arguments, output);
    };
    // A script of the project's own is kept whatever the option says; only a generated one may be
    // deleted.
    if (!link.scriptFound && gccValue(GccOption::KeepLinkerScriptFile) == linkStepNo)
        cleanFile(call.directory, call.commandLinePath(link.script), false, call.builder);
    if (!link.indirectFile.isEmpty() && gccValue(GccOption::LinkerKeepIndirectFiles) == linkStepNo)
        cleanFile(call.directory, call.commandLinePath(link.indirectFile), false, call.builder);
    if (gccValue(GccOption::LinkTimeOptimization) == linkStepYes
        && toolchainValue(element, ToolchainOption::LinkKeepLtoFiles, configuration) == linkStepNo) {
        // link.removal names further files of the link-time optimisation, deleted only when the
        // project does not keep them.
        for (const QString &file : link.removal)
            cleanFile(call.directory, file, false, call.builder);
    }
    const QString objcopy = expandBuildMacros(element, QStringLiteral("$(OBJCOPY)"), configuration);
    // Only the low byte is a fill pattern; 256 fills with nothing.
    const quint64 gapFill =
        toolchainFillValue(toolchainValue(element, ToolchainOption::LinkerGapFill, configuration)) & 0xffu;
    // The file is both input and output, so objcopy rewrites it in place. A setting of 0x1FF is
    // cut to 0xFF, while 0 skips the command.
    if (gapFill != 0)
        run({objcopy, call.objectFile, call.objectFile, QStringLiteral("--gap-fill"), toolchainFillText(gapFill)});
    addLinkPatchStep(element, configuration, call.outputFile, call.builder);
    const QString strip = expandBuildMacros(element, QStringLiteral("$(STRIP)"), configuration);
    if (gccValue(GccOption::StripSymbols) == linkStepYes)
        run({strip, call.objectFile});
    // -S removes only the debugging information and keeps the symbol table, unlike the plain strip
    // before it.
    if (gccValue(GccOption::LinkerStripDebugInformation) == linkStepYes)
        run({strip, QStringLiteral("-S"), call.objectFile, QStringLiteral("-o"), call.objectFile});
    if (gccValue(GccOption::LinkerPrintMemoryUsage) == linkStepYes) {
        QStringList arguments;
        memoryUsageCommand(element, configuration, call.objectFile, arguments);
        run(arguments);
    }
    const QString format = call.standard("linker_output_format");
    if (format != QLatin1String("None")) {
        const QFileInfo output(call.outputFile);
        // Only the last suffix is replaced: "app.v2.elf" with the format "bin" becomes
        // "app.v2.bin".
        const QString name = output.completeBaseName() + QLatin1Char('.') + format;
        const QString target = output.path() + QLatin1Char('/') + name;
        QStringList arguments{objcopy, call.objectFile,
                              call.absolutePaths ? QFileInfo(target).absoluteFilePath()
                                                 : relativeOrAbsolutePath(call.directory, target)};
        // "bin" and "hex" are file suffixes, for which objcopy has names of its own. Other formats
        // are passed as they are: "srec" gives -Osrec.
        arguments.append(format == QLatin1String("bin")   ? QStringLiteral("-Obinary")
                         : format == QLatin1String("hex") ? QStringLiteral("-Oihex")
                                                          : QStringLiteral("-O") + format);
        const QString fill = toolchainValue(element, ToolchainOption::LinkerAdditionalOutputFileGapFill, configuration);
        // Unlike the gap fill of the linked file, an empty text turns this one off, so an explicit
        // 0 is still passed on.
        if (!fill.isEmpty())
            arguments << QStringLiteral("--gap-fill") << toolchainFillText(toolchainFillValue(fill));
        // The command may name the target relative to its directory, but the builder is told the
        // absolute path of the output.
        run(arguments, output.absolutePath() + QLatin1Char('/') + name);
    }
    // Closes the step that ownLinkSteps() opened, so the commands above are shown as part of the
    // link.
    call.builder->endStep(element, configuration);
}
