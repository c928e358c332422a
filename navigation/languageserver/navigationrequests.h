#pragma once

// The requests that leave the current place: definition, declaration,
// references and rename of the symbol at a position of a document. Each
// answer goes to the client named with the request; each function answers
// the request id.

#include "navigation/languageserver/position.h"

#include <QString>

namespace LanguageServer {

class ClientInterface;
class Server;

int requestDefinition(Server &server, ClientInterface *client, const QString &uri, const Position &position);
int requestDeclaration(Server &server, ClientInterface *client, const QString &uri, const Position &position);
int requestReferences(Server &server, ClientInterface *client, const QString &uri, const Position &position,
                      bool includeDeclaration);
// The new name goes as a JSON string.
int requestRename(Server &server, ClientInterface *client, const QString &uri, const Position &position,
                  const QString &newName);

} // namespace LanguageServer
