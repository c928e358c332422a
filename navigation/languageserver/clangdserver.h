#pragma once

#include "navigation/languageserver/server.h"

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
};

} // namespace LanguageServer
