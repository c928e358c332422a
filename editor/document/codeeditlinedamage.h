#pragma once

// The lines of a buffer changed since the last reset, for repainting their
// rows alone: the span of lines changed in place, or "everything" once
// lines came or went, a change could not be placed or a line's marks moved.

#include <algorithm>

class CodeEditLineDamage
{
public:
    void reset()
    {
        m_first = -1;
        m_last = -1;
        m_everything = false;
    }
    void addLine(int index)
    {
        m_first = m_first < 0 ? index : std::min(m_first, index);
        m_last = std::max(m_last, index);
    }
    void addEverything() { m_everything = true; }

    // A span of changed lines, nothing beyond it.
    bool isSpan() const { return !m_everything && m_first >= 0; }
    int first() const { return m_first; }
    int last() const { return m_last; }

private:
    int m_first = -1;
    int m_last = -1;
    bool m_everything = false;
};
