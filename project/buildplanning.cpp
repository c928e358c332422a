// Beginning a build (BuildPlanner plans it into jobs), and the pre-build,
// post-build and build-directory steps that a slot asks for when it
// prepares a job.

#include "project/buildflag.h"
#include "project/buildjob.h"
#include "project/buildplanner.h"
#include "project/buildstate.h"
#include "project/commandtemplate.h"
#include "project/projectsystem.h"

#include <QDir>

// For a file main.cpp in project App of solution All, rebuilt in Debug, the caption is "Rebuilding
// 'main.cpp' from project 'App' from solution 'All' in configuration 'Debug'". Where no project or
// solution encloses the element, its quotes stay empty.
QString buildCaption(ProjectElement *element, const QString &configuration, int flags)
{
    QString verb = QStringLiteral("Building");
    // The order of the tests decides when several bits are set: Clean beats Rebuild, and Rebuild
    // beats Analyze. NoBuild without Quiet does not read as a check and falls through to the other
    // verbs.
    if ((flags & BuildFlag::NoBuild) && (flags & BuildFlag::Quiet) && !(flags & BuildFlag::Clean))
        verb = QStringLiteral("Checking");
    else if (flags & BuildFlag::Clean)
        verb = QStringLiteral("Cleaning");
    else if (flags & BuildFlag::Rebuild)
        verb = QStringLiteral("Rebuilding");
    else if (flags & BuildFlag::Analyze)
        verb = QStringLiteral("Analyzing");
    ProjectElement *project = enclosingElement(element, ProjectElement::Project);
    ProjectElement *solution = enclosingElement(project ? project : element, ProjectElement::Solution);
    QString caption = verb + QLatin1Char(' ');
    if (element && (element->kind() == ProjectElement::Folder || element->kind() == ProjectElement::File))
        caption += QLatin1Char('\'') + element->displayName() + QStringLiteral("' from project ");
    caption += QLatin1Char('\'') + (project ? project->displayName() : QString()) + QStringLiteral("' from solution '")
               + (solution ? solution->displayName() : QString()) + QStringLiteral("' in configuration '")
               + configuration + QLatin1Char('\'');
    return caption;
}

namespace {

// Counts the files under the element by recursion, leaving out the element itself and anything
// below a file. A project with two files and a folder of three gives 5; a single file or null
// gives 0.
qsizetype filesBelowForBuild(const ProjectElement *element)
{
    qsizetype count = 0;
    for (const ProjectElement *child = element ? element->firstChildElement() : nullptr; child;
         child = child->nextSiblingElement())
        count += child->kind() == ProjectElement::File ? 1 : filesBelowForBuild(child);
    return count;
}

} // namespace

// One build at a time: beginBuild plans the element into jobs, then
// stepBuild is called (from the event loop, or by build) until it answers
// false. The builders (one per slot; planning reports to the first) and the
// idler must live until then. Flags are BuildFlag bits.
void ProjectSystem::beginBuild(ProjectElement *element, const QString &configuration, int slotCount,
                               Builder *const *builders, Idler *idler, int flags, bool followDependencies,
                               bool expandConfigurations)
{
    BuildState &state = buildState();
    // Files may have changed since the last build.
    state.fileStates.clear();
    m_buildFileCount = filesBelowForBuild(element);
    // A check looks at about two files for each: the source and its output,
    // besides the headers they share.
    state.fileStates.reserve(m_buildFileCount * 2);
    // Stays in place until this function returns, so it covers the planning below; stepBuild sets
    // up its own for each pass.
    const FileStateCache::Activation fileStates(state.fileStates);
    resetBuildState();
    // Frees the previous build's jobs. plannedJobs and directoryJobs hold plain pointers to them,
    // so both are cleared below before the planner uses them.
    state.releaseWork();
    state.slotCount = std::max(1, slotCount);
    // The array must hold at least as many builders as there are slots, and at least one even when
    // slotCount is 0 or less.
    state.builders.assign(builders, builders + state.slotCount);
    state.idler = idler;
    state.totalSteps = 0;
    state.keptGoingFailure = false;
    state.plannedJobs.clear();
    state.directoryJobs.clear();
    setBuilding(true);

    Builder *builder = state.builders.front();
    const int kind = element ? element->kind() : ProjectElement::NoKind;
    if (kind == ProjectElement::Project || kind == ProjectElement::Folder) {
        // Set for a build without recursion, for a unity-build folder, and for a Staging project
        // that has a stage post-build command. A folder can meet only the first two.
        const bool singleJobs =
            (flags & BuildFlag::NoRecurse)
            || isUnityBuildFolder(element, configuration, BuildPlanner::unityDisabled(flags))
            || (kind == ProjectElement::Project && projectType(element, configuration) == QLatin1String("Staging")
                && !resolvedPropertyValue(element, builtin(BuiltinProperty::StagePostBuildCommand), configuration)
                        .isEmpty());
        QList<BuildJob *> endJobs;
        BuildPlanner(*this, state)
            .planProject(element, configuration, flags, expandConfigurations, configuration, builder, idler,
                         singleJobs, followDependencies, endJobs, nullptr);
    } else if (kind == ProjectElement::Solution) {
        BuildPlanner(*this, state).planSolution(element, configuration, flags, expandConfigurations, builder, idler,
                                                false);
    } else {
        // A file (or anything else) builds as one main and one end job in one slot.
        state.totalSteps = buildItemCount(element, configuration, flags);
        // The main job carries the step count inside its flag word; BuildThread::prepare unpacks
        // it to announce the project.
        state.addJob(element, configuration, withBuildStepCount(flags | BuildFlag::MainJob, state.totalSteps));
        state.addJob(element, configuration, flags | BuildFlag::EndJob);
        // A single slot takes jobs strictly in order, so the end job starts only after the main
        // job has finished. The builders shrink with it.
        state.slotCount = 1;
        state.builders.resize(1);
    }
    // Clearing before resizing leaves a null thread in each slot, which stepBuild takes as idle.
    state.threads.clear();
    state.threads.resize(size_t(state.slotCount));
    if (idler)
        idler->setTotalSteps(state.totalSteps);
    state.anythingBuilt = false;
    // A cancel during planning puts nextJob past the last job, so no slot starts one and the first
    // stepBuild ends the build with result 3.
    state.nextJob = isBuildCancelled() ? state.jobs.size() : 0;
    if (!isBuildCancelled())
        buildPlanned(state.jobs);
}

// ---- the steps a slot asks for when it prepares a job

bool ProjectSystem::runUserCommand(ProjectElement *element, const QString &configuration, Builder *builder,
                                   const QString &caption, const QString &text, BuiltinProperty workingDirectory)
{
    // The directory is created first because the commands below run in it.
    const QString directory = resolvedPropertyValue(element, builtin(workingDirectory), configuration);
    if (!directory.isEmpty())
        QDir().mkpath(directory);
    CommandTemplateMacros commandMacros;
    commandMacros.table = macros();
    commandMacros.values = buildMacros(element, configuration);
    QList<TemplateCommand> commands;
    QString error;
    // Text such as "cp a b && touch c" is split at the separator and each part becomes a command
    // of its own. When the builder is a BuildThread these are only recorded, and a nonzero exit
    // status drops the records after it, so a later part runs only if the earlier ones succeeded.
    const bool split = splitCommandTemplate(text, QStringLiteral(" && "), commandMacros, commands, error);
    builder->beginStep(element, caption, configuration, 0);
    // Reported after beginStep so that the error falls inside the step.
    if (!split)
        builder->error(error);
    for (const TemplateCommand &command : std::as_const(commands))
        builder->runCommand(directory, command.arguments, QString(), command.redirection);
    builder->endStep(element, configuration);
    // Also true after a split error, since the builder was called and the recorded error still has
    // to be replayed.
    return true;
}

// The steps a slot asks for when it prepares a project's main job (the
// pre-build command), its end job (the post-build command) or its
// directory job; each answers whether it called the builder.
bool ProjectSystem::preBuild(ProjectElement *element, const QString &configuration, int flags, Builder *builder)
{
    // The expanded text serves only to test for emptiness, so macros that expand to nothing count
    // as no command. The unexpanded text is passed on, because runUserCommand applies the macros
    // itself.
    const QString text = propertyValue(element, builtin(BuiltinProperty::PreBuildCommand), configuration);
    if (expandBuildMacros(element, text, configuration).trimmed().isEmpty())
        return false;
    const bool always = propertyValue(element, builtin(BuiltinProperty::PreBuildCommandControl), configuration)
                        == QLatin1String("Always Run");
    if (!(flags & BuildFlag::Rebuild) && !always) {
        NullBuilder checker;
        Idler quiet;
        // A dry run: NullBuilder takes the calls and the answer tells whether the project needs
        // building. If not, the pre-build command is skipped. Rebuild and "Always Run" do without
        // this check.
        if (!buildSteps(element, configuration, &checker, &quiet, BuildFlag::NoBuild | BuildFlag::Quiet))
            return false;
    }
    return runUserCommand(element, configuration, builder,
                          QStringLiteral("Pre-Building '") + element->displayName() + QLatin1Char('\''), text,
                          BuiltinProperty::PreBuildCommandWorkingDirectory);
}

// Here `built` is the answer of buildSteps, known before the recorded steps have run. The command
// is recorded behind those steps, so a failing one ends the replay before reaching it.
bool ProjectSystem::postBuild(ProjectElement *element, const QString &configuration, Builder *builder, bool built)
{
    const QString text = propertyValue(element, builtin(BuiltinProperty::PostBuildCommand), configuration);
    if (expandBuildMacros(element, text, configuration).trimmed().isEmpty())
        return false;
    const bool always = propertyValue(element, builtin(BuiltinProperty::PostBuildCommandControl), configuration)
                        == QLatin1String("Always Run");
    if (!built && !always)
        return false;
    return runUserCommand(element, configuration, builder,
                          QStringLiteral("Post-Building '") + element->displayName() + QLatin1Char('\''), text,
                          BuiltinProperty::PostBuildCommandWorkingDirectory);
}

bool ProjectSystem::createBuildDirectories(ProjectElement *element, const QString &configuration, Builder *builder)
{
    const QString intermediate =
        resolvedPropertyValue(element, buildIntermediateDirectoryProperty(), configuration);
    const QString output = resolvedPropertyValue(element, buildOutputDirectoryProperty(), configuration);
    if (intermediate.isEmpty() && output.isEmpty())
        return false;
    builder->beginStep(element,
                       QStringLiteral("Creating Build Directories For '") + element->displayName()
                           + QLatin1Char('\''),
                       configuration, 0);
    const QString directory = element->directory();
    if (!intermediate.isEmpty())
        builder->runCommand(directory, {QStringLiteral("mkdir"), QStringLiteral("-p"), intermediate}, QString());
    // When both properties name the same directory one mkdir is enough: obj and bin take two
    // commands, out and out take one. With -p an existing directory is no error.
    if (!output.isEmpty() && output != intermediate)
        builder->runCommand(directory, {QStringLiteral("mkdir"), QStringLiteral("-p"), output}, QString());
    builder->endStep(element, configuration);
    return true;
}
