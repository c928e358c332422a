#pragma once

#include "support/nodepool.h"

#include <QList>
#include <QString>

class ProjectElement;

// The caption of a job's progress group: the verb the flags ask for, the
// element (a folder or file), its project, solution and configuration.
QString buildCaption(ProjectElement *element, const QString &configuration, int flags);

// One planned unit of work of a build slot: a project's main job (opens its
// progress group, runs the pre-build command), its end job (its own steps,
// the post-build command, closes the group), a file job (the steps of one
// file or unity-build folder) or a directory job (creates the build
// directories). The job list of the build owns the jobs; elements and
// dependencies are not owned.
struct BuildJob
{
    BuildJob(ProjectElement *element, const QString &configuration, int flags)
        : element(element), configuration(configuration), flags(flags)
    {
    }

    // A build plans a job per file and frees them all at its end: blocks of
    // the pool, not a malloc and free each.
    static void *operator new(std::size_t size) { return NodePool::allocate(size); }
    static void operator delete(void *job, std::size_t size) noexcept { NodePool::release(job, size); }

    // Whether every dependency is done. Dependencies finish in any order but
    // never become undone, so the position of the first unfinished one is
    // kept: an end job waiting for thousands of file jobs is not scanned in
    // full on every poll.
    bool dependenciesDone()
    {
        while (firstUnfinished < dependencies.size() && dependencies.at(firstUnfinished)->done)
            ++firstUnfinished;
        return firstUnfinished == dependencies.size();
    }

    ProjectElement *element;
    QString configuration;
    int flags;
    bool done = false;
    QList<BuildJob *> dependencies;
    qsizetype firstUnfinished = 0;
};
