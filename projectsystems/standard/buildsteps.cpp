// The build steps of an element: the frame every output kind shares (the
// walk over the children, unity builds, checking and cleaning steps, command
// lists), and the two helpers tool chains call from their link steps.

#include "projectsystems/standard/buildstepplanner.h"

#include "project/builder.h"
#include "project/projectelement.h"
#include "project/uptodatecheck.h"
#include "support/atomicfile.h"
#include "support/path.h"

#include <QDir>
#include <QFileInfo>

// The build steps are still to come: nothing would be built.
bool StandardProjectSystem::buildSteps(ProjectElement *element, const QString &configuration, Builder *builder,
                                       Idler *idler, int flags)
{
    // run() and the steps it starts use all three without testing them, so a call lacking one ends
    // here and answers false.
    if (!element || !builder || !idler)
        return false;
    return BuildStepPlanner(*this, element, configuration, builder, idler, flags).run();
}

// For a tool chain's link step: runs linker_patch_build_command on the
// linked file inside the open step (nothing once the build failed or was
// cancelled, or when the command expands to nothing).
void StandardProjectSystem::addLinkPatchStep(ProjectElement *element, const QString &configuration,
                                             const QString &linkedFile, Builder *builder)
{
    if (!element || !builder || isBuildCancelled() || isBuildFailed())
        return;
    // No idler: the patch is part of the caller's step, not one of its own.
    BuildStepPlanner(*this, element, configuration, builder, nullptr, 0).linkPatch(linkedFile);
}

// Deletes the file through the builder; a relative name is taken in the
// directory.
void StandardProjectSystem::cleanFile(const QString &directory, const QString &fileName, bool quiet,
                                      Builder *builder)
{
    if (!builder)
        return;
    // With the directory /p, the name out/a.o becomes /p/out/a.o, while /tmp/a.o goes to the
    // builder unchanged.
    builder->deleteFile(QDir::isRelativePath(fileName) ? directory + QLatin1Char('/') + fileName : fileName, quiet);
}

// Only stores its arguments. The project, its directory and the rebuild mark still have their
// defaults here; run() fills them in before any step of its own reads them.
BuildStepPlanner::BuildStepPlanner(StandardProjectSystem &system, ProjectElement *element,
                                   const QString &configuration, Builder *builder, Idler *idler, int flags)
    : m_system(system), m_element(element), m_configuration(configuration), m_builder(builder), m_idler(idler),
      m_flags(flags)
{
}

// The words cc, an empty one and -c become cc and -c; a command of one empty word disappears. Each
// command left has at least one argument, which compile() relies on when it takes the first as the
// tool. The words must go before the commands are tested, or a command of empty words would stay.
QList<TemplateCommand> BuildStepPlanner::withoutEmptyWords(QList<TemplateCommand> commands)
{
    for (TemplateCommand &command : commands)
        command.arguments.removeAll(QString());
    commands.removeIf([](const TemplateCommand &command) { return command.arguments.isEmpty(); });
    return commands;
}

// The answer travels up the tree: the parent's buildChildren() collects it, and a true there sets
// the parent's own rebuild mark. It tells that this element did or needs work, not that the work
// succeeded; failure is kept in the project system and read through stopped().
bool BuildStepPlanner::run()
{
    if (m_element->kind() == ProjectElement::Configuration)
        return false;
    m_idler->idle();
    m_system.selectToolProperties(m_element, m_configuration);
    m_project = m_system.enclosingProject(m_element);
    m_projectDirectory = m_project ? m_project->directory() : QString();
    // This is only the starting value. A child that answers true sets the mark later, and from
    // then on outputCurrent() is false for this element however new its output is.
    m_rebuild = has(BuildFlag::Rebuild) || m_system.value(m_element, StandardProjectSystem::HotKey::BuildAlwaysRebuild, m_configuration) == QLatin1String("Yes");

    bool unity = false;
    if (m_system.isUnityBuildFolder(m_element, m_configuration, has(BuildFlag::NoUnityBuild) ? 1 : 0)) {
        unity = true;
        if (!unityBuild())
            return true; // cleaned only
    }
    const OutputKind kind = m_system.buildOutputKind(m_element, m_configuration);
    // A unity folder has already sent its excluded files through buildChildren(), and the joined
    // ones are compiled as part of the unity file, so walking its children here would build both a
    // second time.
    if (!unity && !has(BuildFlag::NoRecurse) && kind != OutputKind::Prebuilt) {
        QList<ProjectElement *> children;
        for (XMLNode *node = m_element->firstChild(); node; node = node->nextSibling()) {
            if (ProjectElement *child = asProjectElement(node))
                children.append(child);
        }
        if (buildChildren(children))
            m_rebuild = true;
    }
    // Children that failed or were cancelled end the element here, before it makes an output from
    // what they left behind.
    if (stopped())
        return false;
    // Analysis takes the place of the output steps. Since beginOutputStep() is not reached on this
    // path, the step is counted here, and only for the C and C++ kinds.
    if (has(BuildFlag::Analyze)) {
        if (kind == OutputKind::CompileC || kind == OutputKind::CompileCpp) {
            m_idler->stepDone(m_element, m_configuration);
            m_system.analyze(m_element, m_configuration, m_builder);
        }
        return true;
    }
    return stepsOfKind(kind);
}

// Each child goes back through buildSteps() and so gets its own planner. The flags are handed on
// as they are, but this planner's rebuild mark is not: it works upwards, from child to parent.
bool BuildStepPlanner::buildChildren(const QList<ProjectElement *> &children)
{
    bool any = false;
    for (ProjectElement *child : children) {
        // Tested before each child, so the siblings after a failed one are not started. Children
        // that answered true before the stop still count in the result.
        if (m_system.isBuildCancelled() || m_system.isBuildFailed())
            break;
        if (m_system.buildSteps(child, m_configuration, m_builder, m_idler, m_flags))
            any = true;
    }
    return any;
}

bool BuildStepPlanner::stepsOfKind(OutputKind kind)
{
    switch (kind) {
    case OutputKind::None:
        // A folder makes nothing itself but must pass on the news from below. When a.c in a folder
        // of a project is compiled, the folder is marked, answers true here, and so marks the
        // project; without this the project would not learn of the new object.
        return m_element->kind() == ProjectElement::Folder && m_rebuild;
    case OutputKind::Excluded:
        return false;
    case OutputKind::CompileC:
    case OutputKind::CompileCpp:
    case OutputKind::Assemble:
        return compile(kind);
    case OutputKind::Prebuilt:
        return prebuilt();
    case OutputKind::LinkExecutable:
        return link();
    case OutputKind::ArchiveLibrary:
        return archive();
    case OutputKind::Stage:
        return m_element->kind() == ProjectElement::File ? stageFile() : stageProject();
    case OutputKind::Combine:
        return combine();
    case OutputKind::Reserved:
        break;
    }
    return true;
}

// False when the call ends after cleaning the unity file.
bool BuildStepPlanner::unityBuild()
{
    // The joined files become include lines of the unity file, and the excluded ones are built on
    // their own at the end. The folder itself is then compiled by the usual steps as if it were
    // one source file.
    QList<ProjectElement *> joined;
    QList<ProjectElement *> excluded;
    m_system.collectUnityFiles(m_element->firstChildElement(), m_configuration,
                               m_system.unityExcludePatterns(m_element, m_configuration), joined, excluded);
    const QString path = m_projectDirectory + QLatin1Char('/') + resolved("unity_build_file_name");
    // Clean alone deletes the file and goes on, and since it is then missing, writeUnityFile()
    // makes it again. Clean together with NoBuild ends here with the file gone.
    if (has(BuildFlag::Clean)) {
        cleaningStep({path});
        if (has(BuildFlag::NoBuild))
            return false;
    }
    // The result can be left unread when the file is written by writePlanningFile(): a failure
    // there marks the build as failed, which buildChildren() and run() test before they go on.
    if (!has(BuildFlag::NoBuild))
        writeUnityFile(path, joined);
    // The folder takes the unity file's name so that the compile step finds it as its source. This
    // is done for the build and is no edit, so the modified mark is put back to what it was
    // before.
    const bool modified = m_element->isModified();
    m_element->setFileName(path);
    m_element->setModified(modified);
    if (buildChildren(excluded))
        m_rebuild = true;
    return true;
}

bool BuildStepPlanner::writeUnityFile(const QString &path, const QList<ProjectElement *> &files)
{
    QStringList lines;
    // Absolute paths keep the includes independent of the folder the unity file is written to.
    for (ProjectElement *file : files)
        lines.append(QStringLiteral("#include \"") + m_system.absolutePath(file, m_configuration)
                     + QLatin1Char('"'));
    // On this path the lines are handed over every time, without the test below for a file that is
    // still current.
    if (has(BuildFlag::UnityFileThroughBuilder))
        return m_builder->writeTextFile(path, lines);
    const QFileInfo unityFile(path);
    const QString solutionFile = m_system.solutionFileName();
    // The contents are not compared. A solution file saved at 10:00 keeps a unity file of 10:00 or
    // later, and one saved at 10:01 has it written again. Without a solution file name, existence
    // and a clear rebuild mark suffice. Keeping a current file matters because a new write would
    // give it a new time, and the object built from it would look out of date.
    const bool current = unityFile.isFile() && !m_rebuild
                         && (solutionFile.isEmpty()
                             || QFileInfo(solutionFile).lastModified() <= unityFile.lastModified());
    if (current)
        return true;
    QByteArray contents;
    for (const QString &line : std::as_const(lines))
        contents += line.toUtf8() + '\n';
    return writePlanningFile(path, contents, QStringLiteral("Writing Unity File '") + name() + QLatin1Char('\''));
}

// ---- shared patterns

bool BuildStepPlanner::stopped() const
{
    return m_system.isBuildFailed() || m_system.isBuildCancelled();
}

QString BuildStepPlanner::name() const
{
    return m_element->displayName();
}

QString BuildStepPlanner::text(const char *key) const
{
    return m_system.value(m_element, QLatin1String(key), m_configuration);
}

QString BuildStepPlanner::resolved(const char *key) const
{
    return m_system.resolvedValue(m_element, QLatin1String(key), m_configuration);
}

QStringList BuildStepPlanner::expandedList(const char *key) const
{
    return m_system.propertyValueList(QString(), m_element, m_system.definitionOf(QLatin1String(key)),
                                      m_configuration, true, true, false);
}

QString BuildStepPlanner::underProjectDirectory(const QString &path) const
{
    // An empty path stays empty instead of turning into the project directory, so callers can
    // still see that nothing was set. With the project in /p, out/a.o becomes /p/out/a.o.
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return path;
    return m_projectDirectory + QLatin1Char('/') + path;
}

QString BuildStepPlanner::relativeToElement(const QString &path) const
{
    return relativeOrAbsolutePath(m_element->directory(), path);
}

void BuildStepPlanner::openChecking()
{
    // In quiet mode no step is opened and the mark stays false, so the matching closeChecking()
    // does nothing and the builder's steps stay paired.
    if (quiet())
        return;
    m_builder->beginStep(m_element, QStringLiteral("Checking '") + name() + QLatin1Char('\''), m_configuration, 0);
    m_checkingOpen = true;
}

void BuildStepPlanner::closeChecking()
{
    // May be called whether or not a checking step is open. It has to come before another step
    // begins, as in compile(), which closes the check before it cleans or runs anything.
    if (!m_checkingOpen)
        return;
    m_builder->endStep(m_element, m_configuration);
    m_checkingOpen = false;
}

void BuildStepPlanner::reportUpToDate(const QString &outputFile, const QString &ending)
{
    // The message comes before the close so that it lands inside the checking step.
    if (!quiet())
        m_builder->message(QLatin1Char('\'') + outputFile + QStringLiteral("' is up to date") + ending);
    closeChecking();
}

QString BuildStepPlanner::beginOutputStep(OutputKind kind)
{
    // Counted before the up-to-date test, so an element that turns out to be current counts as
    // well.
    m_idler->stepDone(m_element, m_configuration);
    return m_system.outputFilePath(kind, m_element, m_configuration, false);
}

bool BuildStepPlanner::beginLinkingStep(OutputKind kind, QString &outputFile, QStringList &inputs)
{
    outputFile = beginOutputStep(kind);
    return m_system.collectLinkInputs(m_element, m_configuration, m_builder, m_flags, inputs);
}

bool BuildStepPlanner::namedOutputExists(const QString &outputFile, bool testEmpty, QString &resolvedOutput,
                                         FileTime &time)
{
    // With an empty name the output arguments are left as the caller set them.
    return !outputFile.isEmpty()
           && outputFileExists(m_projectDirectory, outputFile, resolvedOutput, time, m_builder, quiet(), testEmpty);
}

bool BuildStepPlanner::outputCurrent(const QString &outputFile, bool testEmpty, QString &resolvedOutput,
                                     FileTime &time)
{
    // The file is looked up even when the rebuild mark already decides the answer, because the
    // call also fills in the resolved path, which compile() needs for cleaning and for the compile
    // itself. Testing the mark first would skip that.
    const bool exists =
        outputFileExists(m_projectDirectory, outputFile, resolvedOutput, time, m_builder, quiet(), testEmpty);
    return exists && !m_rebuild;
}

bool BuildStepPlanner::dependenciesCurrent(const QString &outputFile, const FileTime &time,
                                           const QStringList &dependencies)
{
    return dependenciesUpToDate(m_projectDirectory, outputFile, time, dependencies, m_builder, quiet());
}

bool BuildStepPlanner::dependencyCurrent(const QString &outputFile, const FileTime &time, const QString &dependency)
{
    return dependencyUpToDate(m_projectDirectory, outputFile, time, dependency, m_builder, quiet());
}

void BuildStepPlanner::cleaningStep(const QStringList &files)
{
    m_builder->beginStep(m_element, QStringLiteral("Cleaning '") + name() + QLatin1Char('\''), m_configuration, 0);
    for (const QString &file : files)
        m_builder->deleteFile(file, true);
    m_builder->endStep(m_element, m_configuration);
}

CommandTemplateMacros BuildStepPlanner::commandMacros(const MacroMap &values, const ListMacros &lists) const
{
    CommandTemplateMacros macros;
    macros.table = m_system.macros();
    macros.values = m_system.buildMacros(m_element, m_configuration);
    // Inserted after the build macros, so a value of the step replaces a build macro of the same
    // name.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        macros.values.insert(it.key(), it.value());
    macros.lists = lists;
    // Inside a longer word these two read as a list of quoted paths.
    for (const char *quotedList : {"Objects", "CombiningRelInputPaths"}) {
        const auto list = lists.constFind(QLatin1String(quotedList));
        if (list == lists.cend())
            continue;
        // Objects holding a.o and b c.o give the text "a.o" "b c.o", so a path with a space still
        // reads as one item. A step that has no such list gets no joined text, while an empty list
        // gives an empty one.
        QStringList quoted;
        for (const QString &item : *list)
            quoted.append(QLatin1Char('"') + item + QLatin1Char('"'));
        macros.joinedTexts.insert(QLatin1String(quotedList), quoted.join(QLatin1Char(' ')));
    }
    return macros;
}

bool BuildStepPlanner::splitCommands(const char *key, const QString &separator, const CommandTemplateMacros &macros,
                                     const QString &caption, QList<TemplateCommand> &commands)
{
    QString error;
    if (splitCommandTemplate(text(key), separator, macros, commands, error)) {
        // Success can still leave the list empty, when the property is empty or expands to
        // nothing, so callers test for that before they open a step.
        commands = withoutEmptyWords(commands);
        return true;
    }
    // The step is opened only for the error, so a text that splits well leaves no empty step.
    // Without a caption the error goes to whatever step the caller has open.
    if (!caption.isEmpty())
        m_builder->beginStep(m_element, caption, m_configuration, 0);
    m_builder->error(QLatin1String(key) + QStringLiteral(": ") + error);
    if (!caption.isEmpty())
        m_builder->endStep(m_element, m_configuration);
    m_system.setBuildFailed();
    return false;
}

void BuildStepPlanner::runCommands(const QList<TemplateCommand> &commands, const QString &workingDirectory,
                                   const QString &outputFile)
{
    for (const TemplateCommand &command : commands) {
        m_builder->runCommand(workingDirectory, command.arguments, outputFile, command.redirection);
        // Failure is read from the project system, not from the call. The test follows each
        // command, so the first one runs whatever the state on entry.
        if (stopped())
            break;
    }
}

bool BuildStepPlanner::runSingleCommand(const char *key, const CommandTemplateMacros &macros, const QString &caption,
                                        const QString &workingDirectory, const QString &outputFile)
{
    QList<TemplateCommand> commands;
    if (!splitCommands(key, QString(), macros, caption, commands))
        return false;
    // False covers both a malformed text and one that expands to nothing; only the first has
    // marked the build as failed. True means that the command was run, not that it succeeded.
    if (commands.isEmpty())
        return false;
    m_builder->beginStep(m_element, caption, m_configuration, 0);
    runCommands(commands, workingDirectory, outputFile);
    m_builder->endStep(m_element, m_configuration);
    return true;
}

bool BuildStepPlanner::writePlanningFile(const QString &path, const QByteArray &contents, const QString &caption)
{
    QString error;
    const QString directory = QFileInfo(path).absolutePath();
    // A directory that already exists counts as success here, so only a real failure to create it
    // sets the error.
    if (!QDir().mkpath(directory))
        error = QStringLiteral("cannot create directory ") + directory;
    else if (writeFileAtomically(path, contents, &error)) {
        // What was remembered about files before the write no longer holds for this one, so it is
        // dropped before later checks ask for its state.
        forgetFileStates();
        return true;
    }
    // A step appears only on failure. If /p/gen cannot be created, the error reads: cannot write
    // /p/gen/u.c: cannot create directory /p/gen.
    m_builder->beginStep(m_element, caption, m_configuration, 0);
    m_builder->error(QStringLiteral("cannot write ") + path + (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
    m_builder->endStep(m_element, m_configuration);
    m_system.setBuildFailed();
    return false;
}
