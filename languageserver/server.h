#pragma once

#include "languageserver/messageframer.h"
#include "languageserver/position.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace JSON {
class Value;
}

namespace LanguageServer {

class ClientInterface;
class TextDocumentInterface;

// What the owner of a server attaches to it (the main window's legend map);
// deleted with the server.
class UserData
{
public:
    virtual ~UserData();
};

// A request awaiting its reply. sent() is a reading of the server's clock in
// milliseconds (monotonic, so that a request made before midnight does not
// live for a day).
class PendingRequest
{
public:
    PendingRequest(int id, const QString &method, ClientInterface *client, qint64 sent)
        : m_id(id), m_method(method), m_client(client), m_sent(sent)
    {
    }

    int id() const { return m_id; }
    const QString &method() const { return m_method; }
    // Null for the server's own requests.
    ClientInterface *client() const { return m_client; }
    qint64 sent() const { return m_sent; }

private:
    int m_id;
    QString m_method;
    ClientInterface *m_client;
    qint64 m_sent;
};

// One running language server: a child process spoken to over its standard
// input and output with JSON-RPC messages in the protocol's base framing.
// It numbers and remembers the requests it sends, frames what the server
// writes and hands each message to the object it concerns: a reply to the
// client that sent the request, a notification to the open document named by
// its "params.uri". It restarts a server that ended, up to ten times (then
// it says the server stays down), and logs through a function its owner
// installs.
class Server : public QObject
{
    Q_OBJECT

public:
    using LogFunction = std::function<void(const char *)>;
    using Clock = std::function<qint64()>;
    using Writer = std::function<void(const QByteArray &)>;

    // Requests older than this many milliseconds are dropped at the next read.
    static constexpr qint64 RequestExpiry = 10000;

    Server(const QString &program, const QStringList &arguments, QObject *parent = nullptr);
    ~Server() override;

    // The character whose typing also asks for signature help.
    virtual QChar signatureTriggerCharacter() const;
    // Whether a document highlight of `kind` over the single-line `text` is
    // shown.
    virtual bool acceptHighlight(int kind, const QString &text) const;
    // Starts the process again unless the ten restarts are used up; then
    // the server stays down (stayedDown), naming why it ended the last time.
    virtual void restart();
    // A new budget of restarts (a new solution, the user's command); a
    // server that stayed down starts again.
    void renewRestarts();
    // Whether the server stayed down: it does not run and is not started
    // again by itself.
    bool isDown() const { return m_downReported && !isRunning(); }
    // How the last process ended ("its answer exceeded the frame limit of
    // 64 MiB (N bytes announced)", "its output could not be read: WHAT",
    // "it crashed with signal N", "it exited with status N"); empty while
    // none ended.
    QString lastEnd() const { return m_lastEnd; }

    // Starts the program (waiting up to 30 s) and sends the initialize
    // request; false, with nothing sent and stayedDown emitted, when it did
    // not start.
    bool start();
    // The initialize request: initializeParams() without the layout spaces
    // and line feeds outside strings, sent without client so that the
    // reply comes back to the server.
    int sendInitializeRequest();
    bool isRunning() const { return process->state() != QProcess::NotRunning; }
    const QString &programPath() const { return program; }
    QProcess *serverProcess() const { return process; }

    int sendRequest(const QString &method, const QString &params, ClientInterface *client);
    void sendNotification(const QString &method, const QString &params);
    void setArguments(const QStringList &list) { arguments = list; }
    void cancelRequest(int id);
    void cancelRequests(ClientInterface *client);
    const std::list<PendingRequest> &pending() const { return pendingRequests; }
    int restarts() const { return restartCount; }

    void setLogFunction(LogFunction function) { logFunction = std::move(function); }
    void setLogLevel(int level) { logLevel_ = level; }
    int logLevel() const { return logLevel_; }
    // Passes `text` to the log function when the log level is at least
    // `level`. The text is never used as a format.
    void log(int level, const QString &text) const;

    // The clock of request expiry; tests install their own.
    void setClock(Clock function) { clock = std::move(function); }
    // Where framed messages go instead of the process; for tests and the
    // fuzzer, which run the connection without a process.
    void setWriter(Writer function) { writer = std::move(function); }

    // Handles bytes as if the process had written them to its standard
    // output: one batch of messages. The reading slot and tests use it.
    void receiveOutput(const QByteArray &bytes);
    // The cutting of the server's output into messages (what it holds).
    const MessageFramer &messageFramer() const { return framer; }
    // Dispatches one message body; one that is no JSON ends the server
    // (outputUnreadable).
    void dispatch(const QByteArray &body);

    // Legend queries (the semantic-token legend of the initialize reply).
    QString tokenType(int index) const;
    int tokenTypeIndex(const QString &name) const;
    std::vector<int> tokenTypeIndexes(const QString &name) const;
    int tokenModifierIndex(const QString &name) const;
    QStringList tokenModifierNames(quint32 mask) const;
    bool hasLegend() const { return !m_tokenTypes.empty(); }

    // Document synchronisation and lifecycle messages.
    void didOpen(TextDocumentInterface *document, int languageCode, const QString &uri, const QString &text);
    void didChange(TextDocumentInterface *document, const Range &range, const QString &text);
    void didChangeVersion(TextDocumentInterface *document);
    void didSave(TextDocumentInterface *document);
    void didClose(TextDocumentInterface *document);
    // Unregisters the document and drops its requests without a message
    // (a document that goes while its server does not run).
    void removeDocument(TextDocumentInterface *document);
    void didChangeConfiguration(const QString &settings);
    void exit();
    int shutdown();

    // Feature requests; each returns the request id.
    int documentHighlight(TextDocumentInterface *document, const Position &position);
    int documentLink(TextDocumentInterface *document);
    // The fixes offered for the range; `diagnostics` (JSON objects separated
    // by commas, as the server published them) go in unchanged.
    int codeAction(TextDocumentInterface *document, const Range &range, int triggerKind, const QString &diagnostics);
    int foldingRange(TextDocumentInterface *document);
    // Trigger kind 2 with a character sends the character; any other pair
    // sends only the kind.
    int completion(TextDocumentInterface *document, const Position &position, int triggerKind, QChar triggerCharacter);
    int signatureHelp(TextDocumentInterface *document, const Position &position, int triggerKind, bool retrigger,
                      QChar triggerCharacter);
    int hover(TextDocumentInterface *document, const Position &position);
    int formatting(TextDocumentInterface *document, int tabSize, bool insertSpaces);
    int rangeFormatting(TextDocumentInterface *document, const Range &range, int tabSize, bool insertSpaces);
    int onTypeFormatting(TextDocumentInterface *document, const Position &position, QChar character, int tabSize,
                         bool insertSpaces);
    int semanticTokens(TextDocumentInterface *document, const QString &previousResultId);

    const std::map<QString, TextDocumentInterface *> &openDocuments() const { return documents; }

    // Set by the owner before start(): one JSON object.
    const QString &initializeParams() const { return m_initializeParams; }
    void setInitializeParams(const QString &params) { m_initializeParams = params; }
    // The owner's attachment; owned, null until the owner sets one.
    UserData *userData() const { return m_userData.get(); }
    void setUserData(std::unique_ptr<UserData> data) { m_userData = std::move(data); }

    // What the initialize reply announced: the semantic-token legend (tests
    // may set one without a reply) and the trigger characters.
    const std::vector<QString> &tokenTypes() const { return m_tokenTypes; }
    void setTokenTypes(std::vector<QString> names) { m_tokenTypes = std::move(names); }
    const std::vector<QString> &tokenModifiers() const { return m_tokenModifiers; }
    void setTokenModifiers(std::vector<QString> names) { m_tokenModifiers = std::move(names); }
    const std::vector<QChar> &completionTriggerCharacters() const { return m_completionTriggerCharacters; }
    QChar onTypeFormattingFirstTrigger() const { return m_onTypeFormattingFirstTrigger; }
    const std::vector<QChar> &onTypeFormattingMoreTriggers() const { return m_onTypeFormattingMoreTriggers; }

Q_SIGNALS:
    void initialized();
    void workspaceSemanticTokensRefresh();
    void restarted();
    // The server does not run and is not started again by itself: it did
    // not start, or it ended once more after its last restart. `reason`
    // says which, naming the program; said once until a start succeeds.
    void stayedDown(const QString &reason);
    // The server wrote what cannot be cut into messages (see
    // MessageFramer) or a body that is no JSON: it is ended, and restarted
    // by the rule above. `reason` names the program and what was wrong.
    void outputUnreadable(const QString &reason);

public Q_SLOTS:
    void onStandardOutputReady();
    void onStandardErrorReady();
    void onError(QProcess::ProcessError error);
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void write(const QString &method, const QString &params, int id);
    void reportDown(const QString &reason);
    void endForUnreadableOutput();
    void logJson(const char *heading, const QString &text) const;
    void logFormatted(int level, const char *format, const QString &text) const;
    void dispatchReply(const JSON::Value &message);
    void dispatchNotification(const QString &method, const JSON::Value &message);
    void deliverTo(ClientInterface *client);
    void readCapabilities(const JSON::Value &result);
    void expireRequests();

    QProcess *process;
    QString program;
    QStringList arguments;
    MessageFramer framer;
    bool m_faultReported = false; // the output could not be read: the server is being ended
    QString m_lastEnd;
    int nextRequestId = 1;
    bool closing = false;
    int restartCount = 0;
    int restartLimit = 10;
    bool m_downReported = false;
    LogFunction logFunction;
    int logLevel_ = 0;
    std::map<QString, TextDocumentInterface *> documents;
    std::list<PendingRequest> pendingRequests;
    Clock clock;
    Writer writer;
    QString m_initializeParams = QStringLiteral("{}");
    std::unique_ptr<UserData> m_userData;
    std::vector<QString> m_tokenTypes;
    std::vector<QString> m_tokenModifiers;
    std::vector<QChar> m_completionTriggerCharacters;
    QChar m_onTypeFormattingFirstTrigger;
    std::vector<QChar> m_onTypeFormattingMoreTriggers;
};

} // namespace LanguageServer
