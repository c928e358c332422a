#include "editor/core/codeedittypingrequests.h"

#include "editor/core/codeedit.h"
#include "languageserver/server.h"

#include <algorithm>

void requestCompletionForTyped(CodeEdit &editor, QChar typed)
{
    LanguageServer::Server *server = editor.server;
    if (!server || !server->isRunning())
        return;
    const auto &triggers = server->completionTriggerCharacters;
    if (editor.languageId != 3 && std::find(triggers.begin(), triggers.end(), typed) != triggers.end()) {
        editor.languageServerState.triggerCharacter = typed;
        editor.languageServer.requestSuggestions(false);
    }
    if (typed == server->signatureTriggerCharacter())
        editor.languageServer.requestSignatureHelp();
}

void requestOnTypeFormatting(CodeEdit &editor)
{
    LanguageServer::Server *server = editor.server;
    if (editor.fields.options.indentMode != 3 || !server || !server->isRunning())
        return;
    editor.languageServerState.pendingRequests[10] = server->onTypeFormatting(
        &editor, {editor.fields.caret.column, editor.fields.caret.line}, QLatin1Char('\n'), editor.fields.options.tabSize,
        !editor.fields.options.useTabs);
}
