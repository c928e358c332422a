#pragma once

// The main window's ways of opening files (the file dialog, quick open,
// opening from the solution, the directory and file commands driven by
// macros), the external editor, the Edit and View actions of file types,
// Find Symbol, closing the focused editor or dock window, context help,
// clearing the web history, the dock-window menu, showing an address in the
// disassembly and the two invalidation relays. A child of the main window;
// the commands of the command table call its slots.
//
// The external editor is started with exactly two arguments: the setting's
// text as the program and the file's path, by argument vector. A setting with
// options in it is therefore not split: "editor -n" names a program called
// "editor -n", which cannot be started.

#include "debugger/symbolic/symbolicdebuggeraddress.h"
#include "support/path.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>


class FindSymbolDialog;
class QWidget;
class StudioPopupMenu;
class StudioWindow;

class StudioFileCommands : public QObject
{
    Q_OBJECT

public:
    explicit StudioFileCommands(StudioWindow *window);

    // The collaborator of the window, or null.
    static StudioFileCommands *of(const QObject *window);

    // Where the file dialogs start: the current code editor's folder, the
    // active project's directory, the solution's, else home.
    QString fileDialogStartDirectory() const;
    // The program-wide dock-window menu, built from "ViewMenu" on first use;
    // it shows no key texts and leaves every command's key alone.
    StudioPopupMenu *dockMenu();
    // Runs the dock menu at the point; true, so no other menu is shown.
    bool showDockMenu(const QPoint &globalPos);
    // The Find Symbol pop-up once it was first asked for.
    FindSymbolDialog *findSymbolDialog() const;
    // Runs the modal project-open dialog at the place of the kind.
    void runProjectOpenDialog(QWidget *parent, int kind);
    // The program file of the active project in the chosen configuration
    // (StudioBuildCommands::outputFile); empty when there is none.
    virtual QString outputFile() const;

public Q_SLOTS:
    bool openWithExternalEditor(const Path &path);
    bool externalEditorSpecified() const;
    void editFile(const Path &path);
    void viewFile(const Path &path);
    void fileOpenFileClicked();
    void openQuickClicked();
    void openFromSolutionClicked();
    void openInFileExplorer();
    void openInFileEditor();
    void findSymbolClicked();
    void fileCloseClicked();
    virtual void windowCloseFocused();
    void helpHelpClicked();
    // The help page the nearest help name (an object name starting with
    // "$") from `start` up names, "html/<name>.htm" with the nearest anchor
    // ("#" name) below it; a page that is not installed shows the help
    // contents with the name. False when no object up from `start` has one.
    bool openHelpPage(QObject *start);
    void webClearHistory();
    void locateDisassembly(SymbolicDebuggerAddress address);
    void emit_invalidateDisplayWindows() { Q_EMIT invalidateDisplayWindows(); }
    void emit_invalidateMemoryWindows() { Q_EMIT invalidateMemoryWindows(); }

Q_SIGNALS:
    void invalidateDisplayWindows();
    void invalidateMemoryWindows();

protected:
    // Whether Control is held now.
    virtual bool controlKeyDown() const;

private:
    QString externalEditor() const;
    // Asks for files to open ("Open File", from the start directory) and
    // opens each chosen one in the editor its kind picks, as the Project
    // Explorer and a drop open it: a binary file in the binary editor.
    void openChosenFiles();
    // The macro text of the StudioAction that sent the signal; null for
    // other senders.
    QString senderMacroText() const;

    StudioWindow *m_window;
    // The Find Symbol pop-up (a FindSymbolDialog), kept once made.
    QPointer<QWidget> m_findSymbol;
};
