#pragma once

#include "support/path.h"

#include <QString>

class ProjectElement;
class PropertyClass;
class ProjectWindowItem;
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
    // The tree edit Edit > Undo (with `redo`: Redo) takes back next, as
    // the menu names it ("Remove 'main.c'"); empty when there is none.
    virtual QString undoStepText(bool redo) const
    {
        Q_UNUSED(redo);
        return QString();
    }
    // The main window switched to the named perspective.
    virtual void setPerspective(const QString &) {}
    // An editor of `path` got the focus: the window may follow the file.
    virtual void editorFocused(const Path &path) = 0;
    // The answer of a background source-control query for `path`, with the
    // provider's last output.
    virtual void sourceControlStatusArrived(const QString &path, const SourceControlFileStatus &answer,
                                            const QString &output) = 0;

    // --- New files, added items and the project configuration commands.
    // The current list item when it is a project item (null otherwise) and
    // its kind; the main window leaves items of kinds 4 and 9 alone.
    virtual ProjectWindowItem *currentProjectItem() const { return nullptr; }
    virtual int currentProjectItemKind() const { return 0; }
    // The item of the active project; null without one.
    virtual ProjectWindowItem *activeProjectItem() const { return nullptr; }
    // Adds the file to the item's project (asking before adding a file twice).
    virtual void addFileToProject(ProjectWindowItem *item, const QString &path)
    {
        Q_UNUSED(item);
        Q_UNUSED(path);
    }
    // Whether the window wants refresh() after files were added.
    virtual bool refreshAfterAdding() const { return false; }
    virtual void refresh() {}
    // The project's properties were changed by an editor of the main window.
    virtual void projectPropertiesChanged(ProjectElement *project) { Q_UNUSED(project); }
    // Shows the selected element's properties in the properties window.
    virtual void focusProperties() {}
    // --- Builds from the main window.
    // The items get ready for a build (their build states reset).
    virtual void prepareBuild() {}
    // A clean build removes the output files shown under the element and
    // all its descendants.
    virtual void clearOutputFiles(ProjectElement *) {}
    // saveSolution(system) (below) writes the solution file before a build.
    // refresh() (above) shows the items' state after a build.
    // The items' sizes are kept as the ones a build's changes are shown against.
    virtual void snapshotAllStatistics() {}
    // A file saved from an editor.
    virtual void fileSaved(const Path &) {}
    // The project system's news: the solution's configurations, a project
    // and a property of an element in a configuration changed.
    virtual void configurationsChanged(ProjectElement *) {}
    virtual void projectChanged(ProjectElement *) {}
    virtual void propertyChanged(ProjectElement *, const QString &, const PropertyClass *) {}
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
    // The file the last successful load read when it differs from the path
    // given (a packaged solution unpacked first); empty otherwise.
    virtual QString loadedSolutionFileName() const { return QString(); }
    // Expands the active project's item, or makes the selected project
    // (else the first one) active when none is.
    virtual void expandActiveProject(ProjectSystem *system) { Q_UNUSED(system); }
    // Connects the provider that owns the loaded solution's source-control
    // directory (after the solution and its session were read).
    virtual void connectSourceControl() {}
    // The path is the loaded solution's file (an editor saved it).
    virtual bool isSolutionFile(const Path &path) const { (void)path; return false; }
    // A solution file changed on disk since it was read (or since the
    // change was last accepted); a window may count other inputs of the
    // solution it handles itself (CMake list files).
    virtual bool solutionChangedOnDisk(ProjectSystem *system) const;
    // The main window's external-change check: asks about the inputs the
    // window handles itself and answers whether a solution file changed
    // (the main window then offers to reload it).
    virtual bool checkExternalChanges(ProjectSystem *system) { return solutionChangedOnDisk(system); }
    // Makes the named project active with the configuration (a session
    // restores them).
    virtual void selectActiveProject(const QString &project, const QString &configuration)
    {
        Q_UNUSED(project);
        Q_UNUSED(configuration);
    }
};
