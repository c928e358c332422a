#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "support/gui/stylemap.h"
#include "support/path.h"

class Bookmark;
class OptionsPropertyList;
class BookmarkHistory;
class BuildLogSink;
class CodeEditInterface;
class Edit;
class QAction;
class QMenu;
class MacroTable;
class ProjectElement;
class ProjectSystem;
class QWidget;
class Path;
class SessionObject;
class SymbolicDebuggerInterface;
namespace LanguageServer {
class Server;
}

// What GUI code below the main window asks of the main window and its state.
// There is one host per process; the main window installs itself with
// setGuiHost(). Until then (and in tests that install nothing) a built-in
// stand-in answers: no window, no icon, no tables, no project, and the
// actions do nothing. Later GUI libraries add their hooks here, so that lower
// code never links the main window.
class GuiHost : public QObject
{
    Q_OBJECT

public:
    explicit GuiHost(QObject *parent = nullptr);
    // A host that is still installed when it dies uninstalls itself: guiHost()
    // never answers a dangling pointer.
    ~GuiHost() override;

    virtual QWidget *mainWindow() const = 0;
    virtual QIcon mainWindowIcon() const = 0;
    virtual MacroTable *macroTable() const = 0;
    virtual ProjectSystem *projectSystem() const = 0;
    virtual ProjectElement *activeProject() const = 0;
    // Closes the menu that is open (a command run from a menu's own widget).
    virtual void closeActiveMenu() = 0;
    // Follows a link that a label or page shows (a web address or an IDE link).
    virtual void openLink(const QString &text) = 0;
    // Shows a text in the main window's status bar until another replaces it
    // (no time-out); menus show the help of the entry under the pointer so.
    // Without a status bar it does nothing.
    virtual void showStatusText(const QString &text);
    // The colour of an entry of the loaded colour scheme (such as
    // "progress-bar"); an invalid colour while no scheme is loaded.
    virtual QColor schemeColor(const QString &entry) const;
    // The editor widget that has the user's attention, for commands that no
    // focused widget takes; null without one.
    virtual QWidget *activeEditor() const { return nullptr; }
    // The name of the perspective the main window shows; empty without one.
    virtual QString currentPerspective() const { return QString(); }
    // Whether the main window is restoring its saved layout just now (tool
    // bars then record no visibility change).
    virtual bool restoringLayout() const { return false; }
    // Whether the Control key is held (the editor's find command then opens
    // the incremental bar instead of the dialog).
    virtual bool controlKeyDown() const { return false; }

    // --- Docking areas: editor strips, window menus and perspectives
    // The main window's state: 0 idle, 1 building, 2 debugging with the
    // target running, 3 debugging with the target stopped.
    virtual int mainWindowState() const { return 0; }
    // Whether a debug target is connected (only a target-oriented main
    // window says so).
    virtual bool isTargetConnected() const { return false; }
    // Which debug strip a code editor shows while debugging: 1 "DebugStrip",
    // anything else "DebugStrip2".
    virtual int debugStripKind() const { return 1; }
    // Refreshes the main window's commands for `widget` (what a context menu
    // about to show acts on; null: the focus widget), as if it had the
    // focus. Every StudioPopupMenu asks before it shows.
    virtual void updateGUI(QWidget *widget) { Q_UNUSED(widget); }
    // The names of the main window's perspectives.
    virtual QStringList perspectiveNames() const { return {}; }

    // Printing: opens a new text editor titled `title` holding the lines
    // (a list exported as text). Without a main window it does nothing.
    virtual void exportToTextEditor(const QString &title, const QStringList &lines)
    {
        Q_UNUSED(title);
        Q_UNUSED(lines);
    }

    // Shows a web address in the external web browser (links in message
    // boxes). The stand-in does nothing.
    virtual void externalBrowserShowURL(const QString &url) { Q_UNUSED(url); }

    // --- Quick open, choosers and address fields
    // The build configuration the main window builds and browses; empty
    // without one. Setting it changes the main window's choice.
    virtual QString buildConfiguration() const { return QString(); }
    virtual void setBuildConfiguration(const QString &name) { Q_UNUSED(name); }
    // Opens a file with its default action (an editor, a solution, ...).
    virtual void openFile(const QString &path) { Q_UNUSED(path); }
    // The same for a file the user handed a window (dropped on it): the
    // editor its kind picks, as the Project Explorer opens it, so that a
    // binary file gets the binary editor; an editor it opens goes to the
    // docking area `group` (null: the main window chooses). The stand-in
    // opens it as a writable text file there.
    virtual void openFileIn(const QString &path, QWidget *group);
    // One open editor window: the widget, its document's path and the
    // window's own icon (null when it has none).
    struct OpenEditor
    {
        QWidget *widget = nullptr;
        QString path;
        QIcon icon;
    };
    // The open editor windows in the main window's order.
    virtual QList<OpenEditor> openEditors() const { return {}; }
    // An open editor of the file (its absolute, clean path), or null. The
    // stand-in looks through openEditors().
    virtual QWidget *findEditor(const QString &path) const;
    // Runs the modal project-open dialog over `parent` at the place `kind`
    // (a place kind of the quick-open store). Without one it does nothing.
    virtual void runProjectOpenDialog(QWidget *parent, int kind)
    {
        Q_UNUSED(parent);
        Q_UNUSED(kind);
    }
    // The histories of recently opened files and projects; null without.
    virtual BookmarkHistory *recentFilesHistory() const { return nullptr; }
    virtual BookmarkHistory *recentProjectsHistory() const { return nullptr; }

    // --- Colour-scheme styles of the tree and list widgets
    // The colour of a numbered style of the loaded colour scheme (0 the
    // plain text, 18 the selection); invalid when the scheme leaves it unset
    // or none is loaded.
    virtual QColor schemeStyleColor(int style) const
    {
        Q_UNUSED(style);
        return QColor();
    }

    // --- Windows and files: the window commands, page buttons and file commands
    // The stand-ins act on the widget itself (nothing for null): show it
    // (and with `focus` raise it and give it the keyboard focus), hide it,
    // flip its visibility, show and focus it.
    virtual void showWindow(QWidget *window, bool focus);
    virtual void hideWindow(QWidget *window);
    virtual void toggleWindow(QWidget *window);
    virtual void focusWindow(QWidget *window);
    // Opens (or brings forward) a text editor of a file with a write state
    // (0 writable, 1 not writable, 2 never editable), a codec name (empty for
    // the default), an icon and the docking area to put it in (null: the
    // main window chooses). The editor widget, or null when nothing was
    // opened; the stand-in opens nothing.
    virtual QWidget *openTextFile(const QString &path, int state, const QString &codec, const QPixmap &pixmap,
                                  QWidget *group);
    // Opens (or brings forward) a binary editor of a file, like
    // `openTextFile`; the stand-in opens nothing.
    virtual QWidget *openBinaryFile(const QString &path, int state, const QPixmap &pixmap, QWidget *group)
    {
        Q_UNUSED(path);
        Q_UNUSED(state);
        Q_UNUSED(pixmap);
        Q_UNUSED(group);
        return nullptr;
    }
    // Shows a page or file name the user asked for (a trusted request, e.g.
    // a dropped file; the page's own links stay untrusted) and refreshes the
    // page history commands; the stand-in shows nothing.
    virtual void focusURL(const QString &url) { Q_UNUSED(url); }
    // Hands a script's text to the script system to run; whether a script
    // system took it (the stand-in has none).
    virtual bool runScriptText(const QString &text)
    {
        Q_UNUSED(text);
        return false;
    }
    // The Build log, where long tasks show their progress; the stand-in has
    // none.
    virtual BuildLogSink *buildLog() const { return nullptr; }

    // --- Sessions
    // The participants of the session file by element name. Windows that
    // keep session state register where they are made and leave before
    // they die; a name registered again replaces its participant. The
    // stand-ins keep the map here; the main window keeps its own.
    virtual void addSessionObject(const QString &name, SessionObject *object);
    // Removes the first entry, in name order, holding the participant.
    virtual void removeSessionObject(SessionObject *object);
    virtual QMap<QString, SessionObject *> sessionObjects() const { return m_sessionObjects; }
    // Brings a restored build configuration and active project into
    // effect; the stand-in does nothing.
    virtual void applySessionConfiguration() {}
    // Shows the target as not running; the stand-in does nothing.
    virtual void resetTargetStatus() {}

    // --- Dropped files, the window selector and the Windows window
    // Opens a solution file; with `load` it is loaded too (the main window's
    // own checks and consents apply). The stand-in does nothing.
    virtual void openSolution(const QString &path, bool load)
    {
        Q_UNUSED(path);
        Q_UNUSED(load);
    }
    // The file of the loaded solution; empty without one (the stand-in).
    virtual QString solutionFile() const { return QString(); }
    // The document windows most recently focused first, then the open
    // editors not yet among them; the stand-in answers the open editors.
    virtual QList<QWidget *> documentOrder() const;
    // Every open editor, code editors first; the stand-in has none.
    virtual QList<Edit *> editors() const { return {}; }
    // The active editor: of the main editor area with `main`, else of the
    // docking area holding the focus; null without one. (Not an overload
    // of activeEditor(), which answers the widget.)
    virtual Edit *activeEdit(bool main) const
    {
        Q_UNUSED(main);
        return nullptr;
    }
    // Raises an editor and gives it the focus; the stand-in does nothing.
    virtual void focusEdit(Edit *edit) { Q_UNUSED(edit); }

    // --- Language servers of the code editors
    // The language-server kind of a file: 0 none, 1 C, 2 C++, 3 C without
    // diagnostics and colouring. The stand-in answers 0.
    virtual int languageKind(const Path &path) const
    {
        Q_UNUSED(path);
        return 0;
    }
    // The server of a kind, started on first use; null for none (the
    // stand-in's answer).
    virtual LanguageServer::Server *languageServerForKind(int kind)
    {
        Q_UNUSED(kind);
        return nullptr;
    }

    // --- Objects the GUI definition asks for (tools, web views, ribbon)
    // An external tool of the Tools menu: its message, command lines, file
    // patterns and output text, owned by `parent`. The stand-in makes none.
    virtual QAction *createExternalTool(const QString &name, const QString &message, const QString &commands,
                                        const QString &match, const QString &output, QObject *parent)
    {
        Q_UNUSED(name);
        Q_UNUSED(message);
        Q_UNUSED(commands);
        Q_UNUSED(match);
        Q_UNUSED(output);
        Q_UNUSED(parent);
        return nullptr;
    }
    // A web search command reading its query address from the GUI text
    // "<name>.query"; the stand-in makes none.
    virtual QAction *createWebSearchTool(const QString &name, QObject *parent)
    {
        Q_UNUSED(name);
        Q_UNUSED(parent);
        return nullptr;
    }
    // A web-page dock window showing `url`. Whether the page is trusted is
    // decided here from the address, never by the definition.
    virtual QWidget *createWebDockWindow(const StyleMap &style, const QString &name,
                                         const QString &objectName, const QString &url)
    {
        Q_UNUSED(style);
        Q_UNUSED(name);
        Q_UNUSED(objectName);
        Q_UNUSED(url);
        return nullptr;
    }
    // Runs the web-page dialog `name` showing `url` modally and answers its
    // result; the same trust rule. The stand-in shows nothing and answers -1.
    virtual int openWebDialog(const QString &name, const QString &url, const StyleMap &style)
    {
        Q_UNUSED(name);
        Q_UNUSED(url);
        Q_UNUSED(style);
        return -1;
    }
    // The main window's "Open With" menu with the record's file made the
    // target of the external tools; null without one.
    virtual QMenu *openWithMenu(const Bookmark &record)
    {
        Q_UNUSED(record);
        return nullptr;
    }
    // The main window's ribbon, parent of ribbon panels; null without one.
    virtual QWidget *ribbon() const { return nullptr; }
    // The active code editor: mode 0 of the group holding the focus, 1 of
    // the main editor area; null without one.
    virtual CodeEditInterface *activeCodeEditor(int mode) const
    {
        Q_UNUSED(mode);
        return nullptr;
    }

    // --- Editors
    // An editor got past its close question (whichever way it was closed):
    // the window lets it go at once and deletes it once no wait holds it;
    // the stand-in does nothing.
    virtual void editorClosed(Edit *editor) { Q_UNUSED(editor); }
    // An editor is going away (the last step of its destructor); the
    // stand-in does nothing.
    virtual void editorDeleted(Edit *editor) { Q_UNUSED(editor); }

    // --- Code editor painting: debug markers and inactive code
    // Whether the main window is in a debug session.
    virtual bool isDebugging() const { return false; }
    // The main window's state as the debug markers read it.
    virtual int debuggerState() const { return mainWindowState(); }
    // The main window's current debugger; null without one.
    virtual SymbolicDebuggerInterface *debugger() const { return nullptr; }
    // The path under which the debug information names a local file (and
    // the load file's name for it); empty when it names none.
    virtual Path debugSourcePath(const Path &path, QString &sourceName) const
    {
        Q_UNUSED(path);
        sourceName.clear();
        return Path();
    }

    // --- Environment options dialog
    // The property list of an options page, a child of `parent`; null lets
    // the page use its own plain list.
    virtual OptionsPropertyList *createOptionsPropertyList(QWidget *parent, const QString &objectName)
    {
        Q_UNUSED(parent);
        Q_UNUSED(objectName);
        return nullptr;
    }
    // The "Color Schemes" page, a child of `parent`; null: the dialog has
    // no such page.
    virtual QWidget *createColorSchemesPage(QWidget *parent)
    {
        Q_UNUSED(parent);
        return nullptr;
    }

private:
    QMap<QString, SessionObject *> m_sessionObjects;

Q_SIGNALS:
    void colorSchemeUpdated();
    // The Control key was pressed or released (the application object
    // relays its own signal here); editors follow it.
    void controlKeyboardModifierChanged(Qt::KeyboardModifiers modifiers);
};

// A host that has a main window (or none) and nothing else: no icon, no
// tables, no project, and the actions do nothing. The built-in stand-in is
// one without a window; tests install one with a window of theirs.
class WindowOnlyGuiHost : public GuiHost
{
public:
    explicit WindowOnlyGuiHost(QWidget *window = nullptr, QObject *parent = nullptr);

    QWidget *mainWindow() const override { return m_window; }
    QIcon mainWindowIcon() const override { return QIcon(); }
    MacroTable *macroTable() const override { return nullptr; }
    ProjectSystem *projectSystem() const override { return nullptr; }
    ProjectElement *activeProject() const override { return nullptr; }
    void closeActiveMenu() override {}
    void openLink(const QString &) override {}

private:
    QWidget *m_window;
};

// The installed host, or the stand-in; never null.
GuiHost *guiHost();
// Installs a host (not owned: it stays alive while installed); null puts the
// stand-in back.
void setGuiHost(GuiHost *host);
