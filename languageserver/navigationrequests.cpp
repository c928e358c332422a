#include "languageserver/navigationrequests.h"

#include "languageserver/clientinterface.h"
#include "languageserver/server.h"
#include "languageserver/requesttemplates.h"

namespace LanguageServer {

namespace {

// The params of a request about one position of a document, with `tail`
// (members after the position) filled in the same pass.
QString positionParams(const QString &uri, const Position &position, const char *tailTemplate = "",
                       const QString &tailValue = QString())
{
    const QString format = QStringLiteral(R"({"textDocument":{"uri":"%1"},"position":{"character":%2,"line":%3})")
                           + QLatin1String(tailTemplate) + QLatin1Char('}');
    return fillTemplate(format.toLatin1().constData(),
                        {escaped(uri), unsignedText(position.character), unsignedText(position.line), tailValue});
}

QString renameParams(const QString &uri, const Position &position, const QString &newName)
{
    return positionParams(uri, position, R"(,"newName":"%4")", escaped(newName));
}

QString referencesParams(const QString &uri, const Position &position, bool includeDeclaration)
{
    return positionParams(uri, position, R"(,"context":{"includeDeclaration":%4})",
                          includeDeclaration ? QStringLiteral("true") : QStringLiteral("false"));
}

// The progress token of every workspace symbol search: one fixed text in
// the UUID form.
constexpr const char *workspaceSymbolToken = "6f1c2a9e-3b7d-4e05-9a8c-d24b7e61f0a3";

} // namespace

int declaration(Server &server, TextDocumentInterface *document, const Position &position)
{
    return declaration(server, document, document->uri, position);
}

int declaration(Server &server, ClientInterface *client, const QString &uri, const Position &position)
{
    return server.sendRequest(QStringLiteral("textDocument/declaration"), positionParams(uri, position), client);
}

int definition(Server &server, TextDocumentInterface *document, const Position &position)
{
    return definition(server, document, document->uri, position);
}

int definition(Server &server, ClientInterface *client, const QString &uri, const Position &position)
{
    return server.sendRequest(QStringLiteral("textDocument/definition"), positionParams(uri, position), client);
}

int references(Server &server, ClientInterface *client, const QString &uri, const Position &position,
               bool includeDeclaration)
{
    return server.sendRequest(QStringLiteral("textDocument/references"),
                              referencesParams(uri, position, includeDeclaration), client);
}

int rename(Server &server, TextDocumentInterface *document, const Position &position, const QString &newName)
{
    return rename(server, document, document->uri, position, newName);
}

int rename(Server &server, ClientInterface *client, const QString &uri, const Position &position,
           const QString &newName)
{
    return server.sendRequest(QStringLiteral("textDocument/rename"), renameParams(uri, position, newName), client);
}

int references(Server &server, TextDocumentInterface *document, const Position &position, bool includeDeclaration)
{
    return references(server, document, document->uri, position, includeDeclaration);
}

int documentSymbol(Server &server, TextDocumentInterface *document)
{
    return documentSymbol(server, document, document->uri);
}

int documentSymbol(Server &server, ClientInterface *client, const QString &uri)
{
    return server.sendRequest(QStringLiteral("textDocument/documentSymbol"), documentParams(uri), client);
}

int prepareRename(Server &server, TextDocumentInterface *document, const Position &position)
{
    return server.sendRequest(QStringLiteral("textDocument/prepareRename"), positionParams(document->uri, position),
                              document);
}

int workspaceSymbol(Server &server, ClientInterface *client, const QString &query)
{
    return server.sendRequest(QStringLiteral("workspace/symbol"),
                              fillTemplate(R"({"query":"%1","partialResultToken":9,"workDoneToken":"%2"})",
                                           {escaped(query), QString::fromLatin1(workspaceSymbolToken)}),
                              client);
}

} // namespace LanguageServer
