#pragma once

#include "support/path.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class BinaryEdit;
class Edit;
class OutsideWaits;
class StudioWindow;
class WindowGroup;

// Opening every file the user or another part of the IDE hands the main
// window: through its file type's default action when the registry knows
// one, else in a code editor; in an editor chosen by name; in the binary
// editor; running a file; handing an address to the external web browser;
// comparing two binary files; and the messages a second start of the IDE
// sends to the running one.
//
// The slots the event loop can call catch at their entry: a cancellation
// ends the command quietly, any other error is shown.
//
// A child of the window, reached through StudioWindow::fileOpening(). The
// binary editor is made by the factory registered as "BinaryEdit" among
// the objects of later libraries; without one no binary file opens.
class StudioFileOpening : public QObject
{
    Q_OBJECT
public:
    explicit StudioFileOpening(StudioWindow *window);

    // A binary editor owned by the window, or null without a factory.
    Edit *newBinaryEditor();
    // The docking area an editor made now goes to when its opener names
    // none: the one an openFile under way was given; null otherwise.
    WindowGroup *editorPlacement() const;
    // Whether the registry's type of the file is a binary one.
    bool isBinaryKind(const Path &path) const;

public Q_SLOTS:
    // Through the file type, else a code editor; the editor showing the
    // file afterwards, possibly none.
    Edit *openFile(const Path &path, int state = 0);
    // The same with an editor it opens placed in `group` (null: the main
    // editor area), whichever of the type's actions opens it.
    Edit *openFile(const Path &path, int state, WindowGroup *group);
    // With the editor of that name: "Text Editor", "Binary Editor", "Web
    // Browser", "HTML Viewer", "Run File"; any other name as openFile(path).
    Edit *openFile(const Path &path, const QString &editorName);
    // In the binary editor for a binary kind, else in a code editor; the
    // type's default action (which may install or load) never runs: the
    // way a link opens a file.
    Edit *openByKind(const Path &path);
    Edit *openBinaryFile(const Path &path, int state, const QPixmap &icon, WindowGroup *group);
    Edit *openBinaryFile(const Path &path, int state = 0);
    void runFile(const Path &path);
    // The address goes, as one argument after the browser command of
    // "Environment/External Web Browser", to a process started from an
    // argument vector; an empty setting opens it with the system's handler.
    void externalBrowserShowURL(const QString &url);
    // A path another start of the IDE passed on: a solution loads (through
    // the load-command consent), a package installs through the package
    // system's interactive installation, a file whose default action is
    // Edit opens; the window is raised in every case, its boxes kept in
    // front of it. While the window waits on something (a question or box
    // is open, a menu or another nested event loop runs: outsidewaits.h)
    // the message is held, its box brought to the front, and carried out in
    // order of arrival once the wait is over, each in a turn of the event
    // loop of its own: carried out inside the wait, it could close the
    // editors the question is about. A message that names a file a held
    // one names already is carried out with it, once.
    void handleMessage(const QString &message);
    void binaryCompare();

private:
    void connectBinaryEditor(BinaryEdit *editor);
    Edit *openByType(const Path &path, int state);
    Edit *openByName(const Path &path, const QString &editorName);
    void carryOut(const QString &message);
    void raiseWindow();

    StudioWindow *m_window;
    QPointer<WindowGroup> m_placement;
    // Holds the messages while the window waits (a child).
    OutsideWaits *m_outsideWaits;
};
