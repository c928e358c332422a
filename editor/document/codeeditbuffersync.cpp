// The buffer's side of the language server: every change of the text goes
// to the document's server as one incremental change, in the coordinates of
// the document before the change, so that the server's copy stays the
// buffer's text.

#include "editor/document/codeeditbuffer.h"
#include "editor/parsers/codeeditline.h"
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

qsizetype CodeEditBuffer::textLength() const
{
    qsizetype length = std::max(0, lineCount() - 1);
    for (const auto &line : lines)
        length += line->text.size();
    return length;
}

namespace {

// The characters between two positions of the buffer (line breaks count
// one), each clamped to the text.
qsizetype rangeLength(const CodeEditBuffer &buffer, const CodeEditBufferPosition &from,
                      const CodeEditBufferPosition &to)
{
    const auto lineLength = [&buffer](int line) {
        const CodeEditLine *text = buffer.lineAt(line);
        return text ? text->text.size() : qsizetype(0);
    };
    const int last = std::min(to.line, buffer.lineCount() - 1);
    if (from.line > last || from.line < 0)
        return 0;
    const qsizetype start = std::clamp<qsizetype>(from.column, 0, lineLength(from.line));
    const qsizetype end = std::clamp<qsizetype>(to.line > last ? lineLength(last) : to.column, 0, lineLength(last));
    if (from.line == last)
        return std::max<qsizetype>(0, end - start);
    qsizetype length = lineLength(from.line) - start + 1;
    for (int line = from.line + 1; line < last; ++line)
        length += lineLength(line) + 1;
    return length + end;
}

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
    serverTextBound += text.size();
    if (serverTextBound > LanguageServer::TextDocumentInterface::largestText) {
        serverTextBound = textLength() - rangeLength(*this, from, to) + text.size();
        if (serverTextBound > LanguageServer::TextDocumentInterface::largestText) {
            document->textTooLarge();
            return;
        }
    }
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
