#pragma once

#include "editor/document/codeeditposition.h"
#include "mainwindow/studiowindow/studiosettingservices.h"
#include "languageserver/clientinterface.h"
#include "languageserver/position.h"
#include "support/path.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CodeEdit;
class MacroTable;
class ProjectElement;
class StudioWindow;
class TextLogWidget;
struct WorkspaceTextEdits;

namespace JSON {
class Value;
}

namespace LanguageServer {
class ClangdServer;
class Server;
}

// The main window's language servers: it starts clangd for C and C++ files
// on first use (program, arguments and initialize parameters), hands the
// code editors their server, re-synchronises them when a server
// (re)starts, and is the client of the requests that are not tied to one
// document view: go to declaration or definition, rename a symbol across
// files and switch between a source and its header. It applies the answers:
// navigation, rename edits and whole workspace edits.
//
// A child of the window ("StudioLanguageClient"), reached through
// studioLanguageClient(window); also the "LanguageServers" service of the
// setting reactions.
class StudioLanguageClient : public QObject, public StudioLanguageServers, public LanguageServer::ClientInterface
{
    Q_OBJECT
public:
    explicit StudioLanguageClient(StudioWindow *window);
    ~StudioLanguageClient() override;

    // The server of a kind, started on first use; null when disabled or
    // for kinds other than 1.
    LanguageServer::Server *languageServer(int kind) override;
    LanguageServer::Server *clangdServer() { return languageServer(1); }
    // languageServer(1) for the file kinds 1 to 3; else null.
    LanguageServer::Server *languageServerForKind(int fileKind);
    // The language kind of a file: the project's file type when a project
    // file stands for it, else the registered type of the path; 0 for none.
    int languageKind(const Path &file) const;
    // clangd's arguments: "Environment/Language Server/Additional clangd
    // Options", then the style argument. Empty for other kinds.
    QStringList languageServerArguments(int kind) const;
    QMap<int, LanguageServer::Server *> runningServers() const override { return m_servers; }
    // The arguments the server is started with: languageServerArguments
    // without a style argument the program does not know, then (unless the
    // options name one) "--compile-commands-dir=" the solution's clangd
    // cache directory, so that clangd takes no compilation database from
    // the folders above the files.
    QStringList serverArguments(int kind) const override;
    // `arguments` without "--style=..." when `program --help-hidden` does
    // not list "--style" (clangd-16 has no such option and ends at once
    // when given one). The answer is kept per program.
    static QStringList argumentsKnownTo(const QString &program, const QStringList &arguments);
    // Where clangd keeps its background index for the solution: a folder of
    // the solution's own below the user-data directory (handed to clangd as
    // its cache directory), never clangd's cache shared by every project of
    // the user.
    static QString clangdCacheDirectory(const QString &solutionFile);
    // Gives the server's process that directory (made when missing) as its
    // cache directory; it takes effect at the next start.
    static void useClangdCache(LanguageServer::Server *server, const QString &solutionFile);

    // The fallback flags of the active project's compiler arguments as the
    // initialization option text ("\"fallbackFlags\": [...]"); empty
    // without a project system or an active project.
    QString fallbackFlagsOption() const;
    static QString fallbackFlagsOption(const QStringList &compilerArguments, const QString &projectDirectory);
    // Defines the system macro CLANGD as the first of "clangd-16" and
    // "clangd" on the PATH when the installation has no clangd of its own
    // and the macro is not defined yet.
    static void defineClangdMacro(MacroTable &macros);
    static QString initializeParams(const QString &name, const QString &version,
                                    const QString &initializationOptions, qint64 processId);

    // Requests; without a server clangd's. Nothing is sent while the server
    // does not run. The Path forms turn the editor's (line, column) into
    // the protocol's position and the path into a URI.
    void goToDeclaration(const LanguageServer::Position &position, const QString &uri,
                         LanguageServer::Server *server = nullptr);
    void goToDeclaration(const CodeEditBufferPosition &position, const Path &file,
                         LanguageServer::Server *server = nullptr);
    void goToDefinition(const LanguageServer::Position &position, const QString &uri,
                        LanguageServer::Server *server = nullptr);
    void goToDefinition(const CodeEditBufferPosition &position, const Path &file,
                        LanguageServer::Server *server = nullptr);
    void renameSymbol(const LanguageServer::Position &position, const QString &uri, const QString &newName,
                      LanguageServer::Server *server = nullptr);
    void renameSymbol(const CodeEditBufferPosition &position, const Path &file, const QString &newName,
                      LanguageServer::Server *server = nullptr);
    void switchSourceHeader(const Path &file, LanguageServer::Server *server = nullptr);

    int pendingDeclarationRequest() const { return m_pendingDeclaration; }
    int pendingRenameRequest() const { return m_pendingRename; }
    int pendingSwitchSourceHeaderRequest() const { return m_pendingSwitch; }

    void resultReceived(const QString &method, const JSON::Value &result, int id) override;
    void errorReceived(int code, const QString &message, const JSON::Value *data, int id) override;

    // Applies a workspace edit ("documentChanges", else "changes"). A
    // "documentChanges" entry naming a version other than its open
    // editor's changes nothing at all: the whole edit is refused and
    // reported. Entries with a "kind" (create, rename, delete) are skipped
    // and logged. Each file's edits are one undo step; files opened for the
    // edit stay open and modified. Whether anything was applied.
    Q_INVOKABLE bool applyDocumentChanges(const JSON::Value &workspaceEdit);

    // The Output-window view of a server's console lines ("Language Server
    // Console" for clangd); null before the server wrote a line.
    TextLogWidget *consoleView(const QString &viewName) const;

    // While held no server starts. The hold ends by a zero-delay timer
    // after the window's next paint from the call of
    // releaseServersAfterNextPaint on (at the latest `limitMs` after it,
    // for a window that is never painted): the code editors opened
    // meanwhile then attach to their server in the order they were opened,
    // so the start's messages (initialize, the compilation commands, each
    // didOpen) come in the same order, after the window's first picture.
    void holdServers() { m_held = true; }
    void releaseServersAfterNextPaint(int limitMs);
    bool serversHeld() const { return m_held; }

    // Whether a server stayed down (see languageServerDown).
    bool hasServerDown() const;

    bool languageServersEnabled() const { return m_enabled; }
    Q_INVOKABLE void setLanguageServersEnabled(bool on) { m_enabled = on; }

public Q_SLOTS:
    void languageServerInitialized();
    void languageServerRestarted();
    // A server that stays down (it did not start, or its restarts are used
    // up) says so and why in the status bar and in its console view of the
    // Output window.
    void languageServerDown(const QString &reason);
    // A server whose output could not be read was ended: the status bar
    // and its console view say why.
    void languageServerEnded(const QString &reason);
    // Tools > Restart Language Server, and every solution loaded: each
    // server gets a new budget of restarts, and one that stayed down starts
    // again.
    void restartLanguageServers();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LanguageServer::Server *startClangd();
    void releaseHeldServers();
    QString clangdProgramPath() const;
    LanguageServer::Server *runningServer(LanguageServer::Server *server);
    void navigateTo(const JSON::Value &result);
    void renameAnswered(const JSON::Value &result);
    void switchAnswered(const JSON::Value &result);
    CodeEdit *openEditor(const Path &path);
    bool applyEdits(const QString &uri, const JSON::Value &edits, int *count);
    void reportRefusal(const QString &text);
    // The first file whose version an edit names and whose open editor is
    // at another version (or not open); empty when none is.
    QString staleFile(const WorkspaceTextEdits &workspaceEdit) const;
    ProjectElement *activeProject() const;
    // One console line of a server: to its view of the Output window (made
    // on the first line), or to the diagnostic log without that window.
    void appendConsoleLine(const QString &viewName, const char *line);
    // A server's news for the user: its console view and the status bar.
    void tell(const QString &text);
    // The window's commands are worked out again soon.
    void refreshCommands();

    StudioWindow *m_window;
    QMap<int, LanguageServer::Server *> m_servers;
    QHash<QString, QPointer<TextLogWidget>> m_consoles;
    bool m_enabled = true;
    bool m_held = false;
    int m_pendingDeclaration = -1;
    int m_pendingRename = -1;
    int m_pendingSwitch = -1;
};

// The window's language client; null before the window made it.
StudioLanguageClient *studioLanguageClient(const StudioWindow *window);
