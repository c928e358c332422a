#pragma once

#include <QString>

namespace JSON {
class Value;
}

namespace LanguageServer {

class Server;

// Anything that sends requests to a language server and wants their answers
// (symbol windows, the outline, the main window), and the open documents the
// server's notifications are about. The server hands each message to the
// object it concerns; the JSON values belong to the server and live only for
// the call. Every operation does nothing unless a client overrides it.
class ClientInterface
{
public:
    virtual ~ClientInterface();

    virtual void notificationReceived(const QString &method, const JSON::Value &params);
    virtual void requestReceived(const QString &method, const JSON::Value &params, int id);
    virtual void resultReceived(const QString &method, const JSON::Value &result, int id);
    // `data` is null when the error carries none.
    virtual void errorReceived(int code, const QString &message, const JSON::Value *data, int id);
    // Brackets the messages one read of the server's output brings for this
    // client.
    virtual void beginMessages();
    virtual void endMessages();
};

// An open text document of a server (the code editor). The server registers
// it under `uri` while it is open.
class TextDocumentInterface : public ClientInterface
{
public:
    // The most characters of a document a server is handed: a larger one (a
    // generated table, a dump) would take it gigabytes of memory for
    // features nobody can use on such a file.
    static constexpr qsizetype largestText = 8 * 1024 * 1024;

    // The server asked for the document's semantic tokens again.
    virtual void semanticTokensRefresh() = 0;
    // The document's text grew past largestText: the change was not sent,
    // and the document is to be closed on its server.
    virtual void textTooLarge() {}

    // The document's server, not owned; null while it has none.
    Server *server = nullptr;
    QString uri;
    // Raised before every open and change message: the first carries 1.
    int version = 0;
    // The language code the open message names (1 to 3); 0 before.
    int languageId = 0;
    // Messages for this document in the current read of the server's output.
    int batchCount = 0;
};

} // namespace LanguageServer
