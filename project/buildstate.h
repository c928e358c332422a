#pragma once

#include "project/buildjob.h"
#include "project/buildthread.h"
#include "project/uptodatecheck.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

class Builder;
class Idler;
class ProjectElement;

// Everything one build of a project system holds from planning to its end:
// the jobs in the order in which slots take them up, the slots with their
// real builders and the busy slots' threads, and the planner's tables. The
// project system owns one; a new build replaces its contents.
struct BuildState
{
    std::vector<std::unique_ptr<BuildJob>> jobs;
    int slotCount = 0;
    std::vector<Builder *> builders;
    Idler *idler = nullptr;
    int totalSteps = 0;
    std::vector<std::unique_ptr<BuildThread>> threads; // null for an idle slot
    // Threads whose jobs have finished, to be taken up again.
    std::vector<std::unique_ptr<BuildThread>> spareThreads;
    bool anythingBuilt = false;
    // A kept-going job failed: the build goes on but cannot end as a success.
    bool keptGoingFailure = false;
    size_t nextJob = 0;
    // The end job planned for an element in a configuration.
    QHash<ProjectElement *, QHash<QString, BuildJob *>> plannedJobs;
    QSet<const BuildJob *> directoryJobs;
    // What the checks learnt of files since the build last changed one.
    FileStateCache fileStates;

    BuildJob *addJob(ProjectElement *element, const QString &configuration, int flags)
    {
        jobs.push_back(std::make_unique<BuildJob>(element, configuration, flags));
        return jobs.back().get();
    }

    // A thread for the job: a spare one taken up again, else a new one.
    std::unique_ptr<BuildThread> threadFor(ProjectSystem *system, BuildJob *job, Builder *builder)
    {
        const bool directoryJob = directoryJobs.contains(job);
        if (spareThreads.empty())
            return std::make_unique<BuildThread>(system, job, builder, idler, directoryJob);
        std::unique_ptr<BuildThread> thread = std::move(spareThreads.back());
        spareThreads.pop_back();
        thread->restart(job, builder, idler, directoryJob);
        return thread;
    }

    // Frees threads and jobs; the tables stay until the next build.
    void releaseWork()
    {
        threads.clear();
        spareThreads.clear();
        jobs.clear();
    }
};
