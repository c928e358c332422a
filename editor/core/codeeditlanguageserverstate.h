#pragma once

// What a code editor keeps as a language-server document, beside the
// document fields of LanguageServer::TextDocumentInterface.

#include "navigation/languageserver/semantictokenbuffer.h"

#include <QList>
#include <QPair>
#include <QString>

#include <map>

struct CodeEditLanguageServerState
{
    // Bits of `batchRepaint`.
    enum : int { RepaintViews = 0x1, RepaintScrollBars = 0x2 };

    // Diagnostics are accepted and drawn (updateDiagnosticsEnabled).
    bool diagnosticsShown = false;
    // Request kind -> id of the latest request of that kind: 3 completion,
    // 4 document highlight, 5 document links, 7 formatting, 8 range
    // formatting, 9 hover, 10 on-type formatting, 11 signature help. An
    // answer whose id is no longer here is ignored.
    std::map<int, int> pendingRequests;
    // The server's last token words and their result id.
    LanguageServer::SemanticTokenBuffer semanticTokens;
    // Repaints collected over one batch of server messages.
    int batchRepaint = 0;
    // (line, "<name>") of each include directive and (line, signature) of
    // each function definition, rebuilt by every semantic-token answer.
    QList<QPair<int, QString>> includeList;
    QList<QPair<int, QString>> functionList;
};
