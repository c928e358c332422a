#pragma once

// The Project window's state that its commands share: the undo and redo
// records, the rows kept for undo, the clipboard, the files and changes
// the window tracks, the source-control connection with its login, and the
// build-configuration and device-tree names of the loaded solution.

#include "projectexplorer/core/sessionlogin.h"
#include "projectexplorer/core/sourcecontrolinterface.h"
#include "support/path.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class ProjectElement;
class ProjectItem;

// One recorded tree edit, undone and redone last in, first out.
struct UndoRecord {
    enum Kind { ItemRemoved, ItemAdded, ItemRenamed };
    ProjectItem *owner = nullptr;
    ProjectItem *item = nullptr;
    QString name;
    Kind kind = ItemAdded;
    // Where the item's element stood among its parent's children when it
    // was last taken out (-1: nowhere yet), so that putting it back keeps
    // the order the solution file and the link follow.
    int position = -1;
};

struct ProjectWindowState {
    // A new tree edit: its record goes on the undo stack, and the steps
    // taken back before it can no longer be made again (their records
    // describe a tree that the edit has changed).
    void recordEdit(const UndoRecord &record)
    {
        undoStack.append(record);
        redoStack.clear();
    }

    QList<UndoRecord> undoStack;
    QList<UndoRecord> redoStack;
    QSet<ProjectItem *> deletedItems;
    std::unique_ptr<ProjectElement> clipboardElement;
    QString clipboardDirectory;
    QList<Path> temporaryFiles;
    QList<Path> ignoredExternalChanges;
    bool sourceControlConnected = false;
    SourceControlConnectionInfo sourceControlConnection;
    // The login's texts; `sourceControlLogin.userName()` and `passwordText()` are what a provider is handed.
    SourceControlLoginTexts sourceControlLogin;
    bool sourceControlLoginKnown = false;
    QString buildConfigurationName;
    QStringList cmakeListsFiles;
    QString dtsCompiledFileName;
    QString dtsOverlayFileName;
    QString dtsFolder;
    // When the window last loaded a solution (CMake inputs changed later ask).
    QDateTime solutionLoadedAt;
    // The file the last load read: a packaged solution's unpacked file.
    QString loadedFileName;
    // A build of more elements than this makes the rows below project and
    // folder rows when they are first opened or searched, not at once.
    int deferredRowThreshold = 2000;
    // Rows whose children wait: with none, an element without a row has none
    // to make (and is not looked at: it may be gone with a closed solution).
    int rowsWaiting = 0;
    // Whether the keyboard focus was last in the window: the menu bar, a
    // dialog or a popup it passes through on the way to a command leave
    // this as it was.
    bool focusInside = false;
};
