// The buffer's side of the language server: every change of the text goes
// to the document's server as one incremental change, in the coordinates of
// the document before the change, so that the server's copy stays the
// buffer's text.

#include "editor/document/codeeditbuffer.h"
#include "languageserver/clientinterface.h"
#include "languageserver/server.h"

#include <algorithm>

QString CodeEditBuffer::wholeText() const
{
    QString text;
    bool first = true;
    for (const auto &line : lines) {
        if (!first)
            text += QLatin1Char('\n');
        text += line->text;
        first = false;
    }
    return text;
}

namespace {

// The server knows the lines the buffer has: a position past a line's end
// is its end, one past the last line the end of the document. `beyondEnd`
// tells how many lines the position lies past the last one.
LanguageServer::Position serverPosition(const CodeEditBuffer &buffer, const CodeEditBufferPosition &position,
                                        int *beyondEnd)
{
    *beyondEnd = std::max(0, position.line - std::max(0, buffer.lineCount() - 1));
    return buffer.toLanguageServerPosition(position);
}

} // namespace

void CodeEditBuffer::sendChange(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to,
                                const QString &text)
{
    if (!document || !document->server || !document->server->isRunning())
        return;
    int fromBeyond = 0;
    int toBeyond = 0;
    LanguageServer::Range range{serverPosition(*this, from, &fromBeyond), serverPosition(*this, to, &toBeyond)};
    // Text inserted past the last line arrives after the line breaks that
    // make its line exist.
    QString sent = text;
    if (!text.isEmpty() && fromBeyond > 0)
        sent = QString(fromBeyond, QLatin1Char('\n')) + text;
    if (range.end.line < range.start.line
        || (range.end.line == range.start.line && range.end.character < range.start.character))
        range.end = range.start;
    document->server->didChange(document, range, sent);
}

void CodeEditBuffer::sendLineMove(int first, int count, int delta)
{
    if (!document || !document->server || !document->server->isRunning())
        return;
    const QString block = lineTexts(first, count);
    const int total = lineCount();
    // Whole lines go with their line breaks; the last line has none, so a
    // block that holds it takes the line break before it instead. Both ends
    // are held to positions the server's copy has.
    if (first + count < total) {
        document->server->didChange(
            document, {toLanguageServerPosition({first, 0}), toLanguageServerPosition({first + count, 0})}, QString());
    } else {
        const CodeEditBufferPosition before(first - 1, lineAt(first - 1) ? int(lineAt(first - 1)->text.size()) : 0);
        document->server->didChange(document, {toLanguageServerPosition(before), toLanguageServerPosition({total, 0})},
                                  QString());
    }
    // The insertion, in the coordinates of the shortened document.
    if (first + count + delta < total) {
        document->server->didChange(document, {{0, first + delta}, {0, first + delta}}, block + QLatin1Char('\n'));
        return;
    }
    const int before = first + delta - 1;
    const int original = before < first ? before : before + count;
    const LanguageServer::Position at{int(lineAt(original)->text.size()), before};
    document->server->didChange(document, {at, at}, QLatin1Char('\n') + block);
}
