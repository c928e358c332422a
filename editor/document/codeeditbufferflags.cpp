// The flag words of the buffer's lines, as the bookmark commands read them.

#include "editor/document/codeeditbuffer.h"

quint32 CodeEditBuffer::lineFlags(int index) const
{
    const CodeEditLine *line = lineAt(index);
    return line ? line->flags : 0;
}

void CodeEditBuffer::setLineFlags(int index, quint32 value)
{
    CodeEditLine *line = lineAt(index);
    if (!line)
        return;
    // A mark shows in the scroll bar's overview too, not on the row alone.
    if (line->flags != value)
        m_damage.addEverything();
    line->flags = value;
}

int CodeEditBuffer::findFlaggedLine(int from, int step) const
{
    if (from < 0 || from >= lineCount() || (step != 1 && step != -1))
        return -1;
    // One walk from the start line, not a look-up per line.
    auto node = lines.iteratorAt(from);
    for (int index = from;;) {
        if ((*node)->flags & CodeEditLine::Bookmarked)
            return index;
        index += step;
        if (index < 0 || index >= lineCount())
            return -1;
        if (step > 0)
            ++node;
        else
            --node;
    }
}
