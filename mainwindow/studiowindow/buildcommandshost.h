#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CodeEdit;
class DiagnosticParser;
class Edit;
class LocateInterface;
class ObjectFileInterface;
class Path;
class ProjectSystem;
class ProjectWindowInterface;
class QWidget;

// What the build commands (studiobuildcommands.h) ask of the window they
// serve: the project system, the configuration and the Project window a
// build acts on, the editors to save first, the window's state, the
// product layer's parsers and object files, and where the start, the
// progress and the result of a build are shown. The main window's
// implementation is StudioBuildCommandsHost; tests may give their own.
class BuildCommandsHost
{
public:
    virtual ~BuildCommandsHost() = default;

    // --- What a build acts on (any may be null)
    virtual ProjectSystem *projectSystem() const = 0;
    virtual ProjectWindowInterface *projectWindow() const = 0;
    virtual QString buildConfiguration() const = 0;

    // --- The window's state
    // Debugging (running or stopped): no build may start.
    virtual bool isDebugging() const = 0;
    // The building state while a build or an export runs, idle afterwards.
    virtual void setBuilding(bool building) = 0;
    // Whether a build may go on; a target-oriented window asks to stop
    // debugging first.
    virtual bool confirmStopDebugging() = 0;

    // --- Editors
    // Every open editor, saved when modified before a build.
    virtual QList<Edit *> editorsToSave() const = 0;
    // The window's settings, written with the editors.
    virtual void saveSettings() = 0;
    // After a build: the editors show the new markers and states.
    virtual void refreshEditors() = 0;
    // The open plain-text editor of the path, else null; a new untitled
    // one named after the template ("File%1.txt").
    virtual CodeEdit *findTextEditor(const Path &path) const = 0;
    virtual CodeEdit *newTextEditor(const QString &nameTemplate) = 0;

    // --- The product layer's parts of a build
    virtual std::unique_ptr<DiagnosticParser> createDiagnosticParser() = 0;
    virtual void deleteDiagnosticParser(std::unique_ptr<DiagnosticParser> parser) = 0;
    virtual ObjectFileInterface *openObjectFile(const Path &path, bool sectionsOnly) = 0;
    virtual void closeObjectFile(ObjectFileInterface *file) = 0;
    // What the window does once a build with an after-build action ended
    // (debug or run the program).
    virtual void runAfterBuildAction() = 0;
    virtual void installPackages(const QStringList &names) = 0;

    // --- Showing the build
    // The parent of the build's message boxes.
    virtual QWidget *dialogParent() const = 0;
    // The status bar's message, and the window's message of a build's end.
    virtual void showMessage(const QString &text) = 0;
    virtual void announce(const QString &text) = 0;
    virtual void setBuildErrorCounts(int errors, int warnings, int notes) = 0;
    // The status bar's progress field: shown or hidden, and reset.
    virtual void showBuildProgress(bool on, bool reset) = 0;
    virtual void showWindow(QWidget *window) = 0;
    // The next-location commands step through `locate` (shown as `window`).
    virtual void followLocations(LocateInterface *locate, QWidget *window) = 0;
    // The debugger reads the sources' lines again (a build may have changed them).
    virtual void forgetSourceLines() = 0;
};
