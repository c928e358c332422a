// The raw text changes of CodeEditBuffer. Each keeps the longest-line cache
// and the line marks, and, while adjustFolds is set, the collapsed folds of
// both views in step with the lines they name.

#include "editor/document/codeeditbuffer.h"

#include <algorithm>

CodeEditBufferPosition CodeEditBuffer::insert(const CodeEditBufferPosition &position, const QString &text)
{
    // Marked before the early return, so an empty text counts as a change too. Only a text without
    // a line feed on an existing line leaves the other lines where they are.
    markChanged(position.line, position.line < lineCount() && !text.contains(QLatin1Char('\n')));
    ++changeCount;
    if (text.isEmpty() || position.line < 0)
        return position;
    const int column = std::max(0, position.column);
    // Sent before anything is altered, even the padding lines below, because the range is in the
    // coordinates of the old text.
    sendChange(CodeEditBufferPosition(position.line, column), CodeEditBufferPosition(position.line, column), text);
    // The editor makes a position exist before it inserts; a line further
    // out is made here rather than written past the end of the list.
    while (lineCount() < position.line)
        appendLine(QString());
    const QStringList parts = text.split(QLatin1Char('\n'));
    const int partCount = int(parts.size());
    if (partCount == 1) {
        CodeEditLine *line = position.line == lineCount() ? lines.append(QString())
                                                          : lineAt(position.line);
        storeLineText(*line, line->text.left(column) + text + line->text.mid(column));
        line->adjustAnnotations(column, int(text.size()), true);
        return CodeEditBufferPosition(position.line, column + int(text.size()));
    }
    CodeEditLines::iterator node = lines.iteratorAt(position.line);
    if (node == lines.end()) {
        for (const QString &part : parts)
            appendLine(part);
        return CodeEditBufferPosition(position.line + partCount - 1, int(parts.last().size()));
    }
    CodeEditLine &split = **node;
    // The tail is saved before the line is cut. Inserting x, a line feed and y at column 2 of
    // "abcd" gives "abx" and "ycd", and the answer is column 1 of the second line, just before
    // "cd".
    const QString right = split.text.mid(column);
    const quint32 inherited = split.flags & CodeEditLine::InactiveCode;
    storeLineText(split, split.text.left(column) + parts.first());
    split.adjustAnnotations(column, -1, false);
    // Each new line goes in before this same following line, so the parts end up in their order.
    ++node;
    for (int index = 1; index < partCount; ++index) {
        const QString lineText = index == partCount - 1 ? parts[index] + right : parts[index];
        (*lines.insert(node, lineText))->flags |= inherited;
        noteNewLineLength(int(lineText.size()));
    }
    if (adjustFolds)
        shiftCollapsedForInsert(position.line, partCount - 1);
    return CodeEditBufferPosition(position.line + partCount - 1, int(parts.last().size()));
}

void CodeEditBuffer::remove(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to)
{
    markChanged(from.line, from.line == to.line);
    ++changeCount;
    CodeEditLines::iterator node = lines.iteratorAt(from.line);
    if (node == lines.end() || to < from)
        return;
    sendChange(from, to, QString());
    CodeEditLine &first = **node;
    const int fromColumn = std::max(0, from.column);
    const int toColumn = std::max(0, to.column);
    if (from.line == to.line) {
        // Held to the text there is: columns 7 to 15 of a 10-character line take 3 characters.
        // With a start past the end the number is negative and the annotations are left alone.
        const int removed = int(std::min<qsizetype>(toColumn, first.text.size())) - fromColumn;
        storeLineText(first, first.text.left(fromColumn) + first.text.mid(toColumn));
        if (removed > 0)
            first.adjustAnnotations(fromColumn, removed, false);
        return;
    }
    // The tail has to be read before the erase below: removing (0, 2) to (2, 3) from "hello",
    // "mid", "world" leaves "held". Only the text is taken over, not the last line's annotations.
    // A last line outside the document adds no tail.
    const CodeEditLine *last = lineAt(to.line);
    storeLineText(first, first.text.left(fromColumn) + (last ? last->text.mid(toColumn) : QString()));
    first.adjustAnnotations(fromColumn, -1, false);
    const int lastRemoved = std::min(to.line, lineCount() - 1);
    const CodeEditLines::iterator begin = std::next(node);
    CodeEditLines::iterator end = begin;
    // Brings end just past the last removed line and, on the way, makes the cached maximum unknown
    // if a line of that length goes.
    for (int index = from.line + 1; index <= lastRemoved; ++index, ++end) {
        if (m_maxLineLength >= 0 && (*end)->text.size() == m_maxLineLength)
            m_maxLineLength = -1;
    }
    lines.erase(begin, end);
    // The cursor may have stood on an erased line.
    cursor = lines.end();
    if (adjustFolds && lastRemoved > from.line)
        shiftCollapsedForRemove(from.line, lastRemoved, lastRemoved - from.line);
}

CodeEditLine *CodeEditBuffer::setLineText(int index, const QString &text)
{
    if (index < 0 || index > lineCount())
        return nullptr;
    // The old length gives the range sent to the server. With no old line that range is empty, and
    // the change is not in place because the line count grows.
    const CodeEditLine *old = lineAt(index);
    const bool inPlace = old != nullptr;
    sendChange(CodeEditBufferPosition(index, 0), CodeEditBufferPosition(index, old ? int(old->text.size()) : 0), text);
    if (index == lineCount())
        lines.append(std::make_unique<CodeEditLine>());
    CodeEditLine *line = lineAt(index);
    storeLineText(*line, text);
    // The marks keep their columns as far as the new text reaches.
    line->adjustAnnotations(int(text.size()), -1, false);
    markChanged(index, inPlace);
    ++changeCount;
    return line;
}

void CodeEditBuffer::moveLines(int first, int count, int delta)
{
    first = std::clamp(first, 0, lineCount());
    // Each limit depends on the values cut before it: with 10 lines, first 8, count 5 and delta 4
    // become 8, 2 and 0.
    count = std::clamp(count, 0, lineCount() - first);
    delta = std::clamp(delta, -first, lineCount() - first - count);
    markChanged(std::min(first, first + delta));
    if (count == 0 || delta == 0)
        return;
    sendLineMove(first, count, delta);
    if (adjustFolds)
        shiftCollapsedForMove(first, count, delta);
    lines.moveLines(first, count, delta);
    cursor = lines.end();
}

void CodeEditBuffer::setLines(const QStringList &texts)
{
    clear();
    // clear() leaves the cache alone and appendLine only raises it, so without this reset the
    // length of the old document's longest line would stay.
    m_maxLineLength = 0;
    clearCollapsedFolds();
    for (const QString &text : texts)
        appendLine(text);
    // A document never holds zero lines.
    if (texts.isEmpty())
        appendLine(QString());
    markChanged(0);
}

void CodeEditBuffer::setLines(CodeEditLines &loaded, int longestLine)
{
    clear();
    clearCollapsedFolds();
    lines.swap(loaded);
    cursor = lines.end();
    // Used without a check: maxLineLength would go on answering a wrong value until a longer line
    // comes in or a change makes the cache unknown.
    m_maxLineLength = longestLine;
    // A document never holds zero lines.
    if (lines.isEmpty())
        appendLine(QString());
    markChanged(0);
}

void CodeEditBuffer::removeLines(int first, int end)
{
    CodeEditLines::iterator begin = lines.iteratorAt(first);
    CodeEditLines::iterator stop = end >= lineCount() ? lines.end() : lines.iteratorAt(end);
    if (begin == lines.end() || end <= first)
        return;
    for (auto node = begin; node != stop; ++node) {
        if (m_maxLineLength >= 0 && (*node)->text.size() == m_maxLineLength)
            m_maxLineLength = -1;
    }
    lines.erase(begin, stop);
    cursor = lines.end();
    // Lines waiting for their colouring may have moved up to `first`.
    colouringFrom = std::min(colouringFrom, first);
    if (lines.isEmpty())
        appendLine(QString());
}

void CodeEditBuffer::clear()
{
    lines.clear();
    cursor = lines.end();
    // Whatever comes in next is new from the first line on.
    colouringFrom = 0;
}

void CodeEditBuffer::clearCollapsedFolds()
{
    collapsed[0].clear();
    collapsed[1].clear();
}

void CodeEditBuffer::shiftCollapsedForInsert(int line, int added)
{
    for (std::vector<int> &folds : collapsed) {
        for (int &entry : folds) {
            if (entry >= line)
                entry += added;
        }
    }
}

void CodeEditBuffer::shiftCollapsedForRemove(int fromLine, int lastRemoved, int removed)
{
    for (std::vector<int> &folds : collapsed) {
        std::erase_if(folds, [&](int entry) { return entry >= fromLine && entry < lastRemoved; });
        for (int &entry : folds) {
            if (entry >= lastRemoved)
                entry -= removed;
        }
    }
}

// The block moves by delta and the lines it passes move the other way by count. With first 2,
// count 3 and delta 2, entries 2 to 4 become 4 to 6, and 5 and 6 become 2 and 3. Entries outside
// that span stay.
void CodeEditBuffer::shiftCollapsedForMove(int first, int count, int delta)
{
    for (std::vector<int> &folds : collapsed) {
        for (int &entry : folds) {
            if (delta >= 0) {
                if (entry >= first && entry <= first + count + delta - 1)
                    entry += entry < first + count ? delta : -count;
            } else if (entry >= first + delta && entry <= first + count - 1) {
                entry += entry < first ? count : delta;
            }
        }
        // Block and passed lines have changed places, so the order must be restored for the binary
        // search in isCollapsed and for the fold walk.
        std::sort(folds.begin(), folds.end());
    }
}
