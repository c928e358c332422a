#pragma once

#include "support/path.h"

#include <QString>

class ProjectElement;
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

    // --- Builds from the main window.
    // The items get ready for a build (their build states reset).
    virtual void prepareBuild() {}
    // A clean build removes the output files shown under the element and
    // all its descendants.
    virtual void clearOutputFiles(ProjectElement *) {}
    // Saves the solution file; false when that failed (the window said why).
    virtual bool saveSolution() { return true; }
    // The items show the state after a build.
    virtual void refresh() {}
    // Whether the window follows changes of files, and a saved file.
    virtual bool tracksFileChanges() const { return false; }
    virtual void fileSaved(const Path &) {}
};
