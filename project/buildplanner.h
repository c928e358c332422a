#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Builder;
class Idler;
class ProjectElement;
class ProjectSystem;
struct BuildJob;
struct BuildState;

// Plans a build of the project system into the jobs of its build state:
// per project and configuration a main job, the file jobs (ordered by the
// modules they import when the system scans them) and an end job, each
// after the projects it depends on. Flags are BuildFlag bits.
class BuildPlanner
{
public:
    BuildPlanner(ProjectSystem &system, BuildState &state) : m_system(system), m_state(state) {}

    // The folders, nested solutions and projects below the node; projects
    // with dependencies first.
    void planSolution(ProjectElement *node, const QString &configuration, int flags, bool expandConfigurations,
                      Builder *builder, Idler *idler, bool singleJobs);
    // The project in each configuration matching the pattern, once each,
    // after the projects it depends on (or after `dependFirst`); appends the
    // end jobs to `endJobs`.
    void planProject(ProjectElement *element, const QString &configuration, int flags, bool expandConfigurations,
                     const QString &pattern, Builder *builder, Idler *idler, bool singleJobs,
                     bool followDependencies, QList<BuildJob *> &endJobs, ProjectElement *dependFirst);
    // The unity-build query takes a disabled flag, not the flag word.
    static int unityDisabled(int flags);

private:
    QList<ProjectElement *> dependencyProjects(ProjectElement *element, const QString &configuration,
                                               bool followDependencies, ProjectElement *dependFirst,
                                               QStringList &errors);
    void reportDependencyErrors(ProjectElement *element, const QString &configuration, const QStringList &errors,
                                Builder *builder, Idler *idler);
    void collectFileJobs(ProjectElement *element, const QString &configuration, int flags,
                         std::vector<std::unique_ptr<BuildJob>> &jobs);
    bool orderFileJobs(std::vector<std::unique_ptr<BuildJob>> &jobs, Builder *builder);

    ProjectSystem &m_system;
    BuildState &m_state;
};
