#include "editor/core/codeeditmeasureunits.h"

#include "editor/parsers/codeeditstyledtext.h"

#include <QChar>

#include <algorithm>

CodeEditMeasureUnits::CodeEditMeasureUnits(const QString &styled, const CodeEditMeasurePoint &from)
    : m_units(styled.utf16()), m_size(int(styled.size())), m_point(from)
{
}

bool CodeEditMeasureUnits::next()
{
    if (m_point.insideRun()) {
        m_runStart = m_point.runStart;
        m_runEnd = m_point.runEnd;
        const int start = m_point.offset - m_runStart;
        m_length = pieceEnd(m_units + m_runStart, m_runEnd - m_runStart, start) - start;
        return true;
    }
    CodeEditStyledRuns runs(m_units + m_point.offset, m_size - m_point.offset);
    runs.style = m_point.style;
    runs.attributes = m_point.attributes;
    if (!runs.next())
        return false;
    m_point.offset = int(runs.run - m_units);
    m_point.style = runs.style;
    m_point.attributes = runs.attributes;
    m_runStart = m_point.offset;
    m_runEnd = m_point.offset + runs.runLength;
    m_length = runs.runLength;
    if (runs.runLength > longRun) {
        m_point.runStart = m_runStart;
        m_point.runEnd = m_runEnd;
        m_point.runColumn = m_point.column;
        m_point.runX = m_point.x;
        m_length = pieceEnd(runs.run, runs.runLength, 0);
    }
    return true;
}

void CodeEditMeasureUnits::passed(double width)
{
    m_point.offset += m_length;
    m_point.column += m_length;
    m_point.x += width;
    m_length = 0;
}

ushort CodeEditMeasureUnits::following()
{
    if (m_point.insideRun())
        return m_units[m_point.offset];
    CodeEditStyledRuns runs(m_units + m_point.offset, m_size - m_point.offset);
    runs.style = m_point.style;
    runs.attributes = m_point.attributes;
    const ushort next = runs.skipMarkers();
    m_point.style = runs.style;
    m_point.attributes = runs.attributes;
    return next;
}

int CodeEditMeasureUnits::shapingBoundary(const ushort *units, int length, int cut)
{
    while (cut > 0 && cut < length
           && (QChar::isLowSurrogate(units[cut]) || QChar(units[cut]).isMark() || units[cut] == 0x200D
               || units[cut - 1] == 0x200D))
        --cut;
    return cut;
}

namespace {

// Whether a long run may be cut before `at`: after a space whose eight
// characters before it hash to one value in 64, so that cuts are about
// 64 words apart and where they fall depends on the text around them.
bool contentCut(const ushort *units, int at)
{
    if (units[at - 1] != ' ')
        return false;
    quint32 hash = 2166136261u;
    for (int index = at - 8; index < at; ++index)
        hash = (hash ^ units[index]) * 16777619u;
    return (hash & 63) == 0;
}

} // namespace

int CodeEditMeasureUnits::pieceEnd(const ushort *units, int length, int start)
{
    const int end = std::min(length, start + pieceLength);
    if (end == length)
        return length;
    // At a cut the text chooses, where there is one within reach: after an
    // edit the pieces further on then soon fall where they fell before, and
    // what was measured there holds again.
    const int reach = std::min(length, start + pieceReach);
    for (int cut = std::max(start + pieceLength / 2, 8); cut < reach; ++cut) {
        if (contentCut(units, cut) && shapingBoundary(units, length, cut) == cut)
            return cut;
    }
    const int cut = shapingBoundary(units, length, end);
    // A piece made only of marks (no cut found in it) ends where they end.
    if (cut > start)
        return cut;
    int forward = end;
    while (forward < length && shapingBoundary(units, length, forward) != forward)
        ++forward;
    return forward;
}
