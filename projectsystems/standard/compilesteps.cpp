// The steps of a C, C++ or assembly file (and of a unity-build folder, whose
// source is its unity file): source check, up-to-date test, cleaning, the
// user's pre- and post-compile commands and the compile itself.

#include "projectsystems/standard/buildstepplanner.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "project/uptodatecheck.h"
#include "support/filesystem.h"
#include "projectsystems/standard/toolpropertyset.h"

#include <QDir>
#include <QFileInfo>

bool BuildStepPlanner::compile(OutputKind kind)
{
    const QString outputFile = beginOutputStep(kind);
    m_element->resolvePaths(m_configuration);
    const QString source = m_element->resolvedFileName();
    const QString absoluteSource = m_system.absolutePath(m_element, m_configuration);
    if (!fileExists(absoluteSource)) {
        m_builder->beginStep(m_element, QStringLiteral("Checking Source File Exists"), m_configuration, 0);
        m_builder->error(absoluteSource + QStringLiteral(" does not exist."));
        m_builder->endStep(m_element, m_configuration);
        if (!has(BuildFlag::IgnoreMissingSource))
            return false;
    }

    QString resolvedOutput;
    bool outputExisted = false;
    const quint64 digest = compileDigest(kind, absoluteSource);
    if (compileUpToDate(kind, outputFile, source, digest, resolvedOutput, outputExisted)) {
        reportUpToDate(outputFile);
        return false;
    }
    closeChecking();
    dropRecord(resolvedOutput, digest);
    if (has(BuildFlag::Clean))
        cleanCompileOutputs(kind, resolvedOutput);
    // The dependency file is written anew by the compile: what the cache
    // holds of it is read again on the next use, and the log's record is
    // made again at the end of the build.
    if (m_system.dependencyCacheEnabled())
        m_system.markDependenciesStale(m_element, m_configuration);
    if (DependencyLog *log = m_system.dependencyLog(m_project, m_configuration, m_builder))
        log->noteCompiled(m_element, outputFile, resolvedOutput);
    if (has(BuildFlag::NoBuild))
        return true;
    clearDamagedDependencyFile(resolvedOutput);

    QStringList inputs{source};
    QList<TemplateCommand> preCompile;
    const CommandTemplateMacros plain = commandMacros(MacroMap());
    if (!splitCommands("compile_pre_build_command", QString(), plain, QStringLiteral("Pre-compile command "),
                       preCompile))
        return true;
    if (!preCompile.isEmpty()) {
        const QString workingDirectory = resolved("compile_pre_build_command_wd");
        QString preOutput = resolved("compile_pre_build_command_output_file_name");
        if (!preOutput.isEmpty())
            preOutput = QDir(workingDirectory).filePath(preOutput);
        m_builder->beginStep(m_element, QStringLiteral("Pre-compile command "), m_configuration, 0);
        runCommands(preCompile, workingDirectory, preOutput);
        m_builder->endStep(m_element, m_configuration);
        if (!preOutput.isEmpty())
            inputs = QStringList{preOutput};
    }
    if (stopped())
        return true;

    const char *external = externalCompileCommand(kind);
    if (external) {
        QList<TemplateCommand> commands;
        const QString caption = kind == OutputKind::Assemble ? QStringLiteral("Assembling '")
                                                             : QStringLiteral("Compiling '");
        if (!splitCommands(external, QString(), compileMacros(kind, outputFile, resolvedOutput),
                           caption + name() + QLatin1Char('\''), commands))
            return true;
        if (!commands.isEmpty()) {
            TemplateCommand &command = commands.first();
            if (const ToolPropertySet *tools = m_system.currentToolPropertySet()) {
                const QString tool = QFileInfo(command.arguments.first()).fileName();
                const auto &ownList = kind == OutputKind::Assemble  ? tools->assemblerProperties
                                      : kind == OutputKind::CompileC ? tools->cCompilerProperties
                                                                     : tools->cppCompilerProperties;
                if (kind != OutputKind::Assemble)
                    m_system.appendToolPropertyOptions(tools->compilerProperties, m_element, m_configuration,
                                                       command.arguments, tool);
                m_system.appendToolPropertyOptions(ownList, m_element, m_configuration, command.arguments, tool);
            }
            m_builder->beginStep(m_element, caption + name() + QLatin1Char('\''), m_configuration, 0);
            m_builder->runCommand(m_element->directory(), command.arguments, resolvedOutput, command.redirection);
            m_builder->endStep(m_element, m_configuration);
        }
    } else {
        m_system.toolBuildSteps(m_element, m_configuration, kind, outputFile, resolvedOutput, inputs, m_builder,
                                m_flags, quiet(), has(BuildFlag::Clean));
    }
    if (kind != OutputKind::Assemble && text("analyze_after_compile") == QLatin1String("Yes"))
        m_system.analyze(m_element, m_configuration, m_builder);
    if (!stopped()) {
        MacroMap values;
        values.insert(QStringLiteral("TargetPath"), resolvedOutput);
        values.insert(QStringLiteral("RelTargetPath"), outputFile);
        runSingleCommand("compile_post_build_command", commandMacros(values), QStringLiteral("Post-compile command "),
                         resolved("compile_post_build_command_wd"), QString());
        keepRecordAfterSuccess();
    }
    return true;
}

bool BuildStepPlanner::compileUpToDate(OutputKind kind, const QString &outputFile, const QString &source,
                                       quint64 digest, QString &resolvedOutput, bool &outputExisted)
{
    openChecking();
    FileTime time;
    outputExisted = outputCurrent(outputFile, true, resolvedOutput, time);
    if (!outputExisted || !dependencyCurrent(outputFile, time, source))
        return false;
    bool damaged = false;
    QStringList recorded = recordedDependencies(outputFile, resolvedOutput, time, damaged);
    // A dependency file that is there but cannot be used says nothing of
    // what the object depends on: the compile runs again and writes it
    // anew. (A step that writes none, its file missing, is judged by its
    // source.)
    if (damaged) {
        if (!quiet())
            m_builder->outOfDateReason(QStringLiteral("The dependency file of '") + outputFile
                                       + QStringLiteral("' is damaged"));
        return false;
    }
    if (recorded.isEmpty())
        recorded.append(m_system.absolutePath(m_element, m_configuration));
    m_system.addForcedIncludeDependencies(m_element, m_configuration, kind, recorded);
    m_system.addMacroFileDependencies(m_element, m_configuration, kind, recorded);
    return dependenciesCurrent(outputFile, time, recorded)
           && m_system.propertiesUnchangedSince(m_element, m_configuration, time.dateTime(), kind, m_builder, quiet())
           && recordCurrent(outputFile, resolvedOutput, digest);
}

// What the dependency log holds for the object while it keeps the logged
// time, else what its dependency file lists (noted for the log).
QStringList BuildStepPlanner::recordedDependencies(const QString &outputFile, const QString &resolvedOutput,
                                                   const FileTime &time, bool &damaged)
{
    damaged = false;
    DependencyLog *log = m_system.dependencyLog(m_project, m_configuration, m_builder);
    QStringList recorded;
    if (log && log->recorded(resolvedOutput, time.nanoseconds, recorded))
        return recorded;
    recorded = m_system.outputDependencies(m_element, m_configuration, outputFile, m_builder, &damaged);
    if (log && !damaged && (!recorded.isEmpty() || log->hasRecord(resolvedOutput)))
        log->noteRead(resolvedOutput, time.nanoseconds, recorded);
    return recorded;
}

// A pipe, a device or a socket (or a link to one) where the compiler writes
// the dependency file would take what it writes (a pipe with no reader
// holding the compile for good), and stay damaged for the next check: it
// goes before the compile runs. A folder there is left for the compiler to
// fail on.
void BuildStepPlanner::clearDamagedDependencyFile(const QString &resolvedOutput)
{
    const QString path = m_system.dependencyFilePath(m_element, m_configuration, resolvedOutput, true, false);
    if (isSpecialFile(path))
        m_builder->deleteFile(path, true);
}

void BuildStepPlanner::cleanCompileOutputs(OutputKind kind, const QString &resolvedOutput)
{
    QStringList files{resolvedOutput,
                      m_system.dependencyFilePath(m_element, m_configuration, resolvedOutput, true, false)};
    m_system.additionalOutputFiles(m_element, m_configuration, kind, resolvedOutput, files);
    cleaningStep(files);
}

// The project's own command for the kind, or null for the tool chain's. A C
// file takes its command only in an externally built project; C++ and
// assembly files take theirs in any project.
const char *BuildStepPlanner::externalCompileCommand(OutputKind kind) const
{
    const char *key = kind == OutputKind::CompileC     ? "external_c_compile_command"
                      : kind == OutputKind::CompileCpp ? "external_cpp_compile_command"
                                                       : "external_assemble_command";
    if (text(key).isEmpty())
        return nullptr;
    if (kind == OutputKind::CompileC
        && !m_system.projectType(m_element, m_configuration).startsWith(QLatin1String("Externally Built")))
        return nullptr;
    return key;
}

CommandTemplateMacros BuildStepPlanner::compileMacros(OutputKind kind, const QString &outputFile,
                                                      const QString &resolvedOutput) const
{
    MacroMap values;
    values.insert(QStringLiteral("TargetPath"), resolvedOutput);
    values.insert(QStringLiteral("RelTargetPath"), outputFile);
    values.insert(QStringLiteral("DependencyPath"),
                  m_system.dependencyFilePath(m_element, m_configuration, resolvedOutput, true, true));
    values.insert(QStringLiteral("RelDependencyPath"),
                  m_system.dependencyFilePath(m_element, m_configuration, resolvedOutput, false, false));
    ListMacros lists;
    lists.insert(QStringLiteral("Defines"),
                 m_system.preprocessorDefinitionArgs(m_element, m_configuration, kind, true, false));
    lists.insert(QStringLiteral("Undefines"),
                 m_system.preprocessorUndefinitionArgs(m_element, m_configuration, kind, true, false));
    lists.insert(QStringLiteral("Includes"),
                 m_system.includeDirectoryArgs(m_element, m_configuration, kind, true, false));
    lists.insert(QStringLiteral("IncludeFiles"), m_system.includeFileArgs(m_element, m_configuration, kind, true, false));
    lists.insert(QStringLiteral("MacroFiles"), m_system.macroFileArgs(m_element, m_configuration, kind, true, false));
    if (kind == OutputKind::Assemble) {
        lists.insert(QStringLiteral("AsmOptions"), expandedList("asm_additional_options"));
    } else {
        lists.insert(QStringLiteral("COptions"), expandedList("c_additional_options"));
        if (kind == OutputKind::CompileC)
            lists.insert(QStringLiteral("COnlyOptions"), expandedList("c_only_additional_options"));
        else
            lists.insert(QStringLiteral("CppOnlyOptions"), expandedList("cpp_only_additional_options"));
    }
    return commandMacros(values, lists);
}
