// Stepping a planned build: every pass hands idle slots their next job and
// polls the busy ones, until the work is done or the build failed or was
// cancelled.

#include "project/buildflag.h"
#include "project/buildstate.h"
#include "project/projectsystem.h"
#include "support/childreadiness.h"

namespace {

QString exitStatusText(int status)
{
    return QStringLiteral("Build failed, exit status 0x") + QString::number(status, 16);
}

// Every busy slot waits for a child (or for jobs that do), and some child
// runs; a free slot means jobs are left for the next pass to hand out.
// A bound on one wait for the children, so that a child whose end cannot be
// watched is still noticed soon.
constexpr int childWaitMilliseconds = 50;

std::vector<const Process *> childrenOf(const BuildState &state)
{
    std::vector<const Process *> children;
    for (const Builder *builder : state.builders) {
        if (const Process *child = builder ? builder->commandProcess() : nullptr)
            children.push_back(child);
    }
    return children;
}

bool onlyChildrenAwaited(BuildState &state)
{
    bool childRunning = false;
    for (size_t slot = 0; slot < state.threads.size(); ++slot) {
        BuildThread *thread = state.threads[slot].get();
        if (!thread ? state.nextJob < state.jobs.size() : !thread->waitsForChild())
            return false;
        childRunning = childRunning || state.builders[slot]->commandProcess();
    }
    return childRunning;
}

} // namespace

// One pass over the slots. False once the build has ended, with the
// result: 3 cancelled, 2 failed (also when only kept-going jobs failed),
// 1 something was built, 0 nothing needed building. While it goes on,
// waitsForChildren (when given) says whether the next pass can only do
// something once a child has reported, so that the caller may wait for one.
bool ProjectSystem::stepBuild(int &result, bool *waitsForChildren)
{
    BuildState &state = buildState();
    const FileStateCache::Activation fileStates(state.fileStates);
    bool busy = false;
    for (size_t slot = 0; slot < state.threads.size(); ++slot) {
        std::unique_ptr<BuildThread> &thread = state.threads[slot];
        if (!thread) {
            // A build that is ending starts nothing new.
            if (state.nextJob < state.jobs.size() && !isBuildFailed() && !isBuildCancelled()) {
                BuildJob *job = state.jobs[state.nextJob++].get();
                thread = state.threadFor(this, job, state.builders[slot]);
                busy = true;
            }
            continue;
        }
        int status = 0;
        if (!thread->advance(status)) {
            busy = true;
            continue;
        }
        finishJob(*thread, state.builders[slot], status);
        state.spareThreads.push_back(std::move(thread));
    }

    const bool stopping = isBuildFailed() || isBuildCancelled();
    if (!stopping && (busy || state.nextJob < state.jobs.size())) {
        if (waitsForChildren)
            *waitsForChildren = onlyChildrenAwaited(state);
        return true;
    }

    for (size_t slot = 0; stopping && slot < state.threads.size(); ++slot) {
        const BuildThread *thread = state.threads[slot].get();
        if (!thread)
            continue;
        state.builders[slot]->terminate();
        if (state.idler)
            state.idler->stopProject(thread->job()->element, thread->job()->configuration);
    }
    // A project whose last steps no slot took up stopped as well.
    if (stopping && state.idler)
        state.idler->stopOpenProjects();
    if (isBuildCancelled())
        result = 3;
    else if (isBuildFailed() || state.keptGoingFailure)
        result = 2;
    else
        result = state.anythingBuilt ? 1 : 0;
    state.releaseWork();
    state.fileStates.clear();
    buildFinished(state.builders.empty() ? nullptr : state.builders.front());
    state.threads.resize(size_t(state.slotCount));
    setBuilding(false);
    return false;
}

// A slot's job has finished: its outcome counts towards the build's.
void ProjectSystem::finishJob(BuildThread &thread, Builder *builder, int status)
{
    BuildState &state = buildState();
    BuildJob *job = thread.job();
    if (thread.built())
        state.anythingBuilt = true;
    if (thread.errorLogged()) {
        status = 1;
        setBuildFailed();
    }
    // The exit status is a note: the step reads "Failed" and its own
    // diagnostics are the errors; counting the status too would show one
    // error more than the tool reported.
    if (status != 0) {
        if (job->flags & BuildFlag::KeepGoing) {
            builder->note(exitStatusText(status) + QStringLiteral(" '")
                           + (job->element ? job->element->displayName() : QString())
                           + QStringLiteral("' in configuration '") + job->configuration
                           + QStringLiteral("' continuing because 'keep going on error' has been enabled"));
            m_buildFailed = false;
            // The build goes on, but it did fail.
            state.keptGoingFailure = true;
        } else {
            builder->note(exitStatusText(status));
            setBuildFailed();
        }
    }
    job->done = true;
}

// The jobs of the build in progress, in the order slots take them up
// (empty once it has ended).
QList<BuildJob *> ProjectSystem::buildJobs()
{
    QList<BuildJob *> list;
    for (const std::unique_ptr<BuildJob> &job : buildState().jobs)
        list.append(job.get());
    return list;
}

// beginBuild, then stepBuild until the end, the idler idling between
// passes; answers the result.
int ProjectSystem::build(ProjectElement *element, const QString &configuration, int slotCount,
                         Builder *const *builders, Idler *idler, int flags, bool followDependencies,
                         bool expandConfigurations)
{
    beginBuild(element, configuration, slotCount, builders, idler, flags, followDependencies, expandConfigurations);
    int result = 0;
    bool waiting = false;
    ChildReadiness readiness;
    while (stepBuild(result, &waiting)) {
        if (idler)
            idler->idle();
        if (waiting)
            readiness.wait(childrenOf(buildState()), childWaitMilliseconds);
    }
    return result;
}
