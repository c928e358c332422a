/*
 * Writes the params of four kinds of position request as JSON text and passes them with the method
 * name to Server::sendRequest, whose result is returned unchanged. The rename and references
 * params extend the text that positionParams produces. The overloads taking a document supply its
 * uri and name the document itself as the client, then call the overload that does the sending.
 */
#include "navigation/languageserver/navigationrequests.h"

#include "navigation/languageserver/clientinterface.h"
#include "navigation/languageserver/server.h"
#include "support/json.h"

namespace LanguageServer {

namespace {

// The params of a request about one position of a document. Every text
// goes in JSON-escaped, positions as unsigned numbers; each part is placed
// once, so a URI or name holding "%2" is never filled in again.
QString positionParams(const QString &uri, const Position &position)
{
    return QStringLiteral(R"({"textDocument":{"uri":")") + JSON::escapeString(uri)
           + QStringLiteral(R"("},"position":{"character":)") + QString::number(uint(position.character))
           + QStringLiteral(R"(,"line":)") + QString::number(uint(position.line)) + QStringLiteral("}}");
}

QString renameParams(const QString &uri, const Position &position, const QString &newName)
{
    QString params = positionParams(uri, position);
    // Dropping the final brace reopens the object, so newName lands beside position rather than
    // after the end.
    params.chop(1);
    return params + QStringLiteral(R"(,"newName":")") + JSON::escapeString(newName) + QStringLiteral("\"}");
}

QString referencesParams(const QString &uri, const Position &position, bool includeDeclaration)
{
    QString params = positionParams(uri, position);
    params.chop(1);
    // The first closing brace ends context and the second ends the params object that chop
    // reopened.
    return params + QStringLiteral(R"(,"context":{"includeDeclaration":)")
           + (includeDeclaration ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("}}");
}

} // namespace

int declaration(Server &server, TextDocumentInterface *document, const Position &position)
{
    // The document is dereferenced for its uri, so it must not be null.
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

} // namespace LanguageServer
