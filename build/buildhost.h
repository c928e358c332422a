#pragma once

#include <QList>
#include <QString>

class ObjectFileInterface;
class ProjectElement;
class ProjectSystem;
class QAction;

// What the build log and the memory usage window ask of the main window.
// The main window installs its host with setBuildHost; until then (and in
// tests that install none) a stand-in answers "nothing": not building, no
// commands, no object file.
class BuildHost
{
public:
    virtual ~BuildHost();

    // Whether a build runs (the main window's state is "building").
    virtual bool isBuilding() const { return false; }
    virtual bool isTargetBusy() const { return false; }
    // The commands the main build log's context menu ends with: show command
    // lines, show build information, show raw error output.
    virtual QList<QAction *> buildLogCommands() const { return {}; }
    // Hides the code editor's incremental find bar, when one is open.
    virtual void closeEditorFindBox() {}
    virtual void setBuildProgress(int /*done*/, int /*total*/) {}

    // The output file of the active project and configuration, opened; the
    // caller hands it back with releaseObjectFile. Null when there is none.
    virtual ObjectFileInterface *activeObjectFile() { return nullptr; }
    virtual void releaseObjectFile(ObjectFileInterface * /*file*/) {}
    virtual ProjectSystem *projectSystem() const { return nullptr; }
    virtual ProjectElement *activeProject() const { return nullptr; }
    virtual QString buildConfiguration() const { return QString(); }
};

// The installed host, or the stand-in; never null.
BuildHost *buildHost();
// Installs a host (null puts the stand-in back). The host is not owned; one
// that goes away first installs null.
void setBuildHost(BuildHost *host);
