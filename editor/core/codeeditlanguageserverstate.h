#pragma once

// What a code editor keeps as a language-server document, beside the
// document fields of LanguageServer::TextDocumentInterface.

#include "languageserver/semantictokenbuffer.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class CodeEditSuggestion;
// The suggestions offered at the caret, in list order.
using CodeEditSuggestionList = std::vector<std::unique_ptr<CodeEditSuggestion>>;

struct CodeEditLanguageServerState
{
    // Bits of `batchRepaint`.
    enum : int { RepaintViews = 0x1, RepaintScrollBars = 0x2 };

    // Diagnostics are accepted and drawn (updateDiagnosticsEnabled).
    bool diagnosticsShown = false;
    // The editor said that its text is too long for the language server.
    bool toldTooLarge = false;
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

    // The completion trigger character typed last (0 for none) and whether
    // the latest completion request was the explicit command.
    QChar triggerCharacter;
    bool explicitRequest = false;
    // The line and the start of the word the latest completion request
    // was for (the caret's column when no word ended at it; -1: no
    // request): an answer that arrives after the caret left that word, for
    // another word or line, is not shown, and a list shown goes once the
    // caret leaves it.
    int completionLine = -1;
    int completionWordStart = -1;
    // The length of that line when the request went out: the server's
    // ranges are of the text then, and what was typed in the word since
    // has moved their ends by as much as the line grew.
    int completionLineLength = 0;
    // The buffer's change count when document links last arrived; -1
    // before. The links are current while it has not changed.
    qint64 linksChangeCount = -1;
    // The pointer position and view of the pending hover request.
    QPoint hoverPoint;
    QPointer<QWidget> hoverRequestView;
    // The last mouse position in editor coordinates.
    QPoint mousePosition;
};
