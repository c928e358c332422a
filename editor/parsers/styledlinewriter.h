#pragma once

// The one way parsers write a styled line: over a CodeEditStyledText, with
// the capacity taken from the input (4 x its length + 10 code units). The
// writer always keeps room for the input characters not yet copied and the
// terminator: a marker pair that would not fit is dropped, characters never
// are, and the line is always terminated. Every input character must be
// copied through `put` exactly once, which is what the room is counted by.

#include "editor/parsers/codeeditstyledtext.h"

class StyledLineWriter
{
public:
    // Prepares `out` for the zero-terminated `text` (null counts as empty).
    StyledLineWriter(CodeEditStyledText &out, const ushort *text);
    // Prepares `out` for the rest of a line taken up at a point: `length`
    // characters to come, `capacity` code units of room (what the line's
    // capacity leaves past the point) and the attribute bits in force there.
    StyledLineWriter(CodeEditStyledText &out, int length, int capacity, int attributes);
    StyledLineWriter(const StyledLineWriter &) = delete;
    StyledLineWriter &operator=(const StyledLineWriter &) = delete;

    // Copies one input character.
    void put(ushort unit);
    // Copies `count` characters from `in`, advancing it (stops at the
    // terminator).
    void copy(const ushort *&in, int count);
    // Writes the marker pair U+FDD0 `value`; answers its position, or -1
    // when it was dropped for want of room.
    int marker(ushort value);
    // Whether that many marker pairs fit now, besides the characters to come.
    bool hasRoomForMarkers(int pairs) const { return m_length + 2 * pairs + m_remaining + 1 <= m_capacity; }
    // Changes the value of the marker pair written at `position`.
    void patch(int position, ushort value);
    // Writes the terminator after what was written (does not advance).
    void terminate();

    // The styled text written to, for a parser that colours the whole line
    // in its place before anything has been written.
    CodeEditStyledText &target() { return m_out; }
    int length() const { return m_length; }
    int capacity() const { return m_capacity; }
    int inputLength() const { return m_inputLength; }
    // The attribute bits the markers written so far leave in force.
    int attributes() const { return m_attributes; }
    // The units free for markers beyond the characters to come.
    int slack() const { return m_capacity - m_length - m_remaining - 1; }

    static int lengthOf(const ushort *text);
    static int capacityFor(int inputLength) { return 4 * inputLength + 10; }

private:
    CodeEditStyledText &m_out;
    ushort *m_units;
    int m_capacity;
    int m_inputLength;
    int m_remaining;
    int m_length = 0;
    int m_attributes = 0;
};
