// The link of an executable and the archive of a library through the GCC or
// Clang driver and the binutils, with their indirect (response) files and
// the commands that follow a link.

#include "projectsystems/gcc/gccprojectsystem.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "settings/macros/escapedlist.h"
#include "support/memoryrange.h"
#include "support/path.h"
#include "support/installation.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString linkYes = QStringLiteral("Yes");
const QString linkNo = QStringLiteral("No");

// An entry of an indirect file: between double quotes, with backslashes
// doubled and double quotes escaped, which the driver, ld and ar all read
// back as the path.
QString quotedIndirectEntry(const QString &path)
{
    QString quoted = path;
    // Backslashes must be doubled before quotes are escaped: a"b becomes a\"b. The other way
    // round, the backslash added for the quote would itself be doubled, giving a\\"b, where the
    // quote ends the entry early.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// Asked after a command has run, so that a failed or cancelled build starts no further commands
// that depend on its result.
bool GCCProjectSystem::stopped()
{
    return isBuildFailed() || isBuildCancelled();
}

// Builds one driver command line, runs it and hands over to linkFollowUpSteps. The driver writes
// to objectFile, while outputFile names the step and is what the map and indirect file paths are
// derived from. The order of the arguments matters to the linker, so a new option has to be placed
// with care around the inputs.
void GCCProjectSystem::linkSteps(ProjectElement *element, const QString &configuration, const QString &objectFile,
                                 const QString &outputFile, const QStringList &inputs, Builder *builder, int flags)
{
    const QString directory = elementDirectory(element);
    const auto raw = [&](GccOption id) { return optionValue(element, id, configuration); };
    const auto standard = [&](const char *key) { return standardValue(element, key, configuration); };

    QString script;
    // Remembers that the script was made here. linkFollowUpSteps may delete a generated script,
    // but must not be given one that belongs to the project.
    bool generated = false;
    // The order of the tests matters: a host build looks for no script at all, and generation is
    // considered only after the search for the project's own script has found none.
    if (!isHostProjectSystem() && !locateLinkerScriptFile(element, configuration, script, builder)
        && raw(GccOption::GenerateLinkerScript) == linkYes) {
        script = linkerScriptStep(element, configuration, objectFile, builder, flags);
        generated = true;
        if (script.isEmpty())
            return;
    }

    QStringList arguments;
    if (isCppProject(element, configuration)) {
        arguments.append(expandBuildMacros(element, QStringLiteral("$(GPLUSPLUS)"), configuration));
        clangDriverArguments(element, configuration, arguments);
        const QString exceptions = standard("cpp_enable_exceptions");
        // A value other than Yes or No adds no switch and leaves the choice to the driver's
        // default; the same goes for RTTI below.
        if (exceptions == linkYes || exceptions == linkNo)
            arguments.append(exceptions == linkYes ? QStringLiteral("-fexceptions") : QStringLiteral("-fno-exceptions"));
        const QString rtti = standard("cpp_enable_rtti");
        if (rtti == linkYes || rtti == linkNo)
            arguments.append(rtti == linkYes ? QStringLiteral("-frtti") : QStringLiteral("-fno-rtti"));
    } else {
        arguments.append(expandBuildMacros(element, QStringLiteral("$(GCC)"), configuration));
        clangDriverArguments(element, configuration, arguments);
    }
    if (standard("build_quietly") != linkYes)
        arguments.append(QStringLiteral("-v"));
    if (standard("build_debug_information") == linkYes)
        arguments.append(QStringLiteral("-g"));
    if (raw(GccOption::LinkerNoStartFiles) == linkYes)
        arguments.append(QStringLiteral("-nostartfiles"));
    if (standard("link_include_standard_libraries") == linkNo)
        arguments.append(QStringLiteral("-nodefaultlibs"));
    shortTypeArguments(element, configuration, arguments);
    if (raw(GccOption::LinkTimeOptimization) == linkYes)
        arguments.append(QStringLiteral("-flto"));
    if (standard("build_treat_warnings_as_errors") == linkYes
        || raw(GccOption::LinkerTreatWarningsAsErrors) == linkYes)
        arguments.append(QStringLiteral("-Wl,--fatal-warnings"));
    // Switches that are added on Yes and have no opposite form; another one of this kind needs
    // just a new entry here.
    const std::pair<GccOption, const char *> switches[] = {
        {GccOption::LinkerNoWarnOnMismatch, "-Wl,--no-warn-mismatch"},
        {GccOption::LinkerNoWarnOnRwxSegments, "-Wl,--no-warn-rwx-segments"},
        {GccOption::LinkerNoWarnOnExecutableStack, "-Wl,--no-warn-execstack"},
        {GccOption::LinkerNoEnumSizeWarning, "-Wl,--no-enum-size-warning"},
        {GccOption::LinkerNoWcharSizeWarning, "-Wl,--no-wchar-size-warning"},
        {GccOption::LinkerAllowMultipleDefinition, "-Wl,--allow-multiple-definition"},
        {GccOption::LinkerEmitRelocations, "-Wl,--emit-relocs"},
    };
    for (const auto &[id, text] : switches) {
        if (raw(id) == linkYes)
            arguments.append(QLatin1String(text));
    }
    // addLinkDependencies reports the same file, so a change to it also makes the link out of
    // date.
    const QString symbolsFiles = resolvedPropertyValue(element, option(GccOption::LinkerSymbolsFiles), configuration);
    if (!symbolsFiles.isEmpty())
        arguments.append(QStringLiteral("-Wl,--just-symbols=") + symbolsFiles);
    QString explicitValue;
    // The value None drops the switch altogether. A value such as Reset_Handler gives
    // -Wl,-eReset_Handler, with no space between the switch and the symbol.
    if (propertyValueIfSet(element, option(GccOption::EntryPoint), configuration, explicitValue)
        && explicitValue != QLatin1String("None"))
        arguments.append(QStringLiteral("-Wl,-e") + explicitValue);
    if (propertyValueIfSet(element, baseProperty(QStringLiteral("link_symbol_definitions")), configuration,
                           explicitValue)) {
        // Empty parts are skipped, so A=1;;B=2 gives two --defsym arguments and none without a
        // definition.
        for (const QString &definition : explicitValue.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            arguments.append(QStringLiteral("-Wl,--defsym=") + definition);
        for (const QString &definition : linkerSymbolDefinitions(element, configuration))
            arguments.append(QStringLiteral("-Wl,--defsym=") + definition);
    }
    if (propertyValueIfSet(element, baseProperty(QStringLiteral("linker_keep_symbols")), configuration,
                           explicitValue)) {
        // The -u switch makes the linker treat the symbol as undefined from the start. That pulls
        // in the archive member defining it and keeps its section when --gc-sections is on.
        for (const QString &symbol : explicitValue.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            arguments.append(QStringLiteral("-Wl,-u") + symbol);
    }
    const QString removeUnused = standard("build_remove_unused_symbols");
    if (removeUnused == linkYes)
        arguments.append(QStringLiteral("-Wl,--gc-sections"));
    else if (removeUnused == linkNo)
        arguments.append(QStringLiteral("-Wl,--no-gc-sections"));
    arguments += propertyValueList(QStringLiteral("-L"), element, option(GccOption::LinkerSearchPath),
                                   configuration, true, false, false);
    QString mapFile;
    // The command runs in the element's directory, so the map path is written relative to that
    // where possible.
    if (mapFilePath(element, configuration, outputFile, mapFile))
        arguments.append(QStringLiteral("-Wl,-Map,") + relativeOrAbsolutePath(directory, mapFile));
    // Within a group the linker searches the archives again until no new undefined symbol can be
    // resolved, which lets libraries refer to each other in a circle. The inputs therefore have to
    // be added between the two markers.
    const bool group = raw(GccOption::LinkerRequiresStartGroup) == linkYes;
    if (group)
        arguments.append(QStringLiteral("-Wl,--start-group"));
    QString indirectFile;
    // On false the build has already been marked as failed. No step is open yet at this point, so
    // there is none to end.
    if (!inputsArguments(element, configuration, outputFile, inputs, builder, true, arguments, indirectFile))
        return;
    if (group)
        arguments.append(QStringLiteral("-Wl,--end-group"));
    arguments += splitEscapedList(
        resolvedPropertyValue(element, baseProperty(QStringLiteral("linker_additional_options")), configuration),
        false);
    arguments << QStringLiteral("-o") << objectFile;
    if (!driverArguments(element, configuration, OutputKind::LinkExecutable, objectFile, arguments, builder))
        return;
    if (!script.isEmpty())
        arguments.append(QStringLiteral("-T") + script);
    // These come after the inputs because the linker searches an archive for symbols still
    // undefined when it reaches it; ahead of the objects that need them, the libraries could go
    // unused. An entry m becomes -lm.
    for (const QString &library :
         splitEscapedList(resolvedPropertyValue(element, option(GccOption::LinkerAdditionalSystemLibraries),
                                                configuration),
                          false))
        arguments.append(QStringLiteral("-l") + library);

    // The step opened here is ended by linkFollowUpSteps, so that the commands following the link
    // count as part of it.
    builder->beginStep(element, QStringLiteral("Linking '") + QFileInfo(outputFile).fileName() + QLatin1Char('\''),
                       configuration, 0);
    builder->runCommand(directory, arguments, outputFile);
    if (stopped())
        return;
    linkFollowUpSteps(element, configuration, objectFile, outputFile, generated ? script : QString(), indirectFile,
                      builder);
}

// Runs inside the step linkSteps opened, and ends it. Temporary files go first, then the output is
// patched, its symbols are extracted, it is stripped, measured and converted. Stripping has to
// wait for the extraction, which reads the symbols that stripping removes, and the conversion
// takes the file as the earlier commands left it.
void GCCProjectSystem::linkFollowUpSteps(ProjectElement *element, const QString &configuration,
                                         const QString &objectFile, const QString &outputFile,
                                         const QString &generatedScript, const QString &indirectFile,
                                         Builder *builder)
{
    const QString directory = elementDirectory(element);
    const auto raw = [&](GccOption id) { return optionValue(element, id, configuration); };
    const auto run = [&](const QStringList &arguments, const QString &output = QString()) {
        builder->runCommand(directory, arguments, output);
    };
    // Deleting the script means that the next link finds none and generates it again. The path is
    // empty when the script was the project's own, so that one is left alone.
    if (!generatedScript.isEmpty() && raw(GccOption::KeepLinkerScriptFile) == linkNo)
        cleanFile(directory, generatedScript, false, builder);
    // Empty when the inputs were passed directly on the command line, in which case there is
    // nothing to delete.
    if (!indirectFile.isEmpty() && raw(GccOption::LinkerKeepIndirectFiles) == linkNo)
        cleanFile(directory, indirectFile, false, builder);
    const bool breakpad = raw(GccOption::LinkerGenerateBreakpadSymbols) == linkYes;
    addLinkPatchStep(element, configuration, outputFile, builder);
    if (!stopped() && breakpad) {
        const QString symbolsDirectory =
            expandBuildMacros(element, optionValue(element, GccOption::LinkerBreakpadSymbolsDirectory, configuration),
                              configuration);
        // Without a directory to put them in, no symbols are extracted, even with the option on.
        if (!symbolsDirectory.isEmpty())
            run({installDirectory().toString() + QStringLiteral("/bin/mksyms"), QStringLiteral("-extract-symbols-to-dir"),
                 objectFile, symbolsDirectory});
    }
    const QString strip = expandBuildMacros(element, QStringLiteral("$(STRIP)"), configuration);
    if (!stopped() && raw(GccOption::StripSymbols) == linkYes)
        run({strip, objectFile});
    // Here -S removes just the debugging information, while the plain strip above removes the
    // symbols as well. The two options are independent, and with both on both commands run.
    if (!stopped() && raw(GccOption::LinkerStripDebugInformation) == linkYes)
        run({strip, QStringLiteral("-S"), objectFile});
    if (raw(GccOption::LinkerPrintMemoryUsage) == linkYes) {
        QStringList arguments;
        memoryUsageCommand(element, configuration, objectFile, arguments);
        run(arguments);
    }
    const QString format = standardValue(element, "linker_output_format", configuration);
    if (format != QLatin1String("None")) {
        const QFileInfo output(outputFile);
        // Only the last suffix is replaced: for app.v1.elf and the format hex the result is
        // app.v1.hex, made with -Oihex. The formats bin and hex need translating to objcopy's
        // names; another one, such as srec, is passed on as it is, giving -Osrec.
        const QString name = output.completeBaseName() + QLatin1Char('.') + format;
        const QString formatOption = format == QLatin1String("bin")   ? QStringLiteral("-Obinary")
                                     : format == QLatin1String("hex") ? QStringLiteral("-Oihex")
                                                                      : QStringLiteral("-O") + format;
        run({expandBuildMacros(element, QStringLiteral("$(OBJCOPY)"), configuration), objectFile,
             output.path() + QLatin1Char('/') + name, formatOption},
            output.absolutePath() + QLatin1Char('/') + name);
    }
    builder->endStep(element, configuration);
}

// Appends the segments as one comma-separated argument of name, start and size in hexadecimal. A
// segment FLASH at 0x8000000 of 0x100000 bytes gives FLASH,0x8000000,0x100000.
void GCCProjectSystem::memoryUsageCommand(ProjectElement *element, const QString &configuration,
                                          const QString &objectFile, QStringList &arguments)
{
    arguments << expandBuildMacros(element, QStringLiteral("$(StudioDir)/bin/elfdwarfdump"), configuration)
              << objectFile << QStringLiteral("-memory-usage");
    MemoryRangeList segments;
    memorySegments(element, configuration, false, segments);
    std::vector<MemoryRange> sorted(segments.begin(), segments.end());
    // A strict weak order, so that nested and same-start segments come out
    // the same every time; of segments sharing a start the last is listed.
    std::stable_sort(sorted.begin(), sorted.end(), [](const MemoryRange &a, const MemoryRange &b) {
        return a.low() != b.low() ? a.low() < b.low() : a.high() < b.high();
    });
    QStringList entries;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const MemoryRange &segment = sorted[i];
        // With equal starts the sort puts the higher end last, so the widest is listed: of 0x0 to
        // 0xff and 0x0 to 0xfff, the first is skipped. The bound is tested first so that the last
        // segment is not compared with one past the end.
        if (i + 1 < sorted.size() && sorted[i + 1].low() == segment.low())
            continue;
        entries << QString::fromUtf8(segment.name()) << QStringLiteral("0x") + QString::number(segment.low(), 16)
                << QStringLiteral("0x") + QString::number(segment.size(), 16);
    }
    arguments.append(entries.join(QLatin1Char(',')));
}

// Unlike linkSteps, opens its step before the inputs are prepared, so that the removal of the old
// archive belongs to it.
void GCCProjectSystem::archiveSteps(ProjectElement *element, const QString &configuration,
                                    const QString &objectFile, const QString &outputFile, const QStringList &inputs,
                                    Builder *builder)
{
    const QString directory = elementDirectory(element);
    builder->beginStep(element, QStringLiteral("Archiving '") + QFileInfo(outputFile).fileName() + QLatin1Char('\''),
                       configuration, 0);
    // The r operation of ar adds to an archive that already exists, so objects since taken out of
    // the project would stay in the library if the old file were kept.
    cleanFile(directory, outputFile, true, builder);
    // The archive has to come straight after the operation, as ar takes the names following it for
    // members; the inputs are therefore added later.
    QStringList arguments{expandBuildMacros(element, QStringLiteral("$(AR)"), configuration), QStringLiteral("-rcs"),
                          objectFile};
    QString indirectFile;
    if (!inputsArguments(element, configuration, outputFile, inputs, builder, false, arguments, indirectFile))
        return;
    builder->runCommand(directory, arguments, outputFile);
    if (stopped())
        return;
    if (usesRanlib(element, configuration))
        builder->runCommand(directory, {expandBuildMacros(element, QStringLiteral("$(RANLIB)"), configuration), objectFile},
                            QString());
    if (!indirectFile.isEmpty() && optionValue(element, GccOption::LinkerKeepIndirectFiles, configuration) == linkNo)
        cleanFile(directory, indirectFile, false, builder);
    builder->endStep(element, configuration);
}

// Adds the inputs themselves when indirect files are turned off, otherwise a single @file argument
// naming a file that lists them. In the first case indirectFile is left as the caller passed it,
// and both callers rely on it staying empty to know that there is nothing to delete.
bool GCCProjectSystem::inputsArguments(ProjectElement *element, const QString &configuration,
                                       const QString &outputFile, const QStringList &inputs, Builder *builder,
                                       bool link, QStringList &arguments, QString &indirectFile)
{
    if (optionValue(element, GccOption::LinkerUseIndirectFiles, configuration) == linkNo) {
        arguments += inputs;
        return true;
    }
    indirectFile = indirectFileName(element, configuration, outputFile, QStringLiteral(".ind"), true);
    // A file that could not be written would leave an earlier build's list
    // in place to decide the inputs: the build fails instead.
    if (!writeIndirectFile(element, configuration, indirectFile, inputs, builder, link, link)) {
        setBuildFailed();
        return false;
    }
    // The reader resolves the name from the directory the command runs in, which both callers set
    // to the element's directory.
    arguments.append(QLatin1Char('@') + relativeOrAbsolutePath(elementDirectory(element), indirectFile));
    return true;
}

// With no name set, the file goes among the intermediate files and takes the suffix. A relative
// name such as lists/link.ind is placed under the enclosing project's directory, and an absolute
// one is used as it is. The suffix and createDirectory matter in the first case alone.
// additionalOutputFiles passes false, since listing files should create nothing.
QString GCCProjectSystem::indirectFileName(ProjectElement *element, const QString &configuration,
                                           const QString &outputFile, const QString &suffix, bool createDirectory)
{
    const QString name = resolvedPropertyValue(element, option(GccOption::LinkerIndirectFileName), configuration);
    if (name.isEmpty())
        return intermediateFilePath(element, configuration, outputFile, suffix, createDirectory ? 1 : 0);
    if (QFileInfo(name).isRelative())
        return elementDirectory(enclosingProject(element)) + QLatin1Char('/') + name;
    return name;
}

// Returns whether the file was written. The linker form of the markers, with -Wl, is for a file
// read by the driver; archives ask for no markers at all.
bool GCCProjectSystem::writeIndirectFile(ProjectElement *element, const QString &configuration,
                                         const QString &path, const QStringList &inputs, Builder *builder,
                                         bool wholeArchive, bool driverForm)
{
    QStringList wholeArchiveInputs;
    if (wholeArchive)
        wholeArchiveInputs = splitEscapedList(
            resolvedPropertyValue(element, option(GccOption::LinkerWholeArchive), configuration), false);
    // A marker's text ends in its own line feed, so each marker line is
    // followed by an empty one.
    const QString start = driverForm ? QStringLiteral("-Wl,--whole-archive\n") : QStringLiteral("--whole-archive\n");
    const QString end =
        driverForm ? QStringLiteral("-Wl,--no-whole-archive\n") : QStringLiteral("--no-whole-archive\n");
    QStringList lines;
    for (const QString &input : inputs) {
        // The whole text has to match, including case: an entry libfoo.a does not wrap the input
        // out/libfoo.a.
        const bool wrapped = wholeArchiveInputs.contains(input);
        if (wrapped)
            lines.append(start);
        lines.append(quotedIndirectEntry(input));
        // Each wrapped input is closed at once, so that whole-archive does not carry over to the
        // inputs after it.
        if (wrapped)
            lines.append(end);
    }
    return builder->writeTextFile(path, lines);
}
