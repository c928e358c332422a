// The steps of the projects that run the user's own commands: an externally
// built project's clean and build commands, the copies of a Staging project
// and the command of a Combining project.

#include "projectsystems/standard/buildstepplanner.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "project/uptodatecheck.h"
#include "support/filesystem.h"

#include <QDir>

// Runs the clean command, then the build command, for a project element; either is left out when
// its text is empty. A rebuild goes through both, while NoBuild ends after the clean command. With
// NoBuild and no clean command the answer is false.
bool BuildStepPlanner::prebuilt()
{
    if (m_element->kind() != ProjectElement::Project)
        return false;
    const CommandTemplateMacros plain = commandMacros(MacroMap());
    if ((m_rebuild || has(BuildFlag::Clean)) && !text("external_clean_command").isEmpty()) {
        runSingleCommand("external_clean_command", plain, QStringLiteral("Running Clean command ") + name(),
                         m_element->directory(), QString());
        if (has(BuildFlag::NoBuild))
            return true;
    }
    // The clean command's own result is not used; stopped() is what keeps the build command from
    // following it.
    if (stopped() || has(BuildFlag::NoBuild) || text("external_build_command").isEmpty())
        return false;
    return runSingleCommand("external_build_command", plain, QStringLiteral("Running Build command ") + name(),
                            m_element->directory(),
                            m_system.outputFilePath(OutputKind::Prebuilt, m_element, m_configuration, true));
}

bool BuildStepPlanner::stageProject()
{
    // The answer is m_rebuild itself: it stays true when NoBuild suppresses the command, and the
    // command's result does not affect it.
    if (m_rebuild && !has(BuildFlag::NoBuild))
        runSingleCommand("stage_post_build_command", commandMacros(MacroMap()), QStringLiteral("Post-stage command"),
                         resolved("stage_post_build_command_wd"), QString());
    return m_rebuild;
}

bool BuildStepPlanner::stageFile()
{
    const QString outputFile = beginOutputStep(OutputKind::Stage);
    m_element->resolvePaths(m_configuration);
    const QString source = underProjectDirectory(m_element->resolvedFileName());
    openChecking();
    QString resolvedOutput;
    FileTime time;
    const bool existed = namedOutputExists(outputFile, true, resolvedOutput, time);
    // The tests run from left to right and stop at the first that fails, so the time of a missing
    // output is never compared and the properties are examined last.
    if (existed && !m_rebuild && dependencyCurrent(outputFile, time, source)
        && m_system.propertiesUnchangedSince(m_element, m_configuration, time.dateTime(), OutputKind::Stage, m_builder,
                                             quiet())) {
        reportUpToDate(outputFile, QStringLiteral("."));
        return false;
    }
    closeChecking();
    // A clean with NoBuild answers true even when no output existed to remove. Without NoBuild the
    // copy follows the cleaning in the same call.
    if (has(BuildFlag::Clean) && existed)
        cleaningStep({resolvedOutput});
    if (has(BuildFlag::NoBuild))
        return true;
    MacroMap values;
    values.insert(QStringLiteral("StageOutputFilePath"), resolvedOutput);
    return runOutputCommands(QStringLiteral("Copying '") + name() + QLatin1Char('\''), "stage_command",
                             "stage_command_wd", "stage_set_readonly", commandMacros(values), resolvedOutput);
}

bool BuildStepPlanner::combine()
{
    const QString outputFile = beginOutputStep(OutputKind::Combine);
    QStringList inputs;
    m_system.collectCombiningInputs(m_element->firstChildElement(), m_configuration, inputs);
    openChecking();
    QString resolvedOutput;
    FileTime time;
    const bool existed = namedOutputExists(outputFile, false, resolvedOutput, time);
    if (existed && !m_rebuild && dependenciesCurrent(outputFile, time, inputs)
        && m_system.propertiesUnchangedSince(m_element, m_configuration, time.dateTime(), OutputKind::Combine, m_builder,
                                             quiet())) {
        // Dependencies recorded for the output are a second condition, looked up once the inputs
        // and properties pass. An empty list counts as current; a stale one lets control fall
        // through to the combine step.
        const QStringList recorded = m_system.outputDependencies(m_element, m_configuration, resolvedOutput, m_builder);
        if (recorded.isEmpty() || dependenciesCurrent(outputFile, time, recorded)) {
            reportUpToDate(outputFile);
            return false;
        }
    }
    closeChecking();
    if (has(BuildFlag::Clean) && existed)
        cleaningStep({resolvedOutput});
    if (has(BuildFlag::NoBuild))
        return true;
    MacroMap values;
    values.insert(QStringLiteral("CombiningOutputFilePath"), resolvedOutput);
    ListMacros lists;
    // The inputs go in as a list macro, apart from the single-valued output path.
    lists.insert(QStringLiteral("CombiningRelInputPaths"), inputs);
    return runOutputCommands(QStringLiteral("Combining '") + name() + QLatin1Char('\''), "combine_command",
                             "combine_command_wd", "combine_set_readonly", commandMacros(values, lists),
                             resolvedOutput);
}

// The copy or combine step: its command list, then the read-only choice
// once every part was issued. False when the command was empty.
bool BuildStepPlanner::runOutputCommands(const QString &caption, const char *commandKey, const char *directoryKey,
                                         const char *readOnlyKey, const CommandTemplateMacros &macros,
                                         const QString &resolvedOutput)
{
    // Each return below has its own endStep(), which an added exit needs as well.
    m_builder->beginStep(m_element, caption, m_configuration, 0);
    const QString workingDirectory = resolved(directoryKey);
    if (!workingDirectory.isEmpty())
        makeDirectoryPath(workingDirectory);
    QList<TemplateCommand> commands;
    // A command list that cannot be split answers true, the same as one that was run; false is
    // kept for a list with nothing in it.
    if (!splitCommands(commandKey, QStringLiteral("&&"), macros, QString(), commands)) {
        m_builder->endStep(m_element, m_configuration);
        return true;
    }
    if (commands.isEmpty()) {
        if (!quiet())
            m_builder->message(QStringLiteral("nothing to do"));
        m_builder->endStep(m_element, m_configuration);
        return false;
    }
    runCommands(commands, workingDirectory, resolvedOutput);
    // The mode changes after the commands because they write the output; a file made read-only
    // first could refuse them. Nothing is issued once the build stopped or when there is no output
    // path.
    if (!stopped() && !resolvedOutput.isEmpty())
        setReadOnly(readOnlyKey, workingDirectory, resolvedOutput);
    m_builder->endStep(m_element, m_configuration);
    return true;
}

void BuildStepPlanner::setReadOnly(const char *key, const QString &workingDirectory, const QString &resolvedOutput)
{
    const QString choice = text(key);
    if (choice == QLatin1String("Don't"))
        return;
    // A choice other than "Yes" and "Don't", an empty one included, makes the file writable: "Yes"
    // issues chmod -w on the output, "No" chmod +w.
    const QString mode = choice == QLatin1String("Yes") ? QStringLiteral("-w") : QStringLiteral("+w");
    m_builder->runCommand(workingDirectory, {QStringLiteral("chmod"), mode, resolvedOutput}, resolvedOutput);
}
