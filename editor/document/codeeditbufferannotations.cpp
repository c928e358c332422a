// The annotations of the buffer's lines as (line, annotation) pairs: at a
// position and over a selection.

#include "editor/document/codeeditbuffer.h"

#include "editor/parsers/codeeditline.h"

#include <algorithm>

namespace {

using Pairs = QList<QPair<int, const CodeEditLineAnnotation *>>;

// Appends the annotations of one line that pass the test; a null line adds nothing. The pairs hold
// plain pointers while the line keeps the annotations, so use them before the line or its
// annotations change.
template<class Test>
void collectLine(const CodeEditLine *line, int index, Test test, Pairs &list)
{
    if (!line || !line->annotations)
        return;
    for (const auto &annotation : line->annotations->items)
        if (test(*annotation))
            list.append({index, annotation.get()});
}

} // namespace

void CodeEditBuffer::annotationsAt(const CodeEditBufferPosition &position, Pairs &list) const
{
    const int column = position.column;
    collectLine(lineAt(position.line), position.line,
                [column](const CodeEditLineAnnotation &item) { return item.covers(column); }, list);
}

void CodeEditBuffer::annotationsInRange(const CodeEditSelection &selection, bool block, Pairs &list) const
{
    const CodeEditBufferPosition start = std::min(selection.first, selection.second);
    const CodeEditBufferPosition end = std::max(selection.first, selection.second);
    // The end column is included: for columns 4 to 9 an item starting at 9 matches, while one at 2
    // of length 2 ends at 4 and does not.
    auto columns = [&start, &end](const CodeEditLineAnnotation &item) {
        return item.start <= end.column && item.start + item.length > start.column;
    };
    if (start.line == end.line || block) {
        for (int index = std::max(0, start.line); index <= end.line && index < lineCount(); ++index)
            collectLine(lineAt(index), index, columns, list);
        return;
    }
    // The selection runs to the end of its first line, so only items ending at or before the start
    // column are left out.
    collectLine(lineAt(start.line), start.line,
                [&start](const CodeEditLineAnnotation &item) { return item.start + item.length > start.column; },
                list);
    for (int index = std::max(0, start.line + 1); index < end.line && index < lineCount(); ++index)
        collectLine(lineAt(index), index, [](const CodeEditLineAnnotation &) { return true; }, list);
    collectLine(lineAt(end.line), end.line,
                [&end](const CodeEditLineAnnotation &item) {
                    // The last line is covered from column 0; an empty item at column 0 fails the
                    // second test.
                    return item.start <= end.column && item.start + item.length > 0;
                },
                list);
}
