/*
 * Answers questions about the buffer: how lines map to visible rows under collapsed folds, what
 * text lies in a range and how long the longest line is, with a few helpers that append a line or
 * store its text. The row and visibility queries share one walk from the top, because whether a
 * line is hidden depends on the folds above it; each first tries a cheap test on the sorted fold
 * list and skips the walk when no fold can matter. The longest length is a cache that growth
 * raises at once and that is otherwise counted again on demand.
 */
#include "editor/document/codeeditbuffer.h"

#include <algorithm>

namespace {

// Walks the lines from the top with the fold visibility rule of one view: a
// collapsed fold hides the following lines deeper than its start line, up to
// the first line that is not; a hidden line opens no fold of its own.
class FoldWalk
{
public:
    explicit FoldWalk(const std::vector<int> &collapsed) : m_collapsed(collapsed) {}

    // Whether the line at `index` (visited in ascending order) is hidden.
    bool hidden(int index, const CodeEditLine &line)
    {
        // Deeper lines stay hidden without a look at the list, so a collapsed fold nested in this
        // one has no effect of its own.
        if (m_open && line.foldLevel > m_openLevel)
            return true;
        // The line that ends a fold is visible and may open the next one, so the check goes on
        // with it.
        m_open = false;
        // Entries passed while lines were hidden are skipped here, which needs the list in
        // ascending order.
        while (m_next < m_collapsed.size() && m_collapsed[m_next] < index)
            ++m_next;
        if (line.startsFold() && m_next < m_collapsed.size() && m_collapsed[m_next] == index) {
            m_open = true;
            m_openLevel = line.foldLevel;
        }
        return false;
    }

private:
    const std::vector<int> &m_collapsed;
    std::size_t m_next = 0;
    bool m_open = false;
    int m_openLevel = 0;
};

} // namespace

// The cursor can start at the end of lines because lines is declared before it and so constructed
// first.
CodeEditBuffer::CodeEditBuffer(LanguageServer::TextDocumentInterface *serverDocument)
    : document(serverDocument), cursor(lines.end())
{
}

CodeEditBuffer::~CodeEditBuffer() = default;

const std::vector<int> *CodeEditBuffer::collapsedOf(int view) const
{
    if (view < 0 || view > 1)
        return nullptr;
    return &collapsed[std::size_t(view)];
}

bool CodeEditBuffer::hasCollapsedFolds(int view) const
{
    const std::vector<int> *folds = collapsedOf(view);
    return folds && !folds->empty();
}

bool CodeEditBuffer::isCollapsed(int line, int view) const
{
    const std::vector<int> *folds = collapsedOf(view);
    return folds && std::binary_search(folds->begin(), folds->end(), line);
}

bool CodeEditBuffer::hasCollapsedFoldBefore(int line, int view) const
{
    const std::vector<int> *folds = collapsedOf(view);
    // The smallest entry decides alone; a fold on the line itself does not count, as it hides only
    // lines after its start.
    return folds && !folds->empty() && folds->front() < line;
}

int CodeEditBuffer::foldBodyLength(int line) const
{
    CodeEditLines::const_iterator node = lines.iteratorAt(line);
    if (node == lines.end() || !(*node)->startsFold())
        return 0;
    const int level = (*node)->foldLevel;
    int length = 0;
    for (++node; node != lines.end() && (*node)->foldLevel > level; ++node)
        ++length;
    return length;
}

int CodeEditBuffer::visibleLineCount(int view) const
{
    if (!hasCollapsedFolds(view))
        return lineCount();
    FoldWalk walk(*collapsedOf(view));
    int hidden = 0;
    int index = 0;
    for (const auto &line : lines)
        hidden += walk.hidden(index++, *line) ? 1 : 0;
    return lineCount() - hidden;
}

bool CodeEditBuffer::isHidden(int line, int view) const
{
    if (!hasCollapsedFoldBefore(line, view) || line >= lineCount())
        return false;
    FoldWalk walk(*collapsedOf(view));
    int index = 0;
    for (const auto &record : lines) {
        const bool hidden = walk.hidden(index, *record);
        if (index++ == line)
            return hidden;
    }
    return false;
}

int CodeEditBuffer::lineToVisibleLine(int line, int view) const
{
    if (line <= 0 || !hasCollapsedFoldBefore(line, view))
        return line;
    FoldWalk walk(*collapsedOf(view));
    int visible = 0;
    int scanned = 0;
    for (const auto &record : lines) {
        if (scanned == line)
            break;
        if (!walk.hidden(scanned, *record))
            ++visible;
        ++scanned;
    }
    return visible + (line - scanned);
}

int CodeEditBuffer::visibleLineToLine(int row, int view) const
{
    if (row <= 0 || !hasCollapsedFolds(view))
        return row;
    FoldWalk walk(*collapsedOf(view));
    int visible = 0;
    int index = 0;
    for (const auto &record : lines) {
        if (!walk.hidden(index, *record)) {
            if (visible == row)
                return index;
            ++visible;
        }
        ++index;
    }
    // Undoes the same step past the last row: row 9 gives 10 + (9 - 7) = 12.
    return lineCount() + (row - visible);
}

QString CodeEditBuffer::text(const CodeEditBufferPosition &from, const CodeEditBufferPosition &to) const
{
    const int startColumn = std::max(0, from.column);
    CodeEditLines::const_iterator node = lines.iteratorAt(from.line);
    if (from.line == to.line) {
        if (from.column == to.column || node == lines.end())
            return QString();
        return (*node)->text.mid(startColumn, std::max(0, to.column - startColumn));
    }
    if (node == lines.end())
        return QString();
    QString result = (*node)->text.mid(startColumn);
    for (int index = from.line + 1; ++node != lines.end(); ++index) {
        result += QLatin1Char('\n');
        if (index == to.line) {
            result += (*node)->text.left(std::max(0, to.column));
            break;
        }
        result += (*node)->text;
    }
    return result;
}

QString CodeEditBuffer::lineTexts(int first, int count) const
{
    CodeEditLines::const_iterator node = lines.iteratorAt(first);
    if (count < 1 || node == lines.end())
        return QString();
    QString result = (*node)->text;
    for (int taken = 1; taken < count && ++node != lines.end(); ++taken)
        result += QLatin1Char('\n') + (*node)->text;
    return result;
}

void CodeEditBuffer::appendLine(const QString &text)
{
    lines.append(text);
    noteNewLineLength(int(text.size()));
    markChanged(lines.count() - 1);
}

int CodeEditBuffer::maxLineLength() const
{
    // The recount walks with the shared cursor and leaves it at the end, so a caller cannot rely
    // on its place across this call.
    if (m_maxLineLength < 0) {
        m_maxLineLength = 0;
        for (cursor = lines.begin(); cursor != lines.end(); ++cursor)
            m_maxLineLength = std::max(m_maxLineLength, qint32((*cursor)->text.size()));
    }
    return m_maxLineLength;
}

void CodeEditBuffer::noteNewLineLength(int length)
{
    // An unknown cache stays unknown, since the next recount sees the new line anyway.
    if (m_maxLineLength >= 0 && length > m_maxLineLength)
        m_maxLineLength = length;
}

void CodeEditBuffer::storeLineText(CodeEditLine &line, const QString &text)
{
    const int oldLength = int(line.text.size());
    const int newLength = int(text.size());
    line.replaceText(text);
    if (m_maxLineLength < 0)
        return;
    // If a longest line shrinks, say from 80 to 50, another may still have 80, so the cache
    // becomes unknown rather than 50.
    if (newLength > m_maxLineLength)
        m_maxLineLength = newLength;
    else if (newLength < m_maxLineLength && oldLength == m_maxLineLength)
        m_maxLineLength = -1;
}

QString CodeEditBuffer::lineText(int index) const
{
    const CodeEditLine *line = lineAt(index);
    return line ? line->text : QString();
}

QChar CodeEditBuffer::characterAt(const CodeEditBufferPosition &position) const
{
    const CodeEditLine *line = lineAt(position.line);
    if (!line || position.column < 0 || position.column >= line->text.size())
        return QChar();
    return line->text.at(position.column);
}
