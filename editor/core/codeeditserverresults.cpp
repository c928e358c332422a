/*
 * Takes parsed language server answers, picks a handler by the kind of request, and turns each
 * answer into suggestions, line annotations, text edits or popups. Server positions may not fit
 * the current text, so marks and typed-text edits go through a clamp to the buffer first.
 * Annotations are gathered per line and replaced as a whole set, with a repaint requested only
 * when something changed. Edits run inside a bracket transaction that the same handler opens and
 * closes.
 */
#include "editor/core/codeeditserverresults.h"

#include "editor/commands/codeeditsuggestion.h"
#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeeditbrackets.h"
#include "editor/core/codeeditlanguageserveroperations.h"
#include "editor/core/codeeditlanguageserverstate.h"
#include "editor/core/codeeditselectionqueries.h"
#include "editor/core/codeeditstate.h"
#include "editor/document/codeeditbuffer.h"
#include "languageserver/clientinterface.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/parsers/codeeditline.h"
#include "languageserver/position.h"
#include "languageserver/server.h"
#include "support/json.h"

#include <QGuiApplication>

#include <algorithm>
#include <map>

namespace {

// Without a "range" member the result is a default-constructed range, so callers need no null
// check.
LanguageServer::Range rangeOf(const JSON::Value &value)
{
    LanguageServer::Range range;
    if (const JSON::Value *member = value.member(QStringLiteral("range")))
        LanguageServer::readRange(*member, range);
    return range;
}

} // namespace

// A line past the end becomes the end of the last line, whatever the character: in three lines
// ending with "abc", {7, 1} gives {2, 3}. On an existing line only the column is limited, and an
// empty buffer gives {0, 0}.
CodeEditBufferPosition clampServerPosition(const CodeEditBuffer &buffer, const LanguageServer::Position &position)
{
    const int lineCount = buffer.lineCount();
    if (lineCount == 0)
        return {0, 0};
    if (position.line >= lineCount) {
        const int last = lineCount - 1;
        return {last, int(buffer.lineAt(last)->text.size())};
    }
    const int line = std::max(0, position.line);
    const int length = int(buffer.lineAt(line)->text.size());
    return {line, std::clamp(position.character, 0, length)};
}

// Kinds 7 and 8 share one handler and differ in whether the whole document was formatted. An
// unlisted kind is ignored.
void CodeEditServerResults::handle(int kind, const JSON::Value &result)
{
    switch (kind) {
    case 3: completion(result); break;
    case 4: highlights(result); break;
    case 5: links(result); break;
    case 7: formatting(result, true); break;
    case 8: formatting(result, false); break;
    case 9: hover(result); break;
    case 10: onTypeFormatting(result); break;
    case 11: signatures(result); break;
    default: break;
    }
}

void CodeEditServerResults::completion(const JSON::Value &result)
{
    // A late answer, for a word the caret has left, would hold the keyboard
    // in a popup about text no longer being typed.
    if (!m_parts.languageServer.caretInCompletionWord())
        return;
    // Read once here, since the loop tests it for each item of kind 1.
    const bool definitions = codeEditSettings::boolean("Text Editor/Preprocessor Definition Suggestions", true);
    CodeEditSuggestionList list;
    for (const auto &item : result.arrayAt(QStringLiteral("items"))) {
        const int kind = LanguageServer::readInteger(*item, QStringLiteral("kind"));
        if (kind == 1 && !definitions)
            continue;
        const JSON::Value *edit = item->member(QStringLiteral("textEdit"));
        // The edit supplies the range, and its newText is only tested for presence; the text given
        // to the suggestion is the item's insertText.
        if (!edit || !edit->isObject() || !edit->member(QStringLiteral("newText")))
            continue;
        QString label = item->stringAt(QStringLiteral("label"));
        // Drops one leading bullet or space, not a run of them, so the label starts with the name
        // itself.
        if (!label.isEmpty() && (label.front() == QChar(0x2022) || label.front() == QLatin1Char(' ')))
            label.remove(0, 1);
        const LanguageServer::Range range = rangeOf(*edit);
        auto suggestion = std::make_unique<CodeEditLanguageServerSuggestion>(
            kind, label, item->stringAt(QStringLiteral("detail")), item->stringAt(QStringLiteral("insertText")),
            CodeEditSelection{{range.start.line, range.start.character}, {range.end.line, range.end.character}},
            item->numberAt(QStringLiteral("score")));
        // The protocol's default format is plain text.
        suggestion->plainText = LanguageServer::readInteger(*item, QStringLiteral("insertTextFormat")) != 2;
        // The range is of the text the request was made for.
        suggestion->origin = {m_parts.serverState.completionLine, m_parts.serverState.completionLineLength};
        list.push_back(std::move(suggestion));
    }
    // Templates join before the emptiness test below, so a list holding only templates does not
    // count as empty.
    if (codeEditSettings::boolean("Text Editor/Template Suggestions", true))
        m_parts.languageServer.addTemplateSuggestions(list);
    CodeEditSignatureAndSuggestionPopup *popup = m_parts.host.suggestionPopup();
    // Taken before the list is moved into the popup, since a moved-from list can't be relied on to
    // tell.
    const bool empty = list.empty();
    popup->setSuggestions(std::move(list));
    // Only a request the user made explicitly is answered with a message when nothing was found.
    if (m_parts.serverState.explicitRequest && empty)
        popup->setMessage(QStringLiteral("No Suggestions"));
    m_parts.languageServer.positionSuggestionPopup();
}

// An answer that is not an array is treated as an empty one, so the replacement below still runs
// with no marks.
void CodeEditServerResults::highlights(const JSON::Value &result)
{
    std::map<int, CodeEditLineAnnotationList> marks;
    const LanguageServer::Server *server = m_parts.host.textDocument().server;
    for (const auto &highlight : result.isArray() ? result.toArray() : JSON::Value::emptyArray()) {
        const LanguageServer::Range range = rangeOf(*highlight);
        // Tested on the server's own line, before clamping; otherwise a highlight past the end
        // would be moved onto the last line instead of being dropped. Ranges over several lines
        // are dropped too, as a mark belongs to one line.
        if (range.start.line != range.end.line || !m_parts.buffer.lineAt(range.start.line))
            continue;
        const CodeEditBufferPosition from = clampServerPosition(m_parts.buffer, range.start);
        const CodeEditBufferPosition to = clampServerPosition(m_parts.buffer, range.end);
        // Sorted so that a reversed range still gives a length of zero or more.
        const CodeEditBufferPosition first = std::min(from, to);
        const CodeEditBufferPosition last = std::max(from, to);
        const int kind = LanguageServer::readInteger(*highlight, QStringLiteral("kind"));
        // The server can reject a highlight by its kind and the text it covers. With no server
        // attached, every highlight is kept.
        if (server && !server->acceptHighlight(kind, m_parts.buffer.text(first, last)))
            continue;
        marks[first.line].push_back(
            std::make_unique<CodeEditLineAnnotation>(first.column, last.column - first.column, 2));
    }
    // The flag is or-ed in, which keeps other repaint requests already gathered in the batch.
    if (m_parts.buffer.lines.replaceAnnotations(2, marks))
        m_parts.serverState.batchRepaint |= CodeEditLanguageServerState::RepaintViews;
}

// Follows the same steps as highlights: one-line ranges only, the line tested before clamping, and
// the whole set replaced at once. A link without a target is dropped.
void CodeEditServerResults::links(const JSON::Value &result)
{
    std::map<int, CodeEditLineAnnotationList> marks;
    for (const auto &link : result.isArray() ? result.toArray() : JSON::Value::emptyArray()) {
        const LanguageServer::Range range = rangeOf(*link);
        const QString &target = link->stringAt(QStringLiteral("target"));
        if (target.isEmpty() || range.start.line != range.end.line || !m_parts.buffer.lineAt(range.start.line))
            continue;
        const CodeEditBufferPosition from = clampServerPosition(m_parts.buffer, range.start);
        const CodeEditBufferPosition to = clampServerPosition(m_parts.buffer, range.end);
        auto mark = std::make_unique<CodeEditLineDocumentLinkAnnotation>();
        mark->start = std::min(from.column, to.column);
        mark->length = std::abs(to.column - from.column);
        mark->url = QUrl(target);
        marks[from.line].push_back(std::move(mark));
    }
    if (m_parts.buffer.lines.replaceAnnotations(5, marks))
        m_parts.serverState.batchRepaint |= CodeEditLanguageServerState::RepaintViews;
    // Records which state of the text the links belong to, even when the answer held none.
    m_parts.serverState.linksChangeCount = m_parts.buffer.changeCount;
    // If Ctrl is already held when the links arrive, the cursor is brought up to date now rather
    // than at the next key or mouse event. Ctrl together with another modifier does not count.
    if (QGuiApplication::keyboardModifiers() == Qt::ControlModifier)
        m_parts.languageServer.updateMouseCursor(Qt::ControlModifier);
}

// One transaction holds both the server's edits and the added line feeds. Formatting a part of the
// document leaves its end alone.
void CodeEditServerResults::formatting(const JSON::Value &result, bool wholeDocument)
{
    m_parts.brackets.beginTransaction(wholeDocument ? 0 : 0x10, 0);
    m_parts.languageServer.applyTextEdits(result);
    if (wholeDocument) {
        // With a setting of 2 and a text ending in "}" and one empty line, the loop counts that
        // line, stops at "}" and leaves 1, so one line feed is added. Surplus empty lines are not
        // removed, and a setting of 0 or less adds nothing.
        int missing = codeEditSettings::integer("Text Editor/Extra Formatting/LinesAtEOF", 0);
        // Empty lines at the end count against the wanted line feeds; the
        // first line is never looked at.
        for (int line = m_parts.buffer.lineCount() - 1; missing > 0 && line > 0; --line) {
            if (!m_parts.buffer.lineAt(line)->text.isEmpty())
                break;
            --missing;
        }
        if (missing > 0)
            m_parts.host.insertTextAt(m_parts.selection.endOfDocument(), QString(missing, QLatin1Char('\n')), true);
    }
    m_parts.brackets.endTransaction();
}

void CodeEditServerResults::onTypeFormatting(const JSON::Value &result)
{
    const JSON::Array &edits = result.isArray() ? result.toArray() : JSON::Value::emptyArray();
    // Leaving here also keeps the caret where it is; further down it would be set to a default
    // position that no edit had filled in.
    if (edits.empty())
        return;
    m_parts.brackets.beginTransaction(0, 0);
    CodeEditBufferPosition place;
    // Goes from the last edit to the first: with edits listed in ascending order, a replacement
    // does not shift the ranges still to be applied.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        const LanguageServer::Range range = rangeOf(**edit);
        const int linesBefore = m_parts.buffer.lineCount();
        m_parts.languageServer.replaceRange(
            {clampServerPosition(m_parts.buffer, range.start), clampServerPosition(m_parts.buffer, range.end)},
            (*edit)->stringAt(QStringLiteral("newText")));
        // The caret goes where the first edit applied put it, moved by the
        // lines the others added or removed.
        if (edit == edits.rbegin())
            place = m_parts.caret.position();
        else
            place.line += m_parts.buffer.lineCount() - linesBefore;
    }
    m_parts.host.setCaretPosition(place);
    m_parts.brackets.endTransaction();
}

// Underlines the characters from start up to, not including, end: "f(int a)" with 2 and 7 gives
// "f(<u>int a</u>)". A start of 0 means nothing to mark, as do offsets that are reversed or past
// the label; the label is then only escaped.
QString CodeEditServerResults::markedSignature(const QString &label, int start, int end)
{
    if (start <= 0 || end < start || end > label.size())
        return label.toHtmlEscaped();
    // The three pieces are cut first and escaped separately, because escaping lengthens the text
    // ("<" becomes "&lt;") and would shift the offsets.
    return label.left(start).toHtmlEscaped() + QStringLiteral("<u>") + label.mid(start, end - start).toHtmlEscaped()
        + QStringLiteral("</u>") + label.mid(end).toHtmlEscaped();
}

void CodeEditServerResults::signatures(const JSON::Value &result)
{
    const JSON::Array &signatures = result.arrayAt(QStringLiteral("signatures"));
    CodeEditSignatureAndSuggestionPopup *popup = m_parts.host.suggestionPopup();
    const int activeParameter = LanguageServer::readInteger(result, QStringLiteral("activeParameter"));
    QList<QPair<QString, QString>> list;
    for (const auto &signature : signatures) {
        const QString &label = signature->stringAt(QStringLiteral("label"));
        // A signature's own active parameter takes precedence over the one given for the whole
        // answer.
        const int active = signature->member(QStringLiteral("activeParameter"))
            ? LanguageServer::readInteger(*signature, QStringLiteral("activeParameter"))
            : activeParameter;
        const JSON::Array &parameters = signature->arrayAt(QStringLiteral("parameters"));
        int start = 0;
        int end = 0;
        // An index outside the parameter list leaves both offsets at 0, which markedSignature
        // shows without an underline.
        if (active >= 0 && std::size_t(active) < parameters.size()) {
            const JSON::Value *offsets = parameters[std::size_t(active)]->member(QStringLiteral("label"));
            // The protocol also allows a parameter label to be a plain string; only the offset
            // pair is used for marking.
            if (offsets && offsets->isArray() && offsets->toArray().size() == 2) {
                // Clamped while still a double, since converting a number outside the int range is
                // undefined. A negative offset becomes at least -1, which markedSignature turns
                // down.
                start = int(std::clamp(JSON::Value::numberAt(offsets->toArray(), 0), -1.0, 2147483647.0));
                end = int(std::clamp(JSON::Value::numberAt(offsets->toArray(), 1), -1.0, 2147483647.0));
            }
        }
        // Each entry pairs the plain label with its HTML form.
        list.append({label, markedSignature(label, start, end)});
    }
    popup->setSignatures(list);
    m_parts.languageServer.positionSuggestionPopup();
}

void CodeEditServerResults::hover(const JSON::Value &result)
{
    const auto &state = m_parts.serverState;
    QWidget *view = state.hoverRequestView;
    // The view that asked may be gone by the time the answer comes, and the scroll offsets below
    // need a current view.
    if (!view || !m_parts.viewState.currentView)
        return;
    // The point is converted with the scroll offsets at the time of the answer, so the position is
    // that of the text now under it, even if the view scrolled since the request.
    const CodeEditBufferPosition position = m_parts.languageServer.positionAtPoint(
        state.hoverPoint, m_parts.viewState.currentView->topLine(), m_parts.viewState.currentView->leftColumn(), true);
    m_parts.languageServer.showHoverToolTip(position, state.hoverPoint, view, &result);
}
