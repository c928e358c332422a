#pragma once

// What the code editor asks of the window that hosts it and that only the
// editor asks (the hooks every GUI library shares stay in GuiHost). The main
// window installs its implementation; until then, and in tests that install
// none, a default host answers "none" to every hook. Hooks are grouped by
// the window they stand for.

class Bookmark;
class CodeEdit;
class Path;
class QString;
struct CodeEditBufferPosition;
namespace LanguageServer {
class Server;
}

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

    // --- Search results.
    // Opens or brings forward a text editor of the file with the caret at a
    // 1-based column and line (moved only for a positive line); null when
    // the file cannot be opened as text. The default asks the GUI host's
    // openTextFile.
    virtual CodeEdit *locateTextEditor(const Path &path, int column, int line);
};

// The installed host, or the default one.
EditorHost *editorHost();
// Installs a host (null: the default one again); the caller keeps ownership.
void setEditorHost(EditorHost *host);
