#pragma once

// The style in force kept by a parser that leaves its `currentStyle` alone
// (it starts at 0 on every line): a marker is written only on a change,
// unless `write` asks for one every time.

#include "editor/parsers/styledlinewriter.h"

class StyleInForce
{
public:
    void switchTo(StyledLineWriter &out, int style)
    {
        if (style != m_style)
            write(out, style);
    }
    void write(StyledLineWriter &out, int style)
    {
        m_style = style;
        out.marker(ushort(style));
    }
    int style() const { return m_style; }

private:
    int m_style = 0;
};
