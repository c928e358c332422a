#pragma once

#include "support/filestamp.h"

#include <QList>
#include <QString>

class BuildLog;
class MacroTable;
class ObjectFileInterface;
class ProjectElement;
class ProjectSystem;
class QAction;
class QWidget;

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

    // ---- what the Tools menu's commands ask (tool.h). Editors are passed
    // as their widgets; an operation on a null editor does nothing.
    // Registers a tool's own build log with the Output window under the title.
    virtual void connectBuildLog(BuildLog * /*log*/, const QString & /*title*/) {}
    // Raises the Output window's view of that title; shows the Output window.
    virtual void raiseOutputView(const QString & /*title*/) {}
    virtual void showOutputWindow() {}
    // Opens a file in a code editor or a binary editor (write state 0 as the
    // file allows, 1 writable) and answers the editor, or null. By default
    // through the GUI host.
    virtual QWidget *openTextFile(const QString &path, int writeState);
    virtual QWidget *openBinaryFile(const QString &path, int writeState);
    virtual bool externalEditorSpecified() const { return false; }
    virtual void openWithExternalEditor(const QString & /*path*/) {}
    // The open editor of a file (by default the GUI host's), its open code
    // editor, a new untitled code editor named from the template ("%1"
    // becomes a running number), and giving an editor the focus.
    virtual QWidget *findEditor(const QString &path) const;
    virtual QWidget *findCodeEdit(const QString & /*path*/) const { return nullptr; }
    virtual QWidget *newTextEditor(const QString & /*nameTemplate*/) { return nullptr; }
    virtual void focusEdit(QWidget * /*editor*/) {}
    // The active code editor and what the tools ask of a code editor: a web
    // query with its selection or word, formatting its text, loading a file
    // into it, and the file as it last loaded it (null when unknown).
    virtual QWidget *activeCodeEdit() const { return nullptr; }
    virtual void executeQuery(QWidget * /*codeEdit*/, const QString & /*query*/) {}
    virtual void sourceFormat(QWidget * /*codeEdit*/) {}
    virtual void loadFile(QWidget * /*codeEdit*/, const QString & /*path*/) {}
    virtual FileStamp loadedFileStamp(QWidget * /*editor*/) const { return FileStamp(); }
    // The element of the Project window's current item, or null.
    virtual ProjectElement *currentProjectElement() const { return nullptr; }
    // The macro table commands are expanded with; by default the GUI host's.
    virtual MacroTable *macroTable() const;
};

// The installed host, or the stand-in; never null.
BuildHost *buildHost();
// Installs a host (null puts the stand-in back). The host is not owned; one
// that goes away first installs null.
void setBuildHost(BuildHost *host);
