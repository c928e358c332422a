/*
 * Turns the projects below a solution or folder into a graph of build jobs kept in m_state. A
 * project gets, for each configuration planned, a main job that waits for its dependencies, then
 * jobs for its files unless single jobs are asked for, and an end job that waits for all of these.
 * Dependent projects wait on that end job, so planning goes into the dependencies first and hands
 * their end jobs back through `endJobs`. Finished plans are remembered by element and
 * configuration, so a project reached in several ways is planned once.
 */
#include "project/buildplanner.h"

#include "project/buildflag.h"
#include "project/buildstate.h"
#include "project/projectsystem.h"

namespace {

// Only the exact text "No" includes the element; any other value, an empty one too, leaves it out.
bool isIncluded(ProjectSystem *system, ProjectElement *element, const QString &configuration)
{
    return system->propertyValue(element, system->builtin(BuiltinProperty::BuildExcludeFromBuild), configuration)
        == QLatin1String("No");
}

using JobList = std::vector<std::unique_ptr<BuildJob>>;

} // namespace

int BuildPlanner::unityDisabled(int flags)
{
    return (flags & BuildFlag::NoUnityBuild) ? 1 : 0;
}

// Nested folders come first, then nested solutions, then this level's own projects, those with a
// dependency property of their own ahead of the rest. With children A (no dependencies set),
// folder F and B (dependencies set), the order is F's projects, B, A.
void BuildPlanner::planSolution(ProjectElement *node, const QString &configuration, int flags,
                                bool expandConfigurations, Builder *builder, Idler *idler, bool singleJobs)
{
    QList<ProjectElement *> folders;
    QList<ProjectElement *> solutions;
    QList<ProjectElement *> withDependencies;
    QList<ProjectElement *> withoutDependencies;
    const PropertyClass *dependencies = m_system.builtin(BuiltinProperty::ProjectDependencies);
    for (ProjectElement *child = node->firstChildElement(); child; child = child->nextSiblingElement()) {
        switch (child->kind()) {
        case ProjectElement::Folder:
            folders.append(child);
            break;
        case ProjectElement::Solution:
            solutions.append(child);
            break;
        case ProjectElement::Project: {
            // The value itself is not used: what counts is whether the project sets the property
            // explicitly.
            QString value;
            (m_system.explicitPropertyValue(child, dependencies, configuration, value) ? withDependencies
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
            // Nothing waits on a project planned from here, so its end jobs are dropped; the jobs
            // themselves belong to m_state.
            QList<BuildJob *> endJobs;
            planProject(project, configuration, flags, expandConfigurations, configuration, builder, idler,
                        singleJobs, true, endJobs, nullptr);
        }
    }
}

// The projects the element depends on in the configuration, with the texts
// of those that cannot be built first.
QList<ProjectElement *> BuildPlanner::dependencyProjects(ProjectElement *element, const QString &configuration,
                                                         bool followDependencies, ProjectElement *dependFirst,
                                                         QStringList &errors)
{
    QList<ProjectElement *> projects;
    // Added even when dependencies are not followed: it stands for the order of building, not for
    // a dependency the project names.
    if (dependFirst)
        projects.append(dependFirst);
    if (!followDependencies)
        return projects;
    for (const QString &name : m_system.dependencyNames(element, configuration)) {
        ProjectElement *project = element->findProject(name);
        if (!project) {
            errors.append(QStringLiteral("Can't find project '") + name + QLatin1Char('\''));
            continue;
        }
        if (!m_system.isConfigurationDefined(project, configuration)) {
            errors.append(QStringLiteral("Configuration '") + configuration
                          + QStringLiteral("' doesn't apply to dependent project '")
                          + m_system.configurationName(project)
                          + QLatin1Char('\''));
            continue;
        }
        // A project from which the element can be reached again is left out. Without this,
        // planProject() would recurse without end, because it records a project only after its
        // dependencies are planned.
        QList<ProjectElement *> reached;
        m_system.addProjectAndDependencies(project, configuration, reached);
        if (reached.contains(element)) {
            errors.append(QStringLiteral("Project '") + m_system.configurationName(element)
                          + QStringLiteral("' has cyclic dependency on project '") + m_system.configurationName(project)
                          + QLatin1Char('\''));
            continue;
        }
        projects.append(project);
    }
    return projects;
}

// Shows the errors as warnings of a step that builds nothing. The idler may be null, the builder
// may not. The idler's project encloses the builder's step, and its single step is reported done
// at once. The element is still planned afterwards, with the dependencies that remain.
void BuildPlanner::reportDependencyErrors(ProjectElement *element, const QString &configuration,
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

// Appends to `endJobs` one end job for each included configuration, unless planning is cut short.
// `pattern` selects the configurations when they are expanded; otherwise `configuration` alone is
// planned. `dependFirst`, if set, is one more project to be finished before this one.
void BuildPlanner::planProject(ProjectElement *element, const QString &configuration, int flags,
                               bool expandConfigurations, const QString &pattern, Builder *builder, Idler *idler,
                               bool singleJobs, bool followDependencies, QList<BuildJob *> &endJobs,
                               ProjectElement *dependFirst)
{
    BuildState &state = m_state;
    const QStringList configurations =
        expandConfigurations ? m_system.matchingConfigurations(element, pattern) : QStringList{configuration};
    for (const QString &current : configurations) {
        if (!isIncluded(&m_system, element, current))
            continue;
        if (idler)
            idler->idle();
        if (m_system.isBuildCancelled())
            return;
        // If A needs B and C, and both need D, D's jobs are made while B is planned, and C gets
        // the same end job here. Coming before the dependency check, this also keeps D's errors
        // from being reported twice.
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
        // Unless parallel building is allowed, each dependency is handed the one before it as
        // `dependFirst`. For P, Q and R that makes Q wait for P and R wait for Q. The one before
        // has just been planned, so asking for it again merely fetches its end job.
        const bool parallel = m_system.canBuildInParallel(element, current);
        ProjectElement *previous = nullptr;
        for (ProjectElement *project : projects) {
            if (idler)
                idler->idle();
            if (m_system.isBuildCancelled())
                return;
            planProject(project, current, flags, expandConfigurations, pattern, builder, idler, singleJobs,
                        followDependencies, dependencyJobs, parallel ? nullptr : previous);
            previous = project;
        }
        // A cancelled recursion returns with `dependencyJobs` incomplete, so no job may be built
        // on that list.
        if (m_system.isBuildCancelled())
            return;

        if (m_system.propertyValue(element, m_system.builtin(BuiltinProperty::GenerateCompilationDatabaseFile), current)
            == QLatin1String("Yes"))
            m_system.writeCompilationDatabase(element, current, false);

        BuildJob *directoryJob = nullptr;
        const QString type = m_system.projectType(element, current);
        if ((flags & BuildFlag::CreateBuildDirectories)
            && (type == QLatin1String("Executable") || type == QLatin1String("Library")
                || type == QLatin1String("Object file"))) {
            directoryJob = state.addJob(element, current, withBuildStepCount(flags, 1));
            state.directoryJobs.insert(directoryJob);
        }

        // The item count goes into the overall total and also travels inside the main job's flags.
        const int steps = m_system.buildItemCount(element, current, flags);
        state.totalSteps += steps;
        BuildJob *mainJob = state.addJob(element, current, withBuildStepCount(flags | BuildFlag::MainJob, steps));
        if (directoryJob)
            mainJob->dependencies.append(directoryJob);
        // File jobs wait for the main job, so through it they also wait for the directories and
        // the dependencies' end jobs.
        mainJob->dependencies.append(dependencyJobs);

        JobList fileJobs;
        // With single jobs `fileJobs` stays empty, the end job waits for the main job alone, and
        // its flags lack NoRecurse, which is added only when files were given jobs of their own.
        int endFlags = flags | BuildFlag::EndJob;
        if (!singleJobs) {
            collectFileJobs(element, current, flags, fileJobs);
            // Ordering is needed only when the scan answers true. A cycle among the imports
            // cancels the whole build, not just this project.
            if (m_system.scanModuleDependencies(element, current, flags, builder)
                && !orderFileJobs(fileJobs, builder)) {
                m_system.cancelBuild();
                return;
            }
            endFlags |= BuildFlag::NoRecurse;
        }
        auto endJob = std::make_unique<BuildJob>(element, current, endFlags);
        endJob->dependencies.reserve(qsizetype(fileJobs.size()) + 1);
        // Most file jobs depend on nothing else: they share one list of the
        // main job (a job only reads its list) instead of a list each.
        const QList<BuildJob *> onlyMainJob{mainJob};
        // The main job is added only now, after orderFileJobs(), which can place nothing but jobs
        // of its own list. If b imports a, then a waits for {main}, b for {main, a}, and the end
        // job for {a, b, main}.
        for (std::unique_ptr<BuildJob> &fileJob : fileJobs) {
            if (fileJob->dependencies.isEmpty())
                fileJob->dependencies = onlyMainJob;
            else
                fileJob->dependencies.prepend(mainJob);
            // The plain pointer is taken before the move below hands the job over to m_state and
            // leaves `fileJob` null.
            endJob->dependencies.append(fileJob.get());
            state.jobs.push_back(std::move(fileJob));
        }
        endJob->dependencies.append(mainJob);
        BuildJob *end = endJob.get();
        state.jobs.push_back(std::move(endJob));
        endJobs.append(end);
        // Recorded last, so an entry here means that the project was planned to the end.
        state.plannedJobs[element].insert(current, end);
    }
}

// The file jobs below the element in tree order: each included build item,
// and each included unity-build folder as one job. Walked with an explicit
// stack, however deep the folders nest.
void BuildPlanner::collectFileJobs(ProjectElement *element, const QString &configuration, int flags,
                                   std::vector<std::unique_ptr<BuildJob>> &jobs)
{
    std::vector<ProjectElement *> pending;
    // Reverses just the children added now, so that pop_back() yields them in tree order: a, b, c
    // are stored as c, b, a. What lies below `mark` is still waiting from higher levels and keeps
    // its place.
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
            if (isIncluded(&m_system, child, configuration) && m_system.isBuildItem(child, configuration))
                jobs.push_back(std::make_unique<BuildJob>(child, configuration, flags));
        } else if (child->kind() == ProjectElement::Folder) {
            // An excluded folder merely gets no job as a whole: its children are still visited,
            // and each file's own property value decides.
            if (isIncluded(&m_system, child, configuration)
                && m_system.isUnityBuildFolder(child, configuration, unityDisabled(flags)))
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
bool BuildPlanner::orderFileJobs(std::vector<std::unique_ptr<BuildJob>> &jobs, Builder *builder)
{
    QHash<ProjectElement *, QList<BuildJob *>> jobsOfElement;
    for (const std::unique_ptr<BuildJob> &job : jobs)
        jobsOfElement[job->element].append(job.get());
    // An imported file without a job in this list adds nothing, as the lookup then gives an empty
    // list.
    for (const std::unique_ptr<BuildJob> &job : jobs) {
        for (ProjectElement *dependency : m_system.moduleDependencies(job->element, job->configuration))
            job->dependencies.append(jobsOfElement.value(dependency));
    }

    // None must stay first: a job not yet in `marks` reads as the zero value.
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
            // A job is placed once all its dependencies are. If a imports b and b imports c, the
            // stack grows a, b, c and the order becomes c, b, a.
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
            // A job still being visited is on the stack, so reaching it again closes a cycle. With
            // r importing a, a importing b and b importing a, the pairs named are b and a, a and
            // b, then r and a: importers that merely lead into the cycle are listed too.
            if (mark == Mark::Visiting) {
                // Every level of the chain fails in turn and names its pair.
                const BuildJob *inner = dependency;
                for (auto level = stack.rbegin(); level != stack.rend(); ++level) {
                    ProjectElement *element = level->job->element;
                    builder->beginStep(element, QStringLiteral("Cyclic Dependency Detected"),
                                       level->job->configuration, 0);
                    builder->warning(QStringLiteral("Cycle between '") + m_system.elementDisplayName(element)
                                     + QStringLiteral("' and '") + m_system.elementDisplayName(inner->element)
                                     + QLatin1Char('\''));
                    builder->endStep(element, level->job->configuration);
                    inner = level->job;
                }
                return false;
            }
            marks.insert(dependency, Mark::Visiting);
            // The push may move the stack's storage, so `frame` must not be used after it; its
            // `next` was already advanced above.
            stack.push_back({dependency, 0});
        }
    }

    // `order` holds plain pointers, so the index of each owner is looked up to move it. Each job
    // was placed exactly once, so no owner is moved twice, and the pointers in the dependency
    // lists stay valid because the jobs themselves do not move.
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
