// The message builders of the connection: document synchronisation, the
// requests the editor sends and semantic tokens. Each fills a fixed params
// template and sends it.

#include "languageserver/clientinterface.h"
#include "languageserver/protocolnames.h"
#include "languageserver/server.h"
#include "support/json.h"

#include "languageserver/requesttemplates.h"

#include <initializer_list>

namespace LanguageServer {

namespace {

// The params of a request about one position of a document.
QString positionParams(const TextDocumentInterface *document, const Position &position)
{
    return fillTemplate(R"({"textDocument":{"uri":"%1"},"position":{"character":%2,"line":%3}})",
                        {escaped(document->uri), unsignedText(position.character), unsignedText(position.line)});
}

QString flagText(bool flag)
{
    // JSON's own spelling of a boolean, put into the templates without quotes.
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Must come before the other messages about the document: it stores the URI that they read back
// from it. The version goes on from its current value instead of restarting, so a document that is
// closed and opened again gets a higher number than before, as its messages need rising versions.
void Server::didOpen(TextDocumentInterface *document, int languageCode, const QString &uri, const QString &text)
{
    document->uri = uri;
    document->languageId = languageCode;
    // An existing entry for the same URI is replaced. The map keeps the plain pointer until
    // removeDocument takes it out, so that has to happen before the document goes away.
    documents[uri] = document;
    ++document->version;
    sendNotification(QStringLiteral("textDocument/didOpen"),
                     fillTemplate(R"({"textDocument":{"languageId":"%1","text":"%2","uri":"%3","version":%4}})",
                                  {escaped(languageIdName(languageCode)), escaped(text), escaped(uri),
                                   QString::number(document->version)}));
}

void Server::didChange(TextDocumentInterface *document, const Range &range, const QString &text)
{
    // Raised before the template is filled, so the message carries the version that the document
    // has after the change: at version 4 the server is told 5.
    ++document->version;
    sendNotification(
        QStringLiteral("textDocument/didChange"),
        fillTemplate(R"({"contentChanges":[{"range":{"end":{"character":%1,"line":%2},"start":{"character":%3,"line":%4}},"text":"%5"}],"textDocument":{"uri":"%6","version":%7}})",
                     {unsignedText(range.end.character), unsignedText(range.end.line),
                      unsignedText(range.start.character), unsignedText(range.start.line), escaped(text),
                      escaped(document->uri), QString::number(document->version)}));
}

// Raises the version without touching the text: the list of changes is empty, so the server keeps
// its content and takes over the new number.
void Server::didChangeVersion(TextDocumentInterface *document)
{
    ++document->version;
    sendNotification(QStringLiteral("textDocument/didChange"),
                     fillTemplate(R"({"contentChanges":[],"textDocument":{"uri":"%1","version":%2}})",
                                  {escaped(document->uri), QString::number(document->version)}));
}

void Server::didSave(TextDocumentInterface *document)
{
    sendNotification(QStringLiteral("textDocument/didSave"),
                     fillTemplate(R"({"textDocument":{"uri":"%1"}})", {escaped(document->uri)}));
}

void Server::didClose(TextDocumentInterface *document)
{
    const QString uri = document->uri;
    sendNotification(QStringLiteral("textDocument/didClose"),
                     fillTemplate(R"({"textDocument":{"uri":"%1"}})", {escaped(uri)}));
    // Comes after the notification, so the server hears of the close before the entry is dropped
    // and the document's requests are cancelled.
    removeDocument(document);
}

void Server::removeDocument(TextDocumentInterface *document)
{
    // Searches by pointer and not by URI: didOpen overwrites document->uri, so a document opened
    // under a second URI may still have an entry under the first, and this removes both. Nothing
    // is sent to the server here; didClose does that.
    std::erase_if(documents, [document](const auto &entry) { return entry.second == document; });
    cancelRequests(document);
}

void Server::didChangeConfiguration(const QString &settings)
{
    // The settings go in bare, not escaped or quoted, so the caller must pass text that is already
    // a complete JSON value, such as {"a":1}.
    sendNotification(QStringLiteral("workspace/didChangeConfiguration"),
                     fillTemplate(R"({"settings":%1})", {settings}));
}

void Server::exit()
{
    // A notification, so no reply comes back. The protocol expects it after the server has
    // answered the shutdown request.
    sendNotification(QStringLiteral("exit"), QStringLiteral("{}"));
}

int Server::shutdown()
{
    // The null pointer marks a request that belongs to no document, unlike the other requests
    // here.
    return sendRequest(QStringLiteral("shutdown"), QStringLiteral("{}"), nullptr);
}

int Server::documentHighlight(TextDocumentInterface *document, const Position &position)
{
    return sendRequest(QStringLiteral("textDocument/documentHighlight"), positionParams(document, position), document);
}

int Server::documentLink(TextDocumentInterface *document)
{
    return sendRequest(QStringLiteral("textDocument/documentLink"), documentParams(document->uri), document);
}

// The diagnostics are the inside of a JSON array, objects separated by commas; the template adds
// the brackets, so an empty text gives []. The context fragment starts with a comma because it
// continues the params object that documentRangeParams builds.
int Server::codeAction(TextDocumentInterface *document, const Range &range, int triggerKind,
                       const QString &diagnostics)
{
    // The diagnostics go in as the server published them, unchanged.
    return sendRequest(QStringLiteral("textDocument/codeAction"),
                       documentRangeParams(document->uri, range,
                                           fillTemplate(R"(,"context":{"diagnostics":[%1],"triggerKind":%2})",
                                                        {diagnostics, QString::number(triggerKind)})),
                       document);
}

int Server::foldingRange(TextDocumentInterface *document)
{
    return sendRequest(QStringLiteral("textDocument/foldingRange"), documentParams(document->uri), document);
}

int Server::completion(TextDocumentInterface *document, const Position &position, int triggerKind,
                       QChar triggerCharacter)
{
    const QString method = QStringLiteral("textDocument/completion");
    // The character is sent only with kind 2, the protocol's kind for a typed trigger character.
    // Kind 2 with '.' adds "triggerCharacter":"."; kind 1 with '.' drops the character, and kind 2
    // with a null character uses the shorter template below, still with kind 2.
    if (triggerKind == 2 && !triggerCharacter.isNull())
        return sendRequest(
            method,
            fillTemplate(
                R"({"textDocument":{"uri":"%1"},"position":{"character":%2,"line":%3},"context":{"triggerKind":%4,"triggerCharacter":"%5"}})",
                {escaped(document->uri), unsignedText(position.character), unsignedText(position.line),
                 QString::number(triggerKind), escaped(QString(triggerCharacter))}),
            document);
    return sendRequest(
        method,
        fillTemplate(R"({"textDocument":{"uri":"%1"},"position":{"character":%2,"line":%3},"context":{"triggerKind":%4}})",
                     {escaped(document->uri), unsignedText(position.character), unsignedText(position.line),
                      QString::number(triggerKind)}),
        document);
}

int Server::signatureHelp(TextDocumentInterface *document, const Position &position, int triggerKind,
                          bool retrigger, QChar triggerCharacter)
{
    const QString method = QStringLiteral("textDocument/signatureHelp");
    // The same choice as in completion, but isRetrigger is part of both templates, since the
    // server needs it whatever caused the request. The character is escaped because a trigger such
    // as a double quote would otherwise end the JSON string early.
    if (triggerKind == 2 && !triggerCharacter.isNull())
        return sendRequest(
            method,
            fillTemplate(
                R"({"textDocument":{"uri":"%1"},"position":{"character":%2,"line":%3},"context":{"triggerKind":%4,"isRetrigger":%5,"triggerCharacter":"%6"}})",
                {escaped(document->uri), unsignedText(position.character), unsignedText(position.line),
                 QString::number(triggerKind), flagText(retrigger), escaped(QString(triggerCharacter))}),
            document);
    return sendRequest(
        method,
        fillTemplate(
            R"({"textDocument":{"uri":"%1"},"position":{"character":%2,"line":%3},"context":{"triggerKind":%4,"isRetrigger":%5}})",
            {escaped(document->uri), unsignedText(position.character), unsignedText(position.line),
             QString::number(triggerKind), flagText(retrigger)}),
        document);
}

int Server::hover(TextDocumentInterface *document, const Position &position)
{
    return sendRequest(QStringLiteral("textDocument/hover"), positionParams(document, position), document);
}

int Server::formatting(TextDocumentInterface *document, int tabSize, bool insertSpaces)
{
    return sendRequest(QStringLiteral("textDocument/formatting"),
                       fillTemplate(R"({"textDocument":{"uri":"%1"},"options":{"tabSize":%2,"insertSpaces":%3}})",
                                    {escaped(document->uri), unsignedText(tabSize), flagText(insertSpaces)}),
                       document);
}

int Server::rangeFormatting(TextDocumentInterface *document, const Range &range, int tabSize, bool insertSpaces)
{
    // The range is written end first, as in didChange, and the seven arguments must match the
    // numbered places: swapping two of them would still give valid JSON, but with a wrong range.
    return sendRequest(
        QStringLiteral("textDocument/rangeFormatting"),
        fillTemplate(
            R"({"textDocument":{"uri":"%1"},"range":{"end":{"character":%2,"line":%3},"start":{"character":%4,"line":%5}},"options":{"tabSize":%6,"insertSpaces":%7}})",
            {escaped(document->uri), unsignedText(range.end.character), unsignedText(range.end.line),
             unsignedText(range.start.character), unsignedText(range.start.line), unsignedText(tabSize),
             flagText(insertSpaces)}),
        document);
}

int Server::onTypeFormatting(TextDocumentInterface *document, const Position &position, QChar character, int tabSize,
                             bool insertSpaces)
{
    // The typed character is escaped like other text, since it may be a quote, a backslash or a
    // line break, none of which may stand bare in a JSON string.
    return sendRequest(
        QStringLiteral("textDocument/onTypeFormatting"),
        fillTemplate(
            R"({"textDocument":{"uri":"%1"},"position":{"character":%2,"line":%3},"ch":"%4","options":{"tabSize":%5,"insertSpaces":%6}})",
            {escaped(document->uri), unsignedText(position.character), unsignedText(position.line),
             escaped(QString(character)), unsignedText(tabSize), flagText(insertSpaces)}),
        document);
}

int Server::semanticTokens(TextDocumentInterface *document, const QString &previousResultId)
{
    // Without an earlier result there is nothing to compare with, so the full set is requested.
    // With an id the server may answer with edits to that result, or with a full set again, so
    // whoever reads the reply must handle both forms.
    if (previousResultId.isEmpty())
        return sendRequest(QStringLiteral("textDocument/semanticTokens/full"),
                           fillTemplate(R"({"textDocument":{"uri":"%1"}})", {escaped(document->uri)}), document);
    return sendRequest(QStringLiteral("textDocument/semanticTokens/full/delta"),
                       fillTemplate(R"({"textDocument":{"uri":"%1"},"previousResultId":"%2"})",
                                    {escaped(document->uri), escaped(previousResultId)}),
                       document);
}

} // namespace LanguageServer
