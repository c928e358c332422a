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
#include "mainwindow/framework/guibuilder/guibuilder.h"
#include "navigation/languageserver/position.h"
#include "navigation/languageserver/server.h"
#include "support/json.h"

#include <algorithm>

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
    hideSuggestions();
    requestSuggestions(true);
    requestSignatureHelp();
}

void CodeEdit::requestSuggestions(bool explicitTrigger)
{
    auto &state = languageServerState;
    if (serverAnswers(*this)) {
        const QChar trigger = state.triggerCharacter;
        state.pendingRequests[3] =
            server->completion(this, {caret.column, caret.line}, trigger.isNull() ? 1 : 2, trigger);
        state.triggerCharacter = QChar();
        state.explicitRequest = explicitTrigger;
        return;
    }
    if (!codeEditSettings::boolean("Text Editor/Template Suggestions", true))
        return;
    CodeEditSignatureAndSuggestionPopup *popup = CodeEditSignatureAndSuggestionPopup::ensure(this);
    CodeEditSuggestionList list;
    addTemplateSuggestions(list);
    const bool empty = list.empty();
    popup->setSuggestions(std::move(list));
    if (explicitTrigger && empty)
        popup->setMessage(QStringLiteral("No Suggestions"));
    positionSuggestionPopup();
}

void CodeEdit::requestSignatureHelp()
{
    if (server && server->isRunning())
        languageServerState.pendingRequests[11] =
            server->signatureHelp(this, {caret.column, caret.line}, 1, false, QChar());
}

void CodeEdit::addTemplateSuggestions(CodeEditSuggestionList &list) const
{
    const GUIBuilder *builder = GUIBuilder::instance();
    const CodeEditLine *line = buffer.lineAt(caret.line);
    if (!builder || !line)
        return;
    const QString prefix = line->text.left(std::max(0, caret.column));
    const int minimum = codeEditSettings::integer("Text Editor/Template Suggestions Characters", 2);
    for (const CodeEditTemplate &codeTemplate : builder->codeTemplates()) {
        if (const int length = matchedLength(codeTemplate, prefix, minimum))
            list.push_back(std::make_unique<CodeEditTemplateSuggestion>(length, 0, codeTemplate));
    }
}

void CodeEdit::positionSuggestionPopup()
{
    CodeEditSignatureAndSuggestionPopup *popup = CodeEditSignatureAndSuggestionPopup::instance();
    if (!popup)
        return;
    if (popup->allPartsHidden() || !currentView) {
        popup->dismiss();
        return;
    }
    const CodeEditLine *line = buffer.lineAt(caret.line);
    const QString text = line ? line->text : QString();
    int column = std::min<int>(caret.column, int(text.size()));
    while (column > 0 && isIdentifierCharacter(text[column - 1]))
        --column;
    // One column left of the word, except for a word that begins the line.
    column = std::max(0, column - 1);
    const CodeEditBufferPosition display = coordinates.bufferToDisplayPosition({caret.line + 1, column});
    const int x = int(metrics.displayPositionToX(display)) + metrics.marginWidth();
    const int viewTop = currentView->mapTo(this, QPoint(0, 0)).y();
    const int y = (display.line - currentView->topLine()) * lineHeight + viewTop;
    popup->move(mapToGlobal(QPoint(x, y)));
    popup->show();
}

void CodeEdit::hideSuggestions()
{
    CodeEditSignatureAndSuggestionPopup *popup = CodeEditSignatureAndSuggestionPopup::instance();
    if (!popup)
        return;
    popup->setSuggestions({});
    if (!popup->isSignatureVisible())
        popup->dismiss();
}

int CodeEdit::wordLengthBeforeCaret() const
{
    const CodeEditLine *line = buffer.lineAt(caret.line);
    if (!line || caret.column <= 0 || caret.column > line->text.size())
        return 0;
    const QString &text = line->text;
    int count = 0;
    for (int index = caret.column - 1; index >= 0; --index) {
        const QChar c = text[index];
        const bool word = c.isLetterOrNumber() || QStringLiteral("_#/*~.").contains(c)
            || (c == QLatin1Char('>') && index > 0 && text[index - 1] == QLatin1Char('-'));
        if (!word)
            break;
        ++count;
    }
    return count;
}

void CodeEdit::replaceRange(const CodeEditSelection &range, const QString &text)
{
    if (!checkEditable())
        return;
    auto clamp = [this](const CodeEditBufferPosition &position) {
        return clampServerPosition(buffer, LanguageServer::Position{position.column, position.line});
    };
    const CodeEditBufferPosition a = clamp(range.first);
    const CodeEditBufferPosition b = clamp(range.second);
    const CodeEditBufferPosition from = std::min(a, b);
    beginTransaction(0, 0);
    if (a != b)
        deleteText(from, std::max(a, b), true);
    insertTextAt(from, text, true);
    endTransaction(2);
}

void CodeEdit::applyTextEdits(const JSON::Value &value)
{
    const JSON::Array &edits = value.isArray() ? value.toArray() : JSON::Value::emptyArray();
    if (edits.empty())
        return;
    beginTransaction(0, 0);
    // From the last to the first: the earlier edits' positions stay valid.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        LanguageServer::Range range;
        if (const JSON::Value *member = (*edit)->member(QStringLiteral("range")))
            LanguageServer::readRange(*member, range);
        replaceRange({{range.start.line, range.start.character}, {range.end.line, range.end.character}},
                     (*edit)->stringAt(QStringLiteral("newText")));
    }
    endTransaction();
}

void CodeEdit::sourceFormat()
{
    if (!server || !server->isRunning())
        return;
    const int tabSize = options.tabSize;
    const bool spaces = !options.useTabs;
    if (!isSelecting()) {
        languageServerState.pendingRequests[7] = server->formatting(this, tabSize, spaces);
        return;
    }
    const CodeEditBufferPosition from = std::min(selectionAnchor, selectionEnd);
    const CodeEditBufferPosition to = std::max(selectionAnchor, selectionEnd);
    languageServerState.pendingRequests[8] =
        server->rangeFormatting(this, {{from.column, from.line}, {to.column, to.line}}, tabSize, spaces);
}
