#pragma once

#include "languageserver/position.h"

#include <QString>

// The requests that move the user to another place, list symbols or change
// a symbol across files: go to declaration, go to definition, find
// references, the symbols of a document or of the workspace, and rename.
// Most have a document form (the document is the client and names the URI)
// and a client form (a client without a document, such as the main window
// or a symbol window, with the URI it asks about). Each returns the request
// id.
namespace LanguageServer {

class ClientInterface;
class Server;
class TextDocumentInterface;

int declaration(Server &server, TextDocumentInterface *document, const Position &position);
int declaration(Server &server, ClientInterface *client, const QString &uri, const Position &position);
int definition(Server &server, TextDocumentInterface *document, const Position &position);
int definition(Server &server, ClientInterface *client, const QString &uri, const Position &position);
// The references of the symbol, with its declaration among them or not.
int references(Server &server, TextDocumentInterface *document, const Position &position, bool includeDeclaration);
int references(Server &server, ClientInterface *client, const QString &uri, const Position &position,
               bool includeDeclaration);
int documentSymbol(Server &server, TextDocumentInterface *document);
int documentSymbol(Server &server, ClientInterface *client, const QString &uri);
// Whether a rename can start at the position (the server answers a range).
int prepareRename(Server &server, TextDocumentInterface *document, const Position &position);
// The symbols of the whole workspace that match the query.
int workspaceSymbol(Server &server, ClientInterface *client, const QString &query);
int rename(Server &server, TextDocumentInterface *document, const Position &position, const QString &newName);
int rename(Server &server, ClientInterface *client, const QString &uri, const Position &position,
           const QString &newName);

} // namespace LanguageServer
