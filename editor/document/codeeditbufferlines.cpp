// The line store's small services: reading and removing within one line,
// the texts as a list, replacing a line in the server's sight, the server's
// view of a position, and resetting to the one empty line a document never
// goes below.

#include "editor/document/codeeditbuffer.h"

#include <algorithm>

QString CodeEditBuffer::textAt(const CodeEditBufferPosition &position, int length) const
{
    const CodeEditLine *line = lineAt(position.line);
    if (!line || length <= 0 || position.column < 0)
        return QString();
    return line->text.mid(position.column, length);
}

void CodeEditBuffer::removeAt(const CodeEditBufferPosition &position, int length)
{
    const CodeEditLine *line = lineAt(position.line);
    if (!line || length <= 0 || position.column < 0 || position.column >= line->text.size())
        return;
    const int end = int(std::min<qsizetype>(line->text.size(), qsizetype(position.column) + length));
    remove(position, CodeEditBufferPosition(position.line, end));
}

QStringList CodeEditBuffer::lineList() const
{
    QStringList texts;
    texts.reserve(lineCount());
    for (cursor = lines.begin(); cursor != lines.end(); ++cursor)
        texts.append((*cursor)->text);
    return texts;
}

void CodeEditBuffer::replaceLineText(int index, CodeEditLine *line, const QString &text)
{
    if (!line)
        return;
    sendChange(CodeEditBufferPosition(index, 0), CodeEditBufferPosition(index, int(line->text.size())), text);
    storeLineText(*line, text);
    line->adjustAnnotations(int(text.size()), -1, false);
    markChanged(index, true);
    ++changeCount;
}

CodeEditLine *CodeEditBuffer::firstLine()
{
    cursor = lines.begin();
    return cursor == lines.end() ? nullptr : cursor->get();
}

LanguageServer::Position CodeEditBuffer::toLanguageServerPosition(const CodeEditBufferPosition &position) const
{
    const int last = lineCount() - 1;
    if (last < 0)
        return LanguageServer::Position{0, 0};
    if (position.line > last) {
        const CodeEditLine *line = lineAt(last);
        return LanguageServer::Position{int(line->text.size()), last};
    }
    const int index = std::max(0, position.line);
    const int length = int(lineAt(index)->text.size());
    return LanguageServer::Position{std::clamp(position.column, 0, length), index};
}

void CodeEditBuffer::annotationsOfKindAt(int kind, const CodeEditBufferPosition &position,
                                         CodeEditLineAnnotationRefs &list) const
{
    if (const CodeEditLine *line = lineAt(position.line))
        line->annotationsOfKindAt(kind, position.column, list);
}

void CodeEditBuffer::resetToOneEmptyLine()
{
    const int last = lineCount() - 1;
    if (last >= 0)
        sendChange(CodeEditBufferPosition(0, 0), CodeEditBufferPosition(last, int(lineAt(last)->text.size())), QString());
    clear();
    clearCollapsedFolds();
    m_maxLineLength = 0;
    appendLine(QString());
    ++changeCount;
}
