/*
 * Writes characters and marker pairs into one styled line within its capacity: `m_remaining`
 * counts the characters still to come, and markers may use only the room beyond those and the
 * terminator. For 3 characters the capacity is at most 22, which leaves 22 - 3 - 1 = 18 units,
 * enough for 9 markers.
 */
#include "editor/parsers/styledlinewriter.h"

#include <algorithm>

int StyledLineWriter::lengthOf(const ushort *text)
{
    int length = 0;
    if (text)
        while (text[length])
            ++length;
    return length;
}

StyledLineWriter::StyledLineWriter(CodeEditStyledText &out, const ushort *text)
    : m_out(out), m_inputLength(lengthOf(text))
{
    out.begin(m_inputLength);
    m_units = out.units();
    // An external buffer may be smaller than asked for: its size bounds.
    m_capacity = std::min(out.capacity(), capacityFor(m_inputLength));
    m_remaining = m_inputLength;
    out.setLength(0);
}

StyledLineWriter::StyledLineWriter(CodeEditStyledText &out, int length, int capacity, int attributes)
    : m_out(out), m_inputLength(length), m_attributes(attributes)
{
    out.beginWithRoom(capacity);
    m_units = out.units();
    m_capacity = std::min(out.capacity(), capacity);
    m_remaining = m_inputLength;
    out.setLength(0);
}

void StyledLineWriter::put(ushort unit)
{
    // The room of the characters still to come is reserved, so a
    // character always fits unless more are written than the input has.
    if (m_length + 1 >= m_capacity)
        return;
    m_units[m_length++] = unit;
    if (m_remaining > 0)
        --m_remaining;
    m_out.setLength(m_length);
}

void StyledLineWriter::copy(const ushort *&in, int count)
{
    for (; count > 0 && *in; --count)
        put(*in++);
}

int StyledLineWriter::marker(ushort value)
{
    if (!hasRoomForMarkers(1))
        return -1;
    const int position = m_length;
    m_units[m_length++] = CodeEditStyledText::Marker;
    m_units[m_length++] = value;
    // Values from `StyleCount` up can change the attribute bits, which are tracked here; the local
    // `style` is thrown away.
    if (value >= CodeEditStyledText::StyleCount) {
        int style = 0;
        CodeEditStyledText::applyMarker(value, style, m_attributes);
    }
    m_out.setLength(m_length);
    return position;
}

void StyledLineWriter::patch(int position, ushort value)
{
    // A position of -1, from a dropped marker, is accepted and changes nothing. `m_attributes` is
    // not updated here.
    if (position >= 0 && position + 1 < m_length && m_units[position] == CodeEditStyledText::Marker)
        m_units[position + 1] = value;
}

void StyledLineWriter::terminate()
{
    // The terminator is not counted in the length.
    if (m_length < m_capacity)
        m_units[m_length] = 0;
}
