// Reading ahead what a build's compile steps look at first: each compiled
// file's source and object states and its dependency file, on worker
// threads, while the steps run through the files in order.

#include "project/buildflag.h"
#include "project/buildjob.h"
#include "project/fileprefetch.h"
#include "project/projectelement.h"
#include "project/uptodatecheck.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "support/filesystem.h"

#include <QThread>

#include <algorithm>

namespace {

// Fewer files are looked at faster than threads start.
constexpr std::size_t fewestFiles = 256;
// More threads than this gain little: the file system's own locks and the
// one thread that takes the answers set the pace.
constexpr int mostWorkers = 4;

} // namespace

void StandardProjectSystem::buildPlanned(const std::vector<std::unique_ptr<BuildJob>> &jobs)
{
    // The thread that takes the answers looks at files too, when it finds
    // one no worker has come to yet.
    const int workers = std::min(mostWorkers, QThread::idealThreadCount() - 1);
    // The request's flags travel to every job. A check writes no log; a
    // clean runs no step that a cut could leave half done.
    const int flags = jobs.empty() ? 0 : jobs.front()->flags;
    m_dependencyLogs.start(!(flags & BuildFlag::NoBuild) || (flags & BuildFlag::Clean), !(flags & BuildFlag::NoBuild));
    m_plannedDependencyFiles.clear();
    if (jobs.size() < fewestFiles || workers < 1)
        return;
    m_plannedDependencyFiles.start(buildMemoGeneration(), qsizetype(jobs.size()));
    auto files = std::make_unique<FilePrefetch>(jobs.size() * 3);
    for (const std::unique_ptr<BuildJob> &job : jobs) {
        ProjectElement *element = job->element;
        // A rebuild or a clean does not ask whether outputs are current.
        if (!element || element->kind() != ProjectElement::File
            || (job->flags & (BuildFlag::Clean | BuildFlag::Rebuild)))
            continue;
        const QString &configuration = job->configuration;
        selectToolProperties(element, configuration);
        const OutputKind kind = buildOutputKind(element, configuration);
        if (!isCompiledKind(kind))
            continue;
        // The texts the compile step will ask for, so that its look-ups
        // find these.
        ProjectElement *project = enclosingProject(element);
        const QString outputFile = outputFilePath(kind, element, configuration, false);
        const QString objectPath = directoryFilePath(project ? project->directory() : QString(), outputFile);
        files->add(absolutePath(element, configuration), false);
        files->add(objectPath, false);
        // What the dependency cache holds is not read again, nor what the
        // dependency log holds (read when the object turns out newer).
        const DependencyCacheEntry *cached =
            m_dependencyCacheEnabled ? m_dependencyCache.entry(element, configuration) : nullptr;
        if (cached && !cached->stale)
            continue;
        if (const DependencyLog *log = dependencyLog(project, configuration, nullptr); log && log->hasRecord(objectPath))
            continue;
        const std::size_t place = files->add(dependencyFilePath(element, configuration, outputFile, true, false), true);
        m_plannedDependencyFiles.add(element, {configuration, outputFile, place});
    }
    if (files->size() >= fewestFiles)
        m_plannedDependencyFiles.setPrefetch(prefetchFiles(std::move(files), workers));
    else
        m_plannedDependencyFiles.clear();
}
