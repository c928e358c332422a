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

bool serverAnswers(const CodeEdit &editor)
{
    return editor.server && editor.server->isRunning() && editor.languageId != 3;
}

bool isIdentifierCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The length of the tail of `prefix` the template matches, 0 for none: the
// longest fitting tail of its keyword, or the shortest of its body when it
// has no keyword.
int matchedLength(const CodeEditTemplate &codeTemplate, const QString &prefix, int minimum)
{
    const bool byKeyword = !codeTemplate.keyword.isEmpty();
    const QString name = (byKeyword ? codeTemplate.keyword : codeTemplate.body).toLower();
    const int most = int(std::min(name.size(), prefix.size()));
    const bool needsBoundary = !name.isEmpty() && name.front().isLetter();
    auto fits = [&](int n) {
        if (n < minimum)
            return false;
        const QString tail = prefix.right(n).toLower();
        if (!name.startsWith(tail))
            return false;
        if (!needsBoundary || n == prefix.size())
            return true;
        const QChar before = prefix[prefix.size() - n - 1];
        return !before.isLetter() && before != QLatin1Char('#');
    };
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

void CodeEdit::showSuggestions()
{
    languageServer.hideSuggestions();
    languageServer.requestSuggestions(true);
    languageServer.requestSignatureHelp();
}

void CodeEditLanguageServerOperations::requestSuggestions(bool explicitTrigger)
{
    CodeEdit &editor = m_editor;
    auto &state = m_editor.languageServerState;
    if (serverAnswers(editor)) {
        const QChar trigger = state.triggerCharacter;
        state.pendingRequests[3] = editor.server->completion(&editor, {editor.fields.caret.column, editor.fields.caret.line},
                                                             trigger.isNull() ? 1 : 2, trigger);
        state.triggerCharacter = QChar();
        state.explicitRequest = explicitTrigger;
        state.completionLine = editor.fields.caret.line;
        state.completionColumn = editor.fields.caret.column;
        return;
    }
    if (!codeEditSettings::boolean("Text Editor/Template Suggestions", true))
        return;
    CodeEditSignatureAndSuggestionPopup *popup = CodeEditSignatureAndSuggestionPopup::ensure(&editor);
    CodeEditSuggestionList list;
    addTemplateSuggestions(list);
    const bool empty = list.empty();
    popup->setSuggestions(std::move(list));
    if (explicitTrigger && empty)
        popup->setMessage(QStringLiteral("No Suggestions"));
    positionSuggestionPopup();
}

void CodeEditLanguageServerOperations::requestSignatureHelp()
{
    CodeEdit &editor = m_editor;
    if (editor.server && editor.server->isRunning())
        m_editor.languageServerState.pendingRequests[11] =
            editor.server->signatureHelp(&editor, {editor.fields.caret.column, editor.fields.caret.line}, 1, false, QChar());
}

void CodeEditLanguageServerOperations::addTemplateSuggestions(CodeEditSuggestionList &list) const
{
    const CodeEdit &editor = m_editor;
    const GUIBuilder *builder = GUIBuilder::instance();
    const CodeEditLine *line = editor.buffer.lineAt(editor.fields.caret.line);
    if (!builder || !line)
        return;
    const QString prefix = line->text.left(std::max(0, editor.fields.caret.column));
    const int minimum = codeEditSettings::integer("Text Editor/Template Suggestions Characters", 2);
    for (const CodeEditTemplate &codeTemplate : builder->codeTemplates()) {
        if (const int length = matchedLength(codeTemplate, prefix, minimum))
            list.push_back(std::make_unique<CodeEditTemplateSuggestion>(length, 0, codeTemplate));
    }
}

void CodeEditLanguageServerOperations::positionSuggestionPopup()
{
    CodeEdit &editor = m_editor;
    CodeEditSignatureAndSuggestionPopup *popup = CodeEditSignatureAndSuggestionPopup::instance();
    if (!popup)
        return;
    if (popup->allPartsHidden() || !editor.fields.currentView) {
        popup->dismiss();
        return;
    }
    const CodeEditLine *line = editor.buffer.lineAt(editor.fields.caret.line);
    const QString text = line ? line->text : QString();
    int column = std::min<int>(editor.fields.caret.column, int(text.size()));
    while (column > 0 && isIdentifierCharacter(text[column - 1]))
        --column;
    // One column left of the word, except for a word that begins the line.
    column = std::max(0, column - 1);
    const CodeEditBufferPosition display = editor.coordinates.bufferToDisplayPosition({editor.fields.caret.line + 1, column});
    const int x = int(editor.metrics.displayPositionToX(display)) + editor.metrics.marginWidth();
    const int viewTop = editor.fields.currentView->mapTo(&editor, QPoint(0, 0)).y();
    const int y = (display.line - editor.fields.currentView->topLine()) * editor.fields.lineHeight + viewTop;
    popup->move(editor.mapToGlobal(QPoint(x, y)));
    popup->show();
}

void CodeEditLanguageServerOperations::hideSuggestions()
{
    CodeEditSignatureAndSuggestionPopup *popup = CodeEditSignatureAndSuggestionPopup::instance();
    if (!popup)
        return;
    popup->setSuggestions({});
    if (!popup->isSignatureVisible())
        popup->dismiss();
}

bool CodeEditLanguageServerOperations::caretInCompletionWord() const
{
    const CodeEdit &editor = m_editor;
    const auto &state = editor.languageServerState;
    if (state.completionLine < 0)
        return true;
    const CodeEditLine *line = editor.buffer.lineAt(editor.fields.caret.line);
    if (!line || editor.fields.caret.line != state.completionLine)
        return false;
    const int from = std::min(state.completionColumn, editor.fields.caret.column);
    const int to = std::max(state.completionColumn, editor.fields.caret.column);
    if (from < 0 || to > line->text.size())
        return false;
    for (int index = from; index < to; ++index) {
        if (!isIdentifierCharacter(line->text[index]))
            return false;
    }
    return true;
}

int CodeEditLanguageServerOperations::wordLengthBeforeCaret() const
{
    const CodeEdit &editor = m_editor;
    const CodeEditLine *line = editor.buffer.lineAt(editor.fields.caret.line);
    if (!line || editor.fields.caret.column <= 0 || editor.fields.caret.column > line->text.size())
        return 0;
    const QString &text = line->text;
    int count = 0;
    for (int index = editor.fields.caret.column - 1; index >= 0; --index) {
        const QChar c = text[index];
        const bool word = c.isLetterOrNumber() || QStringLiteral("_#/*~.").contains(c)
            || (c == QLatin1Char('>') && index > 0 && text[index - 1] == QLatin1Char('-'));
        if (!word)
            break;
        ++count;
    }
    return count;
}

void CodeEditLanguageServerOperations::replaceRange(const CodeEditSelection &range, const QString &text)
{
    CodeEdit &editor = m_editor;
    if (!editor.checkEditable())
        return;
    auto clamp = [&editor](const CodeEditBufferPosition &position) {
        return clampServerPosition(editor.buffer, LanguageServer::Position{position.column, position.line});
    };
    const CodeEditBufferPosition a = clamp(range.first);
    const CodeEditBufferPosition b = clamp(range.second);
    const CodeEditBufferPosition from = std::min(a, b);
    editor.beginTransaction(0, 0);
    if (a != b)
        editor.editOperations.deleteText(from, std::max(a, b), true);
    editor.insertTextAt(from, text, true);
    editor.endTransaction(2);
}

void CodeEditLanguageServerOperations::applyTextEdits(const JSON::Value &value)
{
    CodeEdit &editor = m_editor;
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
        ordered.emplace_back(range, edit.get());
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        const LanguageServer::Position &x = a.first.start;
        const LanguageServer::Position &y = b.first.start;
        return x.line != y.line ? x.line < y.line : x.character < y.character;
    });
    editor.beginTransaction(0, 0);
    for (auto edit = ordered.rbegin(); edit != ordered.rend(); ++edit) {
        const LanguageServer::Range &range = edit->first;
        replaceRange({{range.start.line, range.start.character}, {range.end.line, range.end.character}},
                     edit->second->stringAt(QStringLiteral("newText")));
    }
    editor.endTransaction();
}
