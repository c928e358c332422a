// Completion, signature help and the suggestion popup of the code editor,
// and the two edits with which completions and server edits change the
// text (replaceRange, applyTextEdits).

#include "editor/commands/codeeditsuggestion.h"
#include "editor/commands/codeeditsuggestionpopup.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditserverresults.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/parsers/codeeditline.h"
#include "framework/guibuilder/guibuilder.h"
#include "languageserver/position.h"
#include "languageserver/server.h"
#include "support/json.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The server pointer is tested before it is used. Documents with language id 3 get no completion
// from the server even while it runs, so requestSuggestions takes the templates for them.
bool serverAnswers(const LanguageServer::TextDocumentInterface &document)
{
    return document.server && document.server->isRunning() && document.languageId != 3;
}

// Finds where a word starts and whether the caret is still in it. rememberCompletionWord and
// caretInCompletionWord have to agree on this test, or a list would be hidden while its word is
// typed.
bool isIdentifierCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The length of the tail of `prefix` the template matches, 0 for none: the
// longest fitting tail of its keyword, or the shortest of its body when it
// has no keyword.
int matchedLength(const CodeEditTemplate &codeTemplate, const QString &prefix, int minimum)
{
    // Both sides are turned to lower case, so the match ignores case.
    const bool byKeyword = !codeTemplate.keyword.isEmpty();
    const QString name = (byKeyword ? codeTemplate.keyword : codeTemplate.body).toLower();
    // A tail longer than the name or than the typed text cannot match, and this limit also keeps
    // the index in `fits` inside the prefix.
    const int most = int(std::min(name.size(), prefix.size()));
    // A name that begins with a letter has to begin a word. With keyword "for", the text "xfor"
    // does not match because of the "x", and with "if" the text "#if" does not because of the "#".
    // A digit or an underscore in front is accepted.
    const bool needsBoundary = !name.isEmpty() && name.front().isLetter();
    auto fits = [&](int n) {
        if (n < minimum)
            return false;
        const QString tail = prefix.right(n).toLower();
        if (!name.startsWith(tail))
            return false;
        // When the whole prefix is the tail, there is no character before it to look at. Without
        // this test the index below would be -1.
        if (!needsBoundary || n == prefix.size())
            return true;
        const QChar before = prefix[prefix.size() - n - 1];
        return !before.isLetter() && before != QLatin1Char('#');
    };
    // With keyword "else", a minimum of 2 and the text "  el", the lengths 4 and 3 fail on the
    // spaces and 2 fits.
    if (byKeyword) {
        for (int n = most; n >= 1; --n) {
            if (fits(n))
                return n;
        }
    } else {
        for (int n = 1; n <= most; ++n) {
            if (fits(n))
                return n;
        }
    }
    return 0;
}

} // namespace

// The old list goes first: hideSuggestions also forgets the pending completion request, so calling
// it after requestSuggestions would drop the one just sent.
void CodeEdit::showSuggestions()
{
    languageServer.hideSuggestions();
    languageServer.requestSuggestions(true);
    languageServer.requestSignatureHelp();
}

// With a server that answers, this only sends the request and the list comes later with the
// answer. Otherwise the popup is filled from the code templates at once.
void CodeEditLanguageServerOperations::requestSuggestions(bool explicitTrigger)
{
    auto &state = m_serverState;
    // Done before either route, so that hideSuggestionsLeftBehind can compare the caret with the
    // word the list was asked for.
    rememberCompletionWord();
    if (serverAnswers(m_textDocument)) {
        const QChar trigger = state.triggerCharacter;
        // Kept under kind 3, in place of an earlier completion request. The server's position
        // takes the column first and the line second, the reverse of a buffer position.
        state.pendingRequests[3] = m_textDocument.server->completion(&m_textDocument, {m_caret.position().column, m_caret.position().line},
                                                             trigger.isNull() ? 1 : 2, trigger);
        // The trigger character serves one request. Left in place, it would mark the next one as
        // triggered too.
        state.triggerCharacter = QChar();
        state.explicitRequest = explicitTrigger;
        return;
    }
    if (!codeEditSettings::boolean("Text Editor/Template Suggestions", true))
        return;
    CodeEditSignatureAndSuggestionPopup *popup = m_host.suggestionPopup();
    CodeEditSuggestionList list;
    addTemplateSuggestions(list);
    // Has to be read before the list is moved into the popup.
    const bool empty = list.empty();
    popup->setSuggestions(std::move(list));
    // Only a user who asked is told that there is nothing. After mere typing the empty popup is
    // left to positionSuggestionPopup, which dismisses it when all its parts are hidden.
    if (explicitTrigger && empty)
        popup->setMessage(QStringLiteral("No Suggestions"));
    positionSuggestionPopup();
}

// Asks whether the server runs but not for the language id, unlike completion. The request is kept
// under kind 11, so hiding the suggestions does not cancel it.
void CodeEditLanguageServerOperations::requestSignatureHelp()
{
    if (m_textDocument.server && m_textDocument.server->isRunning())
        m_serverState.pendingRequests[11] =
            m_textDocument.server->signatureHelp(&m_textDocument, {m_caret.position().column, m_caret.position().line}, 1, false, QChar());
}

void CodeEditLanguageServerOperations::addTemplateSuggestions(CodeEditSuggestionList &list) const
{
    const GUIBuilder *builder = GUIBuilder::instance();
    const CodeEditLine *line = m_buffer.lineAt(m_caret.position().line);
    if (!builder || !line)
        return;
    // Only the text before the caret counts. A caret past the end of the line gives the whole
    // line.
    const QString prefix = line->text.left(std::max(0, m_caret.position().column));
    const int minimum = codeEditSettings::integer("Text Editor/Template Suggestions Characters", 2);
    for (const CodeEditTemplate &codeTemplate : builder->codeTemplates()) {
        const int length = matchedLength(codeTemplate, prefix, minimum);
        if (!length)
            continue;
        auto suggestion = std::make_unique<CodeEditTemplateSuggestion>(length, 0, codeTemplate);
        // The column where the typed part begins: for "    fo" with 2 characters matched, 6 - 2 =
        // 4.
        suggestion->keywordColumn = int(prefix.size()) - length;
        suggestion->origin = {m_caret.position().line, int(line->text.size())};
        list.push_back(std::move(suggestion));
    }
}

// Dismisses the popup when it has nothing to show or there is no view to place it in, so callers
// can fill it first and leave that decision to this method.
void CodeEditLanguageServerOperations::positionSuggestionPopup()
{
    CodeEditSignatureAndSuggestionPopup *popup = CodeEditSignatureAndSuggestionPopup::instance();
    if (!popup)
        return;
    if (popup->allPartsHidden() || !m_viewState.currentView) {
        popup->dismiss();
        return;
    }
    const CodeEditLine *line = m_buffer.lineAt(m_caret.position().line);
    const QString text = line ? line->text : QString();
    // The caret can stand past the end of the text, where indexing would fail.
    int column = std::min<int>(m_caret.position().column, int(text.size()));
    // In "int foo" with the caret at 7 this stops at 4, and the step below makes it 3. In "foo" it
    // stops at 0 and stays there.
    while (column > 0 && isIdentifierCharacter(text[column - 1]))
        --column;
    // One column left of the word, except for a word that begins the line.
    column = std::max(0, column - 1);
    // The line after the caret's, so that the popup does not cover the text being typed.
    const CodeEditBufferPosition display = m_coordinates.bufferToDisplayPosition({m_caret.position().line + 1, column});
    const int x = int(m_metrics.displayPositionToX(display)) + m_metrics.marginWidth();
    const int viewTop = m_viewState.currentView->mapTo(&m_host.widget(), QPoint(0, 0)).y();
    const int y = (display.line - m_viewState.currentView->topLine()) * m_fonts.lineHeight + viewTop;
    popup->move(m_host.widget().mapToGlobal(QPoint(x, y)));
    popup->show();
}

void CodeEditLanguageServerOperations::hideSuggestions()
{
    // An answer still to come was asked for the list that goes (accepted,
    // scrolled away, left behind): it brings nothing back.
    m_serverState.pendingRequests.erase(3);
    CodeEditSignatureAndSuggestionPopup *popup = CodeEditSignatureAndSuggestionPopup::instance();
    if (!popup)
        return;
    // Only the list is emptied. A signature still showing in the same popup keeps it open.
    popup->setSuggestions({});
    if (!popup->isSignatureVisible())
        popup->dismiss();
}

// For "foo.ba" with the caret at 6 the word starts at 4 and the line length is 6. When the line
// does not exist, the start is the caret's column and the length 0.
void CodeEditLanguageServerOperations::rememberCompletionWord()
{
    const CodeEditBufferPosition caret = m_caret.position();
    const CodeEditLine *line = m_buffer.lineAt(caret.line);
    int start = std::max(0, caret.column);
    if (line) {
        start = std::min<int>(start, int(line->text.size()));
        while (start > 0 && isIdentifierCharacter(line->text[start - 1]))
            --start;
    }
    m_serverState.completionLine = caret.line;
    m_serverState.completionWordStart = start;
    m_serverState.completionLineLength = line ? int(line->text.size()) : 0;
}

bool CodeEditLanguageServerOperations::caretInCompletionWord() const
{
    const auto &state = m_serverState;
    // No word is remembered, so there is none to have left and the list stays.
    if (state.completionLine < 0)
        return true;
    const CodeEditBufferPosition caret = m_caret.position();
    const CodeEditLine *line = m_buffer.lineAt(caret.line);
    // Besides noticing a caret that went elsewhere, these limits keep the loop below inside the
    // text.
    if (!line || caret.line != state.completionLine || caret.column < state.completionWordStart
        || caret.column > line->text.size())
        return false;
    // Typing more letters keeps the caret in the word, while a typed "(" or space ends it. A caret
    // right at the start of the word still counts as inside.
    for (int index = state.completionWordStart; index < caret.column; ++index) {
        if (!isIdentifierCharacter(line->text[index]))
            return false;
    }
    return true;
}

// The popup may belong to another editor, whose list must not be hidden because of this one's
// caret.
bool CodeEditLanguageServerOperations::showsSuggestionList() const
{
    const CodeEditSignatureAndSuggestionPopup *popup = CodeEditSignatureAndSuggestionPopup::instance();
    return popup && popup->editor() == &m_host.widget() && popup->isListVisible();
}

void CodeEditLanguageServerOperations::hideSuggestionsLeftBehind()
{
    if (showsSuggestionList() && !caretInCompletionWord())
        hideSuggestions();
}

// Takes in more than an identifier: in "x = foo.ba" with the caret at the end the result is 6, as
// the dot counts and the space stops it. A caret past the end of the line gives 0.
int CodeEditLanguageServerOperations::wordLengthBeforeCaret() const
{
    const CodeEditLine *line = m_buffer.lineAt(m_caret.position().line);
    if (!line || m_caret.position().column <= 0 || m_caret.position().column > line->text.size())
        return 0;
    const QString &text = line->text;
    int count = 0;
    for (int index = m_caret.position().column - 1; index >= 0; --index) {
        const QChar c = text[index];
        const bool word = c.isLetterOrNumber() || QStringLiteral("_#/*~.").contains(c)
            || (c == QLatin1Char('>') && index > 0 && text[index - 1] == QLatin1Char('-'));
        if (!word)
            break;
        ++count;
    }
    return count;
}

// Ends given in reverse order are accepted, and an empty range makes it a plain insertion. The
// deletion and the insertion share one transaction.
void CodeEditLanguageServerOperations::replaceRange(const CodeEditSelection &range, const QString &text)
{
    if (!m_host.checkEditable())
        return;
    auto clamp = [this](const CodeEditBufferPosition &position) {
        return clampServerPosition(m_buffer, LanguageServer::Position{position.column, position.line});
    };
    const CodeEditBufferPosition a = clamp(range.first);
    const CodeEditBufferPosition b = clamp(range.second);
    const CodeEditBufferPosition from = std::min(a, b);
    m_brackets.beginTransaction(0, 0);
    if (a != b)
        m_host.deleteText(from, std::max(a, b), true);
    // `from` is still right after the deletion, which only took away text behind it.
    m_host.insertTextAt(from, text, true);
    m_brackets.endTransaction(2);
}

// A value that is no array, or an empty one, opens no transaction.
void CodeEditLanguageServerOperations::applyTextEdits(const JSON::Value &value)
{
    const JSON::Array &edits = value.isArray() ? value.toArray() : JSON::Value::emptyArray();
    if (edits.empty())
        return;
    // Every range names the text before any edit: applied from the last
    // place in the document to the first, each edit leaves the places of
    // those still to come as they were, whatever order the server listed
    // them in. Edits at the same place keep their order.
    std::vector<std::pair<LanguageServer::Range, const JSON::Value *>> ordered;
    ordered.reserve(edits.size());
    for (const auto &edit : edits) {
        LanguageServer::Range range;
        if (const JSON::Value *member = edit->member(QStringLiteral("range")))
            LanguageServer::readRange(*member, range);
        // Only a pointer to the edit is kept, so `value` has to live until the loop below is done.
        ordered.emplace_back(range, edit.get());
    }
    // Two insertions A and B at one place stay in that order here. The backward loop inserts B
    // first and then A in front of it, which gives "AB" as listed.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        const LanguageServer::Position &x = a.first.start;
        const LanguageServer::Position &y = b.first.start;
        return x.line != y.line ? x.line < y.line : x.character < y.character;
    });
    // Encloses the transactions of the single replaceRange calls, so that the edits belong to one.
    m_brackets.beginTransaction(0, 0);
    for (auto edit = ordered.rbegin(); edit != ordered.rend(); ++edit) {
        const LanguageServer::Range &range = edit->first;
        replaceRange({{range.start.line, range.start.character}, {range.end.line, range.end.character}},
                     edit->second->stringAt(QStringLiteral("newText")));
    }
    m_brackets.endTransaction();
}
