// Planning a build into jobs: ProjectSystem::beginBuild and the functions it
// calls, and the pre-build, post-build and build-directory steps that a slot
// asks for when it prepares a job.

#include "project/buildflag.h"
#include "project/buildstate.h"
#include "project/commandtemplate.h"
#include "project/projectsystem.h"

#include <QDir>

namespace {

bool isIncluded(ProjectSystem *system, ProjectElement *element, const QString &configuration)
{
    return system->propertyValue(element, system->builtin(BuiltinProperty::BuildExcludeFromBuild), configuration)
        == QLatin1String("No");
}

// The unity-build query takes a disabled flag, not the flag word.
int unityDisabled(int flags)
{
    return (flags & BuildFlag::NoUnityBuild) ? 1 : 0;
}

using JobList = std::vector<std::unique_ptr<BuildJob>>;

} // namespace

QString buildCaption(ProjectElement *element, const QString &configuration, int flags)
{
    QString verb = QStringLiteral("Building");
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

qsizetype filesBelowForBuild(const ProjectElement *element)
{
    qsizetype count = 0;
    for (const ProjectElement *child = element ? element->firstChildElement() : nullptr; child;
         child = child->nextSiblingElement())
        count += child->kind() == ProjectElement::File ? 1 : filesBelowForBuild(child);
    return count;
}

} // namespace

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
    const FileStateCache::Activation fileStates(state.fileStates);
    resetBuildState();
    state.releaseWork();
    state.slotCount = std::max(1, slotCount);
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
        const bool singleJobs =
            (flags & BuildFlag::NoRecurse) || isUnityBuildFolder(element, configuration, unityDisabled(flags))
            || (kind == ProjectElement::Project && projectType(element, configuration) == QLatin1String("Staging")
                && !resolvedPropertyValue(element, builtin(BuiltinProperty::StagePostBuildCommand), configuration)
                        .isEmpty());
        QList<BuildJob *> endJobs;
        planProject(element, configuration, flags, expandConfigurations, configuration, builder, idler, singleJobs,
                    followDependencies, endJobs, nullptr);
    } else if (kind == ProjectElement::Solution) {
        planSolution(element, configuration, flags, expandConfigurations, builder, idler, false);
    } else {
        // A file (or anything else) builds as one main and one end job in one slot.
        state.totalSteps = buildItemCount(element, configuration, flags);
        state.addJob(element, configuration, withBuildStepCount(flags | BuildFlag::MainJob, state.totalSteps));
        state.addJob(element, configuration, flags | BuildFlag::EndJob);
        state.slotCount = 1;
        state.builders.resize(1);
    }
    state.threads.clear();
    state.threads.resize(size_t(state.slotCount));
    if (idler)
        idler->setTotalSteps(state.totalSteps);
    state.anythingBuilt = false;
    state.nextJob = isBuildCancelled() ? state.jobs.size() : 0;
    if (!isBuildCancelled())
        buildPlanned(state.jobs);
}

void ProjectSystem::planSolution(ProjectElement *node, const QString &configuration, int flags,
                                 bool expandConfigurations, Builder *builder, Idler *idler, bool singleJobs)
{
    QList<ProjectElement *> folders;
    QList<ProjectElement *> solutions;
    QList<ProjectElement *> withDependencies;
    QList<ProjectElement *> withoutDependencies;
    const PropertyClass *dependencies = builtin(BuiltinProperty::ProjectDependencies);
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextSiblingElement()) {
        switch (child->kind()) {
        case ProjectElement::Folder:
            folders.append(child);
            break;
        case ProjectElement::Solution:
            solutions.append(child);
            break;
        case ProjectElement::Project: {
            QString value;
            (explicitPropertyValue(child, dependencies, configuration, value) ? withDependencies
                                                                               : withoutDependencies)
                .append(child);
            break;
        }
        default:
            break;
        }
    }
    for (ProjectElement *folder : std::as_const(folders))
        planSolution(folder, configuration, flags, expandConfigurations, builder, idler, singleJobs);
    for (ProjectElement *solution : std::as_const(solutions))
        planSolution(solution, configuration, flags, expandConfigurations, builder, idler, singleJobs);
    for (const QList<ProjectElement *> *group : {&withDependencies, &withoutDependencies}) {
        for (ProjectElement *project : *group) {
            QList<BuildJob *> endJobs;
            planProject(project, configuration, flags, expandConfigurations, configuration, builder, idler,
                        singleJobs, true, endJobs, nullptr);
        }
    }
}

// The projects the element depends on in the configuration, with the texts
// of those that cannot be built first.
QList<ProjectElement *> ProjectSystem::dependencyProjects(ProjectElement *element, const QString &configuration,
                                                          bool followDependencies, ProjectElement *dependFirst,
                                                          QStringList &errors)
{
    QList<ProjectElement *> projects;
    if (dependFirst)
        projects.append(dependFirst);
    if (!followDependencies)
        return projects;
    for (const QString &name : dependencyNames(element, configuration)) {
        ProjectElement *project = element->findProject(name);
        if (!project) {
            errors.append(QStringLiteral("Can't find project '") + name + QLatin1Char('\''));
            continue;
        }
        if (!isConfigurationDefined(project, configuration)) {
            errors.append(QStringLiteral("Configuration '") + configuration
                          + QStringLiteral("' doesn't apply to dependent project '") + configurationName(project)
                          + QLatin1Char('\''));
            continue;
        }
        QList<ProjectElement *> reached;
        addProjectAndDependencies(project, configuration, reached);
        if (reached.contains(element)) {
            errors.append(QStringLiteral("Project '") + configurationName(element)
                          + QStringLiteral("' has cyclic dependency on project '") + configurationName(project)
                          + QLatin1Char('\''));
            continue;
        }
        projects.append(project);
    }
    return projects;
}

void ProjectSystem::reportDependencyErrors(ProjectElement *element, const QString &configuration,
                                           const QStringList &errors, Builder *builder, Idler *idler)
{
    const QString caption = QStringLiteral("Dependency error detected in '") + element->displayName()
                            + QLatin1Char('\'');
    if (idler) {
        idler->beginProject(element, caption, configuration, 1);
        idler->stepDone(element, configuration);
    }
    builder->beginStep(element, caption, configuration, 0);
    for (const QString &error : errors)
        builder->warning(error);
    builder->endStep(element, configuration);
    if (idler)
        idler->endProject(element, configuration);
}

void ProjectSystem::planProject(ProjectElement *element, const QString &configuration, int flags,
                                bool expandConfigurations, const QString &pattern, Builder *builder, Idler *idler,
                                bool singleJobs, bool followDependencies, QList<BuildJob *> &endJobs,
                                ProjectElement *dependFirst)
{
    BuildState &state = buildState();
    const QStringList configurations =
        expandConfigurations ? matchingConfigurations(element, pattern) : QStringList{configuration};
    for (const QString &current : configurations) {
        if (!isIncluded(this, element, current))
            continue;
        if (idler)
            idler->idle();
        if (isBuildCancelled())
            return;
        if (BuildJob *planned = state.plannedJobs.value(element).value(current)) {
            endJobs.append(planned);
            continue;
        }

        QStringList errors;
        const QList<ProjectElement *> projects =
            dependencyProjects(element, current, followDependencies, dependFirst, errors);
        if (!errors.isEmpty())
            reportDependencyErrors(element, current, errors, builder, idler);

        QList<BuildJob *> dependencyJobs;
        const bool parallel = canBuildInParallel(element, current);
        ProjectElement *previous = nullptr;
        for (ProjectElement *project : projects) {
            if (idler)
                idler->idle();
            if (isBuildCancelled())
                return;
            planProject(project, current, flags, expandConfigurations, pattern, builder, idler, singleJobs,
                        followDependencies, dependencyJobs, parallel ? nullptr : previous);
            previous = project;
        }
        if (isBuildCancelled())
            return;

        if (propertyValue(element, builtin(BuiltinProperty::GenerateCompilationDatabaseFile), current)
            == QLatin1String("Yes"))
            writeCompilationDatabase(element, current, false);

        BuildJob *directoryJob = nullptr;
        const QString type = projectType(element, current);
        if ((flags & BuildFlag::CreateBuildDirectories)
            && (type == QLatin1String("Executable") || type == QLatin1String("Library")
                || type == QLatin1String("Object file"))) {
            directoryJob = state.addJob(element, current, withBuildStepCount(flags, 1));
            state.directoryJobs.insert(directoryJob);
        }

        const int steps = buildItemCount(element, current, flags);
        state.totalSteps += steps;
        BuildJob *mainJob = state.addJob(element, current, withBuildStepCount(flags | BuildFlag::MainJob, steps));
        if (directoryJob)
            mainJob->dependencies.append(directoryJob);
        mainJob->dependencies.append(dependencyJobs);

        JobList fileJobs;
        int endFlags = flags | BuildFlag::EndJob;
        if (!singleJobs) {
            collectFileJobs(element, current, flags, fileJobs);
            if (scanModuleDependencies(element, current, flags, builder) && !orderFileJobs(fileJobs, builder)) {
                cancelBuild();
                return;
            }
            endFlags |= BuildFlag::NoRecurse;
        }
        auto endJob = std::make_unique<BuildJob>(element, current, endFlags);
        for (std::unique_ptr<BuildJob> &fileJob : fileJobs) {
            fileJob->dependencies.prepend(mainJob);
            endJob->dependencies.append(fileJob.get());
            state.jobs.push_back(std::move(fileJob));
        }
        endJob->dependencies.append(mainJob);
        BuildJob *end = endJob.get();
        state.jobs.push_back(std::move(endJob));
        endJobs.append(end);
        state.plannedJobs[element].insert(current, end);
    }
}

// The file jobs below the element in tree order: each included build item,
// and each included unity-build folder as one job. Walked with an explicit
// stack, however deep the folders nest.
void ProjectSystem::collectFileJobs(ProjectElement *element, const QString &configuration, int flags,
                                    std::vector<std::unique_ptr<BuildJob>> &jobs)
{
    std::vector<ProjectElement *> pending;
    auto pushChildren = [&pending](ProjectElement *parent) {
        const size_t mark = pending.size();
        for (ProjectElement *child = parent->firstChildElement(); child; child = child->nextSiblingElement())
            pending.push_back(child);
        std::reverse(pending.begin() + qsizetype(mark), pending.end());
    };
    pushChildren(element);
    while (!pending.empty()) {
        ProjectElement *child = pending.back();
        pending.pop_back();
        if (child->kind() == ProjectElement::File) {
            if (isIncluded(this, child, configuration) && isBuildItem(child, configuration))
                jobs.push_back(std::make_unique<BuildJob>(child, configuration, flags));
        } else if (child->kind() == ProjectElement::Folder) {
            if (isIncluded(this, child, configuration)
                && isUnityBuildFolder(child, configuration, unityDisabled(flags)))
                jobs.push_back(std::make_unique<BuildJob>(child, configuration, flags));
            else
                pushChildren(child);
        }
    }
}

// Puts the file jobs in an order in which every job follows the jobs of the
// files it imports, adding those as its dependencies. A cycle is reported
// pair by pair, innermost first, and fails the ordering. Depth-first with an
// explicit stack, so that a long chain of imports cannot exhaust the stack.
bool ProjectSystem::orderFileJobs(std::vector<std::unique_ptr<BuildJob>> &jobs, Builder *builder)
{
    QHash<ProjectElement *, QList<BuildJob *>> jobsOfElement;
    for (const std::unique_ptr<BuildJob> &job : jobs)
        jobsOfElement[job->element].append(job.get());
    for (const std::unique_ptr<BuildJob> &job : jobs) {
        for (ProjectElement *dependency : moduleDependencies(job->element, job->configuration))
            job->dependencies.append(jobsOfElement.value(dependency));
    }

    enum class Mark { None, Visiting, Visited };
    QHash<const BuildJob *, Mark> marks;
    std::vector<BuildJob *> order;
    struct Frame
    {
        BuildJob *job;
        qsizetype next;
    };
    std::vector<Frame> stack;
    for (const std::unique_ptr<BuildJob> &root : jobs) {
        if (marks.value(root.get()) != Mark::None)
            continue;
        marks.insert(root.get(), Mark::Visiting);
        stack.push_back({root.get(), 0});
        while (!stack.empty()) {
            Frame &frame = stack.back();
            if (frame.next == frame.job->dependencies.size()) {
                marks.insert(frame.job, Mark::Visited);
                order.push_back(frame.job);
                stack.pop_back();
                continue;
            }
            BuildJob *dependency = frame.job->dependencies.at(frame.next++);
            const Mark mark = marks.value(dependency);
            if (mark == Mark::Visited)
                continue;
            if (mark == Mark::Visiting) {
                // Every level of the chain fails in turn and names its pair.
                const BuildJob *inner = dependency;
                for (auto level = stack.rbegin(); level != stack.rend(); ++level) {
                    ProjectElement *element = level->job->element;
                    builder->beginStep(element, QStringLiteral("Cyclic Dependency Detected"),
                                       level->job->configuration, 0);
                    builder->warning(QStringLiteral("Cycle between '") + elementDisplayName(element)
                                     + QStringLiteral("' and '") + elementDisplayName(inner->element)
                                     + QLatin1Char('\''));
                    builder->endStep(element, level->job->configuration);
                    inner = level->job;
                }
                return false;
            }
            marks.insert(dependency, Mark::Visiting);
            stack.push_back({dependency, 0});
        }
    }

    QHash<const BuildJob *, size_t> position;
    for (size_t i = 0; i < jobs.size(); ++i)
        position.insert(jobs[i].get(), i);
    std::vector<std::unique_ptr<BuildJob>> ordered;
    ordered.reserve(jobs.size());
    for (BuildJob *job : order)
        ordered.push_back(std::move(jobs[position.value(job)]));
    jobs = std::move(ordered);
    return true;
}

// ---- the steps a slot asks for when it prepares a job

bool ProjectSystem::runUserCommand(ProjectElement *element, const QString &configuration, Builder *builder,
                                   const QString &caption, const QString &text, BuiltinProperty workingDirectory)
{
    const QString directory = resolvedPropertyValue(element, builtin(workingDirectory), configuration);
    if (!directory.isEmpty())
        QDir().mkpath(directory);
    CommandTemplateMacros commandMacros;
    commandMacros.table = macros();
    commandMacros.values = buildMacros(element, configuration);
    QList<TemplateCommand> commands;
    QString error;
    const bool split = splitCommandTemplate(text, QStringLiteral(" && "), commandMacros, commands, error);
    builder->beginStep(element, caption, configuration, 0);
    if (!split)
        builder->error(error);
    for (const TemplateCommand &command : std::as_const(commands))
        builder->runCommand(directory, command.arguments, QString(), command.redirection);
    builder->endStep(element, configuration);
    return true;
}

bool ProjectSystem::preBuild(ProjectElement *element, const QString &configuration, int flags, Builder *builder)
{
    const QString text = propertyValue(element, builtin(BuiltinProperty::PreBuildCommand), configuration);
    if (expandBuildMacros(element, text, configuration).trimmed().isEmpty())
        return false;
    const bool always = propertyValue(element, builtin(BuiltinProperty::PreBuildCommandControl), configuration)
                        == QLatin1String("Always Run");
    if (!(flags & BuildFlag::Rebuild) && !always) {
        NullBuilder checker;
        Idler quiet;
        if (!buildSteps(element, configuration, &checker, &quiet, BuildFlag::NoBuild | BuildFlag::Quiet))
            return false;
    }
    return runUserCommand(element, configuration, builder,
                          QStringLiteral("Pre-Building '") + element->displayName() + QLatin1Char('\''), text,
                          BuiltinProperty::PreBuildCommandWorkingDirectory);
}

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
    if (!output.isEmpty() && output != intermediate)
        builder->runCommand(directory, {QStringLiteral("mkdir"), QStringLiteral("-p"), output}, QString());
    builder->endStep(element, configuration);
    return true;
}
