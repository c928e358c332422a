#pragma once

#include "languageserver/server.h"

namespace LanguageServer {

// The language server of C and C++ documents. It hides textual document
// highlights over the keywords for, while, do and return, which clangd
// reports for every loop and return and which would flicker as the caret
// moves.
class ClangdServer : public Server
{
    Q_OBJECT

public:
    ClangdServer(const QString &program, const QStringList &arguments, QObject *parent = nullptr);
    ~ClangdServer() override;

    bool acceptHighlight(int kind, const QString &text) const override;

    // clangd's request for the header of a source file or the source of a
    // header; the answer is a URI text (null when clangd knows none). The
    // request id.
    int switchSourceHeader(TextDocumentInterface *document);
    int switchSourceHeader(ClientInterface *client, const QString &uri);
    // The syntax tree of the document, or of the part of it in the range.
    int ast(TextDocumentInterface *document);
    int ast(TextDocumentInterface *document, const Range &range);
    // Sends the compilation commands (a JSON object text, put in unchanged)
    // as clangd's "compilationDatabaseChanges" setting, then an empty change
    // of every open document, in URI order, so that clangd reads each again
    // under its new commands.
    void updateCompilationDatabase(const QString &changes);
};

} // namespace LanguageServer
