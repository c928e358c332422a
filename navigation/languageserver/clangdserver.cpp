/*
 * Screens clangd's document highlights by kind and then by text, and leaves all else to the Server
 * base.
 */
#include "navigation/languageserver/clangdserver.h"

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
    // Matching is exact and case-sensitive, so format passes.
    return text != QLatin1String("for") && text != QLatin1String("while") && text != QLatin1String("do")
           && text != QLatin1String("return");
}

} // namespace LanguageServer
