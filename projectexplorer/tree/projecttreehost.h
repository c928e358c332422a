#pragma once

// What the rows and the list view of the Project window's tree ask of the
// window that holds them: queueing refresh work, the build configuration
// that paths and values are read for, opening a dropped solution, and
// whether a properties window exists. One host per process (the Project
// window); without one, rows answer from the settings alone and queue
// nothing.

#include "projectexplorer/core/sourcecontrolstatus.h"

#include <QString>

class ProjectItem;
class QMimeData;

class ProjectTreeHost
{
public:
    virtual ~ProjectTreeHost();

    // Moves a row with pending refresh work to the front of the work.
    virtual void scheduleUrgentRefresh(ProjectItem *item) = 0;
    // Forgets every queued entry of a row.
    virtual void unscheduleRefresh(ProjectItem *item) = 0;
    // An element row is going away: forget it everywhere.
    virtual void itemDeleted(ProjectItem *item) { unscheduleRefresh(item); }
    // Makes the rows of a row whose children wait until it is first opened
    // or searched (a big tree makes its rows level by level).
    virtual void makeChildren(ProjectItem *item) { (void)item; }
    // The configuration the rows read values and paths for.
    virtual QString buildConfiguration() const = 0;
    // Opens a solution file dropped on the tree.
    virtual void openSolution(const QString &path) = 0;
    // Data dropped on a row that accepts drops (files from outside, or a
    // row dragged inside the tree).
    virtual void dropOnItem(ProjectItem *target, const QMimeData *data) { (void)target, (void)data; }
    // Whether a properties window exists (favourite properties need one).
    virtual bool hasPropertiesWindow() const { return false; }
    // The provider and connection the status values of controlled rows are
    // described with.
    virtual SourceControlStatusContext sourceControlContext() const { return {}; }
};

ProjectTreeHost *projectTreeHost();
// Installs the host; null uninstalls. The host uninstalls itself when it
// is the one installed and goes away.
void setProjectTreeHost(ProjectTreeHost *host);
