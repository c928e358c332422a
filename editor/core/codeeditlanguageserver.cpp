// The code editor as an open document of a language server: attaching to
// the server of its file, diagnostics on its lines, the semantic-token
// request and its answer, and the batches of server messages.

#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/languagemode.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditlinecode.h"
#include "editor/core/codeeditprivate.h"
#include "editor/core/codeeditserverresults.h"
#include "editor/core/codeeditsemantictokens.h"
#include "editor/core/codeeditsettingvalues.h"
#include "languageserver/position.h"
#include "languageserver/protocolnames.h"
#include "languageserver/server.h"
#include "languageserver/studiolanguageserver.h"
#include "editor/parsers/codeeditparser.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/json.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int SemanticTokenDelay = 250;

// Takes null too, so callers pass the document's server unchecked; an attached server that is not
// running counts as none.
bool serverRuns(const LanguageServer::Server *server)
{
    return server && server->isRunning();
}

// A diagnostic's mark on its start line, clamped to the line's text. A
// range that ends on a later line is marked to the end of its start line.
std::unique_ptr<CodeEditLineDiagnosticAnnotation> diagnosticMark(const LanguageServer::Range &range, int lineLength,
                                                                 const QString &message, int severity,
                                                                 const QString &codeActions)
{
    auto mark = std::make_unique<CodeEditLineDiagnosticAnnotation>();
    // On a line of 10 characters, a range from 4 to 20 gives start 4, end 10 and length 6; a start
    // of 12 is pulled back to 10 and leaves length 0. An end before the start also gives 0, never
    // a negative length.
    mark->start = std::clamp(range.start.character, 0, lineLength);
    const int end = range.end.line > range.start.line ? lineLength : std::clamp(range.end.character, 0, lineLength);
    mark->length = std::max(0, end - mark->start);
    mark->message = message;
    // Severity 1 error, 2 warning, 3 and 4 suggestion.
    mark->severity = std::min(severity - 1, 2);
    mark->codeActions = codeActions;
    return mark;
}

} // namespace

// References to what is passed in are kept, so all of it has to outlive this object.
// host.textDocument() is called right here, so the host must be able to answer it already at
// construction.
CodeEditLanguageServerOperations::CodeEditLanguageServerOperations(CodeDocument &document,
                                                                   CodeEditSettingsState &settings,
                                                                   const CodeEditFontState &fonts,
                                                                   const CodeEditViewState &viewState,
                                                                   CodeEditTimers &timers,
                                                                   const CodeEditPointerState &pointerState,
                                                                   const CodeEditCaret &caret,
                                                                   CodeEditLanguageServerState &serverState,
                                                                   const CodeEditCoordinates &coordinates,
                                                                   CodeEditTextMetrics &metrics,
                                                                   CodeEditBrackets &brackets,
                                                                   CodeEditLanguageServerHost &host)
    : m_document(document), m_buffer(document.buffer()), m_settings(settings), m_fonts(fonts), m_viewState(viewState),
      m_timers(timers), m_pointerState(pointerState), m_caret(caret), m_serverState(serverState),
      m_coordinates(coordinates), m_metrics(metrics), m_brackets(brackets), m_host(host),
      m_textDocument(host.textDocument())
{
}

void CodeEditLanguageServerOperations::repaintOrDefer()
{
    m_brackets.requestRepaint();
}

// Detaching comes first, while the old server is still known. The new server has to be set before
// openInLanguageServer, which reads it. The two updates run last and in every case: without a
// server they take the diagnostic marks off and settle the indent mode from the settings.
void CodeEditLanguageServerOperations::attachLanguageServer()
{
    detachLanguageServer();
    GuiHost *host = guiHost();
    const int kind = host ? host->languageKind(m_document.path()) : 0;
    // Kind 0 gets no server and fits at any length, so it never brings up the message; a text of
    // exactly largestText still fits.
    const bool fits = kind == 0 || m_buffer.textLength() <= LanguageServer::TextDocumentInterface::largestText;
    if (!fits)
        tellTooLarge();
    else
        m_serverState.toldTooLarge = false;
    m_textDocument.server = kind != 0 && fits && host ? host->languageServerForKind(kind) : nullptr;
    openInLanguageServer(kind);
    updateDiagnosticsEnabled();
    updateIndentMode();
}

// Said once for the editor, until its text fits again: a file this long is
// coloured and edited as any other, without the server's features.
void CodeEditLanguageServerOperations::tellTooLarge()
{
    if (m_serverState.toldTooLarge)
        return;
    m_serverState.toldTooLarge = true;
    const QString text = QStringLiteral("%1 is longer than %2 MB: language features (diagnostics, completion, "
                                        "references) are off for it.")
                             .arg(m_document.path().fileName())
                             .arg(LanguageServer::TextDocumentInterface::largestText / (1024 * 1024));
    // Said once the load is done: the window hears an editor's messages
    // only once it has taken the loaded editor in.
    QTimer::singleShot(0, &m_host.widget(), [this, text] { m_host.showMessage(text); });
}

// The server is let go at once, ahead of the message and the removal of the marks, so the document
// is no longer attached there when the change goes on.
void CodeEditLanguageServerOperations::closeTooLargeText()
{
    detachLanguageServer();
    tellTooLarge();
    // Its diagnostics go once the change that made it too long is done.
    QTimer::singleShot(0, &m_host.widget(), [this] {
        updateDiagnosticsEnabled();
        repaintOrDefer();
    });
}

void CodeEditLanguageServerOperations::serverInitialized()
{
    // The server's on-type trigger characters are known only now.
    updateIndentMode();
}

// Sets indentMode to 0 for none, 1 for plain indent, 2 for smart and 3 for formatting by the
// server. Smart drops to 1 when there is no parser or it cannot indent smartly. A setting that is
// absent or holds another word leaves the mode as it was.
void CodeEditLanguageServerOperations::updateIndentMode()
{
    // Comes before the settings: a running server whose first on-type trigger is the line break
    // takes over, whatever mode is set for the language.
    if (m_settings.options.onTypeFormatting && serverRuns(m_textDocument.server)
        && m_textDocument.server->onTypeFormattingFirstTrigger() == QLatin1Char('\n')) {
        m_settings.options.indentMode = 3;
        return;
    }
    // A document without a path has no language yet.
    if (m_document.path().isEmpty())
        return;
    const QString key = QStringLiteral("Text Editor/Indent/") + indentLanguageName(languageModeIndex(m_document.path()))
                        + QStringLiteral("/Indent Mode");
    const EnvironmentPropertyValue *value = codeEditSettings::value(key);
    const QString mode = value ? value->propertyValue() : QString();
    if (mode == QLatin1String("None"))
        m_settings.options.indentMode = 0;
    else if (mode == QLatin1String("Indent"))
        m_settings.options.indentMode = 1;
    else if (mode == QLatin1String("Smart"))
        m_settings.options.indentMode = m_host.parser() && m_host.parser()->supportsSmartIndent() ? 2 : 1;
}

void CodeEditLanguageServerOperations::highlightReferencesChanged()
{
    // Switched on, the marks come later with the server's answer for the caret; switched off, no
    // request goes out, so the loop below takes kind 2 off each line itself.
    if (codeEditSettings::boolean("Text Editor/Highlight References", false)) {
        requestDocumentHighlight();
        return;
    }
    for (const auto &line : m_buffer.lines)
        line->removeAnnotations(2);
    repaintOrDefer();
}

void CodeEditLanguageServerOperations::openInLanguageServer(int languageKind)
{
    if (!serverRuns(m_textDocument.server))
        return;
    // A result id means something only to the opening that gave it; kept, the next token request
    // would refer to words this server never sent.
    m_serverState.semanticTokens.resultId.clear();
    const QString text = m_buffer.wholeText();
    m_buffer.serverTextBound = text.size();
    m_textDocument.server->didOpen(&m_textDocument, languageKind, LanguageServer::pathToUri(m_document.path()), text);
}

void CodeEditLanguageServerOperations::detachLanguageServer()
{
    if (!m_textDocument.server)
        return;
    if (m_textDocument.server->isRunning())
        m_textDocument.server->didClose(&m_textDocument);
    else
        m_textDocument.server->removeDocument(&m_textDocument);
    m_textDocument.server = nullptr;
    m_timers.semanticTokenTimer.stop();
    // Forgetting the ids keeps a late answer of this server, or an equal id given by the next one,
    // from being matched with a request made before the detach.
    m_serverState.pendingRequests.clear();
}

// Marks are removed only on the step from shown to not shown. The other way nothing appears at
// once: publications are not kept while diagnostics are off, so marks come with the next one. An
// attached server is enough here, running or not.
void CodeEditLanguageServerOperations::updateDiagnosticsEnabled()
{
    const bool shown =
        m_textDocument.server && m_textDocument.languageId != 3 && codeEditSettings::boolean("Text Editor/Show Diagnostics", true);
    if (m_serverState.diagnosticsShown && !shown) {
        for (const auto &line : m_buffer.lines)
            line->removeAnnotations(0);
    }
    m_serverState.diagnosticsShown = shown;
}

// Opens a batch: the handlers below ask for repaints by setting bits in batchRepaint, and
// endMessages turns them into one update per view, however many messages came in. Bits set before
// the batch are lost here.
void CodeEdit::beginMessages()
{
    languageServerState.batchRepaint = 0;
}

void CodeEdit::endMessages()
{
    const int flags = languageServerState.batchRepaint;
    if (flags == 0)
        return;
    for (CodeEditView *view : fields.views) {
        if (!view)
            continue;
        if (flags & CodeEditLanguageServerState::RepaintViews) {
            paintState.rowRepaint.notePaint(true);
            view->update();
        }
        if ((flags & CodeEditLanguageServerState::RepaintScrollBars) && view->verticalScrollBar())
            view->verticalScrollBar()->update();
    }
}

void CodeEdit::notificationReceived(const QString &method, const JSON::Value &params)
{
    if (method != QLatin1String("textDocument/publishDiagnostics"))
        return;
    // Marks of another version would sit on text the server has not seen;
    // a number that is no int (3e9, 1.5) is no version of this document. A
    // publication that names none counts as version 0.
    const JSON::Value *stated = params.member(QStringLiteral("version"));
    // With the document at version 7, a publication stating 7 is taken, while one stating 6 or
    // naming none is dropped.
    if (stated ? !LanguageServer::statesVersion(*stated, version) : version != 0)
        return;
    if (languageServerState.diagnosticsShown) {
        // Collected by start line, as replaceAnnotations also clears each line missing from the
        // map: a publication with no diagnostics takes all marks off.
        std::map<int, CodeEditLineAnnotationList> marks;
        for (const auto &diagnostic : params.arrayAt(QStringLiteral("diagnostics"))) {
            LanguageServer::Range range;
            if (const JSON::Value *rangeValue = diagnostic->member(QStringLiteral("range")))
                LanguageServer::readRange(*rangeValue, range);
            const QString &message = diagnostic->stringAt(QStringLiteral("message"));
            const int severity = LanguageServer::readInteger(*diagnostic, QStringLiteral("severity"));
            if (server && server->logLevel() > 0)
                server->log(1, QStringLiteral("DIAGNOSTIC - %1: %2 (%3, %4) - (%5, %6) [%7]")
                                   .arg(LanguageServer::diagnosticSeverityName(severity), message)
                                   .arg(range.start.character)
                                   .arg(range.start.line)
                                   .arg(range.end.character)
                                   .arg(range.end.line)
                                   .arg(diagnostic->stringAt(QStringLiteral("code"))));
            const CodeEditLine *line = buffer.lineAt(range.start.line);
            // A start line beyond the text has no line to mark, and a severity outside 1 to 4 has
            // no place in the mapping: 0 would become -1 in diagnosticMark.
            if (severity < 1 || severity > 4 || !line)
                continue;
            const JSON::Array &actions = diagnostic->arrayAt(QStringLiteral("codeActions"));
            marks[range.start.line].push_back(
                diagnosticMark(range, int(line->text.size()), message, severity,
                               actions.empty() ? QString() : diagnostic->member(QStringLiteral("codeActions"))->toText(true)));
        }
        if (buffer.lines.replaceAnnotations(0, marks))
            languageServerState.batchRepaint |=
                CodeEditLanguageServerState::RepaintViews | CodeEditLanguageServerState::RepaintScrollBars;
    }
    // Reached with diagnostics hidden as well, so the colouring goes on without them; a
    // publication of another version never gets here.
    fields.semanticTokenTimer.start(SemanticTokenDelay);
}

void CodeEdit::semanticTokensRefresh()
{
    fields.semanticTokenTimer.start(SemanticTokenDelay);
}

void CodeEdit::sendLanguageServerSemanticTokenRequest()
{
    // The request is not entered in pendingRequests: resultReceived knows its answer by the method
    // name. The result id tells the server which words are already held, so that it can answer
    // with a delta.
    if (serverRuns(server))
        server->semanticTokens(this, languageServerState.semanticTokens.resultId);
}

void CodeEditLanguageServerOperations::requestDocumentHighlight()
{
    if (serverRuns(m_textDocument.server) && m_textDocument.languageId != 3)
        m_serverState.pendingRequests[4] =
            m_textDocument.server->documentHighlight(&m_textDocument, {m_caret.position().column, m_caret.position().line});
}

// Holding exactly Control over the editor asks for the document's links
// (shown while it is held) unless those of the current text are there.
void CodeEdit::controlKeyboardModifierChanged(Qt::KeyboardModifiers modifiers)
{
    if (!underMouse())
        return;
    // linksChangeCount starts at -1, so the first press of Control asks; once links have arrived,
    // only a change of the text makes them stale.
    const bool linksCurrent = languageServerState.linksChangeCount == buffer.changeCount;
    if (modifiers == Qt::ControlModifier && !linksCurrent && serverRuns(server) && languageId != 3)
        languageServerState.pendingRequests[5] = server->documentLink(this);
    languageServer.updateMouseCursor(modifiers);
}

// An id found in pendingRequests goes to CodeEditServerResults with its kind. Anything else is
// taken only if its method is a full or delta token answer, so a superseded answer of another kind
// ends at that test without effect.
void CodeEdit::resultReceived(const QString &method, const JSON::Value &result, int id)
{
    auto &pending = languageServerState.pendingRequests;
    const auto entry = std::find_if(pending.begin(), pending.end(), [id](const auto &item) { return item.second == id; });
    if (entry != pending.end()) {
        // An answer of an older request of a kind is no longer here.
        const int kind = entry->first;
        // The kind is copied and the entry erased before the handler runs, so a new request the
        // handler sends under the same kind keeps its entry.
        pending.erase(entry);
        CodeEditServerResults({buffer, fields.viewState(), caret, selectionQueries, languageServerState, languageServer,
                               *this, d->languageServerHost})
            .handle(kind, result);
        return;
    }
    if (!method.startsWith(QLatin1String("textDocument/semanticTokens/full")) || !server)
        return;
    // Token words are numbers into the server's legend; without one they cannot be read, so the
    // answer is dropped before the held words change.
    const auto *legend = dynamic_cast<const StudioLanguageServer::UserData *>(server->userData());
    if (!legend)
        return;
    LanguageServer::SemanticTokenBuffer &tokens = languageServerState.semanticTokens;
    if (method.endsWith(QLatin1String("/delta"))) {
        if (!tokens.applyDelta(result)) {
            // A delta that does not fit the words held: ask for all again.
            fields.semanticTokenTimer.start(SemanticTokenDelay);
            return;
        }
    } else {
        tokens.applyFull(result);
    }
    CodeEditSemanticTokenDecoder decoder(*legend, languageId != 3,
                                         [this](const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) {
                                             return buffer.text(from, to);
                                         });
    // Has to be set before apply, which walks the lines; a line marked inactive that turns out to
    // hold code ends the dimming.
    decoder.inactiveLineFound = [this](int lineIndex, CodeEditLine &line) {
        codeEditStopDimmingForCode(document.path(), paintState, lineIndex, line);
    };
    if (decoder.apply(buffer.lines, tokens, languageServerState.includeList, languageServerState.functionList))
        languageServerState.batchRepaint |= CodeEditLanguageServerState::RepaintViews;
}

// Builds one tidy signature and empties the caller's text for the next. "add(int a,int  b" becomes
// "add (int a, int b)" and "main" becomes "main ()". The closing parenthesis is added at the end
// here, so the text has to come without it.
void CodeEditLanguageServerOperations::addFunctionListEntry(QString &text, int line, QList<QPair<int, QString>> &list)
{
    QString entry;
    bool parenthesis = false;
    bool pendingBlank = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(',')) {
            // A comma is followed by one blank however the code was written.
            entry += c;
            pendingBlank = true;
        } else if (c == QLatin1Char('(')) {
            entry += QStringLiteral(" (");
            parenthesis = true;
            pendingBlank = false;
        } else if (c.isSpace()) {
            // A blank is only noted here and written before the next character, so runs of blanks
            // and line breaks shrink to one and trailing ones vanish.
            pendingBlank = true;
        } else {
            if (pendingBlank)
                entry += QLatin1Char(' ');
            pendingBlank = false;
            entry += c;
        }
    }
    entry += parenthesis ? QStringLiteral(")") : QStringLiteral(" ()");
    list.append({line, entry});
    text.clear();
}

void CodeEdit::textTooLarge()
{
    languageServer.closeTooLargeText();
}

void CodeEdit::attachLanguageServer()
{
    languageServer.attachLanguageServer();
}
