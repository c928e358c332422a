#pragma once

// What the code editor asks of the window that hosts it and that only the
// editor asks (the hooks every GUI library shares stay in GuiHost). The main
// window installs its implementation; until then, and in tests that install
// none, a default host answers "none" to every hook. Hooks are grouped by
// the window they stand for.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Bookmark;
class BuildLogSink;
class CodeEdit;
class Path;
class ProjectElement;
class QMenu;
class QWidget;
struct CodeEditBufferPosition;
namespace JSON {
class Value;
}
namespace LanguageServer {
class Server;
}

class EditorDebugWindows;
class EditorDebugger;

class EditorHost
{
public:
    virtual ~EditorHost() = default;

    // --- The application.
    // How deep the host is inside event processing of its own (a modal
    // run, a progress loop); an editor is never deleted while above 0.
    virtual int nestedEventDepth() const { return 0; }
    // The system beep of commands that find nothing to act on.
    virtual void beep();
    // Start-up work of the editors that runs once (the expired auto-recovery
    // copies are deleted); the main window calls it when the application has
    // started, else the first editor made runs it.
    static void applicationStarted();

    // --- The history of visited places.
    // A closing editor's last location (its path, caret line and line text),
    // for the history of visits while that history records them; the
    // default host keeps no history.
    virtual void addToHistory(Bookmark &location) { (void)location; }

    // --- Navigation.
    // Control+click on a symbol: a definition request for the position of
    // the file to its language server (null: the default server); the
    // default host does nothing.
    virtual void requestDefinition(const CodeEditBufferPosition &position, const Path &path,
                                   LanguageServer::Server *server)
    {
        (void)position;
        (void)path;
        (void)server;
    }
    // Find in files (the incremental find bar's Control+Shift+F); the
    // default host does nothing.
    virtual void findInFiles() {}
    // Goes to a 1-based line of a file (column -1: its first non-blank
    // character) selecting the text there, remembering the place left so
    // that the user can go back; false when the host did not go (the
    // default host), and the caller goes within its own editor.
    virtual bool goToBookmarkWithSnapback(const Path &path, int line, int column, const QString &textToSelect)
    {
        (void)path;
        (void)line;
        (void)column;
        (void)textToSelect;
        return false;
    }
    // The same for the declaration.
    virtual void requestDeclaration(const CodeEditBufferPosition &position, const Path &path,
                                    LanguageServer::Server *server)
    {
        (void)position;
        (void)path;
        (void)server;
    }
    // A rename request of the symbol at the position of the document (its
    // "file://" URI) to the server; the host applies the answer.
    virtual void requestRename(const CodeEditBufferPosition &position, const QString &uri, const QString &newName,
                               LanguageServer::Server *server)
    {
        (void)position;
        (void)uri;
        (void)newName;
        (void)server;
    }
    // A references request to the C and C++ server, answered into the
    // References window, whatever server the document has.
    virtual void findReferences(const QString &uri, const CodeEditBufferPosition &position)
    {
        (void)uri;
        (void)position;
    }
    // Applies a workspace edit of the protocol (a quick fix's "edit").
    virtual void applyDocumentChanges(const JSON::Value &edit) { (void)edit; }

    // --- The debugger windows (their own interface below).
    virtual EditorDebugWindows *debugWindows();
    // The current debugger's answers about lines (editordebugger.h); null
    // without a debugger (the default host).
    virtual EditorDebugger *editorDebugger() { return nullptr; }

    // --- The project. The solution's file element of a path (null when the
    // file is not in the open solution), and what the project system says
    // of it in the current build configuration.
    virtual ProjectElement *elementForFile(const Path &path);
    virtual bool isCOrCppFile(ProjectElement *element);
    virtual bool canCheckSyntax(ProjectElement *element);
    // Gives the element and the current build configuration to every
    // "Syntax Checker" tool and starts it.
    virtual void runSyntaxChecker(ProjectElement *element);
    // The path the Tools menu's source-control entries act on; empty for none.
    virtual QString sourceControlItemPath();
    virtual bool solutionEditable();
    virtual QStringList projectNames();
    // Adds a file to the named project through the Project window.
    virtual void addFileToProject(const QString &projectName, const QString &path);
    // The Tools menu of the main window for an element (null: none).
    virtual void setToolsElement(ProjectElement *element);
    virtual QMenu *toolsMenu();

    // --- Web searches of the Find Extras menu.
    virtual bool hasWebSearches();
    virtual void addWebSearches(QMenu *menu);

    // --- Files. The counterpart (source or header) of a file is opened by
    // the host; an open code editor for a path, null for none.
    virtual void switchSourceHeader(const Path &path);
    virtual CodeEdit *findEditor(const Path &path);
    // The build log of the Code Formatter tool; null without one.
    virtual BuildLogSink *codeFormatterLog();

    // --- Search results.
    // Opens or brings forward a text editor of the file with the caret at a
    // 1-based column and line (moved only for a positive line); null when
    // the file cannot be opened as text. The default asks the GUI host's
    // openTextFile.
    virtual CodeEdit *locateTextEditor(const Path &path, int column, int line);
};

// What the code editor asks of the debugger windows: the Breakpoints,
// Disassembly, Watch, Memory and Quick Watch windows and the script
// engines. Lines are counted from 1; paths are the editor's own. The
// default answers "none" and does nothing.
class EditorDebugWindows
{
public:
    virtual ~EditorDebugWindows() = default;

    // The state of the source breakpoint at (path, line): 0 none, 1 enabled,
    // 2 disabled, 3 unverified; `isTracePoint` tells whether its action
    // traces.
    virtual int findSourceBreakpoint(const Path &path, int line, bool *isTracePoint);
    // Changes an existing source breakpoint, or for state 1 makes an enabled
    // one in the active group.
    virtual void setBreakpoint(const Path &path, int line, int state);
    virtual void setExpressionBreakpoint(const Path &path, int line, const QString &expression);
    // The dialog of the breakpoint at (path, line), or of a new one there.
    virtual void editBreakpoint(const Path &path, int line);
    virtual void locateDisassembly(qint64 address);
    // Adds a watch (an equal one of the same file and line is selected
    // instead); removes the first top-level watch whose text equals the
    // expression.
    virtual void addWatch(const Path &path, int line, const QString &expression);
    virtual void removeWatch(const QString &expression);
    virtual void showWatchWindow();
    // Shows the Memory window at the address and size expressions.
    virtual void locateMemory(const QString &address, const QString &size);
    virtual void quickWatch(CodeEdit *editor, const Path &path, int line, const QString &expression);
    // Runs a document's text with the engine of its extension; the host
    // reports "No script engine registered for this file" itself.
    virtual void runScript(const Path &path, const QString &text);
};

// The installed host, or the default one.
EditorHost *editorHost();
// Installs a host (null: the default one again); the caller keeps ownership.
void setEditorHost(EditorHost *host);
