#pragma once

#include <QtGlobal>

class ProjectSystem;

// Adding many projects to a solution at once: while one lives,
// ProjectSystem::newProject leaves the solution's indexes alone; they are
// made once when the last one ends (SolutionFiles). They nest.
class ProjectAdditions
{
public:
    explicit ProjectAdditions(ProjectSystem &system);
    ~ProjectAdditions();
    Q_DISABLE_COPY(ProjectAdditions)

private:
    ProjectSystem &m_system;
};
