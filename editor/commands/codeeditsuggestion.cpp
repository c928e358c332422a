#include "editor/commands/codeeditsuggestion.h"

#include "editor/commands/codeeditsnippet.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditprivate.h"
#include "editor/core/codeeditsearch.h"
#include "editor/core/codeeditselectioncontent.h"
#include "editor/core/codeeditsettingvalues.h"
#include "editor/parsers/codeeditline.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// The text of a snippet as the lines it inserts, and where its
// placeholders and the final stop ("$0") lie.
struct ExpandedSnippet
{
    QStringList lines{QString()};
    std::optional<CodeEditBufferPosition> finalPosition;
    CodeEditLineAnnotationList placeholders;
    int placeholderLine = -1;
};

// Lays the snippet's plain text out from `start`: a line feed followed by n
// spaces starts a line indented by n indentation steps from the start
// column. Only the first line that holds outermost placeholders gets their
// marks; a placeholder that spans lines marks nothing.
ExpandedSnippet expandSnippet(const CodeEditSuggestionParts &parts, const QString &insertText,
                              const CodeEditBufferPosition &start)
{
    const CodeEditOptions &options = parts.settings.options;
    const CodeEditSnippetText snippet = parseCodeEditSnippet(insertText);
    const QString &text = snippet.text;
    ExpandedSnippet out;
    // (line index, column) of every plain-text offset, the end included.
    std::vector<CodeEditBufferPosition> at(std::size_t(text.size()) + 1);
    auto here = [&out, &start] {
        const int index = int(out.lines.size()) - 1;
        return CodeEditBufferPosition(index, (index == 0 ? start.column : 0) + int(out.lines.last().size()));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        at[std::size_t(i)] = here();
        if (text[i] != QLatin1Char('\n')) {
            out.lines.last() += text[i];
            continue;
        }
        int spaces = 0;
        while (i + 1 + spaces < text.size() && text[i + 1 + spaces] == QLatin1Char(' '))
            ++spaces;
        int width = options.indentSize * spaces + start.column;
        if (parts.buffer.lineAt(start.line))
            width = parts.coordinates.displayColumn(CodeEditBufferPosition(start.line, width));
        out.lines.append(parts.edits.makeWhitespace(options.useTabs, options.tabSize, width, 0));
        for (int skipped = 1; skipped <= spaces; ++skipped)
            at[std::size_t(i + skipped)] = here();
        i += spaces;
    }
    at[std::size_t(text.size())] = here();
    for (const CodeEditSnippetPlace &place : snippet.places) {
        const CodeEditBufferPosition from = at[std::size_t(place.begin)];
        const CodeEditBufferPosition to = at[std::size_t(place.end)];
        if (place.number == 0) {
            if (!out.finalPosition)
                out.finalPosition = CodeEditBufferPosition(start.line + from.line, from.column);
            continue;
        }
        if (!place.outermost || from.line != to.line || (out.placeholderLine >= 0 && out.placeholderLine != from.line))
            continue;
        out.placeholderLine = from.line;
        out.placeholders.push_back(
            std::make_unique<CodeEditLineSnippetAnnotation>(from.column, to.column - from.column, 0));
    }
    return out;
}

// The end of the text [start, end) an entry replaces on its origin's line,
// moved by what was typed or deleted on that line since the entry was made
// (the caret still on it); none when the line or the caret is elsewhere, or
// the deletion reached before the text's start.
std::optional<int> endAsTyped(const CodeEditSuggestionParts &parts, const CodeEditSuggestionOrigin &origin, int start,
                              int end)
{
    if (origin.line < 0 || parts.caret.position().line != origin.line)
        return std::nullopt;
    const CodeEditLine *line = parts.buffer.lineAt(origin.line);
    if (!line)
        return std::nullopt;
    const int moved = std::min(end, origin.lineLength) + int(line->text.size()) - origin.lineLength;
    if (moved < start)
        return std::nullopt;
    return moved;
}

} // namespace

CodeEditSuggestion::~CodeEditSuggestion() = default;

CodeEditSuggestionParts CodeEditSuggestion::editorParts(CodeEdit &editor)
{
    return CodeEditSuggestionParts{editor.buffer, editor.caret, editor.fields.settings(), editor.coordinates,
                                   editor.selectionQueries, editor.editOperations, editor.languageServer,
                                   editor.d->editHost};
}

void CodeEditSuggestion::accept(CodeEdit *editor)
{
    const bool callable = isCallable();
    editor->beginTransaction(0, 0);
    apply(editor);
    editor->endTransaction(callable ? 0x30000 : 0x10000);
}

CodeEditLanguageServerSuggestion::CodeEditLanguageServerSuggestion(int kind, const QString &label,
                                                                   const QString &detail, const QString &insertText,
                                                                   const CodeEditSelection &range, double score)
    : kind(kind), m_label(label), m_detail(detail), insertText(insertText), range(range), score(score)
{
}

int CodeEditLanguageServerSuggestion::iconKind() const
{
    static constexpr int images[] = {11, 15, 12, 12, 11, 13, 13, 11, 11, 14, 11, 11, 11, 13};
    return kind >= 1 && kind <= 13 ? images[kind] : 11;
}

void CodeEditLanguageServerSuggestion::apply(CodeEdit *editor)
{
    applyTo(editorParts(*editor));
}

void CodeEditLanguageServerSuggestion::applyTo(const CodeEditSuggestionParts &parts) const
{
    const CodeEditBufferPosition start = std::min(range.first, range.second);
    CodeEditBufferPosition end = std::max(range.first, range.second);
    if (start.line == end.line && start.line == origin.line) {
        if (const std::optional<int> typedEnd = endAsTyped(parts, origin, start.column, end.column))
            end.column = *typedEnd;
    }
    if (codeEditSettings::boolean("Text Editor/Completion Replaces Existing Word", false)) {
        if (const CodeEditLine *line = parts.buffer.lineAt(start.line)) {
            end.line = start.line;
            end.column = std::max(end.column, 0);
            while (end.column < line->text.size() && isEditorWordCharacter(line->text[end.column]))
                ++end.column;
        }
    }
    if (plainText) {
        parts.languageServer.replaceRange({start, end}, insertText);
        return;
    }
    ExpandedSnippet snippet = expandSnippet(parts, insertText, start);
    parts.languageServer.replaceRange({start, end}, snippet.lines.join(QLatin1Char('\n')));
    if (snippet.placeholders.empty()) {
        if (snippet.finalPosition)
            parts.caret.setPosition(*snippet.finalPosition);
        return;
    }
    const int lineIndex = start.line + snippet.placeholderLine;
    CodeEditLine *line = parts.buffer.lineAt(lineIndex);
    if (!line)
        return;
    // The final stop goes where the caret stands, held to the placeholder
    // line when the insertion ends on a longer later line.
    const int finalColumn = std::min(parts.caret.position().column, int(line->text.size()));
    snippet.placeholders.push_back(std::make_unique<CodeEditLineSnippetAnnotation>(finalColumn, 1, INT_MAX));
    const CodeEditLineAnnotation &first = *snippet.placeholders.front();
    const CodeEditSelection selection{{lineIndex, first.start}, {lineIndex, first.start + first.length}};
    // Selecting first: a caret that changes lines ends the snippet of the
    // line it leaves, which must not be this one.
    parts.caret.setSelection(selection, true);
    parts.edits.attachSnippetAnnotations(line, std::move(snippet.placeholders));
}

CodeEditTemplateSuggestion::CodeEditTemplateSuggestion(int prefixLength, int suffixLength,
                                                       const CodeEditTemplate &codeTemplate)
    : CodeEditTemplate(codeTemplate), prefixLength(prefixLength), suffixLength(suffixLength)
{
    displayText = title;
    displayText.replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

namespace {

// Where a template body's first "|" stands: its line and column, the
// column -1 when the body has none.
CodeEditBufferPosition templateMarker(const QString &body)
{
    const QStringList bodyLines = body.split(QLatin1Char('\n'));
    for (int index = 0; index < bodyLines.size(); ++index) {
        const int column = int(bodyLines[index].indexOf(QLatin1Char('|')));
        if (column >= 0)
            return CodeEditBufferPosition(index, column);
    }
    return CodeEditBufferPosition(0, -1);
}

// The body without its markers, every line after the first indented by
// `indentWidth` spaces; a final line feed stays unindented.
QString indentedTemplateBody(QString text, int indentWidth)
{
    text.remove(QLatin1Char('|'));
    const QString indentedBreak = QStringLiteral("\n") + QString(indentWidth, QLatin1Char(' '));
    const bool endsWithBreak = text.endsWith(QLatin1Char('\n'));
    if (endsWithBreak)
        text.chop(1);
    text.replace(QLatin1Char('\n'), indentedBreak);
    if (endsWithBreak)
        text += QLatin1Char('\n');
    return text;
}

} // namespace

void CodeEditTemplateSuggestion::apply(CodeEdit *editor)
{
    applyTo(editorParts(*editor));
}

void CodeEditTemplateSuggestion::applyTo(const CodeEditSuggestionParts &parts) const
{
    // A block selection over several rows takes the template on every row:
    // the keyword goes before the block's left edge, the body at it.
    const bool onColumn = parts.selection.hasMultiLineBlockSelection();
    if (onColumn) {
        parts.edits.deleteColumnText(blockTopLeft(parts.caret), blockRowCount(parts.caret), prefixLength, true);
    } else {
        const CodeEditBufferPosition caret = parts.caret.position();
        CodeEditBufferPosition from(caret.line, std::max(0, caret.column - prefixLength));
        CodeEditBufferPosition to(caret.line, caret.column + suffixLength);
        const std::optional<int> typedEnd =
            keywordColumn < 0 ? std::nullopt : endAsTyped(parts, origin, keywordColumn, keywordColumn + prefixLength);
        if (typedEnd) {
            from = CodeEditBufferPosition(origin.line, keywordColumn);
            to = CodeEditBufferPosition(origin.line, *typedEnd + suffixLength);
        }
        parts.edits.deleteText(from, to, true);
        parts.caret.setPosition(from);
    }
    const CodeEditBufferPosition marker = templateMarker(body);
    const CodeEditBufferPosition start = parts.caret.position();
    const QString text = indentedTemplateBody(body, start.column);
    if (onColumn)
        parts.edits.insertColumnText(blockTopLeft(parts.caret), blockRowCount(parts.caret), text, false, true);
    else
        parts.editHost.insertTextAt(start, text, true);
    // A marker first on its line places the caret too: it says where the
    // caret goes.
    if (marker.column < 0)
        return;
    const int column = start.column + marker.column;
    if (onColumn) {
        // The column caret moves to the marker on every row.
        const int top = std::min(parts.caret.selectionAnchor().line, parts.caret.selectionEnd().line);
        const int bottom = std::max(parts.caret.selectionAnchor().line, parts.caret.selectionEnd().line);
        parts.caret.setSelectionEndpoint(0, CodeEditBufferPosition(top, column));
        parts.caret.setSelectionEndpoint(1, CodeEditBufferPosition(bottom, column));
        parts.caret.updateSelectionHighlight();
    }
    parts.caret.setPosition(CodeEditBufferPosition(start.line + marker.line, column));
}
