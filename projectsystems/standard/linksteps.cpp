// The steps of an executable link and of a library archive: inputs,
// repeated inputs, the outputs of the projects linked in, up-to-date test,
// cleaning, the user's pre- and post-link or post-archive commands, the link
// or archive itself and the deletion of the intermediate directory.

#include "projectsystems/standard/buildstepplanner.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "project/uptodatecheck.h"
#include "projectsystems/standard/toolpropertyset.h"
#include "support/filesystem.h"
#include "support/texthash.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// Returns false when nothing is left to do (up to date, or the step did not begin) and when the
// link cannot go on (a repeated input, an external link not prepared). Returns true once it went
// past the up-to-date test, even when a command then stopped the build, so true does not mean that
// the link succeeded.
bool BuildStepPlanner::link()
{
    QString outputFile;
    QStringList inputs;
    if (!beginLinkingStep(OutputKind::LinkExecutable, outputFile, inputs))
        return false;
    if (hasDuplicateInputs(inputs))
        return false;
    const QStringList dependents = dependentOutputs();
    // Runs after the test for repeated inputs, so an additional input that repeats an object only
    // gives a warning and is left out, while a repeat among the objects themselves ends the link
    // with an error.
    if (m_system.projectType(m_element, m_configuration) == QLatin1String("Executable"))
        checkAdditionalInputs(inputs);

    openChecking();
    QString linkerScript;
    // linkerScript is filled here as a side result and stays empty when no script is located;
    // externalLink later takes its script macros from it.
    const QStringList dependencies = linkDependencies(inputs, dependents, linkerScript);
    // The list itself, not only its files' times: an input taken out, or
    // one added that is older than the output, changes no time.
    const quint64 digest = linkingDigest(OutputKind::LinkExecutable, dependencies);
    QString resolvedOutput;
    FileTime time;
    Builder *reporter = quiet() ? nullptr : m_builder;
    // The order matters: outputCurrent comes first because it is handed resolvedOutput and time,
    // which the later tests read. The chain ends at the first test that fails, so later ones
    // neither run nor report. resolvedOutput is also used below when the chain has failed.
    const bool upToDate =
        outputCurrent(outputFile, true, resolvedOutput, time) && dependenciesCurrent(outputFile, time, dependencies)
        && m_system.propertiesUnchangedSince(m_element, m_configuration, time.dateTime(), OutputKind::LinkExecutable, m_builder,
                                             quiet())
        && m_system.additionalOutputsExist(m_element, m_configuration, resolvedOutput, reporter, false)
        && m_system.mapFileExists(m_element, m_configuration, resolvedOutput, reporter, false)
        && recordCurrent(outputFile, resolvedOutput, digest);
    if (upToDate) {
        reportUpToDate(outputFile);
        return false;
    }
    closeChecking();
    // Comes before cleaning and before any command. Each early return below skips
    // keepRecordAfterSuccess, which is reached only at the very end, so a link that stops halfway
    // never gets that far.
    dropRecord(resolvedOutput, digest);
    // The dependents were already among the dependencies, so a change in one of them leads to a
    // new link even when this property is not "Yes". They join the inputs last, after the
    // project's own objects and the additional files, and that is their place in the link order.
    if (text("link_dependent_projects") == QLatin1String("Yes"))
        inputs += dependents;
    if (has(BuildFlag::Clean))
        m_system.cleanLinkOutputs(m_element, m_configuration, resolvedOutput, m_builder);
    // Tested after the cleaning: Clean with NoBuild only removes outputs, while Clean alone
    // removes them and then links again.
    if (has(BuildFlag::NoBuild))
        return true;

    MacroMap segments;
    segments.insert(QStringLiteral("MemorySegments"), resolved("linker_section_placements_segments"));
    runSingleCommand("linker_pre_build_command", commandMacros(segments), QStringLiteral("Pre-link command "),
                     resolved("linker_pre_build_command_wd"), QString());
    if (stopped())
        return true;
    // The C++ command counts only for a C++ project. A C project with just
    // external_cpp_link_command set goes to toolBuildSteps. externalLink makes the same choice
    // again to pick its key, so the two conditions must change together.
    const bool external = !text("external_link_command").isEmpty()
                          || (m_system.isCppProject(m_element, m_configuration)
                              && !text("external_cpp_link_command").isEmpty());
    if (external) {
        if (!externalLink(outputFile, resolvedOutput, inputs, linkerScript))
            return false;
    } else {
        m_system.toolBuildSteps(m_element, m_configuration, OutputKind::LinkExecutable, outputFile, resolvedOutput,
                                inputs, m_builder, m_flags, quiet(), has(BuildFlag::Clean));
    }
    if (stopped())
        return true;
    // The post-link command runs before the intermediate directory goes, so it can still read the
    // objects there.
    postLink(outputFile, resolvedOutput);
    deleteIntermediateDirectory(resolvedOutput);
    keepRecordAfterSuccess();
    return true;
}

// Follows the order of link(), with fewer tests: the inputs are the only dependencies, without
// linker script, map file or dependent projects, and repeated inputs are not looked for.
bool BuildStepPlanner::archive()
{
    QString outputFile;
    QStringList inputs;
    if (!beginLinkingStep(OutputKind::ArchiveLibrary, outputFile, inputs))
        return false;
    // An empty library is no failure: the reason is reported unless quiet, and the existing output
    // is neither tested nor cleaned.
    if (inputs.isEmpty()) {
        if (!quiet())
            m_builder->outOfDateReason(QStringLiteral("Nothing to archive for '") + name() + QLatin1Char('\''));
        return true;
    }
    openChecking();
    const quint64 digest = linkingDigest(OutputKind::ArchiveLibrary, inputs);
    QString resolvedOutput;
    FileTime time;
    if (outputCurrent(outputFile, true, resolvedOutput, time) && dependenciesCurrent(outputFile, time, inputs)
        && m_system.propertiesUnchangedSince(m_element, m_configuration, time.dateTime(), OutputKind::ArchiveLibrary,
                                             m_builder, quiet())
        && recordCurrent(outputFile, resolvedOutput, digest)) {
        reportUpToDate(outputFile);
        return false;
    }
    closeChecking();
    dropRecord(resolvedOutput, digest);
    if (has(BuildFlag::Clean)) {
        // The list starts with the archive itself, and the additional outputs are added to it, so
        // that one cleaning step takes them all.
        QStringList files{resolvedOutput};
        m_system.additionalOutputFiles(m_element, m_configuration, OutputKind::ArchiveLibrary, resolvedOutput, files);
        cleaningStep(files);
    }
    if (has(BuildFlag::NoBuild))
        return true;

    if (!text("external_archive_command").isEmpty()) {
        MacroMap values;
        ListMacros lists;
        // Must come before splitCommands: it fills the objects macros that the command template
        // may use and writes the objects file the command may read.
        if (!objectsMacros(inputs, values, lists))
            return false;
        values.insert(QStringLiteral("TargetPath"), resolvedOutput);
        values.insert(QStringLiteral("RelTargetPath"), outputFile);
        const QString caption =
            QStringLiteral("Archiving '") + QFileInfo(resolvedOutput).fileName() + QLatin1Char('\'');
        QList<TemplateCommand> commands;
        if (!splitCommands("external_archive_command", QStringLiteral("&&"), commandMacros(values, lists), caption,
                           commands))
            return false;
        m_builder->beginStep(m_element, caption, m_configuration, 0);
        runCommands(commands, m_element->directory(), resolvedOutput);
        m_builder->endStep(m_element, m_configuration);
    } else {
        m_system.toolBuildSteps(m_element, m_configuration, OutputKind::ArchiveLibrary, outputFile, resolvedOutput,
                                inputs, m_builder, m_flags, quiet(), has(BuildFlag::Clean));
    }
    if (stopped())
        return true;
    MacroMap target;
    target.insert(QStringLiteral("TargetPath"), resolvedOutput);
    target.insert(QStringLiteral("RelTargetPath"), outputFile);
    QList<TemplateCommand> postArchive;
    // Without a post-archive command no step is opened, so the build log gets no empty entry.
    if (splitCommands("archive_post_build_command", QStringLiteral("&&"), commandMacros(target),
                      QStringLiteral("Post-archive command "), postArchive)
        && !postArchive.isEmpty()) {
        m_builder->beginStep(m_element, QStringLiteral("Post-archive command "), m_configuration, 0);
        runCommands(postArchive, resolved("archive_post_build_command_wd"), QString());
        m_builder->endStep(m_element, m_configuration);
    }
    if (stopped())
        return true;
    deleteIntermediateDirectory(resolvedOutput);
    keepRecordAfterSuccess();
    return true;
}

// Sorts a copy: the order of the inputs is the order of linking.
bool BuildStepPlanner::hasDuplicateInputs(const QStringList &inputs)
{
    // Most links have none: a table of the names' hashes tells so without
    // sorting them; the sort below names the one reported.
    if (!hasRepeatedText(inputs))
        return false;
    // Equal names become neighbours: b.o, a.o, b.o sorts to a.o, b.o, b.o, and adjacent_find stops
    // at the first b.o. Names are compared as text, so a.o and ./a.o count as two files. Only the
    // first repeated name is reported.
    QStringList sorted = inputs;
    std::sort(sorted.begin(), sorted.end());
    const auto repeated = std::adjacent_find(sorted.cbegin(), sorted.cend());
    if (repeated == sorted.cend())
        return false;
    m_builder->beginStep(m_element, QStringLiteral("Checking For Duplicate Object Files"), m_configuration, 0);
    m_builder->error(QStringLiteral("The object file ") + *repeated
                     + QStringLiteral(" has been supplied more than once"));
    m_builder->endStep(m_element, m_configuration);
    return true;
}

// The list follows the order in which addProjectAndDependencies gives the projects, and link() may
// append it to the inputs as it stands.
QStringList BuildStepPlanner::dependentOutputs()
{
    QList<ProjectElement *> projects;
    m_system.addProjectAndDependencies(m_element, m_configuration, projects);
    QStringList outputs;
    for (ProjectElement *project : std::as_const(projects)) {
        // Only the exact value "No" keeps a project in; an empty value leaves it out just as "Yes"
        // does.
        if (m_system.value(project, QStringLiteral("build_exclude_from_build"), m_configuration)
            != QLatin1String("No"))
            continue;
        const QString type = m_system.value(project, QStringLiteral("project_type"), m_configuration);
        if (type == QLatin1String("Library") || type == QLatin1String("Externally Built Library")) {
            outputs.append(m_system.outputFilePath(OutputKind::ArchiveLibrary, project, m_configuration, true));
        } else if (type == QLatin1String("Object file") || type == QLatin1String("Externally Built Object file")) {
            m_system.collectObjectFiles(project->firstChildElement(), m_configuration, outputs, true, false);
        } else if (type == QLatin1String("Executable") && project != m_element) {
            // The project being linked is skipped above, as its output cannot be its own input.
            // Another executable adds a file only when it has one to link against.
            const QString linkFile = m_system.executableLinkFile(project, m_configuration);
            if (!linkFile.isEmpty())
                outputs.append(linkFile);
        }
    }
    return outputs;
}

void BuildStepPlanner::checkAdditionalInputs(QStringList &inputs)
{
    const QStringList additional = m_system.additionalLinkerInputs(m_element, m_configuration);
    // When only cleaning, nothing will be linked, so a missing or repeated file is no reason for a
    // warning and the list is taken whole.
    if (has(BuildFlag::Clean) && has(BuildFlag::NoBuild)) {
        inputs += additional;
        return;
    }
    // The step is opened by the first warning and closed once at the end, so a list without
    // problems leaves no trace in the log.
    bool stepOpen = false;
    const auto warn = [&](const QString &text) {
        if (!stepOpen)
            m_builder->beginStep(m_element,
                                 QStringLiteral("Checking Additional Linker Inputs '") + name() + QLatin1Char('\''),
                                 m_configuration, 0);
        stepOpen = true;
        m_builder->warning(text);
    };
    // Each file accepted is appended at once, so contains() also finds repeats within the
    // additional list: x.a, x.a adds the first and warns about the second. A missing file is
    // warned about and left out, and the link goes on without it.
    for (const QString &file : additional) {
        if (!QFileInfo::exists(directoryFilePath(m_projectDirectory, file)))
            warn(file + QStringLiteral(" does not exist."));
        else if (inputs.contains(file))
            warn(file + QStringLiteral(" supplied more than once"));
        else
            inputs.append(file);
    }
    if (stepOpen)
        m_builder->endStep(m_element, m_configuration);
}

QStringList BuildStepPlanner::linkDependencies(const QStringList &inputs, const QStringList &dependentOutputs,
                                               QString &linkerScript)
{
    QStringList dependencies = inputs + dependentOutputs;
    if (m_system.locateLinkerScriptFile(m_element, m_configuration, linkerScript, m_builder))
        dependencies.append(linkerScript);
    else
        linkerScript.clear();
    QString file;
    if (m_system.locateMemoryMapFile(m_element, m_configuration, file, nullptr))
        dependencies.append(file);
    // Emptied so that the memory map's path is not carried into the next lookup. A section
    // placement file counts only when there is no linker script.
    file.clear();
    if (linkerScript.isEmpty() && m_system.locateSectionPlacementFile(m_element, m_configuration, file, nullptr))
        dependencies.append(file);
    m_system.addLinkDependencies(m_element, m_configuration, dependencies);
    return dependencies;
}

bool BuildStepPlanner::externalLink(const QString &outputFile, const QString &resolvedOutput,
                                    const QStringList &inputs, const QString &linkerScript)
{
    MacroMap values;
    ListMacros lists;
    if (!objectsMacros(inputs, values, lists))
        return false;
    values.insert(QStringLiteral("TargetPath"), resolvedOutput);
    values.insert(QStringLiteral("RelTargetPath"), outputFile);
    QString mapFile;
    // The map macros exist only when the project has a map file, as the script macros below exist
    // only with a script.
    if (m_system.mapFilePath(m_element, m_configuration, resolvedOutput, mapFile)) {
        mapFile = underProjectDirectory(mapFile);
        values.insert(QStringLiteral("MapPath"), mapFile);
        values.insert(QStringLiteral("RelMapPath"), relativeToElement(mapFile));
    }
    if (!linkerScript.isEmpty()) {
        const QString script = underProjectDirectory(linkerScript);
        values.insert(QStringLiteral("LinkerScriptPath"), script);
        values.insert(QStringLiteral("RelLinkerScriptPath"), relativeToElement(script));
    }
    // The project's own options come first, then one -L per library directory: the option -s and
    // the directory lib give -s, -Llib.
    QStringList linkOptions = expandedList("linker_additional_options");
    for (const QString &directory : m_system.libraryDirectories(m_element, m_configuration))
        linkOptions.append(QStringLiteral("-L") + directory);
    lists.insert(QStringLiteral("LinkOptions"), linkOptions);

    const char *key = m_system.isCppProject(m_element, m_configuration) && !text("external_cpp_link_command").isEmpty()
                          ? "external_cpp_link_command"
                          : "external_link_command";
    const QString caption = QStringLiteral("Linking '") + QFileInfo(resolvedOutput).fileName() + QLatin1Char('\'');
    QList<TemplateCommand> commands;
    if (!splitCommands(key, QString(), commandMacros(values, lists), caption, commands))
        return false;
    // Also protects first() below. The answer is true, so link() goes on to the post-link command.
    if (commands.isEmpty())
        return true;
    TemplateCommand &command = commands.first();
    if (const ToolPropertySet *tools = m_system.currentToolPropertySet())
        m_system.appendToolPropertyOptions(tools->linkerProperties, m_element, m_configuration, command.arguments,
                                           QFileInfo(command.arguments.first()).fileName());
    m_builder->beginStep(m_element, caption, m_configuration, 0);
    m_builder->runCommand(m_element->directory(), command.arguments, resolvedOutput, command.redirection);
    m_builder->endStep(m_element, m_configuration);
    return true;
}

// The objects macros of an external link or archive, writing the objects
// file when the project names one. False when it could not be written.
bool BuildStepPlanner::objectsMacros(const QStringList &inputs, MacroMap &values, ListMacros &lists)
{
    lists.insert(QStringLiteral("Objects"), inputs);
    // The file is optional: without a name the Objects list alone carries the inputs.
    const QString objectsFile = underProjectDirectory(resolved("external_objects_file_name"));
    if (objectsFile.isEmpty())
        return true;
    QByteArray contents;
    // One quoted name per line, in the order of the inputs and in the locale's encoding, so a name
    // with a space such as my b.o stays one entry.
    for (const QString &input : inputs)
        contents += '"' + input.toLocal8Bit() + "\"\n";
    if (!writePlanningFile(objectsFile, contents, QStringLiteral("Writing Objects File '") + name() + QLatin1Char('\'')))
        return false;
    values.insert(QStringLiteral("ObjectsFilePath"), objectsFile);
    values.insert(QStringLiteral("RelObjectsFilePath"), relativeToElement(objectsFile));
    return true;
}

void BuildStepPlanner::postLink(const QString &outputFile, const QString &resolvedOutput)
{
    MacroMap values;
    values.insert(QStringLiteral("TargetPath"), resolvedOutput);
    values.insert(QStringLiteral("RelTargetPath"), outputFile);
    values.insert(QStringLiteral("PostLinkOutputFilePath"), resolved("linker_post_build_command_output_file"));
    values.insert(QStringLiteral("MemorySegments"), resolved("linker_section_placements_segments"));
    const QString caption = QStringLiteral("Post-link command ");
    QList<TemplateCommand> commands;
    if (!splitCommands("linker_post_build_command", QStringLiteral(" && "), commandMacros(values), caption, commands)
        || commands.isEmpty())
        return;
    m_builder->beginStep(m_element, caption, m_configuration, 0);
    // The directory is made first, since the commands are to run in it and it may not exist yet.
    const QString workingDirectory = resolved("linker_post_build_command_wd");
    if (!workingDirectory.isEmpty())
        makeDirectoryPath(workingDirectory);
    // A part that fails ends the list: the next part would work on what the
    // failed one did not make.
    runCommands(commands, workingDirectory, QString());
    m_builder->endStep(m_element, m_configuration);
}

// Opens no step of its own and passes an empty caption. Without a patch command it does nothing.
void BuildStepPlanner::linkPatch(const QString &linkedFile)
{
    MacroMap values;
    values.insert(QStringLiteral("TargetPath"), linkedFile);
    QList<TemplateCommand> commands;
    if (!splitCommands("linker_patch_build_command", QString(), commandMacros(values), QString(), commands)
        || commands.isEmpty())
        return;
    runCommands(commands, resolved("linker_patch_build_command_wd"), QString());
}

void BuildStepPlanner::deleteIntermediateDirectory(const QString &resolvedOutput)
{
    if (text("delete_intermediate_directory") != QLatin1String("Yes"))
        return;
    const QString directory = resolved("build_intermediate_directory");
    m_builder->beginStep(m_element, QStringLiteral("Deleting Intermediate Directory "), m_configuration, 0);
    if (isDangerousDirectory(directory, resolvedOutput)) {
        m_builder->error(QStringLiteral("Refusing to delete the intermediate directory '") + directory
                         + QStringLiteral("': it holds the project or its output"));
        // Nothing was run that could fail here, so the build is marked as failed by hand.
        m_system.setBuildFailed();
    } else {
        // No output file: a failed removal must not take the fresh output with it.
        m_builder->runCommand(m_element->directory(), {QStringLiteral("rm"), QStringLiteral("-fr"), directory},
                              QString());
    }
    m_builder->endStep(m_element, m_configuration);
}

// An empty name, the root, the project directory or one above it, or a
// directory that holds the output.
bool BuildStepPlanner::isDangerousDirectory(const QString &directory, const QString &resolvedOutput) const
{
    if (directory.trimmed().isEmpty())
        return true;
    const QString base = m_element->directory();
    // A relative name is resolved against the directory rm runs in, so the test and the deletion
    // mean the same place. With the base /w/app, obj becomes /w/app/obj and .. becomes /w.
    const QString target = QDir::cleanPath(QDir(base).absoluteFilePath(directory));
    const auto holds = [&target](const QString &path) {
        const QString clean = QDir::cleanPath(path);
        // The slash keeps the match to whole names: /w/obj holds /w/obj/app.elf but not
        // /w/objects/app.elf. A root such as C:/ already ends in one and gets no second.
        return clean == target || clean.startsWith(target.endsWith(QLatin1Char('/')) ? target : target + QLatin1Char('/'));
    };
    if (target == QLatin1String("/") || holds(QDir(base).absolutePath()))
        return true;
    if (!m_projectDirectory.isEmpty() && holds(QDir(m_projectDirectory).absolutePath()))
        return true;
    // With the output /w/app/bin/app.elf, the directory /w/app/bin is refused and /w/app/obj may
    // go.
    return !resolvedOutput.isEmpty() && holds(QDir(base).absoluteFilePath(resolvedOutput));
}
