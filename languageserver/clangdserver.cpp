#include "languageserver/clangdserver.h"

#include "languageserver/clientinterface.h"
#include "languageserver/requesttemplates.h"
#include "support/json.h"

namespace LanguageServer {

ClangdServer::ClangdServer(const QString &program, const QStringList &arguments, QObject *parent)
    : Server(program, arguments, parent)
{
}

ClangdServer::~ClangdServer() = default;

bool ClangdServer::acceptHighlight(int kind, const QString &text) const
{
    // Kind 1 is the protocol's textual highlight.
    if (kind != 1)
        return true;
    return text != QLatin1String("for") && text != QLatin1String("while") && text != QLatin1String("do")
           && text != QLatin1String("return");
}

int ClangdServer::switchSourceHeader(TextDocumentInterface *document)
{
    return switchSourceHeader(document, document->uri);
}

int ClangdServer::switchSourceHeader(ClientInterface *client, const QString &uri)
{
    return sendRequest(QStringLiteral("textDocument/switchSourceHeader"), fillTemplate(R"({"uri":"%1"})", {escaped(uri)}),
                       client);
}

int ClangdServer::ast(TextDocumentInterface *document)
{
    return sendRequest(QStringLiteral("textDocument/ast"), documentParams(document->uri), document);
}

int ClangdServer::ast(TextDocumentInterface *document, const Range &range)
{
    return sendRequest(QStringLiteral("textDocument/ast"), documentRangeParams(document->uri, range), document);
}

void ClangdServer::updateCompilationDatabase(const QString &changes)
{
    didChangeConfiguration(QStringLiteral("{\"compilationDatabaseChanges\":") + changes + QLatin1Char('}'));
    // The map is ordered by URI; a copy, since nothing here may change it
    // but the loop must not depend on that.
    const auto documents = openDocuments();
    for (const auto &entry : documents)
        didChangeVersion(entry.second);
}

} // namespace LanguageServer
