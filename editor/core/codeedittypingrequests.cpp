/*
 * Turns typed input into requests to the language server of the document, and does nothing while
 * that server is missing or not running. Both functions are stateless: they read the server,
 * options and caret from the parts they are given and leave what the answer needs in the shared
 * server state. They have to run after the edit, since the caret position is sent as it stands.
 */
#include "editor/core/codeedittypingrequests.h"

#include "editor/core/codeeditcaret.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditlanguageserverstate.h"
#include "editor/core/codeeditstate.h"
#include "languageserver/clientinterface.h"
#include "languageserver/server.h"

#include <algorithm>

void requestCompletionForTyped(const CodeEditTypingRequestParts &parts, QChar typed)
{
    LanguageServer::Server *server = parts.document.server;
    if (!server || !server->isRunning())
        return;
    const auto &triggers = server->completionTriggerCharacters();
    // Language 3 gets no completions here, but still reaches the signature test below. A character
    // that is a trigger of both kinds starts both requests.
    if (parts.document.languageId != 3 && std::find(triggers.begin(), triggers.end(), typed) != triggers.end()) {
        // Stored before the call, so that the request can find it.
        parts.serverState.triggerCharacter = typed;
        parts.languageServer.requestSuggestions(false);
    }
    if (typed == server->signatureTriggerCharacter())
        parts.languageServer.requestSignatureHelp();
}

void requestOnTypeFormatting(const CodeEditTypingRequestParts &parts)
{
    LanguageServer::Server *server = parts.document.server;
    if (parts.settings.options.indentMode != 3 || !server || !server->isRunning())
        return;
    // The position is given column first, then line. Slot 10 keeps only the latest formatting
    // request.
    parts.serverState.pendingRequests[10] =
        server->onTypeFormatting(&parts.document, {parts.caret.position().column, parts.caret.position().line}, QLatin1Char('\n'),
                                 parts.settings.options.tabSize, !parts.settings.options.useTabs);
}
