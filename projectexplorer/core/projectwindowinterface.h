#pragma once

#include "support/path.h"

#include <QString>

class ProjectElement;
class ProjectLoadProgressInterface;
class ProjectSystem;
struct SourceControlFileStatus;

// What the main window asks of the Project window. The Project window's
// library implements it; the main window finds the window among the
// objects of later libraries and skips each step while there is none.
class ProjectWindowInterface
{
public:
    virtual ~ProjectWindowInterface() = default;

    // The project that commands act on; null without one.
    virtual ProjectElement *activeProject() const = 0;
    // The element selected in the window's tree; null without one.
    virtual ProjectElement *currentElement() const = 0;
    // Recomputes the window's own command states (after a state change).
    virtual void updateActions() {}
    // A folder can be made at the current item.
    virtual bool canCreateFolder() const { return false; }
    // The main window switched to the named perspective.
    virtual void setPerspective(const QString &) {}
    // An editor of `path` got the focus: the window may follow the file.
    virtual void editorFocused(const Path &path) = 0;
    // The answer of a background source-control query for `path`, with the
    // provider's last output.
    virtual void sourceControlStatusArrived(const QString &path, const SourceControlFileStatus &answer,
                                            const QString &output) = 0;

    // --- Loading, saving and closing the solution. The bodies here work
    // on the project system alone, for a window that has no tree to fill.
    // Reads the solution file into `system` with the progress reporter
    // (templated projects stay as they are written); a SolutionLoadError
    // passes to the caller, which reports it. With
    // `clearBuildLog` the window empties and shows the Build log first.
    virtual bool loadSolution(ProjectSystem *system, const QString &path, ProjectLoadProgressInterface *progress,
                              bool clearBuildLog);
    // Writes the modified solution files; false when one could not be written.
    virtual bool saveSolution(ProjectSystem *system);
    virtual void closeSolution(ProjectSystem *system);
    // Expands the active project's item, or makes the selected project
    // (else the first one) active when none is.
    virtual void expandActiveProject(ProjectSystem *system) { Q_UNUSED(system); }
    // Picks the source-control provider the loaded solution names.
    virtual void chooseSourceControlProvider() {}
    // A solution file changed on disk since it was read (or since the
    // change was last accepted).
    virtual bool solutionChangedOnDisk(ProjectSystem *system) const;
    // Makes the named project active with the configuration (a session
    // restores them).
    virtual void selectActiveProject(const QString &project, const QString &configuration)
    {
        Q_UNUSED(project);
        Q_UNUSED(configuration);
    }
};
