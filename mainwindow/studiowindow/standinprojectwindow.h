#pragma once

#include "projectexplorer/core/projectwindowinterface.h"

// The Project window's solution operations while no Project window is
// registered: loads, saves and closes through the project system (the
// interface's own bodies), makes the first project active after a load or
// the one a session names, and has no tree to follow files in.
class StandInProjectWindow : public ProjectWindowInterface
{
public:
    ProjectElement *activeProject() const override { return m_activeProject; }
    ProjectElement *currentElement() const override { return nullptr; }
    void editorFocused(const Path &) override {}
    void sourceControlStatusArrived(const QString &, const SourceControlFileStatus &, const QString &) override {}

    void closeSolution(ProjectSystem *system) override;
    void expandActiveProject(ProjectSystem *system) override;
    void selectActiveProject(const QString &project, const QString &configuration) override;

private:
    ProjectSystem *m_system = nullptr;
    ProjectElement *m_activeProject = nullptr;
};
