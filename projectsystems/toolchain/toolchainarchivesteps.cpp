// The archive of a library by the tool chain's own means, and the
// intermediate files that the tool chain's steps keep beside their outputs.

#include "projectsystems/toolchain/toolchainstepcall.h"

#include "project/builder.h"
#include "support/filesystem.h"

#include <QFileInfo>

namespace {

// Builds a static library with the tool chain's own archiver, and names the intermediate files
// that the tool chain's compile, assemble, link and archive steps leave beside their outputs. The
// archive runs as one builder step: old archive removed, member list written, archiver run, list
// removed again. The listing half runs no tool; it repeats the option tests and file suffixes of
// the steps and reports the candidates that exist on disk. Both halves therefore have to change
// together whenever a step gains, loses or renames an intermediate file.
const QString archiveYes = QStringLiteral("Yes");

} // namespace

// The step is opened with beginStep and closed with endStep only when the archiver has run without
// failure or cancellation; each early return leaves it open. The old archive is removed before the
// member list is written, so a failed list leaves no archive behind.
void ZorvikGCCProjectSystem::ownArchiveSteps(StepCall &call, const QStringList &inputs)
{
    if (!call.recordsOnly) {
        const QString outputDirectory = QFileInfo(call.outputFile).absolutePath();
        if (!QFileInfo::exists(outputDirectory))
            makeDirectoryPath(outputDirectory);
    }
    call.builder->beginStep(call.element,
                            QStringLiteral("Archiving '") + QFileInfo(call.outputFile).fileName() + QLatin1Char('\''),
                            call.configuration, 0);
    // ar adds to an existing archive: members of objects removed from the
    // project since would stay.
    cleanFile(call.directory, call.commandLinePath(call.outputFile), true, call.builder);
    // ar reads its operands by position: the archive first, then the members, so the inputs must
    // come after the object file path. In -rcs, r inserts or replaces members, c creates the
    // archive without a notice, and s writes the symbol index a linker searches.
    QStringList arguments{expandBuildMacros(call.element, QStringLiteral("$(AR)"), call.configuration),
                          QStringLiteral("-rcs"), call.objectFile};
    QString indirectFile;
    // Only an explicit "No" puts the inputs on the command line itself. Any other value sends them
    // through a list file passed as @path, which ar expands in place, so a library of many objects
    // does not run into the host's command length limit.
    if (optionValue(call.element, GccOption::LinkerUseIndirectFiles, call.configuration) == QLatin1String("No")) {
        arguments += inputs;
    } else {
        indirectFile = indirectFileName(call.element, call.configuration, call.outputFile,
                                        QStringLiteral("_files.ind"), !call.recordsOnly);
        // An unwritten list would leave an earlier build's to decide the members.
        if (!writeIndirectFile(call.element, call.configuration, indirectFile, inputs, call.builder, false, false)) {
            setBuildFailed();
            return;
        }
        arguments.append(QLatin1Char('@') + call.commandLinePath(indirectFile));
    }
    call.builder->runCommand(call.directory, arguments, call.outputFile);
    if (buildEnded())
        return;
    // An empty name means that no list was written, so there is nothing to remove. After a failed
    // or cancelled archive this point is not reached and the list stays on disk.
    if (!indirectFile.isEmpty()
        && optionValue(call.element, GccOption::LinkerKeepIndirectFiles, call.configuration) == QLatin1String("No"))
        cleanFile(call.directory, call.commandLinePath(indirectFile), false, call.builder);
    call.builder->endStep(call.element, call.configuration);
}

void ZorvikGCCProjectSystem::additionalOutputFiles(ProjectElement *element, const QString &configuration,
                                                   OutputKind kind, const QString &outputFile, QStringList &files)
{
    // The same test as in toolBuildSteps, so that the layer which ran the steps is also the one
    // that names their files.
    if (useExternalGcc(element, configuration) || useCompilerDriver(element, configuration)) {
        GCCProjectSystem::additionalOutputFiles(element, configuration, kind, outputFile, files);
        return;
    }
    ownIntermediateFiles(element, configuration, kind, outputFile, files);
}

void ZorvikGCCProjectSystem::ownIntermediateFiles(ProjectElement *element, const QString &configuration,
                                                  OutputKind kind, const QString &outputFile, QStringList &files)
{
    const auto gccYes = [&](GccOption id) { return optionValue(element, id, configuration) == archiveYes; };
    const auto ownYes = [&](ToolchainOption id) { return toolchainValue(element, id, configuration) == archiveYes; };
    const auto standardYes = [&](const char *key) { return standardValue(element, key, configuration) == archiveYes; };
    // Options may have changed since the last build, so a candidate counts only if it is on disk.
    // Entries already in the list are kept.
    const auto addExisting = [&files](const QString &path) {
        if (QFileInfo::exists(path))
            files.append(path);
    };
    // Named only: no directory is created while the candidates are listed.
    const auto intermediate = [&](const char *suffix) {
        addExisting(intermediateFilePath(element, configuration, outputFile, QLatin1String(suffix), 0));
    };
    const bool lto = gccYes(GccOption::LinkTimeOptimization);
    const bool gcc =
        toolchainValue(element, ToolchainOption::CompilerVariant, configuration) == QLatin1String("gcc");
    const bool preprocessOnly = projectType(element, configuration) == QLatin1String("Preprocess");
    const auto keptIndirectFile = [&] {
        if (gccYes(GccOption::LinkerKeepIndirectFiles))
            addExisting(indirectFileName(element, configuration, outputFile, QStringLiteral("_files.ind"), false));
    };
    switch (kind) {
    case OutputKind::CompileC:
    case OutputKind::CompileCpp:
        // Matches the file that compileAfterFrontEnd splits off after an LTO compile. The suffix
        // follows the whole output name: a.o gives a.o.debug.o.
        if (gcc && lto && standardYes("build_debug_information")
            && optionValue(element, GccOption::DebuggingLevel, configuration) != QLatin1String("None"))
            addExisting(outputFile + QStringLiteral(".debug.o"));
        if (ownYes(ToolchainOption::KeepAssembly) && !lto)
            intermediate(".asm");
        if (!preprocessOnly && ownYes(ToolchainOption::KeepPreprocessorOutput))
            intermediate(kind == OutputKind::CompileC ? "_PP.c" : "_PP.cpp");
        if (standardYes("asm_generate_listing_file"))
            intermediate(".lst");
        if (kind == OutputKind::CompileCpp && gccYes(GccOption::EnableModules)) {
            addExisting(moduleOutputFileName(element, configuration));
            intermediate(".modmap");
        }
        break;
    case OutputKind::Assemble:
        if (!preprocessOnly && ownYes(ToolchainOption::PreprocessAssemblyCode)
            && ownYes(ToolchainOption::KeepPreprocessorOutput))
            intermediate("_PP.s");
        if (standardYes("asm_generate_listing_file"))
            intermediate(".lst");
        break;
    case OutputKind::LinkExecutable: {
        QString script;
        // A linker script that can be located belongs to the project and is not reported. Only
        // when none is found can the .ld file be a generated one, and then it must also have been
        // kept.
        if (!locateLinkerScriptFile(element, configuration, script, nullptr)
            && gccYes(GccOption::KeepLinkerScriptFile))
            intermediate(".ld");
        keptIndirectFile();
        if (lto && ownYes(ToolchainOption::LinkKeepLtoFiles)) {
            for (const char *suffix : {"_link.ind", "_lto.s", "_lto.o"})
                intermediate(suffix);
            if (gcc) {
                for (const char *suffix : {".res", "_lto.ind", "_lto.txt"})
                    intermediate(suffix);
            }
        }
        // The log lies beside the output, not among the intermediate files. Only the last suffix
        // is replaced: app.v1.elf gives app.v1.log.
        if (ownYes(ToolchainOption::LinkerLogFile)) {
            const QFileInfo output(outputFile);
            addExisting(output.path() + QLatin1Char('/') + output.completeBaseName() + QStringLiteral(".log"));
        }
        break;
    }
    case OutputKind::ArchiveLibrary:
        keptIndirectFile();
        break;
    default:
        break;
    }
}
