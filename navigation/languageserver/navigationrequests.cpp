#include "navigation/languageserver/navigationrequests.h"

#include "navigation/languageserver/server.h"
#include "support/json.h"

namespace LanguageServer {

namespace {

// Negative numbers are no positions of the protocol: they go as 0.
QString number(int value)
{
    return QString::number(value < 0 ? 0 : value);
}

// The params object of a position, without its closing brace (requests
// may add members).
QString openPositionParams(const QString &uri, const Position &position)
{
    return QStringLiteral(R"({"textDocument":{"uri":"%1"},"position":{"character":%2,"line":%3})")
        .arg(JSON::escapeString(uri), number(position.character), number(position.line));
}

} // namespace

int requestDefinition(Server &server, ClientInterface *client, const QString &uri, const Position &position)
{
    return server.sendRequest(QStringLiteral("textDocument/definition"), openPositionParams(uri, position) + u'}',
                              client);
}

int requestDeclaration(Server &server, ClientInterface *client, const QString &uri, const Position &position)
{
    return server.sendRequest(QStringLiteral("textDocument/declaration"), openPositionParams(uri, position) + u'}',
                              client);
}

int requestReferences(Server &server, ClientInterface *client, const QString &uri, const Position &position,
                      bool includeDeclaration)
{
    return server.sendRequest(QStringLiteral("textDocument/references"),
                              openPositionParams(uri, position) + QStringLiteral(R"(,"context":{"includeDeclaration":)")
                                  + (includeDeclaration ? QStringLiteral("true") : QStringLiteral("false"))
                                  + QStringLiteral("}}"),
                              client);
}

int requestRename(Server &server, ClientInterface *client, const QString &uri, const Position &position,
                  const QString &newName)
{
    return server.sendRequest(QStringLiteral("textDocument/rename"),
                              openPositionParams(uri, position) + QStringLiteral(R"(,"newName":")")
                                  + JSON::escapeString(newName) + QStringLiteral("\"}"),
                              client);
}

} // namespace LanguageServer
